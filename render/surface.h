// The drawing surface of the globe view: a user coordinate system (origin top left, x right,
// y down) in which every pass draws. One implementation paints a QImage, another records calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kalven {

struct Couleur {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Couleur&, const Couleur&) = default;
};

class Surface {
  public:
    virtual ~Surface() = default;

    // Extent of the surface in user units (scale width and scale height).
    virtual double LargeurEchelle() const = 0;
    virtual double HauteurEchelle() const = 0;
    virtual void DefinirEchelle(double largeur, double hauteur) = 0;

    // Clears the whole surface to its background colour.
    virtual void Effacer() = 0;
    virtual void EpaisseurTrait(int pixels) = 0;

    virtual void Segment(double x1, double y1, double x2, double y2, Couleur couleur) = 0;
    // Segments of one colour, drawn as the same calls of Segment one after the other would draw
    // them (a surface may draw them together when that leaves every pixel as it was).
    struct Trait {
        double X1, Y1, X2, Y2;
    };
    virtual void Segments(const Trait* traits, std::size_t nombre, Couleur couleur) {
        for (std::size_t i = 0; i < nombre; ++i)
            Segment(traits[i].X1, traits[i].Y1, traits[i].X2, traits[i].Y2, couleur);
    }
    // A circle of radius `rayon` user units; filled with `remplissage` when `plein`, else a ring.
    virtual void Cercle(double x, double y, double rayon, Couleur contour, Couleur remplissage,
                        bool plein) = 0;
    virtual void Point(double x, double y, Couleur couleur) = 0;

    // The grid of pixels the surface's extent spans: so many columns across the scale width and
    // rows down the scale height, pixel (i, j) centred on ((i + 0.5) W / columns,
    // (j + 0.5) H / rows).
    virtual int ColonnesPixels() const = 0;
    virtual int LignesPixels() const = 0;
    // Fills pixels x1 to x2 - 1 of row `ligne` (0 at the top) with one flat colour, without
    // smoothing; what lies outside the grid is left out. For shading whole areas pixel by pixel.
    virtual void Plage(int ligne, int x1, int x2, Couleur couleur) = 0;
    // Pixels x to x + n - 1 of row `ligne`, each its own colour: by default the runs of one
    // colour as Plage calls; a surface on a picture writes them at once.
    virtual void Pixels(int ligne, int x, const Couleur* couleurs, int n) {
        int debut = 0;
        for (int i = 1; i <= n; ++i)
            if (i == n || !(couleurs[i] == couleurs[debut])) {
                Plage(ligne, x + debut, x + i, couleurs[debut]);
                debut = i;
            }
    }
    // Writes pixels x1 to x1 + n - 1 of row `ligne` with the colours 0xRRGGBB of `couleurs`,
    // without smoothing; what lies outside the grid is left out. For pictures painted pixel by
    // pixel. By default one flat run per pixel.
    virtual void PixelsRgb(int ligne, int x1, std::span<const std::uint32_t> couleurs) {
        for (std::size_t i = 0; i < couleurs.size(); ++i) {
            const std::uint32_t c = couleurs[i];
            const int x = x1 + static_cast<int>(i);
            Plage(ligne, x, x + 1,
                  {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                   static_cast<int>(c & 0xFF)});
        }
    }
    // A line through the points (user units), as the segments between neighbours.
    struct Sommet {
        double X = 0, Y = 0;
    };
    virtual void Polyligne(std::span<const Sommet> points, Couleur couleur) {
        for (std::size_t i = 1; i < points.size(); ++i)
            Segment(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y, couleur);
    }

    // Font for the texts that follow; the size is in points of the screen, whatever the zoom.
    // `gras` is the one attribute that tells body labels (on) from place labels (off).
    virtual void Police(std::string_view nom, double points, bool gras) = 0;
    // Switches that one attribute alone, keeping the font's name and size: body markers turn it
    // on for their labels, places turn it off.
    virtual void Gras(bool gras) = 0;
    // Text (UTF-8) with its top-left corner at (x, y).
    virtual void Texte(double x, double y, std::string_view texte, Couleur couleur) = 0;
};

} // namespace kalven
