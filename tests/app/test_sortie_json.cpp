// The JSON that kalven-cli writes without building a document: the same bytes QJsonDocument
// writes for the same values, token by token and for whole documents at the pinned dates.
#include "app/sortie_json.h"
#include "tests/commun/cli_processus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using kalven::EcrivainJson;

namespace {

// What QJsonDocument writes for an array holding this value alone, in a form.
std::string SelonQt(const QJsonValue& v, QJsonDocument::JsonFormat forme) {
    const QByteArray octets = QJsonDocument(QJsonArray{v}).toJson(forme);
    return std::string(octets.constData(), static_cast<std::size_t>(octets.size()));
}

template <class F> std::string Ecrit(EcrivainJson::Forme forme, F&& valeur) {
    std::string s;
    EcrivainJson j(s, forme);
    j.DebutTableau();
    valeur(j);
    j.FinTableau();
    return s;
}

const double Nombres[] = {0.0,
                          -0.0,
                          1,
                          -7,
                          1987,
                          100000,
                          -200000,
                          1e15,
                          9007199254740992.0,
                          1e16,
                          1.5e18,
                          9.2233720368547758e18,
                          12345678901234567890.0,
                          1e300,
                          5e-324,
                          0.1,
                          0.001,
                          0.0001,
                          0.00012,
                          3e-4,
                          1e-5,
                          -1.5e-5,
                          2446896.30625,
                          130.73660996757712,
                          -0.610222050256399,
                          1.0 / 3,
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};

const char* const Textes[] = {"",           "SOL - 001.9°  ", "a\"b",       "dos\\barre",
                              "\t\n\r\b\f", "\x01\x1f\x7f",   "Précis / é", "\"\\\""};

QJsonValue ValeurQt(double v) {
    return std::isfinite(v) ? QJsonValue(v) : QJsonValue(QJsonValue::Null);
}

// Checks that every member of `o`, nested objects member by member, appears in `ligne` as
// QJsonDocument writes it; gives the length the object takes written on one line.
std::size_t MembresCommeQt(const QJsonObject& o, const QByteArray& ligne) {
    std::size_t longueur = 2 + (o.isEmpty() ? 0 : o.size() - 1); // braces and commas
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string cle = "\"" + it.key().toStdString() + "\":";
        longueur += cle.size();
        if (it.value().isObject()) {
            longueur += MembresCommeQt(it.value().toObject(), ligne);
            continue;
        }
        const std::string valeur = SelonQt(it.value(), QJsonDocument::Compact);
        const std::string membre = cle + valeur.substr(1, valeur.size() - 2);
        EXPECT_NE(ligne.indexOf(QByteArray::fromStdString(membre)), -1) << membre;
        longueur += membre.size() - cle.size();
    }
    return longueur;
}

} // namespace

TEST(SortieJson, ChaqueNombreEtChaqueTexteCommeQJsonDocument) {
    for (const auto forme : {EcrivainJson::Forme::Ligne, EcrivainJson::Forme::Document}) {
        const auto qt =
            forme == EcrivainJson::Forme::Ligne ? QJsonDocument::Compact : QJsonDocument::Indented;
        for (const double v : Nombres) {
            SCOPED_TRACE(v);
            EXPECT_EQ(Ecrit(forme, [&](EcrivainJson& j) { j.Nombre(v); }),
                      SelonQt(ValeurQt(v), qt));
        }
        for (const char* t : Textes) {
            SCOPED_TRACE(t);
            EXPECT_EQ(Ecrit(forme, [&](EcrivainJson& j) { j.Texte(t); }),
                      SelonQt(QString::fromUtf8(t), qt));
        }
    }
}

// Objects within objects and arrays: one line keeps the order written, the document sorts
// every object's members by key as QJsonObject does.
TEST(SortieJson, ObjetsEtTableauxImbriques) {
    const auto ecrire = [](EcrivainJson& j) {
        j.DebutObjet();
        j.Champ("Zeta", 1.5);
        j.Cle("Soleil");
        j.DebutObjet();
        j.Champ("Delta", -2.0);
        j.Champ("Alpha", 0.25);
        j.FinObjet();
        j.Cle("Liste2");
        j.DebutTableau();
        j.Texte("un");
        j.DebutObjet();
        j.FinObjet();
        j.DebutTableau();
        j.FinTableau();
        j.FinTableau();
        j.Cle("Vide");
        j.DebutTableau();
        j.FinTableau();
        j.Cle("Absent");
        j.Nul();
        j.FinObjet();
    };
    const QJsonObject attendu{{"Zeta", 1.5},
                              {"Soleil", QJsonObject{{"Delta", -2.0}, {"Alpha", 0.25}}},
                              {"Liste2", QJsonArray{"un", QJsonObject{}, QJsonArray{}}},
                              {"Vide", QJsonArray{}},
                              {"Absent", QJsonValue()}};
    std::string document;
    EcrivainJson d(document, EcrivainJson::Forme::Document);
    ecrire(d);
    EXPECT_EQ(document, QJsonDocument(attendu).toJson(QJsonDocument::Indented).toStdString());

    std::string ligne;
    EcrivainJson l(ligne, EcrivainJson::Forme::Ligne);
    ecrire(l);
    EXPECT_EQ(ligne, "{\"Zeta\":1.5,\"Soleil\":{\"Delta\":-2,\"Alpha\":0.25},"
                     "\"Liste2\":[\"un\",{},[]],\"Vide\":[],\"Absent\":null}");
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(ligne)).object(), attendu);
}

// At the pinned situations, the still document is the one QJsonDocument writes for what it
// holds, and every member of every frame line is written as QJsonDocument writes it.
TEST(SortieJson, LesDocumentsDEphemAuxDatesEpinglees) {
    const QStringList situations[] = {
        {"--date", "1987-04-10", "--time", "19:21", "--lat", "43", "--lon", "2"},
        {"--date", "2000-01-21", "--time", "4:44", "--lat", "0", "--lon", "0"},
        {"--date", "2024-03-05", "--time", "7:04", "--lat", "-33.9", "--lon", "151.2", "--offset",
         "30"},
        // The place and its legal time, an object within the document.
        {"--date", "2026-03-29", "--time", "1:00", "--lieu", "Paris, US"},
    };
    for (const QStringList& options : situations) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const kalven::essai::Execution fixe =
            kalven::essai::Lancer(QStringList{"ephem", "--json"} + options);
        ASSERT_EQ(fixe.code, 0) << fixe.erreurs.toStdString();
        const QJsonDocument lu = QJsonDocument::fromJson(fixe.sortie);
        ASSERT_TRUE(lu.isObject());
        EXPECT_EQ(fixe.sortie, lu.toJson(QJsonDocument::Indented));

        const kalven::essai::Execution cadres = kalven::essai::Lancer(
            QStringList{"ephem", "--json", "--frames", "3", "--rotation", "--quiet"} + options);
        ASSERT_EQ(cadres.code, 0) << cadres.erreurs.toStdString();
        const QList<QByteArray> lignes = cadres.sortie.split('\n');
        ASSERT_EQ(lignes.size(), 4); // three lines and the end
        for (int k = 0; k < 3; ++k) {
            const QJsonObject o = QJsonDocument::fromJson(lignes[k]).object();
            ASSERT_FALSE(o.isEmpty());
            EXPECT_EQ(static_cast<std::size_t>(lignes[k].size()), MembresCommeQt(o, lignes[k]));
        }
    }
}
