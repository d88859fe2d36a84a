// The almanac of one day at one place: rising, meridian passage and setting of the Sun, the
// Moon and the five planets, the Sun's twilights and the length of the day, the Moon's phase.
//
// The places come from the engine the pass uses (the classical series or the precise one),
// sampled every three hours over the day and interpolated between (four-point Lagrange: far
// below a second of time for the Moon itself); the events are the roots of the geometric
// altitude minus the standard altitude of each body, scanned every ten minutes with a parabola
// through the samples watching for a grazing maximum or minimum between two scan points, then
// refined to a hundredth of a second.
//
// Standard altitudes of the centre, geometric and geocentric: the Sun -0.8333 degrees (34' of
// refraction, 16' of semi-diameter), the Moon 0.7275 x its horizontal parallax - 0.5667
// degrees (upper limb on the horizon with 34' of refraction, seen from the place), the planets
// -0.5667 degrees; the twilights -6, -12 and -18 degrees for the Sun's centre.
#pragma once

#include "astro/moteur.h"

#include <functional>
#include <string>
#include <vector>

namespace kalven {

enum CorpsAlmanach {
    CorpsSoleil,
    CorpsLune,
    CorpsMercure,
    CorpsVenus,
    CorpsMars,
    CorpsJupiter,
    CorpsSaturne,
    NombreCorpsAlmanach
};

// "Soleil", "Lune", "Mercure", "Vénus", "Mars", "Jupiter", "Saturne".
const char* NomCorps(CorpsAlmanach corps);

// The place: geographic latitude, north positive, and longitude, EAST positive, in degrees.
struct LieuAlmanach {
    double Latitude = 0;
    double Longitude = 0;
};

// The day: its first instant as a Julian day in Universal Time and its length in hours (24,
// or 23 and 25 on the days a legal time changes). The caller turns its local midnight into UT.
struct JourAlmanach {
    double DebutJJ = 0;
    double DureeHeures = 24;
};

// The day from 0 h to 24 h UT of a calendar date (Gregorian from 1582 October 15).
JourAlmanach JourUT(int annee, int mois, int jour);

// The local day of a calendar date whose legal time is UT + decalage(instant) hours (the
// instant a Julian day UT): from its midnight to the next, 23 or 25 hours when the offset
// changes. A midnight the clocks skip begins the day at the change.
JourAlmanach JourLocal(int annee, int mois, int jour,
                       const std::function<double(double jj)>& decalage);

// Why a list of events is empty.
enum class Absence {
    Aucune,          // the list has its events
    ToujoursDessus,  // above the altitude all day (the Sun always up)
    ToujoursDessous, // below it all day (the Sun never up)
    PasCeJour,       // it crosses it, but not this way on this day (no moonrise today)
};

struct Passage {
    double JJ = 0;       // Julian day, UT
    double Hauteur = 0;  // geometric altitude of the centre seen from the place, degrees
};

// Events of one kind in time order, with the reason when there is none.
struct ListeEvenements {
    std::vector<double> JJ; // Julian days, UT
    Absence Raison = Absence::Aucune;
};

struct EvenementsCorps {
    ListeEvenements Levers, Couchers;
    std::vector<Passage> Passages; // upper meridian passages, none on some days for the Moon
};

// A twilight: its morning beginning (the Sun rising through the altitude) and its evening end.
struct Crepuscule {
    double Hauteur = 0; // -6, -12, -18
    ListeEvenements Debuts, Fins;
};

enum class PhaseLune {
    NouvelleLune,
    PremierCroissant,
    PremierQuartier,
    GibbeuseCroissante,
    PleineLune,
    GibbeuseDecroissante,
    DernierQuartier,
    DernierCroissant,
};

// "Nouvelle lune", "Premier croissant", ... in French.
const char* NomPhase(PhaseLune phase);

struct Almanach {
    LieuAlmanach Lieu;
    JourAlmanach Jour;
    Moteur MoteurEmploye = Moteur::Classique; // the engine that gave the places
    EvenementsCorps Corps[NombreCorpsAlmanach];
    Crepuscule Crepuscules[3]; // civil, nautical, astronomical
    double DureeJourHeures = 0; // time the Sun is up within the day

    // The Moon: its illuminated fraction (0 to 1) at its meridian passage, or at the middle of
    // the day when it does not pass; the phase of the day, with the instant of the new moon,
    // quarter or full moon when one falls within the day (InstantPhase, else 0).
    double InstantFraction = 0;
    double FractionLune = 0;
    PhaseLune Phase = PhaseLune::NouvelleLune;
    double InstantPhase = 0;
};

// The almanac of the day at the place, with the precise engine or the classical series. A
// latitude beyond a pole is clamped to it; an instant the engine cannot place gives empty lists.
Almanach CalculAlmanach(const LieuAlmanach& lieu, const JourAlmanach& jour, Moteur moteur);

// The geometric altitude of a body's centre at the place (degrees), the engine evaluated at
// the instant itself (no interpolation): what the events are the roots of.
double HauteurCorps(CorpsAlmanach corps, const LieuAlmanach& lieu, double jj, Moteur moteur);

// The standard altitude of a body's rising and setting at an instant (degrees).
double HauteurStandard(CorpsAlmanach corps, double jj, Moteur moteur);

} // namespace kalven
