// The two engines on one instant written two ways, and the precise engine asked for where it
// gives no number.
#include "tests/commun/cli_processus.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using kalven::essai::Execution;
using kalven::essai::Lancer;

QJsonObject Json(const QStringList& args) {
    const Execution r = Lancer(QStringList{"ephem", "--json"} + args);
    EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.erreurs.toStdString(), "");
    return QJsonDocument::fromJson(r.sortie).object();
}

constexpr const char* Indisponible =
    "moteur précis indisponible à cette date, moteur classique utilisé\n";

} // namespace

// A day with a fraction is the instant of its fraction: 2024-03-05.75 at 0 h is 2024-03-05 at
// 18 h, for the globe's turn (the sidereal time) as for the bodies (the Julian day). Both engines
// then agree to a fraction of a second of time (the precise engine's apparent sidereal time
// against the classical series).
TEST(KalvenCliPrecis, UnJourFractionnaireDonneLeMemeTempsSideralAuxDeuxMoteurs) {
    struct Cas {
        QStringList fraction, heure;
    };
    const Cas cas[] = {
        {{"--date", "2024-03-05.75", "--time", "0:00"}, {"--date", "2024-03-05", "--time", "18:00"}},
        {{"--date", "2024-03-05.5", "--time", "6:00"}, {"--date", "2024-03-05", "--time", "18:00"}},
        {{"--date", "1987-04-10.25", "--time", "1:30"}, {"--date", "1987-04-10", "--time", "7:30"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fraction.join(' ').toStdString());
        double temps[2] = {};
        for (int precis = 0; precis < 2; ++precis) {
            const QStringList moteur = precis ? QStringList{"--precis"} : QStringList{};
            const QJsonObject a = Json(c.fraction + moteur);
            const QJsonObject b = Json(c.heure + moteur);
            EXPECT_EQ(a["Moteur"].toString(), precis ? "precis" : "classique");
            EXPECT_DOUBLE_EQ(a["JourJulien"].toDouble(), b["JourJulien"].toDouble());
            EXPECT_NEAR(a["TempsSideral"].toDouble(), b["TempsSideral"].toDouble(), 1e-9);
            EXPECT_NEAR(a["AngleSideral"].toDouble(), b["AngleSideral"].toDouble(), 1e-7);
            temps[precis] = a["TempsSideral"].toDouble();
        }
        EXPECT_NEAR(temps[0], temps[1], 1e-3); // 3.6 s of time
    }
}

// Outside its range the precise engine is replaced by the classical one, and standard error says
// so in one line; within it nothing is said.
TEST(KalvenCliPrecis, HorsDeSaPorteeLeMoteurPrecisEstSignale) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString image = dossier.filePath("globe.png");
    struct Cas {
        QStringList args;
        const char* commande;
        bool signale;
    };
    const Cas cas[] = {
        {{"ephem", "--date", "3000000-01-01", "--precis"}, "ephem", true},
        {{"ephem", "--json", "--date", "3000000-01-01", "--precis"}, "ephem", true},
        {{"render", "--date", "3000000-01-01", "--precis", "--out", image}, "render", true},
        {{"ephem", "--date", "2024-03-05", "--precis"}, "ephem", false},
        {{"ephem", "--date", "3000000-01-01"}, "ephem", false},
        {{"render", "--date", "2024-03-05", "--precis", "--out", image}, "render", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Execution r = Lancer(c.args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.erreurs.toStdString(),
                  c.signale ? std::string("kalven-cli ") + c.commande + " : " + Indisponible
                            : std::string());
        if (c.args.contains("--json")) {
            EXPECT_EQ(QJsonDocument::fromJson(r.sortie).object()["Moteur"].toString(),
                      "classique");
        }
    }
}
