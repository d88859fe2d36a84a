// The animations of kalven-cli: the options that ask for one and the loop that draws its frames
// with the refresh, as the window's event loop does.
#pragma once

#include "vue/rafraichissement.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <optional>

struct OptionsAnimation {
    QCommandLineOption images, pas, rotation, silencieux;
};

// Adds --frames, --step, --rotation and --quiet to the parser.
OptionsAnimation AjouterOptionsAnimation(QCommandLineParser& parser);

struct Animation {
    bool demandee = false; // --frames was given: the frames of an animation, even one alone
    long long images = 1;  // 1 to 1 000 000
    double pas = 24;       // hours per frame
    bool rotation = false; // the globe turns 15 degrees per hour of step
    bool silencieux = false;
};

// The animation asked for; a malformed value is named in one line on standard error and gives
// nothing.
std::optional<Animation> LireAnimation(const QCommandLineParser& parser,
                                       const OptionsAnimation& options, const char* commande);

// Puts the refresh in the state the window's "Animation" (or "Rotation") command leaves it in
// at its first click: trails emptied, the animation running with the step, the globe turning
// 15 degrees per hour of step for a rotation, the place staying for an animation.
void DemarrerAnimation(kalven::Rafraichissement& r, const Animation& animation);

// Draws the frames of the animation: frame 0 is the refresh's first frame, the next ones follow
// while the animation runs, each drawn after the previous one exactly as the window draws them,
// with what the frame hands back to the controls (the latitude bar of the fly-over) applied to
// CONTROLES. After each frame, APRES(numero, sortie, lambda) is called with the longitude the
// frame was drawn at; it returns false to stop. Returns the number of frames drawn.
template <class F>
long long JouerAnimation(kalven::Rafraichissement& r, kalven::Controles& controles,
                         kalven::Surface& image, long long images, F&& apres) {
    long long k = 0;
    for (; k < images; ++k) {
        // The longitude bar sets the first frame's centre; the epilogue of each frame the next.
        const double lambda = k == 0 ? -controles.DefilementH1 : r.Lambda();
        if (k > 0 && !r.AnimationEnCours()) break;
        const kalven::EffetsFenetre sortie =
            k == 0 ? r.Commencer(controles, image) : r.CadreSuivant(controles, image);
        if (sortie.DefilementV3) controles.DefilementV3 = *sortie.DefilementV3;
        if (!apres(k, sortie, lambda)) return k + 1;
    }
    return k;
}
