// The command line's numbers at their accepted extremes: latitudes past the poles, longitudes of
// a whole turn, signed times, fractional steps, and the clock's half seconds.
#include "astro/ephemerides.h"
#include "tests/commun/cli_processus.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <gtest/gtest.h>

#include <string>

using namespace kalven;

namespace {

using essai::Execution;
using essai::Lancer;

QJsonObject Json(const QStringList& args) {
    const Execution r = Lancer(QStringList{"ephem", "--json", "--date", "2024-03-05"} + args);
    EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
    return QJsonDocument::fromJson(r.sortie).object();
}

// One JSON object per frame.
QList<QJsonObject> Images(const QStringList& args) {
    const Execution r = Lancer(QStringList{"ephem", "--json", "--date", "2024-03-05", "--time",
                                           "0:00"} +
                               args);
    EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
    QList<QJsonObject> images;
    for (const QByteArray& ligne : r.sortie.split('\n'))
        if (!ligne.isEmpty()) images.append(QJsonDocument::fromJson(ligne).object());
    return images;
}

} // namespace

// The view may pass a pole, so the place may too: a latitude or a longitude up to a whole turn
// either way is taken as given and computed with; beyond that it is refused.
TEST(KalvenCliBornes, LatitudesEtLongitudesJusquAUnTour) {
    struct Cas {
        double lat, lon;
    };
    const Cas acceptes[] = {{120, 0}, {-120, 0}, {90.5, 0}, {-91, 0},  {360, 0},
                            {-360, 0}, {45, 360}, {45, -360}, {45, 270}, {-180, -200}};
    for (const Cas& c : acceptes) {
        SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.lon));
        const QJsonObject o = Json({"--time", "12:00", "--lat", QString::number(c.lat), "--lon",
                                    QString::number(c.lon)});
        EntreePasse entree;
        entree.Jour = "5";
        entree.Mois = "3";
        entree.Annee = "2024";
        entree.Heure = "12";
        entree.Minute = "0";
        entree.Phi = c.lat;
        entree.Lambda = -c.lon;
        Ephemerides e;
        CalculEphemerides(entree, e);
        EXPECT_DOUBLE_EQ(o["DistZenSoleil"].toDouble(),
                         e.Soleil.DistZenSoleil);
        EXPECT_DOUBLE_EQ(o["AzimutLune"].toDouble(), e.Lune.AzimutLune);
    }
    for (const char* refuse : {"360.5", "-360.01", "1e9"}) {
        SCOPED_TRACE(refuse);
        EXPECT_EQ(Lancer({"ephem", "--lat", refuse}).code, 2);
        EXPECT_EQ(Lancer({"ephem", "--lon", refuse}).code, 2);
    }
}

// Each field of the time carries its own sign, as a time box would.
TEST(KalvenCliBornes, HeuresSignees) {
    struct Cas {
        QStringList args;
        double heureDecimale;
    };
    const Cas cas[] = {
        {{"--time", "-1:30"}, -0.5},
        {{"--time=-1:30"}, -0.5},
        {{"--time", "+1:30"}, 1.5},
        {{"--time", "1:-30"}, 0.5},
        {{"--time", "-0:-15"}, -0.25},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_DOUBLE_EQ(Json(c.args)["HeureDecimale"].toDouble(), c.heureDecimale);
    }
    EXPECT_EQ(Lancer({"ephem", "--time", "--1:30"}).code, 2);
}

// A fractional step is numerator over denominator: frame k is k times that many hours after the
// start, which its instant and its clock show.
TEST(KalvenCliBornes, LesPasFractionnairesDonnentLesInstantsDesImages) {
    struct Cas {
        const char* pas;
        double heures;
        const char* horloge2; // the picture's clock at frame 2
    };
    const Cas cas[] = {
        {"1/60", 1.0 / 60, "05/03/2024 à:00 h 02 mn 00"},
        {"6/60", 6.0 / 60, "05/03/2024 à:00 h 12 mn 00"},
        {"3/2", 1.5, "05/03/2024 à:03 h 00 mn 00"},
        {"-1/4", -0.25, "04/03/2024 à:23 h 30 mn 00"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.pas);
        const QList<QJsonObject> images = Images({"--frames", "3", "--step", c.pas});
        ASSERT_EQ(images.size(), 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(images[k]["Image"].toInt(), k);
            EXPECT_NEAR(images[k]["HeureDecimale"].toDouble(), k * c.heures, 1e-12);
            EXPECT_NEAR(images[k]["JourJulien"].toDouble(), 2460374.5 + k * c.heures / 24, 1e-9);
        }
        EXPECT_EQ(images[2]["Texte7"].toString().toStdString(), c.horloge2);
    }
}

// The clock's seconds of an instant that falls on a half second go to the even second: half a
// second after midnight reads 00, a second and a half reads 02.
TEST(KalvenCliBornes, LesDemiSecondesVontALaSecondePaire) {
    const QList<QJsonObject> images = Images({"--frames", "3", "--step", "1/7200"});
    ASSERT_EQ(images.size(), 3);
    EXPECT_EQ(images[0]["Texte7"].toString().toStdString(), "05/03/2024 à:00 h 00 mn 00");
    EXPECT_EQ(images[1]["Texte7"].toString().toStdString(), "05/03/2024 à:00 h 00 mn 00");
    EXPECT_EQ(images[2]["Texte7"].toString().toStdString(), "05/03/2024 à:00 h 00 mn 01");
    const Execution texte = Lancer({"ephem", "--frames", "2", "--step", "1/7200", "--date",
                                    "2024-03-05", "--time", "0:00"});
    ASSERT_EQ(texte.code, 0);
    EXPECT_TRUE(texte.sortie.split('\n')[1].endsWith("00 h 00 mn 00")) << texte.sortie.data();
}
