#include "render/ombre.h"

#include <algorithm>
#include <bit>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kalven {

namespace {

// |the fourth difference| of five values one step apart.
double DifferenceQuatrieme(double a, double b, double c, double d, double e) {
    return std::fabs(a - 4 * b + 6 * c - 4 * d + e);
}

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
// 0.88 to 1.12 (beyond any eclipse's) in 1/400, with a bound of the bilinear interpolation's
// error in each cell: a quarter of the largest second differences at its corners (twice the
// eighth of h² f'' the interpolation errs by), and 5·10⁻⁴ (more than twice the largest error
// there) in the cells within two steps of an edge of the partial phase, where f bends as the
// power 3/2 of the distance. Outside the table, no bound.
// Stored a column of ρ at a time, so that neighbouring pixels, whose ρ is nearly one, read
// neighbouring values.
class TableFraction {
  public:
    static constexpr int NS = 1127, NR = 97;
    static constexpr double PasS = 1.0 / 512, RhoMin = 0.88, PasR = 1.0 / 400;
    // Where the value at s = i PasS, ρ = RhoMin + k PasR is kept.
    static constexpr std::size_t Indice(int i, int k) {
        return static_cast<std::size_t>(k) * NS + static_cast<std::size_t>(i);
    }
    TableFraction()
        : table_(static_cast<std::size_t>(NS) * NR), erreurs_(static_cast<std::size_t>(NS) * NR, 1) {
        for (int i = 0; i < NS; ++i)
            for (int k = 0; k < NR; ++k)
                table_[Indice(i, k)] = static_cast<float>(FractionDisques(1, RhoMin + k * PasR, i * PasS));
        auto t = [&](int i, int k) { return static_cast<double>(table_[Indice(i, k)]); };
        for (int i = 1; i + 2 < NS; ++i)
            for (int k = 1; k + 2 < NR; ++k) {
                double d2 = 0;
                for (int a = i; a <= i + 1; ++a)
                    for (int b = k; b <= k + 1; ++b)
                        d2 = std::max(d2, std::fabs(t(a - 1, b) - 2 * t(a, b) + t(a + 1, b)) +
                                              std::fabs(t(a, b - 1) - 2 * t(a, b) + t(a, b + 1)));
                const double s0 = (i - 2) * PasS, s1 = (i + 3) * PasS;
                const double r0 = RhoMin + k * PasR, r1 = r0 + PasR;
                // The edges s = 1 + ρ and s = |1 − ρ| over the cell's ρ.
                const bool bord = (s1 >= 1 + r0 && s0 <= 1 + r1) ||
                                  (s1 >= std::min(std::fabs(1 - r0), std::fabs(1 - r1)) - 1e-12 &&
                                   s0 <= std::max(std::fabs(1 - r0), std::fabs(1 - r1)) + 1e-12) ||
                                  (r0 <= 1 && r1 >= 1 && s0 <= 0);
                erreurs_[Indice(i, k)] = static_cast<float>(bord ? 5e-4 : 0.25 * d2 + 1e-7);
            }
    }
    // The fraction, and its error bound in `erreur`.
    double operator()(double s, double rho, double& erreur) const {
        const double u = s * (1 / PasS), v = (rho - RhoMin) * (1 / PasR);
        if (!(u >= 0 && u < NS - 1.001 && v >= 0 && v < NR - 1.001)) {
            erreur = 1;
            return 0;
        }
        const int i = static_cast<int>(u), k = static_cast<int>(v);
        const double a = u - i, b = v - k;
        const std::size_t indice = Indice(i, k);
        const float* p = &table_[indice];
        const double bas = p[0] + b * (p[NS] - p[0]);
        const double haut = p[1] + b * (p[NS + 1] - p[1]);
        erreur = erreurs_[indice];
        return bas + a * (haut - bas);
    }

    const float* Valeurs() const { return table_.data(); }
    const float* Erreurs() const { return erreurs_.data(); }

  private:
    std::vector<float> table_;
    std::vector<float> erreurs_; // 1 where no bound is known
};

const TableFraction& Fractions() {
    static const TableFraction table;
    return table;
}

// FractionCachee on a point of the plane, the distance taken with a square root (within an
// ulp of the library's hypot).
double FractionPlan(const OmbreLune& o, const PointPlan& p) {
    if (!o.Valide || !(p.Zeta >= 0)) return 0;
    const double l1 = o.L1 - p.Zeta * o.TanF1, l2 = o.L2 - p.Zeta * o.TanF2;
    const double dx = p.Xi - o.X, dy = p.Eta - o.Y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (!(distance < l1)) return 0;
    return FractionDisques((l1 + l2) / 2, (l1 - l2) / 2, distance);
}

PointSurface Ecran(const Projection& p, DirectionVue v) {
    return p.VersSurface({90 * v.X, -90 * v.Y});
}

} // namespace

AttenuationOmbre::AttenuationOmbre(const Projection& projection, const Surface& surface,
                                   const OmbreLune& ombre)
    : projection_(&projection), ombre_(ombre) {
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
    uniteX_ = uniteX;
    uniteY_ = uniteY;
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
    // Nodes every 8 pixels; every 16 where 16 pixels span less than 0.08 of the Sun's radius on
    // the plane (the error of the interpolation grows as the fourth power of their spacing).
    const double pixel = std::max(std::fabs(a_), std::fabs(c_));
    maille_ = 16 * pixel <= 0.04 * (ombre.L1 + ombre.L2) ? MailleMax : 8;
    // Two nodes past the box's last cell on the right and below: the fourth differences.
    nNoeuds_ = (i1_ - i0_) / maille_ + 3;
    nRangs_ = (j1_ - j0_) / maille_ + 3;
    // A row of nodes holds one before the first column and two past the last, which the
    // stencil of the last cell reaches.
    noeuds_.assign(static_cast<std::size_t>(nNoeuds_ + 3) * static_cast<std::size_t>(nRangs_ + 2),
                   Noeud{});
    fractions_.assign(noeuds_.size(), 0);
    faits_.assign(static_cast<std::size_t>(nRangs_ + 2), false);
    cellules_.assign(static_cast<std::size_t>(nNoeuds_) * static_cast<std::size_t>(nRangs_), Cellule{});
    cellulesFaites_.assign(static_cast<std::size_t>(nRangs_), false);
}

// The point of the ellipsoid whose normal is the view's direction (x, y, z), in the plane's
// frame: N (ux, uy, (1 − e²) uz) with N = 1 / √(1 − e² uz²).
PointPlan AttenuationOmbre::Point(double x, double y, double z) const {
    const double uz = versZ_[0] * x + versZ_[1] * y + versZ_[2] * z;
    const double n = 1 / std::sqrt(1 - E2 * uz * uz);
    return {n * (versPlan_[0][0] * x + versPlan_[0][1] * y + versPlan_[0][2] * z),
            n * (versPlan_[1][0] * x + versPlan_[1][1] * y + versPlan_[1][2] * z),
            n * (versPlan_[2][0] * x + versPlan_[2][1] * y + versPlan_[2][2] * z)};
}

