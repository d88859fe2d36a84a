// The fixed layers drawn again from what a view kept: every pixel as the pass itself draws it,
// over every kind of picture beneath, frame after frame and view after view; the calls with the
// same coordinates; and the surface's own shortcuts (segments of one colour in one call, the
// record of a picture of flat colours) that the cache leans on.
#include "render/cachecouches.h"
#include "render/enregistreur.h"
#include "render/graticule.h"
#include "render/nuit.h"
#include "render/passecotes.h"
#include "render/surfaceqt.h"
#include "store/contour.h"

#include <QImage>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kalven {
namespace {

struct Vue {
    double Phi, Lambda, Grs;
    int PanX, PanY;
    int Pixels;

    Projection Faire() const {
        return Projection(Phi, Lambda, Grs, EchelleDessin / 2 + PanX * Grs - 2,
                          EchelleDessin / 2 + PanY * Grs);
    }
};

// The window's start-up view, the nudged centres (a pole, the equator), views turned over a
// pole, zoomed in and out, moved off centre, and the window's full-screen size.
const Vue Vues[] = {
    {43, 0, 1, 0, 0, 537},      {90, 0, 1, 0, 0, 537},       {0, -120, 2.5, 10, -5, 400},
    {-60, 170, 0.4, 0, 0, 300}, {120, 45.5, 1.3, 0, 0, 537}, {12.25, -33.3, 1, -30, 20, 987},
};

// What lies under the layer when it is drawn.
enum class Fond {
    Noir,           // a cleared picture
    Nuit,           // the night's bands, which move from frame to frame
    Rayures,        // rows of six flat colours
    TropDeCouleurs, // rows of eleven flat colours: more than the surface keeps a record of
    Dessin,         // a disc and a line already drawn
};
// A view's first drawing goes through its calls, the next ones through its pixels: a cleared
// picture comes first and last.
const Fond Fonds[] = {Fond::Noir,           Fond::Nuit,   Fond::Rayures,
                      Fond::TropDeCouleurs, Fond::Dessin, Fond::Noir};

void Preparer(SurfaceQt& s, Fond fond, const Projection& projection, int cadre) {
    s.Effacer();
    const auto rayures = [&](int nombre) {
        for (int j = 0; j < s.LignesPixels(); ++j) {
            const int k = (j / 7 + cadre) % nombre;
            s.Plage(j, (j * 13) % 50, s.ColonnesPixels() - (j % 30),
                    {40 + 20 * k, 255 - 20 * k, (97 * k) % 256});
        }
    };
    switch (fond) {
    case Fond::Noir:
        break;
    case Fond::Nuit:
        PasseNuit(projection, s, {23.44 * std::sin(cadre * 0.7), -75.0 + 37.5 * cadre});
        break;
    case Fond::Rayures:
        rayures(6);
        break;
    case Fond::TropDeCouleurs:
        rayures(11);
        break;
    case Fond::Dessin:
        s.Cercle(EchelleDessin / 2, EchelleDessin / 2, 30 + cadre, {255, 255, 255}, {0, 90, 0},
                 true);
        s.Segment(0, 0, EchelleDessin, EchelleDessin * 0.7, {200, 0, 200});
        break;
    }
}

// The font and the pen change with the frame, as the frames of the window leave them.
void Reglages(SurfaceQt& s, int cadre) {
    s.Police("MS Sans Serif", cadre == 2 ? 12 : 8.25, cadre % 2 == 1);
}

int PixelsDifferents(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int j = 0; j < a.height(); ++j)
        for (int i = 0; i < a.width(); ++i)
            n += a.pixel(i, j) != b.pixel(i, j);
    return n;
}

