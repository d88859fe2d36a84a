// The painted surface: pixels of discs, rings, segments and dots, texts placed by their
// top-left corner at a size in points that follows the picture's size, not the user scale.
#include "render/marqueur.h"
#include "render/surfaceqt.h"

#include <QColor>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRect>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kalven {
namespace {

constexpr double W = EchelleDessin;

QRgb Pixel(const SurfaceQt& s, int x, int y) {
    return s.Image().pixel(x, y);
}
bool Noir(QRgb c) {
    return qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0;
}

// The smallest rectangle holding every pixel that is not black (empty when all are black).
QRect Allumes(const QImage& image) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!Noir(image.pixel(x, y))) r |= QRect(x, y, 1, 1);
    return r;
}

TEST(SurfaceQt, ImageNoireALaResolutionDuDessin) {
    struct {
        int pixels;
        double dpi;
    } cas[] = {{537, 96}, {1080, 1080 * 1440 / 8055.0}, {100, 100 * 1440 / 8055.0}};
    for (auto c : cas) {
        SurfaceQt s(c.pixels, c.pixels);
        const QImage& image = s.Image();
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(image.width(), c.pixels);
        EXPECT_NEAR(s.PointsParPouceX(), c.dpi, 1e-9);
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, c.dpi, 0.02);
        EXPECT_NEAR(image.dotsPerMeterY() * 0.0254, c.dpi, 0.02);
        EXPECT_TRUE(Allumes(image).isEmpty());
        EXPECT_NEAR(s.LargeurEchelle(), 186.7, 0.01);
        EXPECT_NEAR(s.HauteurEchelle(), 186.7, 0.01);
    }
}

TEST(SurfaceQt, DisquePleinEtAnneau) {
    SurfaceQt s;
    s.Cercle(W / 2, W / 2, 2, {255, 255, 255}, {255, 0, 0}, true);
    const int c = 537 / 2; // the centre pixel: 93.35 units is 268.5 pixels
    EXPECT_EQ(Pixel(s, c, c), qRgb(255, 0, 0));
    // Radius 2 units is 5.75 pixels: the outline is white, outside is black.
    EXPECT_FALSE(Noir(Pixel(s, c + 5, c)));
    EXPECT_NE(Pixel(s, c + 5, c), qRgb(255, 0, 0));
    EXPECT_TRUE(Noir(Pixel(s, c + 9, c)));

    s.Effacer();
    EXPECT_TRUE(Allumes(s.Image()).isEmpty());
    s.Cercle(W / 2, W / 2, 2, {0, 0, 250}, {0, 255, 250}, false);
    EXPECT_TRUE(Noir(Pixel(s, c, c))) << "a ring is not filled";
    const QRect r = Allumes(s.Image());
    EXPECT_NEAR(r.width(), 12, 2);
    EXPECT_NEAR(r.height(), 12, 2);
}

TEST(SurfaceQt, SegmentsEtEpaisseurDuTrait) {
    for (int epaisseur : {1, 3}) {
        SurfaceQt s;
        s.EpaisseurTrait(epaisseur);
        s.Segment(10, 50.2, 100, 50.2, {0, 255, 255});
        const QRect r = Allumes(s.Image());
        const double y = 50.2 * 537 / W;
        EXPECT_NEAR(r.center().y(), y, 1.5);
        EXPECT_GE(r.height(), epaisseur);
        EXPECT_LE(r.height(), epaisseur + 2);
        EXPECT_NEAR(r.left(), 10 * 537 / W, 1.5);
        EXPECT_NEAR(r.right(), 100 * 537 / W, 1.5);
        const QRgb milieu = Pixel(s, static_cast<int>(55 * 537 / W), static_cast<int>(y));
        EXPECT_EQ(qRed(milieu), 0);
        EXPECT_GT(qGreen(milieu), 100);
    }
    // A line whose ends are far off the picture still crosses it.
    SurfaceQt loin;
    loin.Segment(-1e12, 100, 1e12, 100, {255, 255, 0});
    const QRect r = Allumes(loin.Image());
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(r.right(), 536);
}

TEST(SurfaceQt, PointUnPixel) {
    SurfaceQt s;
    s.Point(100, 20, {255, 255, 0});
    const QRect r = Allumes(s.Image());
    EXPECT_EQ(r, QRect(static_cast<int>(100 * 537 / W), static_cast<int>(20 * 537 / W), 1, 1));
    EXPECT_EQ(Pixel(s, r.x(), r.y()), qRgb(255, 255, 0));
}

QRect Texte(SurfaceQt& s, double x, double y, std::string_view texte, double points = 8.25,
            bool gras = false) {
    s.Effacer();
    s.Police("MS Sans Serif", points, gras);
    s.Texte(x, y, texte, {255, 255, 255});
    return Allumes(s.Image());
}