// The fraction at the geographic point of the centre of pixel (i, j), as FractionCachee gives it.
double AttenuationOmbre::Exacte(int i, int j) const {
    const std::optional<PositionGeographique> g = projection_->Inverser(
        projection_->DepuisSurface({(i + 0.5) * uniteX_, (j + 0.5) * uniteY_}));
    return g ? FractionCachee(ombre_, g->Latitude, g->LonOuest) : 0;
}

// The fraction from the table, within `erreur` of FractionCachee at the same point.
double AttenuationOmbre::Approchee(double x, double y, double z, double& erreur) const {
    erreur = 1e-7;
    const double uz = versZ_[0] * x + versZ_[1] * y + versZ_[2] * z;
    // 1 / √(1 − e² uz²) to a part in 10⁹.
    const double q = E2 * uz * uz;
    const double n = 1 + q * (0.5 + q * (0.375 + q * 0.3125));
    const double dx = n * (versPlan_[0][0] * x + versPlan_[0][1] * y + versPlan_[0][2] * z) - ombre_.X;
    const double dy = n * (versPlan_[1][0] * x + versPlan_[1][1] * y + versPlan_[1][2] * z) - ombre_.Y;
    const double d2 = dx * dx + dy * dy;
    if (!(d2 < ombre_.L1 * ombre_.L1)) return 0;
    const double zeta = n * (versPlan_[2][0] * x + versPlan_[2][1] * y + versPlan_[2][2] * z);
    const double l1 = ombre_.L1 - zeta * ombre_.TanF1, l2 = ombre_.L2 - zeta * ombre_.TanF2;
    const double distance = std::sqrt(d2);
    // Where the Sun is on the horizon f drops to 0: the exact point decides.
    if (std::fabs(zeta) < 1e-6) erreur = 1;
    if (!(zeta >= 0) || !(distance < l1)) return 0;
    const double inverse = 2 / (l1 + l2); // one over the Sun's radius
    return Fractions()(distance * inverse, (l1 - l2) * 0.5 * inverse, erreur);
}

// The exact fraction at the grid's nodes, every maille_ pixels from the box's corner (one node
// beyond it on each side), a row of nodes at a time, with the part of the shadow each lies in;
// zone 4 off the disc and where the Sun is near the horizon (f drops to 0 below it).
const AttenuationOmbre::Noeud* AttenuationOmbre::LigneNoeuds(int rang) {
    const std::size_t colonnes = static_cast<std::size_t>(nNoeuds_ + 3);
    const std::size_t indice = static_cast<std::size_t>(rang + 1);
    Noeud* ligne = &noeuds_[indice * colonnes];
    if (faits_[indice]) return ligne;
    faits_[indice] = true;
    const TableFraction& table = Fractions();
    const double y = c_ * (j0_ + rang * maille_) + d_;
    for (std::size_t k = 0; k < colonnes; ++k) {
        const double x = a_ * (i0_ + (static_cast<int>(k) - 1) * maille_) + b_;
        const double z2 = 1 - x * x - y * y;
        Noeud n;
        n.zone = 4;
        if (z2 > 0) {
            const PointPlan p = Point(x, y, std::sqrt(z2));
            if (p.Zeta > 0.05) {
                const double l1 = ombre_.L1 - p.Zeta * ombre_.TanF1;
                const double l2 = ombre_.L2 - p.Zeta * ombre_.TanF2;
                const double rs = (l1 + l2) / 2, rl = (l1 - l2) / 2;
                const double dx = p.Xi - ombre_.X, dy = p.Eta - ombre_.Y;
                const double distance = std::sqrt(dx * dx + dy * dy);
                n.ecart = distance / rs;
                n.ecart2 = distance * distance / (rs * rs);
                n.rapport = rl / rs;
                n.zone = distance >= rs + rl ? 0 : distance <= rl - rs ? 2 : distance <= rs - rl ? 3 : 1;
                // In the partial phase, from the table where it is close (the discs' fraction
                // at s and ρ is the one of radii rs and rl at that distance, within rounding);
                // elsewhere f is 0, 1 or ρ², or the table too coarse.
                double erreur = 1;
                const double approchee = n.zone == 1 ? table(n.ecart, n.rapport, erreur) : 0;
                if (erreur < 1e-5 && approchee == approchee) {
                    n.f = approchee;
                    n.erreur = erreur + 1e-9;
                } else {
                    n.f = FractionPlan(ombre_, p);
                }
            }
        }
        ligne[k] = n;
        fractions_[indice * colonnes + k] = n.f;
    }
    for (std::size_t k = 0; k + 4 < colonnes; ++k) {
        const Noeud* q = ligne + k;
        auto d4 = [&](auto champ) {
            return DifferenceQuatrieme(champ(q[0]), champ(q[1]), champ(q[2]), champ(q[3]),
                                       champ(q[4]));
        };
        ligne[k].dxF = d4([](const Noeud& n) { return n.f; });
        ligne[k].dxEcart = d4([](const Noeud& n) { return n.ecart; });
        ligne[k].dxEcart2 = d4([](const Noeud& n) { return n.ecart2; });
        ligne[k].dxRapport = d4([](const Noeud& n) { return n.rapport; });
    }
    return ligne;
}