TEST(CacheCouches, GraticuleAuPixelPresDeLaPasseSurToutFondCadreApresCadre) {
    for (const Vue& v : Vues) {
        const Projection projection = v.Faire();
        CacheGraticule cache;
        SurfaceQt avecCache(v.Pixels, v.Pixels), passe(v.Pixels, v.Pixels);
        for (int cadre = 0; cadre < 4; ++cadre)
            for (Fond fond : Fonds) {
                SCOPED_TRACE("vue " + std::to_string(v.Phi) + " " + std::to_string(v.Lambda) +
                             ", cadre " + std::to_string(cadre) + ", fond " +
                             std::to_string(static_cast<int>(fond)));
                for (SurfaceQt* s : {&avecCache, &passe}) {
                    Reglages(*s, cadre);
                    Preparer(*s, fond, projection, cadre);
                }
                cache.Dessiner(projection, avecCache);
                PasseGraticule(projection, passe);
                ASSERT_EQ(PixelsDifferents(avecCache.Image(), passe.Image()), 0);
                // Something was drawn: the comparison is not between two untouched pictures.
                Preparer(passe, fond, projection, cadre);
                ASSERT_GT(PixelsDifferents(avecCache.Image(), passe.Image()), 1000);
            }
    }
}

TEST(CacheCouches, GraticuleQuandLaVueChangeAChaqueCadreEtAvecUnTraitEpais) {
    CacheGraticule cache;
    for (int tour = 0; tour < 2; ++tour)
        for (const Vue& v : Vues) {
            SCOPED_TRACE("vue " + std::to_string(v.Phi) + ", tour " + std::to_string(tour));
            const Projection projection = v.Faire();
            SurfaceQt avecCache(v.Pixels, v.Pixels), passe(v.Pixels, v.Pixels);
            for (SurfaceQt* s : {&avecCache, &passe}) {
                s->EpaisseurTrait(1 + 2 * tour);
                Preparer(*s, tour ? Fond::Nuit : Fond::Noir, projection, 1);
            }
            cache.Dessiner(projection, avecCache);
            PasseGraticule(projection, passe);
            ASSERT_EQ(PixelsDifferents(avecCache.Image(), passe.Image()), 0);
        }
}

TEST(CacheCouches, GraticuleRejoueLesMemesAppelsAuxMemesCoordonnees) {
    CacheGraticule cache;
    for (const Vue& v : Vues) {
        const Projection projection = v.Faire();
        SurfaceEnregistreuse passe;
        PasseGraticule(projection, passe);
        for (int cadre = 0; cadre < 2; ++cadre) {
            SurfaceEnregistreuse rejoue;
            cache.Dessiner(projection, rejoue);
            ASSERT_EQ(rejoue.Segments().size(), passe.Segments().size());
            for (std::size_t i = 0; i < passe.Segments().size(); ++i) {
                const SegmentEnregistre &a = rejoue.Segments()[i], &b = passe.Segments()[i];
                ASSERT_EQ(a.Ordre, b.Ordre);
                ASSERT_EQ(a.Trait, b.Trait);
                // Bit for bit, not within a tolerance.
                ASSERT_TRUE(a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2) << i;
            }
            ASSERT_EQ(rejoue.Textes().size(), passe.Textes().size());
            for (std::size_t i = 0; i < passe.Textes().size(); ++i) {
                EXPECT_EQ(rejoue.Textes()[i].Ordre, passe.Textes()[i].Ordre);
                EXPECT_EQ(rejoue.Textes()[i].Texte, passe.Textes()[i].Texte);
                EXPECT_TRUE(rejoue.Textes()[i].X == passe.Textes()[i].X &&
                            rejoue.Textes()[i].Y == passe.Textes()[i].Y);
            }
        }
    }
}

