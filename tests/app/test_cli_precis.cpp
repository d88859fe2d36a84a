// kalven-cli with and without --precis: the classical outputs kept byte for byte, the precise
// engine's values in the JSON, the list lines and the picture.
#include "astro/ephemerides.h"
#include "astro/ligneephem.h"
#include "render/surfaceqt.h"
#include "tests/commun/cli_processus.h"
#include "vue/rafraichissement.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using namespace kalven;

namespace {

using essai::Execution;
using essai::Lancer;

QJsonObject Json(const QByteArray& texte) {
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(texte, &err);
    EXPECT_EQ(err.error, QJsonParseError::NoError) << err.errorString().toStdString();
    return doc.object();
}

QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
    return f.readAll();
}

const QString References = QStringLiteral(KALVEN_SOURCE_DIR "/tests/app/references/");

// The situations of the reference files, as the command line takes them and as the date boxes
// then hold them.
struct Situation {
    const char* fichier;
    QStringList options;
    const char *jour, *mois, *annee, *heure, *minute;
    double Phi, Lambda, decalage;
};
const Situation Situations[] = {
    {"ephem_1987-04-10",
     {"--date", "1987-04-10", "--time", "19:21", "--lat", "43", "--lon", "2"},
     "10",
     "04",
     "1987",
     "19",
     "21",
     43,
     -2,
     0},
    {"ephem_2000-01-21",
     {"--date", "2000-01-21", "--time", "4:44", "--lat", "0", "--lon", "0"},
     "21",
     "01",
     "2000",
     "4",
     "44",
     0,
     0,
     0},
    {"ephem_2024-03-05",
     {"--date", "2024-03-05", "--time", "7:04", "--lat", "-33.9", "--lon", "151.2", "--offset",
      "30"},
     "05",
     "03",
     "2024",
     "7",
     "04",
     -33.9,
     -151.2,
     30},
};

// The pass the command runs, in this process.
Ephemerides Passe(const Situation& s, bool precis) {
    EntreePasse entree;
    entree.Jour = s.jour;
    entree.Mois = s.mois;
    entree.Annee = s.annee;
    entree.Heure = s.heure;
    entree.Minute = s.minute;
    entree.Phi = s.Phi;
    entree.Lambda = s.Lambda;
    entree.DecalageHeures = s.decalage;
    entree.MoteurDemande = MoteurChoisi(precis);
    Ephemerides e;
    CalculEphemerides(entree, e);
    return e;
}

// The one line the classical JSON has gained since the reference files were written.
const QByteArray LigneMoteurClassique = "    \"Moteur\": \"classique\",\n";

} // namespace

// Without --precis, kalven-cli ephem writes exactly what it wrote before the precise engine
// existed. The files under tests/app/references/ are this program's own output at those three
// situations, text and JSON, saved from the build that preceded the engine's switch; the JSON
// has since gained one line, "Moteur": "classique", and nothing else.
TEST(CliPrecis, SansLOptionLesSortiesSontCellesDAvant) {
    for (const Situation& s : Situations) {
        SCOPED_TRACE(s.fichier);
        const Execution texte = Lancer(QStringList{"ephem"} + s.options);
        ASSERT_EQ(texte.code, 0) << texte.erreurs.toStdString();
        EXPECT_EQ(texte.sortie, Lire(References + s.fichier + ".txt"));

        const Execution json = Lancer(QStringList{"ephem"} + s.options + QStringList{"--json"});
        ASSERT_EQ(json.code, 0) << json.erreurs.toStdString();
        QByteArray sansMoteur = json.sortie;
        const qsizetype ligne = sansMoteur.indexOf(LigneMoteurClassique);
        ASSERT_GE(ligne, 0);
        sansMoteur.remove(ligne, LigneMoteurClassique.size());
        EXPECT_EQ(sansMoteur.indexOf("\"Moteur\""), -1);
        EXPECT_EQ(sansMoteur.indexOf("\"DeltaT\""), -1);
        EXPECT_EQ(sansMoteur, Lire(References + s.fichier + ".json"));
    }
}