// The cells of a row of them, from the nodes of the rows around: the kind of the 4 × 4 nodes
// around each, and where the 5 × 5 from one before to three after lie in one part of the
// shadow, the bound of the cubic interpolation's error from their fourth differences.
const AttenuationOmbre::Cellule* AttenuationOmbre::LigneCellules(int rang) {
    Cellule* ligne = &cellules_[static_cast<std::size_t>(rang) * static_cast<std::size_t>(nNoeuds_)];
    if (cellulesFaites_[static_cast<std::size_t>(rang)]) return ligne;
    cellulesFaites_[static_cast<std::size_t>(rang)] = true;
    const Noeud* lignes[5];
    for (int l = 0; l < 5; ++l) lignes[l] = LigneNoeuds(std::min(rang - 1 + l, nRangs_));
    // Down each column of nodes: the kinds of its five nodes and of the first four, and the
    // fourth differences over the five; each serves the four cells whose stencil holds it.
    const std::size_t colonnes = static_cast<std::size_t>(nNoeuds_ + 3);
    std::vector<Colonne>& parColonne = parColonne_;
    parColonne.resize(colonnes);
    for (std::size_t k = 0; k < colonnes; ++k) {
        Colonne& col = parColonne[k];
        col.quatre = 0;
        for (int l = 0; l < 4; ++l) col.quatre |= 1u << lignes[l][k].zone;
        col.cinq = col.quatre | 1u << lignes[4][k].zone;
        auto d4 = [&](auto champ) {
            return DifferenceQuatrieme(champ(lignes[0][k]), champ(lignes[1][k]), champ(lignes[2][k]),
                                       champ(lignes[3][k]), champ(lignes[4][k]));
        };
        col.dyF = d4([](const Noeud& n) { return n.f; });
        col.dyEcart = d4([](const Noeud& n) { return n.ecart; });
        col.dyEcart2 = d4([](const Noeud& n) { return n.ecart2; });
        col.dyRapport = d4([](const Noeud& n) { return n.rapport; });
        col.ecartMin = lignes[0][k].ecart;
        col.erreurMax = lignes[0][k].erreur;
        for (int l = 1; l < 5; ++l) {
            col.ecartMin = std::min(col.ecartMin, lignes[l][k].ecart);
            col.erreurMax = std::max(col.erreurMax, lignes[l][k].erreur);
        }
    }
    for (int cellule = 0; cellule + 1 < nNoeuds_; ++cellule) {
        Cellule& c = ligne[cellule];
        // The stencil: node columns cellule − 1 to cellule + 3 (stored one further).
        const Colonne* col = &parColonne[static_cast<std::size_t>(cellule)];
        const unsigned tout = col[0].cinq | col[1].cinq | col[2].cinq | col[3].cinq | col[4].cinq;
        c.zones = col[0].quatre | col[1].quatre | col[2].quatre | col[3].quatre;
        auto n = [&](int l, int k) { return lignes[l][cellule + k].f; };
        // The bound of the cubic interpolation's error of a value of the nodes: Lagrange's
        // cubic on four nodes errs by at most 9/384 of the fourth difference in each
        // direction; the rows' interpolation adds at most an eighth: four times over.
        auto borne = [&](double Noeud::*dx, double Colonne::*dy) {
            double qx = 0, qy = 0;
            for (int m = 0; m < 4; ++m) {
                qx = std::max(qx, lignes[m][cellule].*dx);
                qy = std::max(qy, col[m].*dy);
            }
            return 0.1 * (qx + qy);
        };
        // The nodes' own errors: the interpolation takes at most 1.25² times the largest (the
        // cubic's Lebesgue constant on its middle interval, in each direction), and a fourth
        // difference moves by at most 16 times it, the bound from them by 3.2 times.
        const double erreurNoeuds = std::max({col[0].erreurMax, col[1].erreurMax, col[2].erreurMax,
                                              col[3].erreurMax, col[4].erreurMax});
        c.plusGrand = std::max(std::max(n(1, 1), n(1, 2)), std::max(n(2, 1), n(2, 2))) + erreurNoeuds;
        if (tout != c.zones || (c.zones != 2u && c.zones != 8u)) {
            // Across an edge of the shadow f bends, but the distance from the axis in the
            // Sun's radius at the point and the ratio of the discs do not, away from the axis
            // (the distance is a cone's there): interpolated the same way, they tell the
            // pixels certainly outside the first rounding edge or inside the last, and give
            // the others' fraction from the table. Within half the Sun's radius of the axis
            // the square of the distance is interpolated, whose root errs by at most eq / √q
            // and at most √eq. By the limb each pixel's point decides.
            if (tout & 16u) continue;
            const double ecartMin = std::min({col[0].ecartMin, col[1].ecartMin, col[2].ecartMin,
                                              col[3].ecartMin, col[4].ecartMin});
            c.ecartCubique = true;
            c.carre = !(ecartMin >= 0.5);
            c.erreurEcart = c.carre ? borne(&Noeud::dxEcart2, &Colonne::dyEcart2) + 1e-6
                                    : borne(&Noeud::dxEcart, &Colonne::dyEcart) + 1e-6;
            c.erreurRapport = borne(&Noeud::dxRapport, &Colonne::dyRapport) + 1e-6;
            c.racineEcart = std::sqrt(c.erreurEcart);
            continue;
        }
        c.cubique = true;
        c.erreur = borne(&Noeud::dxF, &Colonne::dyF) + 4.8 * erreurNoeuds + 1e-9;
    }
    return ligne;
}

