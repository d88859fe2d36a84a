// A surface that takes no drawing: the design's extent, and nothing kept. The command line's
// ephemeris runs the refresh on it, for it needs the frame's values and texts, never its pixels.
#pragma once

#include "render/surface.h"
#include "render/surfaceqt.h"

namespace kalven {

class SurfaceMuette final : public Surface {
  public:
    double LargeurEchelle() const override { return EchelleDessin; }
    double HauteurEchelle() const override { return EchelleDessin; }
    void DefinirEchelle(double, double) override {}
    void Effacer() override {}
    void EpaisseurTrait(int) override {}
    void Segment(double, double, double, double, Couleur) override {}
    void Cercle(double, double, double, Couleur, Couleur, bool) override {}
    void Point(double, double, Couleur) override {}
    int ColonnesPixels() const override { return PixelsDessin; }
    int LignesPixels() const override { return PixelsDessin; }
    void Plage(int, int, int, Couleur) override {}
    void Police(std::string_view, double, bool) override {}
    void Gras(bool) override {}
    void Texte(double, double, std::string_view, Couleur) override {}
};

} // namespace kalven
