// Day and night on the globe: the near hemisphere shaded by the altitude of the Sun at each point
// of the Earth, in four flat bands (day, civil, nautical and astronomical twilight); where it is
// night nothing is drawn and the background stays.
#pragma once

#include "astro/eclipses.h"
#include "render/projection.h"
#include "render/surface.h"

#include <optional>

namespace kalven {

// Where the Sun stands at the zenith: latitude DeltaSoleil (its declination, degrees) and west
// longitude AngleGreenwichSoleil (its Greenwich hour angle, degrees), the values that place the
// Sun's marker, before any topocentric correction: the terminator is a property of the Earth.
struct EntreeNuit {
    double DeltaSoleil = 0;
    double AngleGreenwichSoleil = 0;
};

enum class BandeNuit { Jour, Civil, Nautique, Astronomique, Nuit };

// Lower edges of the bands, altitude of the Sun in degrees: a point whose altitude is at least
// the edge of a band and below that of the band above lies in it; below -18 it is night.
inline constexpr double HauteurJour = -0.833; // the upper limb on the horizon, with refraction
inline constexpr double HauteurCivil = -6;
inline constexpr double HauteurNautique = -12;
inline constexpr double HauteurAstronomique = -18;

// The colours of the bands, drawn without smoothing so that a pixel tells its band; empty for
// the night.
std::optional<Couleur> CouleurBande(BandeNuit bande);
// The band of a pixel from its colour; empty for a colour that is none of them.
std::optional<BandeNuit> BandeDeCouleur(Couleur couleur);

// Altitude of the Sun (degrees) at a point of latitude `latitude` and west longitude `lonOuest`:
// the complement of the angular distance from the sub-solar point.
double HauteurSoleil(double latitude, double lonOuest, const EntreeNuit& soleil);
BandeNuit BandeDeHauteur(double hauteur);

// Shades every pixel of the surface whose centre lies on the disc of the view with the colour
// of its band, row by row: each row of the disc is cut where the Sun's altitude crosses a band
// edge, and each piece is filled at once. Nothing outside the disc is touched. Draws nothing
// when the Sun's position or the view is not a number.
void PasseNuit(const Projection& projection, Surface& surface, const EntreeNuit& soleil);
// The same with the Moon's shadow: each lit pixel whose centre lies in its penumbra takes its
// band colour times (1 − f), rounded, f the fraction of the Sun hidden there (render/ombre.h).
void PasseNuit(const Projection& projection, Surface& surface, const EntreeNuit& soleil,
               const OmbreLune* ombre);

} // namespace kalven
