#include "app/cli_situation.h"

#include "app/cli_ecriture.h"

#include "astro/calendrier.h"
#include "astro/format.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <string>

using kalven::EntreePasse;

void ErreurCommande(const char* commande, const QString& message) {
    std::fprintf(stderr, "kalven-cli %s : %s\n", commande, message.toUtf8().constData());
}

std::optional<int> LireArguments(QCommandLineParser& parser, const QStringList& args,
                                 const QCommandLineOption& aide, const char* commande,
                                 const QString& usage) {
    if (!parser.parse(args)) {
        const QStringList inconnues = parser.unknownOptionNames();
        ErreurCommande(commande, inconnues.isEmpty()
                                     ? parser.errorText()
                                     : QStringLiteral("option inconnue : ") + inconnues.first());
        return 2;
    }
    if (parser.isSet(aide)) {
        // Qt names the program alone in its first line; the sub-command belongs there too.
        const QString texte = parser.helpText();
        const QByteArray octets = (usage + texte.mid(texte.indexOf('\n'))).toUtf8();
        kalven::EcrireSortie({octets.constData(), static_cast<size_t>(octets.size())});
        return 0;
    }
    return std::nullopt;
}

// A part of a date or time as a date box would hold it: digits with an optional fraction (the
// day may carry one). The pass survives any number, a huge hour included; only texts longer
// than a box could sensibly hold are refused.
static bool PartieNumerique(const QString& texte, bool signe) {
    static const QRegularExpression sansSigne(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    static const QRegularExpression avecSigne(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (texte.size() > 400) return false;
    return (signe ? avecSigne : sansSigne).match(texte).hasMatch();
}

// "Y-M-D", the year in astronomical numbering with its own minus sign: "-4712-01-01".
static bool LireDate(const QString& texte, EntreePasse& entree) {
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
    entree.Annee = (signe + parties[0]).toStdString();
    entree.Mois = parties[1].toStdString();
    entree.Jour = parties[2].toStdString();
    return true;
}

// "H:M", Universal Time.
static bool LireHeure(const QString& texte, EntreePasse& entree) {
    const QStringList parties = texte.split(':');
    if (parties.size() != 2) return false;
    for (const QString& partie : parties)
        if (!PartieNumerique(partie, true)) return false;
    entree.Heure = parties[0].toStdString();
    entree.Minute = parties[1].toStdString();
    return true;
}

// A number in degrees or hours, finite and within `limite` of zero.
std::optional<double> LireNombre(const QString& texte, double limite) {
    bool ok = false;
    const double valeur = texte.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(valeur) || std::fabs(valeur) > limite) return std::nullopt;
    return valeur;
}

OptionsSituation AjouterOptionsSituation(QCommandLineParser& parser) {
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
    const QCommandLineOption optPrecis(
        QStringLiteral("precis"),
        QStringLiteral("Positions et temps sidéral du moteur précis (case « Précis ») au lieu "
                       "des séries classiques."));
    const QCommandLineOption optLieu(
        QStringLiteral("lieu"),
        QStringLiteral("Le lieu par le nom d'une ville de la liste du monde (« Nom, CC » pour "
                       "un pays), à ses coordonnées exactes, au lieu de --lat et --lon."),
        QStringLiteral("NOM"));
    parser.addOptions({optDate, optHeure, optLat, optLon, optDecalage, optPrecis, optLieu});
    return {optDate, optHeure, optLat, optLon, optDecalage, optPrecis, optLieu};
}

std::optional<EntreePasse> LireSituation(const QCommandLineParser& parser,
                                         const OptionsSituation& o, const char* commande,
                                         std::optional<kalven::Ville>* ville) {
    auto erreur = [commande](const QString& message) { ErreurCommande(commande, message); };
    EntreePasse entree;
    const QDateTime maintenant = QDateTime::currentDateTimeUtc();
    entree.Jour = std::to_string(maintenant.date().day());
    entree.Mois = std::to_string(maintenant.date().month());
    entree.Annee = std::to_string(maintenant.date().year());
    entree.Heure = std::to_string(maintenant.time().hour());
    entree.Minute = std::to_string(maintenant.time().minute());
    if (parser.isSet(o.date) && !LireDate(parser.value(o.date), entree)) {
        erreur(QStringLiteral("date invalide (attendu A-M-J) : ") + parser.value(o.date));
        return std::nullopt;
    }
    if (parser.isSet(o.heure) && !LireHeure(parser.value(o.heure), entree)) {
        erreur(QStringLiteral("heure invalide (attendu H:M) : ") + parser.value(o.heure));
        return std::nullopt;
    }
    // The latitude may go past a pole as the fly-over takes it; a turn either way is enough.
    const auto lat = LireNombre(parser.value(o.lat), 360);
    if (!lat) {
        erreur(QStringLiteral("latitude invalide : ") + parser.value(o.lat));
        return std::nullopt;
    }
    const auto lon = LireNombre(parser.value(o.lon), 360);
    if (!lon) {
        erreur(QStringLiteral("longitude invalide : ") + parser.value(o.lon));
        return std::nullopt;
    }
    // A thousand years of hours either way.
    const auto decalage = LireNombre(parser.value(o.decalage), 1e7);
    if (!decalage) {
        erreur(QStringLiteral("décalage invalide : ") + parser.value(o.decalage));
        return std::nullopt;
    }
    entree.Phi = *lat;
    entree.Lambda = -*lon; // the program counts longitudes westward
    if (parser.isSet(o.lieu)) {
        if (parser.isSet(o.lat) || parser.isSet(o.lon)) {
            erreur(QStringLiteral("--lieu remplace --lat et --lon"));
            return std::nullopt;
        }
        const kalven::Monde monde;
        const std::string nom = parser.value(o.lieu).toStdString();
        const kalven::Ville* trouvee = monde.Trouver(nom);
        if (!trouvee) {
            erreur(monde.Disponible() ? QStringLiteral("lieu inconnu : ") + parser.value(o.lieu)
                                      : QString::fromStdString(monde.Message()));
            return std::nullopt;
        }
        entree.Phi = trouvee->Latitude;
        entree.Lambda = -trouvee->Longitude;
        if (ville) *ville = *trouvee;
    }
    entree.DecalageHeures = *decalage;
    entree.MoteurDemande = kalven::MoteurChoisi(parser.isSet(o.precis));
    if (entree.MoteurDemande == kalven::Moteur::Precis) {
        // The precise engine gives no number this far from our era: the pass keeps its classical
        // values, and the user is told so.
        EntreePasse essai = entree;
        kalven::Ephemerides e;
        kalven::CalculEphemerides(essai, e);
        if (std::isfinite(e.JourJulien) && e.JourJulien != 0 &&
            e.MoteurEmploye != kalven::Moteur::Precis)
            erreur(QStringLiteral("moteur précis indisponible à cette date, moteur classique "
                                  "utilisé"));
    }
    return entree;
}

QJsonObject LieuJson(const kalven::Ville& ville, std::int64_t secondesUT) {
    const kalven::HeureLegale h = kalven::HeureLegaleZone(
        ville.Zone.empty() ? kalven::ZoneNautique(ville.Longitude) : ville.Zone, secondesUT);
    const QDateTime locale =
        QDateTime::fromSecsSinceEpoch(secondesUT + h.DecalageSecondes, Qt::UTC);
    QJsonObject o;
    o.insert(QStringLiteral("Nom"), QString::fromStdString(ville.Nom));
    o.insert(QStringLiteral("Pays"), QString::fromStdString(ville.Pays));
    o.insert(QStringLiteral("Latitude"), ville.Latitude);
    o.insert(QStringLiteral("Longitude"), ville.Longitude);
    o.insert(QStringLiteral("Zone"), QString::fromStdString(h.Zone));
    o.insert(QStringLiteral("HeureLegale"), locale.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    o.insert(QStringLiteral("Abreviation"), QString::fromStdString(h.Abreviation));
    o.insert(QStringLiteral("DecalageUTC"), h.DecalageSecondes);
    return o;
}

std::int64_t SecondesDeLaSituation(const EntreePasse& lue) {
    const kalven::Instant i = kalven::LireInstant(lue.Jour, lue.Mois, lue.Annee, lue.Heure,
                                                  lue.Minute, lue.DecalageHeures);
    return kalven::SecondesDepuisJourJulien(
        kalven::DateVersJourJulien(i.Jour, i.Mois, i.Annee, i.HeureDecimale));
}

kalven::Controles ControlesDeLaSituation(const EntreePasse& lue) {
    using kalven::Interrupteur;
    kalven::Controles c;
    c.Instant.Jour = lue.Jour;
    c.Instant.Mois = lue.Mois;
    c.Instant.Annee = lue.Annee;
    c.Instant.Heure = lue.DecalageHeures == 0
                   ? lue.Heure
                   : kalven::NombreCourt(kalven::Val(lue.Heure) + lue.DecalageHeures);
    c.Instant.Minute = lue.Minute;
    c.DefilementV3 = -lue.Phi;
    c.DefilementH1 = -lue.Lambda;
    c[Interrupteur::Precis] = lue.MoteurDemande == kalven::Moteur::Precis;
    return c;
}
