// The real Earth on the globe: the picture pass against the inverse projection (a synthetic
// picture whose colour is the point of the sphere itself, so that any fault of wrap, pole, limb
// or interpolation shows), the colours of known places on the NASA picture at several views,
// the lights of a city at its midnight, the detailed coastlines on the picture's shores, and the
// detailed lines cut at the horizon.
#include "astro/angles.h"
#include "astro/calendrier.h"
#include "astro/eclipses.h"
#include "astro/moteurprecis.h"
#include "render/enregistreur.h"
#include "render/passetraits.h"
#include "render/projection.h"
#include "render/relief.h"
#include "render/surfaceqt.h"
#include "store/octets.h"
#include "store/traits.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

using namespace kalven;

namespace {

// The lines read as the pass takes them.
inline TraitsTerre EnTraitsTerre(const Traits& t) {
    std::vector<LigneTerre> lignes;
    for (const LigneTrait& l : t.Lignes)
        lignes.push_back({static_cast<GenreLigneTerre>(l.Genre), l.Debut, l.Fin});
    return TraitsTerre(lignes, t.Latitudes, t.Longitudes);
}
constexpr const char* ImageJour = "/usr/share/xplanet/images/earth.jpg";
constexpr const char* ImageNuit = "/usr/share/xplanet/images/night.jpg";

struct Rgb {
    int r, g, b;
};
Rgb Composantes(std::uint32_t c) {
    return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>(c & 0xFF)};
}
Rgb PixelDe(const QImage& image, int i, int j) {
    const QRgb p = image.pixel(i, j);
    return {qRed(p), qGreen(p), qBlue(p)};
}

ImageTerre Decoder(const char* chemin, int largeur = 0, int hauteur = 0) {
    const OctetsLus lu = LireOctets(chemin, 64ull << 20);
    EXPECT_TRUE(lu.Lu()) << chemin << " : " << lu.Raison;
    std::string raison;
    std::optional<ImageTerre> image = DecoderImageTerre(lu.Octets, raison, largeur, hauteur);
    EXPECT_TRUE(image) << raison;
    return image ? std::move(*image) : ImageTerre{};
}

const ImageTerre& Jour() {
    static const ImageTerre image = Decoder(ImageJour);
    return image;
}
const TextureTerre& TextureJour() {
    static const TextureTerre t{Jour()};
    return t;
}
const TextureTerre& TextureNuit() {
    static const TextureTerre t{Decoder(ImageNuit, Jour().Largeur, Jour().Hauteur)};
    return t;
}

// The pixel a geographic position (latitude, west longitude) is drawn in, and whether it lies
// well inside the near side.
struct PixelVue {
    int i, j;
    bool visible;
};
PixelVue PixelDuLieu(const Projection& p, double latitude, double lonOuest, int pixels) {
    const DirectionVue v = p.VersVue(latitude, lonOuest);
    const double parUnite = pixels / EchelleDessin;
    const double x = (p.CentreX() + 90 * p.Grs() * v.X) * parUnite;
    const double y = (p.CentreY() - 90 * p.Grs() * v.Y) * parUnite;
    return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
            v.Z > 0.3 && x >= 0 && y >= 0 && x < pixels && y < pixels};
}

// A picture of 1025 x 513 texels (odd, so that it keeps a single level) whose colour is the
// point of the unit sphere at the texel's centre: continuous across the date line and the
// poles, it tells the colour every pixel must have.
ImageTerre Sphere() {
    ImageTerre s;
    s.Largeur = 1025;
    s.Hauteur = 513;
    s.Pixels.resize(static_cast<std::size_t>(s.Largeur) * s.Hauteur);
    for (int j = 0; j < s.Hauteur; ++j)
        for (int i = 0; i < s.Largeur; ++i) {
            const double lat = 90 - (j + 0.5) * 180.0 / s.Hauteur;
            const double lon = -180 + (i + 0.5) * 360.0 / s.Largeur;
            const auto canal = [](double x) {
                return static_cast<std::uint32_t>(std::lround(127.5 + 120 * x));
            };
            s.Pixels[static_cast<std::size_t>(j) * s.Largeur + i] =
                canal(Cos(lat) * Cos(lon)) << 16 | canal(Cos(lat) * Sin(lon)) << 8 |
                canal(Sin(lat));
        }
    return s;
}

