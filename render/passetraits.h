// The detailed lines of the Earth (coastlines, islands, lakes, country borders), drawn over the
// picture of the Earth: the points turned once into directions of the unit sphere, each line
// with the cap that holds it, so that a frame skips the lines on the far side, beyond the
// picture or smaller than a pixel, and the points nearer than a pixel to the last one drawn.
#pragma once

#include "render/projection.h"
#include "render/surface.h"
#include "store/traits.h"

#include <vector>

namespace kalven {

inline constexpr Couleur CouleurTraitsCotes{0, 255, 255};
inline constexpr Couleur CouleurTraitsFrontieres{255, 190, 90};

class TraitsTerre {
  public:
    explicit TraitsTerre(const Traits& traits);
    std::size_t Lignes() const { return lignes_.size(); }

    struct Direction {
        float x, y, z;
    };
    struct Ligne {
        GenreTrait Genre;
        std::uint32_t Debut, Fin;
        Direction Centre;   // of the cap holding the line
        float CosRayon;     // cosine of its angular radius
        float CordeRayon;   // chord of its angular radius
    };
    const std::vector<Ligne>& Tout() const { return lignes_; }
    const std::vector<Direction>& Points() const { return points_; }

  private:
    std::vector<Ligne> lignes_;
    std::vector<Direction> points_;
};

struct ResultatTraits {
    int Lignes = 0;   // lines drawn, in part or whole
    int Segments = 0; // segments drawn
};

// Draws the visible part of every line, cut at the horizon, the coastlines and lakes in cyan and
// the borders in their own colour, one pixel wide.
ResultatTraits PasseTraits(const Projection& projection, Surface& surface,
                           const TraitsTerre& traits);

} // namespace kalven
