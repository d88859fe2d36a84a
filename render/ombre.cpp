#include "render/ombre.h"

#include <algorithm>
#include <cmath>

namespace kalven {

namespace {

constexpr double Aplatissement = 1 / 298.257;
constexpr double E2 = Aplatissement * (2 - Aplatissement);
constexpr Couleur Blanc{255, 255, 255};
constexpr Couleur CouleurLigne{255, 220, 120};
constexpr int Contour = 96; // points of the outlines that bound the shadow

struct V3 {
    double x = 0, y = 0, z = 0;
};

V3 Combiner(double a, const double u[3], double b, const double v[3], double c, const double w[3]) {
    return {a * u[0] + b * v[0] + c * w[0], a * u[1] + b * v[1] + c * w[1],
            a * u[2] + b * v[2] + c * w[2]};
}

// The view's frame as seen from the Earth-fixed one: the columns are the images of the
// Earth-fixed axes (x at Greenwich, y at 90° east, z at the north pole).
struct Rotation {
    DirectionVue colonnes[3];
    explicit Rotation(const Projection& p)
        : colonnes{p.VersVue(0, 0), p.VersVue(0, -90), p.VersVue(90, 0)} {}
    DirectionVue Vue(V3 t) const {
        return {colonnes[0].X * t.x + colonnes[1].X * t.y + colonnes[2].X * t.z,
                colonnes[0].Y * t.x + colonnes[1].Y * t.y + colonnes[2].Y * t.z,
                colonnes[0].Z * t.x + colonnes[1].Z * t.y + colonnes[2].Z * t.z};
    }
};

// A point of the fundamental plane lifted onto the Earth's sphere on the Sun's side.
std::optional<V3> SurTerre(const OmbreLune& o, double xi, double eta) {
    const double z2 = 1 - xi * xi - eta * eta;
    if (!(z2 >= 0)) return std::nullopt;
    return Combiner(xi, o.Ex, eta, o.Ey, std::sqrt(z2), o.Axe);
}

// The area of the segment of a unit disc cut at distance c from its centre (times 1, −1 < c <
// 1, c negative past the centre): acos c − c √(1 − c²). Two of them make the lens of two
// overlapping discs, rs² G(c1) + rl² G(c2), c1 and c2 the distances of the common chord from
// each centre over its radius. Tabulated once; linear interpolation between 4096 steps is
// within 2·10⁻⁵ of it, well under the 1/160 a shade of the bands spans.
class Segments {
  public:
    static constexpr int N = 4096;
    Segments() {
        for (int i = 0; i <= N; ++i) {
            const double c = -1 + 2.0 * i / N;
            table_[i] = std::acos(c) - c * std::sqrt(std::max(0.0, 1 - c * c));
        }
    }
    double operator()(double c) const {
        const double u = std::clamp((c + 1) * (N / 2.0), 0.0, static_cast<double>(N));
        const int i = std::min(static_cast<int>(u), N - 1);
        const double t = u - i;
        return table_[i] + t * (table_[i + 1] - table_[i]);
    }

