// The three transforms that place a point relative to the observer, who stands at the centre of
// the globe view (Phi, Lambda; Lambda west positive).
#pragma once

#include "astro/ephemerides.h"

namespace kalven {

struct Distance {
    double AngleHoraire = 0;  // degrees, [-180, 180)
    double DistZenithale = 0; // degrees, [0, 180]
};

// Angular distance from the place (latitude Phi) of a point of declination or latitude Delta at
// the hour angle H (degrees, reduced or not), degrees in [0, 180].
double DistanceZenithale(double Phi, double Delta, double H);

// Azimuth from the south, westward positive, in [0, 360), of the same point at the zenith
// distance z already computed. At the zenith or the nadir (sin z = 0) it has no meaning and
// the division leaves no number: the caller decides what stands for it.
double AngleAzimut(double Phi, double Delta, double H, double DistZenithale);

// Greenwich sidereal time of the instant, hours: the time at 0 h plus the decimal hour in
// sidereal measure, one turn at most taken off or added (it may stay beyond 24 h after a long
// animation; the angles derived from it are reduced by their users).
double TempsSideralInstant(double TempsSideral0, double HeureDecimale);

// Hour angle, zenith distance and azimuth of the current object (Alpha hours, Delta degrees)
// at the place; also gives the sidereal time of the instant and the local sidereal angle.
void CoordonneesHorizontales(ObjetCourant& objet, double Phi, double Lambda, double TempsSideral0,
                             double HeureDecimale, double& TempsSideral, double& AngleSideral);

// Angular distance from the centre of the view of a point of the Earth given by its latitude
// (Delta) and its west longitude divided by 15 (Alpha). The caller plots and lists it.
Distance DistanceAuCentre(double Alpha, double Delta, double Phi, double Lambda);

// The same for a point given by its hour angle from the centre, in hours (Alpha), and Delta.
Distance DistanceAuCentreHoraire(double Alpha, double Delta, double Phi);

} // namespace kalven
