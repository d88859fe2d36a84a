#include "render/passecotes.h"

#include "render/plume.h"

#include <optional>

namespace kalven {

int DessinerCote(const Projection& projection, Surface& surface,
                 std::span<const PointCote> points) {
    Plume<PointSurface> plume;
    for (const PointCote& point : points) {
        // The point goes through the current-object variables as the transforms take them:
        // its west longitude in hours.
        const double Alpha = point.LongitudeOuest / 15, Delta = point.Latitude;
        const bool visible = projection.DistZenithale(Delta, 15 * Alpha) <= 90;
        const std::optional<PointGlobe> p = projection.Projeter(
            Delta, projection.Lambda() - 15 * Alpha - 90, Projection::Ajustement::DegreEntier);
        if (!p) {
            plume.Lever();
            continue;
        }
        const PointSurface s = projection.VersSurface(*p);
        if (const std::optional<PointSurface> depart = plume.Vers(s, visible))
            surface.Segment(depart->X, depart->Y, s.X, s.Y, CouleurCotes);
    }
    return plume.Segments();
}

ResultatCotes PasseCotes(const Projection& projection, Surface& surface,
                         std::span<const PointCote> contour, bool contourComplet) {
    ResultatCotes r;
    r.Segments += DessinerCote(projection, surface, CoteEuropeAfrique);
    r.Segments += DessinerCote(projection, surface, CoteAmeriqueLatine);

    r.Segments += DessinerCote(projection, surface, contour);
    if (!contourComplet) {
        r.Complete = false;
        return r;
    }

    r.Segments += DessinerCote(projection, surface, CoteAsie);
    r.Segments += DessinerCote(projection, surface, CoteAustralie);
    r.Segments += DessinerCote(projection, surface, CoteMadagascar);
    return r;
}

} // namespace kalven
