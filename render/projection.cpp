#include "render/projection.h"

#include "astro/angles.h"
#include "astro/transformations.h"

#include <bit>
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
    const PointGlobe p{RayonGlobe * Cos(b) * Cos(lambdaPrime), -RayonGlobe * Sin(b)};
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

// With phi0 = -T the latitude of the view's centre and d the east longitude of the point minus
// that of the centre (Lambda - lonOuest):
//   X = cos phi sin d
//   Y = cos phi0 sin phi - sin phi0 cos phi cos d
//   Z = sin phi0 sin phi + cos phi0 cos phi cos d
// Since sin phi0 = -sin T and cos phi0 = cos T, Y is Projeter's s, and X its cos phi cos L.
DirectionVue Projection::VersVue(double latitude, double lonOuest) const {
    const double sinPhi = Sin(latitude), cosPhi = Cos(latitude);
    const double d = Lambda_ - lonOuest;
    const double sinD = Sin(d), cosD = Cos(d);
    return {cosPhi * sinD, cosT_ * sinPhi + sinT_ * cosPhi * cosD,
            -sinT_ * sinPhi + cosT_ * cosPhi * cosD};
}

std::optional<DirectionVue> Projection::VueDepuisGlobe(PointGlobe p) const {
    const double x = p.X / RayonGlobe, y = -p.Y / RayonGlobe;
    const double z2 = 1 - x * x - y * y;
    if (!(z2 >= 0)) return std::nullopt;
    return DirectionVue{x, y, std::sqrt(z2)};
}

PositionGeographique Projection::Geographique(DirectionVue v) const {
    // The frame turned back by the view's tilt: the Earth's axis, then the centre's meridian.
    const double sinPhi = cosT_ * v.Y - sinT_ * v.Z;
    const double cosPhiCosD = sinT_ * v.Y + cosT_ * v.Z;
    const double latitude = std::atan2(sinPhi, std::hypot(v.X, cosPhiCosD)) / Rad;
    const double d = std::atan2(v.X, cosPhiCosD) / Rad;
    double lonOuest = Lambda_ - d;
    lonOuest = std::fmod(lonOuest + 180, 360);
    if (lonOuest < 0) lonOuest += 360;
    lonOuest -= 180;
    if (!(lonOuest < 180)) lonOuest = -180;
    return {latitude, lonOuest};
}

std::optional<PositionGeographique> Projection::Inverser(PointGlobe p) const {
    const std::optional<DirectionVue> v = VueDepuisGlobe(p);
    if (!v) return std::nullopt;
    return Geographique(*v);
}

CleVue::CleVue(const Projection& p)
    : Bits{std::bit_cast<std::uint64_t>(p.Phi()), std::bit_cast<std::uint64_t>(p.Lambda()),
           std::bit_cast<std::uint64_t>(p.Grs()), std::bit_cast<std::uint64_t>(p.CentreX()),
           std::bit_cast<std::uint64_t>(p.CentreY())} {}

std::optional<PointGlobe> MemoProjections::Projeter(const Projection& projection, double phi,
                                                    double L) {
    const CleVue vue(projection);
    if (vue_ != vue) {
        vue_ = vue;
        entrees_.clear();
        rang_ = 0;
    }
    const std::uint64_t bitsPhi = std::bit_cast<std::uint64_t>(phi);
    const std::uint64_t bitsL = std::bit_cast<std::uint64_t>(L);
    const std::size_t n = rang_++;
    if (n < entrees_.size() && entrees_[n].Phi == bitsPhi && entrees_[n].L == bitsL)
        return entrees_[n].Point;
    const std::optional<PointGlobe> p = projection.Projeter(phi, L);
    if (n < entrees_.size())
        entrees_[n] = {bitsPhi, bitsL, p};
    else if (n == entrees_.size() && n < Capacite)
        entrees_.push_back({bitsPhi, bitsL, p});
    return p;
}

double Projection::DistZenithale(double latitude, double lonOuest) const {
    return DistanceAuCentre(lonOuest / 15, latitude, Phi_, Lambda_).DistZenithale;
}

} // namespace kalven
