// The window's style: the platform's own, with the sizes it keeps fixed in pixels (check-box
// indicators, scroll-bar arrows and thickness, frames, margins, icons) grown with the layout's
// scale, so that on a large screen the window looks like the same window magnified.
#pragma once

#include <QProxyStyle>

namespace kalven {

// Pixels per twip at which the style's own sizes look right: the design filling a 1080-pixel
// high screen.
inline constexpr double EchelleReferenceStyle = 1080.0 / 8655;

// The factor the style's sizes take at a layout scale (pixels per twip): 1 up to the reference
// scale, then in proportion; never below 1, so that small screens keep the style's sizes.
double FacteurStyle(double echelle);

class StyleKalven : public QProxyStyle {
    Q_OBJECT
  public:
    // `base`: the style it magnifies (taken over); none, the application's default style.
    explicit StyleKalven(QStyle* base = nullptr);

    void DefinirFacteur(double facteur);
    double Facteur() const { return facteur_; }

    int pixelMetric(PixelMetric metrique, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl controle, const QStyleOptionComplex* option,
                            QPainter* peintre, const QWidget* widget = nullptr) const override;

  private:
    double facteur_ = 1;
    mutable bool sansFacteur_ = false; // drawing at the base style's sizes, to be magnified
};

} // namespace kalven
