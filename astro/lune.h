// The Moon, after the Moon chapter of Meeus's "Astronomical Formulae for Calculators": mean
// elements with their additive terms, 50 periodic terms in longitude, 45 in latitude, 5 in
// parallax; then its motions, the inclination of its orbit, its phase, and the lines of text that
// tell the phase, the distance, the nodes, the constellation and the gardener's indication.
#pragma once

#include <optional>
#include <string>

namespace kalven {

struct PositionLune {
    // Mean elements after the additive terms, degrees.
    double LongMoyenneLune = 0, AnomalieLune = 0, ElongationMoyenne = 0, ArgumentLatitude = 0;
    double NoeudLune = 0; // mean ascending node, reduced
    double FacteurE = 0;  // eccentricity factor of the terms in M
    // The Sun's mean anomaly with the Moon's additive term: the rest of the pass uses it.
    double AnomalieSoleil = 0;

    double LongLune = 0, LatitudeLune = 0; // geocentric ecliptic, degrees
    double ParallaxeLune = 0;              // equatorial horizontal parallax, degrees
    double ParallaxeLuneSec = 0;           // the same in arc seconds
    double DistanceLuneKm = 0;
    double AlphaLune = 0, DeltaLune = 0; // hours [0, 24), degrees

    double MouvHoraireLune = 0;                        // degrees per hour, in longitude
    double InclinaisonLune = 0;                        // degrees
    double VitesseLatLune = 0, VitesseLatLuneJour = 0; // degrees per hour, per day
    double VitesseDeclLune = 0;                        // arc seconds per hour
    double AnglePhase = 0;                             // Sun-Moon-Earth angle, degrees
    double PhaseLune = 0;                              // illuminated fraction, percent

    bool operator==(const PositionLune&) const = default;
};

// T in Julian centuries since JD 2415020.0; the Sun's mean anomaly, apparent longitude and
// horizontal parallax and the obliquity as computed for the Sun (degrees).
PositionLune CalculLune(double T, double AnomalieSoleil, double LongSoleil, double Obliquite,
                        double ParallaxeSoleil);

// The constellation the Moon is in and its element, by its right ascension in hours.
std::string SigneZodiaque(double AlphaLune);

// "PERIGEE" near the perigee, "APOGEE" near the apogee, empty between.
std::string PerigeeApogee(double ParallaxeLuneSec);

// The phase line: new moon, percentage with its direction, quarter or full moon; the new moon,
// the quarters and the full moon carry the date-time text of the picture.
std::string LignePhase(double PhaseLune, double PhaseLunePrecedente, const std::string& Texte7);

// The Moon's lines of one pass. An empty optional keeps the label's caption.
struct TextesLune {
    std::string SigneZodiaque, PerigeeApogee, IndicNoeud, PlantationSemis, SensPhase;
    std::string LigneLune;            // the Moon's line
    std::string LignePhase;           // the phase line
    std::optional<std::string> Noeud; // the node's caption, while near a node
    bool NoeudVisible = false;
    std::optional<std::string> DateNoeud; // the node's date, when a node is crossed within a step
};

// Texte7 is the date-time text of the picture as it stands in this pass; PasAnimation the
// animation step in hours.
TextesLune TextesDeLaLune(const PositionLune& lune, double PhaseLunePrecedente, double PasAnimation,
                          const std::string& Texte7);

} // namespace kalven