  private:
    double table_[N + 1];
};

const Segments& TableSegments() {
    static const Segments table;
    return table;
}

// FractionDisques with the tabulated segments.
double FractionRapide(const Segments& g, double rs, double rl, double d) {
    if (d >= rs + rl) return 0;
    if (d <= rl - rs) return 1;
    if (d <= rs - rl) return (rl * rl) / (rs * rs);
    const double inverse = 1 / (2 * d);
    const double c1 = (d * d + rs * rs - rl * rl) * inverse / rs;
    const double c2 = (d * d + rl * rl - rs * rs) * inverse / rl;
    constexpr double Pi = 3.14159265358979323846;
    const double f = (rs * rs * g(c1) + rl * rl * g(c2)) / (Pi * rs * rs);
    return std::clamp(f, 0.0, 1.0);
}

PointSurface Ecran(const Projection& p, DirectionVue v) {
    return p.VersSurface({90 * v.X, -90 * v.Y});
}

} // namespace

AttenuationOmbre::AttenuationOmbre(const Projection& projection, const Surface& surface,
                                   const OmbreLune& ombre)
    : ombre_(ombre) {
    const int colonnes = surface.ColonnesPixels(), lignes = surface.LignesPixels();
    const double largeur = surface.LargeurEchelle(), hauteur = surface.HauteurEchelle();
    if (!ombre.Valide || !PenombreSurTerre(ombre) || colonnes < 1 || lignes < 1 ||
        !(largeur > 0) || !(hauteur > 0) || !(projection.Grs() > 0))
        return;
    const Rotation r(projection);
    // The view frame to the Earth-fixed one is the transpose; then the plane's axes, the
    // ellipsoid's z shrunk by 1 − e² (the point of geodetic normal u is N (ux, uy, (1−e²) uz)).
    const double* axes[3] = {ombre.Ex, ombre.Ey, ombre.Axe};
    versZ_[0] = r.colonnes[2].X;
    versZ_[1] = r.colonnes[2].Y;
    versZ_[2] = r.colonnes[2].Z;
    for (int ligne = 0; ligne < 3; ++ligne)
        for (int col = 0; col < 3; ++col) {
            double somme = 0;
            for (int e = 0; e < 3; ++e) {
                const DirectionVue& c = r.colonnes[e];
                const double composante = col == 0 ? c.X : col == 1 ? c.Y : c.Z;
                somme += axes[ligne][e] * (e == 2 ? 1 - E2 : 1) * composante;
            }
            versPlan_[ligne][col] = somme;
        }

    // The box of pixels: the penumbra's edge lifted onto the Earth, the part of the Earth's
    // limb seen from the Sun that lies in it, and the part of the view's edge in it.
    const double uniteX = largeur / colonnes, uniteY = hauteur / lignes;
    double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
    auto prendre = [&](DirectionVue v) {
        if (!(v.Z >= -1e-9)) return;
        const PointSurface s = Ecran(projection, v);
        xMin = std::min(xMin, s.X);
        xMax = std::max(xMax, s.X);
        yMin = std::min(yMin, s.Y);
        yMax = std::max(yMax, s.Y);
    };
    constexpr double Pi = 3.14159265358979323846;
    for (int k = 0; k < Contour; ++k) {
        const double t = 2 * Pi * k / Contour, c = std::cos(t), s = std::sin(t);
        if (const std::optional<V3> p = SurTerre(ombre, ombre.X + ombre.L1 * c, ombre.Y + ombre.L1 * s))
            prendre(r.Vue(*p));
        if (std::hypot(c - ombre.X, s - ombre.Y) < ombre.L1)
            prendre(r.Vue(Combiner(c, ombre.Ex, s, ombre.Ey, 0, ombre.Axe)));
        // The view's edge: its Earth-fixed point and its distance from the axis.
        const V3 bord{r.colonnes[0].X * c + r.colonnes[0].Y * s, r.colonnes[1].X * c + r.colonnes[1].Y * s,
                      r.colonnes[2].X * c + r.colonnes[2].Y * s};
        const double xi = bord.x * ombre.Ex[0] + bord.y * ombre.Ex[1] + bord.z * ombre.Ex[2];
        const double eta = bord.x * ombre.Ey[0] + bord.y * ombre.Ey[1] + bord.z * ombre.Ey[2];
        const double zeta = bord.x * ombre.Axe[0] + bord.y * ombre.Axe[1] + bord.z * ombre.Axe[2];
        if (zeta >= -0.01 && std::hypot(xi - ombre.X, eta - ombre.Y) < ombre.L1 + 0.01)
            prendre({c, s, 0});
    }
    if (!(xMin <= xMax)) return;
    // A margin for the ellipsoid and the spacing of the outline's points.
    const double marge = 0.02 * 90 * projection.Grs();
    auto borne = [](double x, int bas, int haut) {
        if (!(x > bas)) return bas;
        if (!(x < haut)) return haut;
        return static_cast<int>(x);
    };
    i0_ = borne(std::floor((xMin - marge) / uniteX) - 2, 0, colonnes - 1);
    i1_ = borne(std::ceil((xMax + marge) / uniteX) + 2, 0, colonnes - 1);
    j0_ = borne(std::floor((yMin - marge) / uniteY) - 2, 0, lignes - 1);
    j1_ = borne(std::ceil((yMax + marge) / uniteY) + 2, 0, lignes - 1);
    active_ = i0_ <= i1_ && j0_ <= j1_;
}

void AttenuationOmbre::Remplir(Surface& surface, int j, int debut, int fin, Couleur couleur,
                               double y, double r2, double a, double b) const {
    if (!active_ || j < j0_ || j > j1_ || fin <= i0_ || debut > i1_) {
        surface.Plage(j, debut, fin, couleur);
        return;
    }
    const int d = std::max(debut, i0_), f = std::min(fin, i1_ + 1);
    if (debut < d) surface.Plage(j, debut, d, couleur);
    // Runs of one colour are filled at once.
    int premier = d;
    Couleur courante = couleur;
    const double l1max = ombre_.L1;
    const Segments& g = TableSegments();
    for (int i = d; i < f; ++i) {
        const double x = a * i + b;
        const double z = std::sqrt(std::max(0.0, r2 - x * x));
        const double uz = versZ_[0] * x + versZ_[1] * y + versZ_[2] * z;
        // 1 / √(1 − e² uz²) to a part in 10⁹.
        const double q = E2 * uz * uz;
        const double n = 1 + q * (0.5 + q * (0.375 + q * 0.3125));
        PointPlan p;
        p.Xi = n * (versPlan_[0][0] * x + versPlan_[0][1] * y + versPlan_[0][2] * z);
        p.Eta = n * (versPlan_[1][0] * x + versPlan_[1][1] * y + versPlan_[1][2] * z);
        Couleur c = couleur;
        const double dx = p.Xi - ombre_.X, dy = p.Eta - ombre_.Y;
        const double d2 = dx * dx + dy * dy;
        if (d2 < l1max * l1max) {
            // FractionCachee's geometry, without its checks.
            const double zeta = n * (versPlan_[2][0] * x + versPlan_[2][1] * y + versPlan_[2][2] * z);
            const double l1 = ombre_.L1 - zeta * ombre_.TanF1, l2 = ombre_.L2 - zeta * ombre_.TanF2;
            const double distance = std::sqrt(d2);
            const double k =
                zeta >= 0 && distance < l1 ? 1 - FractionRapide(g, (l1 + l2) / 2, (l1 - l2) / 2, distance)
                                           : 1;
            // Rounded to the nearest: the products are never negative.
            c = {static_cast<int>(couleur.r * k + 0.5), static_cast<int>(couleur.g * k + 0.5),
                 static_cast<int>(couleur.b * k + 0.5)};
        }
        if (!(c == courante)) {
            if (i > premier) surface.Plage(j, premier, i, courante);
            premier = i;
            courante = c;
        }
    }
    if (f > premier) surface.Plage(j, premier, f, courante);
    if (fin > f) surface.Plage(j, f, fin, couleur);
}

std::optional<OmbreCourante> SuiviEclipse::A(double t) {
    // One eclipse's penumbra stays on the Earth for less than seven hours; the next solar
    // eclipse comes a month later at the soonest.
    const bool memeEclipse = eclipse_ && suite_ && suite_->Couvre(t);
    const OmbreLune o = memeEclipse ? suite_->A(t) : OmbreALInstant(t);
    if (!PenombreSurTerre(o)) return std::nullopt;
    if (!memeEclipse) {
        eclipse_ = EclipseSolaireEnCours(t);
        ligne_ = eclipse_ ? LigneCentrale(*eclipse_, 4) : std::vector<PointTerre>{};
        suite_.reset();
        if (eclipse_) suite_.emplace(eclipse_->Maximum);
    }
    if (!eclipse_) return std::nullopt;
    OmbreCourante c{o, *eclipse_, nullptr};
    if (eclipse_->Centrale && t >= eclipse_->DebutCentral && t <= eclipse_->FinCentral &&
        !ligne_.empty())
        c.LigneCentrale = &ligne_;
    return c;
}

void PasseOmbre(const Projection& projection, Surface& surface, const OmbreCourante& c) {
    const OmbreLune& o = c.Ombre;
    const std::optional<PointTerre> pied = PiedAxe(o);
    std::optional<PointSurface> centre;
    double rayon = 0;
    const double pixel = surface.LargeurEchelle() / std::max(1, surface.ColonnesPixels());
    if (pied) {
        const DirectionVue v = projection.VersVue(pied->Latitude, pied->LonOuest);
        if (v.Z >= 0) {
            centre = Ecran(projection, v);
            // The umbra's or antumbra's edge on the Earth, and the ring just outside it.
            const PointPlan p = VersPlan(o, pied->Latitude, pied->LonOuest);
            const double l2 = std::fabs(o.L2 - p.Zeta * o.TanF2);
            const Rotation r(projection);
            constexpr double Pi = 3.14159265358979323846;
            for (int k = 0; k < 32; ++k) {
                const double t = 2 * Pi * k / 32;
                const std::optional<V3> q =
                    SurTerre(o, o.X + l2 * std::cos(t), o.Y + l2 * std::sin(t));
                if (!q) continue;
                const PointSurface s = Ecran(projection, r.Vue(*q));
                rayon = std::max(rayon, std::hypot(s.X - centre->X, s.Y - centre->Y));
            }
            rayon = std::max(rayon + 2.5 * pixel, 4 * pixel);
            surface.Cercle(centre->X, centre->Y, rayon, Blanc, Blanc, false);
        }
    }
    if (!c.LigneCentrale) return;
    // The central line, in pieces between visible points, left out within the ring.
    PointSurface precedent{};
    bool suite = false;
    for (const PointTerre& p : *c.LigneCentrale) {
        const DirectionVue v = projection.VersVue(p.Latitude, p.LonOuest);
        if (!(v.Z >= 0)) {
            suite = false;
            continue;
        }
        const PointSurface s = Ecran(projection, v);
        if (suite) {
            PointSurface a = precedent, b = s;
            bool visible = true;
            if (centre) {
                // The part of the segment outside the circle around the shadow.
                const double dx = b.X - a.X, dy = b.Y - a.Y;
                const double fx = a.X - centre->X, fy = a.Y - centre->Y;
                const double qa = dx * dx + dy * dy, qb = 2 * (fx * dx + fy * dy),
                             qc = fx * fx + fy * fy - rayon * rayon;
                const double disc = qb * qb - 4 * qa * qc;
                if (qa > 0 && disc > 0) {
                    const double r = std::sqrt(disc);
                    const double t1 = (-qb - r) / (2 * qa), t2 = (-qb + r) / (2 * qa);
                    if (t1 <= 0 && t2 >= 1) visible = false; // wholly inside
                    else if (t1 > 0 && t1 < 1 && t2 >= 1)
                        b = {a.X + t1 * dx, a.Y + t1 * dy};
                    else if (t1 <= 0 && t2 > 0 && t2 < 1)
                        a = {a.X + t2 * dx, a.Y + t2 * dy};
                    else if (t1 > 0 && t2 < 1) {
                        surface.Segment(a.X, a.Y, a.X + t1 * dx, a.Y + t1 * dy, CouleurLigne);
                        a = {a.X + t2 * dx, a.Y + t2 * dy};
                    }
                }
            }
            if (visible) surface.Segment(a.X, a.Y, b.X, b.Y, CouleurLigne);
        }
        precedent = s;
        suite = true;
    }
}

double Elongation(double alphaSoleil, double deltaSoleil, double alphaLune, double deltaLune) {
    constexpr double r = 3.14159265358979323846 / 180;
    const double c = std::sin(deltaSoleil * r) * std::sin(deltaLune * r) +
                     std::cos(deltaSoleil * r) * std::cos(deltaLune * r) *
                         std::cos((alphaSoleil - alphaLune) * 15 * r);
    return std::acos(std::clamp(c, -1.0, 1.0)) / r;
}

std::optional<Couleur> CouleurLuneEclipsee(const OmbreTerre& ombre) {
    if (ombre.MagnitudeOmbre >= 1) return Couleur{120, 40, 18};
    if (ombre.MagnitudeOmbre > 0) return Couleur{184, 90, 45};
    return std::nullopt;
}

} // namespace kalven
