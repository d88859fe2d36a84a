// Eclipses on the command line: `kalven-cli eclipses` and the shadows in `render`.
#include "tests/commun/cli_processus.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace kalven {

using essai::Lancer;
using essai::LancerRender;

// The year 2027 as the NASA canons list it: an annular, a total solar eclipse and three
// penumbral lunar ones (F. Espenak and J. Meeus, Five Millennium Canons of Solar and Lunar
// Eclipses, NASA/TP-2006-214141 and NASA/TP-2009-214172).
TEST(EclipsesCli, LAnnee2027EnTexteEtEnJson) {
    const essai::Execution texte =
        Lancer({"eclipses", "--du", "2027-01-01", "--au", "2027-12-31"});
    ASSERT_EQ(texte.code, 0) << texte.erreurs.toStdString();
    const QStringList lignes = QString::fromUtf8(texte.sortie).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 5);
    EXPECT_TRUE(lignes[0].startsWith("2027-02-06 15:59:")) << lignes[0].toStdString();
    EXPECT_TRUE(lignes[0].contains("éclipse solaire annulaire"));
    EXPECT_TRUE(lignes[3].startsWith("2027-08-02 10:06:"));
    EXPECT_TRUE(lignes[3].contains("éclipse solaire totale  25,5° N  33,2° E"));
    EXPECT_TRUE(lignes[3].contains("totalité 6 min 2")) << lignes[3].toStdString();
    for (int i : {1, 2, 4}) EXPECT_TRUE(lignes[i].contains("éclipse lunaire pénombrale"));

    const essai::Execution json =
        Lancer({"eclipses", "--du", "2027-01-01", "--au", "2027-12-31", "--json"});
    ASSERT_EQ(json.code, 0);
    QJsonParseError erreur;
    const QJsonDocument doc = QJsonDocument::fromJson(json.sortie, &erreur);
    ASSERT_EQ(erreur.error, QJsonParseError::NoError);
    ASSERT_TRUE(doc.isArray());
    const QJsonArray a = doc.array();
    ASSERT_EQ(a.size(), 5);
    const QJsonObject totale = a[3].toObject();
    EXPECT_EQ(totale["type"].toString(), "solaire");
    EXPECT_EQ(totale["genre"].toString(), "totale");
    EXPECT_TRUE(totale["maximum"].toString().startsWith("2027-08-02T10:06:"));
    EXPECT_TRUE(totale["maximum"].toString().endsWith("Z"));
    EXPECT_NEAR(totale["latitude"].toDouble(), 25.5, 0.2);
    EXPECT_NEAR(totale["longitude"].toDouble(), 33.2, 0.2);
    EXPECT_NEAR(totale["gamma"].toDouble(), 0.1421, 0.001);
    EXPECT_NEAR(totale["duree_centrale_s"].toDouble(), 383, 3);
    const QJsonObject lunaire = a[2].toObject();
    EXPECT_EQ(lunaire["type"].toString(), "lunaire");
    EXPECT_EQ(lunaire["genre"].toString(), "pénombrale");
    EXPECT_LT(lunaire["magnitude_ombre"].toDouble(), 0);
    for (int i = 1; i < a.size(); ++i)
        EXPECT_LT(a[i - 1].toObject()["maximum"].toString(), a[i].toObject()["maximum"].toString());
}

