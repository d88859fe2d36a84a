// The five classical planets on fixed Keplerian ellipses: mean longitude, perihelion and node
// advance linearly from the epoch 1900 December 31 at 0 h, the true anomaly comes from a
// four-term equation of the centre, and the geocentric position is the heliocentric one plus the
// Sun's geocentric vector.
#pragma once

namespace kalven {

// One planet's elements: mean longitude at the epoch and daily motion; perihelion and node at
// the epoch and their daily change; equation-of-the-centre coefficients (degrees); eccentricity,
// inclination (degrees) and semi-major axis (AU).
struct ElementsPlanete {
    const char* Nom;
    double L0, n;
    double Perihelie0, PerihelieJour;
    double Noeud0, NoeudJour;
    double c1, c2, c3, c4;
    double e, i, a;
};

// Mercury, Venus, Mars, Jupiter, Saturn, in the order of computation.
inline constexpr ElementsPlanete ElementsPlanetes[5] = {
    // clang-format off
    //  name       L0       n           peri0    peri'      node0    node'      c1       c2      c3      c4      e         i         a
    {"MERCURE", 229.851, 4.09237703, 75.913,  4.253e-05, 47.157,  3.244e-05, 23.4372, 2.981,  0.5396, 0.1098, 0.205615, 7.003,    0.387098},
    {"VENUS",   206.758, 1.60216873, 130.154, 3.757e-05, 75.797,  2.502e-05, 0.7811,  0,      0,      0,      0.006816, 3.39636,  0.72333},
    {"MARS",    124.765, 0.52407108, 334.251, 5.038e-05, 48.794,  2.127e-05, 10.6808, 0.6216, 0.0504, 0.0047, 0.093309, 1.850303, 1.523678},
    {"JUPITER", 268.35,  0.08312942, 12.737,  4.408e-05, 99.453,  2.767e-05, 5.3372,  0.1662, 0.007,  0,      0.048335, 1.308736, 5.2022561},
    {"SATURNE", 278.774, 0.03349788, 91.117,  5.362e-05, 112.79,  2.391e-05, 6.4023,  0.2235, 0.011,  0,      0.055892, 2.492519, 9.554747},
    // clang-format on
};

// The Sun's geocentric ecliptic vector (AU) for the planets.
struct VecteurSoleil {
    double x = 0, y = 0;
};

// The planets are evaluated one hour after the instant of the pass: the Sun's longitude is
// advanced by its hourly motion.
VecteurSoleil SoleilPourPlanetes(double LongSoleil, double RayonSoleil, double MouvHoraireSoleil);

// The day count of the planets, one hour after the instant (JoursEpoque + 1/24).
double JoursPlanetes(double JoursEpoque);

struct PositionPlanete {
    double L = 0, Perihelie = 0, Noeud = 0;   // degrees, reduced
    double M = 0, Nu = 0;                     // mean and true anomaly
    double u = 0;                             // argument of latitude
    double b = 0, l = 0, r = 0;               // heliocentric latitude, longitude, radius vector
    double X = 0, Y = 0, Z = 0;               // geocentric ecliptic rectangular, AU
    double Distance = 0;                      // from the Earth, AU
    double LatitudeGeo = 0, LongitudeGeo = 0; // geocentric ecliptic, degrees
    double Alpha = 0, Delta = 0;              // hours [0, 24), degrees
};

// d: days since the epoch; soleil: the Sun's vector; Obliquite in degrees.
PositionPlanete CalculPlanete(const ElementsPlanete& p, double d, const VecteurSoleil& soleil,
                              double Obliquite);

} // namespace kalven