TEST(CacheCouches, CotesAuPixelPresDeLaPasseQuandLaVueOuLeContourChange) {
    const ResultatContour lu = LireContour(std::string(KALVEN_SOURCE_DIR) + "/data/USA01");
    std::vector<PointCote> fichier;
    for (const auto& [latitude, lonOuest] : lu.Points)
        fichier.push_back({latitude, lonOuest});
    ASSERT_GT(fichier.size(), 10u);
    std::vector<PointCote> deplace = fichier;
    deplace[5].LongitudeOuest += 3;
    const struct {
        const std::vector<PointCote>* points;
        bool complet;
    } contours[] = {{&fichier, true}, {&fichier, false}, {&deplace, true}, {nullptr, true}};

    CacheCotes cache;
    for (const Vue& v : Vues) {
        const Projection projection = v.Faire();
        for (const auto& c : contours)
            for (int cadre = 0; cadre < 2; ++cadre) {
                SCOPED_TRACE("vue " + std::to_string(v.Phi) + ", contour " +
                             std::to_string(c.points ? c.points->size() : 0) +
                             (c.complet ? " complet" : " interrompu"));
                std::span<const PointCote> points;
                if (c.points) points = *c.points;
                SurfaceQt avecCache(v.Pixels, v.Pixels), passe(v.Pixels, v.Pixels);
                for (SurfaceQt* s : {&avecCache, &passe})
                    Preparer(*s, cadre ? Fond::Dessin : Fond::Nuit, projection, cadre);
                const ResultatCotes r1 = cache.Dessiner(projection, avecCache, points, c.complet);
                const ResultatCotes r2 = PasseCotes(projection, passe, points, c.complet);
                EXPECT_EQ(r1.Segments, r2.Segments);
                EXPECT_EQ(r1.Complete, r2.Complete);
                ASSERT_EQ(PixelsDifferents(avecCache.Image(), passe.Image()), 0);
            }
    }
}

// Under the layer of segments kept as steps: a picture whose every pixel has its own colour and
// changes from frame to frame, then discs, lines and texts drawn over the night.
void Dessous(SurfaceQt& s, int cadre, const Projection& projection) {
    s.Effacer();
    if (cadre % 2 == 0) {
        QImage& image = s.PixelsAEcrire();
        for (int j = 0; j < image.height(); ++j)
            for (int i = 0; i < image.width(); ++i)
                image.setPixel(i, j, qRgb((i * 7 + cadre * 31) % 256, (j * 5 + i) % 256,
                                          (i * j + cadre * 97) % 256));
    } else {
        PasseNuit(projection, s, {10.0 * cadre, 20.0 * cadre});
        for (int k = 0; k < 12; ++k)
            s.Cercle(10 + 15 * k, 20 + 13 * k + cadre, 3 + k % 4, {255, 255, 255},
                     {k * 20, 255 - k * 20, 60}, k % 2 == 0);
        s.Segment(0, 5.0 * cadre, EchelleDessin, EchelleDessin - 3, {200, 0, 200});
        s.Police("MS Sans Serif", 8.25, true);
        s.Texte(30, 40 + cadre, "SOLEIL", {255, 100, 100});
    }
}

// Segments over one another, as the coastlines' joints and crossings have them: the same one
// twice, crossing, overlapping side by side, joined end to end at sharp and shallow angles,
// shorter than a pixel, running off the picture, in two colours.
std::vector<std::pair<Surface::Trait, Couleur>> TraitsSuperposes() {
    const Couleur cyan{0, 255, 255}, mauve{192, 128, 255};
    std::vector<std::pair<Surface::Trait, Couleur>> t = {
        {{10, 10, 150, 120}, cyan},       {{10, 120, 150, 10}, cyan},
        {{10, 10, 150, 120}, cyan},       {{20, 60.3, 170, 60.3}, cyan},
        {{20, 60.8, 170, 61.1}, cyan},    {{30.25, 170, 31.75, 171.5}, cyan},
        {{-500, 50, 900, 80}, cyan},      {{90, 90, 90.2, 90.1}, cyan},
        {{40, 140, 150, 150}, mauve},     {{40, 141, 150, 149}, mauve},
        {{100, 20, 101, 180}, mauve},     {{100.4, 20, 100.9, 180}, cyan}};
    // A line of short segments end to end, turning.
    double x = 20, y = 100;
    for (int k = 0; k < 40; ++k) {
        const double nx = x + 3 + (k % 3), ny = y + ((k % 5) - 2) * 1.7;
        t.push_back({{x, y, nx, ny}, cyan});
        x = nx;
        y = ny;
    }
    return t;
}

