// The snapshot of the controls a frame reads: what the window's boxes, bars and check boxes
// hold, or what the command line gives in their place; and the display switches as data, one
// row per switch, which the window, the command line and the frame all read.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace kalven {

// The display switches, in the order of their check boxes in the design.
enum class Interrupteur : std::size_t {
    Parallaxe,
    Zodiaque,
    Principales,
    Retrogr,
    Survol,
    Plus,
    Tout,
    Continents,
    Lignes,
    CadranSolaire,
    Nuit,
    Precis, // the precise engine in place of the classical series
    Relief, // the pictures of the Earth and its detailed lines
};

// What a click on a switch does at once.
enum class EffetClic {
    Aucun,      // nothing: the next refresh reads it
    Rafraichir, // a refresh
    Propre,     // its own command (the window wires it by hand)
};

struct DefinitionInterrupteur {
    Interrupteur interrupteur;
    std::string_view controle; // its check box in the design
    std::string_view cle;      // its key in `kalven-cli render --layers`; empty: none
    bool coche;                // ticked at start-up
    EffetClic clic;
    std::string_view aide = {}; // what the help of --layers says after the key, if anything
};

// One row per switch, in the order of the enum. A new switch is a row here, a check box in the
// design (ui/disposition.h) and what it changes in the frame.
inline constexpr DefinitionInterrupteur Interrupteurs[] = {
    {Interrupteur::Parallaxe, "Coche12", "parallaxe", false, EffetClic::Aucun},
    {Interrupteur::Zodiaque, "Coche10", "zodiaque", true, EffetClic::Aucun},
    {Interrupteur::Principales, "Coche13", "principales", false, EffetClic::Rafraichir},
    {Interrupteur::Retrogr, "Coche14", "retrogr", false, EffetClic::Propre,
     "les traces du Soleil, de Vénus et de Mercure d'une animation au pas de 24 h"},
    {Interrupteur::Survol, "Coche15", "survol", false, EffetClic::Propre},
    {Interrupteur::Plus, "Coche5", "plus", false, EffetClic::Rafraichir},
    {Interrupteur::Tout, "Coche6", "tout", false, EffetClic::Rafraichir},
    {Interrupteur::Continents, "Coche4", "continents", true, EffetClic::Rafraichir},
    {Interrupteur::Lignes, "Coche8", "lignes", true, EffetClic::Rafraichir},
    {Interrupteur::CadranSolaire, "Coche9", "cadran", false, EffetClic::Aucun},
    {Interrupteur::Nuit, "Coche16", "nuit", false, EffetClic::Rafraichir},
    {Interrupteur::Precis, "Coche17", "", false, EffetClic::Rafraichir},
    {Interrupteur::Relief, "Coche18", "relief", false, EffetClic::Rafraichir,
     "les images de la Terre de jour et de nuit et ses côtes détaillées"},
};

inline constexpr std::size_t NombreInterrupteurs = std::size(Interrupteurs);

constexpr std::size_t Indice(Interrupteur i) {
    return static_cast<std::size_t>(i);
}

// The rows follow the enum, and no two switches share a control or a key.
consteval bool TableDesInterrupteursCoherente() {
    for (std::size_t i = 0; i < NombreInterrupteurs; ++i) {
        if (Indice(Interrupteurs[i].interrupteur) != i) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (Interrupteurs[i].controle == Interrupteurs[j].controle) return false;
            if (!Interrupteurs[i].cle.empty() && Interrupteurs[i].cle == Interrupteurs[j].cle)
                return false;
        }
    }
    return true;
}
static_assert(TableDesInterrupteursCoherente(),
              "one row per switch, in the order of the enum, each with its own control and key");

using EtatCoches = std::array<bool, NombreInterrupteurs>;

// Every switch as it is at start-up.
consteval EtatCoches CochesDeDepart() {
    EtatCoches c{};
    for (const DefinitionInterrupteur& d : Interrupteurs)
        c[Indice(d.interrupteur)] = d.coche;
    return c;
}

// The five date and time boxes as typed (Universal Time).
struct BoitesInstant {
    std::string Jour, Mois, Annee, Heure, Minute;
};

// What a frame reads from the window's controls.
struct Controles {
    BoitesInstant Instant;
    // The window's scroll bars hold whole numbers; the command line may give any value.
    double DefilementV1 = 10;  // zoom value, 1 to 800; Grs = value / 10
    double DefilementV3 = -43; // latitude bar; Phi = - value
    double DefilementH1 = 0;   // longitude bar; Lambda = - value
    int DefilementH2 = 0;      // horizontal offset of the globe centre
    int DefilementV2 = 0;      // vertical offset of the globe centre
    EtatCoches Coches = CochesDeDepart();
    bool FenetreNormale = false; // window in its normal (restored) state
    // Hours added to the boxes' instant from the first frame on, as an animation adds them (the
    // command line's --offset for the still ephemeris; the window has none).
    double DecalageDepart = 0;

    constexpr bool operator[](Interrupteur i) const { return Coches[Indice(i)]; }
    constexpr bool& operator[](Interrupteur i) { return Coches[Indice(i)]; }
};

} // namespace kalven
