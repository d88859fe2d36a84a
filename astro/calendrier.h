// The calendar side of the ephemeris pass: the Julian day of a date and its inverse, the local
// mean time, the animated date displays and the sidereal time at 0 h.
#pragma once

#include <string>

namespace kalven {

// The instant read from the five date and time boxes (texts that do not begin with a number
// count as 0). HeureDecimale adds the animation's hours and is not reduced below 24.
struct Instant {
    double Jour = 0, Mois = 0, Annee = 0, Heure = 0, Minut = 0;
    double HeureDecimale = 0;
};

Instant LireInstant(const std::string& Texte1, const std::string& Texte2, const std::string& Texte3,
                    const std::string& Texte4, const std::string& Texte5, double DecalageHeures);

// A zero day or month leaves the previous results in place.
inline bool DateIncomplete(const Instant& i) {
    return i.Jour == 0 || i.Mois == 0;
}

// Local mean time at the west longitude Lambda, brought into [0, 24] (24 itself stays 24).
double HeureLocaleMoyenne(double HeureDecimale, double Lambda);

// A decimal hour cut into whole hours, minutes and seconds. The minutes are counted in one
// total, INT(hours x 60) with a nanominute of slack, so that a time typed in whole minutes
// (1:04 is 1.0666... hours, a hair under 64 minutes in binary) keeps its minute; a negative
// hour counts its minutes up from the hour below it, as the floor does. The seconds are what is
// left of the minute, rounded half to even: 60 appears only where they truly round up, and is not
// carried.
struct Horaire {
    double Heure = 0, Minute = 0, Seconde = 0;
};
Horaire Decouper(double heures);

// The local-time label: two-digit hours, "h ", two-digit minutes, "mn ".
std::string TexteHeureLocale(double HeureLocale);

// Julian day of a date (Gregorian from 1582 October 15, Julian before) and hours of the day.
// Astronomical year numbering; the day may carry a fraction.
double DateVersJourJulien(double jour, double mois, double annee, double heures);

// Calendar date of a Julian day, with the clock of the animated displays taken from the
// decimal hour of the pass (not from the fraction of the Julian day).
struct DateCalendrier {
    double Jour = 0, Mois = 0, Annee = 0; // JourCalendrier, MoisCalendrier, AnneeCalendrier
    double Heure = 0, Minute = 0, Seconde = 0;
};

DateCalendrier JourJulienVersDate(double JourJulien, double HeureDecimale);

// The date label shown during an animation: "05 / 03 / 1999 à : 07 h 04 mn ".
std::string TexteDateEtiquette(const DateCalendrier& d);
// The date-time box on the globe picture: "05/03/1999 à:07 h 04 mn 09".
std::string TexteDateImage(const DateCalendrier& d);

// Greenwich mean sidereal time at 0 h UT of the given date, hours in [0, 24); a day with a
// fraction gives the sidereal time at that fraction of the day.
double TempsSideralMoyen0(double jour, double mois, double annee);

// The equation of the equinoxes in hours: what turns the mean sidereal time into the apparent
// one, from the nutation in longitude (arc seconds) and the obliquity (degrees).
double EquationEquinoxes(double Nutation, double Obliquite);

// Two-digit field of the date texts; a value that is not a number shows as 00.
std::string DeuxChiffres(double valeur);

// Rounds to the nearest whole number, a half going to the even neighbour.
double ArrondiPair(double x);

} // namespace kalven
