#include "monde/monde.h"

#include "astro/almanach.h"
#include "astro/angles.h"
#include "astro/calendrier.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kalven {

namespace {

constexpr double RayonTerreKm = 6371.0;
// Instants beyond this many seconds from the epoch (three hundred thousand years) are taken at
// the bound: the time zone rules say nothing more there.
constexpr std::int64_t SecondesMax = 10'000'000'000'000;

std::int64_t Borner(std::int64_t s) {
    return std::clamp(s, -SecondesMax, SecondesMax);
}

// The fixed offset of a nautical zone name ("UTC", "UTC+5", "UTC-12"); false for any other name.
bool DecalageNautique(const std::string& zone, int& secondes) {
    if (zone == "UTC") {
        secondes = 0;
        return true;
    }
    if (zone.size() < 5 || zone.size() > 6 || zone.compare(0, 3, "UTC") != 0) return false;
    if (zone[3] != '+' && zone[3] != '-') return false;
    int n = 0;
    for (std::size_t i = 4; i < zone.size(); ++i) {
        if (zone[i] < '0' || zone[i] > '9') return false;
        n = n * 10 + (zone[i] - '0');
    }
    if (n == 0 || n > 12) return false;
    secondes = (zone[3] == '+' ? n : -n) * 3600;
    return true;
}

// The zone Qt knows under that name; invalid for a nautical or unknown name.
QTimeZone ZoneQt(const std::string& zone) {
    if (zone.empty()) return QTimeZone();
    const QByteArray id = QByteArray::fromStdString(zone);
    if (!QTimeZone::isTimeZoneIdAvailable(id)) return QTimeZone();
    return QTimeZone(id);
}

// Legal time minus UT in a zone at an instant.
int Decalage(const QTimeZone& tz, int fixe, std::int64_t s) {
    if (!tz.isValid()) return fixe;
    return tz.offsetFromUtc(QDateTime::fromSecsSinceEpoch(Borner(s), Qt::UTC));
}

// A Unicode letter that does not decompose into a plain one, spelt in plain letters.
const char* Translitteration(char32_t c) {
    switch (c) {
    case U'ß':
        return "ss";
    case U'æ':
    case U'Æ':
        return "ae";
    case U'œ':
    case U'Œ':
        return "oe";
    case U'ø':
    case U'Ø':
        return "o";
    case U'đ':
    case U'Đ':
        return "d";
    case U'ł':
    case U'Ł':
        return "l";
    case U'ı':
        return "i";
    case U'þ':
    case U'Þ':
        return "th";
    case U'ð':
    case U'Ð':
        return "d";
    case U'ħ':
    case U'Ħ':
        return "h";
    default:
        return nullptr;
    }
}

} // namespace

std::string CheminVillesParDefaut() {
    const char* env = std::getenv("KALVEN_VILLES");
    return env && *env ? std::string(env) : std::string(CheminVillesDebian);
}

std::int64_t SecondesDepuisJourJulien(double jourJulien) {
    const double s = std::round((jourJulien - 2440587.5) * 86400.0);
    if (!std::isfinite(s)) return s > 0 ? SecondesMax : -SecondesMax;
    return Borner(static_cast<std::int64_t>(std::clamp(s, -1e15, 1e15)));
}

double JourJulienDepuisSecondes(std::int64_t secondesUT) {
    return 2440587.5 + static_cast<double>(secondesUT) / 86400.0;
}

std::string ZoneNautique(double longitudeEst) {
    if (!std::isfinite(longitudeEst)) return "UTC";
    double l = std::fmod(longitudeEst, 360.0);
    if (l > 180) l -= 360;
    if (l < -180) l += 360;
    const int n = static_cast<int>(std::lround(l / 15.0));
    if (n == 0) return "UTC";
    return (n > 0 ? "UTC+" : "UTC-") + std::to_string(std::abs(n));
}

HeureLegale HeureLegaleZone(const std::string& zone, std::int64_t secondesUT) {
    HeureLegale h;
    h.Zone = zone;
    int fixe = 0;
    if (DecalageNautique(zone, fixe)) {
        h.DecalageSecondes = fixe;
        h.Abreviation = zone;
        return h;
    }
    const QTimeZone tz = ZoneQt(zone);
    if (!tz.isValid()) {
        h.Abreviation = "UTC";
        return h;
    }
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(Borner(secondesUT), Qt::UTC);
    h.DecalageSecondes = tz.offsetFromUtc(instant);
    h.Abreviation = tz.abbreviation(instant).toStdString();
    return h;
}

