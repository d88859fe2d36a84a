#include "render/nuit.h"

#include "astro/angles.h"
#include "render/ombre.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kalven {

namespace {

constexpr Couleur CouleurJour{28, 44, 80};
constexpr Couleur CouleurCivil{20, 31, 58};
constexpr Couleur CouleurNautique{13, 20, 38};
constexpr Couleur CouleurAstronomique{7, 11, 20};

constexpr std::array<double, 4> Bords{HauteurJour, HauteurCivil, HauteurNautique,
                                      HauteurAstronomique};

// The band of a value against the band edges in the same measure (the altitudes, or their
// sines), from the day down.
BandeNuit BandeSous(double valeur, const std::array<double, 4>& bords) {
    for (std::size_t i = 0; i < bords.size(); ++i)
        if (valeur >= bords[i]) return static_cast<BandeNuit>(i);
    return BandeNuit::Nuit;
}

bool Fini(double x) {
    return std::isfinite(x);
}

} // namespace

std::optional<Couleur> CouleurBande(BandeNuit bande) {
    switch (bande) {
    case BandeNuit::Jour:
        return CouleurJour;
    case BandeNuit::Civil:
        return CouleurCivil;
    case BandeNuit::Nautique:
        return CouleurNautique;
    case BandeNuit::Astronomique:
        return CouleurAstronomique;
    case BandeNuit::Nuit:
        break;
    }
    return std::nullopt;
}

std::optional<BandeNuit> BandeDeCouleur(Couleur couleur) {
    for (BandeNuit b :
         {BandeNuit::Jour, BandeNuit::Civil, BandeNuit::Nautique, BandeNuit::Astronomique})
        if (CouleurBande(b) == couleur) return b;
    return std::nullopt;
}

double HauteurSoleil(double latitude, double lonOuest, const EntreeNuit& soleil) {
    const double cosDistance =
        Sin(latitude) * Sin(soleil.DeltaSoleil) +
        Cos(latitude) * Cos(soleil.DeltaSoleil) * Cos(lonOuest - soleil.AngleGreenwichSoleil);
    return std::asin(std::clamp(cosDistance, -1.0, 1.0)) / Rad;
}

BandeNuit BandeDeHauteur(double hauteur) {
    return BandeSous(hauteur, Bords);
}

// In the frame of the view (Projection::VueDepuisGlobe) a point of the near hemisphere is
// (X, Y, sqrt(1 - X^2 - Y^2)) and the sine of the Sun's altitude there is its scalar product
// with the sub-solar direction S. Along a row of pixels Y is fixed: with r^2 = 1 - Y^2 the row
// is the half circle X^2 + Z^2 = r^2, Z >= 0, on which Sx X + Sz Z = k - Sy Y meets each band
// edge k in at most two points. Those points cut the row into pieces of one band each; the band
// of a piece is read at one of its pixels, the pixels of a piece filled with one call.
void PasseNuit(const Projection& projection, Surface& surface, const EntreeNuit& soleil) {
    PasseNuit(projection, surface, soleil, nullptr);
}