TEST(SurfaceQt, TexteParSonCoinHautGauche) {
    SurfaceQt s;
    const QRect r = Texte(s, 50, 60, "SOLEIL");
    ASSERT_FALSE(r.isEmpty());
    const double x = 50 * 537 / W, y = 60 * 537 / W;
    EXPECT_GE(r.left(), x - 1);
    EXPECT_LE(r.left(), x + 3);
    EXPECT_GE(r.top(), y - 1);
    EXPECT_LE(r.top(), y + 4);
    // 8.25 points at 96 dots per inch: capitals about 8 pixels high.
    EXPECT_GE(r.height(), 6);
    EXPECT_LE(r.height(), 11);
    // Bold is wider.
    const QRect gras = Texte(s, 50, 60, "SOLEIL", 8.25, true);
    EXPECT_GT(gras.width(), r.width());
}

TEST(SurfaceQt, TailleDuTexteIndependanteDeLEchelleEtDuZoom) {
    SurfaceQt s;
    const QRect normal = Texte(s, 50, 60, "LUNE");
    s.DefinirEchelle(W / 4, W / 4);
    const QRect zoome = Texte(s, 50 / 4.0, 60 / 4.0, "LUNE");
    EXPECT_EQ(zoome.size(), normal.size());
    s.DefinirEchelle(W, W);

    // The same body label at zoom 1 and zoom 6.
    QSize tailles[2];
    int i = 0;
    for (double Grs : {1.0, 6.0}) {
        s.Effacer();
        s.Police("MS Sans Serif", 6.6, false);
        Marqueur m;
        EntreeMarqueur e;
        e.NomObjet = "MERCURE";
        e.SansDisque = 1;
        e.Delta = 45;
        m.Dessiner(Projection(43, 0, Grs, W / 2 - 2, W / 2), s, e, {});
        tailles[i++] = Allumes(s.Image()).size();
    }
    EXPECT_FALSE(tailles[0].isEmpty());
    EXPECT_EQ(tailles[0], tailles[1]);
}

TEST(SurfaceQt, TexteALaMesureDeLImage) {
    SurfaceQt petite(540, 540), grande(1080, 1080);
    const QRect a = Texte(petite, 50, 60, "Casablanca");
    const QRect b = Texte(grande, 50, 60, "Casablanca");
    EXPECT_NEAR(static_cast<double>(b.width()) / a.width(), 2, 0.15);
    EXPECT_NEAR(static_cast<double>(b.height()) / a.height(), 2, 0.25);
    // A resized picture keeps its scale and takes the new resolution.
    petite.Redimensionner(1080, 1080);
    EXPECT_NEAR(petite.LargeurEchelle(), W, 1e-9);
    EXPECT_EQ(Texte(petite, 50, 60, "Casablanca"), b);
    EXPECT_NEAR(petite.PointsParPouceY(), 1080 * 1440 / 8055.0, 1e-9);
}

