// The Moon's shadow on the globe: each lit pixel dimmed by the fraction of the Sun hidden at the
// point it shows, black in the umbra, never black under an antumbra, nothing changed where no
// penumbra falls; the ring around the umbra and the central line.
#include "render/ombre.h"

#include "astro/calendrier.h"
#include "astro/eclipses.h"
#include "astro/moteurprecis.h"
#include "nuit_essai.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace kalven {
namespace {

EclipseSolaire Le(int jour, int mois, int annee) {
    const double t = DateVersJourJulien(jour, mois, annee, 0);
    return EclipsesSolaires(t, t + 1).at(0);
}

// The Sun at the zenith of the point the precise engine gives at that instant.
EntreeNuit SoleilA(double t) {
    const ResultatPrecis r = CalculPrecis(t);
    double gha = std::fmod((r.TempsSideral - r.Soleil.Alpha) * 15, 360);
    if (gha < 0) gha += 360;
    return {r.Soleil.Delta, gha};
}

struct Images {
    QImage sans, avec;
};

Images Dessiner(const Projection& p, int pixels, double t, bool anneau = false) {
    const EntreeNuit soleil = SoleilA(t);
    SurfaceQt a(pixels, pixels), b(pixels, pixels);
    PasseNuit(p, a, soleil);
    const OmbreLune o = OmbreALInstant(t);
    PasseNuit(p, b, soleil, &o);
    if (anneau) {
        SuiviEclipse suivi;
        const std::optional<OmbreCourante> c = suivi.A(t);
        if (c) PasseOmbre(p, b, *c);
    }
    return {a.Image(), b.Image()};
}

Couleur Lire(const QImage& image, int i, int j) {
    const QRgb p = image.pixel(i, j);
    return {qRed(p), qGreen(p), qBlue(p)};
}

// Every pixel of the lit side shows exactly its band colour times 1 − f of the point at its
// centre, rounded, and nothing else changes: the total of 2027 at greatest eclipse seen from
// its place at zoom 1 and 4, the annular of 2024 at zoom 2, a partial phase an hour and a half
// before greatest eclipse, the penumbra across the limb of a view turned 80° away, its outer
// edge (33° north of the place) at zoom 4, and the umbra and the antumbra at zoom 8.
TEST(Ombre, ChaquePixelEclaireEstAttenueDeLaFractionCachee) {
    const EclipseSolaire totale = Le(2, 8, 2027), annulaire = Le(2, 10, 2024);
    struct Cas {
        const char* nom;
        double t, phi, lambda, grs;
        int noirsMin;
    };
    const Cas cas[] = {
        {"totale, zoom 1", totale.Maximum, totale.Lieu.Latitude, totale.Lieu.LonOuest, 1, 1},
        {"totale, zoom 4", totale.Maximum, totale.Lieu.Latitude, totale.Lieu.LonOuest, 4, 1},
        {"annulaire, zoom 2", annulaire.Maximum, annulaire.Lieu.Latitude, annulaire.Lieu.LonOuest, 2, 0},
        {"partielle", totale.Maximum - 0.0625, totale.Lieu.Latitude, totale.Lieu.LonOuest, 1, 0},
        {"au limbe", totale.Maximum, totale.Lieu.Latitude, totale.Lieu.LonOuest + 80, 1, 0},
        {"bord, zoom 4", totale.Maximum, totale.Lieu.Latitude + 33, totale.Lieu.LonOuest, 4, 0},
        // Rows tangent to the umbra and crossing its edge, the antumbra's centre, close up.
        {"ombre, zoom 8", totale.Maximum, totale.Lieu.Latitude, totale.Lieu.LonOuest, 8, 1},
        {"anneau, zoom 8", annulaire.Maximum, annulaire.Lieu.Latitude, annulaire.Lieu.LonOuest, 8, 0},
    };
    // Both ways of deciding the pixels, four at a time and one at a time.
    for (const bool quatre : {true, false})
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SCOPED_TRACE(quatre ? "quatre par quatre" : "un par un");
        constexpr int n = 537;
        const Projection p(c.phi, c.lambda, c.grs, EchelleDessin / 2 - 2, EchelleDessin / 2);
        AttenuerQuatreParQuatre(quatre);
        const Images im = Dessiner(p, n, c.t);
        AttenuerQuatreParQuatre(true);
        const OmbreLune o = OmbreALInstant(c.t);
        const double unite = EchelleDessin / n;
        int attenues = 0, noirs = 0, fautes = 0, partiels = 0;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const Couleur sans = Lire(im.sans, i, j), avec = Lire(im.avec, i, j);
                if (!BandeDeCouleur(sans)) {
                    fautes += !(sans == avec);
                    continue;
                }
                const std::optional<PositionGeographique> g =
                    p.Inverser(p.DepuisSurface({(i + 0.5) * unite, (j + 0.5) * unite}));
                ASSERT_TRUE(g.has_value());
                const double f = FractionCachee(o, g->Latitude, g->LonOuest);
                const double k = 1 - f;
                const Couleur attendue{static_cast<int>(std::lround(sans.r * k)),
                                       static_cast<int>(std::lround(sans.g * k)),
                                       static_cast<int>(std::lround(sans.b * k))};
                if (!(attendue == avec) && ++fautes <= 5)
                    ADD_FAILURE() << i << "," << j << " f " << f << ": " << avec.r << " " << avec.g
                                  << " " << avec.b << " for " << attendue.r << " " << attendue.g
                                  << " " << attendue.b;
                attenues += !(sans == avec);
                noirs += avec == Couleur{0, 0, 0};
                partiels += f > 0 && f < 1;
            }
        EXPECT_EQ(fautes, 0);
        EXPECT_GT(attenues, 5000); // the penumbra spans thousands of kilometres
        EXPECT_GT(partiels, 5000);
        if (c.noirsMin > 0) {
            EXPECT_GT(noirs, 0);
        } else if (c.t == annulaire.Maximum) {
            EXPECT_EQ(noirs, 0);
        }
    }
}

