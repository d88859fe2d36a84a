#include "astro/parallaxe.h"

#include "astro/angles.h"

#include <cmath>

namespace kalven {

PositionGeocentrique PositionObservateur(double Phi) {
    PositionGeocentrique p;
    p.u = std::atan(RapportRayonsTerre * std::tan(Phi * Rad)) / Rad;
    p.RhoSinPhi = RapportRayonsTerre * Sin(p.u);
    p.RhoCosPhi = Cos(p.u);
    // The signs follow the latitude, also beyond the poles where the tangent turns over.
    p.RhoCosPhi = std::fabs(p.RhoCosPhi);
    p.RhoSinPhi = Phi >= 0 ? std::fabs(p.RhoSinPhi) : -std::fabs(p.RhoSinPhi);
    return p;
}

PlacesTopocentriques ParallaxeAuCentre(const Ephemerides& e, double Phi) {
    const PositionGeocentrique obs = PositionObservateur(Phi);
    PlacesTopocentriques t;

    // The Sun: its parallax is small enough for the first-order formulas, in arc seconds.
    {
        const double piSec = e.Soleil.ParallaxeSoleil * 3600;
        const double delta = e.Soleil.DeltaSoleil;
        const double H = e.AngleSideral - 15 * e.Soleil.AlphaSoleil;
        const double dAlpha = -piSec * obs.RhoCosPhi * Sin(H) / Cos(delta);
        const double dDelta =
            -piSec * (obs.RhoSinPhi * Cos(delta) - obs.RhoCosPhi * Cos(H) * Sin(delta));
        t.AlphaSoleil = e.Soleil.AlphaSoleil + dAlpha / 15 / 3600;
        t.DeltaSoleil = e.Soleil.DeltaSoleil + dDelta / 3600;
    }

    // The Moon: nearly a degree of parallax, the rigorous formulas.
    {
        const double sinPi = Sin(e.Lune.ParallaxeLune);
        const double delta = e.Lune.DeltaLune;
        const double H = e.AngleSideral - 15 * e.Lune.AlphaLune;
        const double x = Cos(delta) - obs.RhoCosPhi * sinPi * Cos(H);
        double dAlpha = AngleDirection(-obs.RhoCosPhi * sinPi * Sin(H), x) / 15;
        if (dAlpha >= 12) dAlpha -= 24;
        t.AlphaLune = e.Lune.AlphaLune + dAlpha;
        double deltaTopo =
            AngleDirection((Sin(delta) - obs.RhoSinPhi * sinPi) * Cos(15 * dAlpha), x);
        if (deltaTopo >= 180) deltaTopo -= 360;
        t.DeltaLune = deltaTopo;
    }
    return t;
}

void CorrectionParallaxe(Ephemerides& e, double Phi) {
    const PlacesTopocentriques t = ParallaxeAuCentre(e, Phi);
    e.Soleil.AlphaSoleil = t.AlphaSoleil;
    e.Soleil.DeltaSoleil = t.DeltaSoleil;
    e.Lune.AlphaLune = t.AlphaLune;
    e.Lune.DeltaLune = t.DeltaLune;
}

} // namespace kalven
