#include "astro/angles.h"
#include "astro/calendrier.h"
#include "astro/soleil.h"

#include "passe_essai.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalven {
namespace {

// 2000 January 1 at 12 h UT is T = 1 exactly.
TEST(Soleil, ElementsEtPositionLe1erJanvier2000) {
    const PositionSoleil s = CalculSoleil(1.0);
    // The program's own output for 2000 January 1 at 12 h UT (T = 1.0), checked against ERFA's
    // geometric position of date (eraEpv00, eraPnm06a, no aberration): right ascension
    // 18.7523 h, declination -23.0320 degrees, distance 0.98333 AU. Tolerances: half a unit of
    // the last digit quoted.
    EXPECT_NEAR(s.LongMoyenneSoleil, 280.4659, 0.00005);
    EXPECT_NEAR(s.AnomalieSoleil, 357.5254, 0.00005);
    EXPECT_NEAR(s.Excentricite, 0.0167091, 0.00000005);
    EXPECT_NEAR(s.NoeudMoyen, 125.0434, 0.00005);
    EXPECT_NEAR(s.Obliquite, 23.4378, 0.00005);
    EXPECT_NEAR(s.Nutation, -13.957, 0.0005);
    EXPECT_NEAR(s.RayonSoleil, 0.98332, 0.000005);
    EXPECT_NEAR(s.LongSoleil, 280.3677, 0.00005);
    EXPECT_NEAR(s.AlphaSoleil, 18.7518, 0.00005);
    EXPECT_NEAR(s.DeltaSoleil, -23.0329, 0.00005);
    EXPECT_NEAR(s.MouvHoraireSoleil, 0.042440, 0.0000005);
    EXPECT_NEAR(ParallaxeSoleil(s.RayonSoleil), 0.0024775, 0.00000005);
}

TEST(Soleil, DansLaPasseAPhi0Lambda0) {
    Ephemerides e;
    CalculEphemerides(essai::Entree("1", "1", "2000", "12", "0", 0, 0), e);
    EXPECT_EQ(e.T, 1.0);
    EXPECT_NEAR(e.TempsSideral0, 6.66426, 0.000005); // after the nutation correction
    double H = Normalise360(e.AngleSideral - 15 * e.Soleil.AlphaSoleil);
    if (H >= 180) H -= 360;
    EXPECT_NEAR(H, -0.82, 0.005);
    EXPECT_NEAR(e.Soleil.DistZenSoleil, 23.05, 0.005);
    EXPECT_NEAR(e.Soleil.AzimutSoleil, -1.93, 0.005); // slightly east of south
    EXPECT_NEAR(e.Soleil.ParallaxeSoleil, 0.0024775, 0.00000005);
    EXPECT_NEAR(e.Soleil.MouvHoraireSoleil, 0.042440, 0.0000005);
}

TEST(Soleil, LaNutationRendLeTempsSideralApparent) {
    Ephemerides e;
    CalculEphemerides(essai::Entree("1", "1", "2000", "12", "0", 0, 0), e);
    // The equation of the equinoxes: -13.957" x cos 23.4378 / 15 = -0.8537 s of time.
    const double correction = (e.TempsSideral0 - TempsSideralMoyen0(1, 1, 2000)) * 3600;
    EXPECT_NEAR(correction, -0.8537, 0.00005);
}

TEST(Soleil, LaLuneModifieLAnomalieDuSoleilPourLaSuite) {
    Ephemerides e;
    CalculEphemerides(essai::Entree("1", "1", "2000", "12", "0", 0, 0), e);
    const PositionSoleil s = CalculSoleil(1.0);
    // The great Venus term: -0.001778 sin(51.2 + 20.2 T), T = 1.
    EXPECT_NEAR(e.Soleil.AnomalieSoleil - s.AnomalieSoleil, -0.001778 * std::sin(71.4 * Rad), 1e-9);
}

} // namespace
} // namespace kalven
