// kalven-cli ephem: the ephemeris panel of the first still refresh after start-up (window
// maximized), for an instant and a place given on the command line, as text or as JSON.
#include "app/cli.h"

#include "astro/ephemerides.h"
#include "astro/ligneephem.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QRegularExpression>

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
    std::fprintf(stderr, "kalven-cli ephem : %s\n", message.toUtf8().constData());
}

// A part of a date or time as a date box would hold it: digits with an optional fraction (the
// day may carry one). The pass survives any number, a huge hour included; only texts longer
// than a box could sensibly hold are refused.
bool PartieNumerique(const QString& texte, bool signe) {
    static const QRegularExpression sansSigne(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    static const QRegularExpression avecSigne(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (texte.size() > 400) return false;
    return (signe ? avecSigne : sansSigne).match(texte).hasMatch();
}

// "Y-M-D", the year in astronomical numbering with its own minus sign: "-4712-01-01".
bool LireDate(const QString& texte, EntreePasse& entree) {
    QString reste = texte;
    QString signe;
    if (reste.startsWith('-') || reste.startsWith('+')) {
        signe = reste.left(1);
        reste = reste.mid(1);
    }
    const QStringList parties = reste.split('-');
    if (parties.size() != 3) return false;
    for (const QString& partie : parties)
        if (!PartieNumerique(partie, false)) return false;
    entree.Texte3 = (signe + parties[0]).toStdString();
    entree.Texte2 = parties[1].toStdString();
    entree.Texte1 = parties[2].toStdString();
    return true;
}

// "H:M", Universal Time.
bool LireHeure(const QString& texte, EntreePasse& entree) {
    const QStringList parties = texte.split(':');
    if (parties.size() != 2) return false;
    for (const QString& partie : parties)
        if (!PartieNumerique(partie, true)) return false;
    entree.Texte4 = parties[0].toStdString();
    entree.Texte5 = parties[1].toStdString();
    return true;
}

// A number in degrees or hours, finite and within `limite` of zero.
std::optional<double> LireNombre(const QString& texte, double limite) {
    bool ok = false;
    const double valeur = texte.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(valeur) || std::fabs(valeur) > limite) return std::nullopt;
    return valeur;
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
    const QCommandLineOption optDate(
        QStringLiteral("date"),
        QStringLiteral("Date A-M-J, année astronomique (signe moins en tête pour les années "
                       "négatives : -4712-01-01). Par défaut la date UTC courante."),
        QStringLiteral("A-M-J"));
    const QCommandLineOption optHeure(
        QStringLiteral("time"),
        QStringLiteral("Heure H:M en temps universel. Par défaut l'heure UTC courante."),
        QStringLiteral("H:M"));
    const QCommandLineOption optLat(QStringLiteral("lat"),
                                    QStringLiteral("Latitude du lieu en degrés, nord positif "
                                                   "(défaut 43)."),
                                    QStringLiteral("DEG"), QStringLiteral("43"));
    const QCommandLineOption optLon(QStringLiteral("lon"),
                                    QStringLiteral("Longitude du lieu en degrés, est positif "
                                                   "comme sur les cartes (défaut 0)."),
                                    QStringLiteral("DEG"), QStringLiteral("0"));
    const QCommandLineOption optDecalage(
        QStringLiteral("offset"),
        QStringLiteral("Heures ajoutées à l'instant, comme par l'animation (défaut 0)."),
        QStringLiteral("HEURES"), QStringLiteral("0"));
    const QCommandLineOption optJson(
        QStringLiteral("json"),
        QStringLiteral("Écrit un objet JSON : toutes les valeurs du calcul, les lignes de la "
                       "liste et les textes des étiquettes."));
    parser.addOption(aide);
    parser.addOptions({optDate, optHeure, optLat, optLon, optDecalage, optJson});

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
    EntreePasse entree;
    const QDateTime maintenant = QDateTime::currentDateTimeUtc();
    entree.Texte1 = std::to_string(maintenant.date().day());
    entree.Texte2 = std::to_string(maintenant.date().month());
    entree.Texte3 = std::to_string(maintenant.date().year());
    entree.Texte4 = std::to_string(maintenant.time().hour());
    entree.Texte5 = std::to_string(maintenant.time().minute());
    if (parser.isSet(optDate) && !LireDate(parser.value(optDate), entree)) {
        Erreur(QStringLiteral("date invalide (attendu A-M-J) : ") + parser.value(optDate));
        return 2;
    }
    if (parser.isSet(optHeure) && !LireHeure(parser.value(optHeure), entree)) {
        Erreur(QStringLiteral("heure invalide (attendu H:M) : ") + parser.value(optHeure));
        return 2;
    }
    // The latitude may go past a pole as the fly-over takes it; a turn either way is enough.
    const auto lat = LireNombre(parser.value(optLat), 360);
    if (!lat) {
        Erreur(QStringLiteral("latitude invalide : ") + parser.value(optLat));
        return 2;
    }
    const auto lon = LireNombre(parser.value(optLon), 360);
    if (!lon) {
        Erreur(QStringLiteral("longitude invalide : ") + parser.value(optLon));
        return 2;
    }
    // A thousand years of hours either way.
    const auto decalage = LireNombre(parser.value(optDecalage), 1e7);
    if (!decalage) {
        Erreur(QStringLiteral("décalage invalide : ") + parser.value(optDecalage));
        return 2;
    }
    entree.Phi = *lat;
    entree.Lambda = -*lon; // the program counts longitudes westward
    entree.DecalageHeures = *decalage;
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
