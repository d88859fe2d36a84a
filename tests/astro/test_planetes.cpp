#include "astro/angles.h"
#include "astro/planetes.h"

#include "passe_essai.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalven {
namespace {

// A pass at 2000 January 1, 12 h UT: the planets are taken at 13 h. The positions are the
// program's own output, checked against ERFA's eraPlan94 at 13 h: within 0.002 h and 0.01 degree
// for Mercury to Jupiter; Saturn, on a fixed ellipse without its perturbations, is off by
// 0.016 h and 0.08 degree.
struct CasPlanete {
    const char* nom;
    double l, b, r, alpha, delta;
};

constexpr CasPlanete Cas2000[] = {
    {"MERCURE", 253.8906, -3.0338, 0.466480, 18.1435, -24.4224},
    {"VENUS", 182.6768, 3.2655, 0.720216, 15.9967, -18.4609},
    {"MARS", 359.4558, -1.4198, 1.391245, 22.0363, -13.1723},
    {"JUPITER", 36.3012, -1.1778, 4.967429, 1.5922, 8.5968},
    {"SATURNE", 45.4979, -2.3138, 9.178813, 2.5691, 12.5311},
};

TEST(Planetes, PositionsDu1erJanvier2000) {
    Ephemerides e;
    CalculEphemerides(essai::Entree("1", "1", "2000", "12", "0", 0, 0), e);
    const VecteurSoleil soleil =
        SoleilPourPlanetes(e.Soleil.LongSoleil, e.Soleil.RayonSoleil, e.Soleil.MouvHoraireSoleil);
    const double d = JoursPlanetes(e.JoursEpoque);
    const double alphas[] = {e.Mercure.Alpha, e.Venus.Alpha, e.Mars.Alpha, e.Jupiter.Alpha,
                             e.Saturne.Alpha};
    const double deltas[] = {e.Mercure.Delta, e.Venus.Delta, e.Mars.Delta, e.Jupiter.Delta,
                             e.Saturne.Delta};
    for (int k = 0; k < 5; ++k) {
        const CasPlanete& c = Cas2000[k];
        SCOPED_TRACE(c.nom);
        ASSERT_STREQ(ElementsPlanetes[k].Nom, c.nom);
        const PositionPlanete p = CalculPlanete(ElementsPlanetes[k], d, soleil, e.Soleil.Obliquite);
        // Tolerances: half a unit of the last digit quoted.
        EXPECT_NEAR(p.l, c.l, 0.00005);
        EXPECT_NEAR(p.b, c.b, 0.00005);
        EXPECT_NEAR(p.r, c.r, 0.0000005);
        EXPECT_NEAR(p.Alpha, c.alpha, 0.00005);
        EXPECT_NEAR(p.Delta, c.delta, 0.00005);
        // The pass stores the same values in the planet's own variables.
        EXPECT_EQ(alphas[k], p.Alpha);
        EXPECT_EQ(deltas[k], p.Delta);
    }
}

TEST(Planetes, ALEpoque) {
    // One hour before 1900 December 31 at 0 h the planets are evaluated at the epoch itself.
    Ephemerides e;
    CalculEphemerides(essai::Entree("30", "12", "1900", "23", "0", 0, 0), e);
    EXPECT_NEAR(e.JourJulien, 2415384.5 - 1.0 / 24, 1e-9);
    const double d = JoursPlanetes(e.JoursEpoque);
    EXPECT_NEAR(d, 0, 1e-9);
    const VecteurSoleil soleil =
        SoleilPourPlanetes(e.Soleil.LongSoleil, e.Soleil.RayonSoleil, e.Soleil.MouvHoraireSoleil);
    for (const ElementsPlanete& p : ElementsPlanetes) {
        SCOPED_TRACE(p.Nom);
        const PositionPlanete r = CalculPlanete(p, d, soleil, e.Soleil.Obliquite);
        EXPECT_NEAR(r.L, p.L0, 1e-8);
        EXPECT_NEAR(r.Perihelie, p.Perihelie0, 1e-8);
        EXPECT_NEAR(r.Noeud, p.Noeud0, 1e-8);
    }
}

TEST(Planetes, EquationDuCentreDeVenus) {
    // Venus has c2 to c4 = 0: nu = M + 0.7811 sin M.
    const ElementsPlanete& venus = ElementsPlanetes[1];
    ASSERT_STREQ(venus.Nom, "VENUS");
    for (double d : {0.0, 100.0, 1234.5, 36525.0}) {
        const PositionPlanete r = CalculPlanete(venus, d, VecteurSoleil{1, 0}, 23.44);
        EXPECT_NEAR(r.Nu, Normalise360(r.M + 0.7811 * std::sin(r.M * Rad)), 1e-12) << d;
    }
    // Jupiter's coefficients are the program's data, not the series in e.
    EXPECT_EQ(ElementsPlanetes[3].c1, 5.3372);
    EXPECT_EQ(ElementsPlanetes[3].c2, 0.1662);
}

TEST(Planetes, SaturneResteLObjetCourant) {
    Ephemerides e;
    CalculEphemerides(essai::Entree("1", "1", "2000", "12", "0", 43, -2), e);
    EXPECT_EQ(e.Objet.Alpha, e.Saturne.Alpha);
    EXPECT_EQ(e.Objet.Delta, e.Saturne.Delta);
    EXPECT_EQ(e.Objet.Azimut, e.Saturne.Azimut);
    EXPECT_EQ(e.Objet.DistZenithale, e.Saturne.DistZenithale);
    double H = Normalise360(e.AngleSideral - 15 * e.Saturne.Alpha);
    if (H >= 180) H -= 360;
    EXPECT_EQ(e.Objet.AngleHoraire, H);
}

} // namespace
} // namespace kalven
