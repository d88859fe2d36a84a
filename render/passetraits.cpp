#include "render/passetraits.h"

#include "astro/angles.h"

#include <algorithm>
#include <cmath>

namespace kalven {

namespace {

constexpr double ArcMinute = 3.14159265358979323846 / (180 * 60);

} // namespace

namespace {

// Cuts the lines into pieces, each with the cap that holds it.
void Morceaux(TraitsTerre::Ensemble& e, GenreLigneTerre genre, std::uint32_t debut, std::uint32_t fin) {
    const auto& points = e.Points;
    for (std::uint32_t d = debut; d + 1 < fin;) {
        const std::uint32_t f = std::min(fin, d + TraitsTerre::PointsMorceau);
        double cx = 0, cy = 0, cz = 0;
        for (std::uint32_t i = d; i < f; ++i) {
            cx += points[i].x;
            cy += points[i].y;
            cz += points[i].z;
        }
        const double norme = std::sqrt(cx * cx + cy * cy + cz * cz);
        TraitsTerre::Direction centre = points[d];
        if (norme > 1e-9)
            centre = {static_cast<float>(cx / norme), static_cast<float>(cy / norme),
                      static_cast<float>(cz / norme)};
        double cosMin = 1;
        for (std::uint32_t i = d; i < f; ++i)
            cosMin = std::min(cosMin, static_cast<double>(centre.x) * points[i].x +
                                          static_cast<double>(centre.y) * points[i].y +
                                          static_cast<double>(centre.z) * points[i].z);
        // A margin for the rounding of the floats.
        cosMin = std::clamp(cosMin - 1e-5, -1.0, 1.0);
        const double rayon = std::acos(cosMin);
        e.Lignes.push_back({genre, d, f, centre, static_cast<float>(cosMin),
                            static_cast<float>(2 * std::sin(rayon / 2) + 1e-5)});
        d = f - 1;
    }
}

} // namespace

TraitsTerre::TraitsTerre(std::span<const LigneTerre> lignes,
                         std::span<const std::int16_t> latitudes,
                         std::span<const std::int16_t> longitudes) {
    const std::size_t n = std::min(latitudes.size(), longitudes.size());
    std::vector<Direction> tous;
    tous.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double lat = latitudes[i] * ArcMinute, lon = longitudes[i] * ArcMinute;
        tous.push_back({static_cast<float>(std::cos(lat) * std::cos(lon)),
                        static_cast<float>(std::cos(lat) * std::sin(lon)),
                        static_cast<float>(std::sin(lat))});
    }
    const double d2 = DistanceReduite * DistanceReduite;
    for (const LigneTerre& l : lignes) {
        if (l.Debut >= l.Fin || l.Fin > n) continue;
        const auto debut = static_cast<std::uint32_t>(complet_.Points.size());
        complet_.Points.insert(complet_.Points.end(), tous.begin() + l.Debut, tous.begin() + l.Fin);
        Morceaux(complet_, l.Genre, debut, static_cast<std::uint32_t>(complet_.Points.size()));
        // Thinned: a point is kept when far enough from the last one kept; the last is kept.
        const auto debutReduit = static_cast<std::uint32_t>(reduit_.Points.size());
        for (std::uint32_t i = l.Debut; i < l.Fin; ++i) {
            const Direction& p = tous[i];
            if (i > l.Debut && i + 1 < l.Fin) {
                const Direction& q = reduit_.Points.back();
                const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
                if (dx * dx + dy * dy + dz * dz < d2) continue;
            }
            reduit_.Points.push_back(p);
        }
        Morceaux(reduit_, l.Genre, debutReduit, static_cast<std::uint32_t>(reduit_.Points.size()));
    }
}