// At greatest eclipse the pixel of the place is black and ringed; 25° N 20° W, 5300 km away,
// is not dimmed; the shade deepens toward the axis.
TEST(Ombre, TotaleDu2Aout2027) {
    const EclipseSolaire e = Le(2, 8, 2027);
    constexpr int n = 537;
    const Projection p(20, 0, 1, EchelleDessin / 2 - 2, EchelleDessin / 2);
    const Images im = Dessiner(p, n, e.Maximum, true);
    const auto lieu = Pixel(p, *p.Projeter(e.Lieu.Latitude, p.RotationGeographique(e.Lieu.LonOuest)), n);
    EXPECT_EQ(Lire(im.avec, lieu.first, lieu.second), (Couleur{0, 0, 0}));
    // The ring: a bright pixel on each side, a few pixels out.
    for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        bool anneau = false;
        for (int r = 1; r < 12 && !anneau; ++r) {
            const Couleur c = Lire(im.avec, lieu.first + di * r, lieu.second + dj * r);
            anneau = c.r + c.g + c.b > 300;
        }
        EXPECT_TRUE(anneau) << di << "," << dj;
    }
    const auto loin = Pixel(p, *p.Projeter(25, p.RotationGeographique(20)), n);
    EXPECT_EQ(Lire(im.avec, loin.first, loin.second), Lire(im.sans, loin.first, loin.second));
    EXPECT_EQ(BandeDeCouleur(Lire(im.sans, loin.first, loin.second)), BandeNuit::Jour);
    // From there to the place, pixel by pixel, never lighter (the ring and the line left out:
    // the pass alone).
    const Images seul = Dessiner(p, n, e.Maximum);
    int avant = 1000;
    for (int k = 0; k <= 200; ++k) {
        const int i = loin.first + (lieu.first - loin.first) * k / 200;
        const int j = loin.second + (lieu.second - loin.second) * k / 200;
        const Couleur c = Lire(seul.avec, i, j);
        const int somme = c.r + c.g + c.b;
        EXPECT_LE(somme, avant + 1) << k;
        avant = std::min(avant, somme);
    }
    EXPECT_EQ(avant, 0);
}

// An annular eclipse: the antumbra hides at most the ratio of the discs, never the whole Sun.
// The rows of the view filled with a colour no band has, its channels beyond a byte: each pixel
// on the disc takes every channel times 1 − f, rounded and kept within 0 to 255, four at a time
// as one at a time.
TEST(Ombre, CouleurHorsDUnOctetAttenueeCanalParCanal) {
    const EclipseSolaire e = Le(2, 8, 2027);
    const OmbreLune o = OmbreALInstant(e.Maximum);
    constexpr int n = 537;
    const Projection p(e.Lieu.Latitude, e.Lieu.LonOuest, 1, EchelleDessin / 2 - 2, EchelleDessin / 2);
    const Couleur couleur{300, 90, -40};
    const double unite = EchelleDessin / n, echelle = RayonGlobe * p.Grs();
    const double a = unite / echelle, b = (0.5 * unite - p.CentreX()) / echelle;
    const double c = -unite / echelle, d = -(0.5 * unite - p.CentreY()) / echelle;
    for (const bool quatre : {true, false}) {
        SCOPED_TRACE(quatre ? "quatre par quatre" : "un par un");
        SurfaceQt surface(n, n);
        AttenuerQuatreParQuatre(quatre);
        AttenuationOmbre attenuation(p, surface, o);
        ASSERT_TRUE(attenuation.Active());
        std::vector<std::pair<int, int>> rangees(n, {0, 0});
        for (int j = 0; j < n; ++j) {
            const double y = c * j + d, r2 = 1 - y * y;
            if (!(r2 > 0)) continue;
            int debut = 0;
            while (debut < n && !(std::pow(a * debut + b, 2) < r2)) ++debut;
            int fin = debut;
            while (fin < n && std::pow(a * fin + b, 2) < r2) ++fin;
            if (fin > debut) attenuation.Remplir(surface, j, debut, fin, couleur, y, r2, a, b);
            rangees[static_cast<std::size_t>(j)] = {debut, fin};
        }
        AttenuerQuatreParQuatre(true);
        const QImage image = surface.Image();
        int fautes = 0, rouges = 0, partiels = 0;
        for (int j = 0; j < n; ++j)
            for (auto [i, fin] = rangees[static_cast<std::size_t>(j)]; i < fin; ++i) {
                const std::optional<PositionGeographique> g =
                    p.Inverser(p.DepuisSurface({(i + 0.5) * unite, (j + 0.5) * unite}));
                ASSERT_TRUE(g.has_value());
                const double f = FractionCachee(o, g->Latitude, g->LonOuest), k = 1 - f;
                auto canal = [&](int v) {
                    return std::clamp(static_cast<int>(std::lround(v * k)), 0, 255);
                };
                const Couleur attendue{canal(couleur.r), canal(couleur.g), canal(couleur.b)};
                const Couleur lue = Lire(image, i, j);
                if (!(attendue == lue) && ++fautes <= 5)
                    ADD_FAILURE() << i << "," << j << " f " << f << ": " << lue.r << " " << lue.g
                                  << " " << lue.b << " for " << attendue.r << " " << attendue.g
                                  << " " << attendue.b;
                partiels += f > 0 && f < 1;
                rouges += lue.r > 0 && lue.r < 255; // where the red is below a byte's top
            }
        EXPECT_EQ(fautes, 0);
        EXPECT_GT(partiels, 5000);
        EXPECT_GT(rouges, 1000);
    }
}