// With --precis the JSON has the same names, the engine's values, "Moteur": "precis" and ΔT;
// the list lines are written from the engine's places, and at these instants some of them
// show it at the list's own precision.
TEST(CliPrecis, LeJsonEtLaListeDuMoteurPrecis) {
    for (const Situation& s : Situations) {
        SCOPED_TRACE(s.fichier);
        const Execution classique =
            Lancer(QStringList{"ephem"} + s.options + QStringList{"--json"});
        const Execution precis =
            Lancer(QStringList{"ephem"} + s.options + QStringList{"--json", "--precis"});
        ASSERT_EQ(precis.code, 0) << precis.erreurs.toStdString();
        const QJsonObject c = Json(classique.sortie), p = Json(precis.sortie);

        QStringList attendues = c.keys();
        attendues.append("DeltaT");
        attendues.sort();
        EXPECT_EQ(p.keys(), attendues);
        EXPECT_EQ(c.value("Moteur").toString(), "classique");
        EXPECT_EQ(p.value("Moteur").toString(), "precis");

        const Ephemerides e = Passe(s, true);
        ASSERT_EQ(e.MoteurEmploye, Moteur::Precis);
        EXPECT_EQ(p.value("JourJulien").toDouble(), e.JourJulien);
        EXPECT_EQ(p.value("DeltaT").toDouble(), e.DeltaT);
        EXPECT_GT(e.DeltaT, 50); // 1987 to 2024: 55 to 70 s
        EXPECT_LT(e.DeltaT, 75);
        EXPECT_EQ(p.value("TempsSideral").toDouble(), e.TempsSideral);
        EXPECT_EQ(p.value("AlphaSoleil").toDouble(), e.Soleil.AlphaSoleil);
        EXPECT_EQ(p.value("DeltaLune").toDouble(), e.Lune.DeltaLune);
        EXPECT_EQ(p.value("DistanceLuneKm").toDouble(), e.Lune.DistanceLuneKm);
        EXPECT_EQ(p.value("AlphaSaturne").toDouble(), e.Saturne.Alpha);
        EXPECT_EQ(p.value("DeltaMercure").toDouble(), e.Mercure.Delta);
        EXPECT_EQ(p.value("PhaseLune").toDouble(), c.value("PhaseLune").toDouble());
        EXPECT_NE(p.value("AlphaJupiter").toDouble(), c.value("AlphaJupiter").toDouble());

        const std::array<std::string, 7> lignes = LignesListe2(e);
        const QJsonArray liste = p.value("Liste2").toArray(),
                         listeClassique = c.value("Liste2").toArray();
        ASSERT_EQ(liste.size(), 7);
        int differentes = 0;
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(liste[k].toString().toStdString(), lignes[k]) << k;
            differentes += liste[k] != listeClassique[k];
        }
        EXPECT_GE(differentes, 1);
    }
}

// The picture of render --precis is the refresh's with "Précis" ticked, and it is not the
// classical one: the bodies' markers stand where the engine puts them.
TEST(CliPrecis, LImageSuitLaCase) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QStringList situation{
        "--date", "2000-01-21", "--time", "4:44",  "--lat",
        "0",      "--lon",      "0",      "--dir", QStringLiteral(KALVEN_SOURCE_DIR "/data")};
    auto rendre = [&](const QString& nom, const QStringList& plus) {
        const QString png = dossier.filePath(nom);
        const Execution r = Lancer(QStringList{"render", "--out", png} + situation + plus);
        EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
        return QImage(png).convertToFormat(QImage::Format_ARGB32);
    };
    const QImage classique = rendre("classique.png", {});
    const QImage precise = rendre("precis.png", {"--precis"});
    ASSERT_FALSE(classique.isNull());
    ASSERT_EQ(classique.size(), precise.size());
    EXPECT_NE(classique, precise);

    auto dansLeProcessus = [](bool coche) {
        Rafraichissement r(KALVEN_SOURCE_DIR "/data");
        SurfaceQt image(537, 537);
        Controles c;
        c.Instant.Jour = "21";
        c.Instant.Mois = "01";
        c.Instant.Annee = "2000";
        c.Instant.Heure = "4";
        c.Instant.Minute = "44";
        c.DefilementV3 = 0;
        c.DefilementH1 = 0;
        c[Interrupteur::Precis] = coche;
        r.Commencer(c, image);
        EXPECT_EQ(r.Ephem().MoteurEmploye, MoteurChoisi(coche));
        return image.Image().convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_EQ(precise, dansLeProcessus(true));
    EXPECT_EQ(classique, dansLeProcessus(false));
}

// Both commands say what the option does.
TEST(CliPrecis, LAideNommeLOption) {
    for (const char* commande : {"ephem", "render"}) {
        const Execution r = Lancer({commande, "--help"});
        ASSERT_EQ(r.code, 0) << commande;
        const QString aide = QString::fromUtf8(r.sortie);
        EXPECT_TRUE(aide.contains("--precis")) << commande;
        EXPECT_TRUE(aide.contains(QString::fromUtf8("moteur précis"))) << commande;
    }
}
