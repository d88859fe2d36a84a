#include "astro/angles.h"

#include <cmath>

namespace kalven {

double INT(double x) {
    return std::floor(x);
}

double Normalise360(double x) {
    double y = x - 360 * INT(x / 360);
    if (y < 0) y += 360;
    // For very large |x| the rounding of x / 360 can leave y on the wrong side of the range.
    if (y >= 360) y -= 360;
    if (!(y >= 0 && y < 360) && std::isfinite(y)) y = 0;
    return y;
}

double AngleDirection(double y, double x) {
    if (x == 0) {
        if (y > 0) return 90;
        if (y < 0) return 270;
        return 0;
    }
    double a = std::atan(std::fabs(y) / std::fabs(x));
    double r;
    if (y >= 0)
        r = x > 0 ? a : Pi - a;
    else
        r = x < 0 ? Pi + a : 2 * Pi + std::atan(y / x);
    return r / Rad;
}

namespace {
double Borne(double x) {
    return x > 1 ? 1 : (x < -1 ? -1 : x);
}
} // namespace

double ArcSinus(double x) {
    x = Borne(x);
    if (x == 1) return Pi / 2;
    if (x == -1) return -Pi / 2;
    return std::atan(x / std::sqrt(1 - x * x));
}

double ArcCosinus(double x) {
    x = Borne(x);
    if (x == 1) return 0;
    if (x == -1) return Pi;
    return std::atan(-x / std::sqrt(1 - x * x)) + Pi / 2;
}

CoordEquatoriales EcliptiqueVersEquateur(double lambda, double beta, double epsilon) {
    const double l = lambda * Rad, b = beta * Rad, e = epsilon * Rad;
    CoordEquatoriales c;
    c.Alpha =
        AngleDirection(std::sin(l) * std::cos(e) - std::tan(b) * std::sin(e), std::cos(l)) / 15;
    c.Delta = ArcSinus(std::sin(b) * std::cos(e) + std::cos(b) * std::sin(e) * std::sin(l)) / Rad;
    return c;
}

} // namespace kalven
