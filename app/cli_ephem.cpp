// kalven-cli ephem: the ephemeris panel of the first still refresh after start-up (window
// maximized), for an instant and a place given on the command line, as text or as JSON; or,
// with --frames, the panel of each frame of the window's animation, one line per frame.
#include "app/cli.h"
#include "app/cli_animation.h"
#include "app/cli_ecriture.h"
#include "app/cli_situation.h"
#include "app/sortie_json.h"
#include "app/sortie_progression.h"

#include "astro/ephemerides.h"
#include "astro/format.h"
#include "astro/ligneephem.h"
#include "render/surfacemuette.h"
#include "vue/rafraichissement.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

using namespace kalven;

namespace {

void Erreur(const QString& message) {
    ErreurCommande("ephem", message);
}

// A value built with Qt (the place of --lieu) through the same writer.
void EcrireValeurQt(EcrivainJson& j, const QJsonValue& v) {
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        j.DebutObjet();
        for (auto it = o.begin(); it != o.end(); ++it) {
            j.Cle(it.key().toStdString());
            EcrireValeurQt(j, it.value());
        }
        j.FinObjet();
    } else if (v.isArray()) {
        j.DebutTableau();
        for (const QJsonValue& e : v.toArray())
            EcrireValeurQt(j, e);
        j.FinTableau();
    } else if (v.isString()) {
        j.Texte(v.toString().toStdString());
    } else if (v.isDouble()) {
        j.Nombre(v.toDouble());
    } else if (v.isBool()) {
        j.Booleen(v.toBool());
    } else {
        j.Nul();
    }
}

// The situation read with every layer off: the pass and the panel never depend on what a
// layer draws, and a surface that takes no drawing needs no file.
Controles ControlesSansCouches(const EntreePasse& lue) {
    Controles c = ControlesDeLaSituation(lue);
    for (const DefinitionInterrupteur& d : Interrupteurs)
        if (!d.cle.empty()) c[d.interrupteur] = false;
    return c;
}

// The pass's values, each under its name, then the list of the bodies and the panel's texts
// that the JSON holds (every text of --frames, those of the still panel otherwise). A hidden
// label is null.
void EcrireValeursEtPanneau(EcrivainJson& j, const Ephemerides& e, const Panneau& p, bool cadres) {
    ParcourirValeurs(e, [&](const char* nom, const auto& valeur) {
        using Type = std::decay_t<decltype(valeur)>;
        j.Cle(nom);
        if constexpr (std::is_same_v<Type, double>) {
            j.Nombre(valeur);
        } else if constexpr (std::is_same_v<Type, std::string>) {
            j.Texte(valeur);
        } else {
            j.DebutObjet();
            j.Champ("Alpha", valeur.Alpha);
            j.Champ("Delta", valeur.Delta);
            j.Champ("AngleHoraire", valeur.AngleHoraire);
            j.Champ("DistZenithale", valeur.DistZenithale);
            j.Champ("Azimut", valeur.Azimut);
            j.FinObjet();
        }
    });
    // The list stays empty while an animation runs: its frames show the Sun's and the Moon's
    // lines in their boxes instead.
    j.Cle("Liste2");
    j.DebutTableau();
    for (const std::string& ligne : p[ListePanneau::Astres])
        j.Texte(ligne);
    j.FinTableau();
    for (const DefinitionTexte& d : TextesPanneau) {
        if (d.json == DansJson::Jamais || (d.json == DansJson::Cadres && !cadres)) continue;
        j.Cle(d.controle);
        if (d.texte == TextePanneau::Noeud && !p.NoeudVisible())
            j.Nul();
        else
            j.Texte(p[d.texte]);
    }
}

// The panel of the still refresh as text: the body lines under their heading, the local time,
// the Moon's line and the phase line.
void EcrireTexte(const Panneau& p) {
    std::string sortie;
    sortie += EnTeteListe;
    sortie += '\n';
    for (const std::string& ligne : p[ListePanneau::Astres])
        sortie += ligne + '\n';
    sortie += "Heure Locale " + p[TextePanneau::HeureLocale] + '\n';
    sortie += p[TextePanneau::LigneLune] + '\n';
    sortie += p[TextePanneau::LignePhase] + '\n';
    EcrireSortie(sortie);
}

