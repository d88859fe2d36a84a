// Fixed data of the globe view: the built-in places and the three bright stars.
#pragma once

#include <array>
#include <string_view>

namespace kalven {

struct LieuReference {
    std::string_view Nom;
    double Latitude;       // degrees, north positive
    double LongitudeOuest; // degrees, west positive
};

struct EtoileReference {
    std::string_view Nom;
    double AscensionDroite; // hours
    double Declinaison;     // degrees
};

// The first two are plotted whenever "Principales" is ticked, the others only when "Plus" and
// "Tout" are not both ticked.
inline constexpr std::array<LieuReference, 30> LieuxPrincipaux{{
    {"Dun", 43.02, -1.8},         {"Açores", 38.5, 28},
    {"Manille", 14.5, -121},      {"Freetown", 8.5, 13.25},
    {"Libreville", 0.4, -9.45},   {"Cape Town", -34.1, -18.35},
    {"Recife", -8.05, 34.9},      {"Cap Horn", -56.1, 67},
    {"P. Valdés", -42.5, 64},     {"Belem", -1.75, 48.5},
    {"Tananarive", -19.1, -47.5}, {"Casablanca", 32.8, 7.8},
    {"Nouadhibou", 21.5, 17},     {"Cap Vert", 16.1, 24},
    {"Seychelles", 4.5, -56},     {"Tahiti", -17.5, 149.5},
    {"Guadalajara", 21.1, 104},   {"Panama", 8.9, 79},
    {"Samarcande", 40.2, -68},    {"Iquitos", -3.8, 70.15},
    {"Niamey", 13.8, -2},         {"Djibouti", 11.6, -43.7},
    {"Behring", 65.5, 169},       {"Moscou", 55.75, -37.53},
    {"New York", 40.75, 74.01},   {"San Francisco", 37.77, 122.43},
    {"Roma", 41.88, -12.5},       {"Vancouver", 49.15, 123.07},
    {"Quebec", 47.83, 71.25},     {"Pôle Nord", 89.49, 0},
}};

inline constexpr std::array<EtoileReference, 3> Etoiles{{
    {"Orion", 5.9, 7.4},
    {"Véga", 18.6, 38.8},
    {"Régulus", 10.15, 12},
}};

} // namespace kalven