void PasseNuit(const Projection& projection, Surface& surface, const EntreeNuit& soleil,
               const OmbreLune* ombre) {
    const int colonnes = surface.ColonnesPixels(), lignes = surface.LignesPixels();
    const double largeur = surface.LargeurEchelle(), hauteur = surface.HauteurEchelle();
    const double grs = projection.Grs();
    if (colonnes < 1 || lignes < 1 || !(largeur > 0) || !(hauteur > 0) || !(grs > 0)) return;
    if (!Fini(soleil.DeltaSoleil) || !Fini(soleil.AngleGreenwichSoleil) ||
        !Fini(projection.Lambda()) || !Fini(projection.T()) || !Fini(projection.CentreX()) ||
        !Fini(projection.CentreY()) || !Fini(grs))
        return;

    const DirectionVue s = projection.VersVue(soleil.DeltaSoleil, soleil.AngleGreenwichSoleil);
    std::array<double, 4> sinBords{};
    std::array<Couleur, 4> couleurs{};
    for (std::size_t i = 0; i < Bords.size(); ++i) {
        sinBords[i] = Sin(Bords[i]);
        couleurs[i] = *CouleurBande(static_cast<BandeNuit>(i));
    }

    // Pixel i of a row is centred at X = a i + b, pixel j of a column at Y = c j + d.
    const double uniteX = largeur / colonnes, uniteY = hauteur / lignes;
    const double a = uniteX / (RayonGlobe * grs),
                 b = (0.5 * uniteX - projection.CentreX()) / (RayonGlobe * grs);
    const double c = -uniteY / (RayonGlobe * grs),
                 d = -(0.5 * uniteY - projection.CentreY()) / (RayonGlobe * grs);

    // Rows whose centre lies within the disc's height, kept within the grid.
    auto borne = [](double x, int bas, int haut) {
        if (!(x > bas)) return bas;
        if (!(x < haut)) return haut;
        return static_cast<int>(x);
    };
    const int j0 = borne(std::ceil((1 - d) / c), 0, lignes);
    const int j1 = borne(std::floor((-1 - d) / c), -1, lignes - 1);

    std::optional<AttenuationOmbre> attenuation;
    if (ombre) {
        attenuation.emplace(projection, surface, *ombre);
        if (!attenuation->Active()) attenuation.reset();
    }

    const double s2 = s.X * s.X + s.Z * s.Z, inverseS2 = s2 > 0 ? 1 / s2 : 0;
    const double inverseA = 1 / a;
    for (int j = j0; j <= j1; ++j) {
        const double y = c * j + d;
        const double r2 = 1 - y * y;
        if (!(r2 >= 0)) continue;
        const double r = std::sqrt(r2);
        // Columns whose centre lies on the disc.
        const int i0 = borne(std::ceil((-r - b) / a), 0, colonnes);
        const int i1 = borne(std::floor((r - b) / a), -1, colonnes - 1);
        if (i0 > i1) continue;

        // The first column of each piece: the row's first, then one per crossing.
        std::array<int, 2 * Bords.size() + 1> coupures{};
        std::size_t n = 0;
        coupures[n++] = i0;
        if (s2 > 0) {
            for (double sinBord : sinBords) {
                const double k = sinBord - s.Y * y;
                const double discriminant = r2 * s2 - k * k;
                if (!(discriminant > 0)) continue;
                const double racine = std::sqrt(discriminant);
                // The two points of the full circle on the line, kept on the near half.
                const double points[2][2] = {
                    {(s.X * k - s.Z * racine) * inverseS2, (s.Z * k + s.X * racine) * inverseS2},
                    {(s.X * k + s.Z * racine) * inverseS2, (s.Z * k - s.X * racine) * inverseS2}};
                for (const auto& p : points) {
                    if (!(p[1] >= 0)) continue;
                    const int colonne = borne(std::ceil((p[0] - b) * inverseA), i0, i1 + 1);
                    if (colonne > i0 && colonne <= i1) coupures[n++] = colonne;
                }
            }
        }
        std::sort(coupures.begin(), coupures.begin() + static_cast<std::ptrdiff_t>(n));

        // Each piece's band, read at its middle pixel; neighbours of one band are filled once.
        int debut = i0;
        BandeNuit bandeCourante = BandeNuit::Nuit;
        auto remplir = [&](int fin) {
            if (bandeCourante == BandeNuit::Nuit) return;
            const Couleur couleur = couleurs[static_cast<std::size_t>(bandeCourante)];
            if (attenuation)
                attenuation->Remplir(surface, j, debut, fin, couleur, y, r2, a, b);
            else
                surface.Plage(j, debut, fin, couleur);
        };
        for (std::size_t k = 0; k < n; ++k) {
            const int premier = coupures[k];
            const int dernier = k + 1 < n ? coupures[k + 1] - 1 : i1;
            if (dernier < premier) continue;
            const int milieu = premier + (dernier - premier) / 2;
            const double x = a * milieu + b;
            const double z = std::sqrt(std::max(0.0, r2 - x * x));
            const BandeNuit bande = BandeSous(s.X * x + s.Y * y + s.Z * z, sinBords);
            if (bande != bandeCourante) {
                remplir(premier);
                debut = premier;
                bandeCourante = bande;
            }
        }
        remplir(i1 + 1);
    }
}

} // namespace kalven
