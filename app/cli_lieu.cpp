// kalven-cli lieu: the cities of the world's list that match a name, or the zone and legal time
// of a point.
#include "app/cli.h"
#include "app/cli_ecriture.h"
#include "app/cli_situation.h"

#include "monde/monde.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kalven;

namespace {

void Erreur(const QString& message) {
    ErreurCommande("lieu", message);
}

// A failed write is said once at the end of the command.
void Ecrire(const QByteArray& octets) {
    EcrireSortie(std::string_view(octets.constData(), static_cast<size_t>(octets.size())));
}

// "+02:00", "-09:30".
QString TexteDecalage(int secondes) {
    const int absolu = std::abs(secondes);
    return QString::asprintf("%c%02d:%02d", secondes < 0 ? '-' : '+', absolu / 3600,
                             absolu / 60 % 60);
}

// The instant of --date and --time (UT), the current one by default.
std::optional<std::int64_t> LireInstant(const QCommandLineParser& parser,
                                        const QCommandLineOption& optDate,
                                        const QCommandLineOption& optHeure) {
    const QDateTime maintenant = QDateTime::currentDateTimeUtc();
    QDate date = maintenant.date();
    QTime heure(maintenant.time().hour(), maintenant.time().minute());
    if (parser.isSet(optDate)) {
        static const QRegularExpression forme(
            QStringLiteral("^(-?\\d{1,6})-(\\d{1,2})-(\\d{1,2})$"));
        const QRegularExpressionMatch m = forme.match(parser.value(optDate));
        if (m.hasMatch())
            date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!m.hasMatch() || !date.isValid()) {
            Erreur(QStringLiteral("date invalide (attendu A-M-J) : ") + parser.value(optDate));
            return std::nullopt;
        }
    }
    if (parser.isSet(optHeure)) {
        static const QRegularExpression forme(QStringLiteral("^(\\d{1,2}):(\\d{1,2})$"));
        const QRegularExpressionMatch m = forme.match(parser.value(optHeure));
        if (m.hasMatch()) heure = QTime(m.captured(1).toInt(), m.captured(2).toInt());
        if (!m.hasMatch() || !heure.isValid()) {
            Erreur(QStringLiteral("heure invalide (attendu H:M) : ") + parser.value(optHeure));
            return std::nullopt;
        }
    }
    return QDateTime(date, heure, Qt::UTC).toSecsSinceEpoch();
}

int Point(const Monde& monde, double lat, double lon, std::int64_t instant, bool json) {
    const HeureLegale h = monde.HeureLegalePoint(lat, lon, instant);
    const QString locale = QDateTime::fromSecsSinceEpoch(instant + h.DecalageSecondes, Qt::UTC)
                               .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const Ville* proche = monde.PlusProche(lat, lon, RayonZoneKm);
    if (json) {
        QJsonObject o;
        o[QStringLiteral("Zone")] = QString::fromStdString(h.Zone);
        o[QStringLiteral("HeureLegale")] = locale;
        o[QStringLiteral("Abreviation")] = QString::fromStdString(h.Abreviation);
        o[QStringLiteral("DecalageUTC")] = h.DecalageSecondes;
        o[QStringLiteral("Ville")] =
            proche ? QJsonValue(QString::fromStdString(proche->Nom)) : QJsonValue(QJsonValue::Null);
        Ecrire(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        return 0;
    }
    QString ligne = QString::fromStdString(h.Zone) + QStringLiteral("  ") + locale + ' ' +
                    QString::fromStdString(h.Abreviation) + QStringLiteral("  UTC") +
                    TexteDecalage(h.DecalageSecondes);
    if (proche)
        ligne += QStringLiteral("  (") + QString::fromStdString(proche->Nom) +
                 QStringLiteral(", ") + QString::fromStdString(proche->Pays) + ')';
    Ecrire((ligne + '\n').toUtf8());
    return 0;
}

int Noms(const Monde& monde, const QString& nom, bool json) {
    const std::vector<const Ville*> villes = monde.Chercher(nom.toStdString());
    if (villes.empty()) {
        Erreur(QStringLiteral("lieu inconnu : ") + nom);
        return 2;
    }
    QByteArray sortie;
    QJsonArray tableau;
    for (const Ville* v : villes) {
        if (json) {
            QJsonObject o;
            o[QStringLiteral("Nom")] = QString::fromStdString(v->Nom);
            o[QStringLiteral("Pays")] = QString::fromStdString(v->Pays);
            o[QStringLiteral("Latitude")] = v->Latitude;
            o[QStringLiteral("Longitude")] = v->Longitude;
            o[QStringLiteral("Zone")] = QString::fromStdString(v->Zone);
            o[QStringLiteral("Population")] = static_cast<qint64>(v->Population);
            tableau.append(o);
        } else {
            sortie += QString::asprintf("%s\t%s\t%.5f\t%.5f\t%s\t%lld\n", v->Nom.c_str(),
                                        v->Pays.c_str(), v->Latitude, v->Longitude, v->Zone.c_str(),
                                        static_cast<long long>(v->Population))
                          .toUtf8();
        }
    }
    if (json) sortie = QJsonDocument(tableau).toJson(QJsonDocument::Compact) + '\n';
    Ecrire(sortie);
    return 0;
}

} // namespace

