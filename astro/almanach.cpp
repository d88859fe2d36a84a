#include "astro/almanach.h"

#include "astro/calendrier.h"
#include "astro/lune.h"
#include "astro/moteurprecis.h"
#include "astro/planetes.h"
#include "astro/soleil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kalven {

namespace {

// The geometry of the roots uses the true half turn; the engines keep their own.
constexpr double Degre = std::numbers::pi / 180;

constexpr double HauteurSoleil = -0.8333;
constexpr double HauteurPlanetes = -0.5667;
constexpr double HauteursCrepuscules[3] = {-6, -12, -18};

constexpr double KmParUA = 149597870.7;
constexpr double PasEchantillons = 3.0 / 24;  // days between two engine evaluations
constexpr double PasBalayage = 10.0 / 1440;   // days between two scan points
constexpr double ToleranceRacine = 1e-7;      // days, under a hundredth of a second

// What the engine gives at one instant, in the units of the pass.
struct Places {
    double Alpha[NombreCorpsAlmanach] = {}; // hours
    double Delta[NombreCorpsAlmanach] = {}; // degrees
    double Theta = 0;                       // Greenwich apparent sidereal time, hours
    double ParallaxeLune = 0;               // degrees
    double DistanceSoleilKm = 0, DistanceLuneKm = 0;
    bool Valide = false;
};

Places PlacesClassiques(double jj) {
    Places p;
    const double T = (jj - 2415020) / 36525;
    const PositionSoleil s = CalculSoleil(T);
    const PositionLune l = CalculLune(T, s.AnomalieSoleil, s.LongSoleil, s.Obliquite,
                                      ParallaxeSoleil(s.RayonSoleil));
    // The sidereal time as the pass has it: at 0 h of the UT date, apparent, then the hours.
    const DateCalendrier d = JourJulienVersDate(jj, 0);
    const double jj0 = DateVersJourJulien(d.Jour, d.Mois, d.Annee, 0);
    p.Theta = TempsSideralMoyen0(d.Jour, d.Mois, d.Annee) +
              EquationEquinoxes(s.Nutation, s.Obliquite) + 1.002737909 * (jj - jj0) * 24;
    p.Alpha[CorpsSoleil] = s.AlphaSoleil;
    p.Delta[CorpsSoleil] = s.DeltaSoleil;
    p.Alpha[CorpsLune] = l.AlphaLune;
    p.Delta[CorpsLune] = l.DeltaLune;
    p.ParallaxeLune = l.ParallaxeLune;
    p.DistanceSoleilKm = s.RayonSoleil * KmParUA;
    p.DistanceLuneKm = l.DistanceLuneKm;
    // The planets at the instant itself, with the Sun's vector of the instant.
    const VecteurSoleil v = SoleilPourPlanetes(s.LongSoleil, s.RayonSoleil, 0);
    for (int k = 0; k < 5; ++k) {
        const PositionPlanete pl = CalculPlanete(ElementsPlanetes[k], jj - 2415384.5, v, s.Obliquite);
        p.Alpha[CorpsMercure + k] = pl.Alpha;
        p.Delta[CorpsMercure + k] = pl.Delta;
    }
    p.Valide = std::isfinite(p.Theta) && std::isfinite(p.Alpha[CorpsLune]) &&
               std::isfinite(p.Delta[CorpsLune]) && std::isfinite(p.ParallaxeLune);
    for (int k = 0; k < NombreCorpsAlmanach; ++k)
        p.Valide = p.Valide && std::isfinite(p.Alpha[k]) && std::isfinite(p.Delta[k]);
    return p;
}

Places PlacesPrecises(double jj) {
    Places p;
    const ResultatPrecis r = CalculPrecis(jj);
    if (!r.Valide) return p;
    p.Theta = r.TempsSideral;
    p.Alpha[CorpsSoleil] = r.Soleil.Alpha;
    p.Delta[CorpsSoleil] = r.Soleil.Delta;
    p.Alpha[CorpsLune] = r.Lune.Alpha;
    p.Delta[CorpsLune] = r.Lune.Delta;
    for (int k = 0; k < NombrePlanetes; ++k) {
        p.Alpha[CorpsMercure + k] = r.Planetes[k].Alpha;
        p.Delta[CorpsMercure + k] = r.Planetes[k].Delta;
    }
    p.ParallaxeLune = r.ParallaxeLune;
    p.DistanceSoleilKm = r.RayonSoleil * KmParUA;
    p.DistanceLuneKm = r.DistanceLuneKm;
    p.Valide = true;
    return p;
}

Places PlacesMoteur(double jj, Moteur moteur) {
    if (!std::isfinite(jj)) return {};
    return moteur == Moteur::Precis ? PlacesPrecises(jj) : PlacesClassiques(jj);
}

double Reste(double x, double tour) {
    return std::remainder(x, tour);
}

double StandardDe(CorpsAlmanach corps, double parallaxeLune) {
    if (corps == CorpsSoleil) return HauteurSoleil;
    if (corps == CorpsLune) return 0.7275 * parallaxeLune - 0.5667;
    return HauteurPlanetes;
}

// Hour angle (degrees, [-180, 180]) and altitude (degrees) of a place of date.
struct Horizon {
    double AngleHoraire = 0, Hauteur = 0;
};

Horizon VersHorizon(const LieuAlmanach& lieu, double theta, double alpha, double delta) {
    Horizon h;
    h.AngleHoraire = Reste(15 * theta + lieu.Longitude - 15 * alpha, 360);
    const double phi = lieu.Latitude * Degre, d = delta * Degre;
    const double s = std::sin(phi) * std::sin(d) +
                     std::cos(phi) * std::cos(d) * std::cos(h.AngleHoraire * Degre);
    h.Hauteur = std::asin(std::clamp(s, -1.0, 1.0)) / Degre;
    return h;
}

// The engine's places sampled over the day and a margin, unwrapped (right ascensions and the
// sidereal time run on without their turns), and interpolated between the samples.
class Trajectoires {
public:
    Trajectoires(const JourAlmanach& jour, Moteur moteur) : debut_(jour.DebutJJ) {
        const double duree = jour.DureeHeures / 24;
        const int n = std::max(1, static_cast<int>(std::ceil(duree / PasEchantillons - 1e-9)));
        echantillons_.reserve(n + 3);
        for (int j = 0; j <= n + 2; ++j) {
            Places p = PlacesMoteur(debut_ + (j - 1) * PasEchantillons, moteur);
            if (!p.Valide) {
                valide_ = false;
                return;
            }
            if (!echantillons_.empty()) {
                const Places& q = echantillons_.back();
                for (int k = 0; k < NombreCorpsAlmanach; ++k)
                    p.Alpha[k] = q.Alpha[k] + Reste(p.Alpha[k] - q.Alpha[k], 24);
                const double pas = 1.00273790935 * 24 * PasEchantillons;
                p.Theta = q.Theta + pas + Reste(p.Theta - q.Theta - pas, 24);
            }
            echantillons_.push_back(p);
        }
        valide_ = true;
    }

