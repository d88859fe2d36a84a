#include "astro/calendrier.h"

#include "passe_essai.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalven {
namespace {

struct CasJulien {
    double jour, mois, annee, heures;
    double jj;
};

TEST(Calendrier, JourJulienEtRetour) {
    // Julian days by their definition (JD 0 is -4712 January 1 at 12 h of the Julian calendar,
    // JD 2451545.0 the epoch J2000.0); the other dates checked against ERFA's eraCal2jd.
    const CasJulien cas[] = {
        {1, 1, 1900, 0, 2415020.5},   {1, 1, 2000, 12, 2451545.0},
        {15, 10, 1582, 0, 2299160.5}, // first Gregorian day
        {4, 10, 1582, 0, 2299159.5},  // last Julian day, the day before
        {1, 1, -4712, 12, 0},         {31, 12, 1900, 0, 2415384.5}, // the planets' epoch
    };
    for (const CasJulien& c : cas) {
        SCOPED_TRACE(testing::Message() << c.jour << "/" << c.mois << "/" << c.annee);
        const double jj = DateVersJourJulien(c.jour, c.mois, c.annee, c.heures);
        EXPECT_EQ(jj, c.jj); // whole and half days are exact in binary
        const DateCalendrier d = JourJulienVersDate(jj, c.heures);
        EXPECT_EQ(d.Jour, c.jour);
        EXPECT_EQ(d.Mois, c.mois);
        EXPECT_EQ(d.Annee, c.annee);
    }
}

TEST(Calendrier, DatesHorsLimitesEntrentDansLesFormules) {
    // A day of 40 falls 9 days into the next month; an hour of 30 moves into the next day.
    EXPECT_EQ(DateVersJourJulien(40, 1, 2000, 0), DateVersJourJulien(9, 2, 2000, 0));
    EXPECT_EQ(DateVersJourJulien(1, 1, 2000, 30), DateVersJourJulien(2, 1, 2000, 6));
    // Month 14 of 1999 is February 2000.
    EXPECT_EQ(DateVersJourJulien(3, 14, 1999, 0), DateVersJourJulien(3, 2, 2000, 0));
}

TEST(Calendrier, EpoqueDesPlanetes) {
    Ephemerides e;
    CalculEphemerides(essai::Entree("31", "12", "1900", "0", "0"), e);
    EXPECT_EQ(e.JourJulien, 2415384.5);
    EXPECT_EQ(e.JoursEpoque, 0);
}

TEST(Calendrier, TempsSideralAvantNutation) {
    // Meeus's worked example of the sidereal time at 0 h UT on 1987 April 10: 13 h 10 min 46.3 s
    // (Astronomical Algorithms, example 12.a); 2000 January 1 checked against ERFA's eraGmst82
    // (6.66452 h). Tolerance half a unit of the last quoted digit.
    EXPECT_NEAR(TempsSideralMoyen0(10, 4, 1987), 13.1795, 0.00005);
    const double ts = TempsSideralMoyen0(10, 4, 1987);
    const double secondes = (ts - 13) * 3600 - 10 * 60;
    EXPECT_NEAR(secondes, 46.3, 0.05);
    EXPECT_NEAR(TempsSideralMoyen0(1, 1, 2000), 6.6645, 0.00005);
}

struct CasHeureLocale {
    double heureDecimale, lambda;
    double attendu;
    const char* texte;
};

TEST(Calendrier, HeureLocaleMoyenne) {
    const CasHeureLocale cas[] = {
        {9.5, 0, 9.5, "09h 30mn "},     {14, -150, 24, "24h 00mn "}, // 24 itself stays 24
        {0, 15, 23, "23h 00mn "}, // one hour west of Greenwich at 0 h UT
        {48, 0, 24, "24h 00mn "}, // whole days above 24 end on 24
        {-24, 0, 0, "00h 00mn "}, // whole days below 0 end on 0
        {-0.25, 0, 23.75, "23h 45mn "}, {100.5, 0, 4.5, "04h 30mn "},
        {-100.5, 0, 19.5, "19h 30mn "},
    };
    for (const CasHeureLocale& c : cas) {
        SCOPED_TRACE(testing::Message() << c.heureDecimale << " h, Lambda " << c.lambda);
        const double h = HeureLocaleMoyenne(c.heureDecimale, c.lambda);
        EXPECT_DOUBLE_EQ(h, c.attendu);
        EXPECT_FALSE(std::signbit(h));
        EXPECT_EQ(TexteHeureLocale(h), c.texte);
    }
}

TEST(Calendrier, HeureLocaleDUneValeurDemesuree) {
    // Whole days are taken off in one step: a typed 10^15 hours gives an hour of the day.
    const double h = HeureLocaleMoyenne(1e15, 0);
    EXPECT_GE(h, 0);
    EXPECT_LE(h, 24);
    EXPECT_EQ(h, 16); // 10^15 = 16 modulo 24
    const double h300 = HeureLocaleMoyenne(1e300, 0);
    EXPECT_GE(h300, 0);
    EXPECT_LE(h300, 24);
    // Not a number stays so, and its label still has its two fields.
    EXPECT_TRUE(std::isnan(HeureLocaleMoyenne(INFINITY, 0)));
    EXPECT_EQ(TexteHeureLocale(NAN), "00h 00mn ");
}

TEST(Calendrier, AffichagesDeLaDate) {
    // 5 March 1999 at 7 h 04 min 9 s.
    const double heure = 7 + 4.0 / 60 + 9.0 / 3600;
    const DateCalendrier d = JourJulienVersDate(DateVersJourJulien(5, 3, 1999, heure), heure);
    EXPECT_EQ(TexteDateEtiquette(d), "05 / 03 / 1999 à : 07 h 04 mn ");
    EXPECT_EQ(TexteDateImage(d), "05/03/1999 à:07 h 04 mn 09");
}

TEST(Calendrier, AnneeNegativeSansEre) {
    const DateCalendrier d = JourJulienVersDate(DateVersJourJulien(1, 1, -4712, 12), 12);
    EXPECT_EQ(TexteDateEtiquette(d), "01 / 01 / -4712 à : 12 h 00 mn ");
    EXPECT_EQ(TexteDateImage(d), "01/01/-4712 à:12 h 00 mn 00");
}

TEST(Calendrier, SecondesArrondiesAuPairSansReport) {
    // 59.9 s of the minute shows 60 and is not carried into the minutes.
    const double heure = 10 + 59.9 / 3600;
    const DateCalendrier d = JourJulienVersDate(DateVersJourJulien(1, 1, 2000, heure), heure);
    EXPECT_EQ(d.Minute, 0);
    EXPECT_EQ(d.Seconde, 60);
    EXPECT_EQ(TexteDateImage(d), "01/01/2000 à:10 h 00 mn 60");

    const double cas[][2] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {2.4, 2},  {2.6, 3},
                             {-0.5, 0}, {-1.5, -2}, {59.5, 60}, {58.5, 58}};
    for (const auto& c : cas)
        EXPECT_EQ(ArrondiPair(c[0]), c[1]) << c[0];
}