struct Vue {
    const char* nom;
    double Phi, Lambda, Grs, dx, dy;
    int pixels;
};
const Vue Vues[] = {
    {"Europe", 48, -5, 1, 0, 0, 537},
    {"ligne de changement de date", 10, 180, 1, 0, 0, 537},
    {"pôle Nord", 90, 30, 1, 0, 0, 400},
    {"pôle Sud", -90, -120, 1.3, 0, 0, 400},
    {"retourné au-delà du pôle", 120, 60, 1, 0, 0, 400},
    {"zoom 6 sur le détroit de Béring", 66, 169, 6, 0, 0, 537},
    {"zoom 40 décentré", -30, 100, 40, 3, -2, 300},
    {"petit globe", 0, 0, 0.3, 0, 0, 537},
};

Projection ProjectionDe(const Vue& v) {
    return Projection(v.Phi, v.Lambda, v.Grs, EchelleDessin / 2 - 2 + v.dx, EchelleDessin / 2 + v.dy);
}

} // namespace

TEST(PasseRelief, ChaquePixelDuDisqueMontreLePointDeLaSphereQuIlDessine) {
    const TextureTerre sphere{Sphere()};
    ASSERT_EQ(sphere.Niveaux(), 1);
    for (const Vue& vue : Vues) {
        SCOPED_TRACE(vue.nom);
        SurfaceQt surface(vue.pixels, vue.pixels);
        const Projection p = ProjectionDe(vue);
        PasseRelief(p, surface, sphere);
        const QImage& image = surface.Image();
        int peints = 0;
        for (int j = 0; j < vue.pixels; ++j)
            for (int i = 0; i < vue.pixels; ++i) {
                const double u = EchelleDessin / vue.pixels;
                const std::optional<DirectionVue> v =
                    p.VueDepuisGlobe(p.DepuisSurface({(i + 0.5) * u, (j + 0.5) * u}));
                const Rgb c = PixelDe(image, i, j);
                if (!v) {
                    ASSERT_TRUE(c.r == 0 && c.g == 0 && c.b == 0) << i << "," << j;
                    continue;
                }
                ++peints;
                const PositionGeographique g = p.Geographique(*v);
                const double x = Cos(g.Latitude) * Cos(-g.LonOuest);
                const double y = Cos(g.Latitude) * Sin(-g.LonOuest);
                const double z = Sin(g.Latitude);
                const int ecart = std::max({std::abs(c.r - (127.5 + 120 * x)),
                                            std::abs(c.g - (127.5 + 120 * y)),
                                            std::abs(c.b - (127.5 + 120 * z))}) +
                                  0.5;
                // Near the limb a pixel spans many texels, and the interpolation is allowed to
                // stray by half of them.
                ASSERT_LE(ecart, v->Z > 0.3 ? 4 : 12)
                    << "pixel " << i << "," << j << " lat " << g.Latitude << " lon O "
                    << g.LonOuest;
            }
        EXPECT_GT(peints, vue.Grs >= 1 ? vue.pixels * vue.pixels / 2 : 1000);
    }
}

