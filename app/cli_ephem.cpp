// kalven-cli ephem: the ephemeris panel of the first still refresh after start-up (window
// maximized), for an instant and a place given on the command line, as text or as JSON; or,
// with --frames, the panel of each frame of the window's animation, one line per frame.
#include "app/cli.h"
#include "app/cli_animation.h"
#include "app/cli_ecriture.h"
#include "app/cli_situation.h"
#include "app/sortie_progression.h"

#include "astro/ephemerides.h"
#include "astro/format.h"
#include "astro/ligneephem.h"
#include "render/surfaceqt.h"
#include "ui/rafraichissement.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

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
    EcrireSortie(sortie);
}

// A number with no JSON form (not finite) is written null.
QJsonValue NombreJson(double valeur) {
    return std::isfinite(valeur) ? QJsonValue(valeur) : QJsonValue(QJsonValue::Null);
}

QJsonValue TexteJson(const std::string& texte) {
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

// Every value of the pass, under its name, then the panel.
void EcrireJson(const Ephemerides& e, const Panneau& p, const QJsonObject* lieu) {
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
    if (lieu) racine.insert("Lieu", *lieu);
    const QByteArray texte = QJsonDocument(racine).toJson(QJsonDocument::Indented);
    EcrireSortie({texte.constData(), static_cast<size_t>(texte.size())});
}

// ---------------------------------------------------------------------------------------------
// The frames of an animation as a table.

// The picture box of a table's frames: it has the design's extent and takes no drawing, for a
// table needs the frame's values and texts, never its pixels.
class SurfaceMuette final : public Surface {
  public:
    double LargeurEchelle() const override { return EchelleDessin; }
    double HauteurEchelle() const override { return EchelleDessin; }
    void DefinirEchelle(double, double) override {}
    void Effacer() override {}
    void EpaisseurTrait(int) override {}
    void Segment(double, double, double, double, Couleur) override {}
    void Cercle(double, double, double, Couleur, Couleur, bool) override {}
    void Point(double, double, Couleur) override {}
    int ColonnesPixels() const override { return PixelsDessin; }
    int LignesPixels() const override { return PixelsDessin; }
    void Plage(int, int, int, Couleur) override {}
    void Police(std::string_view, double, bool) override {}
    void Gras(bool) override {}
    void Texte(double, double, std::string_view, Couleur) override {}
};

// The panel's labels and boxes as the window holds them from frame to frame: a frame that
// leaves a label empty leaves it as it was.
struct PanneauCadres {
    std::string Etiquette5, Etiquette15{LegendeEtiquette15}, Etiquette19, Etiquette21, Etiquette22,
        Texte6, Texte7, Texte8;
    std::string Etiquette20{LegendeEtiquette20};
    bool Etiquette20Visible = false;

    void Appliquer(const SortiePanneau& s) {
        const auto prendre = [](std::string& cible, const std::optional<std::string>& texte) {
            if (texte) cible = *texte;
        };
        prendre(Etiquette5, s.Etiquette5);
        prendre(Etiquette15, s.Etiquette15);
        prendre(Etiquette19, s.Etiquette19);
        prendre(Etiquette20, s.Etiquette20);
        prendre(Etiquette21, s.Etiquette21);
        prendre(Etiquette22, s.Etiquette22);
        prendre(Texte6, s.Texte6);
        prendre(Texte7, s.Texte7);
        prendre(Texte8, s.Texte8);
        if (s.Etiquette20Visible) Etiquette20Visible = *s.Etiquette20Visible;
    }
};

// JSON written straight into a text, for tables of many frames: the same values QJsonDocument
// would write (shortest decimal form that reads back the same double, null for a number that
// is not finite), without building a document per line.
class Json {
  public:
    explicit Json(std::string& sortie) : s_(sortie) {}

    void Cle(const char* nom) {
        s_ += premier_ ? '{' : ',';
        premier_ = false;
        s_ += '"';
        s_ += nom;
        s_ += "\":";
    }
    void Fin() { s_ += premier_ ? "{}" : "}"; }

    void Champ(const char* nom, double v) {
        Cle(nom);
        Nombre(v);
    }
    void Champ(const char* nom, std::string_view t) {
        Cle(nom);
        Texte(t);
    }

    void Nombre(double v) {
        if (!std::isfinite(v)) {
            s_ += "null";
            return;
        }
        char tampon[32];
        const auto fin = std::to_chars(tampon, tampon + sizeof tampon, v).ptr;
        s_.append(tampon, fin);
    }

    void Texte(std::string_view t) {
        s_ += '"';
        for (const char c : t) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                s_ += '\\';
                s_ += c;
            } else if (u < 0x20) {
                static constexpr char Hex[] = "0123456789abcdef";
                s_ += "\\u00";
                s_ += Hex[u >> 4];
                s_ += Hex[u & 15];
            } else {
                s_ += c;
            }
        }
        s_ += '"';
    }

  private:
    std::string& s_;
    bool premier_ = true;
};

