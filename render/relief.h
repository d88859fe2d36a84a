// The real Earth on the globe: an equirectangular picture of the whole Earth painted on the disc,
// each pixel with the picture's colour at the point of the Earth it shows (through the inverse
// of the view's projection), filtered bilinearly; with the Sun given, the night side shows a
// second picture (the lights of the cities) and the twilight blends the two.
#pragma once

#include "render/nuit.h"
#include "render/ombre.h"
#include "render/projection.h"
#include "render/surface.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalven {

// Asks for 2 MiB pages for the block [p, p + octets) (nothing where the system has none).
void DemanderGrandesPages(void* p, std::size_t octets);


// Memory for the pixels of a picture: a large one in pages of 2 MiB where the system grants
// them, since each frame reads texels scattered over megabytes and small pages would cost a
// translation miss for most of them.
template <class T>
struct AllocateurImage {
    using value_type = T;
    AllocateurImage() = default;
    template <class U>
    AllocateurImage(const AllocateurImage<U>&) {}
    T* allocate(std::size_t n);
    void deallocate(T* p, std::size_t) { std::free(p); }
    friend bool operator==(const AllocateurImage&, const AllocateurImage&) { return true; }
};

template <class T>
T* AllocateurImage<T>::allocate(std::size_t n) {
    constexpr std::size_t Page = 2u << 20;
    if (n > static_cast<std::size_t>(-1) / sizeof(T) - Page) throw std::bad_alloc();
    const std::size_t octets = n * sizeof(T);
    const bool grand = octets >= Page;
    const std::size_t arrondi = grand ? (octets + Page - 1) / Page * Page : octets;
    void* p = grand ? std::aligned_alloc(Page, arrondi) : std::malloc(octets ? octets : 1);
    if (!p) throw std::bad_alloc();
    if (grand) DemanderGrandesPages(p, arrondi);
    return static_cast<T*>(p);
}

// Pixels 0xRRGGBB, row by row from the north; column 0 begins at 180 degrees west, the picture
// spans 360 degrees of longitude and 180 of latitude.
struct ImageTerre {
    int Largeur = 0, Hauteur = 0;
    std::vector<std::uint32_t, AllocateurImage<std::uint32_t>> Pixels;
};

// Sides of a picture the globe takes.
inline constexpr int CoteImageTerreMin = 2;
inline constexpr int LargeurImageTerreMax = 21600, HauteurImageTerreMax = 10800;

// Decodes a picture file (JPEG, PNG...) from its bytes, scaled to `largeur` x `hauteur` when
// both are given; empty, with the reason in French, for bytes that are no picture or a picture
// of sides outside the bounds.
std::optional<ImageTerre> DecoderImageTerre(std::string_view octets, std::string& raison,
                                            int largeur = 0, int hauteur = 0);

// A picture made ready once for every frame: the picture and its successive halvings, the one
// whose texels come nearest to the pixels of the view being read.
class TextureTerre {
  public:
    explicit TextureTerre(ImageTerre image);
    int Niveaux() const { return static_cast<int>(niveaux_.size()); }
    const ImageTerre& Niveau(int n) const { return niveaux_[static_cast<std::size_t>(n)]; }
    // Level n with a border: one more column (the first again) and one more row (the last
    // again), so that the four texels of a bilinear read are always at p, p + 1, p + W + 1 and
    // p + W + 2 without a wrap or a clamp.
    const std::uint32_t* Bordee(int n) const { return bordees_[static_cast<std::size_t>(n)].data(); }

  private:
    std::vector<ImageTerre> niveaux_;
    std::vector<std::vector<std::uint32_t, AllocateurImage<std::uint32_t>>> bordees_;
};

// The bilinear colour 0xRRGGBB of a picture at a geographic position (latitude, east longitude,
// degrees), the way the pass reads it: wrapped round in longitude, held at the poles.
std::uint32_t CouleurImage(const ImageTerre& image, double latitude, double lonEst);

// The share of the day picture at a Sun's altitude (degrees): 1 from -0.833 up, 0 from -18
// down, linear in the altitude in between.
double PartJour(double hauteurSoleil);

// The last picture a pass painted, with what it was painted from: a pass from the same view,
// surface, pictures and Sun (a still refresh that changed only another layer) writes the same
// pixels again without computing them. Kept for pictures of at most PixelsMemoireMax pixels.
class MemoireRelief {
  public:
    static constexpr std::size_t PixelsMemoireMax = 1u << 22;
    void Oublier() { valide_ = false; }

  private:
    friend void PasseRelief(const Projection&, Surface&, const TextureTerre&, const TextureTerre*,
                            const EntreeNuit*, MemoireRelief*, bool, const OmbreLune*);
    struct Plage {
        int ligne, x1;
        std::size_t debut, n;
    };
    bool valide_ = false;
    std::array<double, 12> cle_{};
    const TextureTerre* jour_ = nullptr;
    const TextureTerre* nuit_ = nullptr;
    std::vector<Plage> plages_;
    std::vector<std::uint32_t> pixels_;
};

// Paints every pixel whose centre lies on the disc with the day picture; with `soleil`, and a
// night picture of the day picture's size, each pixel mixes the two by PartJour of the Sun's
// altitude there. Nothing outside the disc is touched; nothing is drawn when the view is not a
// number or the picture is empty.
// With `memoire`, the picture is kept there, or written from it when it was painted from the
// same inputs. `enMouvement` (the frames of an animation) reads the level of half the texels
// per side, four times less memory, a softness that the motion hides. With the night and the
// Moon's shadow `ombre`, the day picture is dimmed as the night pass dims the day's colour.
// Whether the pass colours eight pixels at a time where the processor allows it (the default)
// or one at a time: the same pixels either way.
void ColorerHuitParHuit(bool oui);

void PasseRelief(const Projection& projection, Surface& surface, const TextureTerre& jour,
                 const TextureTerre* nuit = nullptr, const EntreeNuit* soleil = nullptr,
                 MemoireRelief* memoire = nullptr, bool enMouvement = false,
                 const OmbreLune* ombre = nullptr);

} // namespace kalven