namespace {

// The fractions at which one of a colour's channels, times 1 − f and rounded, changes, in
// order: between two of them the dimmed colour is one.
struct Seuils {
    Couleur couleur;
    std::vector<double> f;
};

Couleur Teinte(Couleur c, double fraction) {
    const double k = 1 - fraction;
    // Rounded to the nearest: the products are never negative.
    return {static_cast<int>(c.r * k + 0.5), static_cast<int>(c.g * k + 0.5),
            static_cast<int>(c.b * k + 0.5)};
}

std::uint32_t Rgb(Couleur c) {
    auto canal = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return canal(c.r) << 16 | canal(c.g) << 8 | canal(c.b);
}

const Seuils& SeuilsDe(Couleur c) {
    thread_local std::vector<Seuils> connus;
    for (const Seuils& s : connus)
        if (s.couleur == c) return s;
    if (connus.size() > 16) connus.clear();
    Seuils s{c, {}};
    for (const int v : {c.r, c.g, c.b})
        for (int m = 0; m < v; ++m) s.f.push_back(1 - (m + 0.5) / v);
    std::sort(s.f.begin(), s.f.end());
    s.f.erase(std::unique(s.f.begin(), s.f.end()), s.f.end());
    connus.push_back(std::move(s));
    return connus.back();
}

// The channels of a colour as the dimming multiplies them.
struct Canaux {
    double r, g, b;
    explicit Canaux(Couleur c) : r(c.r), g(c.g), b(c.b) {}
};

// Whether every fraction from valeur − erreur to valeur + erreur gives one colour as Teinte
// rounds it, and that colour in `rgb`. Each rounded channel falls as the fraction grows (every
// step of Teinte is monotonic), so it is one over the range when it is one at its ends; the
// ends are taken within [0, 1], where every fraction lies.
bool UneTeinte(double valeur, double erreur, const Canaux& c, std::uint32_t& rgb) {
    const double bas = valeur - erreur, haut = valeur + erreur;
    if (!(bas == bas && haut == haut)) return false;
    const double kBas = 1 - std::min(std::max(haut, 0.0), 1.0);
    const double kHaut = 1 - std::min(std::max(bas, 0.0), 1.0);
    const int r = static_cast<int>(c.r * kBas + 0.5), g = static_cast<int>(c.g * kBas + 0.5),
              b = static_cast<int>(c.b * kBas + 0.5);
    if (r != static_cast<int>(c.r * kHaut + 0.5) || g != static_cast<int>(c.g * kHaut + 0.5) ||
        b != static_cast<int>(c.b * kHaut + 0.5))
        return false;
    rgb = Rgb({r, g, b});
    return true;
}

// The cubic through four node columns at a row's height, col[0] to col[3] one before the
// cell's left node to two after, as c0 + u (c1 + u (c2 + u c3)) in pixels u from that node;
// parMaille holds one over the spacing and its square and cube.
inline void Coefficients(const double* col, const double parMaille[3], double coef[4]) {
    const double a2 = 0.5 * (col[0] - 2 * col[1] + col[2]);
    const double a3 = (col[3] - 3 * col[2] + 3 * col[1] - col[0]) * (1.0 / 6);
    const double a1 = col[2] - col[1] - a2 - a3;
    coef[0] = col[1];
    coef[1] = a1 * parMaille[0];
    coef[2] = a2 * parMaille[1];
    coef[3] = a3 * parMaille[2];
}

// Along a row of a cell of the grid f is the cubic c0 + u (c1 + u (c2 + u c3)) at u = decalage,
// decalage + 1, ... for n ≤ MailleMax pixels, within `erreur`: each pixel whose colour that
// makes certain is written to sortie, every value to valeurs; the bits of the result are the
// pixels left to decide.
unsigned CubiqueUnParUn(const double coef[4], int decalage, int n, double erreur, const Canaux& c,
                        std::uint32_t* sortie) {
    unsigned incertains = 0;
    for (int m = 0; m < n; ++m) {
        const double u = static_cast<double>(m + decalage);
        const double valeur = coef[0] + u * (coef[1] + u * (coef[2] + u * coef[3]));
        if (!UneTeinte(valeur, erreur, c, sortie[m])) incertains |= 1u << m;
    }
    return incertains;
}

// A cell's row by an edge of the shadow: the cubics along the row of the distance s from the
// axis in the Sun's radius and of the ratio ρ of the discs, as CubiqueUnParUn's, within
// erreurEcart and what makes erreurRapport of ρ's error; beyond `plein` no pixel is dimmed,
// within `noir` every one is black.
struct Bord {
    double coefEcart[4], coefRapport[4];
    int decalage, n;
    bool carre; // the cubic is of s², within erreurEcart
    double erreurEcart, racine, erreurRapport, plein, noir;
    std::uint32_t couleurPleine, couleurNoire;
};

// The fraction from the table at the interpolated distance and ratio, within the table's
// bound and what the errors of both make of it: f changes with the distance s by at most 2/π
// (the common chord over the Sun's area) and with the ratio of the radii ρ by at most 2ρ (the
// Moon's rim within the Sun). Whether the pixel of s and ρ is decided so, and its colour.
bool BordUnPixel(const Bord& b, double ecart, double rho, const TableFraction& table,
                 const Canaux& c, std::uint32_t& rgb) {
    double s = ecart, es = b.erreurEcart;
    if (b.carre) {
        s = std::sqrt(ecart > 0 ? ecart : 0.0);
        es = std::min(b.racine, b.erreurEcart / s);
    }
    if (s - es > b.plein) {
        rgb = b.couleurPleine;
        return true;
    }
    if (s + es < b.noir) {
        rgb = b.couleurNoire;
        return true;
    }
    double erreur;
    const double valeur = table(s, rho, erreur);
    erreur += b.erreurRapport + 0.65 * es;
    return erreur < 1e-3 && valeur == valeur && UneTeinte(valeur, erreur, c, rgb);
}

unsigned BordUnParUn(const Bord& b, const TableFraction& table, const Canaux& c,
                     std::uint32_t* sortie) {
    unsigned incertains = 0;
    for (int m = 0; m < b.n; ++m) {
        const double u = static_cast<double>(m + b.decalage);
        const double* e = b.coefEcart;
        const double* r = b.coefRapport;
        const double s = e[0] + u * (e[1] + u * (e[2] + u * e[3]));
        const double rho = r[0] + u * (r[1] + u * (r[2] + u * r[3]));
        if (!BordUnPixel(b, s, rho, table, c, sortie[m])) incertains |= 1u << m;
    }
    return incertains;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KALVEN_OMBRE_AVX2 1

std::atomic<bool> quatreParQuatrePermis{true};

bool Avx2() {
    static const bool oui = __builtin_cpu_supports("avx2");
    return oui && quatreParQuatrePermis.load(std::memory_order_relaxed);
}

// UneTeinte on four values, the same operations lane by lane: the colours, and in the low four
// bits of `certains` the lanes they are certain in.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i UneTeinte4(__m256d v, __m256d e,
                                                                      const Canaux& c,
                                                                      unsigned& certains) {
    const __m256d zero = _mm256_setzero_pd(), un = _mm256_set1_pd(1), demi = _mm256_set1_pd(0.5);
    const __m256d bas = _mm256_sub_pd(v, e), haut = _mm256_add_pd(v, e);
    const unsigned nan =
        static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(bas, haut, _CMP_UNORD_Q)));
    const __m256d kBas = _mm256_sub_pd(un, _mm256_min_pd(_mm256_max_pd(haut, zero), un));
    const __m256d kHaut = _mm256_sub_pd(un, _mm256_min_pd(_mm256_max_pd(bas, zero), un));
    const __m256d cr = _mm256_set1_pd(c.r), cg = _mm256_set1_pd(c.g), cb = _mm256_set1_pd(c.b);
    const __m128i r = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(cr, kBas), demi));
    const __m128i g = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(cg, kBas), demi));
    const __m128i b = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(cb, kBas), demi));
    const __m128i memes = _mm_and_si128(
        _mm_and_si128(
            _mm_cmpeq_epi32(r, _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(cr, kHaut), demi))),
            _mm_cmpeq_epi32(g, _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(cg, kHaut), demi)))),
        _mm_cmpeq_epi32(b, _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(cb, kHaut), demi))));
    certains = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(memes))) & ~nan & 15u;
    // The channels lie within 0 to 255 (Remplir takes this path for such colours only) and
    // the factors within 0 to 1, so the rounded products need no clamping as Rgb's; a lane
    // left uncertain is written again.
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(r, 16), _mm_slli_epi32(g, 8)), b);
}

// Four values of a cubic at once, as CubiqueUnParUn computes each.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d Cubique4(const __m256d c[4], __m256d u) {
    return _mm256_add_pd(
        c[0], _mm256_mul_pd(u, _mm256_add_pd(c[1], _mm256_mul_pd(u, _mm256_add_pd(c[2], _mm256_mul_pd(u, c[3]))))));
}

[[gnu::target("avx2"), gnu::always_inline]] inline unsigned CubiqueAvx2(const double coef[4], int decalage,
                                                                        int n, double erreur,
                                                                        const Canaux& c,
                                                                        std::uint32_t* sortie) {
    const __m256d cs[4] = {_mm256_set1_pd(coef[0]), _mm256_set1_pd(coef[1]),
                           _mm256_set1_pd(coef[2]), _mm256_set1_pd(coef[3])};
    const __m256d e = _mm256_set1_pd(erreur), quatre = _mm256_set1_pd(4);
    __m256d u = _mm256_add_pd(_mm256_set1_pd(decalage), _mm256_set_pd(3, 2, 1, 0));
    unsigned incertains = 0;
    for (int m = 0; m < n; m += 4, u = _mm256_add_pd(u, quatre)) {
        const __m256d v = Cubique4(cs, u);
        unsigned certains;
        const __m128i rgb = UneTeinte4(v, e, c, certains);
        const int reste = n - m;
        if (reste >= 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sortie + m), rgb);
        } else {
            const __m128i masque = _mm_cmpgt_epi32(_mm_set1_epi32(reste), _mm_set_epi32(3, 2, 1, 0));
            _mm_maskstore_epi32(reinterpret_cast<int*>(sortie + m), masque, rgb);
            certains |= ~((1u << reste) - 1) & 15u;
        }
        incertains |= (~certains & 15u) << m;
    }
    return incertains;
}