    bool Valide() const { return valide_; }

    // The places at jj, within the day (clamped to the samples' span).
    Places A(double jj) const {
        const double x = (jj - debut_) / PasEchantillons;
        const int dernier = static_cast<int>(echantillons_.size()) - 3;
        int k = static_cast<int>(std::floor(x));
        k = std::clamp(k, 0, dernier - 1);
        const double u = x - k;
        const double l0 = -u * (u - 1) * (u - 2) / 6, l1 = (u + 1) * (u - 1) * (u - 2) / 2;
        const double l2 = -(u + 1) * u * (u - 2) / 2, l3 = (u + 1) * u * (u - 1) / 6;
        const Places& a = echantillons_[k];
        const Places& b = echantillons_[k + 1];
        const Places& c = echantillons_[k + 2];
        const Places& d = echantillons_[k + 3];
        auto f = [&](auto champ) {
            return l0 * champ(a) + l1 * champ(b) + l2 * champ(c) + l3 * champ(d);
        };
        Places p;
        for (int i = 0; i < NombreCorpsAlmanach; ++i) {
            p.Alpha[i] = f([i](const Places& q) { return q.Alpha[i]; });
            p.Delta[i] = f([i](const Places& q) { return q.Delta[i]; });
        }
        p.Theta = f([](const Places& q) { return q.Theta; });
        p.ParallaxeLune = f([](const Places& q) { return q.ParallaxeLune; });
        p.DistanceSoleilKm = f([](const Places& q) { return q.DistanceSoleilKm; });
        p.DistanceLuneKm = f([](const Places& q) { return q.DistanceLuneKm; });
        p.Valide = true;
        return p;
    }

