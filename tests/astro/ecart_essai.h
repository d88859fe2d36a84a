// The distance between two places on the sky, the measure the precise engine's tests compare
// places with.
#pragma once

#include <cmath>

namespace kalven::essai {

inline constexpr double DegresParRadian = 57.29577951308232;

// Angular distance in arc seconds between two places given as (hours, degrees).
inline double EcartSecondes(double alpha1, double delta1, double alpha2, double delta2) {
    const double a1 = alpha1 * 15 / DegresParRadian, d1 = delta1 / DegresParRadian;
    const double a2 = alpha2 * 15 / DegresParRadian, d2 = delta2 / DegresParRadian;
    const double x = std::cos(d1) * std::cos(a1) - std::cos(d2) * std::cos(a2);
    const double y = std::cos(d1) * std::sin(a1) - std::cos(d2) * std::sin(a2);
    const double z = std::sin(d1) - std::sin(d2);
    return 2 * std::asin(std::sqrt(x * x + y * y + z * z) / 2) * DegresParRadian * 3600;
}

} // namespace kalven::essai
