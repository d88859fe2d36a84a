#include "ui/disposition.h"

#include <algorithm>
#include <cmath>

namespace kalven {

double EchellePour(QSize zoneClient) {
    if (zoneClient.width() <= 0 || zoneClient.height() <= 0) return 1.0 / 15;
    return std::min(zoneClient.width() / LargeurDessinTwips,
                    zoneClient.height() / HauteurDessinTwips);
}

int PixelsA(double twips, double echelle) {
    return static_cast<int>(std::lround(twips * echelle));
}

double TwipsA(int pixels, double echelle) {
    return pixels / echelle;
}

} // namespace kalven