TEST(CacheCouches, TraitsEnEtapesAuPixelPresDesAppelsSurUneImageQuiChange) {
    const Projection projection = Vues[0].Faire();
    for (int pixels : {537, 300}) {
        SCOPED_TRACE(pixels);
        SurfaceQt cible(pixels, pixels);
        AppelsPasse appels(cible);
        for (const auto& [trait, couleur] : TraitsSuperposes())
            appels.Segment(trait.X1, trait.Y1, trait.X2, trait.Y2, couleur);
        CalqueTraits calque;
        const CleVue cle(projection);
        SurfaceQt passe(pixels, pixels);
        for (int cadre = 0; cadre < CalqueTraits::CadresAvantEtapes + 2; ++cadre) {
            SCOPED_TRACE(cadre);
            Dessous(cible, cadre % 4, projection);
            Dessous(passe, cadre % 4, projection);
            const bool etapes = calque.Dessiner(cle, appels, cible);
            // The first frames of a view are drawn from its calls, the next ones from the steps.
            EXPECT_EQ(etapes, cadre >= CalqueTraits::CadresAvantEtapes - 1);
            if (!etapes) appels.Rejouer(cible);
            appels.Rejouer(passe);
            ASSERT_EQ(PixelsDifferents(cible.Image(), passe.Image()), 0);
        }
        // The fixture has pixels under two segments and more, and the steps cover the lines.
        std::size_t multiples = 0;
        const auto& e = calque.Etapes();
        for (std::size_t i = 1; i < e.size(); ++i)
            multiples += e[i].Pixel == e[i - 1].Pixel;
        EXPECT_GT(multiples, 100u);
        EXPECT_GT(e.size(), 1000u);
    }
}

TEST(CacheCouches, TraitsEnEtapesRefusesPourUnTraitEpaisOuDesTextes) {
    const Projection projection = Vues[0].Faire();
    const CleVue cle(projection);
    for (int cas = 0; cas < 2; ++cas) {
        SurfaceQt cible(300, 300);
        if (cas == 0) cible.EpaisseurTrait(3);
        AppelsPasse appels(cible);
        appels.Segment(10, 10, 150, 120, {0, 255, 255});
        if (cas == 1) appels.Texte(20, 20, "A", {255, 255, 255});
        CalqueTraits calque;
        for (int cadre = 0; cadre < CalqueTraits::CadresAvantEtapes + 1; ++cadre)
            EXPECT_FALSE(calque.Dessiner(cle, appels, cible)) << cas << " " << cadre;
    }
}

// The coastlines of the window's frames: the view stays while the layers drawn before them
// move, and every pixel is the pass's.
TEST(CacheCouches, CotesEnEtapesCadreApresCadre) {
    const ResultatContour lu = LireContour(std::string(KALVEN_SOURCE_DIR) + "/data/USA01");
    std::vector<PointCote> fichier;
    for (const auto& [latitude, lonOuest] : lu.Points)
        fichier.push_back({latitude, lonOuest});
    for (const Vue& v : {Vues[0], Vues[2], Vues[5]}) {
        SCOPED_TRACE(v.Phi);
        const Projection projection = v.Faire();
        CacheCotes cache;
        SurfaceQt avecCache(v.Pixels, v.Pixels), passe(v.Pixels, v.Pixels);
        for (int cadre = 0; cadre < CalqueTraits::CadresAvantEtapes + 2; ++cadre) {
            Dessous(avecCache, cadre % 4, projection);
            Dessous(passe, cadre % 4, projection);
            cache.Dessiner(projection, avecCache, fichier, lu.Complet);
            PasseCotes(projection, passe, fichier, lu.Complet);
            ASSERT_EQ(PixelsDifferents(avecCache.Image(), passe.Image()), 0) << cadre;
            Dessous(passe, cadre % 4, projection);
            ASSERT_GT(PixelsDifferents(avecCache.Image(), passe.Image()), 1000) << cadre;
            // After the view's first frames, through the steps.
            EXPECT_EQ(cache.Calque().Etapes().empty(),
                      cadre < CalqueTraits::CadresAvantEtapes - 1)
                << cadre;
        }
    }
}

