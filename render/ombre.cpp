#include "render/ombre.h"

#include <algorithm>
#include <cstddef>
#include <limits>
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

// The fraction of the Sun hidden, tabulated once against the separation of the discs and the
// ratio of their radii, both in units of the Sun's radius: s from 0 to 2.2 in 1/512, ρ from
// 0.88 to 1.12 (beyond any eclipse's) in 1/400. Bilinear interpolation is within 2·10⁻⁴ of
// FractionDisques, under the 1/160 a shade of the bands spans.
class TableFraction {
  public:
    static constexpr int NS = 1127, NR = 97;
    static constexpr double PasS = 1.0 / 512, RhoMin = 0.88, PasR = 1.0 / 400;
    TableFraction() : table_(static_cast<std::size_t>(NS) * NR) {
        for (int i = 0; i < NS; ++i)
            for (int k = 0; k < NR; ++k)
                table_[static_cast<std::size_t>(i) * NR + k] =
                    static_cast<float>(FractionDisques(1, RhoMin + k * PasR, i * PasS));
    }
    double operator()(double s, double rho) const {
        // Kept within the table, a value that is not a number at its first entry.
        auto borner = [](double x, double haut) { return x > 0 ? std::min(x, haut) : 0.0; };
        const double u = borner(s * (1 / PasS), NS - 1.001);
        const double v = borner((rho - RhoMin) * (1 / PasR), NR - 1.001);
        const int i = static_cast<int>(u), k = static_cast<int>(v);
        const double a = u - i, b = v - k;
        const float* p = &table_[static_cast<std::size_t>(i) * NR + k];
        const double bas = p[0] + b * (p[1] - p[0]);
        const double haut = p[NR] + b * (p[NR + 1] - p[NR]);
        return bas + a * (haut - bas);
    }

  private:
    std::vector<float> table_;
};

const TableFraction& Fractions() {
    static const TableFraction table;
    return table;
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
    if (!active_) return;
    // Pixel i of a row is centred at X = a i + b, pixel j of a column at Y = c j + d, as in the
    // night pass.
    const double grs = projection.Grs();
    a_ = uniteX / (90 * grs);
    b_ = (0.5 * uniteX - projection.CentreX()) / (90 * grs);
    c_ = -uniteY / (90 * grs);
    d_ = -(0.5 * uniteY - projection.CentreY()) / (90 * grs);
    nNoeuds_ = (i1_ - i0_) / Maille + 2;
    nRangs_ = (j1_ - j0_) / Maille + 2;
    noeuds_.assign(static_cast<std::size_t>(nNoeuds_) * static_cast<std::size_t>(nRangs_), 0);
    faits_.assign(static_cast<std::size_t>(nRangs_), false);
}

double AttenuationOmbre::Fraction(double x, double y, double z) const {
    const double uz = versZ_[0] * x + versZ_[1] * y + versZ_[2] * z;
    // 1 / √(1 − e² uz²) to a part in 10⁹.
    const double q = E2 * uz * uz;
    const double n = 1 + q * (0.5 + q * (0.375 + q * 0.3125));
    const double dx = n * (versPlan_[0][0] * x + versPlan_[0][1] * y + versPlan_[0][2] * z) - ombre_.X;
    const double dy = n * (versPlan_[1][0] * x + versPlan_[1][1] * y + versPlan_[1][2] * z) - ombre_.Y;
    const double d2 = dx * dx + dy * dy;
    if (!(d2 < ombre_.L1 * ombre_.L1)) return 0;
    // FractionCachee's geometry: the discs' radii at the point's height ζ.
    const double zeta = n * (versPlan_[2][0] * x + versPlan_[2][1] * y + versPlan_[2][2] * z);
    const double l1 = ombre_.L1 - zeta * ombre_.TanF1, l2 = ombre_.L2 - zeta * ombre_.TanF2;
    const double distance = std::sqrt(d2);
    if (!(zeta >= 0) || !(distance < l1)) return 0;
    const double inverse = 2 / (l1 + l2); // one over the Sun's radius
    return Fractions()(distance * inverse, (l1 - l2) * 0.5 * inverse);
}

