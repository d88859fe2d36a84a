// The central refresh: turns the state of the controls into the picture of Image1 and the texts
// of the panel, once for a still refresh or frame after frame while an animation runs.
#pragma once

#include "astro/ephemerides.h"
#include "render/surface.h"
#include "vue/controles.h"
#include "vue/etatanimation.h"
#include "vue/panneau.h"

#include <memory>
#include <string>

namespace kalven {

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

    // Runs the prologue and the first frame. When AnimationEnCours() is then true, the caller
    // lets the user's actions run and calls CadreSuivant(), until it is false. Each leaves the
    // panel as the window shows it after that frame (PanneauActuel(), with what the frame
    // wrote) and hands back what only a window does.
    EffetsFenetre Commencer(const Controles& controles, Surface& image);
    EffetsFenetre CadreSuivant(const Controles& controles, Surface& image);
    bool AnimationEnCours() const;

    // Centre of projection as the frames use it; the longitude bar sets Lambda at once while
    // an animation runs.
    double Phi() const;
    double Lambda() const;
    void DefinirLambda(double lambda);
    double Grs() const;

    // Every value of the last ephemeris pass (the date and time read, the bodies).
    const Ephemerides& Ephem() const;
    // The panel after the last refresh or frame.
    const Panneau& PanneauActuel() const;

  private:
    void cadre(const Controles& controles, Surface& image, EffetsFenetre& effets);

    std::unique_ptr<EtatInterne> etat_;
};

} // namespace kalven