    // Only what one body's altitude needs, for the scans.
    Horizon HorizonDe(CorpsAlmanach corps, const LieuAlmanach& lieu, double jj,
                      double* standard) const {
        const double x = (jj - debut_) / PasEchantillons;
        const int dernier = static_cast<int>(echantillons_.size()) - 3;
        int k = static_cast<int>(std::floor(x));
        k = std::clamp(k, 0, dernier - 1);
        const double u = x - k;
        const double l[4] = {-u * (u - 1) * (u - 2) / 6, (u + 1) * (u - 1) * (u - 2) / 2,
                             -(u + 1) * u * (u - 2) / 2, (u + 1) * u * (u - 1) / 6};
        double alpha = 0, delta = 0, theta = 0, parallaxe = 0;
        for (int i = 0; i < 4; ++i) {
            const Places& q = echantillons_[k + i];
            alpha += l[i] * q.Alpha[corps];
            delta += l[i] * q.Delta[corps];
            theta += l[i] * q.Theta;
            if (corps == CorpsLune) parallaxe += l[i] * q.ParallaxeLune;
        }
        if (standard) *standard = StandardDe(corps, parallaxe);
        return VersHorizon(lieu, theta, alpha, delta);
    }

private:
    double debut_;
    std::vector<Places> echantillons_;
    bool valide_ = false;
};

// A root of g between a and b, where g(a) and g(b) differ in sign (Illinois false position).
template <class G> double Racine(G&& g, double a, double b, double ga, double gb) {
    int cote = 0;
    for (int i = 0; i < 100 && b - a > ToleranceRacine; ++i) {
        double c = (a * gb - b * ga) / (gb - ga);
        if (!(c > a && c < b)) c = (a + b) / 2;
        const double gc = g(c);
        if (gc == 0) return c;
        if ((gc > 0) == (gb > 0)) {
            b = c;
            gb = gc;
            if (cote == -1) ga /= 2;
            cote = -1;
        } else {
            a = c;
            ga = gc;
            if (cote == 1) gb /= 2;
            cote = 1;
        }
    }
    return (a + b) / 2;
}

// The extremum of g between a and b (a maximum when `maximum`), by golden section.
template <class G> double Extremum(G&& g, double a, double b, bool maximum) {
    const double r = (std::sqrt(5.0) - 1) / 2;
    double c = b - r * (b - a), d = a + r * (b - a);
    double gc = g(c), gd = g(d);
    for (int i = 0; i < 60 && b - a > ToleranceRacine; ++i) {
        if ((gc > gd) == maximum) {
            b = d;
            d = c;
            gd = gc;
            c = b - r * (b - a);
            gc = g(c);
        } else {
            a = c;
            c = d;
            gc = gd;
            d = a + r * (b - a);
            gd = g(d);
        }
    }
    return (a + b) / 2;
}

struct Croisements {
    std::vector<double> Montees, Descentes;
    bool DessusAuDebut = false;
};

// Every crossing of zero by g within [t0, t1): scanned, grazes watched, then refined.
template <class G> Croisements Croiser(G&& g, double t0, double t1) {
    const int n = std::max(2, static_cast<int>(std::ceil((t1 - t0) / PasBalayage)));
    const double pas = (t1 - t0) / n;
    std::vector<double> t(n + 1), v(n + 1);
    for (int i = 0; i <= n; ++i) {
        t[i] = t0 + i * pas;
        v[i] = g(t[i]);
    }
    // A parabola through three scan points whose vertex lies between them and comes near zero
    // or beyond: the true extremum is sought and kept as a scan point of its own.
    std::vector<std::pair<double, double>> points;
    points.reserve(n + 8);
    for (int i = 0; i <= n; ++i)
        points.emplace_back(t[i], v[i]);
    for (int i = 1; i < n; ++i) {
        const double courbure = v[i - 1] - 2 * v[i] + v[i + 1];
        if (courbure == 0) continue;
        const double x = (v[i - 1] - v[i + 1]) / (2 * courbure);
        if (std::fabs(x) > 1) continue;
        const double sommet = v[i] - courbure * x * x / 2;
        const bool maximum = courbure < 0;
        const double marge = 0.05 + std::fabs(courbure);
        if ((maximum && sommet < -marge) || (!maximum && sommet > marge)) continue;
        if ((v[i] > 0) != (sommet > 0) || std::fabs(sommet) < marge) {
            const double te = Extremum(g, t[i - 1], t[i + 1], maximum);
            points.emplace_back(te, g(te));
        }
    }
    std::sort(points.begin(), points.end());
    Croisements c;
    c.DessusAuDebut = v[0] > 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const auto [a, ga] = points[i];
        const auto [b, gb] = points[i + 1];
        if (b <= a || (ga > 0) == (gb > 0)) continue;
        const double r = Racine(g, a, b, ga, gb);
        if (r < t0 || r >= t1) continue;
        (gb > 0 ? c.Montees : c.Descentes).push_back(r);
    }
    return c;
}

