#include "astro/eclipses.h"

#include "astro/deltat.h"
#include "astro/moteurprecis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace kalven {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double DegRad = Pi / 180;
constexpr double SecondeRad = DegRad / 3600;
constexpr double RayonTerreKm = 6378.137;
constexpr double UAKm = 149597870.7;
constexpr double Aplatissement = 1 / 298.257;
constexpr double RapportPolaire = 1 - Aplatissement;            // b / a
constexpr double E2 = Aplatissement * (2 - Aplatissement);       // squared eccentricity
constexpr double KPenombre = 0.2724880, KOmbre = 0.2722810;     // Moon radius / Earth radius
constexpr double RayonSoleilUA = 959.63 * SecondeRad;           // Sun radius at 1 au, au
constexpr double ParallaxeSoleilUA = 8.794143 * SecondeRad;
constexpr double SecondesJour = 86400;

// Mean lunation (Meeus, Astronomical Algorithms, chapter 49) and the mean argument of latitude
// of the Moon at a mean phase k (integer: new moon; +0.5: full moon).
constexpr double Lunaison = 29.530588861;
double PhaseMoyenne(double k) {
    const double T = k / 1236.85;
    return 2451550.09766 + Lunaison * k + 0.00015437 * T * T;
}
double ArgumentLatitude(double k) {
    const double T = k / 1236.85;
    return (160.7108 + 390.67050284 * k - 0.0016118 * T * T) * DegRad;
}

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double Scal(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Norme(Vec a) { return std::sqrt(Scal(a, a)); }
Vec Depuis(const double v[3]) { return {v[0], v[1], v[2]}; }
void Vers(Vec a, double v[3]) {
    v[0] = a.x;
    v[1] = a.y;
    v[2] = a.z;
}

// A body's apparent place as a vector of the Earth-fixed frame (the true equator of date turned
// by the apparent sidereal time), of length `distance`.
Vec Terrestre(const PlaceApparente& p, double tempsSideral, double distance) {
    const double lonEst = (p.Alpha - tempsSideral) * 15 * DegRad, delta = p.Delta * DegRad;
    return distance * Vec{std::cos(delta) * std::cos(lonEst), std::cos(delta) * std::sin(lonEst),
                          std::sin(delta)};
}

struct SoleilLune {
    Vec Soleil, Lune; // Earth radii, Earth-fixed
    double DistanceSoleilUA = 0;
    double Sideral = 0; // apparent sidereal time, hours
    bool Valide = false;
};

SoleilLune Direct(double t, bool terrestre) {
    SoleilLune s;
    if (!std::isfinite(t)) return s;
    const ResultatPrecis r = CalculSoleilLunePrecis(t, DeltaT(t));
    if (!r.Valide) return s;
    s.DistanceSoleilUA = r.RayonSoleil;
    s.Sideral = r.TempsSideral;
    const double sideral = terrestre ? r.TempsSideral : 0;
    s.Soleil = Terrestre(r.Soleil, sideral, r.RayonSoleil * UAKm / RayonTerreKm);
    s.Lune = Terrestre(r.Lune, sideral, r.DistanceLuneKm / RayonTerreKm);
    s.Valide = std::isfinite(s.Soleil.x + s.Soleil.y + s.Soleil.z + s.Lune.x + s.Lune.y + s.Lune.z);
    return s;
}

} // namespace

// Around one eclipse the places are interpolated between seven instants two hours apart, as the
// canons' Besselian elements are: the engine's series are smooth to well below a metre over
// such a span, and the search then costs seven of their evaluations instead of a hundred.
class InterpolationEclipse {
  public:
    static constexpr int N = 7;
    static constexpr double Pas = 2.0 / 24;

    explicit InterpolationEclipse(double centre) : debut_(centre - (N - 1) / 2 * Pas) {
        for (int i = 0; i < N; ++i) {
            noeuds_[i] = Direct(debut_ + i * Pas, false);
            valide_ = valide_ && noeuds_[i].Valide;
            // The sidereal time unwrapped, hours.
            if (i > 0)
                while (noeuds_[i].Sideral < noeuds_[i - 1].Sideral) noeuds_[i].Sideral += 24;
        }
    }

    bool Couvre(double t) const {
        return valide_ && t >= debut_ && t <= debut_ + (N - 1) * Pas;
    }

