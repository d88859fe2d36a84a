#include "astro/angles.h"
#include "astro/parallaxe.h"

#include "passe_essai.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalven {
namespace {

TEST(Parallaxe, PositionDeLObservateur) {
    const PositionGeocentrique equateur = PositionObservateur(0);
    EXPECT_EQ(equateur.RhoSinPhi, 0);
    EXPECT_EQ(equateur.RhoCosPhi, 1);

    // Tolerances: half a unit of the last digit quoted.
    const PositionGeocentrique p45 = PositionObservateur(45);
    EXPECT_NEAR(p45.u, 44.90379, 0.000005);
    EXPECT_NEAR(p45.RhoSinPhi, 0.70355, 0.000005);
    EXPECT_NEAR(p45.RhoCosPhi, 0.70829, 0.000005);

    // South of the equator the sine is negative, the cosine never is; beyond the poles too.
    const double latitudes[] = {-45, -89, -100, 100, 135, -135};
    for (double phi : latitudes) {
        const PositionGeocentrique p = PositionObservateur(phi);
        EXPECT_GE(p.RhoCosPhi, 0) << phi;
        EXPECT_EQ(p.RhoSinPhi < 0, phi < 0) << phi;
    }
    const PositionGeocentrique sud = PositionObservateur(-45);
    EXPECT_NEAR(sud.RhoSinPhi, -0.70355, 0.000005);
    EXPECT_NEAR(sud.RhoCosPhi, 0.70829, 0.000005);
}

TEST(Parallaxe, SoleilALEquateur) {
    // At the equator the Sun's declination changes only through the cos H sin delta term.
    Ephemerides e;
    e.Soleil.ParallaxeSoleil = 0.0024775;
    e.Soleil.AlphaSoleil = 18.75;
    e.Soleil.DeltaSoleil = -23;
    e.AngleSideral = 15 * 18.75 + 30; // H = 30
    e.Lune.ParallaxeLune = 0.95;
    e.Lune.DeltaLune = 10;
    const Ephemerides avant = e;
    CorrectionParallaxe(e, 0);
    const double attendu = 0.0024775 * std::cos(30 * Rad) * std::sin(-23 * Rad);
    EXPECT_NEAR(e.Soleil.DeltaSoleil - avant.Soleil.DeltaSoleil, attendu, 1e-12);
    // West of the meridian the Sun is seen lower, further west: its right ascension decreases.
    EXPECT_LT(e.Soleil.AlphaSoleil, avant.Soleil.AlphaSoleil);
    EXPECT_NEAR((e.Soleil.AlphaSoleil - avant.Soleil.AlphaSoleil) * 15,
                -0.0024775 * std::sin(30 * Rad) / std::cos(-23 * Rad), 1e-12);
}

TEST(Parallaxe, LuneSurLeMeridien) {
    // The Moon on the meridian of the centre: no change in right ascension, and the declination
    // decreases by about the parallax times sin(phi' - delta).
    Ephemerides e;
    CalculEphemerides(essai::Entree("1", "1", "2000", "12", "0", 45, 0), e);
    e.AngleSideral = 15 * e.Lune.AlphaLune;
    const Ephemerides avant = e;
    CorrectionParallaxe(e, 45);
    EXPECT_NEAR(e.Lune.AlphaLune, avant.Lune.AlphaLune, 1e-12);
    const PositionGeocentrique p = PositionObservateur(45);
    const double phiPrime = std::atan2(p.RhoSinPhi, p.RhoCosPhi) / Rad;
    const double rho = std::hypot(p.RhoSinPhi, p.RhoCosPhi);
    const double baisse = avant.Lune.DeltaLune - e.Lune.DeltaLune;
    const double approche =
        e.Lune.ParallaxeLune * rho * std::sin((phiPrime - avant.Lune.DeltaLune) * Rad);
    EXPECT_GT(baisse, 0);
    EXPECT_NEAR(baisse, approche, 0.01 * approche); // first order in the parallax
}

TEST(Parallaxe, LuneALEstDuMeridien) {
    // East of the meridian the Moon is seen lower, further east: its right ascension grows, by
    // about pi sin|H| / cos delta to first order.
    Ephemerides e;
    CalculEphemerides(essai::Entree("1", "1", "2000", "12", "0", 0, 0), e);
    e.AngleSideral = Normalise360(15 * e.Lune.AlphaLune - 60); // H = -60
    const Ephemerides avant = e;
    CorrectionParallaxe(e, 0);
    const double dAlpha = (e.Lune.AlphaLune - avant.Lune.AlphaLune) * 15;
    const double approche =
        e.Lune.ParallaxeLune * std::sin(60 * Rad) / std::cos(avant.Lune.DeltaLune * Rad);
    EXPECT_GT(dAlpha, 0);
    EXPECT_NEAR(dAlpha, approche, 0.02 * approche);
}

TEST(Parallaxe, AscensionDroiteDeLaLuneGardeeDansLaJournee) {
    // West of the meridian the correction of the right ascension is a small negative angle,
    // which the full-circle angle gives as nearly 360 degrees: the rule that brings it back by
    // 24 h keeps the Moon near 10 h instead of near 34 h. East of the meridian it is a small
    // positive angle. The Moon at 10 h, +10 degrees, with a parallax of 0.95 degree (about the
    // Moon's own) seen from latitude 45.
    struct {
        double H;     // hour angle of the Moon, degrees (positive: west of the meridian)
        bool diminue; // whether its right ascension decreases
    } cas[] = {{30, true}, {-30, false}};
    for (const auto& c : cas) {
        Ephemerides e;
        e.Lune.AlphaLune = 10;
        e.Lune.DeltaLune = 10;
        e.Lune.ParallaxeLune = 0.95;
        e.AngleSideral = 15 * 10 + c.H;
        CorrectionParallaxe(e, 45);
        EXPECT_GE(e.Lune.AlphaLune, 0) << c.H;
        EXPECT_LT(e.Lune.AlphaLune, 24) << c.H;
        // The shift is at most the parallax, 0.95 degree, that is about 0.063 h.
        EXPECT_NEAR(e.Lune.AlphaLune, 10, 0.1) << c.H;
        if (c.diminue)
            EXPECT_LT(e.Lune.AlphaLune, 10) << c.H;
        else
            EXPECT_GT(e.Lune.AlphaLune, 10) << c.H;
    }
}

} // namespace
} // namespace kalven
