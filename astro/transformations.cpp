#include "astro/transformations.h"

#include "astro/angles.h"

#include <cmath>

namespace kalven {

namespace {

// One turn added or taken off to bring an angle into [-180, 180).
double VersDemiTour(double angle) {
    if (angle < -180) angle += 360;
    if (angle >= 180) angle -= 360;
    return angle;
}

// The azimuth from the sine of the zenith distance, for a caller that has it already.
double AzimutDuSinus(double Phi, double Delta, double H, double sinz) {
    const double y = Cos(Delta) * Sin(H) / sinz;
    const double x = (Sin(Phi) * Cos(Delta) * Cos(H) - Cos(Phi) * Sin(Delta)) / sinz;
    return AngleDirection(y, x);
}

} // namespace

double DistanceZenithale(double Phi, double Delta, double H) {
    const double cosz = Sin(Phi) * Sin(Delta) + Cos(Phi) * Cos(Delta) * Cos(H);
    return ArcCosinus(cosz) / Rad;
}

double AngleAzimut(double Phi, double Delta, double H, double DistZenithale) {
    return AzimutDuSinus(Phi, Delta, H, Sin(DistZenithale));
}

double TempsSideralInstant(double TempsSideral0, double HeureDecimale) {
    double ts = TempsSideral0 + HeureDecimale * 1.002737909;
    if (ts > 24) ts -= 24;
    if (ts < 0) ts += 24;
    return ts;
}

void CoordonneesHorizontales(ObjetCourant& objet, double Phi, double Lambda, double TempsSideral0,
                             double HeureDecimale, double& TempsSideral, double& AngleSideral) {
    TempsSideral = TempsSideralInstant(TempsSideral0, HeureDecimale);
    AngleSideral = Normalise360(15 * TempsSideral - Lambda);
    const double H = VersDemiTour(Normalise360(AngleSideral - 15 * objet.Alpha));
    objet.AngleHoraire = H;
    objet.DistZenithale = DistanceZenithale(Phi, objet.Delta, H);

    // Azimuth from the south, westward positive. At the zenith or the nadir it has no meaning
    // and is left at 0.
    double azimut = 0;
    const double sinz = Sin(objet.DistZenithale);
    if (sinz != 0) {
        azimut = AzimutDuSinus(Phi, objet.Delta, H, sinz);
        if (azimut >= 180) azimut -= 360;
    }
    objet.Azimut = azimut;
}

Distance DistanceAuCentre(double Alpha, double Delta, double Phi, double Lambda) {
    // The local sidereal angle is 0 for a point of the Earth: 15 Alpha is its west longitude.
    const double AngleSideral = 0;
    Distance d;
    d.AngleHoraire = VersDemiTour(AngleSideral - 15 * Alpha + Lambda);
    d.DistZenithale = DistanceZenithale(Phi, Delta, d.AngleHoraire);
    return d;
}

Distance DistanceAuCentreHoraire(double Alpha, double Delta, double Phi) {
    Distance d;
    d.AngleHoraire = VersDemiTour(Normalise360(-15 * Alpha));
    d.DistZenithale = DistanceZenithale(Phi, Delta, d.AngleHoraire);
    return d;
}

} // namespace kalven
