// The night pass pixel by pixel with no forgiveness: every pixel whose centre is clear of a band
// edge shows exactly the band of the point drawn there, the pixels on the rim of the disc
// included.
#include "render/nuit.h"
#include "render/projection.h"
#include "render/surfaceqt.h"
#include "tests/render/nuit_essai.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

using namespace kalven;

namespace {

constexpr double Bords[] = {HauteurJour, HauteurCivil, HauteurNautique, HauteurAstronomique};

// A pixel's centre closer than this to a band edge (degrees of the Sun's altitude) may go
// either way between the pass and the inverse projection.
constexpr double Marge = 1e-6;

struct Vue {
    double Phi, Lambda, Grs;
    int PanX, PanY;
    int Pixels;

    Projection Faire() const {
        return Projection(Phi, Lambda, Grs, EchelleDessin / 2 + PanX * Grs - 2,
                          EchelleDessin / 2 + PanY * Grs);
    }
};

} // namespace

TEST(NuitExacte, ChaquePixelHorsDesBordsDeBandeEstExactJusquAuLimbe) {
    const Vue vues[] = {
        {43, 0, 1, 0, 0, 537},    // the window's first view
        {-20, 75, 1, 0, 0, 537},  //
        {91, 10, 1.3, 5, -8, 400}, // beyond the pole, zoomed and panned
        {0, -140, 0.6, 0, 0, 301}, // a small globe
    };
    // Suns all round the globe, at the equinox and the solstices: the edges of the bands cross
    // the limb at every angle.
    int limbes = 0;
    for (const Vue& v : vues) {
        const Projection p = v.Faire();
        const int n = v.Pixels;
        const double unite = EchelleDessin / n;
        for (const double delta : {0.0, 23.44, -23.44}) {
            for (double angle = 0; angle < 360; angle += 30) {
                const EntreeNuit soleil{delta, angle};
                SurfaceQt s(n, n);
                PasseNuit(p, s, soleil);
                const QImage image = s.Image();
                int fautes = 0;
                for (int j = 0; j < n; ++j) {
                    // The first and last pixels of the row whose centre is on the disc.
                    int premier = -1, dernier = -1;
                    for (int i = 0; i < n; ++i) {
                        const PointSurface centre{(i + 0.5) * unite, (j + 0.5) * unite};
                        const double rho = std::hypot(centre.X - p.CentreX(),
                                                      centre.Y - p.CentreY()) /
                                           (90 * p.Grs());
                        if (std::abs(rho - 1) < 1e-9) continue; // on the rim itself
                        const std::optional<PositionGeographique> g =
                            p.Inverser(p.DepuisSurface(centre));
                        std::optional<BandeNuit> attendue = BandeNuit::Nuit; // off the disc
                        if (g) {
                            const double h = HauteurSoleil(g->Latitude, g->LonOuest, soleil);
                            const bool auBord = std::any_of(std::begin(Bords), std::end(Bords),
                                                            [h](double b) {
                                                                return std::abs(h - b) < Marge;
                                                            });
                            if (auBord) continue;
                            attendue = BandeDeHauteur(h);
                            if (premier < 0) premier = i;
                            dernier = i;
                        }
                        if (BandeDuPixel(image, i, j) != attendue && ++fautes <= 3)
                            ADD_FAILURE() << "vue " << v.Phi << "/" << v.Lambda << " soleil "
                                          << delta << "/" << angle << " : pixel " << i << ","
                                          << j;
                    }
                    if (premier >= 0) limbes += premier == dernier ? 1 : 2;
                }
                EXPECT_EQ(fautes, 0) << "vue " << v.Phi << "/" << v.Lambda << " soleil " << delta
                                     << "/" << angle;
            }
        }
    }
    // The rim pixels were among those checked.
    EXPECT_GT(limbes, 1000);
}
