// The orthographic projection of the globe view: tilt, projected positions, surface mapping,
// visibility, and the graticule's inverse functions.
#include "render/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace kalven {
namespace {

using Aj = Projection::Ajustement;

struct CasProjection {
    const char* nom;
    double Phi, Lambda, latitude, lonOuest;
    Aj ajustement;
    double X, Y, tolerance;
};

class ProjectionExemples : public ::testing::TestWithParam<CasProjection> {};

TEST_P(ProjectionExemples, PositionEnUnitesDuGlobe) {
    const CasProjection& c = GetParam();
    const Projection p(c.Phi, c.Lambda, 1, 0, 0);
    const auto r = p.Projeter(c.latitude, p.RotationGeographique(c.lonOuest), c.ajustement);
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(r->X, c.X, c.tolerance);
    EXPECT_NEAR(r->Y, c.Y, c.tolerance);
}

// The first three: the orthographic projection's formulas on a globe of radius 90 (Snyder,
// "Map Projections: A Working Manual", the orthographic projection), e.g. latitude 53 on the
// centre's meridian at 43: y = -90 sin 10 degrees = -15.6283. The others follow from the tilt's
// rules worked the same way by hand.
INSTANTIATE_TEST_SUITE_P(
    Globe, ProjectionExemples,
    ::testing::Values(
        CasProjection{"Lat53Greenwich", 43, 0, 53, 0, Aj::Aucun, 0, -15.6283, 6e-5},
        CasProjection{"Lat43A10Est", 43, 0, 43, -10, Aj::Aucun, 11.4298, -0.682, 6e-5},
        // Given at 60, drawn at 60.1 by the coastline pass.
        CasProjection{"Lat60A21EstAjuste", 43, 0, 60, -21, Aj::DegreEntier, 16.0778, -28.4959,
                      6e-5},
        CasProjection{"PoleNordAuCentre", 90, 0, 80, -90, Aj::Aucun, 15.6283, -0.1547, 6e-5},
        CasProjection{"PoleSudAuCentre", -90, 0, -80, -90, Aj::Aucun, 15.6283, 0.1547, 6e-5},
        // The half-degree tilt of a centre on the equator moves the centre point up.
        CasProjection{"EquateurInclinaison", 0, 0, 0, 0, Aj::Aucun, 0, -0.7854, 6e-5},
        // Beyond the pole: centred on latitude 89 of the opposite meridian, upside down, the
        // North Pole just below the centre.
        CasProjection{"Phi91Centre", 91, 0, 89, 180, Aj::Aucun, 0, 0, 1e-6},
        CasProjection{"Phi91PoleNord", 91, 0, 90, 0, Aj::Aucun, 0, 1.5707, 1e-4},
        // On the equator 90 degrees east and west of the centre the arc-cosine argument is
        // exactly 1 and -1: taken as 0.9999, the point comes in from the limb.
        CasProjection{"BordEstRentre", 43, 0, 0, -90, Aj::Aucun, 89.991, 0, 1e-6},
        CasProjection{"BordOuestRentre", 43, 0, 0, 90, Aj::Aucun, -89.991, 0, 1e-6},
        CasProjection{"Phi91Decale", 91, 30, 89, -150, Aj::Aucun, 0, 0, 1e-6}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Projection, InclinaisonEtSesTroisAjustements) {
    struct {
        double Phi, T;
    } cas[] = {{90, -89.9}, {-90, 89.9}, {0, 0.5}, {43, -43}, {-12.5, 12.5}, {91, -91}};
    for (auto c : cas) {
        EXPECT_EQ(Projection::Inclinaison(c.Phi), c.T) << "Phi " << c.Phi;
        EXPECT_EQ(Projection(c.Phi, 0, 1, 0, 0).T(), c.T) << "Phi " << c.Phi;
    }
}

TEST(Projection, AjustementDesDegresEntiersSeulementSurDemande) {
    EXPECT_EQ(LatitudeAjustee(60), 60.1);
    EXPECT_EQ(LatitudeAjustee(-34), -33.9);
    EXPECT_EQ(LatitudeAjustee(0), 0.1);
    EXPECT_EQ(LatitudeAjustee(48.6), 48.6);
    // The same point as a marker (not nudged) and as a coastline point (nudged).
    const Projection p(43, 0, 1, 0, 0);
    const auto marqueur = p.Projeter(60, p.RotationGeographique(-21));
    const auto cote = p.Projeter(60, p.RotationGeographique(-21), Aj::DegreEntier);
    const auto decale = p.Projeter(60.1, p.RotationGeographique(-21));
    ASSERT_TRUE(marqueur && cote && decale);
    EXPECT_NE(marqueur->Y, cote->Y);
    EXPECT_EQ(cote->Y, decale->Y);
    EXPECT_EQ(cote->X, decale->X);
}

TEST(Projection, PositionSurLaSurfaceSuitLeZoomAutourDuCentre) {
    const double W = 8055 / 43.14516, H = W;
    struct {
        double Grs, latitude, X, Y;
    } cas[] = {
        {1, 43, W / 2 - 2, H / 2},
        {1, 53, W / 2 - 2, H / 2 - 15.6283},
        {2, 53, W / 2 - 2, H / 2 - 31.2566},
    };
    for (auto c : cas) {
        const Projection p(43, 0, c.Grs, W / 2 - 2, H / 2);
        const auto g = p.Projeter(c.latitude, p.RotationGeographique(0));
        ASSERT_TRUE(g);
        const PointSurface s = p.VersSurface(*g);
        EXPECT_NEAR(s.X, c.X, 1e-4) << "Grs " << c.Grs << " lat " << c.latitude;
        EXPECT_NEAR(s.Y, c.Y, 1e-4) << "Grs " << c.Grs << " lat " << c.latitude;
    }
}

TEST(Projection, LesMeridiensVontVersLeBasOuVersLeHautAuxPoles) {
    // North Pole at the centre: Greenwich runs straight down. South Pole: straight up.
    const Projection nord(90, 0, 1, 0, 0), sud(-90, 0, 1, 0, 0);
    const auto n = nord.Projeter(60, nord.RotationGeographique(0));
    const auto s = sud.Projeter(-60, sud.RotationGeographique(0));
    ASSERT_TRUE(n && s);
    EXPECT_NEAR(n->X, 0, 1e-6);
    EXPECT_GT(n->Y, 40);
    EXPECT_NEAR(s->X, 0, 1e-6);
    EXPECT_LT(s->Y, -40);
}

TEST(Projection, VisibiliteAvecLaVraieLatitudeDuCentre) {
    // Phi 0: drawn with a tilt of 0.5, but the centre itself is at distance 0.
    EXPECT_NEAR(Projection(0, 0, 1, 0, 0).DistZenithale(0, 0), 0, 1e-9);
    EXPECT_NEAR(Projection(43, 0, 1, 0, 0).DistZenithale(53, 0), 10, 1e-6);
    EXPECT_NEAR(Projection(43, 0, 1, 0, 0).DistZenithale(-43, 180), 180, 1e-6);
    // Beyond the pole the visible side follows the same centre as the drawing.
    EXPECT_NEAR(Projection(91, 0, 1, 0, 0).DistZenithale(89, 180), 0, 1e-6);
    EXPECT_NEAR(Projection(91, 0, 1, 0, 0).DistZenithale(89, 0), 2, 1e-6);
}

// Unit vector of a point of the sphere given by its latitude and east longitude, degrees.
struct Vecteur {
    double x, y, z;
};
Vecteur VersVecteur(double lat, double lonEst) {
    const double r = 3.141592654 / 180;
    return {std::cos(lat * r) * std::cos(lonEst * r), std::cos(lat * r) * std::sin(lonEst * r),
            std::sin(lat * r)};
}

TEST(Projection, LaFaceCacheeSeReplieSurLaFaceVisible) {
    // A point of the far side and its mirror image through the plane of the limb (the plane
    // the view is drawn for: latitude -T, east longitude -Lambda) land on the same spot.
    const double r = 3.141592654 / 180;
    for (double Phi : {43.0, 0.0, -70.0}) {
        const Projection p(Phi, 20, 1, 0, 0);
        const Vecteur c = VersVecteur(-p.T(), -20);
        // Near the antipode of the centre, at most 40 degrees from it.
        for (auto [a, b] : {std::pair{10.0, 25.0}, {-20.0, -30.0}, {5.0, 0.0}}) {
            const double lat = p.T() + a, lonOuest = -(160 + b);
            const Vecteur v = VersVecteur(lat, -lonOuest);
            const double d = v.x * c.x + v.y * c.y + v.z * c.z;
            ASSERT_LT(d, 0) << "a point of the far side";
            const Vecteur m{v.x - 2 * d * c.x, v.y - 2 * d * c.y, v.z - 2 * d * c.z};
            const double latMiroir = std::asin(m.z) / r;
            const double lonOuestMiroir = -std::atan2(m.y, m.x) / r;
            const auto derriere = p.Projeter(lat, p.RotationGeographique(lonOuest));
            const auto devant = p.Projeter(latMiroir, p.RotationGeographique(lonOuestMiroir));
            ASSERT_TRUE(devant && derriere);
            EXPECT_NEAR(devant->X, derriere->X, 1e-6) << Phi << " " << lat;
            EXPECT_NEAR(devant->Y, derriere->Y, 1e-6) << Phi << " " << lat;
        }
    }
}

TEST(Projection, UnEchecNumeriqueEstSignale) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Projection p(43, 0, 1, 0, 0);
    EXPECT_FALSE(p.Projeter(nan, -90));
    EXPECT_FALSE(p.Projeter(10, nan));
    EXPECT_FALSE(p.Projeter(inf, -90));
    EXPECT_FALSE(Projection(nan, 0, 1, 0, 0).Projeter(10, -90));
}

TEST(ArcsGraticule, ExactsAuxBornesEtDernierResultatAuDela) {
    ArcsGraticule a;
    EXPECT_EQ(a.ArcSinus(1), 90);
    EXPECT_EQ(a.ArcSinus(-1), -90);
    EXPECT_EQ(a.ArcCosinus(1), 0);
    EXPECT_EQ(a.ArcCosinus(-1), 180);
    EXPECT_NEAR(a.ArcSinus(0.5), 30, 1e-6);
    EXPECT_NEAR(a.ArcCosinus(0.5), 60, 1e-6);
    // Beyond +-1, each function repeats its own previous result.
    EXPECT_NEAR(a.ArcSinus(1 + 1e-15), 30, 1e-6);
    EXPECT_NEAR(a.ArcCosinus(-1 - 1e-15), 60, 1e-6);
    EXPECT_NEAR(a.ArcSinus(std::numeric_limits<double>::quiet_NaN()), 30, 1e-6);
    EXPECT_NEAR(a.ArcCosinus(0), 90, 1e-6);
    EXPECT_NEAR(a.ArcCosinus(7), 90, 1e-6);
    // Before any result, 0.
    ArcsGraticule neuf;
    EXPECT_EQ(neuf.ArcSinus(2), 0);
    EXPECT_EQ(neuf.ArcCosinus(2), 0);
}

} // namespace
} // namespace kalven
