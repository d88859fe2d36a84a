#include "astro/moteurprecis.h"

#include "astro/deltat.h"

#include <cmath>
#include <erfa.h>
#include <erfam.h>

namespace kalven {

namespace {

// Light time for one astronomical unit, in days.
constexpr double TempsLumiereUA = ERFA_AULT / ERFA_DAYSEC;

// Earth radius, in km and in astronomical units, of the classical parallaxes.
constexpr double RayonTerreKm = 6378.144;
constexpr double RayonTerreUA = 0.00004252;

// Two-part Julian dates keep the precision of the fraction of the day.
constexpr double OrigineJour = ERFA_DJM0;

// The planets of the classical table in the planetary theory's numbering (3 is the Earth–Moon
// barycentre).
constexpr int NumerosPlanetes[NombrePlanetes] = {1, 2, 4, 5, 6};

double Norme(const double v[3]) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// What every body's apparent place needs at the instant.
struct Observateur {
    double HelioTerre[3];   // heliocentric position of the Earth, au
    double VitesseTerre[3]; // barycentric velocity of the Earth, in units of c
    double DistanceSoleil;  // Sun–Earth, au
    double Bm1;             // sqrt(1 − |v|²)
    double Matrice[3][3];   // mean equator of J2000 to the true equator and equinox of date
};

// The apparent place of a body whose direction from the Earth at the time its light left it
// is `geo` (au, axes of the mean equator of J2000): the annual aberration, then the rotation to
// the true equator and equinox of date.
PlaceApparente Place(Observateur& o, double geo[3]) {
    double unitaire[3], aberre[3], date[3];
    double distance;
    eraPn(geo, &distance, unitaire);
    eraAb(unitaire, o.VitesseTerre, o.DistanceSoleil, o.Bm1, aberre);
    eraRxp(o.Matrice, aberre, date);
    double alpha, delta;
    eraC2s(date, &alpha, &delta);
    return {eraAnp(alpha) * ERFA_DR2D / 15, delta * ERFA_DR2D};
}

ResultatPrecis Calcul(double jourJulienUT, double deltaT, bool planetes);

} // namespace

ResultatPrecis CalculPrecis(double jourJulienUT) {
    return CalculPrecis(jourJulienUT, DeltaT(jourJulienUT));
}

ResultatPrecis CalculPrecis(double jourJulienUT, double deltaT) {
    return Calcul(jourJulienUT, deltaT, true);
}

ResultatPrecis CalculSoleilLunePrecis(double jourJulienUT, double deltaT) {
    return Calcul(jourJulienUT, deltaT, false);
}

namespace {

// IAU 2000B nutation (77 terms, within a milliarcsecond of 2000A over 1995–2050) carries the
// precession-nutation matrix and the equation of the equinoxes: the 1365 terms of 2000A alone
// cost as much again as the whole pass, most of which is the Earth's own series.
ResultatPrecis Calcul(double jourJulienUT, double deltaT, bool planetes) {
    ResultatPrecis r;
    r.DeltaT = deltaT;
    const double ut = jourJulienUT - OrigineJour;
    const double tt = ut + deltaT / ERFA_DAYSEC;

    // Earth orientation: the matrix of date and the apparent sidereal time, one nutation.
    Observateur o;
    double dpsi, deps, epsa, rb[3][3], rp[3][3], rbp[3][3], rn[3][3];
    eraNut00b(OrigineJour, tt, &dpsi, &deps);
    eraPn00(OrigineJour, tt, dpsi, deps, &epsa, rb, rp, rbp, rn, o.Matrice);
    r.TempsSideral =
        eraAnp(eraGmst00(OrigineJour, ut, OrigineJour, tt) + eraEe00(OrigineJour, tt, epsa, dpsi)) *
        ERFA_DR2D / 15;

    // The Earth, heliocentric and barycentric; the velocity of the aberration is the
    // barycentric one. Outside 1900–2100 the series still hold, less closely.
    double helio[2][3], bary[2][3];
    eraEpv00(OrigineJour, tt, helio, bary);
    eraCp(helio[0], o.HelioTerre);
    const double(&vitesseTerre)[3] = helio[1];
    eraSxp(TempsLumiereUA, bary[1], o.VitesseTerre);
    o.DistanceSoleil = Norme(o.HelioTerre);
    o.Bm1 = std::sqrt(1 - eraPm(o.VitesseTerre) * eraPm(o.VitesseTerre));

    // The Sun, opposite the Earth's heliocentric place.
    {
        double geo[3];
        eraSxp(-1, o.HelioTerre, geo);
        r.Soleil = Place(o, geo);
        r.RayonSoleil = o.DistanceSoleil;
        r.ParallaxeSoleil = std::asin(RayonTerreUA / o.DistanceSoleil) * ERFA_DR2D;
    }

    // The Moon, geocentric, where its light left it; the Earth's drift during that time is
    // what the annual aberration then takes back.
    {
        double lune[2][3];
        eraMoon98(OrigineJour, tt, lune);
        const double distance = Norme(lune[0]);
        const double tau = distance * TempsLumiereUA;
        double geo[3];
        for (int k = 0; k < 3; ++k)
            geo[k] = lune[0][k] - (lune[1][k] + vitesseTerre[k]) * tau;
        r.Lune = Place(o, geo);
        r.DistanceLuneKm = distance * ERFA_DAU / 1000;
        r.ParallaxeLune = std::asin(RayonTerreKm / r.DistanceLuneKm) * ERFA_DR2D;
    }

    // The planets where their light left them: the light time from the geometric distance,
    // then the place at that earlier time (a second round would move them by metres).
    for (int p = 0; planetes && p < NombrePlanetes; ++p) {
        double pv[2][3], geo[3];
        eraPlan94(OrigineJour, tt, NumerosPlanetes[p], pv);
        eraPmp(pv[0], o.HelioTerre, geo);
        const double tau = Norme(geo) * TempsLumiereUA;
        eraPlan94(OrigineJour, tt - tau, NumerosPlanetes[p], pv);
        eraPmp(pv[0], o.HelioTerre, geo);
        r.Planetes[p] = Place(o, geo);
    }

    r.Valide = std::isfinite(r.TempsSideral) && std::isfinite(r.DistanceLuneKm) &&
               std::isfinite(r.Soleil.Alpha) && std::isfinite(r.Soleil.Delta) &&
               std::isfinite(r.Lune.Alpha) && std::isfinite(r.Lune.Delta);
    for (const PlaceApparente& p : r.Planetes)
        r.Valide = r.Valide && std::isfinite(p.Alpha) && std::isfinite(p.Delta);
    return r;
}

} // namespace

} // namespace kalven