    SoleilLune operator()(double t, bool terrestre) const {
        double poids[N];
        const double u = (t - debut_) / Pas;
        for (int i = 0; i < N; ++i) {
            double w = 1;
            for (int j = 0; j < N; ++j)
                if (j != i) w *= (u - j) / (i - j);
            poids[i] = w;
        }
        SoleilLune s;
        double sideral = 0;
        for (int i = 0; i < N; ++i) {
            s.Soleil = s.Soleil + poids[i] * noeuds_[i].Soleil;
            s.Lune = s.Lune + poids[i] * noeuds_[i].Lune;
            s.DistanceSoleilUA += poids[i] * noeuds_[i].DistanceSoleilUA;
            sideral += poids[i] * noeuds_[i].Sideral;
        }
        s.Sideral = std::fmod(sideral, 24);
        if (terrestre) {
            const double a = -sideral * 15 * DegRad, c = std::cos(a), sn = std::sin(a);
            auto tourner = [&](Vec v) { return Vec{c * v.x - sn * v.y, sn * v.x + c * v.y, v.z}; };
            s.Soleil = tourner(s.Soleil);
            s.Lune = tourner(s.Lune);
        }
        s.Valide = true;
        return s;
    }

  private:
    double debut_;
    SoleilLune noeuds_[N];
    bool valide_ = true;
};