// Consecutive cubic cells of a row, each as CubiqueAvx2 takes it: pixels debut to fin − 1 (the
// row's own indices), premier the first cell's left node, its node columns from colonnes on
// (one before that node) and the cells' bounds in erreurs. The pixels left in doubt go to
// douteux with their cell's bound; their count is returned.
[[gnu::target("avx2")]] int CubiquesAvx2(const double* colonnes, const double* erreurs, int debut,
                                         int fin, int premier, int maille,
                                         const double parMaille[3], const Canaux& c,
                                         std::uint32_t* sortie, int* douteux,
                                         double* erreursDouteux) {
    int nDouteux = 0;
    for (int k = 0, i = debut; i < fin; ++k, premier += maille) {
        const int finCellule = std::min(fin, premier + maille);
        double coef[4];
        Coefficients(colonnes + k, parMaille, coef);
        unsigned incertains = CubiqueAvx2(coef, i - premier, finCellule - i, erreurs[k], c, sortie + i);
        for (; incertains; incertains &= incertains - 1) {
            douteux[nDouteux] = i + std::countr_zero(incertains);
            erreursDouteux[nDouteux++] = erreurs[k];
        }
        i = finCellule;
    }
    return nDouteux;
}

// The table's fraction and bound at four points, as TableFraction gives each (0 within 1
// outside it).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d Table4(const TableFraction& table,
                                                                  __m256d s, __m256d rho,
                                                                  __m256d& erreur) {
    const __m256d zero = _mm256_setzero_pd();
    __m256d u = _mm256_mul_pd(s, _mm256_set1_pd(1 / TableFraction::PasS));
    __m256d v = _mm256_mul_pd(_mm256_sub_pd(rho, _mm256_set1_pd(TableFraction::RhoMin)),
                              _mm256_set1_pd(1 / TableFraction::PasR));
    const __m256d dans = _mm256_and_pd(
        _mm256_and_pd(_mm256_cmp_pd(u, zero, _CMP_GE_OQ),
                      _mm256_cmp_pd(u, _mm256_set1_pd(TableFraction::NS - 1.001), _CMP_LT_OQ)),
        _mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_GE_OQ),
                      _mm256_cmp_pd(v, _mm256_set1_pd(TableFraction::NR - 1.001), _CMP_LT_OQ)));
    u = _mm256_and_pd(u, dans);
    v = _mm256_and_pd(v, dans);
    const __m128i iu = _mm256_cvttpd_epi32(u), iv = _mm256_cvttpd_epi32(v);
    const __m256d a = _mm256_sub_pd(u, _mm256_cvtepi32_pd(iu));
    const __m256d b = _mm256_sub_pd(v, _mm256_cvtepi32_pd(iv));
    const __m128i indice = _mm_add_epi32(_mm_mullo_epi32(iv, _mm_set1_epi32(TableFraction::NS)), iu);
    // Each lane's two neighbours in s at ρ and at the next ρ, eight bytes each (loads rather
    // than gathers, which are slow on some processors).
    const float* v0 = table.Valeurs();
    const float* e0 = table.Erreurs();
    alignas(16) int voie[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(voie), indice);
    auto paire = [](const float* p) {
        return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    };
    const __m128 bas01 = _mm_movelh_ps(paire(v0 + voie[0]), paire(v0 + voie[1]));
    const __m128 bas23 = _mm_movelh_ps(paire(v0 + voie[2]), paire(v0 + voie[3]));
    const __m128 haut01 = _mm_movelh_ps(paire(v0 + TableFraction::NS + voie[0]),
                                        paire(v0 + TableFraction::NS + voie[1]));
    const __m128 haut23 = _mm_movelh_ps(paire(v0 + TableFraction::NS + voie[2]),
                                        paire(v0 + TableFraction::NS + voie[3]));
    const __m256d p0 = _mm256_cvtps_pd(_mm_shuffle_ps(bas01, bas23, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m256d p2 = _mm256_cvtps_pd(_mm_shuffle_ps(bas01, bas23, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m256d p1 = _mm256_cvtps_pd(_mm_shuffle_ps(haut01, haut23, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m256d p3 = _mm256_cvtps_pd(_mm_shuffle_ps(haut01, haut23, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m256d bas = _mm256_add_pd(p0, _mm256_mul_pd(b, _mm256_sub_pd(p1, p0)));
    const __m256d haut = _mm256_add_pd(p2, _mm256_mul_pd(b, _mm256_sub_pd(p3, p2)));
    const __m256d valeur = _mm256_add_pd(bas, _mm256_mul_pd(a, _mm256_sub_pd(haut, bas)));
    erreur = _mm256_blendv_pd(
        _mm256_set1_pd(1),
        _mm256_cvtps_pd(_mm_setr_ps(e0[voie[0]], e0[voie[1]], e0[voie[2]], e0[voie[3]])), dans);
    return _mm256_and_pd(valeur, dans);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256d b4(double v) {
    return _mm256_set1_pd(v);
}

// r · (x, y, z) at four points, as Approchee sums it.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d Ligne4(const double r[3], __m256d x,
                                                                  __m256d y, __m256d z) {
    return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(b4(r[0]), x), _mm256_mul_pd(b4(r[1]), y)),
                         _mm256_mul_pd(b4(r[2]), z));
}

// The fractions from the table at n pixels of a row (columns i, in doubt on the grid within
// erreurs), as Approchee gives each: the colours certain within their bound, or the pixels
// left to the exact fraction in `restants` (their count returned).
struct Approche {
    double versZ[3], versPlan[3][3];
    double X, Y, L1, L2, TanF1, TanF2;
    double a, b, y, r2;
};

[[gnu::target("avx2")]] int ApprocheesAvx2(const Approche& p, const int* colonnes,
                                           const double* erreurs, int n,
                                           const TableFraction& table, const Canaux& c,
                                           std::uint32_t* sortie, int* restants) {
    const __m256d zero = _mm256_setzero_pd(), un = _mm256_set1_pd(1);
    int nRestants = 0;
    for (int m = 0; m < n; m += 4) {
        const int reste = std::min(4, n - m);
        alignas(16) int voie[4] = {colonnes[m], colonnes[m], colonnes[m], colonnes[m]};
        alignas(32) double grille[4] = {0, 0, 0, 0};
        for (int k = 0; k < reste; ++k) {
            voie[k] = colonnes[m + k];
            grille[k] = erreurs[m + k];
        }
        const __m256d i = _mm256_cvtepi32_pd(_mm_load_si128(reinterpret_cast<const __m128i*>(voie)));
        const __m256d x = _mm256_add_pd(_mm256_mul_pd(b4(p.a), i), b4(p.b));
        const __m256d y = b4(p.y);
        const __m256d z = _mm256_sqrt_pd(_mm256_max_pd(_mm256_sub_pd(b4(p.r2), _mm256_mul_pd(x, x)), zero));
        const __m256d uz = Ligne4(p.versZ, x, y, z);
        const __m256d q = _mm256_mul_pd(_mm256_mul_pd(b4(E2), uz), uz);
        const __m256d nn = _mm256_add_pd(
            un, _mm256_mul_pd(q, _mm256_add_pd(b4(0.5), _mm256_mul_pd(q, _mm256_add_pd(b4(0.375), _mm256_mul_pd(q, b4(0.3125)))))));
        const __m256d dx = _mm256_sub_pd(_mm256_mul_pd(nn, Ligne4(p.versPlan[0], x, y, z)), b4(p.X));
        const __m256d dy = _mm256_sub_pd(_mm256_mul_pd(nn, Ligne4(p.versPlan[1], x, y, z)), b4(p.Y));
        const __m256d d2 = _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
        const __m256d dedans = _mm256_cmp_pd(d2, b4(p.L1 * p.L1), _CMP_LT_OQ);
        const __m256d zeta = _mm256_mul_pd(nn, Ligne4(p.versPlan[2], x, y, z));
        const __m256d l1 = _mm256_sub_pd(b4(p.L1), _mm256_mul_pd(zeta, b4(p.TanF1)));
        const __m256d l2 = _mm256_sub_pd(b4(p.L2), _mm256_mul_pd(zeta, b4(p.TanF2)));
        const __m256d distance = _mm256_sqrt_pd(d2);
        const __m256d horizon = _mm256_and_pd(
            dedans, _mm256_cmp_pd(_mm256_andnot_pd(b4(-0.0), zeta), b4(1e-6), _CMP_LT_OQ));
        const __m256d partiel = _mm256_and_pd(
            dedans, _mm256_and_pd(_mm256_cmp_pd(zeta, zero, _CMP_GE_OQ),
                                  _mm256_cmp_pd(distance, l1, _CMP_LT_OQ)));
        const __m256d inverse = _mm256_div_pd(b4(2), _mm256_add_pd(l1, l2));
        __m256d erreurTable;
        const __m256d fraction =
            Table4(table, _mm256_mul_pd(distance, inverse),
                   _mm256_mul_pd(_mm256_mul_pd(_mm256_sub_pd(l1, l2), b4(0.5)), inverse), erreurTable);
        const __m256d valeur = _mm256_and_pd(fraction, partiel);
        const __m256d erreur = _mm256_blendv_pd(_mm256_blendv_pd(b4(1e-7), un, horizon), erreurTable, partiel);
        unsigned certains;
        const __m128i rgb = UneTeinte4(valeur, erreur, c, certains);
        certains &= static_cast<unsigned>(
            _mm256_movemask_pd(_mm256_cmp_pd(erreur, _mm256_load_pd(grille), _CMP_LT_OQ)));
        alignas(16) std::uint32_t couleurs[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(couleurs), rgb);
        for (int k = 0; k < reste; ++k) {
            if (certains >> k & 1u)
                sortie[voie[k]] = couleurs[k];
            else
                restants[nRestants++] = voie[k];
        }
    }
    return nRestants;
}

// Four pixels by an edge of the shadow at once, as BordUnPixel decides each.
[[gnu::target("avx2")]] unsigned BordAvx2(const Bord& b, const TableFraction& table,
                                          const Canaux& c, std::uint32_t* sortie) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d erreurEcart = _mm256_set1_pd(b.erreurEcart), racine = _mm256_set1_pd(b.racine);
    const __m256d pente = _mm256_set1_pd(0.65);
    const __m256d plein = _mm256_set1_pd(b.plein), noir = _mm256_set1_pd(b.noir);
    const __m256d erreurRapport = _mm256_set1_pd(b.erreurRapport), seuil = _mm256_set1_pd(1e-3);
    const __m128i couleurPleine = _mm_set1_epi32(static_cast<int>(b.couleurPleine)),
                  couleurNoire = _mm_set1_epi32(static_cast<int>(b.couleurNoire));
    const __m256d ce[4] = {_mm256_set1_pd(b.coefEcart[0]), _mm256_set1_pd(b.coefEcart[1]),
                           _mm256_set1_pd(b.coefEcart[2]), _mm256_set1_pd(b.coefEcart[3])};
    const __m256d cr[4] = {_mm256_set1_pd(b.coefRapport[0]), _mm256_set1_pd(b.coefRapport[1]),
                           _mm256_set1_pd(b.coefRapport[2]), _mm256_set1_pd(b.coefRapport[3])};
    const __m256d quatre = _mm256_set1_pd(4);
    __m256d u0 = _mm256_add_pd(_mm256_set1_pd(b.decalage), _mm256_set_pd(3, 2, 1, 0));
    unsigned incertains = 0;
    for (int m = 0; m < b.n; m += 4, u0 = _mm256_add_pd(u0, quatre)) {
        const int reste = b.n - m;
        const __m128i lanes = _mm_cmpgt_epi32(_mm_set1_epi32(reste), _mm_set_epi32(3, 2, 1, 0));
        __m256d s = Cubique4(ce, u0), es = erreurEcart;
        if (b.carre) {
            s = _mm256_sqrt_pd(_mm256_max_pd(s, zero));
            es = _mm256_min_pd(_mm256_div_pd(erreurEcart, s), racine);
        }
        const __m256d estPlein = _mm256_cmp_pd(_mm256_sub_pd(s, es), plein, _CMP_GT_OQ);
        if (reste >= 4 && _mm256_movemask_pd(estPlein) == 15) {
            // Four pixels beyond the first rounding edge, as by the penumbra's faint rim.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sortie + m), couleurPleine);
            continue;
        }
        const __m256d rho = Cubique4(cr, u0);
        const __m256d estNoir = _mm256_cmp_pd(_mm256_add_pd(s, es), noir, _CMP_LT_OQ);
        __m256d erreur;
        const __m256d valeur = Table4(table, s, rho, erreur);
        erreur = _mm256_add_pd(erreur, _mm256_add_pd(erreurRapport, _mm256_mul_pd(pente, es)));
        const __m256d utile = _mm256_and_pd(_mm256_cmp_pd(erreur, seuil, _CMP_LT_OQ),
                                            _mm256_cmp_pd(valeur, valeur, _CMP_ORD_Q));
        unsigned certains;
        __m128i rgb = UneTeinte4(valeur, erreur, c, certains);
        certains &= static_cast<unsigned>(_mm256_movemask_pd(utile));
        const unsigned p = static_cast<unsigned>(_mm256_movemask_pd(estPlein)),
                       nn = static_cast<unsigned>(_mm256_movemask_pd(estNoir));
        const __m128i bits = _mm_set_epi32(8, 4, 2, 1);
        const __m128i voiesNoir = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(nn)), bits), bits);
        const __m128i voiesPlein = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(p)), bits), bits);
        rgb = _mm_blendv_epi8(_mm_blendv_epi8(rgb, couleurNoire, voiesNoir), couleurPleine, voiesPlein);
        certains |= p | nn;
        if (reste >= 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sortie + m), rgb);
        } else {
            _mm_maskstore_epi32(reinterpret_cast<int*>(sortie + m), lanes, rgb);
            certains |= ~((1u << reste) - 1) & 15u;
        }
        incertains |= (~certains & 15u) << m;
    }
    return incertains;
}
#endif

} // namespace