TEST(EclipsesCli, MauvaisesDates) {
    for (const QStringList& args :
         {QStringList{"--du", "2025-02-30", "--au", "2026-01-01"},
          QStringList{"--du", "2025-01-01"}, QStringList{"--du", "2026-01-01", "--au", "2025-01-01"},
          QStringList{"--du", "1000-01-01", "--au", "2500-01-01"},
          QStringList{"--du", "5000-01-01", "--au", "5001-01-01"},
          QStringList{"--du", "abc", "--au", "2025-01-01"},
          QStringList{"--du", "2025-01-01", "--au", "2025-01-02", "de trop"}}) {
        const essai::Execution e = Lancer(QStringList{"eclipses"} + args);
        EXPECT_EQ(e.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(e.sortie.isEmpty());
        EXPECT_FALSE(e.erreurs.isEmpty());
    }
}

namespace {

// Pixels of exactly that colour.
int Compter(const QImage& image, QRgb couleur) {
    int n = 0;
    for (int j = 0; j < image.height(); ++j)
        for (int i = 0; i < image.width(); ++i) n += (image.pixel(i, j) & 0xffffff) == (couleur & 0xffffff);
    return n;
}

QImage Rendre(QTemporaryDir& dossier, const QString& date, const QString& heure, double lat,
              double lon, const QString& couches) {
    const QString fichier = dossier.filePath(date + heure.left(2) + couches + ".png");
    const essai::Execution e = LancerRender(
        {"--date", date, "--time", heure, "--lat", QString::number(lat), "--lon",
         QString::number(lon), "--layers", couches, "--dir", KALVEN_SOURCE_DIR "/data", "--out",
         fichier});
    EXPECT_EQ(e.code, 0) << e.erreurs.toStdString();
    return QImage(fichier);
}

} // namespace

// With "Nuit", the Moon totally eclipsed on 2025 September 7 is dark copper-red; in the
// penumbral eclipse of 2027 February 20 it keeps its blue; without "Nuit" it is blue always.
TEST(EclipsesCli, LaLuneRougitDansLOmbreDeLaTerre) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QRgb bleu = qRgb(0, 0, 255), cuivreSombre = qRgb(120, 40, 18), cuivre = qRgb(184, 90, 45);
    const QImage totale = Rendre(dossier, "2025-09-07", "18:12", -6, 87, "nuit");
    EXPECT_GT(Compter(totale, cuivreSombre), 3);
    EXPECT_EQ(Compter(totale, bleu), 0);
    const QImage sansNuit = Rendre(dossier, "2025-09-07", "18:12", -6, 87, "");
    EXPECT_EQ(Compter(sansNuit, cuivreSombre), 0);
    EXPECT_GT(Compter(sansNuit, bleu), 3);
    // The partial phase, three quarters of an hour before totality.
    const QImage partielle = Rendre(dossier, "2025-09-07", "16:45", -6, 87, "nuit");
    EXPECT_GT(Compter(partielle, cuivre), 3);
    const QImage penombrale = Rendre(dossier, "2027-02-20", "23:13", 10, 15, "nuit");
    EXPECT_GT(Compter(penombrale, bleu), 3);
    EXPECT_EQ(Compter(penombrale, cuivre) + Compter(penombrale, cuivreSombre), 0);
}

// Without "Nuit" the solar eclipse leaves no mark: no ring around the place of greatest
// eclipse, where with it the place is black inside a bright ring.
TEST(EclipsesCli, SansNuitNiOmbreNiAnneau) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QImage avec = Rendre(dossier, "2027-08-02", "10:07", 25.5, 33.2, "nuit");
    const QImage sans = Rendre(dossier, "2027-08-02", "10:07", 25.5, 33.2, "");
    const QImage veille = Rendre(dossier, "2027-08-01", "10:07", 25.5, 33.2, "");
    // The place is the centre of the view, a pixel left of the picture's middle.
    constexpr int ci = 266, cj = 268;
    auto anneau = [&](const QImage& image) {
        int cotes = 0;
        for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            for (int r = 3; r < 14; ++r) {
                const QRgb p = image.pixel(ci + di * r, cj + dj * r);
                if (qRed(p) + qGreen(p) + qBlue(p) > 300) {
                    ++cotes;
                    break;
                }
            }
        return cotes;
    };
    EXPECT_EQ(anneau(avec), 4);
    EXPECT_EQ(avec.pixel(ci, cj) & 0xffffff, 0u);
    EXPECT_EQ(anneau(sans), 0);
    // Nothing of the eclipse's in the picture without the night: it differs from the day
    // before's only where the bodies moved, never around the shadow's place.
    for (int j = cj - 14; j <= cj + 14; ++j)
        for (int i = ci - 14; i <= ci + 14; ++i) EXPECT_EQ(sans.pixel(i, j), veille.pixel(i, j));
}

} // namespace kalven
