// Angle helpers shared by every computation of the program.
#pragma once

#include <cmath>

namespace kalven {

// The half turn as the program has always used it (not a more precise value).
inline constexpr double Pi = 3.141592654;
inline constexpr double Rad = Pi / 180;

// Trigonometry of an angle in degrees, through Rad.
inline double Sin(double degres) {
    return std::sin(degres * Rad);
}
inline double Cos(double degres) {
    return std::cos(degres * Rad);
}

// INT of the formulas: the floor, towards minus infinity (matters for negative years).
double INT(double x);

// x reduced into [0, 360), in constant time whatever the size of x.
double Normalise360(double x);

// Direction angle of the vector (x, y), degrees in [0, 360); 0 for the zero vector.
double AngleDirection(double y, double x);

// Inverse sine and cosine through the arc tangent, argument clamped to [-1, 1]; radians.
double ArcSinus(double x);
double ArcCosinus(double x);

struct CoordEquatoriales {
    double Alpha = 0; // right ascension, hours [0, 24)
    double Delta = 0; // declination, degrees
};

// Ecliptic longitude, latitude and obliquity in degrees to right ascension and declination.
CoordEquatoriales EcliptiqueVersEquateur(double lambda, double beta, double epsilon);

} // namespace kalven