// The graticule of the window's frames over a picture of every colour (the Moon's shadow): after
// the view's first frames, its segments through the steps and its labels among them, in the
// font of the frame; with a thick pen, from its calls.
TEST(CacheCouches, GraticuleEnEtapesSurUneImageDeToutesLesCouleurs) {
    const struct {
        Vue V;
        int Epaisseur;
        bool Etapes;
    } cas[] = {{Vues[0], 1, true}, {Vues[2], 1, true}, {Vues[5], 1, true}, {Vues[0], 3, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE("vue " + std::to_string(c.V.Phi) + ", trait " + std::to_string(c.Epaisseur));
        const Projection projection = c.V.Faire();
        CacheGraticule cache;
        SurfaceQt avecCache(c.V.Pixels, c.V.Pixels), passe(c.V.Pixels, c.V.Pixels);
        for (int cadre = 0; cadre < CalqueTraits::CadresAvantEtapes + 2; ++cadre) {
            SCOPED_TRACE(cadre);
            for (SurfaceQt* s : {&avecCache, &passe}) {
                Dessous(*s, cadre % 4, projection);
                s->EpaisseurTrait(c.Epaisseur);
                Reglages(*s, cadre % 4);
            }
            ASSERT_EQ(avecCache.CouleursUnies(), nullptr);
            cache.Dessiner(projection, avecCache);
            PasseGraticule(projection, passe);
            ASSERT_EQ(PixelsDifferents(avecCache.Image(), passe.Image()), 0);
            Dessous(passe, cadre, projection);
            ASSERT_GT(PixelsDifferents(avecCache.Image(), passe.Image()), 1000);
            EXPECT_EQ(!cache.Calque().Etapes().empty(),
                      c.Etapes && cadre >= CalqueTraits::CadresAvantEtapes - 1);
        }
    }
}

// The places of frame after frame: what is read back is what the projection gives, bit for bit,
// when the list grows, shrinks, changes a point or the view changes.
TEST(CacheCouches, LieuxDeCadreEnCadreCommeLaProjection) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<std::pair<double, double>>> cadres = {
        {{43.1, -90}, {48.85, -92.35}, {-33.9, -108.4}, {90, 10}},
        {{43.1, -90}, {48.85, -92.35}, {-33.9, -108.4}, {90, 10}},
        {{43.1, -90}, {48.85, -92.3}, {-33.9, -108.4}},
        {{43.1, -90}, {48.85, -92.3}, {-33.9, -108.4}, {nan, 5}, {-0.0, 0.0}, {0.0, 0.0}},
        {{43.1, -90}, {-0.0, 0.0}},
    };
    MemoProjections memo;
    for (const Vue& v : {Vues[0], Vues[0], Vues[2], Vues[0]}) {
        const Projection projection = v.Faire();
        for (const auto& cadre : cadres) {
            memo.NouveauCadre();
            for (const auto& [phi, L] : cadre) {
                const std::optional<PointGlobe> lu = memo.Projeter(projection, phi, L);
                const std::optional<PointGlobe> attendu = projection.Projeter(phi, L);
                ASSERT_EQ(lu.has_value(), attendu.has_value()) << phi << " " << L;
                if (!lu) continue;
                EXPECT_EQ(std::bit_cast<std::uint64_t>(lu->X),
                          std::bit_cast<std::uint64_t>(attendu->X));
                EXPECT_EQ(std::bit_cast<std::uint64_t>(lu->Y),
                          std::bit_cast<std::uint64_t>(attendu->Y));
            }
        }
    }
}

