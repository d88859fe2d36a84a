// kalven-cli lieu: the cities that match a name, the zone and legal time of a point, and what
// it says when the name is unknown or the list is missing.
#include "../commun/cli_processus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>

using kalven::essai::Execution;
using kalven::essai::Lancer;

namespace {

Execution SansListe(const QStringList& args) {
    return Lancer(args, {.dansLeFils = [] { ::setenv("KALVEN_VILLES", "/nonexistent/cities.txt", 1); }});
}

} // namespace

TEST(CliLieu, LesVillesDUnNomLaMeilleureDAbord) {
    Execution r = Lancer({"lieu", "Toulouse"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_TRUE(r.sortie.startsWith("Toulouse\tFR\t43.60426\t1.44367\tEurope/Paris\t")) << r.sortie.constData();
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
    const Execution r = SansListe({"lieu", "--lat", "48.85", "--lon", "2.35", "--date",
                                   "2026-03-29", "--time", "12:00"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie.toStdString(), "UTC  2026-03-29 12:00 UTC  UTC+00:00\n");
    EXPECT_EQ(r.erreurs.count('\n'), 1);
}
