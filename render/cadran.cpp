#include "render/cadran.h"

#include "astro/angles.h"
#include "astro/transformations.h"

#include <cmath>

namespace kalven {

namespace {

constexpr double HauteurStyle = 10; // globe units
constexpr Couleur Ombre{255, 255, 51};

} // namespace

std::optional<PointGlobe> BoutOmbre(const EntreeCadran& entree) {
    const double phi = entree.Delta, lonOuest = 15 * entree.Alpha, delta = entree.DeltaSoleil;
    const double H = 15 * entree.TempsSideral - lonOuest - 15 * entree.AlphaSoleil;
    const double z = DistanceZenithale(phi, delta, H);
    // Azimuth of the Sun from the south, westward positive; at the zenith it has none, and
    // the shadow is not drawn.
    const double A = AngleAzimut(phi, delta, H, z);
    const double hauteur = 90 - z;
    const double longueur = HauteurStyle / std::tan(hauteur * Rad);
    // The shadow points away from the Sun: a Sun in the south throws it north.
    const double nord = longueur * Cos(A), est = longueur * Sin(A);
    const PointGlobe bout{est, -nord};
    if (!std::isfinite(bout.X) || !std::isfinite(bout.Y)) return std::nullopt;
    return bout;
}

void PasseCadran(const Projection& projection, Surface& surface, const EntreeCadran& entree) {
    const std::optional<PointGlobe> bout = BoutOmbre(entree);
    if (!bout) return;
    const PointSurface a = projection.VersSurface(entree.Centre);
    const PointSurface b = projection.VersSurface(*bout);
    surface.Segment(a.X, a.Y, b.X, b.Y, Ombre);
}

} // namespace kalven
