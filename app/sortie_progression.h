// The one-line progress display of a long command: frame k of N, frames per second and the time
// left, redrawn in place at most ten times a second. It is shown only on a terminal: a
// redirected standard error, or --quiet, gets nothing.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace kalven {

class Progression {
  public:
    using Horloge = std::function<std::chrono::steady_clock::time_point()>;
    using Sortie = std::function<void(const std::string&)>;

    // The display of standard error, active only when it is a terminal and SILENCIEUX is false.
    static Progression ErreurStandard(long long total, bool silencieux);

    // A display of TOTAL steps written to SORTIE (nothing if ACTIVE is false), timed by HORLOGE.
    Progression(long long total, bool active, Sortie sortie, Horloge horloge = {});

    // FAITES steps are done: redraws the line if a tenth of a second has passed since the last
    // time it was drawn (the first call always draws).
    void Avancer(long long faites);
    // Draws the final state and ends the line, if anything was drawn.
    void Terminer();

    // The line's text for FAITES steps done in SECONDES: "image 37 sur 100 · 52,3 images/s ·
    // reste 1 s".
    static std::string Texte(long long faites, long long total, double secondes);

  private:
    void Dessiner(long long faites, std::chrono::steady_clock::time_point maintenant);

    long long total_;
    bool active_;
    Sortie sortie_;
    Horloge horloge_;
    std::chrono::steady_clock::time_point debut_{};
    std::chrono::steady_clock::time_point dernier_{};
    long long faites_ = 0;
    bool dessinee_ = false;
    bool terminee_ = false;
};

} // namespace kalven
