// The pixels a frame changes, as the surface tells them: a copy of the picture shown, brought up
// to date only inside what each frame says it changed, stays the picture itself, frame after
// frame, through the views, layers and sizes a window goes through.
#include "render/surfaceqt.h"
#include "vue/rafraichissement.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace kalven {
namespace {

int PixelsDifferents(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int j = 0; j < a.height(); ++j)
        for (int i = 0; i < a.width(); ++i)
            n += a.pixel(i, j) != b.pixel(i, j);
    return n;
}

// What a window shows: the picture copied in only where the surface says it changed.
class Ecran {
  public:
    // The share of the picture the frame said it changed.
    double Montrer(SurfaceQt& surface) {
        const QImage& image = surface.Image();
        if (montree_.size() != image.size()) montree_ = QImage(image.size(), image.format());
        const QRegion changements = surface.Changements();
        QPainter p(&montree_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        double aire = 0;
        for (const QRect& r : changements) {
            p.drawImage(r.topLeft(), image, r);
            aire += static_cast<double>(r.width()) * r.height();
        }
        p.end();
        surface.Montree();
        return aire / (static_cast<double>(image.width()) * image.height());
    }
    const QImage& Image() const { return montree_; }

  private:
    QImage montree_;
};

TEST(Changements, LaCopieMontreeDansLesChangementsResteLImage) {
    const int pixels = 600;
    SurfaceQt image(pixels, pixels);
    image.SuivreChangements(true);
    Ecran ecran;
    Rafraichissement r(KALVEN_SOURCE_DIR "/data");
    Controles c;
    c.Instant = {"5", "12", "2023", "0", "5"};
    c[Interrupteur::Principales] = true;
    // A refresh shows all of it; it is the window's first picture.
    r.Commencer(c, image);
    EXPECT_EQ(ecran.Montrer(image), 1.0);
    ASSERT_EQ(PixelsDifferents(ecran.Image(), image.Image()), 0);

    // The frames of a time animation, and what may happen between two of them.
    const std::function<void()> entre[] = {
        [] {},
        [&] { c[Interrupteur::Nuit] = true; },
        [] {},
        [&] { r.Commencer(c, image); }, // a refresh inside the animation, drawn over the frame
        [&] { c.DefilementV1 = 25; },   // another zoom
        [&] { r.Commencer(c, image); },
        [&] { c[Interrupteur::Nuit] = false, c[Interrupteur::Zodiaque] = false; },
        [&] { c.DefilementV3 = -10, c.DefilementH1 = 40; },
        [&] { r.Commencer(c, image); },
        [&] { image.Redimensionner(500, 450); },
        [&] { r.Commencer(c, image); },
        [&] { image.PixelsAEcrire().setPixel(3, 3, qRgb(1, 2, 3)); },
        [] {},
    };
    r.DemarrerAnimation(24, GenreAnimation::Temps);
    r.Commencer(c, image);
    ecran.Montrer(image);
    double plusPetite = 1;
    for (std::size_t etape = 0; etape < std::size(entre); ++etape) {
        for (int cadre = 0; cadre < 3; ++cadre) {
            SCOPED_TRACE("étape " + std::to_string(etape) + ", cadre " + std::to_string(cadre));
            if (cadre == 1) entre[etape]();
            r.CadreSuivant(c, image);
            plusPetite = std::min(plusPetite, ecran.Montrer(image));
            ASSERT_EQ(PixelsDifferents(ecran.Image(), image.Image()), 0);
        }
    }
    // Between two frames of a still globe only what moves is shown anew.
    EXPECT_LT(plusPetite, 0.25);
}

} // namespace
} // namespace kalven