ListeEvenements Liste(std::vector<double> jj, const Croisements& c) {
    ListeEvenements l;
    l.JJ = std::move(jj);
    if (!l.JJ.empty())
        l.Raison = Absence::Aucune;
    else if (c.Montees.empty() && c.Descentes.empty())
        l.Raison = c.DessusAuDebut ? Absence::ToujoursDessus : Absence::ToujoursDessous;
    else
        l.Raison = Absence::PasCeJour;
    return l;
}

// The ecliptic longitude of a place of date (obliquity of date, mean), degrees.
double Longitude(double alpha, double delta, double epsilon) {
    const double a = 15 * alpha * Degre, d = delta * Degre, e = epsilon * Degre;
    return std::atan2(std::sin(a) * std::cos(e) + std::tan(d) * std::sin(e), std::cos(a)) / Degre;
}

double Elongation(const Places& p, double jj) {
    const double epsilon = 23.4392911 - 0.0130042 * (jj - 2451545) / 36525;
    const double lune = Longitude(p.Alpha[CorpsLune], p.Delta[CorpsLune], epsilon);
    const double soleil = Longitude(p.Alpha[CorpsSoleil], p.Delta[CorpsSoleil], epsilon);
    const double e = std::fmod(lune - soleil, 360.0);
    return e < 0 ? e + 360 : e;
}

double Fraction(const Places& p) {
    const double as = 15 * p.Alpha[CorpsSoleil] * Degre, ds = p.Delta[CorpsSoleil] * Degre;
    const double am = 15 * p.Alpha[CorpsLune] * Degre, dm = p.Delta[CorpsLune] * Degre;
    const double cospsi =
        std::sin(ds) * std::sin(dm) + std::cos(ds) * std::cos(dm) * std::cos(as - am);
    const double psi = std::acos(std::clamp(cospsi, -1.0, 1.0));
    const double i = std::atan2(p.DistanceSoleilKm * std::sin(psi),
                                p.DistanceLuneKm - p.DistanceSoleilKm * std::cos(psi));
    return (1 + std::cos(i)) / 2;
}

} // namespace

const char* NomCorps(CorpsAlmanach corps) {
    static const char* const noms[NombreCorpsAlmanach] = {"Soleil", "Lune",    "Mercure",
                                                          "Vénus",  "Mars",    "Jupiter",
                                                          "Saturne"};
    return corps >= 0 && corps < NombreCorpsAlmanach ? noms[corps] : "";
}

const char* NomPhase(PhaseLune phase) {
    switch (phase) {
    case PhaseLune::NouvelleLune: return "Nouvelle lune";
    case PhaseLune::PremierCroissant: return "Premier croissant";
    case PhaseLune::PremierQuartier: return "Premier quartier";
    case PhaseLune::GibbeuseCroissante: return "Gibbeuse croissante";
    case PhaseLune::PleineLune: return "Pleine lune";
    case PhaseLune::GibbeuseDecroissante: return "Gibbeuse décroissante";
    case PhaseLune::DernierQuartier: return "Dernier quartier";
    case PhaseLune::DernierCroissant: return "Dernier croissant";
    }
    return "";
}

