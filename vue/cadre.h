// The picture of one frame: the layers of the globe view drawn in their fixed order, from the
// results of the ephemeris pass and the state of the display switches.
#pragma once

#include "astro/ephemerides.h"
#include "render/surface.h"
#include "vue/donneesrelief.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kalven {

struct Controles;

// What a frame's drawing reads besides the switches.
struct EntreeCadre {
    double Phi = 43, Lambda = 0;     // centre of the view (Lambda west positive)
    double Grs = 1;                  // zoom
    double CentreX = 0, CentreY = 0; // globe centre on the surface
    int EtatAnimation = 0;
    double PasAnimation = 0;
    int RotationEnCours = 0;
    int CadranSolaire = 0;
    std::string CleAstreChoisi;
};

// The texts a frame produces beside its picture.
struct SortieCadre {
    std::array<std::string, 7> LignesAstres; // the body lines, in table order (none during an
                                             // animation: its frames leave the list empty)
    std::string LigneSoleilCourte, LigneLuneCourte; // the same with a two-space gap
    std::vector<std::string> LignesLieux;           // the place lines (none during an animation)
    // Said once, on the frame that first read the data of "Relief": what could not be read.
    std::string AvisRelief;
};

struct EtatCadre;

class RenduCadre {
  public:
    // `repertoire`: the working directory holding the outline file and the location file.
    explicit RenduCadre(std::string repertoire = ".");
    ~RenduCadre();
    RenduCadre(const RenduCadre&) = delete;
    RenduCadre& operator=(const RenduCadre&) = delete;

    // A new refresh starts a new chain of places and forgets the location file's memory.
    void NouveauRafraichissement();
    // Empties the trails of the Sun, Venus and Mercury.
    void ViderTraces();
    // Where "Relief" reads its pictures and lines, before it first does.
    void DefinirCheminsRelief(CheminsRelief chemins);

    // Draws the layers in order: the picture of the Earth with "Relief" (by night too with
    // "Nuit"), else the night; graticule, bodies, stars, centre mark, sundial,
    // built-in places, location file, zodiac band, coastlines (the detailed lines with "Relief"). With the parallax switch the Sun
    // and the Moon (their marks, their lines and the sundial's Sun) stand at their topocentric
    // places for the centre of the view; the pass's results are only read.
    SortieCadre Dessiner(const Controles& controles, const EntreeCadre& entree,
                         const Ephemerides& ephem, Surface& surface);

  private:
    std::unique_ptr<EtatCadre> etat_;
};

} // namespace kalven