TEST(PasseRelief, LaMemoireRedonneLeMemeDisqueEtSuitToutChangement) {
    const EntreeNuit soleil{10, 60};
    auto peindre = [&](const Projection& p, const EntreeNuit* s, MemoireRelief* m, int pixels) {
        SurfaceQt surface(pixels, pixels);
        PasseRelief(p, surface, TextureJour(), &TextureNuit(), s, m);
        return surface.Image();
    };
    const Projection vue(48, -5, 1, EchelleDessin / 2 - 2, EchelleDessin / 2);
    const Projection tournee(48, -6, 1, EchelleDessin / 2 - 2, EchelleDessin / 2);
    const EntreeNuit plusTard{10, 61};
    MemoireRelief m;
    const QImage premiere = peindre(vue, &soleil, &m, 300);
    EXPECT_EQ(peindre(vue, &soleil, &m, 300), premiere);
    EXPECT_EQ(peindre(vue, &soleil, nullptr, 300), premiere);
    // Another view, another Sun, no night, another size: each painted afresh.
    for (const auto& [p, s, pixels] :
         {std::tuple{tournee, &soleil, 300}, std::tuple{vue, &plusTard, 300},
          std::tuple{vue, static_cast<const EntreeNuit*>(nullptr), 300},
          std::tuple{vue, &soleil, 301}}) {
        const QImage attendue = peindre(p, s, nullptr, pixels);
        EXPECT_NE(attendue, premiere);
        EXPECT_EQ(peindre(p, s, &m, pixels), attendue);
    }
}

TEST(PasseRelief, LesLieuxConnusOntLeurCouleur) {
    struct Lieu {
        const char* nom;
        double latitude, lonOuest;
        bool (*attendu)(Rgb);
    };
    const Lieu lieux[] = {
        {"Sahara", 24, -8,
         [](Rgb c) { return c.r > 140 && c.r > c.b + 40 && c.g > c.b + 15; }},
        {"Atlantique 30 N 40 O", 30, 40,
         [](Rgb c) { return c.b > c.r + 15 && c.b >= c.g && c.r + c.g + c.b < 250; }},
        {"Groenland", 75, 40, [](Rgb c) { return std::min({c.r, c.g, c.b}) > 190; }},
    };
    int essais = 0;
    for (const Vue& vue : Vues) {
        SCOPED_TRACE(vue.nom);
        SurfaceQt surface(vue.pixels, vue.pixels);
        const Projection p = ProjectionDe(vue);
        PasseRelief(p, surface, TextureJour());
        for (const Lieu& l : lieux) {
            const PixelVue px = PixelDuLieu(p, l.latitude, l.lonOuest, vue.pixels);
            if (!px.visible) continue;
            const Rgb c = PixelDe(surface.Image(), px.i, px.j);
            const Rgb ref = Composantes(CouleurImage(Jour(), l.latitude, -l.lonOuest));
            EXPECT_TRUE(l.attendu(c)) << l.nom << " : " << c.r << "," << c.g << "," << c.b;
            EXPECT_LE(std::max({std::abs(c.r - ref.r), std::abs(c.g - ref.g),
                                std::abs(c.b - ref.b)}),
                      40)
                << l.nom;
            ++essais;
        }
    }
    // Each place seen in more than one view.
    EXPECT_GE(essais, 7);
}

TEST(PasseRelief, LaNuitMontreLesLumieresEtLeCrepusculeMeleLesDeux) {
    // Cairo at the head of the Nile delta, 29.97 N 31.20 E, with the Sun on the equator at its
    // midnight (hour angle 180), at its noon, and 9 degrees below its horizon.
    const double lat = 29.97, lonOuest = -31.20;
    const Projection p(30, -31, 3, EchelleDessin / 2 - 2, EchelleDessin / 2);
    const PixelVue px = PixelDuLieu(p, lat, lonOuest, 537);
    ASSERT_TRUE(px.visible);
    auto rendu = [&](double angleGreenwichSoleil) {
        SurfaceQt surface(537, 537);
        const EntreeNuit soleil{0, angleGreenwichSoleil};
        PasseRelief(p, surface, TextureJour(), &TextureNuit(), &soleil);
        return PixelDe(surface.Image(), px.i, px.j);
    };
    const Rgb minuit = rendu(lonOuest + 180);
    const Rgb midi = rendu(lonOuest);
    const Rgb crepuscule = rendu(lonOuest + 99);
    const Rgb lumieres = Composantes(CouleurImage(TextureNuit().Niveau(0), lat, -lonOuest));
    const Rgb jour = Composantes(CouleurImage(Jour(), lat, -lonOuest));
    // The delta is lit, and brighter by night than the desert around it.
    EXPECT_GT(minuit.r + minuit.g + minuit.b, 240);
    const Rgb desertNuit = Composantes(CouleurImage(TextureNuit().Niveau(0), 27, 28));
    EXPECT_GT(minuit.r + minuit.g + minuit.b, 3 * (desertNuit.r + desertNuit.g + desertNuit.b));
    auto proche = [](Rgb a, Rgb b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    };
    EXPECT_TRUE(proche(minuit, lumieres, 40));
    EXPECT_TRUE(proche(midi, jour, 40));
    // At -9 degrees a little less than half of the day (PartJour(-9) = 0.52).
    EXPECT_NEAR(PartJour(-9), 9 / 17.167, 1e-9);
    const double part = PartJour(-9);
    EXPECT_NEAR(crepuscule.g, part * midi.g + (1 - part) * minuit.g, 20);
    EXPECT_NEAR(crepuscule.b, part * midi.b + (1 - part) * minuit.b, 20);
    EXPECT_EQ(PartJour(0), 1);
    EXPECT_EQ(PartJour(-18.5), 0);
}

