// The ephemeris pass: the instant read from the date boxes becomes a Julian day and a sidereal
// time, then the Sun, the Moon and the five planets are computed for the place.
#pragma once

#include <optional>
#include <string>

namespace kalven {

// What the pass reads from the window and from the animation.
struct EntreePasse {
    std::string Texte1, Texte2, Texte3, Texte4, Texte5; // day, month, year, hour, minute (UT)
    std::string Texte7;          // current content of the date-time box on the globe picture
    double DecalageHeures = 0;   // hours added by the animation
    double PasAnimation = 0;     // hours per animation frame
    int EtatAnimation = 0;       // 1 while an animation runs
    double Phi = 43;             // latitude of the place, north positive
    double Lambda = 0;           // longitude of the place, WEST positive
    bool FenetreNormale = false; // window in its normal (restored) state: Moon texts are kept
};

// The current object handed to the transforms.
struct ObjetCourant {
    double Alpha = 0, Delta = 0;
    double AngleHoraire = 0, DistZenithale = 0, Azimut = 0;

    bool operator==(const ObjetCourant&) const = default;
};

// Every value the pass leaves behind. It is kept from one pass to the next: an incomplete date
// (day or month 0) leaves all of it as the previous pass left it, but the values read from the
// boxes (Jour to Minut) and HeureDecimale; PhaseLunePrecedente is the Moon's memory between
// passes.
struct Ephemerides {
    // Instant and time
    double Jour = 0, Mois = 0, Annee = 0, Heure = 0, Minut = 0;
    double HeureDecimale = 0, HeureLocale = 0, T = 0;
    double JourJulien = 0, JoursEpoque = 0;
    double TempsSideral0 = 0, TempsSideral = 0, AngleSideral = 0;
    double JourCalendrier = 0, MoisCalendrier = 0, AnneeCalendrier = 0;

    // Sun and Earth orientation
    double Obliquite = 0, Nutation = 0;
    double AlphaSoleil = 0, DeltaSoleil = 0, AzimutSoleil = 0, DistZenSoleil = 0;
    double ParallaxeSoleil = 0;
    double LongMoyenneSoleil = 0, AnomalieSoleil = 0, NoeudMoyen = 0;
    double LongSoleil = 0, RayonSoleil = 0, MouvHoraireSoleil = 0;

    // Moon
    double AlphaLune = 0, DeltaLune = 0, AzimutLune = 0, DistZenLune = 0, ParallaxeLune = 0;
    double PhaseLunePrecedente = 0;
    double LongMoyenneLune = 0, AnomalieLune = 0, ElongationMoyenne = 0, ArgumentLatitude = 0;
    double NoeudLune = 0, FacteurE = 0, LongLune = 0, LatitudeLune = 0;
    double ParallaxeLuneSec = 0, DistanceLuneKm = 0, MouvHoraireLune = 0, InclinaisonLune = 0;
    double VitesseLatLune = 0, VitesseLatLuneJour = 0, VitesseDeclLune = 0;
    double AnglePhase = 0, PhaseLune = 0;
    std::string SigneZodiaque, PerigeeApogee, IndicNoeud, PlantationSemis, SensPhase;

    // Planets
    double AlphaMercure = 0, DeltaMercure = 0, AzimutMercure = 0, DistZenMercure = 0;
    double AlphaVenus = 0, DeltaVenus = 0, AzimutVenus = 0, DistZenVenus = 0;
    double AlphaMars = 0, DeltaMars = 0, AzimutMars = 0, DistZenMars = 0;
    double AlphaJupiter = 0, DeltaJupiter = 0, AzimutJupiter = 0, DistZenJupiter = 0;
    double AlphaSaturne = 0, DeltaSaturne = 0, AzimutSaturne = 0, DistZenSaturne = 0;

    // The current object as the last transform of the pass left it (Saturn's values).
    ObjetCourant Objet;

    bool operator==(const Ephemerides&) const = default;
};

// Label texts written by one pass. An empty optional means "this label keeps its text".
struct TextesPasse {
    std::optional<std::string> Etiquette15; // local mean time
    std::optional<std::string> Etiquette5;  // date label (animation only)
    std::optional<std::string> Texte7;      // date-time box on the picture (animation only)
    std::optional<std::string> Etiquette19; // Moon line
    std::optional<std::string> Etiquette22; // phase line
    std::optional<std::string> Etiquette20; // node label caption
    std::optional<bool> Etiquette20Visible; // node label shown or hidden
    std::optional<std::string> Etiquette21; // node-date label
};

// Runs the whole pass. `etat` carries the values of the previous pass in and this pass's out.
TextesPasse CalculEphemerides(const EntreePasse& entree, Ephemerides& etat);

} // namespace kalven