TEST(Ombre, AnnulaireSansPixelNoir) {
    const EclipseSolaire e = Le(2, 10, 2024);
    for (const double grs : {1.0, 8.0}) {
        constexpr int n = 537;
        const Projection p(e.Lieu.Latitude, e.Lieu.LonOuest, grs, EchelleDessin / 2 - 2,
                           EchelleDessin / 2);
        const Images im = Dessiner(p, n, e.Maximum);
        int attenues = 0;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                if (!BandeDeCouleur(Lire(im.sans, i, j))) continue;
                const Couleur c = Lire(im.avec, i, j);
                EXPECT_FALSE(c == (Couleur{0, 0, 0})) << grs << " " << i << "," << j;
                attenues += !(c == Lire(im.sans, i, j));
            }
        EXPECT_GT(attenues, 1000);
    }
}

// Where no penumbra falls the picture is the night's alone, byte for byte: a day before the
// eclipse, and at greatest eclipse on a view of the other hemisphere.
TEST(Ombre, SansPenombreRienNeChange) {
    const EclipseSolaire e = Le(2, 8, 2027);
    struct Cas {
        double phi, lambda, t;
    };
    for (const Cas& c : {Cas{e.Lieu.Latitude, e.Lieu.LonOuest, e.Maximum - 1},
                         Cas{-20, e.Lieu.LonOuest + 180, e.Maximum}}) {
        const Projection p(c.phi, c.lambda, 1, EchelleDessin / 2 - 2, EchelleDessin / 2);
        const Images im = Dessiner(p, 300, c.t, true);
        EXPECT_EQ(im.sans, im.avec);
    }
    SuiviEclipse suivi;
    EXPECT_FALSE(suivi.A(e.Maximum - 1).has_value());
    EXPECT_FALSE(suivi.A(NAN).has_value());
}

// The central line is shown while the instant lies between the axis's contacts, not before.
TEST(Ombre, LigneCentralePendantLaPhaseCentrale) {
    const EclipseSolaire e = Le(2, 8, 2027);
    SuiviEclipse suivi;
    const std::optional<OmbreCourante> pendant = suivi.A(e.Maximum);
    ASSERT_TRUE(pendant.has_value());
    ASSERT_NE(pendant->LigneCentrale, nullptr);
    EXPECT_GT(pendant->LigneCentrale->size(), 20u);
    // Partial phase before the axis touches the Earth: the penumbra alone.
    const std::optional<OmbreCourante> avant = suivi.A(e.DebutCentral - 0.02);
    ASSERT_TRUE(avant.has_value());
    EXPECT_EQ(avant->LigneCentrale, nullptr);
}

TEST(Ombre, CouleurDeLaLuneDansLOmbre) {
    EXPECT_FALSE(CouleurLuneEclipsee({-0.2, 0.9}).has_value());
    const std::optional<Couleur> partielle = CouleurLuneEclipsee({0.5, 1.5});
    const std::optional<Couleur> totale = CouleurLuneEclipsee({1.2, 2.2});
    ASSERT_TRUE(partielle && totale);
    EXPECT_GT(partielle->r, partielle->b); // copper, not the Moon's blue
    EXPECT_LT(totale->r + totale->g + totale->b, partielle->r + partielle->g + partielle->b);
}

} // namespace
} // namespace kalven