namespace {

using Interpolation = InterpolationEclipse;

// The interpolation in use by this thread's search, if any.
thread_local const Interpolation* Courante = nullptr;

struct AvecInterpolation {
    explicit AvecInterpolation(const Interpolation& i) { Courante = &i; }
    ~AvecInterpolation() { Courante = nullptr; }
    AvecInterpolation(const AvecInterpolation&) = delete;
    AvecInterpolation& operator=(const AvecInterpolation&) = delete;
};

// Earth-fixed, or (terrestre false) on the axes of the true equator and equinox of date, in
// which directions do not turn with the Earth.
SoleilLune Positions(double t, bool terrestre = true) {
    if (Courante && Courante->Couvre(t)) return (*Courante)(t, terrestre);
    return Direct(t, terrestre);
}

// Geodetic latitude and west longitude of a point of the Earth-fixed frame.
PointTerre Geodesique(Vec p) {
    const double rho = std::hypot(p.x, p.y);
    return {std::atan2(p.z, RapportPolaire * RapportPolaire * rho) / DegRad,
            -std::atan2(p.y, p.x) / DegRad};
}

// The point of the ellipsoid of geodetic latitude and west longitude given.
Vec SurEllipsoide(double latitude, double lonOuest) {
    const double phi = latitude * DegRad, lambda = -lonOuest * DegRad;
    const double s = std::sin(phi), c = std::cos(phi);
    const double N = 1 / std::sqrt(1 - E2 * s * s);
    return {N * c * std::cos(lambda), N * c * std::sin(lambda), N * (1 - E2) * s};
}

// The distance of the axis from the Earth's centre on the plane, with the Earth's outline there
// stretched to a circle of unit radius (the plane's ellipse has semi-minor axis rho1).
double DistanceAxeReduite(const OmbreLune& o) {
    const double cosD2 = 1 - o.Axe[2] * o.Axe[2];
    const double rho1 = std::sqrt(1 - E2 * cosD2);
    return std::hypot(o.X, o.Y / rho1);
}

// The distance on the plane from the axis to the Earth's outline there (an ellipse of
// semi-axes 1 and rho1, whose point nearest the axis is left in xi, eta), for an axis that
// misses the Earth.
double EcartLimbe(const OmbreLune& o, double& xi, double& eta) {
    const double rho1 = std::sqrt(1 - E2 * (1 - o.Axe[2] * o.Axe[2]));
    double theta = std::atan2(o.Y / rho1, o.X);
    for (int i = 0; i < 8; ++i) {
        const double c = std::cos(theta), s = std::sin(theta);
        const double g = (o.X - c) * s - (o.Y - rho1 * s) * rho1 * c;
        const double dg = (o.X - c) * c + s * s + rho1 * rho1 * c * c + (o.Y - rho1 * s) * rho1 * s;
        if (!(std::fabs(dg) > 0)) break;
        theta -= g / dg;
    }
    xi = std::cos(theta);
    eta = rho1 * std::sin(theta);
    return std::hypot(o.X - xi, o.Y - eta);
}

double CarreAxe(const OmbreLune& o) {
    return o.X * o.X + o.Y * o.Y;
}

// The instant near t0 that minimises |q(t)|² for a quantity q moving nearly uniformly: Newton
// steps on the linear model from central differences.
template <class Fonction> double Minimum(double t0, Fonction q, int iterations = 8) {
    double t = t0;
    for (int i = 0; i < iterations; ++i) {
        constexpr double h = 0.01;
        const auto a = q(t - h), b = q(t + h), c = q(t);
        if (!a.Valide || !b.Valide || !c.Valide) return NAN;
        double num = 0, den = 0;
        for (std::size_t k = 0; k < c.Valeurs.size(); ++k) {
            const double derivee = (b.Valeurs[k] - a.Valeurs[k]) / (2 * h);
            num += c.Valeurs[k] * derivee;
            den += derivee * derivee;
        }
        if (!(den > 0)) return NAN;
        const double pas = std::clamp(-num / den, -1.0, 1.0);
        t += pas;
        if (std::fabs(pas) < 3e-6) break;
    }
    return t;
}

// A root of g between a (g(a) < 0) and a first guess b, by the secant and then, once a sign
// change is bracketed, the Illinois rule. NaN when none is found within a day.
template <class Fonction> double Racine(double a, double b, Fonction g) {
    double ga = g(a), gb = g(b);
    if (!std::isfinite(ga) || !std::isfinite(gb)) return NAN;
    // Secant steps from the inside until the sign changes.
    for (int i = 0; i < 12 && gb < 0; ++i) {
        double c = b + (b - a) * (gb == ga ? 1 : std::clamp(-gb / (gb - ga), 0.1, 4.0));
        if (std::fabs(c - a) > 1) return NAN;
        a = b;
        ga = gb;
        b = c;
        gb = g(b);
        if (!std::isfinite(gb)) return NAN;
    }
    if (gb < 0) return NAN;
    int cote = 0;
    for (int i = 0; i < 40; ++i) {
        const double c = (a * gb - b * ga) / (gb - ga);
        const double gc = g(c);
        if (!std::isfinite(gc)) return NAN;
        if (std::fabs(b - a) < 0.5 / SecondesJour || gc == 0) return c;
        if (gc < 0) {
            a = c;
            ga = gc;
            if (cote == -1) gb /= 2;
            cote = -1;
        } else {
            b = c;
            gb = gc;
            if (cote == 1) ga /= 2;
            cote = 1;
        }
    }
    return (a + b) / 2;
}

struct Echantillon {
    std::array<double, 3> Valeurs{};
    bool Valide = false;
};

Echantillon AxeEchantillon(double t) {
    const OmbreLune o = OmbreALInstant(t);
    return {{o.X, o.Y, 0}, o.Valide};
}

// Geocentric apparent directions of the Moon and of the centre of the Earth's shadow, and the
// radii of the shadow and of the Moon at the Moon's distance (radians).
struct LuneOmbre {
    Vec Lune, Ombre; // unit vectors
    double Separation = 0, RayonOmbre = 0, RayonPenombre = 0, RayonLune = 0, DistanceLune = 0;
    bool Valide = false;
};

LuneOmbre CercleOmbre(double t) {
    LuneOmbre l;
    const SoleilLune s = Positions(t, false);
    if (!s.Valide) return l;
    const double dl = Norme(s.Lune), ds = Norme(s.Soleil);
    l.Lune = (1 / dl) * s.Lune;
    l.Ombre = (-1 / ds) * s.Soleil;
    l.DistanceLune = dl;
    const double parallaxeLune = std::asin(1 / dl);
    const double parallaxeSoleil = ParallaxeSoleilUA / s.DistanceSoleilUA;
    const double rayonSoleil = RayonSoleilUA / s.DistanceSoleilUA;
    // Danjon's rule: the Earth's mean radius (0.998340 of the equatorial one at the latitudes
    // of the Moon) enlarged by 1/85 for its atmosphere.
    const double terre = 0.998340 * parallaxeLune * (1 + 1.0 / 85);
    l.RayonOmbre = terre + parallaxeSoleil - rayonSoleil;
    l.RayonPenombre = terre + parallaxeSoleil + rayonSoleil;
    l.RayonLune = std::asin(KPenombre / dl);
    const Vec d = l.Lune - l.Ombre;
    l.Separation = 2 * std::asin(std::min(1.0, Norme(d) / 2));
    l.Valide = std::isfinite(l.Separation);
    return l;
}

Echantillon LuneEchantillon(double t) {
    const LuneOmbre l = CercleOmbre(t);
    const Vec d = l.Lune - l.Ombre;
    return {{d.x, d.y, d.z}, l.Valide};
}

std::optional<EclipseLunaire> LunaireAutour(double t0) {
    const double approche = Minimum(t0, LuneEchantillon, 2);
    if (!std::isfinite(approche)) return std::nullopt;
    const Interpolation interpolation(approche);
    const AvecInterpolation avec(interpolation);
    const double t = Minimum(approche, LuneEchantillon);
    if (!std::isfinite(t)) return std::nullopt;
    const LuneOmbre l = CercleOmbre(t);
    if (!l.Valide) return std::nullopt;
    EclipseLunaire e;
    e.Maximum = t;
    e.MagnitudePenombre = (l.RayonPenombre + l.RayonLune - l.Separation) / (2 * l.RayonLune);
    e.MagnitudeOmbre = (l.RayonOmbre + l.RayonLune - l.Separation) / (2 * l.RayonLune);
    if (!(e.MagnitudePenombre > 0)) return std::nullopt;
    e.Genre = e.MagnitudeOmbre >= 1   ? GenreLunaire::Totale
              : e.MagnitudeOmbre > 0 ? GenreLunaire::Partielle
                                     : GenreLunaire::Penombrale;
    e.Gamma = std::sin(l.Separation) * l.DistanceLune * (l.Lune.z >= l.Ombre.z ? 1 : -1);
    const SoleilLune terrestre = Positions(t);
    e.SousLune = Geodesique(terrestre.Lune);
    // Each phase lasts while the Moon's centre is nearer the axis than a radius of the shadow
    // plus or minus the Moon's: the two crossings either side of greatest eclipse.
    auto duree = [&](auto rayon) {
        auto g = [&](double u) {
            const LuneOmbre m = CercleOmbre(u);
            return m.Valide ? m.Separation - rayon(m) : std::nan("");
        };
        const double avant = Racine(t, t - 0.02, g), apres = Racine(t, t + 0.02, g);
        return std::isfinite(avant) && std::isfinite(apres) ? (apres - avant) * SecondesJour : 0;
    };
    e.DureePenombre = duree([](const LuneOmbre& m) { return m.RayonPenombre + m.RayonLune; });
    if (e.MagnitudeOmbre > 0)
        e.DureePartielle = duree([](const LuneOmbre& m) { return m.RayonOmbre + m.RayonLune; });
    if (e.MagnitudeOmbre >= 1)
        e.DureeTotale = duree([](const LuneOmbre& m) { return m.RayonOmbre - m.RayonLune; });
    return e;
}

std::optional<EclipseSolaire> SolaireAutour(double t0) {
    const double approche = Minimum(t0, AxeEchantillon, 2);
    if (!std::isfinite(approche)) return std::nullopt;
    const Interpolation interpolation(approche);
    const AvecInterpolation avec(interpolation);
    const double t = Minimum(approche, AxeEchantillon);
    if (!std::isfinite(t)) return std::nullopt;
    const OmbreLune o = OmbreALInstant(t);
    if (!o.Valide) return std::nullopt;
    if (!(DistanceAxeReduite(o) < 1 + o.L1 + 0.01)) return std::nullopt;

    EclipseSolaire e;
    e.Maximum = t;
    e.Gamma = std::sqrt(CarreAxe(o)) * (o.Y >= 0 ? 1 : -1);
    const std::optional<PointTerre> pied = PiedAxe(o);
    e.Centrale = pied.has_value();
    if (pied) {
        e.Lieu = *pied;
        const PointPlan p = VersPlan(o, pied->Latitude, pied->LonOuest);
        const double l1 = o.L1 - p.Zeta * o.TanF1, l2 = o.L2 - p.Zeta * o.TanF2;
        e.Magnitude = (l1 - l2) / (l1 + l2);
        // Total where it is seen best; hybrid when the antumbra reaches the ends of the path,
        // where the Sun is on the horizon (ζ = 0).
        e.Genre = l2 < 0 ? (o.L2 > 0 ? GenreSolaire::Hybride : GenreSolaire::Totale)
                         : GenreSolaire::Annulaire;
        auto axe = [](double u) {
            const OmbreLune q = OmbreALInstant(u);
            return q.Valide ? DistanceAxeReduite(q) - 1 : std::nan("");
        };
        e.DebutCentral = Racine(t, t - 0.03, axe);
        e.FinCentral = Racine(t, t + 0.03, axe);
        // The central phase at the place: while it is nearer the axis than the umbra's or the
        // antumbra's radius.
        const Vec lieu = SurEllipsoide(pied->Latitude, pied->LonOuest);
        auto dedans = [&](double u) {
            const OmbreLune q = OmbreALInstant(u);
            if (!q.Valide) return std::nan("");
            const double xi = Scal(lieu, Depuis(q.Ex)), eta = Scal(lieu, Depuis(q.Ey)),
                         zeta = Scal(lieu, Depuis(q.Axe));
            return std::hypot(xi - q.X, eta - q.Y) - std::fabs(q.L2 - zeta * q.TanF2);
        };
        const double avant = Racine(t, t - 0.001, dedans), apres = Racine(t, t + 0.001, dedans);
        if (std::isfinite(avant) && std::isfinite(apres)) e.DureeCentrale = (apres - avant) * 86400;
    } else {
        // The point of the limb nearest the axis sees the most of it.
        double xi = 0, eta = 0;
        const double ecart = EcartLimbe(o, xi, eta);
        if (!(ecart < o.L1)) return std::nullopt;
        Vec p = xi * Depuis(o.Ex) + eta * Depuis(o.Ey);
        p = (1 / std::hypot(std::hypot(p.x, p.y), p.z / RapportPolaire)) * p;
        e.Lieu = Geodesique(p);
        e.Magnitude = (o.L1 - ecart) / (o.L1 + o.L2);
        e.Genre = GenreSolaire::Partielle;
        // The umbra or antumbra may still graze the Earth beside the axis.
        if (ecart < std::fabs(o.L2))
            e.Genre = o.L2 < 0 ? GenreSolaire::Totale : GenreSolaire::Annulaire;
    }
    return e;
}

// The mean phases near the nodes between du and au: new moons (0) or full moons (0.5).
template <class Eclipse, class Autour>
std::vector<Eclipse> Chercher(double du, double au, double demi, Autour autour) {
    std::vector<Eclipse> liste;
    if (!std::isfinite(du) || !std::isfinite(au) || !(au > du)) return liste;
    // Beyond the range of the series and of ΔT no search is made: thirty thousand years.
    du = std::max(du, 2451545.0 - 15000 * 365.25);
    au = std::min(au, 2451545.0 + 15000 * 365.25);
    if (!(au > du)) return liste;
    const double k0 = std::floor((du - 2451550.09766) / Lunaison) - 1;
    const double k1 = std::ceil((au - 2451550.09766) / Lunaison) + 1;
    for (double k = k0 + demi; k <= k1 + demi; k += 1) {
        // Far from a node the Moon passes too high or too low for any eclipse (Meeus's bound
        // 0.36, widened for the mean argument).
        if (std::fabs(std::sin(ArgumentLatitude(k))) > 0.40) continue;
        const double jde = PhaseMoyenne(k);
        const double t0 = jde - DeltaT(jde) / SecondesJour;
        const std::optional<Eclipse> e = autour(t0);
        if (e && e->Maximum >= du && e->Maximum < au) liste.push_back(*e);
    }
    return liste;
}

} // namespace

