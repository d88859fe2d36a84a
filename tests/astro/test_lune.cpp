#include "astro/lune.h"

#include "passe_essai.h"

#include <gtest/gtest.h>

namespace kalven {
namespace {

// The values below are the program's own output on the dates named, checked against ERFA's
// eraMoon98 for 2000 January 1 at 12 h (right ascension 14.8296 h, declination -10.8976 degrees,
// distance 402,445 km) and against the lunar eclipse of 2000 January 21 and the new moon of
// 2000 January 6 for the phase. Tolerances: half a unit of the last digit quoted.

TEST(Lune, Le1erJanvier2000A12h) {
    Ephemerides e;
    const TextesPasse t = CalculEphemerides(essai::Entree("1", "1", "2000", "12", "0", 0, 0), e);
    EXPECT_NEAR(e.Lune.LongLune, 223.3177, 0.00005);
    EXPECT_NEAR(e.Lune.LatitudeLune, 5.1713, 0.00005);
    EXPECT_NEAR(e.Lune.ParallaxeLune, 0.907905, 0.0000005);
    EXPECT_NEAR(e.Lune.ParallaxeLuneSec, 3268.5, 0.05);
    EXPECT_NEAR(e.Lune.DistanceLuneKm, 402527, 0.5);
    EXPECT_NEAR(e.Lune.AlphaLune, 14.8298, 0.00005);
    EXPECT_NEAR(e.Lune.DeltaLune, -10.8984, 0.00005);
    EXPECT_NEAR(e.Lune.InclinaisonLune, 5.2327, 0.00005);
    EXPECT_NEAR(e.Lune.VitesseLatLune, -0.006575, 0.0000005);
    EXPECT_NEAR(e.Lune.VitesseDeclLune, -552.1, 0.05);
    EXPECT_NEAR(e.Lune.AnglePhase, 122.669, 0.0005);
    EXPECT_NEAR(e.Lune.PhaseLune, 23.011, 0.0005);

    EXPECT_EQ(e.Lune.PerigeeApogee, "APOGEE");
    EXPECT_EQ(e.Lune.SigneZodiaque, "Balance  AIR ");
    EXPECT_EQ(e.Lune.PlantationSemis, "PLANTATION");
    EXPECT_EQ(e.Lune.IndicNoeud, "");
    ASSERT_TRUE(t.NoeudVisible);
    EXPECT_FALSE(*t.NoeudVisible); // far from a node
    EXPECT_FALSE(t.Noeud);
    EXPECT_FALSE(t.DateNoeud);
    ASSERT_TRUE(t.LigneLune);
    // 23.01, " %  ", 402,527, " kms ", APOGEE, "  ", no node text, 5.17°, "  ", PLANTATION,
    // "  ", the constellation.
    EXPECT_EQ(*t.LigneLune, "23.01 %  402,527 kms APOGEE  5.17°  PLANTATION  Balance  AIR ");
    ASSERT_TRUE(t.LignePhase);
    EXPECT_EQ(*t.LignePhase, "23.01 %  ->"); // the first pass compares with 0: waxing
    EXPECT_EQ(e.Lune.PhaseLunePrecedente, e.Lune.PhaseLune);
}

TEST(Lune, EclipseDu21Janvier2000) {
    EntreePasse entree = essai::Entree("21", "1", "2000", "4", "44", 0, 0);
    entree.DateImage = "[date]";
    Ephemerides e;
    const TextesPasse t = CalculEphemerides(entree, e);
    EXPECT_NEAR(e.Lune.PhaseLune, 99.999, 0.0005);
    EXPECT_NEAR(e.Lune.LatitudeLune, -0.2972, 0.00005);
    EXPECT_NEAR(e.Lune.VitesseLatLuneJour, 1.365, 0.0005);
    EXPECT_NEAR(e.Lune.ParallaxeLuneSec, 3640.4, 0.05);
    EXPECT_NEAR(e.Lune.AlphaLune, 8.1733, 0.00005);
    EXPECT_EQ(e.Lune.SigneZodiaque, "Cancer  EAU");
    EXPECT_EQ(e.Lune.PerigeeApogee, "PERIGEE");
    EXPECT_EQ(e.Lune.IndicNoeud, " !!! NOEUD +"); // ascending node

    ASSERT_TRUE(t.LigneLune && t.Noeud && t.NoeudVisible && t.LignePhase);
    // 100.00, " %  ", 361,402, " kms ", PERIGEE, "  ", " !!! NOEUD +", -.30°, "  ",
    // PLANTATION, "  ", Cancer  EAU.
    EXPECT_EQ(*t.LigneLune,
              "100.00 %  361,402 kms PERIGEE   !!! NOEUD +-.30°  PLANTATION  Cancer  EAU");
    EXPECT_EQ(*t.Noeud, "Noeud Lunaire -0.297 °");
    EXPECT_TRUE(*t.NoeudVisible);
    EXPECT_EQ(*t.LignePhase, "Pleine Lune  [date]");
    // Without an animation step no crossing is predicted: the node-date label keeps its caption.
    EXPECT_FALSE(t.DateNoeud);
}

TEST(Lune, NouvelleLuneDu6Janvier2000) {
    Ephemerides e;
    const TextesPasse t = CalculEphemerides(essai::Entree("6", "1", "2000", "18", "14", 0, 0), e);
    EXPECT_NEAR(e.Lune.PhaseLune, 0.020, 0.0005);
    ASSERT_TRUE(t.LignePhase);
    EXPECT_EQ(*t.LignePhase, "Nouvelle Lune  "); // no animation: the date-time text is empty
}

TEST(Lune, LigneDePhaseAuxBornes) {
    struct Cas {
        double phase, precedente;
        const char* ligne;
    };
    const Cas cas[] = {
        {0.999, 0, "Nouvelle Lune  T7"},
        {1, 0, "01.00 %  ->"},
        {1, 2, "01.00 %  <-"},
        {48, 40, "48.00 %  ->"},
        {48.001, 40, "Premier Quartier   T7"},
        {50, 60, "Dernier Quartier   T7"},
        {50, 50, "Premier Quartier   T7"}, // equal counts as waxing
        {52, 50, "Premier Quartier   T7"},
        {52, 53, "Dernier Quartier   T7"},
        {52.001, 53, "52.00 %  <-"},
        {98, 97, "98.00 %  ->"},
        {98, 99, "98.00 %  <-"},
        {98.001, 97, "Pleine Lune  T7"},
        {100, 100, "Pleine Lune  T7"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(LignePhase(c.phase, c.precedente, "T7"), c.ligne)
            << c.phase << " after " << c.precedente;
}

TEST(Lune, ConstellationParAscensionDroite) {
    struct Cas {
        double alpha;
        const char* signe;
    };
    const Cas cas[] = {
        {0, "Poissons  EAU"},     {1.75, "Poissons  EAU"},      {1.76, "Bélier  FEU"},
        {3.33, "Bélier  FEU"},    {3.34, "Taureau  TERRE"},     {5.92, "Taureau  TERRE"},
        {5.93, "Gémeaux  AIR"},   {7.88, "Gémeaux  AIR"},       {7.89, "Cancer  EAU"},
        {9.33, "Cancer  EAU"},    {9.34, "Lion  FEU "},         {11.59, "Lion  FEU "},
        {11.6, "Vierge  TERRE "}, {14.25, "Vierge  TERRE "},    {14.26, "Balance  AIR "},
        {15.83, "Balance  AIR "}, {15.84, "Scorpion  EAU"},     {17, "Scorpion  EAU"},
        {17.01, "Ophiucus  ?"},   {17.73, "Ophiucus  ?"},       {17.74, "Sagittaire  FEU"},
        {20, "Sagittaire  FEU"},  {20.01, "Capricorne  TERRE"}, {21.85, "Capricorne  TERRE"},
        {21.86, "Verseau  AIR"},  {23.5, "Verseau  AIR"},       {23.51, "Poissons  EAU"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(SigneZodiaque(c.alpha), c.signe) << c.alpha;
}

TEST(Lune, PerigeeEtApogee) {
    EXPECT_EQ(PerigeeApogee(3582), "PERIGEE");
    EXPECT_EQ(PerigeeApogee(3581.99), "");
    EXPECT_EQ(PerigeeApogee(3280), "");
    EXPECT_EQ(PerigeeApogee(3279.99), "APOGEE");
}

// A Moon near its node, for the node texts.
PositionLune PresDuNoeud(double beta, double vitesseLat) {
    PositionLune l;
    l.LatitudeLune = beta;
    l.VitesseLatLune = vitesseLat;
    l.VitesseLatLuneJour = 24 * vitesseLat;
    l.PhaseLune = 50;
    l.DistanceLuneKm = 384400;
    l.ParallaxeLuneSec = 3422;
    l.AlphaLune = 12;
    l.VitesseDeclLune = 10;
    return l;
}

TEST(Lune, DateDuNoeudDansLePasDAnimation) {
    struct Cas {
        double beta, vitesse, pas;
        bool dateEcrite;
    };
    const Cas cas[] = {
        {0.25, 0.0625, 4, true}, // crossed exactly at the end of the step
        {0.25, 0.0625, 3.99, false},
        {-0.25, 0.0625, -4, true}, // the sizes are compared
        {0.25, -0.0625, 4, true},
        {0, 0.0625, 0, true}, // without a step, only on the node itself
        {1e-9, 0.0625, 0, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.beta << " " << c.vitesse << " " << c.pas);
        const TextesLune t = TextesDeLaLune(PresDuNoeud(c.beta, c.vitesse), 0, c.pas, "T7");
        EXPECT_TRUE(t.NoeudVisible);
        EXPECT_EQ(t.DateNoeud.has_value(), c.dateEcrite);
        if (c.dateEcrite) {
            EXPECT_EQ(*t.DateNoeud, "Noeud Lunaire T7");
        }
    }
}

TEST(Lune, SensDuNoeudEtLimiteDuDemiDegre) {
    TextesLune t = TextesDeLaLune(PresDuNoeud(0.4999, -0.01), 60, 1, "");
    EXPECT_TRUE(t.NoeudVisible);
    EXPECT_EQ(t.IndicNoeud, " !!! NOEUD - ");
    EXPECT_EQ(*t.Noeud, "Noeud Lunaire 0.500 °");
    EXPECT_EQ(t.PlantationSemis, "SEMIS");
    EXPECT_EQ(t.LigneLune, "50.00 %  384,400 kms    !!! NOEUD - .50°  SEMIS  Vierge  TERRE ");
    EXPECT_EQ(t.LignePhase, "Dernier Quartier   ");

    t = TextesDeLaLune(PresDuNoeud(0.5, 0.01), 0, 1, "");
    EXPECT_FALSE(t.NoeudVisible);
    EXPECT_FALSE(t.Noeud);
    EXPECT_FALSE(t.DateNoeud);
    EXPECT_EQ(t.IndicNoeud, "");

    // Just south of the ecliptic, climbing: the sign of the latitude stays, "+-.00°".
    t = TextesDeLaLune(PresDuNoeud(-0.004, 0.01), 0, 1, "");
    EXPECT_EQ(t.IndicNoeud, " !!! NOEUD +");
    EXPECT_EQ(*t.Noeud, "Noeud Lunaire -0.004 °");
    EXPECT_EQ(t.LigneLune, "50.00 %  384,400 kms    !!! NOEUD +-.00°  SEMIS  Vierge  TERRE ");
    // On the ecliptic itself, no sign.
    t = TextesDeLaLune(PresDuNoeud(-0.0, 0.01), 0, 1, "");
    EXPECT_EQ(t.LigneLune, "50.00 %  384,400 kms    !!! NOEUD +.00°  SEMIS  Vierge  TERRE ");

    PositionLune l = PresDuNoeud(-0.3, 0.01);
    l.VitesseDeclLune = 0; // not descending: sowing
    EXPECT_EQ(TextesDeLaLune(l, 0, 1, "").PlantationSemis, "SEMIS");
    l.VitesseDeclLune = -1e-9;
    EXPECT_EQ(TextesDeLaLune(l, 0, 1, "").PlantationSemis, "PLANTATION");
}

} // namespace
} // namespace kalven
