// kalven-cli ephem: the ephemeris panel of the first still refresh after start-up (window
// maximized), for an instant and a place given on the command line, as text or as JSON.
#include "app/cli.h"
#include "app/cli_situation.h"

#include "astro/ephemerides.h"
#include "astro/ligneephem.h"

#include <QCommandLineParser>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

using namespace kalven;

namespace {

// Design captions of the labels, what they show until a pass writes them.
constexpr std::string_view LegendeEtiquette15 = "Etiquette15";
constexpr std::string_view LegendeEtiquette20 = "Noeud Lunaire";

void Erreur(const QString& message) {
    ErreurCommande("ephem", message);
}

// JSON numbers with 17 significant digits, never depending on the locale; a value that is not
// finite has no JSON form and is written null.
std::string NombreJson(double valeur) {
    if (!std::isfinite(valeur)) return "null";
    char tampon[40];
    auto [fin, ec] =
        std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::general, 17);
    if (ec != std::errc()) return "null";
    return std::string(tampon, fin);
}

std::string ChaineJson(std::string_view texte) {
    std::string sortie = "\"";
    for (const char car : texte) {
        const auto octet = static_cast<unsigned char>(car);
        if (car == '"' || car == '\\') {
            sortie += '\\';
            sortie += car;
        } else if (octet < 0x20) {
            char echappe[8];
            std::snprintf(echappe, sizeof echappe, "\\u%04x", octet);
            sortie += echappe;
        } else {
            sortie += car; // UTF-8 passes unchanged
        }
    }
    sortie += '"';
    return sortie;
}

struct ChampNombre {
    const char* nom;
    double Ephemerides::*champ;
};