BornesJourLocal JourLocalZone(const std::string& zone, int annee, int mois, int jour) {
    // A date of the program's calendar (Julian before the reform, astronomical years): one that
    // its Julian day gives back.
    const double jj0 = DateVersJourJulien(jour, mois, annee, 0);
    const DateCalendrier date = JourJulienVersDate(jj0, 0);
    if (!std::isfinite(jj0) || date.Jour != jour || date.Mois != mois || date.Annee != annee)
        return {};
    int fixe = 0;
    const QTimeZone tz = DecalageNautique(zone, fixe) ? QTimeZone() : ZoneQt(zone);
    const JourAlmanach j = JourLocal(annee, mois, jour, [&](double jj) {
        return Decalage(tz, fixe, SecondesDepuisJourJulien(jj)) / 3600.0;
    });
    return {SecondesDepuisJourJulien(j.DebutJJ),
            SecondesDepuisJourJulien(j.DebutJJ + j.DureeHeures / 24)};
}

std::string TexteHeureLegale(const HeureLegale& h, std::int64_t secondesUT) {
    const std::int64_t local = Borner(secondesUT) + h.DecalageSecondes;
    std::int64_t s = local % 86400;
    if (s < 0) s += 86400;
    char texte[8];
    std::snprintf(texte, sizeof texte, "%02d:%02d", static_cast<int>(s / 3600),
                  static_cast<int>(s / 60 % 60));
    return texte;
}

std::string NomCompare(std::string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size());
    bool espace = false;
    auto ajouter = [&](std::string_view morceau) {
        if (espace && !sortie.empty()) sortie += ' ';
        espace = false;
        sortie += morceau;
    };
    const bool ascii = std::all_of(texte.begin(), texte.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        for (char c : texte) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                ajouter(std::string_view(&c, 1));
            else
                espace = true;
        }
        return sortie;
    }
    const QString decompose = QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()))
                                  .normalized(QString::NormalizationForm_KD);
    const QList<uint> points = decompose.toUcs4();
    for (uint point : points) {
        const char32_t c = static_cast<char32_t>(point);
        if (const char* t = Translitteration(c)) {
            ajouter(t);
            continue;
        }
        const QChar::Category categorie = QChar::category(point);
        if (categorie == QChar::Mark_NonSpacing || categorie == QChar::Mark_SpacingCombining ||
            categorie == QChar::Mark_Enclosing)
            continue;
        if (!QChar::isLetterOrNumber(point)) {
            espace = true;
            continue;
        }
        const QString plie = QString::fromUcs4(&c, 1).toCaseFolded();
        ajouter(plie.toStdString());
    }
    return sortie;
}

// The list and what finds its cities fast: every name folded, sorted, with its city.
struct Monde::Index {
    ListeVilles liste;
    std::string message;
    std::vector<std::pair<std::string, std::uint32_t>> noms;
    std::vector<double> x, y, z; // the cities on the unit sphere
};

Monde::Monde(std::string chemin) : chemin_(std::move(chemin)) {}
Monde::~Monde() = default;

const Monde::Index& Monde::Charge() const {
    std::call_once(charge_, [this] {
        auto index = std::make_unique<Index>();
        index->liste = LireVilles(chemin_);
        const std::vector<Ville>& villes = index->liste.Villes;
        if (!index->liste.Raison.empty())
            index->message = "aucun lieu : la liste des villes " + chemin_ + " est illisible (" +
                             index->liste.Raison + ")";
        else if (villes.empty())
            index->message =
                "aucun lieu : la liste des villes " + chemin_ + " ne contient aucune ville";
        std::vector<std::string> cles;
        for (std::uint32_t i = 0; i < villes.size(); ++i) {
            const Ville& v = villes[i];
            // Each of the city's names once.
            cles.clear();
            cles.push_back(NomCompare(v.Nom));
            cles.push_back(NomCompare(v.NomAscii));
            for (const std::string& autre : v.AutresNoms)
                cles.push_back(NomCompare(autre));
            std::sort(cles.begin(), cles.end());
            cles.erase(std::unique(cles.begin(), cles.end()), cles.end());
            for (std::string& cle : cles)
                if (!cle.empty()) index->noms.emplace_back(std::move(cle), i);
            index->x.push_back(Cos(v.Latitude) * Cos(v.Longitude));
            index->y.push_back(Cos(v.Latitude) * Sin(v.Longitude));
            index->z.push_back(Sin(v.Latitude));
        }
        std::sort(index->noms.begin(), index->noms.end());
        index_ = std::move(index);
    });
    return *index_;
}

bool Monde::Disponible() const {
    return !Charge().liste.Villes.empty();
}

std::string Monde::Message() const {
    return Charge().message;
}

