#include "render/projection.h"

#include "astro/angles.h"
#include "astro/transformations.h"

#include <cmath>
#include <limits>

namespace kalven {

namespace {

constexpr double PasUnNombre = std::numeric_limits<double>::quiet_NaN();

// The arc sine and arc cosine through the arc tangent, in degrees, exact at +-1. Beyond +-1 they
// have no value: the point that needs them cannot be projected.
struct ArcsStricts {
    double ArcSinus(double x) const {
        if (x == 1) return 90;
        if (x == -1) return -90;
        if (!(std::fabs(x) < 1)) return PasUnNombre;
        return std::atan(x / std::sqrt(1 - x * x)) / Rad;
    }
    double ArcCosinus(double x) const {
        if (x == 1) return 0;
        if (x == -1) return 180;
        if (!(std::fabs(x) < 1)) return PasUnNombre;
        return (std::atan(-x / std::sqrt(1 - x * x)) + Pi / 2) / Rad;
    }
};

} // namespace

double ArcsGraticule::ArcSinus(double x) {
    if (x == 1)
        dernierSinus_ = 90;
    else if (x == -1)
        dernierSinus_ = -90;
    else if (std::fabs(x) < 1)
        dernierSinus_ = std::atan(x / std::sqrt(1 - x * x)) / Rad;
    return dernierSinus_;
}

double ArcsGraticule::ArcCosinus(double x) {
    if (x == 1)
        dernierCosinus_ = 0;
    else if (x == -1)
        dernierCosinus_ = 180;
    else if (std::fabs(x) < 1)
        dernierCosinus_ = (std::atan(-x / std::sqrt(1 - x * x)) + Pi / 2) / Rad;
    return dernierCosinus_;
}

double LatitudeAjustee(double latitude) {
    return latitude == std::floor(latitude) ? latitude + 0.1 : latitude;
}

double Projection::Inclinaison(double Phi) {
    if (Phi == 90) return -89.9;
    if (Phi == -90) return 89.9;
    if (Phi == 0) return 0.5;
    return -Phi;
}

Projection::Projection(double Phi, double Lambda, double Grs, double CentreX, double CentreY)
    : Phi_(Phi), Lambda_(Lambda), Grs_(Grs), CentreX_(CentreX), CentreY_(CentreY),
      T_(Inclinaison(Phi)), sinT_(Sin(T_)), cosT_(Cos(T_)) {}

template <class Arcs>
std::optional<PointGlobe> Projection::projeterAvec(double phi, double L, Arcs& arcs) const {
    const double sinPhi = Sin(phi), cosPhi = Cos(phi);
    const double s = cosT_ * sinPhi - sinT_ * cosPhi * Sin(L);
    const double b = arcs.ArcSinus(s);
    double c = cosPhi * Cos(L) / Cos(b);
    // A point exactly in the plane of the central meridian of the rotated sphere: its arc
    // cosine is taken a hair inside, since the arc tangent form has no value at +-1.
    if (c == 1) c = 0.9999;
    if (c == -1) c = -0.9999;
    const double lambdaPrime = arcs.ArcCosinus(c);
    const PointGlobe p{90 * Cos(b) * Cos(lambdaPrime), -90 * Sin(b)};
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return std::nullopt;
    return p;
}

std::optional<PointGlobe> Projection::Projeter(double phi, double L, Ajustement ajustement) const {
    if (ajustement == Ajustement::DegreEntier) phi = LatitudeAjustee(phi);
    ArcsStricts arcs;
    return projeterAvec(phi, L, arcs);
}

std::optional<PointGlobe> Projection::Projeter(double phi, double L, ArcsGraticule& arcs) const {
    return projeterAvec(phi, L, arcs);
}

double Projection::DistZenithale(double latitude, double lonOuest) const {
    return DistanceAuCentre(lonOuest / 15, latitude, Phi_, Lambda_).DistZenithale;
}

} // namespace kalven