TEST(Calendrier, HeuresDecaleesParLAnimation) {
    struct Cas {
        double decalage;
        const char* etiquette;
        const char* image;
    };
    const Cas cas[] = {
        {24, "02 / 01 / 2000 à : 00 h 00 mn ", "02/01/2000 à:00 h 00 mn 00"},
        {-1, "31 / 12 / 1999 à : 23 h 00 mn ", "31/12/1999 à:23 h 00 mn 00"},
        {24 * 366 + 7.5, "01 / 01 / 2001 à : 07 h 30 mn ", "01/01/2001 à:07 h 30 mn 00"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.decalage);
        EntreePasse entree = essai::Entree("1", "1", "2000", "0", "0");
        entree.DecalageHeures = c.decalage;
        entree.EtatAnimation = 1;
        Ephemerides e;
        const TextesPasse t = CalculEphemerides(entree, e);
        ASSERT_TRUE(t.Date && t.DateImage);
        EXPECT_EQ(*t.Date, c.etiquette);
        EXPECT_EQ(*t.DateImage, c.image);
    }
}

// Times typed in whole minutes keep their minute in every clock of the pass: the local time
// beside "Heure Locale" and the two date displays of an animation frame.
TEST(Calendrier, MinutesEntieresDansLesHorloges) {
    struct Cas {
        const char *jour, *heure, *minute;
        double lambda, decalage;
        const char *etiquette15, *etiquette5, *texte7;
    };
    const Cas cas[] = {
        {"5", "1", "4", 0, 0, "01h 04mn ", "05 / 03 / 2024 à : 01 h 04 mn ",
         "05/03/2024 à:01 h 04 mn 00"},
        {"5", "14", "49", 0, 0, "14h 49mn ", "05 / 03 / 2024 à : 14 h 49 mn ",
         "05/03/2024 à:14 h 49 mn 00"},
        {"5", "14", "49", 37.5, 0, "12h 19mn ", "05 / 03 / 2024 à : 14 h 49 mn ",
         "05/03/2024 à:14 h 49 mn 00"},
        // Two hours back from 1:04: the frame falls on the day before.
        {"5", "1", "4", 0, -2, "23h 04mn ", "04 / 03 / 2024 à : 23 h 04 mn ",
         "04/03/2024 à:23 h 04 mn 00"},
        {"5", "0", "0", 0, -16.0 / 60, "23h 44mn ", "04 / 03 / 2024 à : 23 h 44 mn ",
         "04/03/2024 à:23 h 44 mn 00"},
        // 15 degrees east: local time is an hour ahead, past midnight.
        {"5", "23", "59", -15, 0, "00h 59mn ", "05 / 03 / 2024 à : 23 h 59 mn ",
         "05/03/2024 à:23 h 59 mn 00"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.heure << ":" << c.minute << ", Lambda " << c.lambda
                                        << ", " << c.decalage << " h");
        EntreePasse entree = essai::Entree(c.jour, "3", "2024", c.heure, c.minute, 43, c.lambda);
        entree.DecalageHeures = c.decalage;
        entree.EtatAnimation = 1;
        Ephemerides e;
        const TextesPasse t = CalculEphemerides(entree, e);
        ASSERT_TRUE(t.HeureLocale && t.Date && t.DateImage);
        EXPECT_EQ(*t.HeureLocale, c.etiquette15);
        EXPECT_EQ(*t.Date, c.etiquette5);
        EXPECT_EQ(*t.DateImage, c.texte7);
    }
}