OmbreLune OmbreALInstant(double t) {
    OmbreLune o;
    o.Instant = t;
    const SoleilLune s = Positions(t);
    if (!s.Valide) return o;
    const Vec g = s.Soleil - s.Lune;
    const double distance = Norme(g);
    const Vec d = (1 / distance) * g;
    const double equateur = std::hypot(d.x, d.y);
    if (!(equateur > 0)) return o;
    const Vec ex{-d.y / equateur, d.x / equateur, 0};
    const Vec ey{d.y * ex.z - d.z * ex.y, d.z * ex.x - d.x * ex.z, d.x * ex.y - d.y * ex.x};
    o.X = Scal(s.Lune, ex);
    o.Y = Scal(s.Lune, ey);
    const double z = Scal(s.Lune, d);
    const double rayonSoleil = RayonSoleilUA * UAKm / RayonTerreKm;
    const double sinF1 = (rayonSoleil + KPenombre) / distance;
    const double sinF2 = (rayonSoleil - KOmbre) / distance;
    const double cosF1 = std::sqrt(1 - sinF1 * sinF1), cosF2 = std::sqrt(1 - sinF2 * sinF2);
    o.TanF1 = sinF1 / cosF1;
    o.TanF2 = sinF2 / cosF2;
    o.L1 = z * o.TanF1 + KPenombre / cosF1;
    o.L2 = z * o.TanF2 - KOmbre / cosF2;
    Vers(ex, o.Ex);
    Vers(ey, o.Ey);
    Vers(d, o.Axe);
    o.Valide = std::isfinite(o.X + o.Y + o.L1 + o.L2);
    return o;
}

