// The almanac in words: times of day, ISO 8601 instants, the French words of the days without
// an event, the readable table of one day and its JSON line.
#pragma once

#include "astro/almanach.h"

#include <functional>
#include <string>

namespace kalven {

// How the day is shown: the legal time's offset from UT (hours) and its name (empty when the
// place has no known zone: the times are then in UT only), the place's name if any.
struct PresentationAlmanach {
    double DecalageHeures = 0;
    // When set, the offset at each instant (a day whose legal time changes); DecalageHeures
    // is then unused.
    std::function<double(double jj)> DecalageA;
    std::string Zone;        // "Europe/Paris", empty for UT
    std::string Abreviation; // "CET", at the middle of the day
    std::string NomLieu;  // "Paris", empty for coordinates only
};

// The legal time's offset at an instant (hours).
double DecalageAu(const PresentationAlmanach& p, double jj);

// "06:03": the time of day at the offset, rounded to the minute; "24:00" when that rounding
// would carry an instant of one day (to the second) into the next.
std::string HeureMinute(double jj, double decalageHeures);

// "2024-03-20T06:03:12Z" in UT (offset 0), "2024-03-20T07:03:12+01:00" otherwise; to the second.
std::string InstantISO(double jj, double decalageHeures, bool utc);

// "2024-03-20": the calendar date of an instant at the offset.
std::string DateISO(double jj, double decalageHeures);

// "12 h 14 min".
std::string TexteDuree(double heures);

enum class TypeEvenement { Lever, Passage, Coucher, DebutCrepuscule, FinCrepuscule };

// The words of an empty list: "toujours levé", "jamais levée", "pas de lever ce jour", "Soleil
// jamais sous −18°"... for the body (the Sun for the twilights, at `hauteur`).
std::string MotsAbsence(CorpsAlmanach corps, TypeEvenement type, Absence raison,
                        double hauteur = 0);

// "toujours_au_dessus", "toujours_au_dessous", "pas_ce_jour"; empty for Aucune.
const char* CodeAbsence(Absence raison);

// The readable table of one day, in French, lines ending with '\n'.
std::string TableauAlmanach(const Almanach& a, const PresentationAlmanach& p);

// One JSON object on one line (no newline at its end).
std::string JsonAlmanach(const Almanach& a, const PresentationAlmanach& p);

} // namespace kalven