// From the first and last rounding edges of a colour: the Sun's disc of radius 1 and the
// Moon's of radius ρ, f falls as their centres part and grows with ρ, so beyond the distance
// where f(ρ largest) drops under the first edge nothing is dimmed, and within the one where
// f(ρ smallest) is still above the last every channel rounds to 0. ρ is taken over heights
// from 0 to past the Earth's pole (it varies with the height along the cones); the edges are
// kept clear of the fraction by 10⁻⁹.
double AttenuationOmbre::RapportDisques(double zeta) const {
    const double l1 = ombre_.L1 - zeta * ombre_.TanF1, l2 = ombre_.L2 - zeta * ombre_.TanF2;
    return (l1 - l2) / (l1 + l2);
}

const AttenuationOmbre::Extremes& AttenuationOmbre::ExtremesDe(Couleur couleur, double premier,
                                                               double dernier) {
    for (const Extremes& e : extremes_)
        if (e.couleur == couleur) return e;
    const double r0 = RapportDisques(0), r1 = RapportDisques(1.01);
    const double rhoMin = std::min(r0, r1), rhoMax = std::max(r0, r1);
    Extremes e{couleur};
    if (rhoMin > 0 && rhoMax < 2) {
        // f(s) < premier for s ≥ haut.
        const double cible = premier - 1e-9;
        double bas = 0, haut = 1 + rhoMax + 1e-6;
        if (!(FractionDisques(1, rhoMax, bas) < cible)) {
            for (int k = 0; k < 48; ++k) {
                const double milieu = 0.5 * (bas + haut);
                (FractionDisques(1, rhoMax, milieu) < cible ? haut : bas) = milieu;
            }
            e.plein = haut;
        } else {
            e.plein = 0;
        }
        // f(s) ≥ dernier for s ≤ bas.
        const double fond = dernier + 1e-9;
        if (FractionDisques(1, rhoMin, 0) >= fond) {
            bas = 0;
            haut = 1 + rhoMin + 1e-6;
            for (int k = 0; k < 48; ++k) {
                const double milieu = 0.5 * (bas + haut);
                (FractionDisques(1, rhoMin, milieu) >= fond ? bas : haut) = milieu;
            }
            e.noir = bas;
        }
    }
    extremes_.push_back(e);
    return extremes_.back();
}