TEST(SurfaceQt, UneResolutionFixeGardeLaTailleDesTextesQuandLImageGrandit) {
    // The picture box of a window doubled to full screen: same screen, same points.
    SurfaceQt ecran(540, 540);
    ecran.DefinirResolution(96);
    const QRect normal = Texte(ecran, 50, 60, "Casablanca");
    ecran.Redimensionner(1080, 1080);
    EXPECT_DOUBLE_EQ(ecran.PointsParPouceY(), 96);
    const QRect pleinEcran = Texte(ecran, 25, 30, "Casablanca");
    EXPECT_EQ(pleinEcran.size(), normal.size());
    // Without it the texts grow with the picture.
    SurfaceQt image(1080, 1080);
    EXPECT_GT(Texte(image, 25, 30, "Casablanca").width(), normal.width() * 3 / 2);
    // Nonsense is ignored.
    ecran.DefinirResolution(-1);
    ecran.DefinirResolution(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(ecran.PointsParPouceY(), 96);
}

TEST(SurfaceQt, NomsEnDejaVuSansCondensee) {
    // The names on the globe have the width of the condensed face, not of the regular one.
    SurfaceQt s;
    const QRect r = Texte(s, 10, 10, "JUPITER Casablanca", 20);
    QFont condensee(QStringLiteral("DejaVu Sans"));
    condensee.setStretch(QFont::SemiCondensed);
    condensee.setPointSizeF(20 * s.PointsParPouceY() / s.Image().logicalDpiY());
    QFont normale = condensee;
    normale.setStretch(QFont::Unstretched);
    ASSERT_EQ(QFontInfo(condensee).styleName(), QStringLiteral("Condensed"));
    const double large = QFontMetricsF(normale, &s.Image()).horizontalAdvance("JUPITER Casablanca");
    const double etroit =
        QFontMetricsF(condensee, &s.Image()).horizontalAdvance("JUPITER Casablanca");
    ASSERT_LT(etroit, large * 0.95);
    EXPECT_NEAR(r.width(), etroit, 3);
}

TEST(SurfaceQt, SignesDuZodiaque) {
    SurfaceQt s;
    s.Police("wingdings", 10, false);
    const QFontMetricsF mesure(QFont(FamillePolice("wingdings")));
    for (char32_t signe = 0x2648; signe <= 0x2653; ++signe) {
        EXPECT_TRUE(mesure.inFontUcs4(signe)) << std::hex << static_cast<unsigned>(signe);
        QString texte = QString::fromUcs4(&signe, 1);
        s.Effacer();
        s.Texte(90, 90, texte.toStdString(), {155, 150, 250});
        const QRect r = Allumes(s.Image());
        EXPECT_GE(r.width(), 5) << std::hex << static_cast<unsigned>(signe);
        EXPECT_GE(r.height(), 5) << std::hex << static_cast<unsigned>(signe);
    }
}

TEST(SurfaceQt, EntreesAberrantesNeDessinentRien) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    SurfaceQt s;
    s.Segment(nan, 1, 2, 3, {255, 0, 0});
    s.Segment(0, 0, inf, 3, {255, 0, 0});
    s.Segment(-1e300, -1e300, -1e300, 1e300, {255, 0, 0});
    s.Cercle(nan, 10, 2, {255, 0, 0}, {255, 0, 0}, true);
    s.Cercle(10, 10, -2, {255, 0, 0}, {255, 0, 0}, true);
    s.Cercle(10, 10, inf, {255, 0, 0}, {255, 0, 0}, true);
    s.Cercle(-5000, 10, 2, {255, 0, 0}, {255, 0, 0}, true);
    s.Point(inf, 0, {255, 0, 0});
    s.Point(-1, -1, {255, 0, 0});
    s.Point(1e200, 5, {255, 0, 0});
    s.Texte(nan, 5, "X", {255, 0, 0});
    s.Texte(1e300, 5, "X", {255, 0, 0});
    s.Police("MS Sans Serif", nan, false);
    s.Police("MS Sans Serif", -3, false);
    s.EpaisseurTrait(-7);
    s.DefinirEchelle(0, nan);
    EXPECT_TRUE(Allumes(s.Image()).isEmpty());
    EXPECT_NEAR(s.LargeurEchelle(), W, 1e-9);
    // Still usable afterwards, with the last good font and a one-pixel pen.
    s.Texte(10, 10, std::string(100000, 'W') + "\xff\xfe", {255, 255, 255});
    s.Segment(0, 100, 186, 100, {255, 0, 0});
    EXPECT_FALSE(Allumes(s.Image()).isEmpty());
    s.Redimensionner(-5, 1 << 30);
    EXPECT_EQ(s.Image().width(), 1);
    EXPECT_EQ(s.Image().height(), 16384);
}

// What changed since the picture was last shown: nothing for the same calls, both places of a
// call that moved, and all of it until the surface is asked to follow.
TEST(SurfaceQtChangements, AppelsEgauxRienDeChangeUnAppelDeplaceSesDeuxPlaces) {
    SurfaceQt s(200, 200);
    s.SuivreChangements(true);
    const auto dessiner = [&](double x) {
        s.Effacer();
        s.Plage(5, 0, 200, {10, 20, 30});
        s.Segment(10, 10, 150, 150, {255, 255, 0});
        s.Cercle(x, 40, 3, {255, 255, 255}, {255, 0, 0}, true);
        s.Texte(x, 60, "LUNE", {255, 255, 255});
    };
    // Off by default, and before the first picture shown: all of it.
    EXPECT_EQ(SurfaceQt(10, 10).Changements(), QRegion(0, 0, 10, 10));
    dessiner(50);
    EXPECT_EQ(s.Changements(), QRegion(s.Image().rect()));
    s.Montree();
    dessiner(50);
    EXPECT_TRUE(s.Changements().isEmpty());
    dessiner(120);
    const QRegion changements = s.Changements();
    const QPoint avant(50 * 200 / EchelleDessin, 40 * 200 / EchelleDessin);
    const QPoint apres(120 * 200 / EchelleDessin, 40 * 200 / EchelleDessin);
    EXPECT_TRUE(changements.contains(avant));
    EXPECT_TRUE(changements.contains(apres));
    EXPECT_FALSE(changements.contains(QPoint(199, 199)));
    // Turned off, the surface no longer says.
    s.SuivreChangements(false);
    s.Montree();
    EXPECT_EQ(s.Changements(), QRegion(s.Image().rect()));
}

} // namespace
} // namespace kalven
