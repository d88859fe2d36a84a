// The coastline pass: the built-in runs and the run of the outline file, drawn in cyan as
// polylines whose pen lifts on the far side of the globe.
#pragma once

#include "render/cotes.h"
#include "render/projection.h"
#include "render/surface.h"

#include <span>

namespace kalven {

inline constexpr Couleur CouleurCotes{0, 255, 255};

// Draws one run with the pen rule: a segment into every visible point (at most 90 degrees from
// the centre) but the first, from the previous point's projection even when that point was on
// the far side. Whole-degree latitudes are drawn 0.1 degree further north. A point that cannot
// be projected is skipped with the pen lifted. Returns the number of segments drawn.
int DessinerCote(const Projection& projection, Surface& surface, std::span<const PointCote> points);

struct ResultatCotes {
    int Segments = 0;
    // False when the outline file was missing or had a record that could not be read: the
    // pass stopped after its points and the runs after it were not drawn.
    bool Complete = true;
};

// Runs 1 and 2, the run of the outline file (`contour`, its points as read; `contourComplet`
// false when the file was missing or stopped at a record that could not be read), then runs 4,
// 5 and 6.
ResultatCotes PasseCotes(const Projection& projection, Surface& surface,
                         std::span<const PointCote> contour, bool contourComplet);

} // namespace kalven