void AttenuationOmbre::Remplir(Surface& surface, int j, int debut, int fin, Couleur couleur,
                               double y, double r2, double a, double b) {
    if (!active_ || j < j0_ || j > j1_ || fin <= i0_ || debut > i1_) {
        surface.Plage(j, debut, fin, couleur);
        return;
    }
    const int d = std::max(debut, i0_), f = std::min(fin, i1_ + 1);
    if (debut < d) surface.Plage(j, debut, d, couleur);
    const Seuils& seuils = SeuilsDe(couleur);
    const double* t = seuils.f.data();
    const int nSeuils = static_cast<int>(seuils.f.size());
    const Canaux canaux(couleur);
    // The row's colours, written at once.
    thread_local std::vector<std::uint32_t> rangee;
    rangee.resize(static_cast<std::size_t>(f - d));
    std::uint32_t* sortie = rangee.data() - d;
    // The colour of the exact fraction. The fraction from the pixel's point in the plane is
    // within 10⁻⁸ of the geographic one; only at a rounding edge closer than that is the
    // geographic point taken.
    auto exacte = [&](int i) __attribute__((noinline, cold)) {
        const double x = a * i + b;
        const double proche = FractionPlan(ombre_, Point(x, y, std::sqrt(std::max(0.0, r2 - x * x))));
        std::uint32_t rgb;
        if (UneTeinte(proche, 1e-8, canaux, rgb)) return rgb;
        return Rgb(Teinte(couleur, Exacte(i, j)));
    };
    // The colour of a fraction known within `erreur`, or the exact fraction's where a rounding
    // edge lies that close.
    auto lent = [&](double valeur, double erreur, int i) __attribute__((noinline, cold)) {
        std::uint32_t rgb;
        return UneTeinte(valeur, erreur, canaux, rgb) ? rgb : exacte(i);
    };
    // The same for a value of the grid where a rounding edge lies that close: first the
    // table's value at the pixel, closer as a rule than the grid's.
    auto repli = [&](int i, double erreur) __attribute__((noinline, cold)) {
        const double x = a * i + b;
        double e;
        const double v = Approchee(x, y, std::sqrt(std::max(0.0, r2 - x * x)), e);
        return e < erreur ? lent(v, e, i) : exacte(i);
    };
    // A pixel is left in doubt at most once.
    if (douteux_.size() < static_cast<std::size_t>(f - d)) {
        douteux_.resize(static_cast<std::size_t>(f - d));
        erreursDouteux_.resize(static_cast<std::size_t>(f - d));
    }
    int nDouteux = 0;
    const bool quatreParQuatre =
#ifdef KALVEN_OMBRE_AVX2
        Avx2() && std::min({couleur.r, couleur.g, couleur.b}) >= 0 &&
        std::max({couleur.r, couleur.g, couleur.b}) <= 255;
#else
        false;
#endif

    // Within a cell of the grid whose neighbourhood of 5 × 5 nodes lies in one part of the
    // shadow, f is the bicubic interpolation of the 4 × 4 nodes around it, its error bounded
    // from their fourth differences; elsewhere it comes from the table at each pixel. Either way a pixel
    // whose value lies within that bound of a rounding edge takes the exact fraction's colour.
    const int rang = (j - j0_) / maille_;
    const Cellule* ligne = LigneCellules(rang);
    const double v = static_cast<double>(j - j0_ - rang * maille_) / maille_;
    // Lagrange's weights of the node rows rang − 1 to rang + 2 at v.
    const double poids[4] = {-v * (v - 1) * (v - 2) / 6, (v + 1) * (v - 1) * (v - 2) / 2,
                             -(v + 1) * v * (v - 2) / 2, (v + 1) * v * (v - 1) / 6};
    const Noeud* noeuds[4];
    for (int l = 0; l < 4; ++l) noeuds[l] = LigneNoeuds(std::min(rang - 1 + l, nRangs_));
    const std::uint32_t plein = Rgb(couleur), noir = Rgb(Teinte(couleur, 1));
    const TableFraction& table = Fractions();
    const Extremes* bornes = nullptr;
    // The node columns the piece's cells reach, each at the row's height: the fraction at the
    // nodes weighted down the column, once for the cells that share it.
    const int premiereCellule = (d - i0_) / maille_, derniereCellule = (f - 1 - i0_) / maille_;
    const std::size_t nColonnes = static_cast<std::size_t>(derniereCellule - premiereCellule + 4);
    colonnes_.resize(nColonnes);
    double* colF = colonnes_.data();
    const double* fNoeuds[4];
    for (int l = 0; l < 4; ++l) fNoeuds[l] = fractions_.data() + (noeuds[l] - noeuds_.data()) + premiereCellule;
    for (std::size_t k = 0; k < nColonnes; ++k)
        colF[k] = poids[0] * fNoeuds[0][k] + poids[1] * fNoeuds[1][k] + poids[2] * fNoeuds[2][k] +
                  poids[3] * fNoeuds[3][k];
    // The node columns of the distance, of its square and of the discs' ratio, weighted as
    // the cells by an edge ask for them.
    colonnesBord_.resize(3 * nColonnes);
    colonnesBordFaites_.assign(3 * nColonnes, 0);
    double* colBord = colonnesBord_.data();
    unsigned char* colonnesFaites = colonnesBordFaites_.data();
    // The spacing and its powers kept here: the row's stores could otherwise reach them.
    const int maille = maille_;
    const double parMaille[3] = {1.0 / maille, 1.0 / (maille * maille), 1.0 / (maille * maille * maille)};
    int cellule = premiereCellule, premier = i0_ + premiereCellule * maille;
    for (int i = d; i < f; ++cellule, premier += maille) {
        const int finCellule = std::min(f, premier + maille);
        const Cellule& c = ligne[cellule];
        // No shadow, or the umbra all over; or by the penumbra's edge (f grows there as the
        // power 3/2 of the distance inside, a convex function, so no larger than at the
        // corners) all of it below the first rounding edge.
        if (c.zones == 1u || c.zones == 4u || (c.zones == 3u && nSeuils > 0 && c.plusGrand < 0.5 * t[0])) {
            const std::uint32_t teinte = c.zones == 4u ? noir : plein;
            for (; i < finCellule; ++i) sortie[i] = teinte;
            continue;
        }
        // The cubic through the four node columns at the row's height along the row,
        // u = (i − premier) / maille_ from the cell's left node, at the piece's pixels.
        const int n = finCellule - i, decalage = i - premier;
        auto coefficients = [&](const double* col, double coef[4]) { Coefficients(col, parMaille, coef); };
#ifdef KALVEN_OMBRE_AVX2
        if (c.cubique && quatreParQuatre) {
            // The cubic cells that follow this one, in one call.
            erreursCellules_.clear();
            erreursCellules_.push_back(c.erreur);
            int suivante = cellule + 1, bordSuivant = premier + maille;
            for (; bordSuivant < f && ligne[suivante].cubique; ++suivante, bordSuivant += maille)
                erreursCellules_.push_back(ligne[suivante].erreur);
            const int finSuite = std::min(f, bordSuivant);
            nDouteux += CubiquesAvx2(colF + (cellule - premiereCellule), erreursCellules_.data(), i,
                                     finSuite, premier, maille, parMaille, canaux, sortie,
                                     douteux_.data() + nDouteux, erreursDouteux_.data() + nDouteux);
            i = finSuite;
            cellule = suivante - 1;
            premier = bordSuivant - maille;
            continue;
        }
#endif
        if (c.cubique) {
            double coef[4];
            coefficients(colF + (cellule - premiereCellule), coef);
            unsigned incertains = CubiqueUnParUn(coef, decalage, n, c.erreur, canaux, sortie + i);
            for (; incertains; incertains &= incertains - 1) {
                douteux_[static_cast<std::size_t>(nDouteux)] = i + std::countr_zero(incertains);
                erreursDouteux_[static_cast<std::size_t>(nDouteux++)] = c.erreur;
            }
            i = finCellule;
            continue;
        }
        // By an edge of the shadow: the pixels certainly beyond the first rounding edge or
        // within the last from the distance, the others from the table; those left in doubt
        // from each pixel's point.
        unsigned incertains = (1u << n) - 1;
        if (c.ecartCubique && nSeuils > 0) {
            if (!bornes) bornes = &ExtremesDe(couleur, t[0], t[nSeuils - 1]);
            // The table's error, then what the errors of s and ρ make of f.
            Bord bord{{}, {}, decalage, n, c.carre, c.erreurEcart, c.racineEcart,
                      2.3 * c.erreurRapport + 1e-7, bornes->plein, bornes->noir, plein, noir};
            // The cell's own four node columns, each weighted once for the cells by an edge
            // that share it.
            auto quatreColonnes = [&](int rangChamp, double Noeud::*champ) {
                const std::size_t premiere =
                    static_cast<std::size_t>(rangChamp) * nColonnes + static_cast<std::size_t>(cellule - premiereCellule);
                for (std::size_t k = premiere; k < premiere + 4; ++k) {
                    if (colonnesFaites[k]) continue;
                    colonnesFaites[k] = 1;
                    const std::size_t q = static_cast<std::size_t>(cellule) + (k - premiere);
                    colBord[k] = poids[0] * (noeuds[0][q].*champ) + poids[1] * (noeuds[1][q].*champ) +
                                 poids[2] * (noeuds[2][q].*champ) + poids[3] * (noeuds[3][q].*champ);
                }
                return colBord + premiere;
            };
            coefficients(c.carre ? quatreColonnes(1, &Noeud::ecart2) : quatreColonnes(0, &Noeud::ecart),
                         bord.coefEcart);
            coefficients(quatreColonnes(2, &Noeud::rapport), bord.coefRapport);
            incertains =
#ifdef KALVEN_OMBRE_AVX2
                quatreParQuatre ? BordAvx2(bord, table, canaux, sortie + i) :
#endif
                                BordUnParUn(bord, table, canaux, sortie + i);
        }
        for (; incertains; incertains &= incertains - 1) {
            const int m = std::countr_zero(incertains);
            const double x = a * (i + m) + b;
            double erreur;
            const double valeur = Approchee(x, y, std::sqrt(std::max(0.0, r2 - x * x)), erreur);
            std::uint32_t rgb;
            sortie[i + m] = UneTeinte(valeur, erreur, canaux, rgb) ? rgb : exacte(i + m);
        }
        i = finCellule;
    }
    // The grid's doubtful pixels from the table at each one's point, then the exact fraction.
#ifdef KALVEN_OMBRE_AVX2
    if (quatreParQuatre && nDouteux > 0) {
        const Approche approche{{versZ_[0], versZ_[1], versZ_[2]},
                                {{versPlan_[0][0], versPlan_[0][1], versPlan_[0][2]},
                                 {versPlan_[1][0], versPlan_[1][1], versPlan_[1][2]},
                                 {versPlan_[2][0], versPlan_[2][1], versPlan_[2][2]}},
                                ombre_.X, ombre_.Y, ombre_.L1, ombre_.L2, ombre_.TanF1, ombre_.TanF2,
                                a, b, y, r2};
        if (restants_.size() < douteux_.size()) restants_.resize(douteux_.size());
        const int n = ApprocheesAvx2(approche, douteux_.data(), erreursDouteux_.data(), nDouteux,
                                     table, canaux, sortie, restants_.data());
        for (int k = 0; k < n; ++k) sortie[restants_[static_cast<std::size_t>(k)]] = exacte(restants_[static_cast<std::size_t>(k)]);
    } else
#endif
    {
        for (int k = 0; k < nDouteux; ++k)
            sortie[douteux_[static_cast<std::size_t>(k)]] =
                repli(douteux_[static_cast<std::size_t>(k)], erreursDouteux_[static_cast<std::size_t>(k)]);
    }
    surface.PixelsRgb(j, d, std::span<const std::uint32_t>(rangee.data(), static_cast<std::size_t>(f - d)));
    if (fin > f) surface.Plage(j, f, fin, couleur);
}

void AttenuerQuatreParQuatre(bool oui) {
#ifdef KALVEN_OMBRE_AVX2
    quatreParQuatrePermis.store(oui, std::memory_order_relaxed);
#else
    (void)oui;
#endif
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
