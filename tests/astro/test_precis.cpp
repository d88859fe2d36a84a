#include "astro/calendrier.h"
#include "astro/deltat.h"
#include "astro/lune.h"
#include "astro/moteurprecis.h"
#include "astro/planetes.h"
#include "astro/soleil.h"
#include "ecart_essai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kalven {
namespace {

using essai::EcartSecondes;

double Heures(double h, double m, double s) {
    return h + m / 60 + s / 3600;
}
double Degres(double signe, double d, double m, double s) {
    return signe * (d + m / 60 + s / 3600);
}

// The precise pass at an instant of dynamical time (the worked examples are given in TD).
ResultatPrecis EnTempsDynamique(double jourJulienTD) {
    const double dt = DeltaT(jourJulienTD);
    return CalculPrecis(jourJulienTD - dt / 86400, dt);
}

// The historical values of ΔT tabulated by Espenak and Meeus beside their expressions (Five
// Millennium Canon of Solar Eclipses, NASA TP-2006-214141, table of ΔT), at the start of each
// year; the tolerance is the rounding of the table (10 s before 1600, 1 s to 1900, 0.1 s after)
// plus what the fit leaves, which grows with the uncertainty of the old values.
TEST(DeltaT, SuitLaTableHistoriqueDEspenakEtMeeus) {
    struct Cas {
        double annee, valeur, tolerance;
    };
    const Cas cas[] = {
        {-500, 17190, 20},  {0, 10580, 10},     {500, 5710, 10},    {1000, 1570, 10},
        {1500, 200, 5},     {1600, 120, 0.6},   {1700, 9, 0.6},     {1750, 13, 0.6},
        {1800, 14, 0.6},    {1850, 7, 0.6},     {1900, -3, 0.6},    {1950, 29.1, 0.15},
        {1955, 31.1, 0.15}, {1960, 33.2, 0.15}, {1965, 35.7, 0.15}, {1970, 40.2, 0.15},
        {1975, 45.5, 0.15}, {1980, 50.5, 0.15}, {1985, 54.3, 0.15}, {1990, 56.9, 0.15},
        {1995, 60.8, 0.15}, {2000, 63.8, 0.15}, {2005, 64.7, 0.15},
    };
    for (const Cas& c : cas)
        EXPECT_NEAR(DeltaTAnnee(c.annee), c.valeur, c.tolerance) << c.annee;
}

// The pieces of the expressions join without a step: a wrong coefficient in any of them shows
// as a jump where it meets its neighbour.
TEST(DeltaT, LesMorceauxSeRaccordent) {
    const double jonctions[] = {-500, 500,  1600, 1700, 1800, 1860, 1900,
                                1920, 1941, 1961, 1986, 2005, 2050, 2150};
    for (double y : jonctions) {
        const double avant = DeltaTAnnee(std::nextafter(y, -1e9));
        EXPECT_NEAR(DeltaTAnnee(y), avant, 0.3) << y;
    }
    // Far outside the range of the expressions, the long-term parabola: symmetric about 1820.
    EXPECT_NEAR(DeltaTAnnee(1820 - 5000), DeltaTAnnee(1820 + 5000), 1e-6);
    EXPECT_NEAR(DeltaTAnnee(1820 + 5000), -20 + 32 * 50 * 50, 1e-6);
}

// Meeus, Astronomical Algorithms, 2nd ed., example 10.a: 1977 February 18, ΔT = +48 s (read
// from his table to the second). The decimal year comes from the Julian day.
TEST(DeltaT, ALaDateDUnJourJulien) {
    EXPECT_NEAR(DeltaT(DateVersJourJulien(18, 2, 1977, 0)), 48, 0.6);
    EXPECT_DOUBLE_EQ(AnneeDecimale(DateVersJourJulien(1, 1, 2000, 0)), 2000);
    EXPECT_TRUE(std::isnan(DeltaTAnnee(std::numeric_limits<double>::quiet_NaN())));
}

// Worked examples of Meeus, Astronomical Algorithms, 2nd ed. (Willmann-Bell, 1998); every
// place is apparent, geocentric, true equator and equinox of date.
// - example 25.b, the Sun, 1992 October 13 at 0 h TD, from the full VSOP87:
//   α = 13h13m30.749s, δ = −7°47′01.74″; tolerance 1″ (the Earth's series follow VSOP87 to
//   milliarcseconds; what is left is the nutation and aberration models against his);
// - example 47.a, the Moon, 1992 April 12 at 0 h TD: α = 134.688470°, δ = +13.768368°,
//   distance 368 409.7 km, parallax 0.991990°; tolerance 2″, 1 km, 0.00001°;
// - example 33.a, Venus, 1992 December 20 at 0 h TD: α = 21h04m41.454s, δ = −18°53′16.84″;
//   tolerance 3″.
TEST(MoteurPrecis, ExemplesResolusDeMeeus) {
    const ResultatPrecis soleil = EnTempsDynamique(2448908.5);
    EXPECT_LT(EcartSecondes(soleil.Soleil.Alpha, soleil.Soleil.Delta, Heures(13, 13, 30.749),
                            Degres(-1, 7, 47, 1.74)),
              1);

    const ResultatPrecis lune = EnTempsDynamique(2448724.5);
    EXPECT_LT(EcartSecondes(lune.Lune.Alpha, lune.Lune.Delta, 134.688470 / 15, 13.768368), 2);
    EXPECT_NEAR(lune.DistanceLuneKm, 368409.7, 1);
    EXPECT_NEAR(lune.ParallaxeLune, 0.991990, 0.00001);

    const ResultatPrecis venus = EnTempsDynamique(2448976.5);
    EXPECT_LT(EcartSecondes(venus.Planetes[Venus].Alpha, venus.Planetes[Venus].Delta,
                            Heures(21, 4, 41.454), Degres(-1, 18, 53, 16.84)),
              3);
}

// Meeus, Astronomical Algorithms, 2nd ed., example 12.a with the nutation of example 22.a:
// apparent sidereal time at Greenwich, 1987 April 10 at 0 h UT, 13h10m46.1351s; tolerance
// 0.01 s of time (the IAU 2000 models differ from his by a few milliseconds).
TEST(MoteurPrecis, TempsSideralApparent) {
    const ResultatPrecis r = CalculPrecis(DateVersJourJulien(10, 4, 1987, 0));
    EXPECT_NEAR(r.TempsSideral * 3600, Heures(13, 10, 46.1351) * 3600, 0.01);
    EXPECT_GE(r.TempsSideral, 0);
    EXPECT_LT(r.TempsSideral, 24);
}

// Against the classical series at instants across 1900–2100: each body must be where the
// classical engine puts it, within that engine's own error (a minute or two for the Sun and the
// Moon, up to 48′ for Saturn). A body swapped for another, or a wrong frame, is off by degrees.
TEST(MoteurPrecis, ProcheDuMoteurClassique) {
    const double instants[] = {2415020.5, 2421000.25, 2433282.5,   2440000.75,
                               2451545.0, 2455000.5,  2462000.125, 2488069.5};
    for (double jd : instants) {
        SCOPED_TRACE(jd);
        const ResultatPrecis r = CalculPrecis(jd);
        ASSERT_TRUE(r.Valide);
        const PositionSoleil s = CalculSoleil((jd - 2415020) / 36525);
        EXPECT_LT(EcartSecondes(r.Soleil.Alpha, r.Soleil.Delta, s.AlphaSoleil, s.DeltaSoleil), 90);
        EXPECT_NEAR(r.RayonSoleil, s.RayonSoleil, 0.0001);
        EXPECT_NEAR(r.ParallaxeSoleil, ParallaxeSoleil(s.RayonSoleil), 1e-7);

        const PositionLune l = CalculLune((jd - 2415020) / 36525, s.AnomalieSoleil, s.LongSoleil,
                                          s.Obliquite, ParallaxeSoleil(s.RayonSoleil));
        EXPECT_LT(EcartSecondes(r.Lune.Alpha, r.Lune.Delta, l.AlphaLune, l.DeltaLune), 300);
        EXPECT_NEAR(r.DistanceLuneKm, l.DistanceLuneKm, 1000); // five parallax terms

        // The classical planets are an hour late: seen from here, the precise places an hour on.
        const ResultatPrecis plus1h = CalculPrecis(jd + 1.0 / 24);
        const VecteurSoleil v =
            SoleilPourPlanetes(s.LongSoleil, s.RayonSoleil, s.MouvHoraireSoleil);
        for (int p = 0; p < NombrePlanetes; ++p) {
            const PositionPlanete c =
                CalculPlanete(ElementsPlanetes[p], JoursPlanetes(jd - 2415384.5), v, s.Obliquite);
            EXPECT_LT(
                EcartSecondes(plus1h.Planetes[p].Alpha, plus1h.Planetes[p].Delta, c.Alpha, c.Delta),
                3600)
                << ElementsPlanetes[p].Nom;
        }
        for (const PlaceApparente& p : r.Planetes) {
            EXPECT_GE(p.Alpha, 0);
            EXPECT_LT(p.Alpha, 24);
        }
    }
}

// The apparent place moves smoothly: one minute of time moves the Moon by about half a minute
// of arc and the Sun by a few arc seconds, with no jump from ΔT or the light time.
TEST(MoteurPrecis, ContinuDUneMinuteALAutre) {
    const double jd = 2458849.5; // 2020 January 1
    for (int k = 0; k < 60; ++k) {
        const ResultatPrecis a = CalculPrecis(jd + k * 0.37);
        const ResultatPrecis b = CalculPrecis(jd + k * 0.37 + 1.0 / 1440);
        const double lune = EcartSecondes(a.Lune.Alpha, a.Lune.Delta, b.Lune.Alpha, b.Lune.Delta);
        EXPECT_GT(lune, 20);
        EXPECT_LT(lune, 45);
        EXPECT_LT(EcartSecondes(a.Soleil.Alpha, a.Soleil.Delta, b.Soleil.Alpha, b.Soleil.Delta), 3);
        // Sidereal time runs 1.0027379 times faster than the clock.
        double pas = (b.TempsSideral - a.TempsSideral) * 3600;
        if (pas < 0) pas += 24 * 3600;
        EXPECT_NEAR(pas, 60 * 1.0027379, 0.001);
    }
}

// An instant that is not a number, or so far away that the series break down, says so instead
// of handing back numbers that are not numbers.
TEST(MoteurPrecis, InstantsAbsurdes) {
    const double absurdes[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), 1e12, -1e12};
    for (double jd : absurdes)
        EXPECT_FALSE(CalculPrecis(jd).Valide) << jd;
    // Far from our era but still finite: the series keep giving places, if less exact ones.
    const double lointains[] = {0, 1e6, 5373484.5};
    for (double jd : lointains)
        EXPECT_TRUE(CalculPrecis(jd).Valide) << jd;
}

} // namespace
} // namespace kalven
