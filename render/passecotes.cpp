#include "render/passecotes.h"

#include "store/contour.h"

#include <optional>
#include <vector>

namespace kalven {

int DessinerCote(const Projection& projection, Surface& surface,
                 std::span<const PointCote> points) {
    int segments = 0;
    // The previous point's surface position, when there is one to draw from.
    PointSurface precedent;
    bool aPrecedent = false;
    for (const PointCote& point : points) {
        // The point goes through the current-object variables as the transforms take them:
        // its west longitude in hours.
        const double Alpha = point.LongitudeOuest / 15, Delta = point.Latitude;
        const bool visible = projection.DistZenithale(Delta, 15 * Alpha) <= 90;
        const std::optional<PointGlobe> p = projection.Projeter(
            Delta, projection.Lambda() - 15 * Alpha - 90, Projection::Ajustement::DegreEntier);
        if (!p) {
            aPrecedent = false;
            continue;
        }
        const PointSurface s = projection.VersSurface(*p);
        if (visible && aPrecedent) {
            surface.Segment(precedent.X, precedent.Y, s.X, s.Y, CouleurCotes);
            ++segments;
        }
        precedent = s;
        aPrecedent = true;
    }
    return segments;
}

ResultatCotes PasseCotes(const Projection& projection, Surface& surface,
                         const std::string& cheminContour) {
    return PasseCotes(projection, surface, LireContour(cheminContour));
}

ResultatCotes PasseCotes(const Projection& projection, Surface& surface,
                         const ResultatContour& contour) {
    ResultatCotes r;
    r.Segments += DessinerCote(projection, surface, CoteEuropeAfrique);
    r.Segments += DessinerCote(projection, surface, CoteAmeriqueLatine);

    std::vector<PointCote> points;
    points.reserve(contour.Points.size());
    for (const auto& [latitude, lonOuest] : contour.Points)
        points.push_back({latitude, lonOuest});
    r.Segments += DessinerCote(projection, surface, points);
    if (!contour.Complet) {
        r.Complete = false;
        return r;
    }

    r.Segments += DessinerCote(projection, surface, CoteAsie);
    r.Segments += DessinerCote(projection, surface, CoteAustralie);
    r.Segments += DessinerCote(projection, surface, CoteMadagascar);
    return r;
}

} // namespace kalven
