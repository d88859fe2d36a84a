// kalven-cli eclipses: every solar and lunar eclipse between two dates, found by the precise
// engine, in French text (one line each) or as one JSON array, in order of greatest eclipse.
#include "app/cli.h"
#include "app/cli_ecriture.h"
#include "app/cli_situation.h"

#include "astro/eclipses.h"

#include <QCommandLineParser>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using namespace kalven;

namespace {

void Erreur(const QString& message) {
    ErreurCommande("eclipses", message);
}

// The years of the canons and of ΔT's expressions, and at most a millennium at once (a few
// seconds of search).
constexpr int AnneeMin = -1999, AnneeMax = 3000;
constexpr double EtendueMaxJours = 1000 * 365.25;

// Y-M-D (proleptic Gregorian, astronomical year numbering) as the Julian day of its 0 h UT.
std::optional<double> LireJour(const QString& texte) {
    static const QRegularExpression forme(QStringLiteral("^(-?\\d{1,4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = forme.match(texte.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const int annee = m.captured(1).toInt(), mois = m.captured(2).toInt(),
              jour = m.captured(3).toInt();
    if (annee < AnneeMin || annee > AnneeMax) return std::nullopt;
    const QDate date(annee, mois, jour);
    if (!date.isValid()) return std::nullopt;
    return static_cast<double>(date.toJulianDay()) - 0.5;
}

// An instant to the second: "2027-08-02 10:06:31" (or with a T and a Z for ISO 8601).
std::string Instant(double jj, bool iso) {
    double jour = std::floor(jj + 0.5);
    long long secondes = std::llround((jj + 0.5 - jour) * 86400);
    if (secondes >= 86400) {
        secondes -= 86400;
        jour += 1;
    }
    const QDate date = QDate::fromJulianDay(static_cast<qint64>(jour));
    char texte[64];
    std::snprintf(texte, sizeof texte, "%04d-%02d-%02d%s%02lld:%02lld:%02lld%s", date.year(),
                  date.month(), date.day(), iso ? "T" : " ", secondes / 3600, secondes / 60 % 60,
                  secondes % 60, iso ? "Z" : "");
    return texte;
}

// A number with a decimal comma.
std::string Virgule(double x, int decimales) {
    char texte[64];
    std::snprintf(texte, sizeof texte, "%.*f", decimales, x);
    std::string s = texte;
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

std::string Lieu(const PointTerre& p) {
    const double est = -p.LonOuest;
    return Virgule(std::fabs(p.Latitude), 1) + "° " + (p.Latitude >= 0 ? "N" : "S") + "  " +
           Virgule(std::fabs(est), 1) + "° " + (est >= 0 ? "E" : "O");
}

std::string Duree(double secondes) {
    const long long s = std::llround(secondes);
    char texte[64];
    if (s >= 3600)
        std::snprintf(texte, sizeof texte, "%lld h %02lld min %02lld s", s / 3600, s / 60 % 60,
                      s % 60);
    else
        std::snprintf(texte, sizeof texte, "%lld min %02lld s", s / 60, s % 60);
    return texte;
}

double Arrondi(double x, int decimales) {
    const double echelle = std::pow(10.0, decimales);
    return std::round(x * echelle) / echelle;
}

std::string Ligne(const EclipseSolaire& e) {
    std::string s = Instant(e.Maximum, false) + " UT  éclipse solaire " + NomGenre(e.Genre) + "  " +
                    Lieu(e.Lieu) + "  magnitude " + Virgule(e.Magnitude, 4) + "  gamma " +
                    Virgule(e.Gamma, 4);
    if (e.DureeCentrale > 0)
        s += std::string("  ") +
             (e.Genre == GenreSolaire::Annulaire ? "annularité " : "totalité ") +
             Duree(e.DureeCentrale);
    return s;
}

std::string Ligne(const EclipseLunaire& e) {
    std::string s = Instant(e.Maximum, false) + " UT  éclipse lunaire " + NomGenre(e.Genre) +
                    "  magnitude ombre " + Virgule(e.MagnitudeOmbre, 4) + "  pénombre " +
                    Virgule(e.MagnitudePenombre, 4) + "  gamma " + Virgule(e.Gamma, 4) +
                    "  phase pénombrale " + Duree(e.DureePenombre);
    if (e.DureePartielle > 0) s += "  partielle " + Duree(e.DureePartielle);
    if (e.DureeTotale > 0) s += "  totale " + Duree(e.DureeTotale);
    return s;
}

QJsonObject Objet(const EclipseSolaire& e) {
    return {{"type", "solaire"},
            {"genre", NomGenre(e.Genre)},
            {"maximum", QString::fromStdString(Instant(e.Maximum, true))},
            {"latitude", Arrondi(e.Lieu.Latitude, 2)},
            {"longitude", Arrondi(-e.Lieu.LonOuest, 2)},
            {"magnitude", Arrondi(e.Magnitude, 4)},
            {"gamma", Arrondi(e.Gamma, 4)},
            {"centrale", e.Centrale},
            {"duree_centrale_s", Arrondi(e.DureeCentrale, 0)}};
}

QJsonObject Objet(const EclipseLunaire& e) {
    return {{"type", "lunaire"},
            {"genre", NomGenre(e.Genre)},
            {"maximum", QString::fromStdString(Instant(e.Maximum, true))},
            {"magnitude_ombre", Arrondi(e.MagnitudeOmbre, 4)},
            {"magnitude_penombre", Arrondi(e.MagnitudePenombre, 4)},
            {"gamma", Arrondi(e.Gamma, 4)},
            {"duree_penombre_s", Arrondi(e.DureePenombre, 0)},
            {"duree_partielle_s", Arrondi(e.DureePartielle, 0)},
            {"duree_totale_s", Arrondi(e.DureeTotale, 0)},
            {"latitude", Arrondi(e.SousLune.Latitude, 2)},
            {"longitude", Arrondi(-e.SousLune.LonOuest, 2)}};
}

} // namespace

int commandeEclipses(QStringList args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "kalven-cli eclipses : les éclipses de Soleil et de Lune entre deux dates (UT), "
        "trouvées par le moteur précis : instant du maximum, genre, lieu, magnitude et gamma, "
        "durée de la phase centrale ; magnitudes d'ombre et de pénombre et durées des phases "
        "pour la Lune. En texte, une ligne par éclipse, ou en un tableau JSON (instants ISO "
        "8601 UT, longitudes est positives, durées en secondes).");
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    const QCommandLineOption du(QStringList{"du"}, "Premier jour (A-M-J).", "A-M-J");
    const QCommandLineOption au(QStringList{"au"}, "Dernier jour, compris (A-M-J).", "A-M-J");
    const QCommandLineOption json(QStringList{"json"}, "Un tableau JSON au lieu du texte.");
    parser.addOptions({aide, du, au, json});
    if (const std::optional<int> fin = LireArguments(
            parser, args, aide, "eclipses",
            QStringLiteral("Usage : kalven-cli eclipses --du A-M-J --au A-M-J [--json]")))
        return *fin;
    if (!parser.positionalArguments().isEmpty()) {
        Erreur("argument inattendu : " + parser.positionalArguments().first());
        return 2;
    }
    if (!parser.isSet(du) || !parser.isSet(au)) {
        Erreur("--du et --au sont requis");
        return 2;
    }
    const std::optional<double> debut = LireJour(parser.value(du));
    const std::optional<double> fin = LireJour(parser.value(au));
    if (!debut || !fin) {
        Erreur(QString("date invalide (A-M-J, années %1 à %2) : %3")
                   .arg(AnneeMin)
                   .arg(AnneeMax)
                   .arg(!debut ? parser.value(du) : parser.value(au)));
        return 2;
    }
    if (*fin < *debut) {
        Erreur("--au précède --du");
        return 2;
    }
    if (*fin - *debut > EtendueMaxJours) {
        Erreur("au plus mille ans à la fois");
        return 2;
    }

    // Both kinds in one list, in order of greatest eclipse; the last day is included.
    using Eclipse = std::variant<EclipseSolaire, EclipseLunaire>;
    std::vector<Eclipse> liste;
    const std::vector<EclipseSolaire> solaires = EclipsesSolaires(*debut, *fin + 1);
    const std::vector<EclipseLunaire> lunaires = EclipsesLunaires(*debut, *fin + 1);
    std::size_t i = 0, j = 0;
    while (i < solaires.size() || j < lunaires.size()) {
        if (j >= lunaires.size() || (i < solaires.size() && solaires[i].Maximum < lunaires[j].Maximum))
            liste.emplace_back(solaires[i++]);
        else
            liste.emplace_back(lunaires[j++]);
    }

    if (parser.isSet(json)) {
        QJsonArray tableau;
        for (const Eclipse& e : liste)
            std::visit([&](const auto& x) { tableau.append(Objet(x)); }, e);
        const QByteArray texte = QJsonDocument(tableau).toJson(QJsonDocument::Indented);
        EcrireSortie(std::string_view(texte.constData(), static_cast<std::size_t>(texte.size())));
    } else {
        std::string texte;
        for (const Eclipse& e : liste)
            std::visit([&](const auto& x) { texte += Ligne(x) + "\n"; }, e);
        EcrireSortie(texte);
    }
    // A failed write is said by the command's end, with status 1.
    return 0;
}