// The fraction at the grid's nodes, every Maille pixels from the box's corner, a row of nodes
// at a time; NaN where a node cannot stand for its neighbours: off the disc, where the Sun
// sets (f drops to 0 there), near the umbra's edge.
const float* AttenuationOmbre::LigneNoeuds(int rang) {
    const std::size_t colonnes = static_cast<std::size_t>(nNoeuds_);
    float* ligne = &noeuds_[static_cast<std::size_t>(rang) * colonnes];
    if (faits_[static_cast<std::size_t>(rang)]) return ligne;
    faits_[static_cast<std::size_t>(rang)] = true;
    const double y = c_ * (j0_ + rang * Maille) + d_;
    for (std::size_t k = 0; k < colonnes; ++k) {
        const double x = a_ * (i0_ + static_cast<int>(k) * Maille) + b_;
        const double z2 = 1 - x * x - y * y;
        float v = std::numeric_limits<float>::quiet_NaN();
        if (z2 > 0) {
            const double z = std::sqrt(z2);
            const double zeta = versPlan_[2][0] * x + versPlan_[2][1] * y + versPlan_[2][2] * z;
            const double f = Fraction(x, y, z);
            if (zeta > 0.02 && f < 0.95) v = static_cast<float>(f);
        }
        ligne[k] = v;
    }
    return ligne;
}

void AttenuationOmbre::Remplir(Surface& surface, int j, int debut, int fin, Couleur couleur,
                               double y, double r2, double a, double b) {
    if (!active_ || j < j0_ || j > j1_ || fin <= i0_ || debut > i1_) {
        surface.Plage(j, debut, fin, couleur);
        return;
    }
    const int d = std::max(debut, i0_), f = std::min(fin, i1_ + 1);
    if (debut < d) surface.Plage(j, debut, d, couleur);
    // The row's colours, written at once.
    thread_local std::vector<Couleur> rangee;
    rangee.resize(static_cast<std::size_t>(f - d));
    auto teinte = [&](double fraction) {
        const double k = 1 - fraction;
        // Rounded to the nearest: the products are never negative.
        return Couleur{static_cast<int>(couleur.r * k + 0.5), static_cast<int>(couleur.g * k + 0.5),
                       static_cast<int>(couleur.b * k + 0.5)};
    };
    // Within a cell of the grid whose four nodes agree closely the fraction is interpolated
    // between them (within a shade of the bands); elsewhere it is computed at the pixel.
    const double rouge = couleur.r, vert = couleur.g, bleu = couleur.b;
    const int rang = (j - j0_) / Maille;
    const float* haut = LigneNoeuds(rang);
    const float* bas = LigneNoeuds(std::min(rang + 1, nRangs_ - 1));
    const double ty = static_cast<double>(j - j0_ - rang * Maille) / Maille;
    for (int i = d; i < f;) {
        const int cellule = (i - i0_) / Maille;
        const int finCellule = std::min(f, i0_ + (cellule + 1) * Maille);
        const int suivante = std::min(cellule + 1, nNoeuds_ - 1);
        const float n00 = haut[cellule], n01 = haut[suivante], n10 = bas[cellule], n11 = bas[suivante];
        const float plusPetit = std::min(std::min(n00, n01), std::min(n10, n11));
        const float plusGrand = std::max(std::max(n00, n01), std::max(n10, n11));
        const bool interpoler = std::isfinite(n00) && std::isfinite(n01) && std::isfinite(n10) &&
                                std::isfinite(n11) && plusGrand - plusPetit < 0.12f;
        if (interpoler && plusGrand == 0) {
            for (; i < finCellule; ++i) rangee[static_cast<std::size_t>(i - d)] = couleur;
            continue;
        }
        if (interpoler) {
            // Linear along the row within the cell: the fraction at its first pixel, then a step.
            const double h0 = n00 + ty * (n10 - n00), h1 = n01 + ty * (n11 - n01);
            const double pas = (h1 - h0) / Maille;
            double k = 1 - (h0 + pas * (i - i0_ - cellule * Maille));
            for (; i < finCellule; ++i, k -= pas)
                rangee[static_cast<std::size_t>(i - d)] = {static_cast<int>(rouge * k + 0.5),
                                                           static_cast<int>(vert * k + 0.5),
                                                           static_cast<int>(bleu * k + 0.5)};
            continue;
        }
        for (; i < finCellule; ++i) {
            const double x = a * i + b;
            const double fraction = Fraction(x, y, std::sqrt(std::max(0.0, r2 - x * x)));
            rangee[static_cast<std::size_t>(i - d)] = fraction > 0 ? teinte(fraction) : couleur;
        }
    }
    surface.Pixels(j, d, rangee.data(), f - d);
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
