// The Sun's apparent position, after the Sun chapter of Meeus's "Astronomical Formulae for
// Calculators" with its corrections for higher accuracy, and the orientation of the Earth that
// comes with it: the obliquity of the ecliptic and the nutation in longitude.
#pragma once

namespace kalven {

struct PositionSoleil {
    double LongMoyenneSoleil = 0; // L, degrees, reduced
    double AnomalieSoleil = 0;    // M, degrees, reduced
    double Excentricite = 0;      // e of the Earth's orbit
    double NoeudMoyen = 0;        // longitude of the Moon's mean ascending node, reduced
    double Obliquite = 0;         // apparent obliquity, degrees
    double Nutation = 0;          // nutation in longitude, arc seconds
    double RayonSoleil = 0;       // Sun-Earth distance, AU
    double LongSoleil = 0;        // apparent geocentric longitude, degrees (not reduced)
    double AlphaSoleil = 0;       // hours, [0, 24)
    double DeltaSoleil = 0;       // degrees
    double MouvHoraireSoleil = 0; // degrees per hour

    bool operator==(const PositionSoleil&) const = default;
};

// T in Julian centuries of 36525 days since 1900 January 0.5 (JD 2415020.0).
PositionSoleil CalculSoleil(double T);

// Nutation in longitude in arc seconds, from the Sun's mean longitude L, its mean anomaly M and
// the node's longitude Omega (degrees, reduced).
double NutationLongitude(double T, double L, double M, double Omega);

// The Sun's equatorial horizontal parallax in degrees at the distance R (AU).
double ParallaxeSoleil(double R);

} // namespace kalven
