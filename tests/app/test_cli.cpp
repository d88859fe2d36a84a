// kalven-cli ephem run as a process: its JSON, its text and its refusals.
#include "astro/ephemerides.h"
#include "astro/ligneephem.h"
#include "tests/commun/cli_processus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

using namespace kalven;

namespace {

using essai::Execution;
using essai::Lancer;

QJsonObject LancerJson(const QStringList& args) {
    const Execution r = Lancer(args);
    EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(r.sortie, &err);
    EXPECT_EQ(err.error, QJsonParseError::NoError) << err.errorString().toStdString();
    EXPECT_TRUE(doc.isObject());
    return doc.object();
}

// The same pass in this process: the first one after start-up, window maximized.
Ephemerides Passe(const char* jour, const char* mois, const char* annee, const char* heure,
                  const char* minute, double phi, double lambda) {
    EntreePasse entree;
    entree.Jour = jour;
    entree.Mois = mois;
    entree.Annee = annee;
    entree.Heure = heure;
    entree.Minute = minute;
    entree.Phi = phi;
    entree.Lambda = lambda;
    Ephemerides e;
    CalculEphemerides(entree, e);
    return e;
}

} // namespace

TEST(KalvenCliEphem, Json) {
    const QJsonObject o = LancerJson(
        {"ephem", "--date", "2000-01-01", "--time", "12:00", "--lat", "0", "--lon", "0", "--json"});
    EXPECT_EQ(o.value("JourJulien").toDouble(), 2451545);
    const QJsonArray liste = o.value("Liste2").toArray();
    ASSERT_EQ(liste.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(liste[i].toString().startsWith(QString::fromUtf8(Astres[i].Cle.data(), 3)));
    EXPECT_TRUE(liste[0].toString().startsWith(QString::fromUtf8("SOL - 001.9°  ")));

    // The numbers keep every digit of the pass: the same doubles as computed here.
    const Ephemerides e = Passe("1", "1", "2000", "12", "0", 0, 0);
    EXPECT_EQ(o.value("TempsSideral").toDouble(), e.TempsSideral);
    EXPECT_EQ(o.value("AlphaSoleil").toDouble(), e.Soleil.AlphaSoleil);
    EXPECT_EQ(o.value("DistanceLuneKm").toDouble(), e.Lune.DistanceLuneKm);
    EXPECT_EQ(o.value("LatitudeLune").toDouble(), e.Lune.LatitudeLune);
    EXPECT_EQ(o.value("DistZenSaturne").toDouble(), e.Saturne.DistZenithale);
    EXPECT_EQ(o.value("SigneZodiaque").toString().toStdString(), e.Lune.SigneZodiaque);

    // The labels of that pass: the Moon is far from a node, so its label stays hidden.
    EXPECT_EQ(o.value("Etiquette15").toString(), "12h 00mn ");
    EXPECT_TRUE(o.value("Etiquette20").isNull());
    EXPECT_TRUE(o.value("Etiquette19").isString());
    EXPECT_TRUE(o.value("Etiquette22").isString());
    EXPECT_TRUE(o.value("Etiquette21").isString());
}

TEST(KalvenCliEphem, AnneesNegativesEtDecalage) {
    // -4712 January 1 at 12 h is the origin of the Julian days.
    EXPECT_EQ(LancerJson({"ephem", "--date", "-4712-01-01", "--time", "12:00", "--json"})
                  .value("JourJulien")
                  .toDouble(),
              0);
    // 24 hours of offset land on the next day.
    const QJsonObject decale =
        LancerJson({"ephem", "--date", "2000-01-01", "--time", "0:00", "--offset", "24", "--json"});
    EXPECT_EQ(decale.value("JourJulien").toDouble(), 2451545.5);
    EXPECT_EQ(decale.value("JourCalendrier").toDouble(), 2);
}

TEST(KalvenCliEphem, TexteDuPanneau) {
    // East longitude on the command line, west longitude in the program.
    const Execution r = Lancer(
        {"ephem", "--date", "1999-03-05", "--time", "7:04", "--lat", "48.8", "--lon", "2.35"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_TRUE(r.erreurs.isEmpty());
    const QStringList lignes = QString::fromUtf8(r.sortie).split('\n');
    ASSERT_EQ(lignes.size(), 12) << r.sortie.constData(); // 11 lines and the final newline
    EXPECT_EQ(lignes[0].toStdString(), EnTeteListe);
    const auto attendues = LignesListe2(Passe("5", "3", "1999", "7", "4", 48.8, -2.35));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(lignes[1 + i].toStdString(), attendues[i]);
    // Local mean time at 2.35° east: 7 h 04 + 9.4 min.
    EXPECT_EQ(lignes[8], "Heure Locale 07h 13mn ");
    EXPECT_FALSE(lignes[9].isEmpty());  // the Moon line
    EXPECT_FALSE(lignes[10].isEmpty()); // the phase line
    EXPECT_TRUE(lignes[11].isEmpty());
}

TEST(KalvenCliEphem, ArgumentsRefuses) {
    struct Cas {
        QStringList args;
        const char* nomme; // what the error line must name
    };
    const Cas cas[] = {
        {{"ephem", "--lat", "abc"}, "abc"},
        {{"ephem", "--bogus"}, "bogus"},
        {{"ephem", "--lon", "1e400"}, "1e400"},
        {{"ephem", "--date", "2000-13"}, "2000-13"},
        {{"ephem", "--date", "2000-01-0x1"}, "2000-01-0x1"},
        {{"ephem", "--time", "12"}, "12"},
        {{"ephem", "--offset", "nan"}, "nan"},
        {{"ephem", "de trop"}, "de trop"},
        {{"ephem", "--lat"}, "--lat"},
        {{"inconnue"}, "inconnue"},
        {{}, "usage"},
    };
    for (const Cas& c : cas) {
        const Execution r = Lancer(c.args);
        const std::string arg = c.args.join(' ').toStdString();
        EXPECT_EQ(r.code, 2) << arg;
        EXPECT_TRUE(r.sortie.isEmpty()) << arg;
        EXPECT_EQ(r.erreurs.count('\n'), 1) << arg << ": " << r.erreurs.toStdString();
        EXPECT_TRUE(r.erreurs.endsWith('\n')) << arg;
        EXPECT_TRUE(r.erreurs.contains(c.nomme)) << arg << ": " << r.erreurs.toStdString();
    }
}
