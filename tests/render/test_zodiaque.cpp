// The zodiac band and the sundial shadow on the recording surface.
#include "render/cadran.h"
#include "render/enregistreur.h"
#include "render/zodiaque.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kalven {
namespace {

constexpr double W = 8055 / 43.14516;
constexpr double CX = W / 2 - 2, CY = W / 2;
constexpr Couleur Devant{155, 150, 250}, Derriere{50, 0, 0}, Jaune{255, 255, 0};

bool Vertical(const SegmentEnregistre& s) {
    return s.X1 == s.X2 && s.Y1 != s.Y2;
}

TEST(Zodiaque, EquinoxeSousLeCentreAuTempsSideralZero) {
    SurfaceEnregistreuse s;
    const Projection vue(0, 0, 1, CX, CY);
    PasseZodiaque(vue, s, {23.44, 0});
    std::vector<SegmentEnregistre> traits;
    for (const auto& seg : s.Segments())
        if (Vertical(seg)) traits.push_back(seg);
    // 13 ticks (0, 2, ... 24 h), the last one again in yellow.
    ASSERT_EQ(traits.size(), 14u);
    const auto& jaune = traits.back();
    EXPECT_EQ(jaune.Trait, Jaune);
    EXPECT_EQ(jaune.Ordre, s.Segments().back().Ordre) << "the yellow tick is drawn last";
    // Tilt 0.5 and latitude 0 drawn as 0.1: 90 sin(0.6 degree) above the centre, 2 units each way.
    EXPECT_NEAR((jaune.Y1 + jaune.Y2) / 2, CY - 0.94246, 1e-5);
    EXPECT_NEAR(jaune.X1, CX, 1e-6);
    EXPECT_NEAR(std::fabs(jaune.Y1 - jaune.Y2), 4, 1e-9);
    // The same spot is ticked at 0 h and twice at 24 h.
    const auto& premier = traits.front();
    const auto& avant = traits[traits.size() - 2];
    EXPECT_EQ(premier.Trait, Devant);
    EXPECT_EQ(avant.Trait, Devant);
    for (const auto* t : {&premier, &avant}) {
        EXPECT_EQ(t->X1, jaune.X1);
        EXPECT_EQ(t->Y1, jaune.Y1);
        EXPECT_EQ(t->Y2, jaune.Y2);
    }
    // 12 h, the antipode of the centre: on the far side, dimmed.
    EXPECT_EQ(traits[6].Trait, Derriere);
}

TEST(Zodiaque, SegmentsEtSignesDuSeulCoteVisible) {
    SurfaceEnregistreuse s;
    s.Police("MS Sans Serif", 8.25, true);
    PasseZodiaque(Projection(0, 0, 1, CX, CY), s, {23.44, 0});
    for (const auto& seg : s.Segments()) {
        if (!Vertical(seg)) {
            EXPECT_EQ(seg.Trait, Devant);
        }
    }
    // The signs at 1, 3, 5 h and 19, 21, 23 h are within 90 degrees of the centre.
    std::vector<std::string> signes;
    for (const auto& t : s.Textes()) {
        signes.push_back(t.Texte);
        EXPECT_EQ(t.Police.Nom, "wingdings");
        EXPECT_EQ(t.Police.Points, 10);
        EXPECT_EQ(t.Trait, Devant);
    }
    EXPECT_EQ(signes, (std::vector<std::string>{"\u2648", "\u2649", "\u264a", "\u2651", "\u2652",
                                                "\u2653"}));
    EXPECT_EQ(s.PoliceCourante(), (PoliceEnregistree{"MS Sans Serif", 6.6, false}));
}

TEST(Zodiaque, LaBandeEstUnGrandCercle) {
    // Whatever the instant and the centre, about half of the 48 steps are on the near side.
    for (double ts : {0.0, 5.3, 17.9}) {
        for (double Phi : {43.0, -60.0, 91.0}) {
            SurfaceEnregistreuse s;
            const auto r = PasseZodiaque(Projection(Phi, 20, 2, CX, CY), s, {23.44, ts});
            int bande = 0;
            for (const auto& seg : s.Segments())
                bande += !Vertical(seg);
            EXPECT_GE(bande, 22) << ts << " " << Phi;
            EXPECT_LE(bande, 26) << ts << " " << Phi;
            // What the pass leaves: its last point, right ascension 24 h.
            ASSERT_TRUE(r.Proj);
            EXPECT_NEAR(r.Delta, 0, 1e-9);
            EXPECT_GE(r.Alpha, 0);
            EXPECT_LT(r.Alpha, 24);
        }
    }
}

TEST(Zodiaque, EntreesAberrantesSansPlantage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SurfaceEnregistreuse s;
    PasseZodiaque(Projection(nan, 0, 1, CX, CY), s, {23.44, 0});
    PasseZodiaque(Projection(0, 0, 1, CX, CY), s, {nan, nan});
    PasseZodiaque(Projection(0, 0, 1, CX, CY), s, {90, 1e300});
    for (const auto& seg : s.Segments())
        ASSERT_TRUE(std::isfinite(seg.X1) && std::isfinite(seg.Y1) && std::isfinite(seg.X2) &&
                    std::isfinite(seg.Y2));
    EXPECT_EQ(s.PoliceCourante().Points, 6.6);
}

struct CasCadran {
    const char* nom;
    double Grs;
    EntreeCadran e;
    double est, nord; // globe units
};

class Cadran : public ::testing::TestWithParam<CasCadran> {};

TEST_P(Cadran, OmbreDuStyle) {
    const CasCadran& c = GetParam();
    const auto bout = BoutOmbre(c.e);
    ASSERT_TRUE(bout);
    EXPECT_NEAR(bout->X, c.est, 1e-6);
    EXPECT_NEAR(bout->Y, -c.nord, 1e-6);

    SurfaceEnregistreuse s;
    PasseCadran(Projection(c.e.Delta, 15 * c.e.Alpha, c.Grs, CX, CY), s, c.e);
    ASSERT_EQ(s.Segments().size(), 1u);
    const auto& ombre = s.Segments()[0];
    EXPECT_EQ(ombre.Trait, (Couleur{255, 255, 51}));
    EXPECT_NEAR(ombre.X1, CX + c.e.Centre.X * c.Grs, 1e-9);
    EXPECT_NEAR(ombre.Y1, CY + c.e.Centre.Y * c.Grs, 1e-9);
    EXPECT_NEAR(ombre.X2, CX + c.est * c.Grs, 1e-6);
    EXPECT_NEAR(ombre.Y2, CY - c.nord * c.Grs, 1e-6);
}

// Sun due south at 45 degrees: latitude 45, declination 0, on the meridian. Due west at 45
// degrees: on the equator, declination 0, three hours after noon.
INSTANTIATE_TEST_SUITE_P(
    Soleil, Cadran,
    ::testing::Values(CasCadran{"PleinSud", 1, {45, 0, 0, 0, 0, {0, 0}}, 0, 10},
                      CasCadran{"PleinOuest", 1, {0, 0, 3, 0, 0, {0, -0.16}}, 10, 0},
                      CasCadran{"PleinOuestZoom2", 2, {0, 0, 3, 0, 0, {0, 0}}, 10, 0},
                      // The Sun in the east throws the shadow to the west, on the left.
                      CasCadran{"PleinEst", 1, {0, 3, 0, 0, 0, {0, 0}}, -10, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Cadran, SoleilAuZenithOmbreNulleOuAbsente) {
    // At the zenith the azimuth has no value: either no shadow or one of no length.
    for (double d : {20.0, 0.0, -33.3}) {
        const EntreeCadran zenith{d, 0, 0, 0, d, {0, 0}};
        SurfaceEnregistreuse s;
        PasseCadran(Projection(d, 0, 1, CX, CY), s, zenith);
        ASSERT_LE(s.Segments().size(), 1u);
        for (const auto& seg : s.Segments()) {
            EXPECT_NEAR(seg.X2, CX, 1e-6) << d;
            EXPECT_NEAR(seg.Y2, CY, 1e-6) << d;
        }
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(BoutOmbre({nan, 0, 0, 0, 0, {0, 0}}));
}

} // namespace
} // namespace kalven