// An animation one minute per frame from 12:00, its hours added one step at a time as the
// frames add them: every frame shows its whole minute and 0 seconds (12:38, not 12:37 and 60).
TEST(Calendrier, MinutesEntieresApresDesPasAnimes) {
    double decalage = 0;
    for (int minute = 1; minute < 60; ++minute) {
        decalage += 1.0 / 60;
        SCOPED_TRACE(minute);
        EntreePasse entree = essai::Entree("1", "1", "2000", "12", "0");
        entree.DecalageHeures = decalage;
        entree.EtatAnimation = 1;
        Ephemerides e;
        const TextesPasse t = CalculEphemerides(entree, e);
        ASSERT_TRUE(t.DateImage && t.HeureLocale);
        const std::string mm = DeuxChiffres(minute);
        EXPECT_EQ(*t.DateImage, "01/01/2000 à:12 h " + mm + " mn 00");
        EXPECT_EQ(*t.HeureLocale, "12h " + mm + "mn ");
    }
}

// The seconds still round half to even, and 60 stays where they truly round up.
TEST(Calendrier, SecondesDuDecoupage) {
    struct Cas {
        double heures, heure, minute, seconde;
    };
    const Cas cas[] = {
        {10 + 59.9 / 3600, 10, 0, 60},
        {10 + 30.5 / 3600, 10, 0, 30}, // 30.5 s to the even 30
        {7 + 4.0 / 60 + 9.0 / 3600, 7, 4, 9},
        {-0.5, -1, 30, 0},
        {2 - 1e-12, 2, 0, 0}, // a hair under a whole minute is that minute
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.heures);
        const Horaire h = Decouper(c.heures);
        EXPECT_EQ(h.Heure, c.heure);
        EXPECT_EQ(h.Minute, c.minute);
        EXPECT_EQ(h.Seconde, c.seconde);
    }
}

TEST(Calendrier, SansAnimationLaDateNEstPasEcrite) {
    EntreePasse entree = essai::Entree("1", "1", "2000", "0", "0");
    entree.DecalageHeures = 24;
    entree.EtatAnimation = 2;
    Ephemerides e;
    const TextesPasse t = CalculEphemerides(entree, e);
    EXPECT_FALSE(t.Date);
    EXPECT_FALSE(t.DateImage);
    EXPECT_TRUE(t.HeureLocale);
    EXPECT_EQ(e.JourCalendrier, 2);
}

} // namespace
} // namespace kalven