// Segments of one colour in one call leave the pixels of the same segments drawn one by one:
// where they cross, overlap, leave the picture or have no length, with every pen width.
TEST(SurfaceQtSegments, UnAppelCommeLesSegmentsUnAUn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Surface::Trait> traits = {
        {10, 10, 150, 120},    {10, 120, 150, 10},    {10, 10, 150, 120}, // crossing, drawn twice
        {20, 60.3, 170, 60.3}, {20, 60.8, 170, 61.1}, // overlapping, side by side
        {-500, 50, 900, 80},   {90, -1e9, 95, 1e9},   // far outside
        {50, 50, 50, 50},      {nan, 10, 20, 20},     {30.25, 170, 31.75, 171.5}};
    for (int epaisseur : {1, 2, 5}) {
        SurfaceQt ensemble(400, 400), unAUn(400, 400);
        for (SurfaceQt* s : {&ensemble, &unAUn}) {
            s->EpaisseurTrait(epaisseur);
            s->Plage(100, 0, 400, {28, 44, 80});
        }
        ensemble.Segments(traits.data(), traits.size(), {192, 192, 255});
        for (const Surface::Trait& t : traits)
            unAUn.Segment(t.X1, t.Y1, t.X2, t.Y2, {192, 192, 255});
        EXPECT_EQ(PixelsDifferents(ensemble.Image(), unAUn.Image()), 0) << epaisseur;
        EXPECT_GT(PixelsDifferents(ensemble.Image(), SurfaceQt(400, 400).Image()), 1000);
    }
}

TEST(SurfaceQtSegments, CouleursUniesTantQueRienDAutreNEstDessine) {
    SurfaceQt s(100, 100);
    const auto unies = [&]() {
        return s.CouleursUnies() ? *s.CouleursUnies() : std::vector<QRgb>{1};
    };
    EXPECT_EQ(unies(), std::vector<QRgb>{qRgb(0, 0, 0)});
    s.Plage(3, 0, 50, {28, 44, 80});
    s.Plage(4, 0, 50, {28, 44, 80});
    s.Plage(5, 10, 20, {1, 2, 3});
    EXPECT_EQ(unies(), (std::vector<QRgb>{qRgb(0, 0, 0), qRgb(28, 44, 80), qRgb(1, 2, 3)}));
    // A segment wholly off the picture draws nothing and keeps the record.
    s.Segment(-1e6, -1e6, -1e6 + 1, -1e6, {255, 0, 0});
    EXPECT_NE(s.CouleursUnies(), nullptr);
    s.Segment(0, 0, 50, 50, {255, 0, 0});
    EXPECT_EQ(s.CouleursUnies(), nullptr);
    s.Effacer();
    EXPECT_EQ(unies(), std::vector<QRgb>{qRgb(0, 0, 0)});
    s.Texte(10, 10, "A", {255, 255, 255});
    EXPECT_EQ(s.CouleursUnies(), nullptr);
    s.Redimensionner(80, 80);
    EXPECT_EQ(unies(), std::vector<QRgb>{qRgb(0, 0, 0)});
    for (int k = 0; k < 7; ++k)
        s.Plage(k, 0, 80, {k + 1, 0, 0});
    EXPECT_EQ(unies().size(), 8u);
    s.Plage(20, 0, 80, {100, 0, 0}); // a ninth colour: no record is kept
    EXPECT_EQ(s.CouleursUnies(), nullptr);
    s.Effacer();
    s.Cercle(40, 40, 5, {255, 255, 255}, {0, 0, 255}, true);
    EXPECT_EQ(s.CouleursUnies(), nullptr);
    s.Effacer();
    s.Point(40, 40, {255, 255, 255});
    EXPECT_EQ(s.CouleursUnies(), nullptr);
    s.Effacer();
    s.PixelsAEcrire();
    EXPECT_EQ(s.CouleursUnies(), nullptr);
    // Rows of pixels of any shade (the Moon's shadow, the pictures of the Earth).
    s.Effacer();
    const Couleur ombre[3] = {{20, 30, 60}, {21, 31, 61}, {22, 32, 62}};
    s.Pixels(5, 10, ombre, 3);
    EXPECT_EQ(s.CouleursUnies(), nullptr);
    s.Effacer();
    const std::uint32_t terre[2] = {0x336699u, 0x3366aau};
    s.PixelsRgb(5, 10, terre);
    EXPECT_EQ(s.CouleursUnies(), nullptr);
    s.Effacer();
    const Surface::Sommet ligne[3] = {{10, 10}, {50, 20}, {60, 70}};
    s.Polyligne(ligne, {255, 255, 255});
    EXPECT_EQ(s.CouleursUnies(), nullptr);
}

} // namespace
} // namespace kalven
