// The design of the window "ciel990": every control with its kind, caption, rectangle in
// twips, colours, font and initial state, one row per control in the order the window makes
// them (later rows lie above earlier ones). Beside it, the scale that maps twips to pixels and
// the rule that moves Image1 and Texte7 when the window changes state.
#pragma once

#include "render/surface.h"
#include "vue/controles.h"
#include "vue/panneau.h"

#include <QSize>

#include <array>

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

namespace kalven {

// The publisher's web address, shown in the title and in Etiquette26.
inline constexpr const char* AdresseEditeur = "https://kalven.example/";

// (left, top, width, height) in twips, relative to the window or, inside Image1, to Image1.
struct RectangleDessin {
    double gauche, haut, largeur, hauteur;
};

// A font of the design: points, bold, italic; sized in pixels by the scale.
struct PoliceDessin {
    double points = 8.25;
    bool gras = false, italique = false;
};

enum class Genre { Image, Etiquette, Boite, Coche, Bouton, BarreH, BarreV, Liste };

// The look and initial state of a control.
enum Option : unsigned {
    Simple = 0,
    Cadre = 1,        // a label with a single-line border
    Transparente = 2, // a label that paints no background
    TailleAuto = 4,   // a label whose width follows its text
    Centree = 8,      // a label whose text is centred
    Cachee = 16,      // hidden at start
    SansBordure = 32, // a text box without its border
    Cochee = 64,      // a check box ticked at start
};

// A scroll bar: minimum, maximum, small and large change, value.
struct ReglagesBarre {
    int min = 0, max = 0, petit = 1, grand = 1, valeur = 0;
};

struct ElementDessin {
    const char* nom;
    Genre genre;
    bool dansImage; // placed inside Image1
    const char* texte;
    RectangleDessin rectangle;
    Couleur couleur;                            // text
    std::optional<Couleur> fond = std::nullopt; // background; none: the control's own
    std::optional<PoliceDessin> police = std::nullopt;
    unsigned options = Simple;
    ReglagesBarre barre = {};
};

inline constexpr Couleur Noir{0, 0, 0};
inline constexpr Couleur Cyan{0, 255, 255};
inline constexpr Couleur Jaune{255, 255, 0};
inline constexpr Couleur Magenta{255, 0, 255};
inline constexpr Couleur Lavande{192, 192, 255};
inline constexpr Couleur BleuAdresse{128, 128, 255};
inline constexpr Couleur Bleu{0, 0, 255};
inline constexpr Couleur GrisCoche{224, 224, 224};
inline constexpr Couleur FondDate{18, 18, 118};

namespace dessin {
constexpr bool F = false, I = true; // on the window, inside Image1
constexpr std::optional<Couleur> Aucun = std::nullopt;
constexpr std::optional<PoliceDessin> Defaut = std::nullopt;
constexpr PoliceDessin Gras(double points) {
    return {points, true, false};
}
} // namespace dessin

// clang-format off
inline constexpr ElementDessin Disposition[] = {
    // The drawing surface and what lies on it.
    {"Image1", Genre::Image, dessin::F, "", {0, 600, 8055, 8055}, Cyan, Noir, PoliceDessin{}},
    {"Texte7", Genre::Boite, dessin::I, "", {5400, 0, 2655, 270}, Cyan, Noir, dessin::Defaut, SansBordure},
    {"Etiquette11", Genre::Etiquette, dessin::I, "0", {0, 0, 324, 192}, Jaune, dessin::Aucun, dessin::Defaut, Transparente},
    {"Etiquette10", Genre::Etiquette, dessin::I, "0", {0, 240, 108, 192}, Jaune, dessin::Aucun, dessin::Defaut, Transparente | TailleAuto},
    {"Etiquette20", Genre::Etiquette, dessin::I, "Noeud Lunaire", {120, 7680, 1350, 195}, Jaune, dessin::Aucun, PoliceDessin{8.25, true, true}, Transparente | TailleAuto | Cachee},
    {"Etiquette27", Genre::Etiquette, dessin::I, "Appuyez sur Echap", {2400, 4440, 1695, 375}, Lavande, Noir, dessin::Defaut, Cachee},
    {"Etiquette16", Genre::Etiquette, dessin::I, "", {6472, 7766, 60, 156}, {239, 254, 253}, dessin::Aucun, dessin::Defaut, Transparente | TailleAuto},

    // Ephemeris lines and Moon line.
    {"Etiquette19", Genre::Etiquette, dessin::F, "", {0, 216, 6132, 252}, Cyan, Noir},
    {"Texte6", Genre::Boite, dessin::F, "", {7560, 0, 4095, 285}, {11, 0, 136}, Noir},
    {"Texte8", Genre::Boite, dessin::F, "", {7560, 240, 4215, 285}, Lavande, Noir},

    // Display switches.
    {"Coche12", Genre::Coche, dessin::F, "Parallaxe", {8160, 600, 1095, 255}, GrisCoche, Noir},
    {"Coche10", Genre::Coche, dessin::F, "Zodiaque", {8160, 840, 1095, 255}, GrisCoche, Noir, dessin::Defaut, Cochee},
    {"Coche13", Genre::Coche, dessin::F, "Principales", {9360, 600, 1215, 255}, GrisCoche, Noir},
    {"Coche14", Genre::Coche, dessin::F, "Rétrogr", {9360, 840, 975, 255}, GrisCoche, Noir},
    {"Coche15", Genre::Coche, dessin::F, "Survol", {9360, 1080, 975, 255}, GrisCoche, Noir},
    {"Coche5", Genre::Coche, dessin::F, "Plus", {10800, 600, 855, 255}, GrisCoche, Noir},
    {"Coche6", Genre::Coche, dessin::F, "Tout", {10800, 840, 855, 255}, GrisCoche, Noir},
    {"Coche4", Genre::Coche, dessin::F, "Continents", {10440, 1080, 1212, 252}, GrisCoche, Noir, dessin::Defaut, Cochee},
    {"Coche8", Genre::Coche, dessin::F, "Lignes", {10440, 1320, 852, 252}, GrisCoche, Noir, dessin::Defaut, Cochee},
    {"Coche9", Genre::Coche, dessin::F, "Cadran Solaire", {10440, 1560, 1452, 252}, GrisCoche, Noir},
    {"Coche16", Genre::Coche, dessin::F, "Nuit", {8160, 1080, 1095, 255}, GrisCoche, Noir},
    {"Coche17", Genre::Coche, dessin::F, "Précis", {8160, 1320, 1050, 255}, GrisCoche, Noir},
    {"Coche18", Genre::Coche, dessin::F, "Relief", {8160, 5000, 1095, 255}, GrisCoche, Noir},

    // View, time and animation controls.
    {"Commande19", Genre::Bouton, dessin::F, "Plein écran", {9240, 1440, 1095, 255}, Noir, dessin::Aucun},
    {"Etiquette23", Genre::Etiquette, dessin::F, "Zoom", {8160, 1680, 615, 255}, Magenta, Noir},
    {"DefilementV1", Genre::BarreV, dessin::F, "", {8280, 1920, 252, 1716}, Noir, dessin::Aucun, dessin::Defaut, Simple, {1, 800, 1, 2, 10}},
    {"Etiquette1", Genre::Etiquette, dessin::F, "1", {8760, 2640, 255, 210}, Magenta, Noir, dessin::Defaut, Cadre | TailleAuto},
    {"Etiquette17", Genre::Etiquette, dessin::F, "Heure Locale", {9480, 1800, 1125, 195}, Bleu, Noir, dessin::Defaut, TailleAuto},
    {"Etiquette15", Genre::Etiquette, dessin::F, "Etiquette15", {10680, 1800, 1290, 195}, Bleu, Noir, dessin::Defaut, TailleAuto},
    {"Commande7", Genre::Bouton, dessin::F, "Fin", {8760, 2040, 372, 288}, Noir, Couleur{250, 243, 120}},
    {"Commande3", Genre::Bouton, dessin::F, "Animation", {9120, 2040, 990, 285}, Noir, Couleur{0, 255, 255}},
    {"Commande10", Genre::Bouton, dessin::F, "Midi", {10080, 2040, 492, 288}, Noir, dessin::Aucun},
    {"Commande11", Genre::Bouton, dessin::F, "Minuit", {10560, 2040, 612, 288}, Noir, dessin::Aucun},
    {"Commande15", Genre::Bouton, dessin::F, "Go", {8760, 2340, 492, 288}, Noir, dessin::Aucun},
    {"Commande12", Genre::Bouton, dessin::F, "Rotation", {9240, 2340, 852, 288}, Noir, Couleur{255, 255, 51}},
    {"Commande1", Genre::Bouton, dessin::F, "Now", {10080, 2340, 492, 288}, Noir, dessin::Aucun},
    {"Texte1", Genre::Boite, dessin::F, "", {10680, 2400, 372, 288}, Cyan, FondDate},
    {"Texte2", Genre::Boite, dessin::F, "", {11040, 2400, 372, 288}, Cyan, FondDate},
    {"Texte3", Genre::Boite, dessin::F, "", {11400, 2400, 612, 288}, Cyan, FondDate},
    {"Texte4", Genre::Boite, dessin::F, "", {10680, 2760, 372, 288}, Cyan, FondDate},
    {"Texte5", Genre::Boite, dessin::F, "", {11040, 2760, 372, 288}, Cyan, FondDate},
    {"Commande5", Genre::Bouton, dessin::F, "1/4", {9120, 2640, 372, 288}, Noir, dessin::Aucun},
    {"Commande6", Genre::Bouton, dessin::F, "1x4", {9600, 2640, 372, 288}, Noir, dessin::Aucun},
    {"Commande13", Genre::Bouton, dessin::F, "Pause", {9120, 2925, 852, 252}, Noir, dessin::Aucun},
    {"Etiquette5", Genre::Etiquette, dessin::F, "Date situation", {9360, 3240, 1380, 270}, Lavande, Noir, dessin::Gras(9.75), Cadre | Centree | TailleAuto},
    {"Etiquette6", Genre::Etiquette, dessin::F, "     Az         H     Asc     Delt     ", {8400, 3480, 3690, 255}, Cyan, Noir, dessin::Defaut, Cadre},
    {"Liste2", Genre::Liste, dessin::F, "", {8160, 3720, 3810, 1230}, {255, 128, 255}, Noir, dessin::Gras(6)},
    {"Etiquette26", Genre::Etiquette, dessin::F, AdresseEditeur, {9480, 5040, 2175, 255}, BleuAdresse, Noir, dessin::Gras(8.25), Centree},
    {"DefilementV3", Genre::BarreV, dessin::F, "", {9000, 5280, 255, 1215}, Noir, dessin::Aucun, dessin::Defaut, Simple, {-359, 359, 1, 10, -43}},
    {"Etiquette24", Genre::Etiquette, dessin::F, "Latitude", {8160, 5520, 855, 255}, Magenta, Noir},
    {"Etiquette4", Genre::Etiquette, dessin::F, "43°", {8400, 5880, 495, 255}, Magenta, Noir, dessin::Defaut, Cadre | Centree},
    {"Etiquette8", Genre::Etiquette, dessin::F, "Enregistrer", {9600, 5520, 975, 255}, Cyan, Noir, dessin::Gras(7.5)},
    {"Etiquette9", Genre::Etiquette, dessin::F, "Situations", {11040, 5520, 825, 195}, Cyan, Noir, dessin::Defaut, TailleAuto},
    {"DefilementH1", Genre::BarreH, dessin::F, "", {9720, 5880, 1812, 252}, Noir, dessin::Aucun, dessin::Defaut, Simple, {-180, 180, 1, 10, 0}},
    {"Etiquette25", Genre::Etiquette, dessin::F, "Longitude", {9480, 6240, 855, 255}, Magenta, Noir},
    {"Etiquette3", Genre::Etiquette, dessin::F, "0°", {10440, 6240, 495, 255}, Magenta, Noir, dessin::Defaut, Cadre | Centree},
    {"Commande17", Genre::Bouton, dessin::F, "Go", {11400, 6170, 492, 288}, Noir, dessin::Aucun},
    {"Commande4", Genre::Bouton, dessin::F, "Copier", {8280, 6480, 732, 264}, Noir, dessin::Aucun},
    {"Etiquette28", Genre::Etiquette, dessin::F, "/s", {9720, 6495, 195, 195}, BleuAdresse, Noir, dessin::Defaut, TailleAuto},
    {"Commande21", Genre::Bouton, dessin::F, "Auto", {10440, 6600, 735, 240}, Noir, Couleur{200, 0, 0}},
    {"Commande22", Genre::Bouton, dessin::F, "Almanach", {11280, 6600, 780, 240}, Noir, dessin::Aucun, PoliceDessin{7.5}},
    {"Liste5", Genre::Liste, dessin::F, "", {8160, 6960, 3255, 615}, {196, 196, 196}, Noir},
    {"Etiquette2", Genre::Etiquette, dessin::F, "", {8160, 7680, 3015, 255}, Jaune, Noir, dessin::Defaut, Cadre | Centree},
    {"Etiquette22", Genre::Etiquette, dessin::F, "", {8160, 8040, 3015, 255}, Jaune, Noir, dessin::Defaut, Cadre | Centree},
    {"Etiquette21", Genre::Etiquette, dessin::F, "", {8280, 8280, 105, 225}, Jaune, Noir, dessin::Defaut, Cadre | TailleAuto},

    // Hidden controls that hold state.
    {"DefilementH2", Genre::BarreH, dessin::F, "", {0, 7920, 1212, 240}, Noir, dessin::Aucun, dessin::Defaut, Cachee, {-93, 93, 5, 15, 0}},
    {"DefilementV2", Genre::BarreV, dessin::F, "", {0, 6600, 252, 1212}, Noir, dessin::Aucun, dessin::Defaut, Cachee, {-93, 93, 1, 1, 0}},
    {"Liste1", Genre::Liste, dessin::F, "", {1680, 0, 5535, 615}, Jaune, Noir, dessin::Defaut, Cachee},
    {"Liste4", Genre::Liste, dessin::F, "", {9360, 4680, 2415, 30}, Lavande, Noir, dessin::Gras(9), Cachee},
};
// clang-format on

inline constexpr std::size_t NombreControles = std::size(Disposition);

// The row of a control, found by its name when the program is compiled: a name that is not in
// the table does not compile.
consteval std::size_t Rang(std::string_view nom) {
    for (std::size_t i = 0; i < NombreControles; ++i)
        if (Disposition[i].nom == nom) return i;
    throw "no control of that name in the design";
}

// The design row of each switch's check box, in the order of the switches' table; a switch
// whose control is not in the design does not compile.
inline constexpr std::array<std::size_t, NombreInterrupteurs> RangsCoches = []() consteval {
    std::array<std::size_t, NombreInterrupteurs> rangs{};
    for (std::size_t i = 0; i < NombreInterrupteurs; ++i)
        rangs[i] = Rang(Interrupteurs[i].controle);
    return rangs;
}
();

// Every switch is a check box of the design, ticked at start-up exactly when the design ticks
// it, and the switches' table follows the order of their check boxes in the design (the
// keyboard order).
consteval bool InterrupteursConformesAuDessin() {
    for (std::size_t i = 0; i < NombreInterrupteurs; ++i) {
        const ElementDessin& e = Disposition[RangsCoches[i]];
        if (e.genre != Genre::Coche) return false;
        if (Interrupteurs[i].coche != ((e.options & Cochee) != 0)) return false;
        if (i > 0 && RangsCoches[i] < RangsCoches[i - 1]) return false;
    }
    return true;
}
static_assert(InterrupteursConformesAuDessin(),
              "each switch names a check box of the design with the design's start-up state");

// The design row of each text and each list of the panel, in the order of their tables; each
// text shows the design's caption until the refresh writes it.
inline constexpr std::array<std::size_t, NombreTextes> RangsTextes = []() consteval {
    std::array<std::size_t, NombreTextes> rangs{};
    for (std::size_t i = 0; i < NombreTextes; ++i)
        rangs[i] = Rang(TextesPanneau[i].controle);
    return rangs;
}
();
inline constexpr std::array<std::size_t, NombreListes> RangsListes = []() consteval {
    std::array<std::size_t, NombreListes> rangs{};
    for (std::size_t i = 0; i < NombreListes; ++i)
        rangs[i] = Rang(ListesPanneau[i].controle);
    return rangs;
}
();

consteval bool PanneauConformeAuDessin() {
    for (std::size_t i = 0; i < NombreTextes; ++i) {
        const ElementDessin& e = Disposition[RangsTextes[i]];
        if (e.genre != Genre::Etiquette && e.genre != Genre::Boite) return false;
        if (TextesPanneau[i].legende != std::string_view(e.texte)) return false;
    }
    for (std::size_t i = 0; i < NombreListes; ++i)
        if (Disposition[RangsListes[i]].genre != Genre::Liste) return false;
    return true;
}
static_assert(PanneauConformeAuDessin(),
              "each text of the panel names a label or a box of the design with its caption");

// The restored window's rectangle on the screen, in twips.
inline constexpr RectangleDessin RectangleNormal{1470, 1410, 10065, 6750};

// Extent of the design in twips: the panel reaches x = 12090, Image1 ends at y = 600 + 8055.
inline constexpr double LargeurDessinTwips = 12090;
inline constexpr double HauteurDessinTwips = 8655;

// Pixels per twip that make the design fill a client area of the given size.
double EchellePour(QSize zoneClient);
// Twips to pixels at a scale, rounded to the nearest pixel, and back.
int PixelsA(double twips, double echelle);
double TwipsA(int pixels, double echelle);

// The resize rule: in the normal state Image1's top is -1800 twips and Texte7's left edge 53
// units of Image1; maximized, 600 twips and 0; minimized, nothing moves.
struct PlacesApresRedimensionnement {
    double HautImage1;   // twips
    double GaucheTexte7; // Image1 units
};
constexpr std::optional<PlacesApresRedimensionnement> RegleRedimensionnement(bool minimisee,
                                                                             bool normale) {
    if (minimisee) return std::nullopt;
    return normale ? PlacesApresRedimensionnement{-1800, 53} : PlacesApresRedimensionnement{600, 0};
}

} // namespace kalven
