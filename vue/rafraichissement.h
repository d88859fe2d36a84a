// The central refresh: turns the state of the controls into the picture of Image1 and the texts
// of the panel, once for a still refresh or frame after frame while an animation runs.
#pragma once

#include "astro/ephemerides.h"
#include "render/surface.h"
#include "vue/controles.h"
#include "vue/etatanimation.h"
#include "vue/donneesrelief.h"
#include "vue/panneau.h"

#include <memory>
#include <string>

namespace kalven {

// What an animation moves: the time alone ("Animation"), or the time and the globe ("Rotation"
// and the automatic tour).
enum class GenreAnimation { Temps, Rotation };

struct EtatInterne;

class Rafraichissement {
  public:
    // `repertoire` is the working directory holding "USA01" and "locat".
    explicit Rafraichissement(std::string repertoire = ".");
    ~Rafraichissement();
    Rafraichissement(const Rafraichissement&) = delete;
    Rafraichissement& operator=(const Rafraichissement&) = delete;

    std::string CleAstreChoisi; // key of the last body line clicked

    // The animation state, changed by the operations below: the counter (0 idle, 1 running, 2
    // stopped after a run, 3 or more reset to 0 by the next frame), the hours added and the
    // degrees added to Lambda after each frame, and the mark of a rotation's frames.
    int EtatAnimation() const { return etatAnimation_; }
    double PasAnimation() const { return pasAnimation_; }
    double PasRotation() const { return pasRotation_; }
    int RotationEnCours() const { return rotationEnCours_; }

    // Empties the trails of the Sun, Venus and Mercury (done when an animation starts).
    void ViderTraces();
    // Where "Relief" reads its pictures and lines (the installed ones by default).
    void DefinirCheminsRelief(CheminsRelief chemins);

    // The animation commands, in the order a command makes them. PreparerAnimation: a rotation
    // marks its frames (no sundial while they run) and the trails are emptied. CliquerAnimation:
    // the counter advances; true when this click starts the animation, whose step the command
    // then gives to DonnerPas: hours added after each frame, and for a rotation the globe turns
    // 15 degrees per hour of step, as the Earth turns, while a time animation keeps the place.
    // A zero step cancels the click that was starting (false). DemarrerAnimation does the three
    // at once from idle, as the command line starts its animations.
    void PreparerAnimation(GenreAnimation genre);
    bool CliquerAnimation();
    bool DonnerPas(double heures, GenreAnimation genre);
    void DemarrerAnimation(double heures, GenreAnimation genre);
    // A rotation clicked while an animation runs or ends keeps its step and turns at it.
    void TournerAuPas();
    // The frames a rotation or the tour started are over: the sundial shows again.
    void FinirRotation() { rotationEnCours_ = 0; }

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

    CompteurAnimation etatAnimation_;
    double pasAnimation_ = 0;
    double pasRotation_ = 0;
    int rotationEnCours_ = 0;
    std::unique_ptr<EtatInterne> etat_;
};

} // namespace kalven
