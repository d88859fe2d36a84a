// The graticule of the globe view: meridians every 15 degrees from the central meridian (red),
// the Greenwich meridian (yellow), parallels every 10 degrees with the equator overdrawn in red,
// the two tropics, and the latitudes written along the central meridian.
#pragma once

#include "render/projection.h"
#include "render/surface.h"

#include <string>

namespace kalven {

// The label of a latitude of the grid: " 80 °", " 0 °", "-30 °".
std::string EtiquetteLatitude(int latitude);

// Draws the whole graticule in the surface's current font (for the labels).
void PasseGraticule(const Projection& projection, Surface& surface);

} // namespace kalven
