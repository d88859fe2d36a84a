#include "render/graticule.h"

#include "astro/angles.h"
#include "render/plume.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace kalven {

namespace {

constexpr Couleur Grille{192, 192, 255};
constexpr Couleur Rouge{255, 0, 0};
constexpr Couleur Jaune{255, 255, 0};

// A point of the far side is dropped only well behind the limb, so that the lines reach the
// edge of the disc; labels and the red overdraws stop at the limb itself.
constexpr double AngleCache = 95.1;
constexpr double AngleEtiquette = 90;

// Draws the lines of the grid point after point, with the pen rule: a segment into every point
// not hidden, from the previous point of the same line.
class Traceur {
  public:
    Traceur(const Projection& projection, Surface& surface)
        : projection_(projection), surface_(surface), sinCentre_(std::sin(-projection.T() * Rad)),
          cosCentre_(std::cos(-projection.T() * Rad)) {}

    void NouvelleLigne() { plume_.Lever(); }

    // `surchargeRouge`: the segment is drawn again in red when its end is on the near side.
    // `etiquette`: the latitude is written at the point when it is on the near side.
    void Sommet(double latitude, double lonOuest, Couleur couleur, bool surchargeRouge,
                bool etiquette) {
        const double angle = angle_(latitude, lonOuest);
        const std::optional<PointGlobe> p =
            projection_.Projeter(latitude, projection_.RotationGeographique(lonOuest), arcs_);
        if (!p) {
            plume_.Lever();
            return;
        }
        const PointSurface s = projection_.VersSurface(*p);
        if (const std::optional<PointSurface> q = plume_.Vers(s, angle < AngleCache)) {
            surface_.Segment(q->X, q->Y, s.X, s.Y, couleur);
            if (surchargeRouge && angle < AngleEtiquette)
                surface_.Segment(q->X, q->Y, s.X, s.Y, Rouge);
        }
        if (etiquette && angle < AngleEtiquette)
            surface_.Texte(s.X, s.Y, EtiquetteLatitude(static_cast<int>(latitude)), couleur);
    }

  private:
    // Angle from the centre the grid itself is drawn for: the latitude -T of the tilt, which
    // differs from Phi by the nudges.
    double angle_(double latitude, double lonOuest) {
        double H = projection_.Lambda() - lonOuest;
        if (H < -180) H += 360;
        if (H >= 180) H -= 360;
        const double cosAngle = sinCentre_ * std::sin(latitude * Rad) +
                                cosCentre_ * std::cos(latitude * Rad) * std::cos(H * Rad);
        return arcs_.ArcCosinus(cosAngle);
    }

    const Projection& projection_;
    Surface& surface_;
    ArcsGraticule arcs_;
    double sinCentre_, cosCentre_;
    Plume<PointSurface> plume_;
};

} // namespace

std::string EtiquetteLatitude(int latitude) {
    std::string texte(1, latitude < 0 ? '-' : ' ');
    texte += std::to_string(std::abs(latitude));
    texte += " \u00b0";
    return texte;
}

void PasseGraticule(const Projection& projection, Surface& surface) {
    Traceur traceur(projection, surface);
    // The grid hangs on the central meridian, not on Greenwich: its meridians are at the
    // centre's longitude plus multiples of 15 degrees, nudged by 0.01 degree.
    auto longitudeGrille = [&](int k) { return projection.Lambda() - 89.99 + 15 * k; };

    for (int k = 0; k < 24; ++k) {
        const bool central = k == 6;
        traceur.NouvelleLigne();
        for (int latitude = 90; latitude >= -90; latitude -= 10)
            traceur.Sommet(latitude, longitudeGrille(k), central ? Rouge : Grille, false, central);
    }

    traceur.NouvelleLigne();
    for (int latitude = 90; latitude >= -90; latitude -= 10)
        traceur.Sommet(latitude, 0, Jaune, false, false);

    for (int latitude = 90; latitude >= -90; latitude -= 10) {
        traceur.NouvelleLigne();
        for (int k = 0; k <= 24; ++k)
            traceur.Sommet(latitude, longitudeGrille(k), Grille, latitude == 0, false);
    }

    for (double tropique : {23.44, -23.44}) {
        traceur.NouvelleLigne();
        for (int k = 0; k <= 24; ++k)
            traceur.Sommet(tropique, longitudeGrille(k), Grille, true, false);
    }
}

} // namespace kalven
