// The marker routine: body and place styles, places off the surface, the chain of "." and "S"
// vertices, and the trails of the Sun, Venus and Mercury.
#include "render/enregistreur.h"
#include "render/marqueur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kalven {
namespace {

constexpr double W = 8055 / 43.14516;
constexpr Couleur Blanc{255, 255, 255}, Jaune{255, 255, 0};

Projection Vue(double Grs = 1, double CentreX = W / 2 - 2, double CentreY = W / 2) {
    return Projection(43, 0, Grs, CentreX, CentreY);
}

// A body on the central meridian, 10 degrees north of the centre.
EntreeMarqueur Astre(const std::string& nom, double rayon = 2) {
    EntreeMarqueur e;
    e.NomObjet = nom;
    e.Delta = 53;
    e.AngleHoraire = 0;
    e.DistZenithale = 10;
    e.RayonMarque = rayon;
    e.ModePoint = ModeDePoint::ParAngleHoraire;
    e.ClasseMarque = ClasseDeMarque::Astre;
    e.StyleMarque = StyleDeMarque::Astre;
    e.RemplissagePlein = true;
    return e;
}

// A place at (latitude, west longitude).
EntreeMarqueur Lieu(const std::string& nom, double latitude, double lonOuest, double dz = 10) {
    EntreeMarqueur e;
    e.NomObjet = nom;
    e.Delta = latitude;
    e.Alpha = lonOuest / 15;
    e.DistZenithale = dz;
    e.RayonMarque = 0.25;
    e.ModePoint = ModeDePoint::ParAlphaEtLambda;
    e.ClasseMarque = ClasseDeMarque::Lieu;
    e.StyleMarque = StyleDeMarque::Lieu;
    e.RemplissagePlein = false;
    return e;
}

struct CasAstre {
    const char* nom;
    Couleur fond, etiquette;
};

class StyleAstre : public ::testing::TestWithParam<CasAstre> {};

TEST_P(StyleAstre, DisqueEtEtiquette) {
    const CasAstre& c = GetParam();
    for (double Grs : {1.0, 8.0}) {
        SurfaceEnregistreuse s;
        Marqueur m;
        const Projection vue = Vue(Grs);
        const auto p = m.Dessiner(vue, s, Astre(c.nom), {});
        ASSERT_TRUE(p);
        const PointSurface centre = vue.VersSurface(*p);
        EXPECT_NEAR(centre.Y, W / 2 - 15.6283 * Grs, 1e-3);
        ASSERT_EQ(s.Cercles().size(), 1u);
        const auto& disque = s.Cercles()[0];
        EXPECT_EQ(disque.X, centre.X);
        EXPECT_EQ(disque.Y, centre.Y);
        EXPECT_EQ(disque.Rayon, 2) << "the radius does not follow the zoom";
        EXPECT_EQ(disque.Contour, Blanc);
        EXPECT_EQ(disque.Remplissage, c.fond);
        EXPECT_TRUE(disque.Plein);
        ASSERT_EQ(s.Textes().size(), 1u);
        const auto& t = s.Textes()[0];
        EXPECT_EQ(t.Texte, std::string(" ") + c.nom);
        EXPECT_EQ(t.X, centre.X);
        EXPECT_EQ(t.Y, centre.Y);
        EXPECT_EQ(t.Trait, c.etiquette);
        EXPECT_TRUE(t.Police.Gras);
        EXPECT_GT(t.Ordre, disque.Ordre);
    }
}

INSTANTIATE_TEST_SUITE_P(Marqueur, StyleAstre,
                         ::testing::Values(CasAstre{"SOLEIL", {255, 0, 0}, {255, 100, 100}},
                                           CasAstre{"LUNE", {0, 0, 255}, {200, 200, 255}},
                                           CasAstre{"MARS", {255, 255, 255}, {164, 200, 240}},
                                           CasAstre{"VENUS", {255, 255, 255}, {164, 200, 240}}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(Marqueur, LieuAnneauBleuEtEtiquetteBlancheNonGrasse) {
    SurfaceEnregistreuse s;
    s.Gras(true); // as a body left it
    Marqueur m;
    m.Dessiner(Vue(), s, Lieu("Roma", 41.88, -12.5), {});
    ASSERT_EQ(s.Cercles().size(), 1u);
    EXPECT_EQ(s.Cercles()[0].Contour, (Couleur{0, 0, 250}));
    EXPECT_FALSE(s.Cercles()[0].Plein);
    EXPECT_EQ(s.Cercles()[0].Rayon, 0.25);
    ASSERT_EQ(s.Textes().size(), 1u);
    EXPECT_EQ(s.Textes()[0].Texte, " Roma");
    EXPECT_EQ(s.Textes()[0].Trait, Blanc);
    EXPECT_FALSE(s.Textes()[0].Police.Gras);
    // A place east of Greenwich lies right of the centre.
    EXPECT_GT(s.Textes()[0].X, W / 2 - 2);
}

TEST(Marqueur, SansDisqueNeLaissequeLEtiquette) {
    for (EntreeMarqueur e : {Astre("SOLEIL"), Lieu("", 43.1, 0)}) {
        e.SansDisque = 1;
        SurfaceEnregistreuse s;
        Marqueur m;
        m.Dessiner(Vue(), s, e, {});
        EXPECT_TRUE(s.Cercles().empty()) << e.NomObjet;
        ASSERT_EQ(s.Textes().size(), 1u) << e.NomObjet;
        EXPECT_EQ(s.Textes()[0].Texte, " " + e.NomObjet);
    }
}

TEST(Marqueur, LieuxHorsDeLaSurfaceEtAstresAuDelaDe92Degres) {
    struct {
        const char* cas;
        EntreeMarqueur e;
        double CentreX, CentreY;
        bool dessine;
    } cas[] = {
        // The place at the centre of the view lands on the globe centre.
        {"LieuAXMoins10", Lieu("A", 43, 0), -10, W / 2, true},
        {"LieuAuDelaDeLaLargeur", Lieu("A", 43, 0), W + 1, W / 2, false},
        {"LieuAXMoinsLaLargeur", Lieu("A", 43, 0), -W - 1, W / 2, false},
        {"LieuAuDelaDeLaHauteur", Lieu("A", 43, 0), W / 2, W + 0.5, false},
        // The rule is for places only.
        {"AstreAuDelaDeLaLargeur", Astre("MARS"), W + 1, W / 2 + 15.6283, true},
        {"Astre92",
         [] {
             auto e = Astre("MARS");
             e.DistZenithale = 92;
             return e;
         }(),
         W / 2, W / 2, false},
        {"Astre91_9",
         [] {
             auto e = Astre("MARS");
             e.DistZenithale = 91.9;
             return e;
         }(),
         W / 2, W / 2, true},
    };
    for (const auto& c : cas) {
        SurfaceEnregistreuse s;
        Marqueur m;
        const auto p = m.Dessiner(Vue(1, c.CentreX, c.CentreY), s, c.e, {});
        EXPECT_TRUE(p) << c.cas << ": the projection is given back even when nothing is drawn";
        EXPECT_EQ(s.Cercles().size(), c.dessine ? 1u : 0u) << c.cas;
        EXPECT_EQ(s.Textes().size(), c.dessine ? 1u : 0u) << c.cas;
    }
}

TEST(Marqueur, ChaineDeSommets) {
    SurfaceEnregistreuse s;
    Marqueur m;
    const Projection vue = Vue();
    auto position = [&](double lat, double lon) {
        return vue.VersSurface(*vue.Projeter(lat, vue.RotationGeographique(lon)));
    };

    m.Dessiner(vue, s, Lieu(".", 44, 1), {});
    EXPECT_TRUE(s.Segments().empty()) << "the first vertex only starts the chain";
    EXPECT_TRUE(s.Cercles().empty());
    EXPECT_TRUE(s.Textes().empty());
    EXPECT_TRUE(m.ChaineCommencee());

    m.Dessiner(vue, s, Lieu(".", 45, 2), {});
    ASSERT_EQ(s.Segments().size(), 1u);
    const auto& a = s.Segments()[0];
    EXPECT_EQ(a.Trait, Blanc);
    EXPECT_EQ((PointSurface{a.X1, a.Y1}), position(44, 1));
    EXPECT_EQ((PointSurface{a.X2, a.Y2}), position(45, 2));

    // East of Greenwich (negative Alpha): no segment, but the chain's end moves there.
    m.Dessiner(vue, s, Lieu("S", 46, -3), {});
    EXPECT_EQ(s.Segments().size(), 1u);
    m.Dessiner(vue, s, Lieu("S", 47, 4), {});
    ASSERT_EQ(s.Segments().size(), 2u);
    const auto& b = s.Segments()[1];
    EXPECT_EQ(b.Trait, Jaune);
    EXPECT_EQ((PointSurface{b.X1, b.Y1}), position(46, -3));

    // A vertex 90 degrees or more away draws no segment either.
    m.Dessiner(vue, s, Lieu(".", 48, 5, 90), {});
    EXPECT_EQ(s.Segments().size(), 2u);

    // A new refresh starts a new chain.
    m.NouveauCadre();
    EXPECT_FALSE(m.ChaineCommencee());
    m.Dessiner(vue, s, Lieu(".", 49, 6), {});
    EXPECT_EQ(s.Segments().size(), 2u);
    EXPECT_TRUE(s.Cercles().empty());
    EXPECT_TRUE(s.Textes().empty());
}

TEST(Marqueur, EchecNumeriqueRienDessineEtChaineInterrompue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SurfaceEnregistreuse s;
    Marqueur m;
    EXPECT_FALSE(m.Dessiner(Vue(), s, Lieu("A", nan, 0), {}));
    EXPECT_FALSE(m.Dessiner(Vue(), s,
                            [&] {
                                auto e = Astre("SOLEIL");
                                e.AngleHoraire = nan;
                                return e;
                            }(),
                            {}));
    m.Dessiner(Vue(), s, Lieu(".", 44, 1), {});
    EXPECT_FALSE(m.Dessiner(Vue(), s, Lieu(".", nan, 2), {}));
    m.Dessiner(Vue(), s, Lieu(".", 45, 2), {});
    EXPECT_EQ(s.Appels(), 0u);
}

EtatTraces Retrograde() {
    return {1, 24, true};
}

// One animation frame: the three bodies and Mars, each a little further west than before.
void Image(Marqueur& m, SurfaceEnregistreuse& s, int i, EtatTraces etat = Retrograde()) {
    for (const char* nom : {"SOLEIL", "VENUS", "MERCURE", "MARS"}) {
        EntreeMarqueur e = Astre(nom, 1);
        e.AngleHoraire = -40 + 0.5 * i;
        m.Dessiner(Vue(), s, e, etat);
    }
}

TEST(Marqueur, TracesPendantUneAnimationJourParJour) {
    Marqueur m;
    SurfaceEnregistreuse s;
    for (int i = 0; i < 10; ++i) {
        s.Vider();
        Image(m, s, i);
    }
    EXPECT_EQ(m.TraceSoleil().Nombre(), 10u);
    EXPECT_EQ(m.TraceVenus().Nombre(), 10u);
    EXPECT_EQ(m.TraceMercure().Nombre(), 10u);
    // The last frame plots 10 dots per body, newest first: yellow, yellow, white.
    ASSERT_EQ(s.Points().size(), 30u);
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(s.Points()[k].Trait, k < 20 ? Jaune : Blanc) << k;
    EXPECT_GT(s.Points()[0].X, s.Points()[9].X) << "newest (furthest east) first";
    EXPECT_EQ(s.Points()[0].X, s.Cercles()[0].X);

    m.ViderTraces();
    EXPECT_EQ(m.TraceSoleil().Nombre(), 0u);
    EXPECT_EQ(m.TraceVenus().Nombre(), 0u);
    EXPECT_EQ(m.TraceMercure().Nombre(), 0u);
}

TEST(Marqueur, LesTracesNeCroissentQueSousLaRegle) {
    struct {
        const char* cas;
        EtatTraces etat;
    } cas[] = {
        {"SansAnimation", {0, 24, true}},
        {"AnimationArretee", {2, 24, true}},
        {"PasDeDouzeHeures", {1, 12, true}},
        {"RetrogrNonCoche", {1, 24, false}},
    };
    for (const auto& c : cas) {
        Marqueur m;
        SurfaceEnregistreuse s;
        for (int i = 0; i < 3; ++i)
            Image(m, s, i, c.etat);
        EXPECT_EQ(m.TraceSoleil().Nombre() + m.TraceVenus().Nombre() + m.TraceMercure().Nombre(),
                  0u)
            << c.cas;
        EXPECT_TRUE(s.Points().empty()) << c.cas;
    }
    // A body beyond 92 degrees is not drawn at all, its trail does not grow.
    Marqueur m;
    SurfaceEnregistreuse s;
    EntreeMarqueur loin = Astre("SOLEIL");
    loin.DistZenithale = 95;
    m.Dessiner(Vue(), s, loin, Retrograde());
    EXPECT_EQ(m.TraceSoleil().Nombre(), 0u);
    // Without a disc, the trail still grows.
    EntreeMarqueur sansDisque = Astre("SOLEIL");
    sansDisque.SansDisque = 1;
    m.Dessiner(Vue(), s, sansDisque, Retrograde());
    EXPECT_EQ(m.TraceSoleil().Nombre(), 1u);
}

TEST(Marqueur, TracesPleinesArreteesALaCapacite) {
    Marqueur m;
    SurfaceEnregistreuse s;
    const std::size_t n = Trace::CapaciteTrace + 250;
    for (std::size_t i = 0; i < n; ++i) {
        s.Vider();
        EntreeMarqueur e = Astre("VENUS", 1);
        e.AngleHoraire = -40 + 0.01 * static_cast<double>(i);
        m.Dessiner(Vue(), s, e, Retrograde());
    }
    EXPECT_EQ(m.TraceVenus().Nombre(), Trace::CapaciteTrace);
    EXPECT_EQ(s.Points().size(), Trace::CapaciteTrace);
    // The oldest points are kept; the last frames added nothing.
    const auto premier = m.TraceVenus()[0];
    const auto dernier = m.TraceVenus()[Trace::CapaciteTrace - 1];
    EXPECT_LT(premier.X, dernier.X);
    Trace t;
    for (std::size_t i = 0; i < Trace::CapaciteTrace; ++i)
        EXPECT_TRUE(t.Ajouter({1, 2}));
    EXPECT_FALSE(t.Ajouter({3, 4}));
    EXPECT_EQ(t.Nombre(), Trace::CapaciteTrace);
}

} // namespace
} // namespace kalven