PointPlan VersPlan(const OmbreLune& o, double latitude, double lonOuest) {
    const Vec p = SurEllipsoide(latitude, lonOuest);
    return {Scal(p, Depuis(o.Ex)), Scal(p, Depuis(o.Ey)), Scal(p, Depuis(o.Axe))};
}

double FractionDisques(double rs, double rl, double d) {
    if (!(rs > 0) || !(rl > 0) || !std::isfinite(d)) return 0;
    d = std::fabs(d);
    if (d >= rs + rl) return 0;
    if (d <= rl - rs) return 1;                       // the Sun wholly covered
    if (d <= rs - rl) return (rl * rl) / (rs * rs);   // the Moon wholly within the Sun
    const double c1 = std::clamp((d * d + rs * rs - rl * rl) / (2 * d * rs), -1.0, 1.0);
    const double c2 = std::clamp((d * d + rl * rl - rs * rs) / (2 * d * rl), -1.0, 1.0);
    const double k = (-d + rs + rl) * (d + rs - rl) * (d - rs + rl) * (d + rs + rl);
    const double aire = rs * rs * std::acos(c1) + rl * rl * std::acos(c2) -
                        0.5 * std::sqrt(std::max(0.0, k));
    return std::clamp(aire / (Pi * rs * rs), 0.0, 1.0);
}

