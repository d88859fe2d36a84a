// The zodiac band: the points of the Earth that have the ecliptic at their zenith at the
// instant, with a tick every two hours of right ascension and the twelve signs at the odd hours.
#pragma once

#include "render/projection.h"
#include "render/surface.h"

#include <array>
#include <optional>
#include <string_view>

namespace kalven {

// Aries to Pisces (U+2648 to U+2653), drawn at right ascensions 1, 3, ... 23 hours.
inline constexpr std::array<std::string_view, 12> SignesZodiaque{
    "\u2648", "\u2649", "\u264a", "\u264b", "\u264c", "\u264d",
    "\u264e", "\u264f", "\u2650", "\u2651", "\u2652", "\u2653"};

struct EntreeZodiaque {
    double Obliquite = 23.44; // degrees
    double TempsSideral = 0;  // Greenwich sidereal time, hours
    // The drawing colour before the band, kept by a point exactly on the limb (the marker
    // routine leaves this one).
    Couleur CouleurDepart{0, 0, 250};
};

// What the pass leaves in the current-object variables: its last point (right ascension 24 h).
struct ResultatZodiaque {
    double Alpha = 0, Delta = 0, DistZenithale = 0;
    std::optional<PointGlobe> Proj; // empty if that point could not be projected
};

// Draws the band in 49 points (right ascension 0 to 24 hours by half hours), then leaves the
// surface's font at "MS Sans Serif" 6.6 for the labels that follow.
ResultatZodiaque PasseZodiaque(const Projection& projection, Surface& surface,
                               const EntreeZodiaque& entree);

} // namespace kalven