int commandeLieu(QStringList args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "kalven-cli lieu : les villes de la liste du monde (GeoNames, villes de 15 000 habitants "
        "et plus) dont le nom correspond, la meilleure d'abord : nom, pays, latitude, longitude "
        "(est positive), fuseau, population. Avec --lat et --lon, le fuseau et l'heure légale "
        "de ce point : celui de la ville la plus proche à moins de 300 km, sinon le fuseau "
        "nautique."));
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption optJson(
        QStringLiteral("json"),
        QStringLiteral("Écrit les villes en un tableau JSON, ou le point en un objet JSON."));
    const QCommandLineOption optLat(QStringLiteral("lat"),
                                    QStringLiteral("Latitude du point en degrés, nord positif."),
                                    QStringLiteral("DEG"));
    const QCommandLineOption optLon(QStringLiteral("lon"),
                                    QStringLiteral("Longitude du point en degrés, est positif."),
                                    QStringLiteral("DEG"));
    const QCommandLineOption optDate(
        QStringLiteral("date"),
        QStringLiteral("Date A-M-J (UTC) du point ; par défaut aujourd'hui."),
        QStringLiteral("A-M-J"));
    const QCommandLineOption optHeure(
        QStringLiteral("time"),
        QStringLiteral("Heure H:M en temps universel ; par défaut l'heure UTC courante."),
        QStringLiteral("H:M"));
    parser.addOptions({aide, optJson, optLat, optLon, optDate, optHeure});
    parser.addPositionalArgument(QStringLiteral("NOM"),
                                 QStringLiteral("Nom de la ville, « Nom, CC » pour un pays."));
    if (const std::optional<int> fin = LireArguments(
            parser, args, aide, "lieu",
            QStringLiteral("Usage : kalven-cli lieu [--json] NOM\n"
                           "        kalven-cli lieu --lat DEG --lon DEG [--date A-M-J] "
                           "[--time H:M] [--json]")))
        return *fin;
    const bool json = parser.isSet(optJson);
    const bool point = parser.isSet(optLat) || parser.isSet(optLon);
    const QStringList mots = parser.positionalArguments();
    if (point) {
        if (!mots.isEmpty()) {
            Erreur(QStringLiteral("argument inconnu : ") + mots.first());
            return 2;
        }
        if (!parser.isSet(optLat) || !parser.isSet(optLon)) {
            Erreur(QStringLiteral("--lat et --lon vont ensemble"));
            return 2;
        }
        const auto lat = LireNombre(parser.value(optLat), 90);
        if (!lat) {
            Erreur(QStringLiteral("latitude invalide : ") + parser.value(optLat));
            return 2;
        }
        const auto lon = LireNombre(parser.value(optLon), 360);
        if (!lon) {
            Erreur(QStringLiteral("longitude invalide : ") + parser.value(optLon));
            return 2;
        }
        const auto instant = LireInstant(parser, optDate, optHeure);
        if (!instant) return 2;
        const Monde monde;
        // Without the list every point still has its nautical zone; say why it is the only one.
        if (!monde.Disponible()) Erreur(QString::fromStdString(monde.Message()));
        return Point(monde, *lat, *lon, *instant, json);
    }
    if (parser.isSet(optDate) || parser.isSet(optHeure)) {
        Erreur(QStringLiteral("--date et --time vont avec --lat et --lon"));
        return 2;
    }
    const QString nom = mots.join(' ').trimmed();
    if (nom.isEmpty()) {
        Erreur(QStringLiteral("nom de lieu manquant"));
        return 2;
    }
    const Monde monde;
    if (!monde.Disponible()) {
        Erreur(QString::fromStdString(monde.Message()));
        return 2;
    }
    return Noms(monde, nom, json);
}