// Every value of the pass and the still panel, with --lieu the place, as one indented document.
void EcrireJson(const Ephemerides& e, const Panneau& p, const QJsonObject* lieu) {
    std::string texte;
    EcrivainJson j(texte, EcrivainJson::Forme::Document);
    j.DebutObjet();
    EcrireValeursEtPanneau(j, e, p, false);
    if (lieu) {
        j.Cle("Lieu");
        EcrireValeurQt(j, *lieu);
    }
    j.FinObjet();
    EcrireSortie(texte);
}

// One frame as a JSON object on one line: the frame's number, every value of its pass under
// its name, the list and the panel's texts as the window holds them after the frame, and the
// centre of projection the frame was drawn at; with --lieu, the place and its legal time at the
// frame's instant.
void LigneJson(std::string& sortie, long long numero, const Ephemerides& e, const Panneau& p,
               double phi, double lambda, const Ville* ville) {
    EcrivainJson j(sortie, EcrivainJson::Forme::Ligne);
    j.DebutObjet();
    j.Champ("Image", static_cast<double>(numero));
    EcrireValeursEtPanneau(j, e, p, true);
    j.Champ("Phi", phi);
    j.Champ("Lambda", lambda);
    if (ville) {
        j.Cle("Lieu");
        EcrireValeurQt(j, LieuJson(*ville, SecondesDepuisJourJulien(e.JourJulien)));
    }
    j.FinObjet();
    sortie += '\n';
}

// One frame as a line of text: the Sun's list line as the frame shows it in its box, then the
// frame's date and time as the picture's date box shows it.
void LigneTexte(std::string& sortie, const Panneau& p) {
    sortie += p[TextePanneau::LigneSoleil];
    sortie += "  ";
    sortie += p[TextePanneau::DateImage];
    sortie += '\n';
}

// What a table line is made from: one frame's values, taken as the frame leaves them.
struct ValeursCadre {
    long long numero = 0;
    Ephemerides ephem;
    Panneau panneau;
    double phi = 0, lambda = 0;
};

// The frames of the animation through the refresh, as the window draws them, on a surface
// that takes no drawing and with every layer off: what a layer draws never reaches the pass
// or the panel. The refresh runs here, frame after frame; the frames' values are handed in
// blocks to other threads, which write the lines, and the blocks are written out in order. A
// write that fails stops with the frame named whose line it cut (the lines before it are whole).
int TableAnimation(const EntreePasse& lue, const Animation& a, bool json, const Ville* ville) {
    Controles c = ControlesSansCouches(lue);
    SurfaceMuette surface;
    Rafraichissement r;
    DemarrerAnimation(r, a);
    Progression progression = Progression::ErreurStandard(a.images, a.silencieux);

    struct Bloc {
        long long premier = 0;
        std::future<std::string> texte;
    };
    constexpr std::size_t CadresParBloc = 256;
    const std::size_t blocsEnCours =
        2 * static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()));
    std::deque<Bloc> blocs;
    std::vector<ValeursCadre> cadres;
    cadres.reserve(CadresParBloc);
    bool echec = false;
    // Writes the oldest block out.
    const auto ecrireBloc = [&] {
        Bloc bloc = std::move(blocs.front());
        blocs.pop_front();
        const std::string texte = bloc.texte.get();
        std::size_t ecrits = 0;
        if (!echec && !EcrireSortie(texte, &ecrits)) {
            // Every frame is one line: the whole lines written before the failure.
            const auto entieres = std::count(texte.begin(),
                                             texte.begin() + static_cast<std::ptrdiff_t>(ecrits), '\n');
            Erreur(QStringLiteral("impossible d'écrire la ligne de l'image ") +
                   QString::number(bloc.premier + entieres) + QStringLiteral(" : ") +
                   QString::fromStdString(EchecSortie().value_or("")));
            echec = true;
        }
    };
    const auto envoyer = [&] {
        if (cadres.empty()) return;
        const long long premier = cadres.front().numero;
        blocs.push_back(
            {premier, std::async(std::launch::async, [json, ville, lot = std::move(cadres)] {
                 std::string texte;
                 texte.reserve(lot.size() * (json ? 3200 : 96));
                 for (const ValeursCadre& v : lot) {
                     if (json)
                         LigneJson(texte, v.numero, v.ephem, v.panneau, v.phi, v.lambda, ville);
                     else
                         LigneTexte(texte, v.panneau);
                 }
                 return texte;
             })});
        cadres = {};
        cadres.reserve(CadresParBloc);
        while (!echec && blocs.size() >= blocsEnCours)
            ecrireBloc();
    };
    JouerAnimation(r, c, surface, a.images, [&](long long k, const EffetsFenetre&, double l) {
        cadres.push_back({k, r.Ephem(), r.PanneauActuel(), r.Phi(), l});
        if (cadres.size() >= CadresParBloc) envoyer();
        progression.Avancer(k + 1);
        return !echec;
    });
    envoyer();
    while (!blocs.empty())
        ecrireBloc();
    if (!echec && std::fflush(stdout) != 0) {
        Erreur(QStringLiteral("impossible d'écrire les dernières images : ") +
               QString::fromLocal8Bit(std::strerror(errno)));
        echec = true;
    }
    progression.Terminer();
    return echec ? 1 : 0;
}

} // namespace

