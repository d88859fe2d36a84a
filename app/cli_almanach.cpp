// kalven-cli almanach: rising, passage and setting of every body, the twilights and the Moon's
// phase, for a place and one or more days.
#include "app/cli.h"
#include "app/cli_ecriture.h"
#include "app/cli_situation.h"

#include "astro/almanach.h"
#include "astro/calendrier.h"
#include "astro/textealmanach.h"
#include "monde/monde.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDateTime>
#include <QRegularExpression>

#include <cstdio>
#include <optional>
#include <string>

namespace {

void Erreur(const QString& message) {
    ErreurCommande("almanach", message);
}

struct DateCivile {
    int annee = 0, mois = 0, jour = 0;
};

// "Y-M-D", the year in astronomical numbering with its own sign; a date of the calendar only.
std::optional<DateCivile> LireDateCivile(const QString& texte) {
    static const QRegularExpression forme(QStringLiteral("^([+-]?\\d{1,4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = forme.match(texte.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    DateCivile d{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    if (d.mois < 1 || d.mois > 12 || d.jour < 1 || d.jour > 31) return std::nullopt;
    // The day must exist: the Julian day gives it back.
    const double jj = kalven::DateVersJourJulien(d.jour, d.mois, d.annee, 12);
    const kalven::DateCalendrier retour = kalven::JourJulienVersDate(jj, 12);
    if (retour.Jour != d.jour || retour.Mois != d.mois || retour.Annee != d.annee)
        return std::nullopt;
    return d;
}

} // namespace

int commandeAlmanach(QStringList args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "kalven-cli almanach : lever, passage au méridien (avec sa hauteur) et coucher du "
        "Soleil, de la Lune et des planètes, crépuscules civil, nautique et astronomique, "
        "durée du jour, phase et fraction éclairée de la Lune, jour par jour, en heure légale du "
        "lieu avec le temps universel (TU) à côté."));
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption optDate(
        QStringLiteral("date"),
        QStringLiteral("Premier jour A-M-J (année astronomique, signe moins en tête pour les "
                       "années négatives). Par défaut la date UTC courante."),
        QStringLiteral("A-M-J"));
    const QCommandLineOption optLat(QStringLiteral("lat"),
                                    QStringLiteral("Latitude du lieu en degrés, nord positif "
                                                   "(défaut 43)."),
                                    QStringLiteral("DEG"), QStringLiteral("43"));
    const QCommandLineOption optLon(QStringLiteral("lon"),
                                    QStringLiteral("Longitude du lieu en degrés, est positif "
                                                   "(défaut 0)."),
                                    QStringLiteral("DEG"), QStringLiteral("0"));
    const QCommandLineOption optLieu(
        QStringLiteral("lieu"),
        QStringLiteral("Le lieu par le nom d'une ville de la liste du monde (« Nom, CC » pour "
                       "un pays), à ses coordonnées exactes, au lieu de --lat et --lon."),
        QStringLiteral("NOM"));
    const QCommandLineOption optJours(QStringLiteral("jours"),
                                      QStringLiteral("Nombre de jours, de 1 à 3660 (défaut 1)."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption optPrecis(
        QStringLiteral("precis"),
        QStringLiteral("Positions et temps sidéral du moteur précis (case « Précis ») au lieu "
                       "des séries classiques."));
    const QCommandLineOption optJson(
        QStringLiteral("json"),
        QStringLiteral("Un objet JSON par jour et par ligne (JSON Lines) : instants ISO 8601 "
                       "en TU et en heure légale avec son décalage, null et une raison là où "
                       "l'événement n'a pas lieu."));
    parser.addOptions({aide, optDate, optLat, optLon, optLieu, optJours, optPrecis, optJson});

    if (const std::optional<int> fin =
            LireArguments(parser, args, aide, "almanach",
                          QStringLiteral("Usage : kalven-cli almanach [--date A-M-J] "
                                         "[--lat L --lon L] [--jours N] [--precis] [--json]")))
        return *fin;
    if (!parser.positionalArguments().isEmpty()) {
        Erreur(QStringLiteral("argument inconnu : ") + parser.positionalArguments().first());
        return 2;
    }

    DateCivile date;
    if (parser.isSet(optDate)) {
        const std::optional<DateCivile> d = LireDateCivile(parser.value(optDate));
        if (!d) {
            Erreur(QStringLiteral("date invalide (attendu A-M-J) : ") + parser.value(optDate));
            return 2;
        }
        date = *d;
    } else {
        const QDate aujourdhui = QDateTime::currentDateTimeUtc().date();
        date = {aujourdhui.year(), aujourdhui.month(), aujourdhui.day()};
    }
    const auto lat = LireNombre(parser.value(optLat), 90);
    if (!lat) {
        Erreur(QStringLiteral("latitude invalide (de -90 à 90) : ") + parser.value(optLat));
        return 2;
    }
    const auto lon = LireNombre(parser.value(optLon), 360);
    if (!lon) {
        Erreur(QStringLiteral("longitude invalide : ") + parser.value(optLon));
        return 2;
    }
    bool ok = false;
    const int jours = parser.value(optJours).trimmed().toInt(&ok);
    if (!ok || jours < 1 || jours > 3660) {
        Erreur(QStringLiteral("nombre de jours invalide (de 1 à 3660) : ") +
               parser.value(optJours));
        return 2;
    }

    kalven::LieuAlmanach lieu{*lat, *lon};
    const kalven::Monde monde;
    kalven::PresentationAlmanach presentation;
    if (parser.isSet(optLieu)) {
        if (parser.isSet(optLat) || parser.isSet(optLon)) {
            Erreur(QStringLiteral("--lieu remplace --lat et --lon"));
            return 2;
        }
        const kalven::Ville* ville = monde.Trouver(parser.value(optLieu).toStdString());
        if (!ville) {
            Erreur(monde.Disponible() ? QStringLiteral("lieu inconnu : ") + parser.value(optLieu)
                                      : QString::fromStdString(monde.Message()));
            return 2;
        }
        lieu = {ville->Latitude, ville->Longitude};
        presentation.NomLieu = ville->Nom + " (" + ville->Pays + ")";
    } else if (const kalven::Ville* proche = monde.PlusProche(lieu.Latitude, lieu.Longitude, 50)) {
        presentation.NomLieu = proche->Nom + " (" + proche->Pays + ")";
    }
    // The place's legal time and local days when the world's list gives its zone; the UT day
    // otherwise.
    const std::string zone = monde.Disponible() ? monde.Zone(lieu.Latitude, lieu.Longitude) : "";
    if (!zone.empty())
        presentation.DecalageA = [zone](double jj) {
            return kalven::HeureLegaleZone(zone, kalven::SecondesDepuisJourJulien(jj))
                       .DecalageSecondes /
                   3600.0;
        };
    const kalven::Moteur moteur = kalven::MoteurChoisi(parser.isSet(optPrecis));
    const bool json = parser.isSet(optJson);
    const double premier = kalven::JourUT(date.annee, date.mois, date.jour).DebutJJ;
    for (int n = 0; n < jours; ++n) {
        kalven::JourAlmanach jour{premier + n, 24};
        if (!zone.empty()) {
            // The calendar date of the n-th day, then its local bounds in the zone.
            const kalven::DateCalendrier d = kalven::JourJulienVersDate(premier + n + 0.5, 0);
            jour = kalven::JourLocal(static_cast<int>(d.Annee), static_cast<int>(d.Mois),
                                     static_cast<int>(d.Jour), presentation.DecalageA);
            const kalven::HeureLegale h = kalven::HeureLegaleZone(
                zone, kalven::SecondesDepuisJourJulien(jour.DebutJJ + jour.DureeHeures / 48));
            presentation.Zone = h.Zone;
            presentation.Abreviation = h.Abreviation == h.Zone ? std::string() : h.Abreviation;
        }
        const kalven::Almanach a = kalven::CalculAlmanach(lieu, jour, moteur);
        const std::string texte = json ? kalven::JsonAlmanach(a, presentation) + "\n"
                                       : (n ? "\n" : "") + kalven::TableauAlmanach(a, presentation);
        // After a failed write the rest would go nowhere: the end of the command says why.
        if (!kalven::EcrireSortie(texte)) return 0;
    }
    return 0;
}
