// The frames of an animation drawn with the fixed layers kept from frame to frame, against the
// same frames drawn call by call as the passes make them: the same picture, pixel for pixel,
// frame after frame, for several views, with and without the night.
#include "render/surfaceqt.h"
#include "vue/rafraichissement.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace kalven {
namespace {

// Hands every call to a painted surface one by one: the frame does not know it for one, so
// nothing is drawn from kept pixels or in one call for several segments.
class SurfaceAppelParAppel : public Surface {
  public:
    SurfaceAppelParAppel(int pixels) : s_(pixels, pixels) {}
    const QImage& Image() const { return s_.Image(); }

    double LargeurEchelle() const override { return s_.LargeurEchelle(); }
    double HauteurEchelle() const override { return s_.HauteurEchelle(); }
    void DefinirEchelle(double l, double h) override { s_.DefinirEchelle(l, h); }
    void Effacer() override { s_.Effacer(); }
    void EpaisseurTrait(int p) override { s_.EpaisseurTrait(p); }
    void Segment(double x1, double y1, double x2, double y2, Couleur c) override {
        s_.Segment(x1, y1, x2, y2, c);
    }
    void Cercle(double x, double y, double r, Couleur c, Couleur f, bool p) override {
        s_.Cercle(x, y, r, c, f, p);
    }
    void Point(double x, double y, Couleur c) override { s_.Point(x, y, c); }
    int ColonnesPixels() const override { return s_.ColonnesPixels(); }
    int LignesPixels() const override { return s_.LignesPixels(); }
    void Plage(int l, int x1, int x2, Couleur c) override { s_.Plage(l, x1, x2, c); }
    void Pixels(int l, int x, const Couleur* c, int n) override { s_.Pixels(l, x, c, n); }
    void PixelsRgb(int l, int x1, std::span<const std::uint32_t> c) override {
        s_.PixelsRgb(l, x1, c);
    }
    void Polyligne(std::span<const Sommet> p, Couleur c) override { s_.Polyligne(p, c); }
    void Police(std::string_view n, double p, bool g) override { s_.Police(n, p, g); }
    void Gras(bool g) override { s_.Gras(g); }
    void Texte(double x, double y, std::string_view t, Couleur c) override { s_.Texte(x, y, t, c); }

  private:
    SurfaceQt s_;
};

int PixelsDifferents(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int j = 0; j < a.height(); ++j)
        for (int i = 0; i < a.width(); ++i)
            n += a.pixel(i, j) != b.pixel(i, j);
    return n;
}

TEST(CouchesFixes, CadresDAnimationAuPixelPresDesPassesAppelParAppel) {
    const struct {
        double zoom, latitude, longitude;
        int pixels;
        bool nuit, precis, principales;
        BoitesInstant instant = {"21", "3", "2026", "6", "0"};
        bool relief = false;
    } cas[] = {
        {10, -43, 0, 537, false, false, false}, {10, -43, 0, 987, true, true, false},
        {25, -90, 60, 400, true, false, true},  {4, 30, -150, 537, false, false, true},
        {13, 0, 12, 600, true, false, false},
        // The Moon's penumbra over Anatolia on 2 August 2027, the umbra and its ring out of the
        // view, shades the day in every tone, and the pictures of the Earth do: the graticule
        // is then never taken from kept pixels.
        {80, -40, 33, 537, true, false, false, {"2", "8", "2027", "9", "30"}},
        {10, -43, 0, 537, false, false, false, {"21", "3", "2026", "6", "0"}, true},
        {10, -43, 0, 537, true, false, false, {"21", "3", "2026", "6", "0"}, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom) + ", latitude " + std::to_string(c.latitude) +
                     ", nuit " + std::to_string(c.nuit));
        Controles ctl;
        ctl.Instant = c.instant;
        ctl[Interrupteur::Relief] = c.relief;
        ctl.DefilementV1 = c.zoom;
        ctl.DefilementV3 = c.latitude;
        ctl.DefilementH1 = c.longitude;
        ctl[Interrupteur::Nuit] = c.nuit;
        ctl[Interrupteur::Precis] = c.precis;
        ctl[Interrupteur::Principales] = c.principales;
        Rafraichissement gardees(KALVEN_SOURCE_DIR "/data"), appels(KALVEN_SOURCE_DIR "/data");
        SurfaceQt image(c.pixels, c.pixels);
        SurfaceAppelParAppel reference(c.pixels);
        for (Rafraichissement* r : {&gardees, &appels})
            r->DemarrerAnimation(1.5, GenreAnimation::Temps);
        gardees.Commencer(ctl, image);
        appels.Commencer(ctl, reference);
        for (int cadre = 0; cadre < 5; ++cadre) {
            ASSERT_EQ(PixelsDifferents(image.Image(), reference.Image()), 0) << "cadre " << cadre;
            gardees.CadreSuivant(ctl, image);
            appels.CadreSuivant(ctl, reference);
        }
    }
}

} // namespace
} // namespace kalven
