// The panel as the refresh leaves it: the current text of each label and box it writes, its
// lists and the colours of the two line boxes, starting from the design's captions. The
// window shows it control by control; kalven-cli writes it out.
#pragma once

#include "render/surface.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalven {

// The texts of the panel the refresh writes.
enum class TextePanneau : std::size_t {
    HeureLocale,     // local mean time at the centre
    LigneLune,       // the Moon's distance, perigee or apogee, phase
    LignePhase,      // the phase in words
    Noeud,           // the node label's caption (shown only near a node)
    DateNoeud,       // the date of the next node
    Date,            // the date of the view
    LigneSoleil,     // the Sun's line in its box while an animation runs
    DateImage,       // the date and time box on the picture
    LigneLuneCourte, // the Moon's line in its box while an animation runs
    Zoom,            // the zoom factor
    Duree,           // how long the refresh took, or the frame rate
};

// Where an entry of the panel appears in kalven-cli ephem --json.
enum class DansJson {
    Jamais,   // never (the zoom, a duration: they say nothing of the sky)
    Cadres,   // in every frame of --frames
    Toujours, // in the still document and in every frame
};

struct DefinitionTexte {
    TextePanneau texte;
    std::string_view controle; // its control in the design, also its key in the JSON
    std::string_view legende;  // the design's caption, what it shows until written
    DansJson json;
};

// One row per text, in the order of the enum, which is also the order of the JSON's entries. A
// new text is a row here and a control in the design (ui/disposition.h); the refresh writes it
// with Ecrire().
inline constexpr DefinitionTexte TextesPanneau[] = {
    {TextePanneau::HeureLocale, "Etiquette15", "Etiquette15", DansJson::Toujours},
    {TextePanneau::LigneLune, "Etiquette19", "", DansJson::Toujours},
    {TextePanneau::LignePhase, "Etiquette22", "", DansJson::Toujours},
    {TextePanneau::Noeud, "Etiquette20", "Noeud Lunaire", DansJson::Toujours},
    {TextePanneau::DateNoeud, "Etiquette21", "", DansJson::Toujours},
    {TextePanneau::Date, "Etiquette5", "Date situation", DansJson::Cadres},
    {TextePanneau::LigneSoleil, "Texte6", "", DansJson::Cadres},
    {TextePanneau::DateImage, "Texte7", "", DansJson::Cadres},
    {TextePanneau::LigneLuneCourte, "Texte8", "", DansJson::Cadres},
    {TextePanneau::Zoom, "Etiquette1", "1", DansJson::Jamais},
    {TextePanneau::Duree, "Etiquette28", "/s", DansJson::Jamais},
};
inline constexpr std::size_t NombreTextes = std::size(TextesPanneau);

// The lists of the panel.
enum class ListePanneau : std::size_t {
    Lieux,        // the place lines of the last frame (hidden)
    Astres,       // the body lines
    LieuxCumules, // the place lines of every still frame since the refresh began (hidden)
};

struct DefinitionListe {
    ListePanneau liste;
    std::string_view controle;
};

inline constexpr DefinitionListe ListesPanneau[] = {
    {ListePanneau::Lieux, "Liste1"},
    {ListePanneau::Astres, "Liste2"},
    {ListePanneau::LieuxCumules, "Liste4"},
};
inline constexpr std::size_t NombreListes = std::size(ListesPanneau);

constexpr std::size_t Indice(TextePanneau t) {
    return static_cast<std::size_t>(t);
}
constexpr std::size_t Indice(ListePanneau l) {
    return static_cast<std::size_t>(l);
}

consteval bool TablesDuPanneauCoherentes() {
    for (std::size_t i = 0; i < NombreTextes; ++i) {
        if (Indice(TextesPanneau[i].texte) != i) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (TextesPanneau[i].controle == TextesPanneau[j].controle) return false;
    }
    for (std::size_t i = 0; i < NombreListes; ++i)
        if (Indice(ListesPanneau[i].liste) != i) return false;
    return true;
}
static_assert(TablesDuPanneauCoherentes(), "one row per entry of the panel, in enum order");

// The colours of the Sun's and the Moon's boxes: by day, and at night during an animation.
inline constexpr Couleur CouleurJour{255, 255, 51};
inline constexpr Couleur CouleurNuit{192, 192, 255};

// What the last refresh or frame wrote into the panel: the window shows those entries only,
// so that a control the user has changed since keeps what the user gave it until written.
struct Ecritures {
    std::bitset<NombreTextes> Textes;
    std::bitset<NombreListes> Listes;
    bool NoeudVisible = false;
    bool Couleurs = false;

    bool operator[](TextePanneau t) const { return Textes[Indice(t)]; }
    bool operator[](ListePanneau l) const { return Listes[Indice(l)]; }
};

class Panneau {
  public:
    Panneau() {
        for (const DefinitionTexte& d : TextesPanneau)
            textes_[Indice(d.texte)] = std::string(d.legende);
    }

    const std::string& operator[](TextePanneau t) const { return textes_[Indice(t)]; }
    const std::vector<std::string>& operator[](ListePanneau l) const { return listes_[Indice(l)]; }
    bool NoeudVisible() const { return noeudVisible_; }
    Couleur CouleurLigneSoleil() const { return couleurSoleil_; }
    Couleur CouleurLigneLune() const { return couleurLune_; }
    const Ecritures& Ecrits() const { return ecrits_; }

    // The writes of a refresh or a frame: each one sets the entry and marks it written. An
    // entry not written keeps its text.
    void OublierEcritures() { ecrits_ = {}; }
    void Ecrire(TextePanneau t, std::string texte) {
        textes_[Indice(t)] = std::move(texte);
        ecrits_.Textes.set(Indice(t));
    }
    void EcrireSiDonne(TextePanneau t, const std::optional<std::string>& texte) {
        if (texte) Ecrire(t, *texte);
    }
    void Ecrire(ListePanneau l, std::vector<std::string> lignes) {
        listes_[Indice(l)] = std::move(lignes);
        ecrits_.Listes.set(Indice(l));
    }
    void Montrer(bool noeudVisible) {
        noeudVisible_ = noeudVisible;
        ecrits_.NoeudVisible = true;
    }
    void Colorer(Couleur soleil, Couleur lune) {
        couleurSoleil_ = soleil;
        couleurLune_ = lune;
        ecrits_.Couleurs = true;
    }

  private:
    std::array<std::string, NombreTextes> textes_;
    std::array<std::vector<std::string>, NombreListes> listes_;
    bool noeudVisible_ = false;
    Couleur couleurSoleil_ = CouleurJour, couleurLune_ = CouleurJour;
    Ecritures ecrits_;
};

// What a frame asks of a window beside the panel.
struct EffetsFenetre {
    std::optional<double> DefilementV3;    // the fly-over step moves the latitude bar
    std::optional<std::string> Titre;      // window caption, rewritten by animation frames
    std::optional<double> HautEtiquette16; // top of Etiquette16, in Image1 units
    bool Sablier = false;                  // hourglass pointer (true) or arrow (false)
    bool ViderListe5 = false;              // a refresh empties the list of situations
    std::optional<std::string> AvisRelief; // what "Relief" could not read, said once
};

} // namespace kalven
