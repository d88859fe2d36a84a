// The fixed layers of a view kept from one frame to the next: while the centre, the zoom and the
// globe's place on the surface stay (an animation in time), the graticule and the coastlines
// are the same calls with the same coordinates at every frame. They are computed once per view
// and drawn again from what was kept, which draws every pixel as the pass itself would.
#pragma once

#include "render/cotes.h"
#include "render/passecotes.h"
#include "render/projection.h"
#include "render/surface.h"
#include "render/surfaceqt.h"

#include <QRect>
#include <QRgb>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalven {

// The drawing calls of a pass, in order: runs of segments of one colour and texts. A pass that
// makes any other call is not kept (Complet() false).
class AppelsPasse : public Surface {
  public:
    // `cible`: the surface the calls are meant for, whose extent and grid the pass may read.
    explicit AppelsPasse(const Surface& cible);

    bool Complet() const { return complet_; }
    // Draws the calls kept on `surface`, segments of one colour together.
    void Rejouer(Surface& surface) const;
    std::size_t NombreSegments() const { return traits_.size(); }
    bool AvecTextes() const;
    // The calls kept, in order: `segments(traits, nombre, couleur)` for a run of segments of one
    // colour, `texte(x, y, texte, couleur)` for a text.
    template <typename F, typename G> void PourChaqueAppel(F&& segments, G&& texte) const {
        for (const Appel& a : appels_) {
            if (a.Debut == a.Fin)
                texte(a.X, a.Y, std::string_view(a.Texte), a.Trait);
            else
                segments(traits_.data() + a.Debut, a.Fin - a.Debut, a.Trait);
        }
    }
    // Appends the bytes of the calls kept: the same bytes, the same calls.
    void AjouterOctets(std::string& octets) const;

    double LargeurEchelle() const override { return largeur_; }
    double HauteurEchelle() const override { return hauteur_; }
    int ColonnesPixels() const override { return colonnes_; }
    int LignesPixels() const override { return lignes_; }
    void Segment(double x1, double y1, double x2, double y2, Couleur couleur) override;
    void Texte(double x, double y, std::string_view texte, Couleur couleur) override;

    void DefinirEchelle(double, double) override { complet_ = false; }
    void Effacer() override { complet_ = false; }
    void EpaisseurTrait(int) override { complet_ = false; }
    void Cercle(double, double, double, Couleur, Couleur, bool) override { complet_ = false; }
    void Point(double, double, Couleur) override { complet_ = false; }
    void Plage(int, int, int, Couleur) override { complet_ = false; }
    void Police(std::string_view, double, bool) override { complet_ = false; }
    void Gras(bool) override { complet_ = false; }

  private:
    struct Appel {
        Couleur Trait;
        std::size_t Debut, Fin; // segments [Debut, Fin) of traits_, or a text when Debut == Fin
        double X = 0, Y = 0;
        std::string Texte;
    };
    std::vector<Appel> appels_;
    std::vector<Surface::Trait> traits_;
    double largeur_, hauteur_;
    int colonnes_, lignes_;
    bool complet_ = true;
};

// The pixels a pass leaves on a picture of flat colours, kept for each of these colours: a
// pixel's final value depends only on its value before the pass (the coverage of a line or a
// glyph at a pixel is a matter of geometry), so on a picture whose every pixel has one of the
// colours kept, the pass's result is read back pixel by pixel.
class CalqueFixe {
  public:
    // Draws `appels` onto `surface` through the pixels kept, when the surface holds only flat
    // colours and the view and the surface's settings are those of the call before; false
    // (nothing drawn) otherwise. `cle`: the view the calls were made for.
    bool Dessiner(const CleVue& cle, const AppelsPasse& appels, SurfaceQt& surface);
    void Oublier();

  private:
    // False when the pixels to keep would be too many.
    bool preparer(const AppelsPasse& appels);

    std::optional<CleVue> cle_;
    std::optional<ReglagesSurfaceQt> reglages_;
    std::vector<QRgb> fonds_;           // the flat colours kept
    std::vector<std::uint32_t> pixels_; // offsets of the pixels the pass changes
    std::vector<QRgb>
        valeurs_; // those pixels after the pass: pixel p on colour k at k * pixels + p
    struct Suite {
        std::size_t Rang, Longueur; // pixels_[Rang] and the Longueur - 1 that follow it in a row
    };
    std::vector<Suite> suites_;
    bool refuse_ = false; // the view's pixels are too many to keep
    QRect zone_;          // holds every pixel of pixels_
    std::string octets_;  // the settings and the calls, which decide the pixels written
};

