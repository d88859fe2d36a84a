// The coastline pass: the pen rule, the whole-degree nudge, the outline file read at every pass
// and what happens when it is missing or unreadable, and what is visible from above Europe.
#include "render/enregistreur.h"
#include "render/passecotes.h"
#include "store/contour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace kalven {
namespace {

constexpr double W = 8055 / 43.14516;
constexpr double CX = W / 2 - 2, CY = W / 2;

Projection Europe() {
    return Projection(43, 0, 1, CX, CY);
}

PointSurface Position(const Projection& vue, double lat, double lonOuest) {
    const auto p =
        vue.Projeter(lat, vue.RotationGeographique(lonOuest), Projection::Ajustement::DegreEntier);
    return vue.VersSurface(*p);
}

TEST(DessinerCote, PlumeLeveeDuCoteCache) {
    const Projection vue = Europe();
    // Hidden (103 degrees from the centre), visible, visible, hidden, hidden, visible.
    const std::vector<PointCote> points = {{-60, 0},   {0.5, 0},   {10.5, 0},
                                           {-55, 170}, {-60, 100}, {40.5, 5}};
    SurfaceEnregistreuse s;
    EXPECT_EQ(DessinerCote(vue, s, points), 3);
    ASSERT_EQ(s.Segments().size(), 3u);
    // Into a visible point from a hidden one: the segment starts at the hidden point's
    // projection, inside the disc.
    const auto& a = s.Segments()[0];
    EXPECT_EQ((PointSurface{a.X1, a.Y1}), Position(vue, -60, 0));
    EXPECT_LT(std::hypot(a.X1 - CX, a.Y1 - CY), 90);
    EXPECT_EQ((PointSurface{a.X2, a.Y2}), Position(vue, 0.5, 0));
    const auto& c = s.Segments()[2];
    EXPECT_EQ((PointSurface{c.X1, c.Y1}), Position(vue, -60, 100));
    EXPECT_EQ((PointSurface{c.X2, c.Y2}), Position(vue, 40.5, 5));
    for (const auto& seg : s.Segments())
        EXPECT_EQ(seg.Trait, (Couleur{0, 255, 255}));
}

TEST(DessinerCote, PremierPointPlumeLeveeEtDegresEntiersDecales) {
    const Projection vue = Europe();
    const std::vector<PointCote> points = {{60, -21}, {59.5, -30}};
    SurfaceEnregistreuse s;
    ASSERT_EQ(DessinerCote(vue, s, points), 1);
    const auto& seg = s.Segments()[0];
    const auto decale = vue.Projeter(60.1, vue.RotationGeographique(-21));
    EXPECT_NEAR(seg.X1, CX + decale->X, 1e-9);
    EXPECT_NEAR(seg.Y1, CY + decale->Y, 1e-9);
    EXPECT_NEAR(seg.Y1, CY - 28.4959, 1e-4);
    EXPECT_NEAR(seg.X1, CX + 16.0778, 1e-4);
}

TEST(DessinerCote, PointIncalculableSauteLaPlumeLevee) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<PointCote> points = {{40.5, 1}, {nan, 2}, {41.5, 3}, {42.5, 4}, {43.5, nan}};
    SurfaceEnregistreuse s;
    EXPECT_EQ(DessinerCote(Europe(), s, points), 1);
    ASSERT_EQ(s.Segments().size(), 1u);
    EXPECT_EQ((PointSurface{s.Segments()[0].X1, s.Segments()[0].Y1}), Position(Europe(), 41.5, 3));
}

TEST(DessinerCote, VisibleJusquAQuatreVingtDixDegres) {
    // A coastline point more than 90 degrees from the centre is on the far side. From the
    // centre (43, 0) down the central meridian: latitude -46.5 lies 89.5 degrees away, -47.5
    // lies 90.5 degrees away.
    const Projection vue = Europe();
    ASSERT_NEAR(vue.DistZenithale(-46.5, 0), 89.5, 1e-6);
    ASSERT_NEAR(vue.DistZenithale(-47.5, 0), 90.5, 1e-6);
    struct {
        double latitude;
        int segments;
    } cas[] = {{-46.5, 1}, {-47.5, 0}};
    for (const auto& c : cas) {
        const std::vector<PointCote> points = {{43, 0}, {c.latitude, 0}};
        SurfaceEnregistreuse s;
        EXPECT_EQ(DessinerCote(vue, s, points), c.segments) << c.latitude;
        EXPECT_EQ(static_cast<int>(s.Segments().size()), c.segments) << c.latitude;
    }
}

