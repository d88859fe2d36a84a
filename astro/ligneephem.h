// The seven bodies of the ephemeris list and the line each one gets: azimuth, altitude, right
// ascension, declination and Greenwich hour angle, in fixed columns.
#pragma once

#include "astro/ephemerides.h"

#include <array>
#include <string>
#include <string_view>

namespace kalven {

// One body of the list, in the order the refresh handles them.
struct Astre {
    std::string_view Nom;             // name drawn beside the marker
    std::string_view Cle;             // first three letters, starting its list line
    double RayonMarque;               // marker size on the globe
    std::string_view FormatAscension; // right ascension: hundredths for the Sun and the Moon
    std::string_view Ecart;           // blanks between azimuth and altitude in the list
    PositionAstre (*Position)(const Ephemerides&); // where the pass left the body
};

inline constexpr std::array<Astre, 7> Astres = {{
    {"SOLEIL", "SOL", 2, " 00.00 h", "  ",
     [](const Ephemerides& e) {
         const ResultatsSoleil& s = e.Soleil;
         return PositionAstre{s.AlphaSoleil, s.DeltaSoleil, s.AzimutSoleil, s.DistZenSoleil};
     }},
    {"LUNE", "LUN", 2, " 00.00 h", "     ",
     [](const Ephemerides& e) {
         const ResultatsLune& l = e.Lune;
         return PositionAstre{l.AlphaLune, l.DeltaLune, l.AzimutLune, l.DistZenLune};
     }},
    {"MERCURE", "MER", 1, " 00.0 h", "     ", [](const Ephemerides& e) { return e.Mercure; }},
    {"VENUS", "VEN", 1, " 00.0 h", "     ", [](const Ephemerides& e) { return e.Venus; }},
    {"MARS", "MAR", 1, " 00.0 h", "     ", [](const Ephemerides& e) { return e.Mars; }},
    {"JUPITER", "JUP", 1, " 00.0 h", "     ", [](const Ephemerides& e) { return e.Jupiter; }},
    {"SATURNE", "SAT", 1, " 00.0 h", "     ", [](const Ephemerides& e) { return e.Saturne; }},
}};

// Column heads shown above the list.
inline constexpr std::string_view EnTeteListe = "     Az         H     Asc     Delt     ";

// Greenwich hour angle in degrees of a body of right ascension Alpha (hours), from the
// sidereal time of the pass (hours): the west longitude of the point that has the body at its
// zenith, in [-180, 180) when the sidereal time lies within a day.
double AngleHoraireGreenwich(double TempsSideral, double Alpha);

// The line of a body: key, azimuth, the body's gap (or always two blanks when `ecartCourt`, as
// in the Sun's and the Moon's boxes during an animation), altitude, " : ", right ascension,
// declination and Greenwich hour angle, the last nine characters.
std::string LigneEphemeride(const Astre& astre, double Azimut, double DistZenithale, double Alpha,
                            double Delta, double AngleGreenwich, bool ecartCourt = false);

// The same from the results of a pass, with the hour angle from its sidereal time.
std::string LigneEphemeride(const Astre& astre, const Ephemerides& ephem, bool ecartCourt = false);

// The seven lines of the list, in table order.
std::array<std::string, 7> LignesListe2(const Ephemerides& ephem);

// What a click on a list line reads back: the key (its first three characters) and the
// Greenwich hour angle (its last nine characters, counted as characters of the UTF-8 text, so
// that the degree sign is one of them and the minus sign of a negative angle is the first).
std::string_view CleLigne(std::string_view ligne);
double AngleGreenwichLigne(std::string_view ligne);

} // namespace kalven
