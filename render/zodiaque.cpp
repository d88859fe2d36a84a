#include "render/zodiaque.h"

#include "astro/angles.h"
#include "astro/transformations.h"
#include "render/plume.h"

#include <cmath>

namespace kalven {

namespace {

constexpr Couleur Devant{155, 150, 250};
constexpr Couleur Derriere{50, 0, 0};
constexpr Couleur Jaune{255, 255, 0};
constexpr double DemiTrait = 2; // globe units each side of a tick

} // namespace

ResultatZodiaque PasseZodiaque(const Projection& projection, Surface& surface,
                               const EntreeZodiaque& entree) {
    surface.Police("wingdings", 10, false);
    ResultatZodiaque r;
    Couleur couleur = entree.CouleurDepart;
    Plume<PointSurface> plume;
    const double Phi = projection.Phi(), Lambda = projection.Lambda();

    for (int demiHeures = 0; demiHeures <= 48; ++demiHeures) {
        const double k = demiHeures / 2.0; // right ascension of the ecliptic point, hours

        // Right ascension 24 h is right ascension 0 again: the angle is reduced so that the
        // band closes on exactly the same point (sin 360 degrees is not 0 with this Pi).
        const double delta =
            std::atan(Sin(Normalise360(15 * k)) * std::tan(entree.Obliquite * Rad)) / Rad;
        // West longitude of the point under it (its Greenwich hour angle), [-180, 180).
        double G = 15 * entree.TempsSideral - 15 * k;
        if (G >= 360) G -= 360;
        if (G < 0) G += 360;
        if (std::fabs(G) >= 180) G -= 360;
        r.Alpha = (G - Lambda) / 15;
        if (r.Alpha < 0) r.Alpha += 24;
        r.Delta = delta;

        double H = 15 * entree.TempsSideral - Lambda - 15 * k;
        if (H < -180) H += 360;
        if (H >= 180) H -= 360;
        r.DistZenithale = DistanceZenithale(Phi, delta, H);

        r.Proj =
            projection.Projeter(delta, -15 * r.Alpha - 90, Projection::Ajustement::DegreEntier);
        if (r.DistZenithale < 90) couleur = Devant;
        if (r.DistZenithale > 90) couleur = Derriere;
        if (!r.Proj) {
            plume.Lever();
            continue;
        }
        const PointSurface s = projection.VersSurface(*r.Proj);
        const bool visible = r.DistZenithale < 90;

        if (const std::optional<PointSurface> depart = plume.Vers(s, visible))
            surface.Segment(depart->X, depart->Y, s.X, s.Y, couleur);
        if (visible && demiHeures % 4 == 2)
            surface.Texte(s.X, s.Y, SignesZodiaque[(demiHeures / 2 - 1) / 2], couleur);
        if (demiHeures % 4 == 0) {
            // Ticks show on the far side too, dimmed; the last one, right ascension 0 again,
            // is drawn over in yellow: the March equinox point.
            const double d = DemiTrait * projection.Grs();
            surface.Segment(s.X, s.Y + d, s.X, s.Y - d, couleur);
            if (demiHeures == 48) surface.Segment(s.X, s.Y + d, s.X, s.Y - d, Jaune);
        }
    }

    surface.Police("MS Sans Serif", 6.6, false);
    return r;
}

} // namespace kalven