// The view frame from the Earth's (x towards 0 degrees east on the equator, y towards 90 east,
// z to the north pole), as Projection::VersVue: with D the east longitude plus Lambda,
//   X = cos phi sin D = sin L x + cos L y,   P = cos phi cos D = cos L x - sin L y,
//   Y = cos T z + sin T P,                   Z = -sin T z + cos T P.
ResultatTraits PasseTraits(const Projection& projection, Surface& surface,
                           const TraitsTerre& traits) {
    ResultatTraits resultat;
    const double grs = projection.Grs();
    const double largeur = surface.LargeurEchelle(), hauteur = surface.HauteurEchelle();
    const int colonnes = surface.ColonnesPixels();
    if (!(grs > 0) || !std::isfinite(grs) || !std::isfinite(projection.Lambda()) ||
        !std::isfinite(projection.T()) || !std::isfinite(projection.CentreX()) ||
        !std::isfinite(projection.CentreY()) || !(largeur > 0) || !(hauteur > 0) || colonnes < 1)
        return resultat;
    const double sinL = Sin(projection.Lambda()), cosL = Cos(projection.Lambda());
    const double sinT = Sin(projection.T()), cosT = Cos(projection.T());
    const double rayon = 90 * grs; // the disc's radius in user units
    const double cx = projection.CentreX(), cy = projection.CentreY();
    // Two pixels in units of the unit sphere: points nearer than that to the last one drawn are
    // left out, lines smaller than half of it are not drawn.
    const double pixel = 2 * largeur / colonnes / rayon;
    const double pixel2 = pixel * pixel;
    // The part of the view plane the surface shows, in units of the unit sphere.
    const double xmin = -cx / rayon, xmax = (largeur - cx) / rayon;
    const double ymax = cy / rayon, ymin = (cy - hauteur) / rayon;

    struct Vue {
        double X, Y, Z;
    };
    auto versVue = [&](float x, float y, float z) -> Vue {
        const double P = cosL * x - sinL * y;
        return {sinL * x + cosL * y, cosT * z + sinT * P, -sinT * z + cosT * P};
    };
    std::vector<Surface::Sommet> sommets;
    sommets.reserve(4096);
    const TraitsTerre::Ensemble& ensemble =
        pixel > TraitsTerre::DistanceReduite ? traits.Reduit() : traits.Complet();
    const auto& points = ensemble.Points;

    for (const TraitsTerre::Ligne& l : ensemble.Lignes) {
        const Vue c = versVue(l.Centre.x, l.Centre.y, l.Centre.z);
        // The whole cap on the far side: the angle from the centre of the view to the cap's
        // centre exceeds 90 degrees plus its radius.
        const double sinRayon = std::sqrt(std::max(0.0, 1.0 - double(l.CosRayon) * l.CosRayon));
        if (l.CosRayon > 0 && c.Z < -sinRayon) continue;
        // Smaller than half a pixel, or wholly outside the surface.
        if (l.CordeRayon < pixel / 2) continue;
        if (c.X + l.CordeRayon < xmin || c.X - l.CordeRayon > xmax ||
            c.Y + l.CordeRayon < ymin || c.Y - l.CordeRayon > ymax)
            continue;
        const Couleur couleur =
            l.Genre == GenreLigneTerre::Frontiere ? CouleurTraitsFrontieres : CouleurTraitsCotes;

        bool dessine = false;
        auto tracer = [&]() {
            if (sommets.size() >= 2) {
                surface.Polyligne(sommets, couleur);
                resultat.Segments += static_cast<int>(sommets.size()) - 1;
                dessine = true;
            }
            sommets.clear();
        };
        auto ajouter = [&](double X, double Y) {
            sommets.push_back({cx + rayon * X, cy - rayon * Y});
        };
        Vue precedent{};
        Vue dernierDessine{};
        bool avant = false;
        for (std::uint32_t i = l.Debut; i < l.Fin; ++i) {
            const TraitsTerre::Direction& d = points[i];
            const Vue v = versVue(d.x, d.y, d.z);
            const bool visible = v.Z >= 0;
            const bool dernier = i + 1 == l.Fin;
            if (i > l.Debut && visible != avant) {
                // The horizon between the two: the point of the segment at Z = 0.
                const double t = precedent.Z / (precedent.Z - v.Z);
                double X = precedent.X + t * (v.X - precedent.X);
                double Y = precedent.Y + t * (v.Y - precedent.Y);
                const double n = std::sqrt(X * X + Y * Y);
                if (n > 0) {
                    X /= n;
                    Y /= n;
                }
                ajouter(X, Y);
                if (avant) tracer();
                dernierDessine = {X, Y, 0};
            }
            if (visible) {
                const double dx = v.X - dernierDessine.X, dy = v.Y - dernierDessine.Y;
                if (sommets.empty() || dx * dx + dy * dy >= pixel2 || dernier) {
                    ajouter(v.X, v.Y);
                    dernierDessine = v;
                }
            }
            precedent = v;
            avant = visible;
        }
        tracer();
        if (dessine) ++resultat.Lignes;
    }
    return resultat;
}

} // namespace kalven
