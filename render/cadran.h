// The sundial shadow: the shadow of a vertical stick 10 globe units high planted at the centre
// of the view, cast by the Sun, drawn from the projected centre point.
#pragma once

#include "render/projection.h"
#include "render/surface.h"

#include <optional>

namespace kalven {

struct EntreeCadran {
    double Delta = 0;        // latitude of the centre point, degrees
    double Alpha = 0;        // its west longitude / 15
    double TempsSideral = 0; // Greenwich sidereal time, hours
    double AlphaSoleil = 0;  // hours
    double DeltaSoleil = 0;  // degrees
    PointGlobe Centre;       // the centre point as the marker routine projected it
};

// The shadow's far end in globe units, north up and east to the right (the view is centred on
// the stick); empty when the Sun's height gives no finite shadow.
std::optional<PointGlobe> BoutOmbre(const EntreeCadran& entree);

// Draws the shadow in (255, 255, 51). The caller runs it only with the Sun more than 1 degree
// above the horizon of the centre.
void PasseCadran(const Projection& projection, Surface& surface, const EntreeCadran& entree);

} // namespace kalven
