// The topocentric correction: the Sun and the Moon seen from an observer at sea level at the
// centre of the view instead of from the centre of the Earth.
#pragma once

#include "astro/ephemerides.h"

namespace kalven {

// Ratio of the Earth's polar to equatorial radius, 1 - 1/298.257.
inline constexpr double RapportRayonsTerre = 0.99664719;

// The observer's place relative to the Earth's centre, in equatorial radii, for the geographic
// latitude Phi (degrees): u, the reduced latitude (degrees), and the components rho sin phi' and
// rho cos phi' of the geocentric radius.
struct PositionGeocentrique {
    double u = 0;
    double RhoSinPhi = 0; // rho sin phi'
    double RhoCosPhi = 0; // rho cos phi'
};

PositionGeocentrique PositionObservateur(double Phi);

// The right ascensions (hours) and declinations (degrees) of the Sun and the Moon seen by an
// observer at latitude Phi, from the parallaxes of the pass and e.AngleSideral, the local
// sidereal angle as the horizontal transforms of the pass left it.
struct PlacesTopocentriques {
    double AlphaSoleil = 0, DeltaSoleil = 0, AlphaLune = 0, DeltaLune = 0;
};
PlacesTopocentriques ParallaxeAuCentre(const Ephemerides& e, double Phi);

// Replaces AlphaSoleil, DeltaSoleil, AlphaLune and DeltaLune by those topocentric values.
void CorrectionParallaxe(Ephemerides& e, double Phi);

} // namespace kalven