// One frame as a JSON object on one line: the frame's number, every value of its pass under
// its name, the list and the panel's texts as the window holds them after the frame, and the
// centre of projection the frame was drawn at; with --lieu, the place and its legal time at the
// frame's instant.
void LigneJson(std::string& sortie, long long numero, const Ephemerides& e, const PanneauCadres& p,
               double phi, double lambda, const Ville* ville) {
    Json j(sortie);
    j.Champ("Image", static_cast<double>(numero));
    ParcourirValeurs(e, [&](const char* nom, const auto& valeur) {
        using Type = std::decay_t<decltype(valeur)>;
        j.Cle(nom);
        if constexpr (std::is_same_v<Type, double>) {
            j.Nombre(valeur);
        } else if constexpr (std::is_same_v<Type, std::string>) {
            j.Texte(valeur);
        } else {
            Json o(sortie);
            o.Champ("Alpha", valeur.Alpha);
            o.Champ("Delta", valeur.Delta);
            o.Champ("AngleHoraire", valeur.AngleHoraire);
            o.Champ("DistZenithale", valeur.DistZenithale);
            o.Champ("Azimut", valeur.Azimut);
            o.Fin();
        }
    });
    // The list stays empty while an animation runs: its frames show the Sun's and the Moon's
    // lines in their boxes instead (Texte6, Texte8).
    j.Cle("Liste2");
    sortie += "[]";
    j.Champ("Etiquette15", p.Etiquette15);
    j.Champ("Etiquette19", p.Etiquette19);
    j.Champ("Etiquette22", p.Etiquette22);
    j.Cle("Etiquette20");
    if (p.Etiquette20Visible)
        j.Texte(p.Etiquette20);
    else
        sortie += "null";
    j.Champ("Etiquette21", p.Etiquette21);
    j.Champ("Etiquette5", p.Etiquette5);
    j.Champ("Texte6", p.Texte6);
    j.Champ("Texte7", p.Texte7);
    j.Champ("Texte8", p.Texte8);
    j.Champ("Phi", phi);
    j.Champ("Lambda", lambda);
    if (ville) {
        j.Cle("Lieu");
        sortie += QJsonDocument(LieuJson(*ville, SecondesDepuisJourJulien(e.JourJulien)))
                      .toJson(QJsonDocument::Compact)
                      .toStdString();
    }
    j.Fin();
    sortie += '\n';
}

// One frame as a line of text: the Sun's list line as the frame shows it in its box, then the
// frame's date and time as the picture's date box shows it.
void LigneTexte(std::string& sortie, const PanneauCadres& p) {
    sortie += p.Texte6;
    sortie += "  ";
    sortie += p.Texte7;
    sortie += '\n';
}

// What a table line is made from: one frame's values, taken as the frame leaves them.
struct ValeursCadre {
    long long numero = 0;
    Ephemerides ephem;
    PanneauCadres panneau;
    double phi = 0, lambda = 0;
};

// The frames of the animation through the refresh, as the window draws them, on a surface
// that takes no drawing and with every layer off: what a layer draws never reaches the pass
// or the panel. The refresh runs here, frame after frame; the frames' values are handed in
// blocks to other threads, which write the lines, and the blocks are written out in order. A
// write that fails stops with the first frame of its block named.
int TableAnimation(const EntreePasse& lue, const Animation& a, bool json, const Ville* ville) {
    Controles c = ControlesDeLaSituation(lue);
    c.Coche10 = c.Coche4 = c.Coche8 = false;

    SurfaceMuette surface;
    Rafraichissement r;
    DemarrerAnimation(r, a);
    Progression progression = Progression::ErreurStandard(a.images, a.silencieux);
    PanneauCadres panneau;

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
        if (!echec && !EcrireSortie(texte)) {
            Erreur(QStringLiteral("impossible d'écrire l'image ") + QString::number(bloc.premier) +
                   QStringLiteral(" : ") + QString::fromStdString(EchecSortie().value_or("")));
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
    JouerAnimation(r, c, surface, a.images, [&](long long k, const SortiePanneau& s, double l) {
        panneau.Appliquer(s);
        cadres.push_back({k, r.Ephem(), panneau, r.Phi(), l});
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
        aideTexte = QStringLiteral("Usage : kalven-cli ephem [options]\n"
                                   "        kalven-cli ephem --frames N [--step H] [--rotation] "
                                   "[--json] [options]") +
                    aideTexte.mid(aideTexte.indexOf('\n'));
        const QByteArray texte = aideTexte.toUtf8();
        EcrireSortie({texte.constData(), static_cast<size_t>(texte.size())});
        return 0;
    }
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
    EntreePasse entree = *lue;
    entree.EtatAnimation = 0;
    entree.PasAnimation = 0;
    entree.FenetreNormale = false;

    Ephemerides ephem;
    const TextesPasse textes = CalculEphemerides(entree, ephem);
    const Panneau panneau = PanneauApresPasse(ephem, textes);
    if (parser.isSet(optJson)) {
        const QJsonObject lieu =
            ville ? LieuJson(*ville, SecondesDeLaSituation(*lue)) : QJsonObject();
        EcrireJson(ephem, panneau, ville ? &lieu : nullptr);
    } else {
        EcrireTexte(panneau);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
