// The detailed lines of the Earth (coastlines, islands, lakes, country borders), drawn over the
// picture of the Earth: the points turned once into directions of the unit sphere, each line
// with the cap that holds it, so that a frame skips the lines on the far side, beyond the
// picture or smaller than a pixel, and the points nearer than a pixel to the last one drawn.
#pragma once

#include "render/projection.h"
#include "render/surface.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kalven {

inline constexpr Couleur CouleurTraitsCotes{0, 255, 255};
inline constexpr Couleur CouleurTraitsFrontieres{255, 190, 90};

enum class GenreLigneTerre : std::uint8_t { Cote, Lac, Frontiere };

// One line of the data: its kind and its points [Debut, Fin) in the arrays of latitudes and
// east longitudes, in arc minutes.
struct LigneTerre {
    GenreLigneTerre Genre = GenreLigneTerre::Cote;
    std::uint32_t Debut = 0, Fin = 0;
};

class TraitsTerre {
  public:
    // Lines whose range lies outside the arrays are left out.
    TraitsTerre(std::span<const LigneTerre> lignes, std::span<const std::int16_t> latitudes,
                std::span<const std::int16_t> longitudes);

    struct Direction {
        float x, y, z;
    };
    // A piece of a line, of at most PointsMorceau points, the last shared with the next piece.
    struct Ligne {
        GenreLigneTerre Genre;
        std::uint32_t Debut, Fin;
        Direction Centre; // of the cap holding the piece
        float CosRayon;   // cosine of its angular radius
        float CordeRayon; // chord of its angular radius
    };
    static constexpr std::uint32_t PointsMorceau = 256;
    // The points of the lines, whole or thinned to one every DistanceReduite radian at most.
    struct Ensemble {
        std::vector<Ligne> Lignes;
        std::vector<Direction> Points;
    };
    static constexpr double DistanceReduite = 0.002; // about 0.11 degree, 13 km
    const Ensemble& Complet() const { return complet_; }
    const Ensemble& Reduit() const { return reduit_; }
    std::size_t Lignes() const { return complet_.Lignes.size(); }

  private:
    Ensemble complet_, reduit_;
};

struct ResultatTraits {
    int Lignes = 0;   // pieces of lines drawn, in part or whole
    int Segments = 0; // segments drawn
};

// Draws the visible part of every line, cut at the horizon, the coastlines and lakes in cyan and
// the borders in their own colour, one pixel wide; from the thinned points when two pixels span
// more than their distance.
ResultatTraits PasseTraits(const Projection& projection, Surface& surface,
                           const TraitsTerre& traits);

} // namespace kalven
