// The central refresh: turns the state of the controls into the picture of Image1 and the texts
// of the panel, once for a still refresh or frame after frame while an animation runs.
#pragma once

#include "astro/ephemerides.h"
#include "render/surface.h"
#include "ui/donneesrelief.h"
#include "ui/etatanimation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kalven {

// What a frame reads from the window's controls.
struct Controles {
    std::string Texte1, Texte2, Texte3, Texte4, Texte5; // day, month, year, hour, minute (UT)
    // The window's scroll bars hold whole numbers; the command line may give any value.
    double DefilementV1 = 10;    // zoom value, 1 to 800; Grs = value / 10
    double DefilementV3 = -43;   // latitude bar; Phi = - value
    double DefilementH1 = 0;     // longitude bar; Lambda = - value
    int DefilementH2 = 0;        // horizontal offset of the globe centre
    int DefilementV2 = 0;        // vertical offset of the globe centre
    bool Coche12 = false;        // "Parallaxe"
    bool Coche10 = true;         // "Zodiaque"
    bool Coche13 = false;        // "Principales"
    bool Coche14 = false;        // "Rétrogr"
    bool Coche15 = false;        // "Survol"
    bool Coche5 = false;         // "Plus"
    bool Coche6 = false;         // "Tout"
    bool Coche4 = true;          // "Continents"
    bool Coche8 = true;          // "Lignes"
    bool Coche9 = false;         // "Cadran Solaire"
    bool Coche16 = false;        // "Nuit"
    bool Coche17 = false;        // "Précis": the precise engine in place of the series
    bool Coche18 = false;        // "Relief": the pictures of the Earth and its detailed lines
    bool FenetreNormale = false; // window in its normal (restored) state
};

// What the window applies after a frame. An empty optional leaves the control as it is.
struct SortiePanneau {
    std::optional<std::string> Etiquette1, Etiquette5, Etiquette15, Etiquette19, Etiquette20,
        Etiquette21, Etiquette22, Etiquette28;
    std::optional<bool> Etiquette20Visible;
    std::optional<std::string> Texte6, Texte7, Texte8;
    std::optional<Couleur> CouleurTexte6, CouleurTexte8;
    std::optional<std::vector<std::string>> Liste1, Liste2, Liste4;
    bool ViderListe5 = false;
    std::optional<double> DefilementV3;    // the fly-over step moves the latitude bar
    std::optional<std::string> Titre;      // window caption, rewritten by animation frames
    std::optional<double> HautEtiquette16; // top of Etiquette16, in Image1 units
    bool Sablier = false;                  // hourglass pointer (true) or arrow (false)
    std::optional<std::string> AvisRelief; // what "Relief" could not read, said once
};

struct EtatInterne;

class Rafraichissement {
  public:
    // `repertoire` is the working directory holding "USA01" and "locat".
    explicit Rafraichissement(std::string repertoire = ".");
    ~Rafraichissement();
    Rafraichissement(const Rafraichissement&) = delete;
    Rafraichissement& operator=(const Rafraichissement&) = delete;

    // Animation state shared with the commands: 0 idle, 1 running, 2 stopped after a run, 3 or
    // more reset to 0 by the next frame.
    CompteurAnimation EtatAnimation;
    double PasAnimation = 0;    // hours added after each frame
    double PasRotation = 0;     // degrees added to Lambda after each frame
    int RotationEnCours = 0;    // set by the rotation and automatic tour commands
    std::string CleAstreChoisi; // key of the last body line clicked

    // Empties the trails of the Sun, Venus and Mercury (done when an animation starts).
    void ViderTraces();
    // Where "Relief" reads its pictures and lines (the installed ones by default).
    void DefinirCheminsRelief(CheminsRelief chemins);

    // Runs the prologue and the first frame. When AnimationEnCours() is then true, the caller
    // lets the user's actions run and calls CadreSuivant(), until it is false.
    SortiePanneau Commencer(const Controles& controles, Surface& image);
    SortiePanneau CadreSuivant(const Controles& controles, Surface& image);
    bool AnimationEnCours() const;

    // Centre of projection as the frames use it; the longitude bar sets Lambda at once while
    // an animation runs.
    double Phi() const;
    double Lambda() const;
    void DefinirLambda(double lambda);
    double Grs() const;

    // Every value of the last ephemeris pass (the date and time read, the bodies).
    const Ephemerides& Ephem() const;

  private:
    void cadre(const Controles& controles, Surface& image, SortiePanneau& sortie);

    std::unique_ptr<EtatInterne> etat_;
};

} // namespace kalven
