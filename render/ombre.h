// The Moon's shadow on the globe: the lit side dimmed by the fraction of the Sun hidden at each
// pixel (within the night pass, which knows each pixel's band), then a ring around the umbra or
// antumbra and the central line of the eclipse.
#pragma once

#include "astro/eclipses.h"
#include "render/projection.h"
#include "render/surface.h"

#include <optional>
#include <vector>

namespace kalven {

// Prepared once per pass: the view's frame turned into the shadow's fundamental plane, and the
// box of pixels the penumbra can cover. Dims the pieces of rows the night pass fills: each lit
// pixel whose centre lies in the penumbra takes its band colour times (1 − f), rounded.
class AttenuationOmbre {
  public:
    AttenuationOmbre(const Projection& projection, const Surface& surface, const OmbreLune& ombre);

    // Whether the penumbra lies on some pixel of the view at all.
    bool Active() const { return active_; }

    // Fills pixels debut to fin - 1 of row j, where the view's Y is y and the row's half chord
    // squared r2, pixel i centred at X = a i + b, with `couleur` dimmed where the shadow falls.
    void Remplir(Surface& surface, int j, int debut, int fin, Couleur couleur, double y, double r2,
                 double a, double b);

  private:
    static constexpr int MailleMax = 16;
    int maille_ = 8; // pixels between nodes of the grid
    struct Noeud {
        double f = 0;
        double ecart = 0;   // the distance from the axis in the Sun's radius there
        double ecart2 = 0;  // its square, smooth across the axis
        double erreur = 0;  // how far f may lie from the exact fraction
        double rapport = 0; // the ratio of the Moon's radius to the Sun's there
        unsigned char zone = 0; // 0 no shadow, 1 partial, 2 umbra, 3 within an antumbra, 4 none
        // |fourth difference| of f, ecart and rapport along the row, over this node and the
        // four after it.
        double dxF = 0, dxEcart = 0, dxEcart2 = 0, dxRapport = 0;
    };
    PointPlan Point(double x, double y, double z) const;
    double Exacte(int i, int j) const;
    double Approchee(double x, double y, double z, double& erreur) const;
    const Noeud* LigneNoeuds(int rang);
    // A cell of the grid: the kind of its neighbourhood of 4 × 4 nodes, the largest fraction
    // at its corners, and whether it is interpolated and within what.
    struct Cellule {
        unsigned zones = 0;
        bool cubique = false;
        double erreur = 0, plusGrand = 0;
        bool ecartCubique = false; // ecart and rapport interpolated, within these
        double erreurEcart = 0, erreurRapport = 0, racineEcart = 0;
        bool carre = false; // near the axis: the square of the distance interpolated instead
    };
    // For a colour, the normalised distances beyond which no pixel is dimmed and within which
    // every pixel is black (−1 when none is), whatever the ratio of the discs.
    struct Extremes {
        Couleur couleur;
        double plein = 1e300, noir = -1;
    };
    const Extremes& ExtremesDe(Couleur couleur, double premier, double dernier);
    // The ratio of the Moon's disc to the Sun's seen from a height above the fundamental plane.
    double RapportDisques(double zeta) const;
    std::vector<Extremes> extremes_;
    const Cellule* LigneCellules(int rang);
    // Down a column of nodes, for a row of cells: the kinds of its first four and of its five
    // nodes (a bit per zone) and the |fourth differences| over the five.
    struct Colonne {
        unsigned quatre = 0, cinq = 0;
        double dyF = 0, dyEcart = 0, dyEcart2 = 0, dyRapport = 0;
        double ecartMin = 0; // the least distance of the five
        double erreurMax = 0; // the largest error of the five fractions
    };
    std::vector<Colonne> parColonne_;
    std::vector<double> colonnes_; // the node columns at a row's height (Remplir)
    std::vector<int> douteux_, restants_; // a row's pixels left in doubt by the grid
    std::vector<double> erreursDouteux_;
    std::vector<double> erreursCellules_; // the bounds of a run of cubic cells
    std::vector<double> colonnesBord_; // the node columns cells by an edge use (Remplir)
    std::vector<unsigned char> colonnesBordFaites_;
    std::vector<Cellule> cellules_;
    std::vector<bool> cellulesFaites_;

    const Projection* projection_;
    OmbreLune ombre_;
    double uniteX_ = 0, uniteY_ = 0;
    double a_ = 0, b_ = 0, c_ = 0, d_ = 0;
    int nNoeuds_ = 0, nRangs_ = 0;
    std::vector<Noeud> noeuds_; // one more node on each side of the box
    std::vector<double> fractions_; // the nodes' f alone, as noeuds_ holds them
    std::vector<bool> faits_;
    double versPlan_[3][3]{}; // view frame to the plane (before the ellipsoid's N)
    double versZ_[3]{};       // view frame to the Earth-fixed z
    int i0_ = 0, i1_ = -1, j0_ = 0, j1_ = -1;
    bool active_ = false;
};

// Whether the shadow's pass decides four pixels at a time where the processor allows it (the
// default) or one at a time: the same pixels either way.
void AttenuerQuatreParQuatre(bool oui);

// The shadow at the instant of a frame, from the precise engine, with the eclipse it belongs to
// (kept from frame to frame while the same eclipse goes on) and its central line.
struct OmbreCourante {
    OmbreLune Ombre;
    EclipseSolaire Eclipse;
    const std::vector<PointTerre>* LigneCentrale = nullptr; // while the instant is central
};

class SuiviEclipse {
  public:
    // Empty when no penumbra is on the Earth at the instant (Julian day UT).
    std::optional<OmbreCourante> A(double jourJulienUT);

  private:
    std::optional<EclipseSolaire> eclipse_;
    std::optional<SuiteOmbres> suite_;
    std::vector<PointTerre> ligne_;
};

// The ring around the umbra or antumbra where the axis meets the near side, then the central
// line, clipped out of the ring.
void PasseOmbre(const Projection& projection, Surface& surface, const OmbreCourante& ombre);

// The angle between the Sun and the Moon (right ascensions in hours, declinations in
// degrees), degrees: eclipses need it within a few degrees of 0 or 180.
double Elongation(double alphaSoleil, double deltaSoleil, double alphaLune, double deltaLune);

// The colour of the Moon's marker in the Earth's shadow: copper while part of it is in the
// umbra, darker while all of it is; empty in the penumbra or outside.
std::optional<Couleur> CouleurLuneEclipsee(const OmbreTerre& ombre);

} // namespace kalven