JourAlmanach JourUT(int annee, int mois, int jour) {
    JourAlmanach j;
    j.DebutJJ = DateVersJourJulien(jour, mois, annee, 0);
    j.DureeHeures = 24;
    return j;
}

JourAlmanach JourLocal(int annee, int mois, int jour,
                       const std::function<double(double jj)>& decalage) {
    auto heures = [&decalage](double jj) {
        const double d = decalage ? decalage(jj) : 0;
        return std::isfinite(d) ? d : 0;
    };
    // The first instant of the local day whose midnight, counted as if it were UT, is jj0: t
    // with t + offset(t) = jj0, the earliest one when the clocks go back over it, the change
    // itself when they jump over it (the offset just before t is the one that gives t).
    auto debut = [&heures](double jj0) {
        constexpr double Seconde = 1.0 / 86400;
        double meilleur = 0;
        bool trouve = false;
        for (double ecart : {-16.0 / 24, 0.0, 16.0 / 24}) {
            const double o = heures(jj0 + ecart);
            const double t = jj0 - o / 24;
            const bool juste = heures(t) == o;
            const bool saut = !juste && heures(t - Seconde) == o;
            if ((juste || saut) && (!trouve || t < meilleur)) {
                meilleur = t;
                trouve = true;
            }
        }
        // Rules that allow no solution: the UT midnight shifted by the offset there.
        return trouve ? meilleur : jj0 - heures(jj0) / 24;
    };
    const double jj0 = JourUT(annee, mois, jour).DebutJJ;
    const double d = debut(jj0), fin = debut(jj0 + 1);
    return {d, (fin - d) * 24};
}

double HauteurStandard(CorpsAlmanach corps, double jj, Moteur moteur) {
    const Places p = PlacesMoteur(jj, moteur);
    return StandardDe(corps, p.ParallaxeLune);
}

double HauteurCorps(CorpsAlmanach corps, const LieuAlmanach& lieu, double jj, Moteur moteur) {
    const Places p = PlacesMoteur(jj, moteur);
    if (!p.Valide || corps < 0 || corps >= NombreCorpsAlmanach) return std::nan("");
    LieuAlmanach l = lieu;
    l.Latitude = std::clamp(l.Latitude, -90.0, 90.0);
    return VersHorizon(l, p.Theta, p.Alpha[corps], p.Delta[corps]).Hauteur;
}