const std::vector<Ville>& Monde::Villes() const {
    return Charge().liste.Villes;
}

std::vector<const Ville*> Monde::Chercher(std::string_view texte, std::size_t nombreMax) const {
    const Index& index = Charge();
    const std::vector<Ville>& villes = index.liste.Villes;
    // ", CC" at the end names a country.
    std::string pays;
    const std::size_t virgule = texte.rfind(',');
    if (virgule != std::string_view::npos) {
        std::string_view suite = texte.substr(virgule + 1);
        while (!suite.empty() && suite.front() == ' ')
            suite.remove_prefix(1);
        while (!suite.empty() && suite.back() == ' ')
            suite.remove_suffix(1);
        const auto lettre = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        if (suite.size() == 2 && lettre(suite[0]) && lettre(suite[1])) {
            for (char c : suite)
                pays += static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
            texte = texte.substr(0, virgule);
        }
    }
    const std::string cle = NomCompare(texte);
    std::vector<const Ville*> trouvees;
    if (cle.empty() || nombreMax == 0) return trouvees;
    auto plusPeuplee = [&](std::uint32_t a, std::uint32_t b) {
        if (villes[a].Population != villes[b].Population)
            return villes[a].Population > villes[b].Population;
        return a < b;
    };
    std::vector<std::uint32_t> entieres, prefixes;
    const auto debut = std::lower_bound(index.noms.begin(), index.noms.end(), cle,
                                        [](const std::pair<std::string, std::uint32_t>& e,
                                           const std::string& c) { return e.first < c; });
    for (auto it = debut; it != index.noms.end() && it->first.starts_with(cle); ++it) {
        if (!pays.empty() && villes[it->second].Pays != pays) continue;
        (it->first.size() == cle.size() ? entieres : prefixes).push_back(it->second);
    }
    for (auto* groupe : {&entieres, &prefixes}) {
        std::sort(groupe->begin(), groupe->end());
        groupe->erase(std::unique(groupe->begin(), groupe->end()), groupe->end());
    }
    std::vector<std::uint32_t> restantes;
    std::set_difference(prefixes.begin(), prefixes.end(), entieres.begin(), entieres.end(),
                        std::back_inserter(restantes));
    for (auto* groupe : {&entieres, &restantes}) {
        const std::size_t place = nombreMax - trouvees.size();
        const std::size_t n = std::min(place, groupe->size());
        std::partial_sort(groupe->begin(), groupe->begin() + static_cast<std::ptrdiff_t>(n),
                          groupe->end(), plusPeuplee);
        for (std::size_t i = 0; i < n; ++i)
            trouvees.push_back(&villes[(*groupe)[i]]);
        if (trouvees.size() == nombreMax) break;
    }
    return trouvees;
}

const Ville* Monde::Trouver(std::string_view texte) const {
    const std::vector<const Ville*> v = Chercher(texte, 1);
    return v.empty() ? nullptr : v.front();
}

const Ville* Monde::PlusProche(double latitude, double longitudeEst, double rayonKm) const {
    const Index& index = Charge();
    if (!std::isfinite(latitude) || !std::isfinite(longitudeEst) || !(rayonKm >= 0)) return nullptr;
    const double x = Cos(latitude) * Cos(longitudeEst), y = Cos(latitude) * Sin(longitudeEst),
                 z = Sin(latitude);
    // The nearest is the one with the largest scalar product of the unit vectors.
    double meilleur = -2;
    const Ville* proche = nullptr;
    for (std::size_t i = 0; i < index.x.size(); ++i) {
        const double p = x * index.x[i] + y * index.y[i] + z * index.z[i];
        if (p > meilleur) {
            meilleur = p;
            proche = &index.liste.Villes[i];
        }
    }
    if (!proche) return nullptr;
    const double distance = RayonTerreKm * std::acos(std::clamp(meilleur, -1.0, 1.0));
    return distance <= rayonKm ? proche : nullptr;
}

std::string Monde::Zone(double latitude, double longitudeEst) const {
    const Ville* v = PlusProche(latitude, longitudeEst, RayonZoneKm);
    if (v && !v->Zone.empty()) return v->Zone;
    return ZoneNautique(longitudeEst);
}

HeureLegale Monde::HeureLegalePoint(double latitude, double longitudeEst,
                                    std::int64_t secondesUT) const {
    return HeureLegaleZone(Zone(latitude, longitudeEst), secondesUT);
}

BornesJourLocal Monde::JourLocalPoint(double latitude, double longitudeEst, int annee, int mois,
                                      int jour) const {
    return JourLocalZone(Zone(latitude, longitudeEst), annee, mois, jour);
}

} // namespace kalven