class PasseCotesFichier : public ::testing::Test {
  protected:
    void SetUp() override {
        dossier_ = std::filesystem::temp_directory_path() /
                   ("kalven_passecotes_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dossier_);
        std::filesystem::create_directories(dossier_);
        chemin_ = (dossier_ / "USA01").string();
    }
    void TearDown() override {
        std::error_code e;
        std::filesystem::remove_all(dossier_, e);
    }
    void Ecrire(const std::string& contenu) {
        std::ofstream f(chemin_, std::ios::binary | std::ios::trunc);
        f << contenu;
    }
    // A record: latitude in its first 4 characters, west longitude in the 5 before the last.
    static std::string Enregistrement(double lat, double lonOuest) {
        char ligne[32];
        std::snprintf(ligne, sizeof ligne, "%4.1f %5.1f \n", lat, lonOuest);
        return ligne;
    }
    static int Segments(std::span<const PointCote> points) {
        SurfaceEnregistreuse s;
        return DessinerCote(Europe(), s, points);
    }
    static int Avant() { return Segments(CoteEuropeAfrique) + Segments(CoteAmeriqueLatine); }
    static int Apres() {
        return Segments(CoteAsie) + Segments(CoteAustralie) + Segments(CoteMadagascar);
    }

    // The pass with the outline file as the frame reads it, through store/.
    ResultatCotes Passe(Surface& s) const {
        const ResultatContour contour = LireContour(chemin_);
        std::vector<PointCote> points;
        for (const auto& [latitude, lonOuest] : contour.Points)
            points.push_back({latitude, lonOuest});
        return PasseCotes(Europe(), s, points, contour.Complet);
    }

    std::filesystem::path dossier_;
    std::string chemin_;
};

TEST_F(PasseCotesFichier, FichierAbsentLesTroisDernieresCotesManquent) {
    SurfaceEnregistreuse s;
    const ResultatCotes r = Passe(s);
    EXPECT_FALSE(r.Complete);
    EXPECT_EQ(r.Segments, Avant());
    EXPECT_EQ(static_cast<int>(s.Segments().size()), Avant());
    // A directory by that name is no better than no file.
    std::filesystem::create_directories(chemin_);
    EXPECT_FALSE(Passe(s).Complete);
}

TEST_F(PasseCotesFichier, FichierVideCoteTroisVide) {
    Ecrire("");
    SurfaceEnregistreuse s;
    const ResultatCotes r = Passe(s);
    EXPECT_TRUE(r.Complete);
    EXPECT_EQ(r.Segments, Avant() + Apres());
    EXPECT_EQ(static_cast<int>(s.Segments().size()), Avant() + Apres());
}

TEST_F(PasseCotesFichier, FichierLuAChaquePasse) {
    // Points of the east coast of North America, all visible from above Europe.
    Ecrire(Enregistrement(25.5, 80.2) + Enregistrement(30.4, 81.4) + Enregistrement(35.2, 75.5));
    SurfaceEnregistreuse s;
    ResultatCotes r = Passe(s);
    EXPECT_TRUE(r.Complete);
    EXPECT_EQ(r.Segments, Avant() + 2 + Apres());
    // The file's run lies between the second built-in run and the third.
    const auto& premier = s.Segments()[Avant()];
    EXPECT_EQ((PointSurface{premier.X1, premier.Y1}), Position(Europe(), 25.5, 80.2));

    Ecrire(Enregistrement(25.5, 80.2) + Enregistrement(30.4, 81.4) + Enregistrement(35.2, 75.5) +
           Enregistrement(41.0, 70.0));
    s.Vider();
    r = Passe(s);
    EXPECT_EQ(r.Segments, Avant() + 3 + Apres());
    // Latitude 41 is a whole number: drawn at 41.1.
    const auto& dernier = s.Segments()[Avant() + 2];
    EXPECT_EQ((PointSurface{dernier.X2, dernier.Y2}), Position(Europe(), 41.1, 70));
}

TEST_F(PasseCotesFichier, EnregistrementIlliblePasseArreteApresLesPointsLus) {
    const std::string mauvais[] = {"abcdefghijkl\n", "12\n", "30.5 xx.x  \n"};
    for (const std::string& ligne : mauvais) {
        Ecrire(Enregistrement(25.5, 80.2) + Enregistrement(30.4, 81.4) + ligne +
               Enregistrement(35.2, 75.5));
        SurfaceEnregistreuse s;
        const ResultatCotes r = Passe(s);
        EXPECT_FALSE(r.Complete) << ligne;
        EXPECT_EQ(r.Segments, Avant() + 1) << ligne;
        EXPECT_EQ(static_cast<int>(s.Segments().size()), Avant() + 1) << ligne;
    }
}

TEST_F(PasseCotesFichier, OctetsQuelconquesSansPlantage) {
    std::string octets;
    for (int i = 0; i < 5000; ++i)
        octets += static_cast<char>((i * 7919) % 256);
    Ecrire(octets);
    SurfaceEnregistreuse s;
    const ResultatCotes r = Passe(s);
    EXPECT_GE(r.Segments, Avant());
    for (const auto& seg : s.Segments())
        ASSERT_TRUE(std::isfinite(seg.X1) && std::isfinite(seg.Y2));
}

// From above the Gulf of Lion: the whole globe is on the surface. Every point of the first run
// and of Madagascar is visible, Australia is not, 11 points of the southern cone of South
// America and 6 points of Malaya, Indochina and southern China are hidden.
TEST(PasseCotes, CeQuOnVoitAuDessusDeLEurope) {
    struct {
        const char* cote;
        std::span<const PointCote> points;
        int segments;
    } cas[] = {
        {"EuropeAfrique", CoteEuropeAfrique, 128},
        {"AmeriqueLatine", CoteAmeriqueLatine, 50 - 11},
        {"Asie", CoteAsie, 48 - 6},
        {"Australie", CoteAustralie, 0},
        {"Madagascar", CoteMadagascar, 7},
    };
    for (const auto& c : cas) {
        SurfaceEnregistreuse s;
        EXPECT_EQ(DessinerCote(Europe(), s, c.points), c.segments) << c.cote;
    }
    // Australia from above the Indian Ocean side, at a zoom value of 2: a closed outline in the
    // lower half of the globe.
    SurfaceEnregistreuse s;
    const Projection indien(0, -135, 0.2, CX, CY);
    EXPECT_EQ(DessinerCote(indien, s, CoteAustralie), 16);
    for (const auto& seg : s.Segments())
        EXPECT_GT(seg.Y2, CY);
    EXPECT_EQ(s.Segments().front().X1, s.Segments().back().X2);
    EXPECT_EQ(s.Segments().front().Y1, s.Segments().back().Y2);
}

} // namespace
} // namespace kalven