// On the plane at height ζ the penumbra's radius L1' is where the discs touch outside, the
// umbra's |L2'| where they touch inside; the separation of the discs grows in proportion to
// the distance from the axis, so in that unit the Sun's radius is (L1' + L2') / 2 and the
// Moon's (L1' − L2') / 2.
double FractionCachee(const OmbreLune& o, const PointPlan& p) {
    if (!o.Valide || !(p.Zeta >= 0)) return 0;
    const double l1 = o.L1 - p.Zeta * o.TanF1, l2 = o.L2 - p.Zeta * o.TanF2;
    const double distance = std::hypot(p.Xi - o.X, p.Eta - o.Y);
    if (!(distance < l1)) return 0;
    return FractionDisques((l1 + l2) / 2, (l1 - l2) / 2, distance);
}

double FractionCachee(const OmbreLune& o, double latitude, double lonOuest) {
    if (!std::isfinite(latitude) || !std::isfinite(lonOuest)) return 0;
    return FractionCachee(o, VersPlan(o, latitude, lonOuest));
}

bool PenombreSurTerre(const OmbreLune& o) {
    if (!o.Valide) return false;
    if (DistanceAxeReduite(o) < 1) return true;
    double xi = 0, eta = 0;
    return EcartLimbe(o, xi, eta) < o.L1;
}

std::optional<PointTerre> PiedAxe(const OmbreLune& o) {
    if (!o.Valide) return std::nullopt;
    // The axis X Ex + Y Ey + s Axe on the ellipsoid stretched to the unit sphere.
    const Vec q0 = o.X * Depuis(o.Ex) + o.Y * Depuis(o.Ey);
    const Vec d = Depuis(o.Axe);
    const Vec q0r{q0.x, q0.y, q0.z / RapportPolaire}, dr{d.x, d.y, d.z / RapportPolaire};
    const double a = Scal(dr, dr), b = 2 * Scal(q0r, dr), c = Scal(q0r, q0r) - 1;
    const double discriminant = b * b - 4 * a * c;
    if (!(discriminant >= 0)) return std::nullopt;
    const double s = (-b + std::sqrt(discriminant)) / (2 * a);
    return Geodesique(q0 + s * d);
}

