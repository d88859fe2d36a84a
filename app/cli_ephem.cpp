// kalven-cli ephem: the ephemeris panel of the first still refresh after start-up (window
// maximized), for an instant and a place given on the command line, as text or as JSON.
#include "app/cli.h"
#include "app/cli_situation.h"

#include "astro/ephemerides.h"
#include "astro/ligneephem.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

using namespace kalven;

namespace {

// Design captions of the labels, what they show until a pass writes them.
constexpr std::string_view LegendeEtiquette15 = "Etiquette15";
constexpr std::string_view LegendeEtiquette20 = "Noeud Lunaire";

void Erreur(const QString& message) {
    ErreurCommande("ephem", message);
}

// The panel after the pass, each label with the text it shows (its design caption until a
// pass writes it).
struct Panneau {
    std::array<std::string, 7> Liste2;
    std::string Etiquette15, Etiquette19, Etiquette22, Etiquette21;
    std::optional<std::string> Etiquette20; // empty while the label is hidden
};

Panneau PanneauApresPasse(const Ephemerides& ephem, const TextesPasse& textes) {
    Panneau p;
    p.Liste2 = LignesListe2(ephem);
    p.Etiquette15 = textes.Etiquette15.value_or(std::string(LegendeEtiquette15));
    p.Etiquette19 = textes.Etiquette19.value_or("");
    p.Etiquette22 = textes.Etiquette22.value_or("");
    p.Etiquette21 = textes.Etiquette21.value_or(""); // the refresh empties it first
    if (textes.Etiquette20Visible.value_or(false))
        p.Etiquette20 = textes.Etiquette20.value_or(std::string(LegendeEtiquette20));
    return p;
}

void EcrireTexte(const Panneau& p) {
    std::string sortie;
    sortie += EnTeteListe;
    sortie += '\n';
    for (const std::string& ligne : p.Liste2)
        sortie += ligne + '\n';
    sortie += "Heure Locale " + p.Etiquette15 + '\n';
    sortie += p.Etiquette19 + '\n';
    sortie += p.Etiquette22 + '\n';
    std::fwrite(sortie.data(), 1, sortie.size(), stdout);
}

// A number with no JSON form (not finite) is written null.
QJsonValue NombreJson(double valeur) {
    return std::isfinite(valeur) ? QJsonValue(valeur) : QJsonValue(QJsonValue::Null);
}

QJsonValue TexteJson(const std::string& texte) {
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

// Every value of the pass, under its name, then the panel.
void EcrireJson(const Ephemerides& e, const Panneau& p) {
    QJsonObject racine;
    ParcourirValeurs(e, [&](const char* nom, const auto& valeur) {
        using Type = std::decay_t<decltype(valeur)>;
        const QString cle = QLatin1String(nom);
        if constexpr (std::is_same_v<Type, double>)
            racine.insert(cle, NombreJson(valeur));
        else if constexpr (std::is_same_v<Type, std::string>)
            racine.insert(cle, TexteJson(valeur));
        else
            racine.insert(cle, QJsonObject{{"Alpha", NombreJson(valeur.Alpha)},
                                           {"Delta", NombreJson(valeur.Delta)},
                                           {"AngleHoraire", NombreJson(valeur.AngleHoraire)},
                                           {"DistZenithale", NombreJson(valeur.DistZenithale)},
                                           {"Azimut", NombreJson(valeur.Azimut)}});
    });
    QJsonArray liste;
    for (const std::string& ligne : p.Liste2)
        liste.append(TexteJson(ligne));
    racine.insert("Liste2", liste);
    racine.insert("Etiquette15", TexteJson(p.Etiquette15));
    racine.insert("Etiquette19", TexteJson(p.Etiquette19));
    racine.insert("Etiquette22", TexteJson(p.Etiquette22));
    racine.insert("Etiquette20", p.Etiquette20 ? TexteJson(*p.Etiquette20) : QJsonValue());
    racine.insert("Etiquette21", TexteJson(p.Etiquette21));
    const QByteArray texte = QJsonDocument(racine).toJson(QJsonDocument::Indented);
    std::fwrite(texte.constData(), 1, static_cast<size_t>(texte.size()), stdout);
}

} // namespace

int commandeEphem(QStringList args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "kalven-cli ephem : positions du Soleil, de la Lune et des planètes, telles que le "
        "panneau d'éphémérides les montre après le premier calcul (fenêtre agrandie)."));
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption optJson(
        QStringLiteral("json"),
        QStringLiteral("Écrit un objet JSON : toutes les valeurs du calcul, les lignes de la "
                       "liste et les textes des étiquettes."));
    parser.addOption(aide);
    const OptionsSituation situation = AjouterOptionsSituation(parser);
    parser.addOption(optJson);

    if (!parser.parse(args)) {
        const QStringList inconnues = parser.unknownOptionNames();
        if (!inconnues.isEmpty())
            Erreur(QStringLiteral("option inconnue : ") + inconnues.first());
        else
            Erreur(parser.errorText());
        return 2;
    }
    if (parser.isSet(aide)) {
        // Qt names the program alone in its first line; the sub-command belongs there too.
        QString aideTexte = parser.helpText();
        aideTexte = QStringLiteral("Usage : kalven-cli ephem [options]") +
                    aideTexte.mid(aideTexte.indexOf('\n'));
        const QByteArray texte = aideTexte.toUtf8();
        std::fwrite(texte.constData(), 1, static_cast<size_t>(texte.size()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        Erreur(QStringLiteral("argument inconnu : ") + parser.positionalArguments().first());
        return 2;
    }

    // The first pass after start-up: no animation, the window maximized, the Moon's memory and
    // every result still at zero, the picture's date-time box empty.
    const std::optional<EntreePasse> lue = LireSituation(parser, situation, "ephem");
    if (!lue) return 2;
    EntreePasse entree = *lue;
    entree.EtatAnimation = 0;
    entree.PasAnimation = 0;
    entree.FenetreNormale = false;

    Ephemerides ephem;
    const TextesPasse textes = CalculEphemerides(entree, ephem);
    const Panneau panneau = PanneauApresPasse(ephem, textes);
    if (parser.isSet(optJson))
        EcrireJson(ephem, panneau);
    else
        EcrireTexte(panneau);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
