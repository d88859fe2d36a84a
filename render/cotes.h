// The built-in coastline runs of the globe view.
#pragma once

#include <array>

namespace kalven {

// A coastline point: latitude (north positive) and west longitude (east negative), degrees.
struct PointCote {
    double Latitude;
    double LongitudeOuest;
};

// Drawn in this order, with the outline file's run between the second and the third.
extern const std::array<PointCote, 129> CoteEuropeAfrique; // Baltic to Suez
extern const std::array<PointCote, 51> CoteAmeriqueLatine; // Gulf of California to Texas
extern const std::array<PointCote, 49> CoteAsie;           // Red Sea to the Gulf of Finland
extern const std::array<PointCote, 17> CoteAustralie;      // closed
extern const std::array<PointCote, 8> CoteMadagascar;      // closed

} // namespace kalven
