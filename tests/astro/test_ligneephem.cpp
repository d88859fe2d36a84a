// The ephemeris list: Greenwich hour angle, line layout and the seven bodies.
#include "astro/ligneephem.h"

#include "astro/ephemerides.h"
#include "astro/format.h"

#include <gtest/gtest.h>

#include <string>

using namespace kalven;

TEST(AngleHoraireGreenwich, ReductionEnDemiTours) {
    struct Cas {
        double TempsSideral, Alpha, attendu;
    };
    constexpr Cas cas[] = {
        {12, 0, -180},    // exactly half a turn is counted eastward
        {0, 12, -180},    // -180 before reduction: +360 gives 180, then -180
        {11.9, 0, 178.5}, // just short of half a turn
        {0, 0, 0},        // on the Greenwich meridian
        {24, 0, 0},       // a full turn
        {1, 2, -15},      // a body east of Greenwich: negative
        {6, 18, -180},    // -180 exactly
        {20, 2, -90},     // 270 becomes -90
        {18.69713, 18.7518, 15 * 18.69713 - 15 * 18.7518},
        {30, 0, 90},   // a sidereal time beyond a day: 450 - 360
        {50, 0, 30},   // 750, two turns and 30 degrees
        {2406, 3, 45}, // a hundred days into an animation: 36090 - 45, a hundred turns and 45
    };
    for (const Cas& c : cas) {
        EXPECT_NEAR(AngleHoraireGreenwich(c.TempsSideral, c.Alpha), c.attendu, 1e-9)
            << c.TempsSideral << " h, " << c.Alpha << " h";
    }
    // The sidereal angle is taken as 15 × TS − 15 × α, not 15 × (TS − α).
    EXPECT_EQ(AngleHoraireGreenwich(18.69713, 18.7518), 15 * 18.69713 - 15 * 18.7518);
}

TEST(Astres, TableDesCorps) {
    const char* noms[] = {"SOLEIL", "LUNE", "MERCURE", "VENUS", "MARS", "JUPITER", "SATURNE"};
    // Each body reads its own four values: give every value of the seven bodies a distinct
    // number, then read them all back through the table.
    Ephemerides e;
    e.Soleil.AlphaSoleil = 1;
    e.Soleil.DeltaSoleil = 2;
    e.Soleil.AzimutSoleil = 3;
    e.Soleil.DistZenSoleil = 4;
    e.Lune.AlphaLune = 5;
    e.Lune.DeltaLune = 6;
    e.Lune.AzimutLune = 7;
    e.Lune.DistZenLune = 8;
    e.Mercure = {9, 10, 11, 12};
    e.Venus = {13, 14, 15, 16};
    e.Mars = {17, 18, 19, 20};
    e.Jupiter = {21, 22, 23, 24};
    e.Saturne = {25, 26, 27, 28};
    double numero = 1;
    for (size_t i = 0; i < Astres.size(); ++i) {
        const Astre& a = Astres[i];
        EXPECT_EQ(a.Nom, noms[i]);
        EXPECT_EQ(a.Cle, a.Nom.substr(0, 3));
        const bool luminaire = i < 2;
        EXPECT_EQ(a.RayonMarque, luminaire ? 2 : 1) << a.Nom;
        EXPECT_EQ(a.FormatAscension, luminaire ? " 00.00 h" : " 00.0 h") << a.Nom;
        EXPECT_EQ(a.Ecart, i == 0 ? "  " : "     ") << a.Nom;
        const PositionAstre p = a.Position(e);
        for (double valeur : {p.Alpha, p.Delta, p.Azimut, p.DistZenithale})
            EXPECT_EQ(valeur, numero++) << a.Nom;
    }
    EXPECT_EQ(EnTeteListe, "     Az         H     Asc     Delt     ");
}

namespace {

// A pass with chosen values: the Sun at the worked position of 2000 January 1 at 12 h seen
// from latitude 0, longitude 0, and distinct values for the other bodies.
Ephemerides PasseExemple() {
    Ephemerides e;
    e.TempsSideral = 18.7518 - 0.82 / 15;
    e.Soleil.AlphaSoleil = 18.7518;
    e.Soleil.DeltaSoleil = -23.0329;
    e.Soleil.AzimutSoleil = -1.93;
    e.Soleil.DistZenSoleil = 23.0512;
    e.Lune.AlphaLune = 14.8298;
    e.Lune.DeltaLune = -10.8984;
    e.Lune.AzimutLune = 101.25;
    e.Lune.DistZenLune = 120.5;
    e.Mars.Alpha = 22.04;
    e.Mars.Delta = -13.2;
    e.Mars.Azimut = -95.5;
    e.Mars.DistZenithale = 70.04;
    e.Saturne.Alpha = 2.61;
    e.Saturne.Delta = 12.6;
    e.Saturne.Azimut = 179.96;
    e.Saturne.DistZenithale = 5;
    return e;
}

} // namespace

TEST(LigneEphemeride, ColonnesFixes) {
    const Ephemerides e = PasseExemple();
    const auto lignes = LignesListe2(e);
    EXPECT_EQ(lignes[0], "SOL - 001.9°   66.9° :  18.75 h - 23.0 ° - 000.8 °");
    // 15 × 18.69713 − 15 × 14.8298 = 58.0; altitude below the horizon.
    EXPECT_EQ(lignes[1], "LUN  101.3°     - 30.5° :  14.83 h - 10.9 °  058.0 °");
    // Planets: right ascension in tenths; 15 × (18.697 − 22.04) = −50.1.
    EXPECT_EQ(lignes[4], "MAR - 095.5°      20.0° :  22.0 h - 13.2 ° - 050.1 °");
    EXPECT_EQ(lignes[6], "SAT  180.0°      85.0° :  02.6 h  12.6 ° - 118.7 °");
    // A body left at zero everywhere: its hour angle is the sidereal angle, 280.457 - 360.
    EXPECT_EQ(lignes[2], "MER  000.0°      90.0° :  00.0 h  00.0 ° - 079.5 °");
}