#define KALVEN_CHAMP(nom)                                                                          \
    { #nom, &Ephemerides::nom }
constexpr ChampNombre ChampsNombres[] = {
    KALVEN_CHAMP(Jour),
    KALVEN_CHAMP(Mois),
    KALVEN_CHAMP(Annee),
    KALVEN_CHAMP(Heure),
    KALVEN_CHAMP(Minut),
    KALVEN_CHAMP(HeureDecimale),
    KALVEN_CHAMP(HeureLocale),
    KALVEN_CHAMP(T),
    KALVEN_CHAMP(JourJulien),
    KALVEN_CHAMP(JoursEpoque),
    KALVEN_CHAMP(TempsSideral0),
    KALVEN_CHAMP(TempsSideral),
    KALVEN_CHAMP(AngleSideral),
    KALVEN_CHAMP(JourCalendrier),
    KALVEN_CHAMP(MoisCalendrier),
    KALVEN_CHAMP(AnneeCalendrier),
    KALVEN_CHAMP(Obliquite),
    KALVEN_CHAMP(Nutation),
    KALVEN_CHAMP(AlphaSoleil),
    KALVEN_CHAMP(DeltaSoleil),
    KALVEN_CHAMP(AzimutSoleil),
    KALVEN_CHAMP(DistZenSoleil),
    KALVEN_CHAMP(ParallaxeSoleil),
    KALVEN_CHAMP(LongMoyenneSoleil),
    KALVEN_CHAMP(AnomalieSoleil),
    KALVEN_CHAMP(NoeudMoyen),
    KALVEN_CHAMP(LongSoleil),
    KALVEN_CHAMP(RayonSoleil),
    KALVEN_CHAMP(MouvHoraireSoleil),
    KALVEN_CHAMP(AlphaLune),
    KALVEN_CHAMP(DeltaLune),
    KALVEN_CHAMP(AzimutLune),
    KALVEN_CHAMP(DistZenLune),
    KALVEN_CHAMP(ParallaxeLune),
    KALVEN_CHAMP(PhaseLunePrecedente),
    KALVEN_CHAMP(LongMoyenneLune),
    KALVEN_CHAMP(AnomalieLune),
    KALVEN_CHAMP(ElongationMoyenne),
    KALVEN_CHAMP(ArgumentLatitude),
    KALVEN_CHAMP(NoeudLune),
    KALVEN_CHAMP(FacteurE),
    KALVEN_CHAMP(LongLune),
    KALVEN_CHAMP(LatitudeLune),
    KALVEN_CHAMP(ParallaxeLuneSec),
    KALVEN_CHAMP(DistanceLuneKm),
    KALVEN_CHAMP(MouvHoraireLune),
    KALVEN_CHAMP(InclinaisonLune),
    KALVEN_CHAMP(VitesseLatLune),
    KALVEN_CHAMP(VitesseLatLuneJour),
    KALVEN_CHAMP(VitesseDeclLune),
    KALVEN_CHAMP(AnglePhase),
    KALVEN_CHAMP(PhaseLune),
    KALVEN_CHAMP(AlphaMercure),
    KALVEN_CHAMP(DeltaMercure),
    KALVEN_CHAMP(AzimutMercure),
    KALVEN_CHAMP(DistZenMercure),
    KALVEN_CHAMP(AlphaVenus),
    KALVEN_CHAMP(DeltaVenus),
    KALVEN_CHAMP(AzimutVenus),
    KALVEN_CHAMP(DistZenVenus),
    KALVEN_CHAMP(AlphaMars),
    KALVEN_CHAMP(DeltaMars),
    KALVEN_CHAMP(AzimutMars),
    KALVEN_CHAMP(DistZenMars),
    KALVEN_CHAMP(AlphaJupiter),
    KALVEN_CHAMP(DeltaJupiter),
    KALVEN_CHAMP(AzimutJupiter),
    KALVEN_CHAMP(DistZenJupiter),
    KALVEN_CHAMP(AlphaSaturne),
    KALVEN_CHAMP(DeltaSaturne),
    KALVEN_CHAMP(AzimutSaturne),
    KALVEN_CHAMP(DistZenSaturne),
};

struct ChampTexte {
    const char* nom;
    std::string Ephemerides::*champ;
};
constexpr ChampTexte ChampsTextes[] = {
    KALVEN_CHAMP(SigneZodiaque),   KALVEN_CHAMP(PerigeeApogee), KALVEN_CHAMP(IndicNoeud),
    KALVEN_CHAMP(PlantationSemis), KALVEN_CHAMP(SensPhase),
};
#undef KALVEN_CHAMP

// Every value of the pass is written: a value added to the pass must be added to these tables.
static_assert(sizeof(Ephemerides) == std::size(ChampsNombres) * sizeof(double) +
                                         std::size(ChampsTextes) * sizeof(std::string) +
                                         sizeof(ObjetCourant),
              "a value of the ephemeris pass is missing from the JSON output");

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

void EcrireJson(const Ephemerides& e, const Panneau& p) {
    std::string sortie = "{\n";
    auto cle = [&](std::string_view nom) {
        sortie += "  ";
        sortie += ChaineJson(nom);
        sortie += ": ";
    };
    for (const ChampNombre& c : ChampsNombres) {
        cle(c.nom);
        sortie += NombreJson(e.*c.champ) + ",\n";
    }
    for (const ChampTexte& c : ChampsTextes) {
        cle(c.nom);
        sortie += ChaineJson(e.*c.champ) + ",\n";
    }
    cle("Objet");
    sortie += "{\"Alpha\": " + NombreJson(e.Objet.Alpha) +
              ", \"Delta\": " + NombreJson(e.Objet.Delta) +
              ", \"AngleHoraire\": " + NombreJson(e.Objet.AngleHoraire) +
              ", \"DistZenithale\": " + NombreJson(e.Objet.DistZenithale) +
              ", \"Azimut\": " + NombreJson(e.Objet.Azimut) + "},\n";
    cle("Liste2");
    sortie += "[\n";
    for (size_t i = 0; i < p.Liste2.size(); ++i) {
        sortie += "    " + ChaineJson(p.Liste2[i]);
        sortie += i + 1 < p.Liste2.size() ? ",\n" : "\n";
    }
    sortie += "  ],\n";
    cle("Etiquette15");
    sortie += ChaineJson(p.Etiquette15) + ",\n";
    cle("Etiquette19");
    sortie += ChaineJson(p.Etiquette19) + ",\n";
    cle("Etiquette22");
    sortie += ChaineJson(p.Etiquette22) + ",\n";
    cle("Etiquette20");
    sortie += (p.Etiquette20 ? ChaineJson(*p.Etiquette20) : std::string("null")) + ",\n";
    cle("Etiquette21");
    sortie += ChaineJson(p.Etiquette21) + "\n}\n";
    std::fwrite(sortie.data(), 1, sortie.size(), stdout);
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