TEST(PasseRelief, LOmbreDeLaLuneAssombritLImageDuJourCommeLaCouleurDuJour) {
    // The total eclipse of 2 August 2027, at its greatest, seen from above its point of
    // greatest eclipse in Egypt.
    const double t0 = DateVersJourJulien(2, 8, 2027, 0);
    const EclipseSolaire e = EclipsesSolaires(t0, t0 + 1).at(0);
    const ResultatPrecis r = CalculPrecis(e.Maximum);
    double gha = std::fmod((r.TempsSideral - r.Soleil.Alpha) * 15, 360);
    if (gha < 0) gha += 360;
    const EntreeNuit soleil{r.Soleil.Delta, gha};
    const OmbreLune o = OmbreALInstant(e.Maximum);
    ASSERT_TRUE(o.Valide);
    constexpr int n = 300;
    const Projection p(e.Lieu.Latitude, e.Lieu.LonOuest, 4, EchelleDessin / 2 - 2,
                       EchelleDessin / 2);
    SurfaceQt sans(n, n), avec(n, n);
    PasseRelief(p, sans, TextureJour(), &TextureNuit(), &soleil);
    PasseRelief(p, avec, TextureJour(), &TextureNuit(), &soleil, nullptr, false, &o);
    const double unite = EchelleDessin / n;
    int verifies = 0, assombris = 0;
    for (int j = 0; j < n; j += 7)
        for (int i = 0; i < n; i += 7) {
            const std::optional<PositionGeographique> g =
                p.Inverser(p.DepuisSurface({(i + 0.5) * unite, (j + 0.5) * unite}));
            if (!g) continue;
            // In full day, the day picture times the light left.
            if (HauteurSoleil(g->Latitude, g->LonOuest, soleil) < 1) continue;
            const double k = 1 - FractionCachee(o, g->Latitude, g->LonOuest);
            const Rgb a = PixelDe(sans.Image(), i, j), b = PixelDe(avec.Image(), i, j);
            EXPECT_NEAR(b.r, a.r * k, 3) << i << "," << j;
            EXPECT_NEAR(b.g, a.g * k, 3) << i << "," << j;
            EXPECT_NEAR(b.b, a.b * k, 3) << i << "," << j;
            ++verifies;
            assombris += k < 0.9;
        }
    EXPECT_GT(verifies, 200);
    EXPECT_GT(assombris, 20);
    // Under the umbra, at the centre, the day is gone.
    const Rgb centre = PixelDe(avec.Image(), n / 2 - 1, n / 2);
    EXPECT_LT(centre.r + centre.g + centre.b, 30);
}

