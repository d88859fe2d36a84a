// "Relief" in the frame: the picture of the Earth under every layer, its night in place of the
// flat bands, the detailed lines in place of the built-in coastlines; and when its pictures
// cannot be read, one message and the globe as without it.
#include "render/surfaceqt.h"
#include "vue/rafraichissement.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kalven {

namespace {

Controles Soir(bool relief, bool nuit, bool continents) {
    Controles c;
    c.Instant.Jour = "21";
    c.Instant.Mois = "3";
    c.Instant.Annee = "2024";
    c.Instant.Heure = "14";
    c.Instant.Minute = "0";
    c.DefilementV3 = -48;
    c.DefilementH1 = 10; // the centre at 10 E
    c[Interrupteur::Lignes] = c[Interrupteur::Zodiaque] = true;
    c[Interrupteur::Continents] = continents;
    c[Interrupteur::Nuit] = nuit;
    c[Interrupteur::Relief] = relief;
    return c;
}

// The pixel of the picture at a place (latitude, east longitude) of the view centred on 48 N
// 10 E, at the design size.
QRgb PixelDe(const QImage& image, double latitude, double lonEst) {
    const Projection p(48, -10, 1, EchelleDessin / 2 - 2, EchelleDessin / 2);
    const DirectionVue v = p.VersVue(latitude, -lonEst);
    const double k = image.width() / EchelleDessin;
    return image.pixel(static_cast<int>((p.CentreX() + 90 * v.X) * k),
                       static_cast<int>((p.CentreY() - 90 * v.Y) * k));
}

} // namespace

TEST(ReliefDuCadre, LaTerreSousLesLignesEtSaNuitALEst) {
    Rafraichissement r(KALVEN_SOURCE_DIR "/data");
    SurfaceQt s(PixelsDessin, PixelsDessin);
    const EffetsFenetre sortie = r.Commencer(Soir(true, true, true), s);
    ASSERT_FALSE(sortie.AvisRelief) << *sortie.AvisRelief;
    const QImage& image = s.Image();
    // At 14 h UT on the equinox the Sun stands over 30 W: the Sahara is in the day, sandy;
    // the Tarim basin, 38.5 N 83.5 E, in the night, dark.
    const QRgb sahara = PixelDe(image, 24, 8);
    EXPECT_GT(qRed(sahara), qBlue(sahara) + 40);
    EXPECT_GT(qRed(sahara), 120);
    const QRgb tarim = PixelDe(image, 38.5, 83.5);
    EXPECT_LT(qRed(tarim) + qGreen(tarim) + qBlue(tarim), 90);
    // The flat colours of the night pass are nowhere.
    const QRgb atlantique = PixelDe(image, 30, -40);
    EXPECT_NE(atlantique & 0xFFFFFF, 0x1C2C50u);
    EXPECT_GT(qBlue(atlantique), qRed(atlantique));
    // The reading is kept: the next frame says nothing.
    EXPECT_FALSE(r.Commencer(Soir(true, true, true), s).AvisRelief);
}

TEST(ReliefDuCadre, SansSesImagesUnMessageEtLeGlobeCommeSansLui) {
    const std::string absent = std::string(KALVEN_SOURCE_DIR) + "/pas-d-image-ici.jpg";
    for (bool nuit : {false, true}) {
        SCOPED_TRACE(nuit ? "avec la nuit" : "sans la nuit");
        SurfaceQt sans(PixelsDessin, PixelsDessin), avec(PixelsDessin, PixelsDessin);
        Rafraichissement a(KALVEN_SOURCE_DIR "/data"), b(KALVEN_SOURCE_DIR "/data");
        b.DefinirCheminsRelief({absent, absent, absent});
        a.Commencer(Soir(false, nuit, true), sans);
        const EffetsFenetre sortie = b.Commencer(Soir(true, nuit, true), avec);
        ASSERT_TRUE(sortie.AvisRelief);
        EXPECT_NE(sortie.AvisRelief->find(absent), std::string::npos);
        EXPECT_NE(sortie.AvisRelief->find("xplanet-images"), std::string::npos);
        EXPECT_TRUE(sans.Image() == avec.Image());
        // Said once.
        EXPECT_FALSE(b.Commencer(Soir(true, nuit, true), avec).AvisRelief);
    }
}

TEST(ReliefDuCadre, LesCotesDetailleesRemplacentLesCotesDOrigine) {
    // With the picture missing but the detailed lines there, "Continents" draws them: a
    // picture unlike the built-in coastlines, with the borders' colour in it.
    const std::string absent = std::string(KALVEN_SOURCE_DIR) + "/pas-d-image-ici.jpg";
    Rafraichissement a(KALVEN_SOURCE_DIR "/data"), b(KALVEN_SOURCE_DIR "/data");
    b.DefinirCheminsRelief({absent, absent, ""});
    SurfaceQt sans(PixelsDessin, PixelsDessin), avec(PixelsDessin, PixelsDessin);
    a.Commencer(Soir(false, false, true), sans);
    const EffetsFenetre sortie = b.Commencer(Soir(true, false, true), avec);
    ASSERT_TRUE(sortie.AvisRelief);
    EXPECT_EQ(sortie.AvisRelief->find("côtes détaillées"), std::string::npos);
    EXPECT_FALSE(sans.Image() == avec.Image());
    auto orange = [](const QImage& image) {
        int n = 0;
        for (int j = 0; j < image.height(); ++j)
            for (int i = 0; i < image.width(); ++i) {
                const QRgb p = image.pixel(i, j);
                n += std::abs(qRed(p) - 255) < 16 && std::abs(qGreen(p) - 190) < 16 &&
                     std::abs(qBlue(p) - 90) < 16;
            }
        return n;
    };
    EXPECT_EQ(orange(sans.Image()), 0);
    EXPECT_GT(orange(avec.Image()), 200);
}

} // namespace kalven