// The pixels a pass of one-pixel segments leaves on any picture, kept as what each pixel becomes
// from its value before. An antialiased solid pen over an opaque pixel d with coverage a gives,
// channel by channel, d' = c a / 255 + d (255 - a) / 255, each product rounded as the raster
// engine rounds it; a pixel under several segments goes through their steps in the order drawn.
// The coverages are read segment by segment on a black picture; the steps are checked against
// the pass itself on pictures of several colours, and a view whose steps do not give every pixel
// as the pass does is drawn from its calls.
// Texts among the segments, when taken, are drawn by the surface at their place in the calls:
// the steps of the segments between two texts go together, after the first and before the
// second.
class CalqueTraits {
  public:
    // `textes`: calls with texts are taken; otherwise they are drawn from their calls.
    explicit CalqueTraits(bool textes = false) : textes_(textes) {}

    // Draws `appels` onto `surface` through the steps kept, when the view, the calls and the
    // surface's settings have been those of the calls before for CadresAvantEtapes calls in a
    // row, this one included; false (nothing drawn) otherwise. `cle`: the view the calls were
    // made for.
    bool Dessiner(const CleVue& cle, const AppelsPasse& appels, SurfaceQt& surface);
    static constexpr int CadresAvantEtapes = 32;
    void Oublier();

    // One step of a pixel: d' = Terme + d (255 - a) / 255 per channel, where Terme is the pen's
    // colour times the coverage a, which its alpha byte holds.
    struct Etape {
        std::uint32_t Pixel; // offset in the picture
        std::uint32_t Terme;
    };
    // The steps of each pixel, pixels in order, as kept for the view (empty before); from one
    // text to the next, the steps of the segments between them.
    const std::vector<Etape>& Etapes() const { return etapes_; }
    // The pixels of a picture after the steps: each pixel through its steps, in order.
    static void Appliquer(std::span<const Etape> etapes, QImage& image);

  private:
    // False when the steps do not give the pass's pixels, or would be too many.
    bool preparer(const AppelsPasse& appels, SurfaceQt& cible);
    // The steps and the texts of `appels`, in the order of the calls.
    void dessiner(const AppelsPasse& appels, SurfaceQt& surface) const;

    // The steps of the segments before the first text, between two texts, after the last.
    struct Bloc {
        std::size_t Fin; // its steps end before etapes_[Fin] and start at the previous one's Fin
        QRect Zone;      // holds every pixel of its steps
        std::string Cle; // the settings and its segments, which decide the pixels written
    };

    bool textes_;
    std::optional<CleVue> cle_;
    std::optional<ReglagesSurfaceQt> reglages_;
    std::vector<Etape> etapes_;
    std::vector<Bloc> blocs_;
    int cadres_ = 0; // the calls for the view so far
    bool pret_ = false;
    bool refuse_ = false; // the view is drawn from its calls
};

// The graticule of the last view, drawn again while the view stays: on a picture of flat
// colours through the pixels kept, on any other through the steps of its segments, its labels
// drawn among them.
class CacheGraticule {
  public:
    void Dessiner(const Projection& projection, Surface& surface);
    // The steps kept for the view, drawn after its first frames on a picture that is not of
    // flat colours.
    const CalqueTraits& Calque() const { return traits_; }

  private:
    std::optional<CleVue> cle_;
    std::optional<AppelsPasse> appels_;
    CalqueFixe calque_;
    CalqueTraits traits_{true};
};

// The coastlines of the last view and outline, drawn again while both stay.
class CacheCotes {
  public:
    ResultatCotes Dessiner(const Projection& projection, Surface& surface,
                           std::span<const PointCote> contour, bool contourComplet);
    // The steps kept for the view, drawn after its first frames on a SurfaceQt.
    const CalqueTraits& Calque() const { return calque_; }

  private:
    std::optional<CleVue> cle_;
    std::vector<PointCote> contour_;
    bool contourComplet_ = true;
    std::optional<AppelsPasse> appels_;
    ResultatCotes resultat_;
    CalqueTraits calque_;
};

// What a frame keeps of its fixed layers.
struct CacheCouches {
    CacheGraticule Graticule;
    CacheCotes Cotes;
};

} // namespace kalven