TEST(LigneEphemeride, SigneDesValeursArrondiesAZero) {
    // A declination a hair south of the equator and an hour angle a hair east of Greenwich keep
    // their minus sign; the click on the line still reads the hour angle as zero.
    const std::string sud = LigneEphemeride(Astres[0], -0.01, 90.04, 6, -0.04, -0.04);
    EXPECT_EQ(sud, "SOL - 000.0°  - 00.0° :  06.00 h - 00.0 ° - 000.0 °");
    EXPECT_EQ(AngleGreenwichLigne(sud), 0);
    // Exactly zero, or negative zero, has no sign.
    EXPECT_EQ(LigneEphemeride(Astres[0], -0.0, 90, 6, -0.0, 0.0),
              "SOL  000.0°   00.0° :  06.00 h  00.0 °  000.0 °");
}

TEST(LigneEphemeride, EcartCourtDesBoitesAnimees) {
    const Ephemerides e = PasseExemple();
    EXPECT_EQ(LigneEphemeride(Astres[1], e, true),
              "LUN  101.3°  - 30.5° :  14.83 h - 10.9 °  058.0 °");
    // The Sun has the short gap in both forms.
    EXPECT_EQ(LigneEphemeride(Astres[0], e, true), LigneEphemeride(Astres[0], e));
}

TEST(LigneEphemeride, DemiTourEtLectureParLeClic) {
    // An hour angle of exactly 180 is shown as -180, its minus sign before the field's blank.
    const std::string demiTour =
        LigneEphemeride(Astres[3], 0, 90, 0, 0, AngleHoraireGreenwich(12, 0));
    ASSERT_GE(demiTour.size(), 10u);
    EXPECT_EQ(demiTour.substr(demiTour.size() - 10), "- 180.0 °");

    // The click on a line reads its key and, from its last nine characters, the hour angle.
    struct Cas {
        double TempsSideral, Alpha, angleLu;
    };
    constexpr Cas cas[] = {{12, 0, -180},   {6, 0, 90},        {18.69713, 18.7518, -0.8},
                           {0, 0.9, -13.5}, {11.99, 0, 179.9}, {0, 23.999, 0}};
    for (const Astre& a : Astres) {
        for (const Cas& c : cas) {
            const double gha = AngleHoraireGreenwich(c.TempsSideral, c.Alpha);
            const std::string ligne = LigneEphemeride(a, -12.5, 100, c.Alpha, -5, gha);
            EXPECT_EQ(CleLigne(ligne), a.Cle);
            EXPECT_DOUBLE_EQ(AngleGreenwichLigne(ligne), c.angleLu) << ligne;
        }
    }
    EXPECT_EQ(AngleGreenwichLigne(""), 0);
    EXPECT_EQ(AngleGreenwichLigne("°°"), 0);
    EXPECT_EQ(CleLigne("SO"), "SO");
}

TEST(LignesListe2, PremierJanvier2000AMidi) {
    // 2000 January 1 at 12 h UT, seen from latitude 0, longitude 0. Worked values: the Sun at
    // azimuth -1.93°, zenith distance 23.05°, 18.7518 h, -23.0329°, hour angle -0.82°; the
    // Moon at 14.8298 h, -10.8984°.
    EntreePasse entree;
    entree.Jour = "1";
    entree.Mois = "1";
    entree.Annee = "2000";
    entree.Heure = "12";
    entree.Minute = "0";
    entree.Phi = 0;
    entree.Lambda = 0;
    Ephemerides e;
    CalculEphemerides(entree, e);
    const auto lignes = LignesListe2(e);

    const std::string& sol = lignes[0];
    const std::string debut = "SOL - 001.9°  ";
    ASSERT_EQ(sol.substr(0, debut.size()), debut) << sol;
    // Altitude 90 - 23.05 = 66.95, within the rounding of the worked distance.
    const size_t deuxPoints = sol.find(" : ");
    ASSERT_NE(deuxPoints, std::string::npos) << sol;
    EXPECT_NEAR(Val(sol.substr(debut.size(), deuxPoints - debut.size())), 66.95, 0.06) << sol;
    EXPECT_EQ(sol.substr(deuxPoints), " :  18.75 h - 23.0 ° - 000.8 °");
    EXPECT_NEAR(AngleHoraireGreenwich(e.TempsSideral, e.Soleil.AlphaSoleil), -0.82, 0.01);

    const std::string& lun = lignes[1];
    EXPECT_EQ(lun.substr(0, 4), "LUN ");
    ASSERT_NE(lun.find(" : "), std::string::npos) << lun;
    EXPECT_EQ(lun.substr(lun.find(" : ")), " :  14.83 h - 10.9 °  058.0 °");

    // Every line reads back its own key and hour angle, as a click on the list does.
    for (size_t i = 0; i < lignes.size(); ++i) {
        EXPECT_EQ(CleLigne(lignes[i]), Astres[i].Cle);
        const double gha = AngleHoraireGreenwich(e.TempsSideral, Astres[i].Position(e).Alpha);
        EXPECT_NEAR(AngleGreenwichLigne(lignes[i]), gha, 0.05 + 1e-9) << lignes[i];
    }
}
