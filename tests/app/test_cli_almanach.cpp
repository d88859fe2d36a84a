// kalven-cli almanach run as a process: its JSON lines, its table and its refusals.
#include "tests/commun/cli_processus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

using kalven::essai::Execution;
using kalven::essai::Lancer;

namespace {

// Paris, the first days of March 2024: no moonrise on the 1st (the Moon sets at 08:26 UT).
const QStringList Paris = {"almanach", "--date", "2024-03-01", "--lat", "48.85", "--lon", "2.35"};

// Without the world's list there is no zone: the days are UT days.
Execution SansListe(const QStringList& args) {
    qputenv("KALVEN_VILLES", "/nonexistent/cities.txt");
    const Execution r = Lancer(args);
    qunsetenv("KALVEN_VILLES");
    return r;
}

QJsonObject Objet(const QByteArray& ligne) {
    QJsonParseError err;
    const QJsonObject o = QJsonDocument::fromJson(ligne, &err).object();
    EXPECT_EQ(err.error, QJsonParseError::NoError) << ligne.toStdString();
    return o;
}

} // namespace

TEST(KalvenCliAlmanach, UneLigneJsonParJourUT) {
    for (const char* moteur : {"classique", "precis"}) {
        QStringList args = Paris + QStringList{"--jours", "3", "--json"};
        if (std::string(moteur) == "precis") args << "--precis";
        const Execution r = SansListe(args);
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        const QList<QByteArray> lignes = r.sortie.split('\n');
        ASSERT_EQ(lignes.size(), 4); // three lines and the empty rest after the last newline
        EXPECT_TRUE(lignes[3].isEmpty());
        const char* dates[3] = {"2024-03-01", "2024-03-02", "2024-03-03"};
        for (int i = 0; i < 3; ++i) {
            QJsonParseError err;
            const QJsonObject o = QJsonDocument::fromJson(lignes[i], &err).object();
            ASSERT_EQ(err.error, QJsonParseError::NoError) << lignes[i].toStdString();
            EXPECT_EQ(o.value("date").toString(), dates[i]);
            EXPECT_EQ(o.value("moteur").toString(), moteur);
            EXPECT_TRUE(o.value("zone").isNull());
            const QJsonObject soleil = o.value("corps").toObject().value("Soleil").toObject();
            const QJsonArray lever = soleil.value("lever").toArray();
            ASSERT_EQ(lever.size(), 1);
            const QString tu = lever[0].toObject().value("tu").toString();
            EXPECT_TRUE(tu.startsWith(QString(dates[i]) + "T06:")) << tu.toStdString();
            EXPECT_TRUE(tu.endsWith('Z'));
            EXPECT_TRUE(lever[0].toObject().value("legal").toString().endsWith("+00:00"));
            const QJsonArray passage = soleil.value("passage").toArray();
            ASSERT_EQ(passage.size(), 1);
            EXPECT_NEAR(passage[0].toObject().value("hauteur").toDouble(), 34, 2);
        }
        // The day without moonrise: null and its reason.
        const QJsonObject lune = QJsonDocument::fromJson(lignes[0])
                                     .object()
                                     .value("corps")
                                     .toObject()
                                     .value("Lune")
                                     .toObject();
        EXPECT_TRUE(lune.value("lever").isNull());
        EXPECT_EQ(lune.value("lever_raison").toString(), "pas_ce_jour");
        EXPECT_TRUE(lune.value("coucher").toArray()[0].toObject().value("tu").toString().startsWith(
            "2024-03-01T08:26"));
    }
}

// Paris the day its summer time ends: a local day of 25 hours from 22:00 UT, each time in the
// legal time of its instant; the city's name from --lieu or as the nearest to the point.
TEST(KalvenCliAlmanach, LeJourLocalEtLHeureLegale) {
    for (const QStringList& lieu : {QStringList{"--lieu", "Paris, FR"},
                                    QStringList{"--lat", "48.85", "--lon", "2.35"}}) {
        const Execution r = Lancer(QStringList{"almanach", "--date", "2024-10-27", "--json"} + lieu);
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        const QJsonObject o = Objet(r.sortie.trimmed());
        EXPECT_EQ(o.value("lieu").toObject().value("nom").toString(), "Paris (FR)");
        EXPECT_EQ(o.value("zone").toString(), "Europe/Paris");
        EXPECT_EQ(o.value("debut").toObject().value("tu").toString(), "2024-10-26T22:00:00Z");
        EXPECT_EQ(o.value("debut").toObject().value("legal").toString(),
                  "2024-10-27T00:00:00+02:00");
        const QJsonObject lever = o.value("corps")
                                      .toObject()
                                      .value("Soleil")
                                      .toObject()
                                      .value("lever")
                                      .toArray()[0]
                                      .toObject();
        EXPECT_TRUE(lever.value("tu").toString().startsWith("2024-10-27T06:30"));
        EXPECT_TRUE(lever.value("legal").toString().startsWith("2024-10-27T07:30"));
        EXPECT_TRUE(lever.value("legal").toString().endsWith("+01:00"));
    }
    const Execution r = Lancer({"almanach", "--date", "2024-10-27", "--lieu", "Paris, FR"});
    EXPECT_TRUE(QString::fromUtf8(r.sortie).contains(
        QString::fromUtf8("Heures légales Europe/Paris CET (TU +02:00 puis +01:00)")))
        << r.sortie.toStdString();
}

