// kalven-cli lieu: the cities that match a name, the zone and legal time of a point, and what
// it says when the name is unknown or the list is missing.
#include "../commun/cli_processus.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kalven::essai::Execution;
using kalven::essai::Lancer;

namespace {

// kalven-cli with the world's list named somewhere it is not.
Execution SansListe(const QStringList& args) {
    qputenv("KALVEN_VILLES", "/nonexistent/cities.txt");
    const Execution r = Lancer(args);
    qunsetenv("KALVEN_VILLES");
    return r;
}

} // namespace

TEST(CliLieu, LesVillesDUnNomLaMeilleureDAbord) {
    Execution r = Lancer({"lieu", "Toulouse"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_TRUE(r.sortie.startsWith("Toulouse\tFR\t43.60426\t1.44367\tEurope/Paris\t"))
        << r.sortie.constData();
    r = Lancer({"lieu", "Paris,", "US"});
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.sortie.startsWith("Paris\tUS\t33.66094\t-95.55551\tAmerica/Chicago\t"));
    EXPECT_FALSE(r.sortie.contains("\tFR\t"));

    r = Lancer({"lieu", "--json", "saint", "etienne"});
    ASSERT_EQ(r.code, 0);
    const QJsonArray villes = QJsonDocument::fromJson(r.sortie).array();
    ASSERT_GE(villes.size(), 2);
    const QJsonObject premiere = villes.first().toObject();
    EXPECT_EQ(premiere["Nom"].toString(), QString::fromUtf8("Saint-Étienne"));
    EXPECT_EQ(premiere["Pays"].toString(), "FR");
    EXPECT_DOUBLE_EQ(premiere["Latitude"].toDouble(), 45.43389);
    EXPECT_DOUBLE_EQ(premiere["Longitude"].toDouble(), 4.39);
    EXPECT_EQ(premiere["Zone"].toString(), "Europe/Paris");
    EXPECT_GT(premiere["Population"].toDouble(), villes.last().toObject()["Population"].toDouble());
}

TEST(CliLieu, LeFuseauEtLHeureLegaleDUnPoint) {
    const struct {
        QStringList args;
        const char* ligne;
    } cas[] = {
        {{"--lat", "48.85", "--lon", "2.35", "--date", "2026-03-29", "--time", "0:59"},
         "Europe/Paris  2026-03-29 01:59 CET  UTC+01:00  (Paris, FR)\n"},
        {{"--lat", "48.85", "--lon", "2.35", "--date", "2026-03-29", "--time", "1:00"},
         "Europe/Paris  2026-03-29 03:00 CEST  UTC+02:00  (Paris, FR)\n"},
        {{"--lat", "0", "--lon", "-30", "--date", "2026-03-29", "--time", "1:00"},
         "UTC-2  2026-03-28 23:00 UTC-2  UTC-02:00\n"},
    };
    for (const auto& c : cas) {
        const Execution r = Lancer(QStringList{"lieu"} + c.args);
        EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
        EXPECT_EQ(r.sortie.toStdString(), c.ligne);
    }
    const Execution r = Lancer({"lieu", "--json", "--lat", "27.7", "--lon", "85.32", "--date",
                                "2026-03-29", "--time", "00:00"});
    ASSERT_EQ(r.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.sortie).object();
    EXPECT_EQ(o["Zone"].toString(), "Asia/Kathmandu");
    EXPECT_EQ(o["DecalageUTC"].toInt(), 20700);
    EXPECT_EQ(o["HeureLegale"].toString(), "2026-03-29 05:45");
}

TEST(CliLieu, UnNomInconnuUneListeAbsenteOuUneOptionFautiveUneLigneEtLeCode2) {
    const struct {
        Execution r;
        const char* message;
    } cas[] = {
        {Lancer({"lieu", "Xyzzyville"}), "lieu inconnu : Xyzzyville"},
        {Lancer({"lieu"}), "nom de lieu manquant"},
        {Lancer({"lieu", "--lat", "95", "--lon", "0"}), "latitude invalide"},
        {Lancer({"lieu", "--lat", "10"}), "--lat et --lon"},
        {Lancer({"lieu", "--lat", "1", "--lon", "1", "--date", "2026-02-30"}), "date invalide"},
        {SansListe({"lieu", "Paris"}), "/nonexistent/cities.txt"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(c.r.code, 2) << c.message;
        EXPECT_TRUE(c.r.sortie.isEmpty()) << c.message;
        EXPECT_EQ(c.r.erreurs.count('\n'), 1) << c.r.erreurs.toStdString();
        EXPECT_TRUE(c.r.erreurs.contains(c.message)) << c.r.erreurs.toStdString();
    }
    // A point without the list still has its nautical zone, with the reason said once.
    const Execution r = SansListe(
        {"lieu", "--lat", "48.85", "--lon", "2.35", "--date", "2026-03-29", "--time", "12:00"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie.toStdString(), "UTC  2026-03-29 12:00 UTC  UTC+00:00\n");
    EXPECT_EQ(r.erreurs.count('\n'), 1);
}

// --lieu: the city's exact coordinates in place of --lat and --lon; ephem's JSON gains the
// object "Lieu" and nothing else.
TEST(CliLieu, LOptionLieuVautLesCoordonneesDeLaVille) {
    const QStringList instant{"--date", "2026-03-29", "--time", "1:00"};
    const QStringList parNom{"--lieu", "Paris, US"};
    const QStringList parCoordonnees{"--lat", "33.66094", "--lon", "-95.55551"};

    Execution nom = Lancer(QStringList{"ephem", "--json"} + parNom + instant);
    const Execution coordonnees = Lancer(QStringList{"ephem", "--json"} + parCoordonnees + instant);
    ASSERT_EQ(nom.code, 0) << nom.erreurs.toStdString();
    ASSERT_EQ(coordonnees.code, 0);
    QJsonObject avecLieu = QJsonDocument::fromJson(nom.sortie).object();
    const QJsonObject lieu = avecLieu.take("Lieu").toObject();
    EXPECT_EQ(avecLieu, QJsonDocument::fromJson(coordonnees.sortie).object());
    EXPECT_EQ(lieu["Nom"].toString(), "Paris");
    EXPECT_EQ(lieu["Pays"].toString(), "US");
    EXPECT_DOUBLE_EQ(lieu["Latitude"].toDouble(), 33.66094);
    EXPECT_DOUBLE_EQ(lieu["Longitude"].toDouble(), -95.55551);
    EXPECT_EQ(lieu["Zone"].toString(), "America/Chicago");
    // Central daylight time since 2026-03-08.
    EXPECT_EQ(lieu["HeureLegale"].toString(), "2026-03-28 20:00");
    EXPECT_EQ(lieu["Abreviation"].toString(), "CDT");
    EXPECT_EQ(lieu["DecalageUTC"].toInt(), -18000);

    // Each frame of a table gets its place, with the legal time of its own instant: Toulouse
    // across the change to summer time.
    const QStringList table{"ephem", "--json", "--quiet",    "--frames", "3",   "--step",
                            "1/2",   "--date", "2026-03-29", "--time",   "0:00"};
    nom = Lancer(table + QStringList{"--lieu", "Toulouse"});
    const Execution tableCoordonnees =
        Lancer(table + QStringList{"--lat", "43.60426", "--lon", "1.44367"});
    ASSERT_EQ(nom.code, 0) << nom.erreurs.toStdString();
    const QList<QByteArray> lignes = nom.sortie.trimmed().split('\n');
    const QList<QByteArray> lignesCoordonnees = tableCoordonnees.sortie.trimmed().split('\n');
    ASSERT_EQ(lignes.size(), 3);
    ASSERT_EQ(lignesCoordonnees.size(), 3);
    const char* heures[] = {"2026-03-29 01:00", "2026-03-29 01:30", "2026-03-29 03:00"};
    for (int k = 0; k < 3; ++k) {
        QJsonObject cadre = QJsonDocument::fromJson(lignes[k]).object();
        EXPECT_EQ(cadre.take("Lieu").toObject()["HeureLegale"].toString(), heures[k]);
        EXPECT_EQ(cadre, QJsonDocument::fromJson(lignesCoordonnees[k]).object());
    }

    nom = Lancer(QStringList{"ephem"} + parNom + instant);
    EXPECT_EQ(nom.code, 0);
    EXPECT_EQ(nom.sortie, Lancer(QStringList{"ephem"} + parCoordonnees + instant).sortie);

    // A folder of this run's own, so that runs side by side do not write the same files.
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString image1 = dossier.filePath("lieu_nom.png"),
                  image2 = dossier.filePath("lieu_coord.png");
    ASSERT_EQ(Lancer(QStringList{"render", "--out", image1} + parNom + instant).code, 0);
    ASSERT_EQ(Lancer(QStringList{"render", "--out", image2} + parCoordonnees + instant).code, 0);
    QFile f1(image1), f2(image2);
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly) && f2.open(QIODevice::ReadOnly));
    EXPECT_EQ(f1.readAll(), f2.readAll());
    f1.remove(); // the failed renders below must leave no file behind

    const struct {
        Execution r;
        const char* message;
    } erreurs[] = {
        {Lancer({"ephem", "--lieu", "Xyzzyville"}),
         "kalven-cli ephem : lieu inconnu : Xyzzyville\n"},
        {Lancer({"render", "--out", image1, "--lieu", "Xyzzyville"}),
         "kalven-cli render : lieu inconnu : Xyzzyville\n"},
        {Lancer({"ephem", "--lieu", "Paris", "--lon", "2"}),
         "kalven-cli ephem : --lieu remplace --lat et --lon\n"},
        {SansListe({"ephem", "--lieu", "Paris"}), "kalven-cli ephem : aucun lieu : la liste des "
                                                  "villes /nonexistent/cities.txt est illisible "
                                                  "(fichier ou dossier introuvable)\n"},
    };
    for (const auto& e : erreurs) {
        EXPECT_EQ(e.r.code, 2) << e.message;
        EXPECT_TRUE(e.r.sortie.isEmpty()) << e.message;
        EXPECT_EQ(e.r.erreurs.toStdString(), e.message);
    }
    EXPECT_FALSE(QFile::exists(image1));
}
