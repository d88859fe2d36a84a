// The drawing surface painted with QPainter on a QImage it owns: the picture the window shows,
// the clipboard copies and the command line saves.
#pragma once

#include "render/surface.h"

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace kalven {

// The bytes of a plain value, or of N of them, as they lie in memory: the keys that tell two
// drawings apart are made of them (the same bytes, the same value).
template <typename T> std::string_view OctetsDe(const T& valeur) {
    static_assert(std::is_trivially_copyable_v<T>);
    return {reinterpret_cast<const char*>(&valeur), sizeof valeur};
}
template <typename T> std::string_view OctetsDe(const T* debut, std::size_t nombre) {
    static_assert(std::is_trivially_copyable_v<T>);
    return {reinterpret_cast<const char*>(debut), nombre * sizeof(T)};
}

} // namespace kalven

class QPainter;

namespace kalven {

// The picture box of the design: an 8055-twip square, one user unit = 43.14516 twips.
inline constexpr double TwipsDessin = 8055;
inline constexpr double TwipsParUnite = 43.14516;
inline constexpr double EchelleDessin = TwipsDessin / TwipsParUnite; // about 186.7 units
inline constexpr int PixelsDessin = 537; // the design square at 96 dots per inch

// The font the program uses for a font name of the design, on the globe and in the window: every
// name, the symbol font of the zodiac signs included (the signs are drawn as their Unicode
// characters), maps to DejaVu Sans, in its condensed width, which comes nearest to the design's
// fonts: captions fit their boxes and the names on the globe overlap less.
QString FamillePolice(std::string_view nom);
inline constexpr int LargeurPolice = QFont::SemiCondensed;

// What, besides the calls drawn, decides the pixels a SurfaceQt draws: two surfaces with the
// same settings draw the same calls into the same pixels.
struct ReglagesSurfaceQt {
    int LargeurPixels = PixelsDessin, HauteurPixels = PixelsDessin;
    double LargeurEchelle = EchelleDessin, HauteurEchelle = EchelleDessin;
    int Epaisseur = 1;
    double Resolution = 0;
    std::string NomPolice;
    double PointsPolice = 0;
    bool Gras = false;
    friend bool operator==(const ReglagesSurfaceQt&, const ReglagesSurfaceQt&) = default;
};

class SurfaceQt : public Surface {
  public:
    // A blank surface with these settings.
    explicit SurfaceQt(const ReglagesSurfaceQt& reglages);
    explicit SurfaceQt(int largeurPixels = PixelsDessin, int hauteurPixels = PixelsDessin,
                       double largeurEchelle = EchelleDessin,
                       double hauteurEchelle = EchelleDessin);
    ~SurfaceQt() override;
    SurfaceQt(const SurfaceQt&) = delete;
    SurfaceQt& operator=(const SurfaceQt&) = delete;

    double LargeurEchelle() const override { return largeur_; }
    double HauteurEchelle() const override { return hauteur_; }
    // Ignored unless both extents are positive numbers.
    void DefinirEchelle(double largeur, double hauteur) override;

    void Effacer() override;
    // 1 is a one-pixel line whatever the zoom; kept within 1 to 64 pixels.
    void EpaisseurTrait(int pixels) override;

    void Segment(double x1, double y1, double x2, double y2, Couleur couleur) override;
    // With a one-pixel pen, one pen and one call for them all: the raster engine strokes each
    // line of the call on its own, in order, as it does for separate calls.
    void Segments(const Trait* traits, std::size_t nombre, Couleur couleur) override;
    void Cercle(double x, double y, double rayon, Couleur contour, Couleur remplissage,
                bool plein) override;
    void Point(double x, double y, Couleur couleur) override;
    int ColonnesPixels() const override { return image_.width(); }
    int LignesPixels() const override { return image_.height(); }
    void Plage(int ligne, int x1, int x2, Couleur couleur) override;
    void Pixels(int ligne, int x, const Couleur* couleurs, int n) override;
    void PixelsRgb(int ligne, int x1, std::span<const std::uint32_t> couleurs) override;
    void Polyligne(std::span<const Sommet> points, Couleur couleur) override;
    void Police(std::string_view nom, double points, bool gras) override;
    void Gras(bool gras) override;
    void Texte(double x, double y, std::string_view texte, Couleur couleur) override;

    // The picture as drawn so far (any painting in progress is finished first).
    const QImage& Image() const;

