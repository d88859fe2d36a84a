// Day and night in the frame: the shading of a whole still refresh at the equinox and the
// solstices, drawn under every other layer.
#include "render/enregistreur.h"
#include "render/nuit.h"
#include "render/projection.h"
#include "render/surfaceqt.h"
#include "tests/render/nuit_essai.h"
#include "vue/rafraichissement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kalven {

namespace {

// A still refresh with the night alone, on a 1080-pixel picture.
QImage NuitDuCadre(const std::string& jour, const std::string& mois, const std::string& heure,
                   double Phi, double Lambda) {
    Rafraichissement r(KALVEN_SOURCE_DIR "/data");
    SurfaceQt s(1080, 1080);
    Controles c;
    c.Instant.Jour = jour;
    c.Instant.Mois = mois;
    c.Instant.Annee = "2024";
    c.Instant.Heure = heure;
    c.Instant.Minute = "0";
    c.DefilementV3 = -Phi;
    c.DefilementH1 = -Lambda;
    c[Interrupteur::Continents] = c[Interrupteur::Lignes] = c[Interrupteur::Zodiaque] = false;
    c[Interrupteur::Nuit] = true;
    r.Commencer(c, s);
    return s.Image();
}

std::optional<BandeNuit> BandeEn(const QImage& image, double Phi, double Lambda,
                                 PositionGeographique g) {
    const Projection p(Phi, Lambda, 1, EchelleDessin / 2 - 2, EchelleDessin / 2);
    const std::optional<PointGlobe> q = p.Projeter(g.Latitude, p.RotationGeographique(g.LonOuest));
    if (!q) return std::nullopt;
    const auto [i, j] = Pixel(p, *q, image.width());
    return BandeDuPixel(image, i, j);
}

} // namespace

// At the March equinox at 12 h UT the Sun stands over the equator about 1.9 degrees east of
// Greenwich (the equation of time is about -7.5 minutes): the day ends 90.8 degrees from it.
TEST(NuitDuCadre, EquinoxeAMidiDeChaqueCoteDuTerminateur) {
    struct Cas {
        double Phi, Lambda; // the view
        PositionGeographique point;
        BandeNuit bande;
    };
    const std::vector<Cas> cas = {
        // Along the equator, where it meets the 90th meridians.
        {10, -90, {0, -91.7}, BandeNuit::Jour},
        {10, -90, {0, -93.7}, BandeNuit::Civil},
        {10, 90, {0, 88.0}, BandeNuit::Jour},
        {10, 90, {0, 90.0}, BandeNuit::Civil},
        // Along the Greenwich meridian, over the North Pole and down the 180th meridian.
        {90, 0, {89, 0}, BandeNuit::Jour},
        {90, 0, {88, -180}, BandeNuit::Civil},
        {90, 0, {80, -180}, BandeNuit::Nautique},
        {90, 0, {74, -180}, BandeNuit::Astronomique},
        {90, 0, {60, -180}, BandeNuit::Nuit},
        {-90, 0, {-89, 0}, BandeNuit::Jour},
        {-90, 0, {-88, -180}, BandeNuit::Civil},
    };
    const QImage est = NuitDuCadre("20", "3", "12", 10, -90);
    const QImage ouest = NuitDuCadre("20", "3", "12", 10, 90);
    const QImage nord = NuitDuCadre("20", "3", "12", 90, 0);
    const QImage sud = NuitDuCadre("20", "3", "12", -90, 0);
    for (const Cas& c : cas) {
        const QImage& image = c.Phi == 90 ? nord : c.Phi == -90 ? sud : c.Lambda < 0 ? est : ouest;
        EXPECT_EQ(BandeEn(image, c.Phi, c.Lambda, c.point), c.bande)
            << c.Phi << " " << c.Lambda << " " << c.point.Latitude << " " << c.point.LonOuest;
    }
}