int commandeEphem(QStringList args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "kalven-cli ephem : positions du Soleil, de la Lune et des planètes, telles que le "
        "panneau d'éphémérides les montre après le premier calcul (fenêtre agrandie) ; avec "
        "--frames, celles de chaque image de l'animation de la fenêtre, une ligne par image."));
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption optJson(
        QStringLiteral("json"),
        QStringLiteral("Écrit un objet JSON : toutes les valeurs du calcul, les lignes de la "
                       "liste et les textes des étiquettes ; avec --frames, un objet par ligne "
                       "et par image (JSON Lines), avec aussi le numéro de l'image, les textes "
                       "des cases de l'animation et le centre de projection. Sans --json, "
                       "chaque image donne la ligne du Soleil puis sa date et son heure."));
    parser.addOption(aide);
    const OptionsSituation situation = AjouterOptionsSituation(parser);
    parser.addOption(optJson);
    const OptionsAnimation optionsAnimation = AjouterOptionsAnimation(parser);

    if (const std::optional<int> fin = LireArguments(
            parser, args, aide, "ephem",
            QStringLiteral("Usage : kalven-cli ephem [options]\n"
                           "        kalven-cli ephem --frames N [--step H] [--rotation] "
                           "[--json] [options]")))
        return *fin;
    if (!parser.positionalArguments().isEmpty()) {
        Erreur(QStringLiteral("argument inconnu : ") + parser.positionalArguments().first());
        return 2;
    }

    // The first pass after start-up: no animation, the window maximized, the Moon's memory and
    // every result still at zero, the picture's date-time box empty.
    std::optional<Ville> ville;
    const std::optional<EntreePasse> lue = LireSituation(parser, situation, "ephem", &ville);
    if (!lue) return 2;
    const std::optional<Animation> animation = LireAnimation(parser, optionsAnimation, "ephem");
    if (!animation) return 2;
    if (animation->demandee)
        return TableAnimation(*lue, *animation, parser.isSet(optJson), ville ? &*ville : nullptr);
    SurfaceMuette surface;
    Rafraichissement r;
    // The still panel reads the hour box as typed and the hours added apart, as the pass takes
    // them.
    Controles c = ControlesSansCouches(*lue);
    c.Instant.Heure = lue->Heure;
    c.DecalageDepart = lue->DecalageHeures;
    r.Commencer(c, surface);
    if (parser.isSet(optJson)) {
        const QJsonObject lieu =
            ville ? LieuJson(*ville, SecondesDeLaSituation(*lue)) : QJsonObject();
        EcrireJson(r.Ephem(), r.PanneauActuel(), ville ? &lieu : nullptr);
    } else {
        EcrireTexte(r.PanneauActuel());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