// Eight pixels at a time or one at a time, the same bytes: by day, through the twilight and
// the night, under the Moon's shadow, across the date line and a pole, at row lengths that are
// no multiple of eight, at every level of the pictures.
TEST(PasseRelief, HuitPixelsALaFoisOuUnSeulDonnentLesMemesOctets) {
    const double t0 = DateVersJourJulien(2, 8, 2027, 0);
    const EclipseSolaire e = EclipsesSolaires(t0, t0 + 1).at(0);
    const ResultatPrecis r = CalculPrecis(e.Maximum);
    double gha = std::fmod((r.TempsSideral - r.Soleil.Alpha) * 15, 360);
    if (gha < 0) gha += 360;
    const EntreeNuit eclipse{r.Soleil.Delta, gha};
    const OmbreLune o = OmbreALInstant(e.Maximum);
    ASSERT_TRUE(o.Valide);
    const EntreeNuit soir{23.44, 112};
    struct Cas {
        const char* nom;
        Projection p;
        int pixels;
        const EntreeNuit* soleil;
        const OmbreLune* ombre;
        bool enMouvement;
    };
    const double cx = EchelleDessin / 2 - 2, cy = EchelleDessin / 2;
    const Cas cas[] = {
        {"jour", Projection(48, -5, 1, cx, cy), 301, nullptr, nullptr, false},
        {"soir", Projection(48, -5, 1, cx, cy), 537, &soir, nullptr, false},
        {"soir en mouvement", Projection(48, -5, 1, cx, cy), 203, &soir, nullptr, true},
        {"ligne de changement de date et pole", Projection(80, 178, 1.7, cx + 9, cy - 5), 299,
         &soir, nullptr, false},
        {"petit globe", Projection(-30, 60, 0.13, cx, cy), 101, &soir, nullptr, false},
        {"forte loupe", Projection(30, -31, 60, cx, cy), 157, &soir, nullptr, false},
        {"eclipse", Projection(e.Lieu.Latitude, e.Lieu.LonOuest, 4, cx, cy), 300, &eclipse, &o,
         false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SurfaceQt huit(c.pixels, c.pixels), un(c.pixels, c.pixels);
        ColorerHuitParHuit(true);
        PasseRelief(c.p, huit, TextureJour(), &TextureNuit(), c.soleil, nullptr, c.enMouvement,
                    c.ombre);
        ColorerHuitParHuit(false);
        PasseRelief(c.p, un, TextureJour(), &TextureNuit(), c.soleil, nullptr, c.enMouvement,
                    c.ombre);
        ColorerHuitParHuit(true);
        EXPECT_EQ(huit.Image(), un.Image());
        EXPECT_NE(un.Image(), SurfaceQt(c.pixels, c.pixels).Image());
    }
}

TEST(PasseRelief, LesCotesDetailleesSuiventLesRivagesDeLImage) {
    const Traits traits = LireTraits(std::string(KALVEN_SOURCE_DIR "/data/traits-wdb2"));
    ASSERT_TRUE(traits.Complet) << traits.Raison;
    // The sea of the picture is deep blue; a vertex lies on a shore when both sea and land lie
    // within three texels of it.
    auto mer = [](Rgb c) { return c.b > c.r + 12 && c.b > c.g && c.r + c.g + c.b < 300; };
    auto rivage = [&](double lat, double lonEst) {
        bool vuMer = false, vuTerre = false;
        for (int dj = -3; dj <= 3; ++dj)
            for (int di = -3; di <= 3; ++di) {
                const Rgb c = Composantes(CouleurImage(Jour(), lat + dj * 180.0 / Jour().Hauteur,
                                                       lonEst + di * 360.0 / Jour().Largeur));
                (mer(c) ? vuMer : vuTerre) = true;
            }
        return vuMer && vuTerre;
    };
    int sommets = 0, surLeRivage = 0, decalesSurLeRivage = 0;
    for (const LigneTrait& l : traits.Lignes) {
        if (l.Genre != GenreTrait::Cote) continue;
        for (std::uint32_t i = l.Debut; i < l.Fin; i += 97) {
            const double lat = traits.Latitudes[i] / 60.0, lon = traits.Longitudes[i] / 60.0;
            if (std::fabs(lat) > 60) continue; // the ice is neither sea blue nor land
            ++sommets;
            surLeRivage += rivage(lat, lon);
            decalesSurLeRivage += rivage(lat + 1.5, lon + 1.5);
        }
    }
    ASSERT_GT(sommets, 500);
    EXPECT_GT(surLeRivage, 0.85 * sommets);
    // The same vertices moved by a degree and a half mostly miss the shore: the test can fail.
    EXPECT_LT(decalesSurLeRivage, 0.6 * sommets);
}

TEST(PasseTraits, LesLignesSontCoupeesALHorizonEtSeulesLesVisiblesSontTracees) {
    // Two lines in a packed file: one across the limb of a view centred on 0 N 0 E, along the
    // equator from 60 E to 120 E, one wholly on the far side (a border at 180 E).
    auto nombre = [](std::string& s, std::uint64_t n) {
        do {
            std::uint8_t o = n & 0x7F;
            n >>= 7;
            if (n) o |= 0x80;
            s.push_back(static_cast<char>(o));
        } while (n);
    };
    auto zigzag = [](std::int64_t d) {
        return static_cast<std::uint64_t>(d >= 0 ? 2 * d : -2 * d - 1);
    };
    std::string octets = "KVTRAIT1";
    octets.push_back(0);
    nombre(octets, 61);
    std::int64_t lon0 = 0;
    for (int k = 0; k <= 60; ++k) {
        const std::int64_t lon = (60 + k) * 60;
        nombre(octets, zigzag(0));
        nombre(octets, zigzag(lon - lon0));
        lon0 = lon;
    }
    octets.push_back(2);
    nombre(octets, 2);
    nombre(octets, zigzag(-600));
    nombre(octets, zigzag(10800));
    nombre(octets, zigzag(1200));
    nombre(octets, zigzag(0));
    const Traits t = LireTraits(std::string_view(octets));
    ASSERT_TRUE(t.Complet);
    ASSERT_EQ(t.Lignes.size(), 2u);
    const TraitsTerre traits = EnTraitsTerre(t);

    SurfaceEnregistreuse s;
    s.DefinirEchelle(EchelleDessin, EchelleDessin);
    const Projection p(0, 0, 1, EchelleDessin / 2, EchelleDessin / 2);
    const ResultatTraits r = PasseTraits(p, s, traits);
    EXPECT_EQ(r.Lignes, 1);
    ASSERT_FALSE(s.Segments().empty());
    // East longitudes lie to the right: the line runs from 60 E (x = 90 sin 60) to the limb,
    // where it is cut at exactly the disc's edge; nothing of its far half is drawn.
    double gauche = 1e9, droite = -1e9;
    for (const SegmentEnregistre& seg : s.Segments()) {
        EXPECT_EQ(seg.Trait, CouleurTraitsCotes);
        // The view of a centre on the equator is tilted by half a degree.
        EXPECT_NEAR(seg.Y1, EchelleDessin / 2, 90 * Sin(0.5) + 1e-6);
        EXPECT_NEAR(seg.Y2, EchelleDessin / 2, 90 * Sin(0.5) + 1e-6);
        gauche = std::min({gauche, seg.X1 - EchelleDessin / 2, seg.X2 - EchelleDessin / 2});
        droite = std::max({droite, seg.X1 - EchelleDessin / 2, seg.X2 - EchelleDessin / 2});
    }
    EXPECT_NEAR(gauche, 90 * Sin(60), 1e-3);
    EXPECT_NEAR(droite, 90, 1e-6);

    // Turned to 120 W, the border shows in its own colour and the coast not at all.
    SurfaceEnregistreuse s2;
    s2.DefinirEchelle(EchelleDessin, EchelleDessin);
    PasseTraits(Projection(0, 120, 1, EchelleDessin / 2, EchelleDessin / 2), s2, traits);
    ASSERT_FALSE(s2.Segments().empty());
    for (const SegmentEnregistre& seg : s2.Segments())
        EXPECT_EQ(seg.Trait, CouleurTraitsFrontieres);
}
