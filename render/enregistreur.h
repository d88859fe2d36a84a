// A drawing surface that draws nothing and keeps every call, in order: the geometry of a pass
// can then be read back exactly (end points, colours, counts), and a pass can be timed without
// the cost of painting.
#pragma once

#include "render/surface.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kalven {

struct SegmentEnregistre {
    std::size_t Ordre; // rank of the call among all the drawing calls kept
    double X1, Y1, X2, Y2;
    Couleur Trait;
};

struct CercleEnregistre {
    std::size_t Ordre;
    double X, Y, Rayon;
    Couleur Contour, Remplissage;
    bool Plein;
};

struct PointEnregistre {
    std::size_t Ordre;
    double X, Y;
    Couleur Trait;
};

struct PlageEnregistree {
    std::size_t Ordre;
    int Ligne, X1, X2; // pixels X1 to X2 - 1 of the row
    Couleur Remplissage;
};

struct PoliceEnregistree {
    std::string Nom = "MS Sans Serif";
    double Points = 8.25;
    bool Gras = false;
    friend bool operator==(const PoliceEnregistree&, const PoliceEnregistree&) = default;
};

struct TexteEnregistre {
    std::size_t Ordre;
    double X, Y;
    std::string Texte;
    Couleur Trait;
    PoliceEnregistree Police; // the font in force when the text was drawn
};

class SurfaceEnregistreuse : public Surface {
  public:
    // Drawing calls kept at most; later ones are only counted, in Perdus().
    static constexpr std::size_t CapaciteAppels = 1'000'000;

    SurfaceEnregistreuse(double largeur = 8055 / 43.14516, double hauteur = 8055 / 43.14516);

    double LargeurEchelle() const override { return largeur_; }
    double HauteurEchelle() const override { return hauteur_; }
    void DefinirEchelle(double largeur, double hauteur) override;

    // Counts the clearings; what was recorded stays (Vider forgets it).
    void Effacer() override { ++effacements_; }
    void EpaisseurTrait(int pixels) override { epaisseur_ = pixels; }

    void Segment(double x1, double y1, double x2, double y2, Couleur couleur) override;
    void Cercle(double x, double y, double rayon, Couleur contour, Couleur remplissage,
                bool plein) override;
    void Point(double x, double y, Couleur couleur) override;
    // A grid of 537 by 537 pixels, the design square, unless another is set.
    int ColonnesPixels() const override { return colonnes_; }
    int LignesPixels() const override { return lignes_; }
    // Ignored unless both counts are 1 to 16384.
    void DefinirGrille(int colonnes, int lignes);
    // Kept as given: whether a fill stays within the grid is what a test may want to read.
    void Plage(int ligne, int x1, int x2, Couleur couleur) override;
    void Police(std::string_view nom, double points, bool gras) override;
    void Gras(bool gras) override { police_.Gras = gras; }
    void Texte(double x, double y, std::string_view texte, Couleur couleur) override;

    // The drawing of a run of segments stays the surface's (one Segment call each, recorded);
    // the name also reads back what was recorded.
    using Surface::Segments;
    const std::vector<SegmentEnregistre>& Segments() const { return segments_; }
    const std::vector<CercleEnregistre>& Cercles() const { return cercles_; }
    const std::vector<PointEnregistre>& Points() const { return points_; }
    const std::vector<TexteEnregistre>& Textes() const { return textes_; }
    const std::vector<PlageEnregistree>& Plages() const { return plages_; }
    const PoliceEnregistree& PoliceCourante() const { return police_; }
    int Epaisseur() const { return epaisseur_; }
    int Effacements() const { return effacements_; }
    std::size_t Appels() const { return appels_; }
    std::size_t Perdus() const { return perdus_; }

    // Forgets every recorded call (the font, the pen and the scale stay).
    void Vider();

  private:
    bool garder();

    double largeur_, hauteur_;
    int epaisseur_ = 1;
    int effacements_ = 0;
    int colonnes_ = 537, lignes_ = 537;
    PoliceEnregistree police_;
    std::size_t appels_ = 0, perdus_ = 0;
    std::vector<SegmentEnregistre> segments_;
    std::vector<CercleEnregistre> cercles_;
    std::vector<PointEnregistre> points_;
    std::vector<TexteEnregistre> textes_;
    std::vector<PlageEnregistree> plages_;
};

} // namespace kalven