    // What Segment and Segments draw for a segment, in pixels of the picture: the line cut to
    // near the picture, or nothing when none of it shows; and the pen they draw it with.
    std::optional<QLineF> LignePixels(const Trait& trait) const;
    QPen StyloTrait(Couleur couleur) const;

    ReglagesSurfaceQt Reglages() const;
    // The colours of the picture, when it holds nothing but flat colours: black after a
    // clearing, and the colours of the rows filled since (at most eight); nothing once anything
    // else has been drawn.
    const std::vector<QRgb>* CouleursUnies() const { return unies_ ? &couleursUnies_ : nullptr; }
    // The picture's pixels to be written directly (any painting in progress is finished first);
    // what is written there is no longer flat colours.
    QImage& PixelsAEcrire();
    // The same for a writer that changes only pixels within `zone`, each from its own value
    // before and from `cle` alone (the same key and the same pixel before give the same pixel
    // after): the changes since the picture was last shown are then still known.
    QImage& PixelsAEcrire(const QRect& zone, std::string_view cle);

    // --- What changed since the picture was last shown ---
    // With the follow-up on, each drawing call since the last clearing is noted with what
    // decides its pixels (in pixels of the picture) and a rectangle holding every pixel it may
    // touch. Off by default.
    void SuivreChangements(bool suivre);
    // The pixels that may differ from the picture as it was at the last call of Montree(): a
    // pixel outside them is touched in both pictures by the same calls in the same order, both
    // drawn from a clearing, so it is the same. The calls of both pictures are paired in order,
    // equal with equal; the rectangles of the calls left unpaired are the changes. The whole
    // picture while the follow-up is off, before the first Montree(), and after a new size or
    // pixels written without saying where.
    QRegion Changements() const;
    // The picture as it is now is the one shown.
    void Montree();

    // New pixel size (each side kept within 1 to 16384), same user scale, cleared to black.
    // Unless a resolution was set, it follows, so that texts keep their size relative to the
    // picture.
    void Redimensionner(int largeurPixels, int hauteurPixels);

    // Dots per inch of the screen the picture is shown on, whatever its size: a picture box
    // enlarged to full screen keeps its texts at their size in points. Ignored unless positive.
    void DefinirResolution(double pointsParPouce);

    // Dots per inch of the picture: the resolution set, or else the design square spread over
    // its pixels.
    double PointsParPouceX() const;
    double PointsParPouceY() const;

  private:
    QPointF versPixels(double x, double y) const;
    // Notes a drawing call: its kind, the bytes that decide its pixels and the pixels it may
    // touch (kept within the picture; a call that touches none is not noted).
    enum class Genre : std::uint8_t {
        Ligne,
        Lignes,
        Cercle,
        Point,
        Plage,
        Pixels,
        Polyligne,
        Texte,
        Ecriture
    };
    void noter(Genre genre, QRect zone, std::initializer_list<std::string_view> octets);
    // A rectangle holding the pixels a text drawn with its baseline origin at `origine` covers.
    QRect zoneTexte(QPointF origine, const QString& texte, std::string_view octetsTexte);
    QPainter& peintre();
    void terminer() const;
    void appliquerPolice();

    QImage image_;
    mutable std::unique_ptr<QPainter> peintre_;
    double largeur_, hauteur_;
    int epaisseur_ = 1;
    double resolution_ = 0; // dots per inch set by the owner; 0: follows the pixel size
    std::string nomPolice_ = "MS Sans Serif";
    double pointsPolice_ = 8.25;
    bool gras_ = false;
    QFont police_;
    std::vector<QLineF> lignes_;     // the lines of one call of Segments
    mutable double ascendante_ = -1; // the font's ascent on the picture; -1: not yet measured
    std::vector<QRgb> couleursUnies_;
    bool unies_ = true;

    struct Note {
        Genre Type;
        std::size_t Debut, Longueur; // its bytes in octets_
        QRect Zone;
    };
    bool suivi_ = false;
    bool toutChange_ = true;     // since the picture was last shown
    bool journalComplet_ = true; // the notes hold every call since the last clearing
    std::string signature_;      // what decides the font's glyphs on the picture
    std::vector<Note> notes_, notesMontrees_;
    std::string octets_, octetsMontres_;
    // Rectangles of texts already measured, by font and text.
    std::unordered_map<std::string, QRectF> rectanglesTextes_;
};

} // namespace kalven
