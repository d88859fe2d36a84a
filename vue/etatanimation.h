// The animation state shared by the three animation commands and the central refresh: a
// counter of clicks. 0 idle, 1 running, 2 stopped after a run, 3 or more reset to 0 by the
// next frame. A click on "Animation", "Rotation" or "Auto" advances it by one, so that a first
// click starts, a second stops after one more frame, a third lets the next frame reset it and
// a fourth starts anew.
#pragma once

namespace kalven {

class CompteurAnimation {
  public:
    constexpr CompteurAnimation(int etat = 0) : EtatAnimation_(etat) {}

    // The value of the counter, EtatAnimation, as the commands and the frames read it.
    constexpr int EtatAnimation() const { return EtatAnimation_; }
    constexpr operator int() const { return EtatAnimation_; }

    // A click on an animation command.
    constexpr void Cliquer() { ++EtatAnimation_; }
    // A zero step cancels the command that was starting: back to idle.
    constexpr void Annuler() { EtatAnimation_ = 0; }

    constexpr bool Repos() const { return EtatAnimation_ == 0; }
    constexpr bool EnCours() const { return EtatAnimation_ == 1; }
    // Stopped after a run or waiting for its reset: the fly-over steps at every refresh.
    constexpr bool ApresCourse() const { return EtatAnimation_ > 1; }

    // At the start of every frame a state above 2 goes back to 0; true when it did.
    constexpr bool RemettreAZero() {
        if (EtatAnimation_ <= 2) return false;
        EtatAnimation_ = 0;
        return true;
    }

  private:
    int EtatAnimation_;
};

} // namespace kalven
