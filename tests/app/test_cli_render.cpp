// kalven-cli render as a user runs it: the picture it saves, and its refusals.
#include "render/enregistreur.h"
#include "tests/commun/cli_processus.h"
#include "vue/rafraichissement.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace kalven;

namespace {

using essai::Execution;
using essai::LancerRender;

const QString Donnees = QStringLiteral(KALVEN_SOURCE_DIR "/data");

bool Rouge(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
}
bool Cyan(QRgb p) {
    return qRed(p) < 80 && qGreen(p) > 200 && qBlue(p) > 200;
}

} // namespace

TEST(CliRender, LeDisqueDuSoleilEstRougeLaOuSonPointSubsolaireSeProjette) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString png = dossier.filePath("soleil.png");
    const Execution e =
        LancerRender({"--out", png, "--date", "2026-06-21", "--time", "10:00", "--lat", "30",
                      "--lon", "10", "--layers", "", "--size", "1074"});
    ASSERT_EQ(e.code, 0) << e.erreurs.toStdString();
    QImage image(png);
    ASSERT_EQ(image.size(), QSize(1074, 1074));

    // Where the same refresh places the Sun, in surface units.
    Rafraichissement r(Donnees.toStdString());
    SurfaceEnregistreuse s;
    Controles c;
    c.Instant.Jour = "21";
    c.Instant.Mois = "6";
    c.Instant.Annee = "2026";
    c.Instant.Heure = "10";
    c.Instant.Minute = "0";
    c.DefilementV3 = -30;
    c.DefilementH1 = 10;
    c[Interrupteur::Zodiaque] = c[Interrupteur::Continents] = c[Interrupteur::Lignes] = false;
    r.Commencer(c, s);
    const CercleEnregistre* soleil = nullptr;
    for (const auto& k : s.Cercles())
        if (k.Plein && k.Remplissage == Couleur{255, 0, 0}) soleil = &k;
    ASSERT_NE(soleil, nullptr);
    const double pixelsParUnite = 1074 / s.LargeurEchelle();
    const int x = static_cast<int>(soleil->X * pixelsParUnite);
    const int y = static_cast<int>(soleil->Y * pixelsParUnite);
    ASSERT_TRUE(image.rect().contains(x, y));
    EXPECT_TRUE(Rouge(image.pixel(x, y))) << x << "," << y;
    // The disc is 4 units across whatever the zoom: 3 units away it is gone.
    const int loin = static_cast<int>(3 * pixelsParUnite);
    EXPECT_FALSE(Rouge(image.pixel(x - loin, y)));
    EXPECT_FALSE(Rouge(image.pixel(x, y + loin)));
}

TEST(CliRender, LaVueDeDepartMontreLesContinentsAutourDuCentre) {
    QTemporaryDir dossier;
    const QString png = dossier.filePath("depart.png");
    const Execution e =
        LancerRender({"--out", png, "--date", "2026-12-22", "--time", "12:00", "--dir", Donnees});
    ASSERT_EQ(e.code, 0) << e.erreurs.toStdString();
    QImage image(png);
    ASSERT_EQ(image.size(), QSize(537, 537));
    int cyans = 0, horsDuGlobe = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!Cyan(image.pixel(x, y))) continue;
            ++cyans;
            // The globe, 180 units across on 186.7, centred 2 units left of the middle.
            const double ux = x * 186.7 / 537 - (186.7 / 2 - 2), uy = y * 186.7 / 537 - 186.7 / 2;
            if (ux * ux + uy * uy > 91.5 * 91.5) ++horsDuGlobe;
        }
    EXPECT_GT(cyans, 1000);
    EXPECT_EQ(horsDuGlobe, 0);
}

TEST(CliRender, LesArgumentsRefusesSortentEnDeux) {
    QTemporaryDir dossier;
    const QString png = dossier.filePath("x.png");
    const QStringList refus[] = {
        {"--out", png, "--zoom", "0"},
        {"--out", png, "--zoom", "81"},
        {"--out", png, "--pan", "94,0"},
        {"--out", png, "--pan", "3"},
        {"--out", png, "--layers", "zodiaque,etoiles"},
        {"--out", png, "--size", "0"},
        {"--out", png, "--lat", "nord"},
        {"--out", png, "--bogus"},
        {"--zoom", "2"},
        {"--out", dossier.filePath("absent/x.png")},
        {"--out", dossier.path()},
    };
    for (const QStringList& arguments : refus) {
        const Execution e = LancerRender(arguments);
        EXPECT_EQ(e.code, 2) << arguments.join(' ').toStdString();
        const std::string texte = e.erreurs.trimmed().toStdString();
        EXPECT_EQ(std::count(texte.begin(), texte.end(), '\n'), 0) << texte;
        EXPECT_FALSE(e.erreurs.trimmed().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(png));
}

TEST(CliRender, LeZoomVaDeZeroUnAQuatreVingts) {
    // The bounds of --zoom as its help gives them: 0.1 to 80, both included.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const struct {
        const char* zoom;
        int code;
    } cas[] = {{"0.1", 0}, {"80", 0}, {"0.09", 2}, {"80.1", 2}};
    for (const auto& k : cas) {
        const QString png = dossier.filePath(QStringLiteral("zoom_%1.png").arg(k.zoom));
        const Execution e = LancerRender({"--out", png, "--zoom", k.zoom, "--size", "64"});
        EXPECT_EQ(e.code, k.code) << k.zoom << " " << e.erreurs.toStdString();
        EXPECT_EQ(QFile::exists(png), k.code == 0) << k.zoom;
    }
}

TEST(CliRender, LeDecalageHoraireDonneLaMemeImageQueLHeureDecalee) {
    // --offset adds its hours to --time: the picture is the one of the later (or earlier)
    // hour, pixel for pixel.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    auto image = [&](const QString& nom, const QString& heure, const QString& decalage) {
        const QString png = dossier.filePath(nom);
        QStringList arguments{"--out", png,     "--date", "2000-01-01", "--time",
                              heure,   "--dir", Donnees,  "--size",     "256"};
        if (!decalage.isEmpty()) arguments << "--offset" << decalage;
        const Execution e = LancerRender(arguments);
        EXPECT_EQ(e.code, 0) << nom.toStdString() << " " << e.erreurs.toStdString();
        return QImage(png).convertToFormat(QImage::Format_RGB32);
    };
    const QImage plus6 = image("plus6.png", "12:00", "6");
    const QImage h18 = image("h18.png", "18:00", "");
    const QImage moins6 = image("moins6.png", "12:00", "-6");
    const QImage h06 = image("h06.png", "06:00", "");
    const QImage h12 = image("h12.png", "12:00", "");
    ASSERT_FALSE(h18.isNull());
    ASSERT_FALSE(h06.isNull());
    EXPECT_TRUE(plus6 == h18);
    EXPECT_TRUE(moins6 == h06);
    // Six hours turn the Earth a quarter of a turn under the Sun: the pictures differ.
    EXPECT_FALSE(h12 == h18);
    EXPECT_FALSE(h12 == h06);
}