Almanach CalculAlmanach(const LieuAlmanach& lieuDemande, const JourAlmanach& jour, Moteur moteur) {
    Almanach a;
    a.Lieu = lieuDemande;
    a.Lieu.Latitude = std::clamp(lieuDemande.Latitude, -90.0, 90.0);
    a.Jour = jour;
    a.MoteurEmploye = moteur;
    for (int k = 0; k < 3; ++k)
        a.Crepuscules[k].Hauteur = HauteursCrepuscules[k];
    const LieuAlmanach& lieu = a.Lieu;
    if (!std::isfinite(jour.DebutJJ) || !std::isfinite(jour.DureeHeures) ||
        !std::isfinite(lieu.Latitude) || !std::isfinite(lieu.Longitude) ||
        !(jour.DureeHeures > 0 && jour.DureeHeures <= 48))
        return a;
    const Trajectoires traj(jour, moteur);
    if (!traj.Valide()) return a;
    const double t0 = jour.DebutJJ, t1 = jour.DebutJJ + jour.DureeHeures / 24;
    bool soleilLeve = false; // the Sun up at the first instant of the day

    for (int k = 0; k < NombreCorpsAlmanach; ++k) {
        const auto corps = static_cast<CorpsAlmanach>(k);
        EvenementsCorps& ev = a.Corps[k];
        auto hauteur = [&](double t) {
            double standard = 0;
            const Horizon h = traj.HorizonDe(corps, lieu, t, &standard);
            return h.Hauteur - standard;
        };
        const Croisements c = Croiser(hauteur, t0, t1);
        if (corps == CorpsSoleil) soleilLeve = c.DessusAuDebut;
        ev.Levers = Liste(c.Montees, c);
        ev.Couchers = Liste(c.Descentes, c);

        // Upper passages: the hour angle through zero from east to west. Its sine stands for it
        // near the meridian; its crossings near the lower meridian are left out.
        auto sinusHoraire = [&](double t) {
            return std::sin(traj.HorizonDe(corps, lieu, t, nullptr).AngleHoraire * Degre);
        };
        const Croisements m = Croiser(sinusHoraire, t0, t1);
        for (double t : m.Montees) {
            const Horizon h = traj.HorizonDe(corps, lieu, t, nullptr);
            if (std::fabs(h.AngleHoraire) > 90) continue;
            Passage p{t, h.Hauteur};
            if (corps == CorpsLune) {
                // Seen from the place: the parallax lowers the Moon by up to a degree.
                const double pi = traj.A(t).ParallaxeLune * Degre;
                p.Hauteur -= std::asin(std::sin(pi) * std::cos(h.Hauteur * Degre)) / Degre;
            }
            ev.Passages.push_back(p);
        }
    }

    // The twilights and the length of the day.
    for (Crepuscule& cr : a.Crepuscules) {
        auto hauteur = [&](double t) {
            return traj.HorizonDe(CorpsSoleil, lieu, t, nullptr).Hauteur - cr.Hauteur;
        };
        const Croisements c = Croiser(hauteur, t0, t1);
        cr.Debuts = Liste(c.Montees, c);
        cr.Fins = Liste(c.Descentes, c);
    }
    {
        const EvenementsCorps& s = a.Corps[CorpsSoleil];
        std::vector<std::pair<double, bool>> bords; // instant, rising
        for (double t : s.Levers.JJ)
            bords.emplace_back(t, true);
        for (double t : s.Couchers.JJ)
            bords.emplace_back(t, false);
        std::sort(bords.begin(), bords.end());
        bool leve = soleilLeve;
        double depuis = t0, duree = 0;
        for (const auto& [t, lever] : bords) {
            if (leve && !lever) duree += t - depuis;
            if (lever) depuis = t;
            leve = lever;
        }
        if (leve) duree += t1 - depuis;
        a.DureeJourHeures = duree * 24;
    }

    // The Moon's fraction at its meridian, and the phase of the day.
    {
        const std::vector<Passage>& p = a.Corps[CorpsLune].Passages;
        a.InstantFraction = p.empty() ? (t0 + t1) / 2 : p.front().JJ;
        const Places ici = traj.A(a.InstantFraction);
        a.FractionLune = Fraction(ici);
        // A principal phase within the day: the elongation through a multiple of 90 degrees.
        const double e0 = Elongation(traj.A(t0), t0);
        const double e1 = e0 + Reste(Elongation(traj.A(t1), t1) - e0, 360);
        const double quart = std::floor(e1 / 90);
        const PhaseLune principales[4] = {PhaseLune::NouvelleLune, PhaseLune::PremierQuartier,
                                          PhaseLune::PleineLune, PhaseLune::DernierQuartier};
        if (e1 > e0 && std::floor(e0 / 90) < quart) {
            const double cible = 90 * quart;
            auto g = [&](double t) {
                return e0 + Reste(Elongation(traj.A(t), t) - e0, 360) - cible;
            };
            a.InstantPhase = Racine(g, t0, t1, e0 - cible, e1 - cible);
            a.Phase = principales[static_cast<int>(std::fmod(quart, 4.0) + 4) % 4];
        } else {
            const double e = Elongation(ici, a.InstantFraction);
            const PhaseLune entre[4] = {PhaseLune::PremierCroissant, PhaseLune::GibbeuseCroissante,
                                        PhaseLune::GibbeuseDecroissante,
                                        PhaseLune::DernierCroissant};
            a.Phase = entre[std::clamp(static_cast<int>(e / 90), 0, 3)];
        }
    }
    return a;
}

} // namespace kalven