std::vector<EclipseSolaire> EclipsesSolaires(double du, double au) {
    return Chercher<EclipseSolaire>(du, au, 0, SolaireAutour);
}

std::vector<EclipseLunaire> EclipsesLunaires(double du, double au) {
    return Chercher<EclipseLunaire>(du, au, 0.5, LunaireAutour);
}

std::optional<EclipseSolaire> ProchaineEclipseSolaire(double apres) {
    if (!std::isfinite(apres)) return std::nullopt;
    // There are at least two solar eclipses a year.
    const std::vector<EclipseSolaire> l = EclipsesSolaires(apres, apres + 400);
    for (const EclipseSolaire& e : l)
        if (e.Maximum > apres) return e;
    return std::nullopt;
}

std::optional<EclipseLunaire> ProchaineEclipseLunaire(double apres) {
    if (!std::isfinite(apres)) return std::nullopt;
    const std::vector<EclipseLunaire> l = EclipsesLunaires(apres, apres + 400);
    for (const EclipseLunaire& e : l)
        if (e.Maximum > apres) return e;
    return std::nullopt;
}

std::optional<EclipseSolaire> EclipseSolaireEnCours(double t) {
    if (!PenombreSurTerre(OmbreALInstant(t))) return std::nullopt;
    return SolaireAutour(t);
}

SuiteOmbres::SuiteOmbres(double centre)
    : interpolation_(std::make_unique<InterpolationEclipse>(centre)) {}

SuiteOmbres::~SuiteOmbres() = default;
SuiteOmbres::SuiteOmbres(SuiteOmbres&&) noexcept = default;
SuiteOmbres& SuiteOmbres::operator=(SuiteOmbres&&) noexcept = default;

bool SuiteOmbres::Couvre(double t) const {
    return interpolation_->Couvre(t);
}

OmbreLune SuiteOmbres::A(double t) const {
    const AvecInterpolation avec(*interpolation_);
    return OmbreALInstant(t);
}

std::vector<PointTerre> LigneCentrale(const EclipseSolaire& e, double pasMinutes) {
    std::vector<PointTerre> ligne;
    if (!e.Centrale || !std::isfinite(e.DebutCentral) || !std::isfinite(e.FinCentral) ||
        !(pasMinutes > 0.05) || !(e.FinCentral > e.DebutCentral) ||
        e.FinCentral - e.DebutCentral > 0.5)
        return ligne;
    const Interpolation interpolation(e.Maximum);
    const AvecInterpolation avec(interpolation);
    const double pas = pasMinutes / 1440;
    const int n = static_cast<int>(std::ceil((e.FinCentral - e.DebutCentral) / pas));
    for (int i = 0; i <= n; ++i) {
        // The ends a hair inside the contacts, where the axis still meets the Earth.
        const double u = std::clamp(e.DebutCentral + i * pas, e.DebutCentral + 1e-7,
                                    e.FinCentral - 1e-7);
        if (const std::optional<PointTerre> p = PiedAxe(OmbreALInstant(u))) ligne.push_back(*p);
    }
    return ligne;
}

const char* NomGenre(GenreSolaire g) {
    switch (g) {
    case GenreSolaire::Totale:
        return "totale";
    case GenreSolaire::Annulaire:
        return "annulaire";
    case GenreSolaire::Hybride:
        return "hybride";
    case GenreSolaire::Partielle:
        break;
    }
    return "partielle";
}

const char* NomGenre(GenreLunaire g) {
    switch (g) {
    case GenreLunaire::Totale:
        return "totale";
    case GenreLunaire::Partielle:
        return "partielle";
    case GenreLunaire::Penombrale:
        break;
    }
    return "pénombrale";
}

OmbreTerre OmbreTerreALInstant(double t) {
    const LuneOmbre l = CercleOmbre(t);
    if (!l.Valide) return {};
    return {(l.RayonOmbre + l.RayonLune - l.Separation) / (2 * l.RayonLune),
            (l.RayonPenombre + l.RayonLune - l.Separation) / (2 * l.RayonLune)};
}

} // namespace kalven
