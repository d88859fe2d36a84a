// The graticule pass on the recording surface: labels along the central meridian, the red
// central and yellow Greenwich meridians, the equator and tropics overdrawn in red.
#include "render/enregistreur.h"
#include "render/graticule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kalven {
namespace {

constexpr double W = 8055 / 43.14516;
constexpr Couleur Rouge{255, 0, 0}, Jaune{255, 255, 0}, Grille{192, 192, 255};

Projection Vue(double Phi, double Lambda, double Grs = 1) {
    return Projection(Phi, Lambda, Grs, W / 2 - 2, W / 2);
}

std::vector<SegmentEnregistre> DeCouleur(const SurfaceEnregistreuse& s, Couleur c) {
    std::vector<SegmentEnregistre> r;
    for (const auto& seg : s.Segments())
        if (seg.Trait == c) r.push_back(seg);
    return r;
}

TEST(Graticule, EtiquettesDeLatitude) {
    struct {
        int latitude;
        const char* texte;
    } cas[] = {{80, " 80 \u00b0"}, {0, " 0 \u00b0"}, {-30, "-30 \u00b0"}, {90, " 90 \u00b0"}};
    for (auto c : cas)
        EXPECT_EQ(EtiquetteLatitude(c.latitude), c.texte);
}

TEST(Graticule, EtiquettesLeLongDuMeridienCentralJusquaLaLimite) {
    SurfaceEnregistreuse s;
    const Projection vue = Vue(43, 0);
    PasseGraticule(vue, s);
    std::vector<std::string> attendues;
    for (int lat = 90; lat >= -40; lat -= 10)
        attendues.push_back(EtiquetteLatitude(lat));
    std::vector<std::string> lues;
    for (const auto& t : s.Textes()) {
        lues.push_back(t.Texte);
        EXPECT_EQ(t.Trait, Rouge) << t.Texte;
    }
    // Latitude -50 is 93 degrees from the centre: behind the limb, no label.
    EXPECT_EQ(lues, attendues);
    // Each label's top-left corner is at its point of the central meridian.
    const auto& l50 = s.Textes()[4];
    ASSERT_EQ(l50.Texte, " 50 \u00b0");
    const auto p = vue.Projeter(50, vue.RotationGeographique(0.01));
    ASSERT_TRUE(p);
    EXPECT_NEAR(l50.X, vue.VersSurface(*p).X, 1e-9);
    EXPECT_NEAR(l50.Y, W / 2 - 90 * std::sin(7 * 3.141592654 / 180), 1e-4);
}

TEST(Graticule, MeridienCentralRougeEtGreenwichJauneDessineApres) {
    SurfaceEnregistreuse s;
    PasseGraticule(Vue(43, 0), s);
    const auto jaunes = DeCouleur(s, Jaune);
    ASSERT_FALSE(jaunes.empty());
    // The red segments drawn before Greenwich are those of the central meridian (the equator
    // and the tropics come after it).
    std::vector<SegmentEnregistre> rouges;
    for (const auto& seg : DeCouleur(s, Rouge))
        if (seg.Ordre < jaunes.front().Ordre) rouges.push_back(seg);
    // From 90 down to -50: 14 segments into points less than 95.1 degrees from the centre.
    ASSERT_EQ(rouges.size(), 14u);
    ASSERT_EQ(jaunes.size(), 14u);
    for (std::size_t i = 0; i < rouges.size(); ++i) {
        EXPECT_LT(rouges[i].Ordre, jaunes[i].Ordre);
        // 0.01 degree apart: close, yet not the same line.
        EXPECT_NEAR(jaunes[i].X2, rouges[i].X2, 0.02);
        EXPECT_NEAR(jaunes[i].Y2, rouges[i].Y2, 0.02);
        if (i < 13) {
            EXPECT_NE(jaunes[i].X2, rouges[i].X2);
        }
    }
}

TEST(Graticule, GreenwichADixDegresALEstDuMeridienCentral) {
    SurfaceEnregistreuse s;
    PasseGraticule(Vue(43, 10), s);
    const auto jaunes = DeCouleur(s, Jaune);
    std::vector<SegmentEnregistre> rouges;
    for (const auto& seg : DeCouleur(s, Rouge))
        if (seg.Ordre < jaunes.front().Ordre) rouges.push_back(seg);
    ASSERT_EQ(rouges.size(), jaunes.size());
    // Segment 4 ends at latitude 40: x = 90 cos(40) sin(10) east of the centre (Greenwich),
    // about 0 (the central meridian).
    const double rad = 3.141592654 / 180;
    EXPECT_NEAR(jaunes[4].X2 - (W / 2 - 2), 90 * std::cos(40 * rad) * std::sin(10 * rad), 1e-3);
    EXPECT_NEAR(rouges[4].X2 - (W / 2 - 2), -90 * std::cos(40 * rad) * std::sin(0.01 * rad), 1e-3);
    for (std::size_t i = 0; i + 1 < jaunes.size(); ++i)
        EXPECT_GT(jaunes[i].X2, rouges[i].X2);
}

TEST(Graticule, EquateurEtTropiquesRedessinesEnRougeDuCoteVisible) {
    SurfaceEnregistreuse s;
    PasseGraticule(Vue(43, 0), s);
    const auto& segs = s.Segments();
    const std::size_t greenwich = DeCouleur(s, Jaune).back().Ordre;
    // Every red segment after Greenwich repeats the light blue segment just before it.
    std::vector<double> finsRouges; // end y of each red overdraw, from the globe centre
    for (std::size_t i = 1; i < segs.size(); ++i) {
        if (segs[i].Trait != Rouge || segs[i].Ordre < greenwich) continue;
        finsRouges.push_back(segs[i].Y2 - W / 2);
        EXPECT_EQ(segs[i - 1].Trait, Grille);
        EXPECT_EQ(segs[i - 1].X1, segs[i].X1);
        EXPECT_EQ(segs[i - 1].Y1, segs[i].Y1);
        EXPECT_EQ(segs[i - 1].X2, segs[i].X2);
        EXPECT_EQ(segs[i - 1].Y2, segs[i].Y2);
    }
    // Vertices at hour angles 89.99 - 15k from the centre. The equator is within 90 degrees
    // for |H| < 90: 12 segments, below the centre. The northern tropic for |H| < 113.86: 15,
    // between 49 units above and 30.1 below. The southern one for |H| < 66.14: 9, between 49 and
    // 82.5 below.
    ASSERT_EQ(finsRouges.size(), 12u + 15 + 9);
    for (std::size_t i = 0; i < finsRouges.size(); ++i) {
        const double y = finsRouges[i];
        if (i < 12) {
            EXPECT_GT(y, 0) << i;
            EXPECT_LE(y, 61.4) << i;
        } else if (i < 27) {
            EXPECT_GT(y, -49.1) << i;
            EXPECT_LE(y, 30.2) << i;
        } else {
            EXPECT_GT(y, 49) << i;
            EXPECT_LE(y, 82.6) << i;
        }
    }
}

TEST(Graticule, CentreSurLEquateurDessinePourUneLatitudeDeMoinsUnDemi) {
    SurfaceEnregistreuse s;
    PasseGraticule(Vue(0, 0), s);
    // The equator: the only red segments that join two points of the same parallel, drawn
    // over its light blue ones, all just above the centre (a very flat ellipse).
    const auto jaunes = DeCouleur(s, Jaune);
    int vus = 0;
    for (const auto& seg : DeCouleur(s, Rouge)) {
        if (seg.Ordre < jaunes.back().Ordre) continue;
        if (std::fabs(seg.Y2 - W / 2) > 1) continue; // the tropics are far from the centre
        ++vus;
        EXPECT_LT(seg.Y2, W / 2);
        EXPECT_GT(seg.Y2, W / 2 - 0.79);
    }
    EXPECT_GE(vus, 10);
}

TEST(Graticule, ToujoursDesCoordonneesFiniesQuelQueSoitLeCentre) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double Phi : {90.0, -90.0, 0.0, 91.0, -91.0, 180.0, 359.0, -359.0, 1e-300, nan}) {
        SurfaceEnregistreuse s;
        PasseGraticule(Vue(Phi, 17, 3), s);
        // 24 + 1 meridians of 18 segments, 19 + 2 lines of 24, each at most drawn twice.
        EXPECT_LE(s.Segments().size(), 25u * 18 + 21 * 24 * 2) << "Phi " << Phi;
        for (const auto& seg : s.Segments())
            ASSERT_TRUE(std::isfinite(seg.X1) && std::isfinite(seg.Y1) && std::isfinite(seg.X2) &&
                        std::isfinite(seg.Y2))
                << "Phi " << Phi;
    }
}

} // namespace
} // namespace kalven