TEST(KalvenCliAlmanach, LeTableauEnFrancais) {
    const Execution r = SansListe({"almanach", "--date", "2024-06-21", "--lat", "78.2", "--lon",
                                "15.6", "--precis"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    const QString t = QString::fromUtf8(r.sortie);
    EXPECT_TRUE(t.startsWith("Almanach du 2024-06-21")) << t.toStdString();
    EXPECT_TRUE(t.contains("moteur précis"));
    const QStringList lignes = t.split('\n');
    auto ligne = [&](const char* debut) {
        for (const QString& l : lignes)
            if (l.startsWith(QString::fromUtf8(debut))) return l;
        return QString();
    };
    EXPECT_TRUE(ligne("Soleil").contains("toujours levé")) << t.toStdString();
    EXPECT_TRUE(ligne("Lune").contains("jamais levée")) << t.toStdString();
    EXPECT_TRUE(ligne("Saturne").contains("00:11")) << t.toStdString();
    EXPECT_TRUE(ligne("Crépuscule astronomique").contains("Soleil jamais sous −18°"));
    EXPECT_TRUE(ligne("Durée du jour").contains("24 h 00 min"));
}

// In the polar night the words of an absent twilight are wider than their column: they stay
// apart from the next column's words.
TEST(KalvenCliAlmanach, LesMotsLongsNeTouchentPasLaColonneSuivante) {
    const Execution r = SansListe({"almanach", "--date", "2026-12-21", "--lat", "80", "--lon", "10"});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    const QString t = QString::fromUtf8(r.sortie);
    for (const char* crepuscule : {"civil", "nautique"}) {
        const QString debut = QString::fromUtf8("Crépuscule ") + crepuscule;
        bool vue = false;
        for (const QString& l : t.split('\n'))
            if (l.startsWith(debut)) {
                vue = true;
                EXPECT_TRUE(l.contains(QString::fromUtf8("toujours sous"))) << l.toStdString();
                EXPECT_TRUE(l.contains(QString::fromUtf8("° fin Soleil"))) << l.toStdString();
            }
        EXPECT_TRUE(vue) << t.toStdString();
    }
}

TEST(KalvenCliAlmanach, ArgumentsRefuses) {
    struct Cas {
        QStringList args;
        const char* nomme;
    };
    const Cas cas[] = {
        {{"almanach", "--date", "2024-02-30"}, "2024-02-30"},
        {{"almanach", "--date", "2024-3"}, "2024-3"},
        {{"almanach", "--date", "demain"}, "demain"},
        {{"almanach", "--lat", "91"}, "91"},
        {{"almanach", "--lat", "nan"}, "nan"},
        {{"almanach", "--lon", "x"}, "x"},
        {{"almanach", "--jours", "0"}, "0"},
        {{"almanach", "--jours", "99999"}, "99999"},
        {{"almanach", "--jours", "2.5"}, "2.5"},
        {{"almanach", "--bogus"}, "bogus"},
        {{"almanach", "de trop"}, "de trop"},
        {{"almanach", "--date"}, "--date"},
        {{"almanach", "--lieu", "Nullepartville"}, "Nullepartville"},
        {{"almanach", "--lieu", "Paris", "--lat", "3"}, "--lieu"},
    };
    for (const Cas& c : cas) {
        const Execution r = Lancer(c.args);
        const std::string arg = c.args.join(' ').toStdString();
        EXPECT_EQ(r.code, 2) << arg;
        EXPECT_TRUE(r.sortie.isEmpty()) << arg;
        EXPECT_EQ(r.erreurs.count('\n'), 1) << arg << ": " << r.erreurs.toStdString();
        EXPECT_TRUE(r.erreurs.contains(c.nomme)) << arg << ": " << r.erreurs.toStdString();
    }
}
