// The snapshot of the controls a frame reads: what the window's boxes, bars and check boxes
// hold, or what the command line gives in their place.
#pragma once

#include <string>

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
    bool FenetreNormale = false; // window in its normal (restored) state
};

} // namespace kalven