// At the June solstice the North Pole and everything north of 80 degrees is in daylight all
// day; at the December solstice everything north of 86 degrees is in full night.
TEST(NuitDuCadre, SolsticesAuPoleNord) {
    for (const char* heure : {"0", "12"}) {
        const QImage juin = NuitDuCadre("21", "6", heure, 90, 0);
        const QImage decembre = NuitDuCadre("21", "12", heure, 90, 0);
        // The pole, at the centre of the globe: 2 units left of the middle of the picture.
        EXPECT_EQ(BandeDuPixel(juin, 528, 540), BandeNuit::Jour);
        EXPECT_EQ(BandeDuPixel(decembre, 528, 540), BandeNuit::Nuit);
        for (double lon = -180; lon < 180; lon += 10) {
            EXPECT_EQ(BandeEn(juin, 90, 0, {80, lon}), BandeNuit::Jour) << heure << " " << lon;
            EXPECT_EQ(BandeEn(decembre, 90, 0, {86, lon}), BandeNuit::Nuit) << heure << " " << lon;
        }
    }
}

// The night is drawn first, under every other layer, and changes nothing else: with it off no
// pixel is filled, with it on every other drawing call is the same. Its terminator is the
// Earth's: the parallax correction does not move it.
TEST(NuitDuCadre, SousToutesLesCouchesEtSansRienChangerDAutre) {
    auto dessiner = [](bool nuit, bool parallaxe) {
        Rafraichissement r(KALVEN_SOURCE_DIR "/data");
        auto s = std::make_unique<SurfaceEnregistreuse>();
        Controles c;
        c.Instant.Jour = "21";
        c.Instant.Mois = "6";
        c.Instant.Annee = "2024";
        c.Instant.Heure = "19";
        c.Instant.Minute = "30";
        c.DefilementV3 = -48;
        c.DefilementH1 = 5;
        c[Interrupteur::Parallaxe] = parallaxe;
        c[Interrupteur::Principales] = c[Interrupteur::CadranSolaire] = c[Interrupteur::Continents] = c[Interrupteur::Lignes] = c[Interrupteur::Zodiaque] = true;
        c[Interrupteur::Nuit] = nuit;
        r.Commencer(c, *s);
        return s;
    };
    for (bool parallaxe : {false, true}) {
        const auto sans = dessiner(false, parallaxe);
        const auto avec = dessiner(true, parallaxe);
        EXPECT_TRUE(sans->Plages().empty());
        ASSERT_GT(avec->Plages().size(), 300u);
        const std::size_t plages = avec->Plages().size();
        EXPECT_EQ(avec->Plages().back().Ordre, plages - 1); // before any other call
        ASSERT_EQ(avec->Segments().size(), sans->Segments().size());
        ASSERT_EQ(avec->Cercles().size(), sans->Cercles().size());
        ASSERT_EQ(avec->Textes().size(), sans->Textes().size());
        ASSERT_EQ(avec->Points().size(), sans->Points().size());
        for (std::size_t k = 0; k < sans->Segments().size(); ++k) {
            const SegmentEnregistre &a = avec->Segments()[k], &b = sans->Segments()[k];
            ASSERT_EQ(a.Ordre, b.Ordre + plages);
            ASSERT_TRUE(a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 &&
                        a.Trait == b.Trait);
        }
        for (std::size_t k = 0; k < sans->Cercles().size(); ++k) {
            const CercleEnregistre &a = avec->Cercles()[k], &b = sans->Cercles()[k];
            ASSERT_TRUE(a.X == b.X && a.Y == b.Y && a.Rayon == b.Rayon && a.Contour == b.Contour);
        }
        for (std::size_t k = 0; k < sans->Textes().size(); ++k) {
            const TexteEnregistre &a = avec->Textes()[k], &b = sans->Textes()[k];
            ASSERT_TRUE(a.X == b.X && a.Y == b.Y && a.Texte == b.Texte && a.Trait == b.Trait);
        }
    }
    const auto geocentrique = dessiner(true, false), topocentrique = dessiner(true, true);
    ASSERT_EQ(geocentrique->Plages().size(), topocentrique->Plages().size());
    for (std::size_t k = 0; k < geocentrique->Plages().size(); ++k) {
        const PlageEnregistree &a = geocentrique->Plages()[k], &b = topocentrique->Plages()[k];
        ASSERT_TRUE(a.Ligne == b.Ligne && a.X1 == b.X1 && a.X2 == b.X2 &&
                    a.Remplissage == b.Remplissage);
    }
}

} // namespace kalven
