// What the night's tests share: the band a pixel of a picture shows, and the pixel a point of
// the globe is drawn in.
#pragma once

#include "render/nuit.h"
#include "render/projection.h"
#include "render/surfaceqt.h"

#include <QImage>

#include <cmath>
#include <optional>
#include <utility>

namespace kalven {

// The band a pixel shows: one of the four colours, black for the night; empty for anything else.
inline std::optional<BandeNuit> BandeDuPixel(const QImage& image, int i, int j) {
    const QRgb p = image.pixel(i, j);
    const Couleur c{qRed(p), qGreen(p), qBlue(p)};
    if (c == Couleur{0, 0, 0}) return BandeNuit::Nuit;
    return BandeDeCouleur(c);
}

// The pixel (column, row) a globe point is drawn in.
inline std::pair<int, int> Pixel(const Projection& p, PointGlobe g, int pixels) {
    const PointSurface s = p.VersSurface(g);
    const double parUnite = pixels / EchelleDessin;
    return {static_cast<int>(std::floor(s.X * parUnite)),
            static_cast<int>(std::floor(s.Y * parUnite))};
}

} // namespace kalven
