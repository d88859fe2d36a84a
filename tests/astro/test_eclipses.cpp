// The eclipse search against the NASA canons: F. Espenak and J. Meeus, Five Millennium Canon of
// Solar Eclipses: -1999 to +3000 (NASA/TP-2006-214141) and Five Millennium Canon of Lunar
// Eclipses: -1999 to +3000 (NASA/TP-2009-214172), as their catalogues list them
// (eclipse.gsfc.nasa.gov/SEcat5/SE2001-2100.html and LEcat5/LE2001-2100.html, instants in TD
// with the ΔT used). Every eclipse of 2023 April to 2040 November (a full saros and more, so
// every geometry of the cycle: partial, annular, total, hybrid, penumbral, grazing) is checked
// one by one; the 21st century by the canons' counts of each kind.
#include "astro/eclipses.h"

#include "astro/calendrier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <vector>

namespace kalven {
namespace {

struct LigneSolaire {
    int annee, mois, jour, h, m, s, deltaT;
    GenreSolaire genre;
    double gamma, magnitude, latitude, longitudeEst;
};

struct LigneLunaire {
    int annee, mois, jour, h, m, s, deltaT;
    GenreLunaire genre;
    double gamma, magnitudePenombre, magnitudeOmbre;
};

// Solar eclipses: date, TD of greatest eclipse, ΔT (s), kind, gamma, magnitude, latitude, longitude (east positive).
constexpr LigneSolaire Solaires[] = {
    {2023, 4, 20, 4, 17, 56, 73, GenreSolaire::Hybride, -0.3952, 1.0132, -9.6, 125.8},
    {2023, 10, 14, 18, 0, 41, 74, GenreSolaire::Annulaire, 0.3753, 0.9520, 11.4, -83.1},
    {2024, 4, 8, 18, 18, 29, 74, GenreSolaire::Totale, 0.3431, 1.0566, 25.3, -104.1},
    {2024, 10, 2, 18, 46, 13, 74, GenreSolaire::Annulaire, -0.3509, 0.9326, -22.0, -114.5},
    {2025, 3, 29, 10, 48, 36, 75, GenreSolaire::Partielle, 1.0405, 0.9376, 61.1, -77.1},
    {2025, 9, 21, 19, 43, 4, 75, GenreSolaire::Partielle, -1.0651, 0.8550, -60.9, 153.5},
    {2026, 2, 17, 12, 13, 6, 75, GenreSolaire::Annulaire, -0.9743, 0.9630, -64.7, 86.8},
    {2026, 8, 12, 17, 47, 6, 75, GenreSolaire::Totale, 0.8977, 1.0386, 65.2, -25.2},
    {2027, 2, 6, 16, 0, 48, 76, GenreSolaire::Annulaire, -0.2952, 0.9281, -31.3, -48.5},
    {2027, 8, 2, 10, 7, 50, 76, GenreSolaire::Totale, 0.1421, 1.0790, 25.5, 33.2},
    {2028, 1, 26, 15, 8, 59, 76, GenreSolaire::Annulaire, 0.3901, 0.9208, 3.0, -51.5},
    {2028, 7, 22, 2, 56, 40, 77, GenreSolaire::Totale, -0.6056, 1.0560, -15.6, 126.7},
    {2029, 1, 14, 17, 13, 48, 77, GenreSolaire::Partielle, 1.0553, 0.8714, 63.7, -114.2},
    {2029, 6, 12, 4, 6, 13, 77, GenreSolaire::Partielle, 1.2943, 0.4576, 66.8, -66.2},
    {2029, 7, 11, 15, 37, 19, 77, GenreSolaire::Partielle, -1.4191, 0.2303, -64.3, -85.6},
    {2029, 12, 5, 15, 3, 58, 77, GenreSolaire::Partielle, -1.0609, 0.8911, -67.5, 135.7},
    {2030, 6, 1, 6, 29, 13, 78, GenreSolaire::Annulaire, 0.5626, 0.9443, 56.5, 80.1},
    {2030, 11, 25, 6, 51, 37, 78, GenreSolaire::Totale, -0.3867, 1.0468, -43.6, 71.2},
    {2031, 5, 21, 7, 16, 4, 78, GenreSolaire::Annulaire, -0.1970, 0.9589, 8.9, 71.7},
    {2031, 11, 14, 21, 7, 31, 79, GenreSolaire::Hybride, 0.3078, 1.0106, -0.6, -137.6},
    {2032, 5, 9, 13, 26, 42, 79, GenreSolaire::Annulaire, -0.9375, 0.9957, -51.3, -7.1},
    {2032, 11, 3, 5, 34, 13, 79, GenreSolaire::Partielle, 1.0643, 0.8554, 70.4, 132.6},
    {2033, 3, 30, 18, 2, 36, 80, GenreSolaire::Totale, 0.9778, 1.0462, 71.3, -155.8},
    {2033, 9, 23, 13, 54, 31, 80, GenreSolaire::Partielle, -1.1583, 0.6890, -72.2, -121.2},
    {2034, 3, 20, 10, 18, 45, 80, GenreSolaire::Totale, 0.2894, 1.0458, 16.1, 22.2},
    {2034, 9, 12, 16, 19, 28, 81, GenreSolaire::Annulaire, -0.3936, 0.9736, -18.2, -72.6},
    {2035, 3, 9, 23, 5, 54, 81, GenreSolaire::Annulaire, -0.4368, 0.9919, -29.0, -154.9},
    {2035, 9, 2, 1, 56, 46, 81, GenreSolaire::Totale, 0.3727, 1.0320, 29.1, 158.0},
    {2036, 2, 27, 4, 46, 49, 82, GenreSolaire::Partielle, -1.1942, 0.6286, -71.6, -131.4},
    {2036, 7, 23, 10, 32, 6, 82, GenreSolaire::Partielle, -1.4250, 0.1991, -68.9, 3.6},
    {2036, 8, 21, 17, 25, 45, 82, GenreSolaire::Partielle, 1.0825, 0.8622, 71.1, 47.0},
    {2037, 1, 16, 9, 48, 55, 82, GenreSolaire::Partielle, 1.1477, 0.7049, 68.5, 20.8},
    {2037, 7, 13, 2, 40, 36, 83, GenreSolaire::Totale, -0.7246, 1.0413, -24.8, 139.1},
    {2038, 1, 5, 13, 47, 11, 83, GenreSolaire::Annulaire, 0.4169, 0.9728, 2.1, -25.4},
    {2038, 7, 2, 13, 32, 55, 84, GenreSolaire::Annulaire, 0.0398, 0.9911, 25.4, -21.9},
    {2038, 12, 26, 1, 0, 10, 84, GenreSolaire::Totale, -0.2881, 1.0268, -40.3, 164.0},
    {2039, 6, 21, 17, 12, 54, 84, GenreSolaire::Annulaire, 0.8312, 0.9454, 78.9, -102.1},
    {2039, 12, 15, 16, 23, 46, 85, GenreSolaire::Totale, -0.9458, 1.0356, -80.9, 172.8},
    {2040, 5, 11, 3, 43, 2, 85, GenreSolaire::Partielle, -1.2529, 0.5306, -62.8, 174.4},
    {2040, 11, 4, 19, 9, 2, 85, GenreSolaire::Partielle, 1.0993, 0.8074, 62.2, -53.4},
};
constexpr LigneLunaire Lunaires[] = {
    {2025, 3, 14, 6, 59, 56, 75, GenreLunaire::Totale, 0.3484, 2.2595, 1.1784},
    {2025, 9, 7, 18, 12, 58, 75, GenreLunaire::Totale, -0.2752, 2.3440, 1.3619},
    {2026, 3, 3, 11, 34, 52, 75, GenreLunaire::Totale, -0.3765, 2.1838, 1.1507},
    {2026, 8, 28, 4, 14, 4, 75, GenreLunaire::Partielle, 0.4964, 1.9645, 0.9299},
    {2027, 2, 20, 23, 14, 6, 76, GenreLunaire::Penombrale, -1.0480, 0.9266, -0.0569},
    {2027, 7, 18, 16, 4, 9, 76, GenreLunaire::Penombrale, -1.5758, 0.0014, -1.0680},
    {2027, 8, 17, 7, 14, 59, 76, GenreLunaire::Penombrale, 1.2797, 0.5456, -0.5254},
    {2028, 1, 12, 4, 14, 13, 76, GenreLunaire::Partielle, 0.9817, 1.0468, 0.0662},
    {2028, 7, 6, 18, 20, 57, 77, GenreLunaire::Partielle, -0.7903, 1.4266, 0.3892},
    {2028, 12, 31, 16, 53, 15, 77, GenreLunaire::Totale, 0.3258, 2.2742, 1.2463},
    {2029, 6, 26, 3, 23, 22, 77, GenreLunaire::Totale, 0.0124, 2.8266, 1.8436},
    {2029, 12, 20, 22, 43, 12, 78, GenreLunaire::Totale, -0.3811, 2.2008, 1.1174},
    {2030, 6, 15, 18, 34, 34, 78, GenreLunaire::Partielle, 0.7534, 1.4480, 0.5025},
    {2030, 12, 9, 22, 28, 51, 78, GenreLunaire::Penombrale, -1.0731, 0.9416, -0.1628},
    {2031, 5, 7, 3, 52, 2, 78, GenreLunaire::Penombrale, -1.0694, 0.8814, -0.0904},
    {2031, 6, 5, 11, 45, 17, 78, GenreLunaire::Penombrale, 1.4731, 0.1292, -0.8199},
    {2031, 10, 30, 7, 46, 45, 79, GenreLunaire::Penombrale, 1.1773, 0.7161, -0.3204},
    {2032, 4, 25, 15, 14, 51, 79, GenreLunaire::Totale, -0.3558, 2.2192, 1.1913},
    {2032, 10, 18, 19, 3, 40, 79, GenreLunaire::Totale, 0.4169, 2.0830, 1.1028},
    {2033, 4, 14, 19, 13, 51, 80, GenreLunaire::Totale, 0.3954, 2.1711, 1.0944},
    {2033, 10, 8, 10, 56, 23, 80, GenreLunaire::Totale, -0.2889, 2.3057, 1.3497},
    {2034, 4, 3, 19, 6, 59, 80, GenreLunaire::Penombrale, 1.1144, 0.8545, -0.2274},
    {2034, 9, 28, 2, 47, 37, 81, GenreLunaire::Partielle, -1.0110, 0.9911, 0.0144},
    {2035, 2, 22, 9, 6, 12, 81, GenreLunaire::Penombrale, -1.0367, 0.9652, -0.0535},
    {2035, 8, 19, 1, 12, 15, 81, GenreLunaire::Partielle, 0.9433, 1.1507, 0.1037},
    {2036, 2, 11, 22, 13, 6, 82, GenreLunaire::Totale, -0.3110, 2.2751, 1.2995},
    {2036, 8, 7, 2, 52, 32, 82, GenreLunaire::Totale, 0.2004, 2.5266, 1.4544},
    {2037, 1, 31, 14, 1, 38, 82, GenreLunaire::Totale, 0.3619, 2.1803, 1.2074},
    {2037, 7, 27, 4, 9, 53, 83, GenreLunaire::Partielle, -0.5582, 1.8584, 0.8095},
    {2038, 1, 21, 3, 49, 52, 83, GenreLunaire::Penombrale, 1.0710, 0.8996, -0.1140},
    {2038, 6, 17, 2, 45, 2, 83, GenreLunaire::Penombrale, 1.3082, 0.4422, -0.5275},
    {2038, 7, 16, 11, 35, 56, 84, GenreLunaire::Penombrale, -1.2837, 0.4999, -0.4952},
    {2038, 12, 11, 17, 45, 0, 84, GenreLunaire::Penombrale, -1.1448, 0.8046, -0.2892},
    {2039, 6, 6, 18, 54, 25, 84, GenreLunaire::Partielle, 0.5460, 1.8272, 0.8846},
    {2039, 11, 30, 16, 56, 28, 85, GenreLunaire::Partielle, -0.4721, 2.0418, 0.9426},
    {2040, 5, 26, 11, 46, 22, 85, GenreLunaire::Totale, -0.1872, 2.4938, 1.5348},
    {2040, 11, 18, 19, 4, 40, 85, GenreLunaire::Totale, 0.2361, 2.4525, 1.3974},
};

template <class Ligne> double InstantUT(const Ligne& l) {
    return DateVersJourJulien(l.jour, l.mois, l.annee, l.h + l.m / 60.0 + (l.s - l.deltaT) / 3600.0);
}

// Great-circle distance on a sphere of the Earth's mean radius, km.
double DistanceKm(double lat1, double lonEst1, double lat2, double lonEst2) {
    constexpr double r = M_PI / 180;
    const double c = std::sin(lat1 * r) * std::sin(lat2 * r) +
                     std::cos(lat1 * r) * std::cos(lat2 * r) * std::cos((lonEst1 - lonEst2) * r);
    return 6371.0 * std::acos(std::clamp(c, -1.0, 1.0));
}

// Near a boundary of kinds a rounding of the canon's own figures may tip it either way.
bool PresDUneLimiteSolaire(const LigneSolaire& l) {
    return std::fabs(l.magnitude - 1) < 0.0005;
}
bool PresDUneLimiteLunaire(const LigneLunaire& l) {
    return std::fabs(l.magnitudeOmbre) < 0.0005 || std::fabs(l.magnitudeOmbre - 1) < 0.0005;
}

TEST(Eclipses, LesEclipsesSolairesDuCanonUneAUne) {
    const double du = DateVersJourJulien(1, 4, 2023, 0), au = DateVersJourJulien(1, 12, 2040, 0);
    const std::vector<EclipseSolaire> trouvees = EclipsesSolaires(du, au);
    ASSERT_EQ(trouvees.size(), std::size(Solaires)); // none missed, none invented
    double pireTemps = 0, pireLieu = 0;
    for (std::size_t i = 0; i < trouvees.size(); ++i) {
        const LigneSolaire& l = Solaires[i];
        const EclipseSolaire& e = trouvees[i];
        SCOPED_TRACE(testing::Message() << l.annee << "-" << l.mois << "-" << l.jour);
        const double ecart = std::fabs(e.Maximum - InstantUT(l)) * 86400;
        EXPECT_LT(ecart, 60);
        if (!PresDUneLimiteSolaire(l)) {
            EXPECT_EQ(e.Genre, l.genre);
        }
        const double km = DistanceKm(e.Lieu.Latitude, -e.Lieu.LonOuest, l.latitude, l.longitudeEst);
        EXPECT_LT(km, 50);
        EXPECT_NEAR(e.Gamma, l.gamma, 0.002);
        EXPECT_NEAR(e.Magnitude, l.magnitude, 0.003);
        EXPECT_EQ(e.Centrale, std::fabs(l.gamma) < 0.99);
        pireTemps = std::max(pireTemps, ecart);
        pireLieu = std::max(pireLieu, km);
    }
    RecordProperty("pire_ecart_s", std::to_string(pireTemps));
    RecordProperty("pire_ecart_km", std::to_string(pireLieu));
}

TEST(Eclipses, LesEclipsesLunairesDuCanonUneAUne) {
    const double du = DateVersJourJulien(1, 3, 2025, 0), au = DateVersJourJulien(1, 12, 2040, 0);
    const std::vector<EclipseLunaire> trouvees = EclipsesLunaires(du, au);
    ASSERT_EQ(trouvees.size(), std::size(Lunaires));
    for (std::size_t i = 0; i < trouvees.size(); ++i) {
        const LigneLunaire& l = Lunaires[i];
        const EclipseLunaire& e = trouvees[i];
        SCOPED_TRACE(testing::Message() << l.annee << "-" << l.mois << "-" << l.jour);
        EXPECT_LT(std::fabs(e.Maximum - InstantUT(l)) * 86400, 60);
        if (!PresDUneLimiteLunaire(l)) {
            EXPECT_EQ(e.Genre, l.genre);
        }
        EXPECT_NEAR(e.Gamma, l.gamma, 0.002);
        EXPECT_NEAR(e.MagnitudeOmbre, l.magnitudeOmbre, 0.003);
        EXPECT_NEAR(e.MagnitudePenombre, l.magnitudePenombre, 0.003);
        // The phases nest: the total one within the partial one within the penumbral one.
        EXPECT_GT(e.DureePenombre, 0);
        EXPECT_EQ(e.DureePartielle > 0, l.magnitudeOmbre > 0);
        EXPECT_EQ(e.DureeTotale > 0, l.magnitudeOmbre >= 1);
        if (e.DureePartielle > 0) {
            EXPECT_LT(e.DureePartielle, e.DureePenombre);
        }
        if (e.DureeTotale > 0) {
            EXPECT_LT(e.DureeTotale, e.DureePartielle);
        }
    }
}

// Earlier rows of the same catalogue (Five Millennium Catalog of Solar Eclipses, 1901–2000 and
// 2001–2100 pages), for the edge cases among them: 1991 July 11, its axis through the Earth's
// centre to four ten-thousandths; 1990 January 26, an axis grazing the limb; the hybrid of 2005;
// annular eclipses within a percent of total.
TEST(Eclipses, EclipsesSolairesDe1990A2022) {
    struct Ligne {
        int annee, mois, jour, h, m, s, deltaT;
        GenreSolaire genre;
        double gamma, magnitude;
    };
    constexpr Ligne lignes[] = {
        {1990, 1, 26, 19, 31, 24, 57, GenreSolaire::Annulaire, -0.9457, 0.9670},
        {1991, 7, 11, 19, 7, 1, 58, GenreSolaire::Totale, -0.0041, 1.0800},
        {1993, 5, 21, 14, 20, 15, 59, GenreSolaire::Partielle, 1.1372, 0.7352},
        {1994, 5, 10, 17, 12, 26, 60, GenreSolaire::Annulaire, 0.4077, 0.9431},
        {1998, 2, 26, 17, 29, 27, 63, GenreSolaire::Totale, 0.2391, 1.0441},
        {1999, 8, 11, 11, 4, 9, 64, GenreSolaire::Totale, 0.5062, 1.0286},
        {2001, 6, 21, 12, 4, 46, 64, GenreSolaire::Totale, -0.5701, 1.0495},
        {2005, 4, 8, 20, 36, 51, 65, GenreSolaire::Hybride, -0.3473, 1.0074},
        {2005, 10, 3, 10, 32, 47, 65, GenreSolaire::Annulaire, 0.3306, 0.9576},
        {2012, 5, 20, 23, 53, 54, 68, GenreSolaire::Annulaire, 0.4828, 0.9439},
        {2016, 9, 1, 9, 8, 2, 70, GenreSolaire::Annulaire, -0.3330, 0.9736},
        {2017, 2, 26, 14, 54, 33, 70, GenreSolaire::Annulaire, -0.4578, 0.9922},
        {2017, 8, 21, 18, 26, 40, 70, GenreSolaire::Totale, 0.4367, 1.0306},
        {2018, 8, 11, 9, 47, 28, 71, GenreSolaire::Partielle, 1.1476, 0.7368},
        {2020, 6, 21, 6, 41, 15, 72, GenreSolaire::Annulaire, 0.1209, 0.9940},
        {2022, 10, 25, 11, 1, 20, 73, GenreSolaire::Partielle, 1.0701, 0.8619},
    };
    for (const Ligne& l : lignes) {
        SCOPED_TRACE(testing::Message() << l.annee << "-" << l.mois << "-" << l.jour);
        const double jour = DateVersJourJulien(l.jour, l.mois, l.annee, 0);
        const std::vector<EclipseSolaire> trouvees = EclipsesSolaires(jour, jour + 1);
        ASSERT_EQ(trouvees.size(), 1u);
        const EclipseSolaire& e = trouvees[0];
        const double ut = DateVersJourJulien(l.jour, l.mois, l.annee,
                                             l.h + l.m / 60.0 + (l.s - l.deltaT) / 3600.0);
        EXPECT_LT(std::fabs(e.Maximum - ut) * 86400, 60);
        EXPECT_EQ(e.Genre, l.genre);
        EXPECT_NEAR(e.Gamma, l.gamma, 0.002);
        EXPECT_NEAR(e.Magnitude, l.magnitude, 0.003);
    }
}

// The canons' statistics of the 21st century (2001–2100): 224 solar eclipses, 77 partial,
// 72 annular, 68 total and 7 hybrid; 228 lunar eclipses, 86 penumbral, 57 partial, 85 total.
TEST(Eclipses, LeSiecleCompteCommeLeCanon) {
    const double du = DateVersJourJulien(1, 1, 2001, 0), au = DateVersJourJulien(1, 1, 2101, 0);
    std::map<GenreSolaire, int> solaires;
    for (const EclipseSolaire& e : EclipsesSolaires(du, au)) ++solaires[e.Genre];
    EXPECT_EQ(solaires[GenreSolaire::Partielle], 77);
    EXPECT_EQ(solaires[GenreSolaire::Annulaire], 72);
    EXPECT_EQ(solaires[GenreSolaire::Totale], 68);
    EXPECT_EQ(solaires[GenreSolaire::Hybride], 7);
    std::map<GenreLunaire, int> lunaires;
    for (const EclipseLunaire& e : EclipsesLunaires(du, au)) ++lunaires[e.Genre];
    EXPECT_EQ(lunaires[GenreLunaire::Penombrale], 86);
    EXPECT_EQ(lunaires[GenreLunaire::Partielle], 57);
    EXPECT_EQ(lunaires[GenreLunaire::Totale], 85);
}

// Central durations at greatest eclipse, from the same catalogue (to the second).
TEST(Eclipses, DureeCentraleAuLieuDuMaximum) {
    struct Cas {
        int annee, mois, jour;
        double secondes;
    };
    for (const Cas& c : {Cas{2027, 8, 2, 6 * 60 + 23}, Cas{2024, 4, 8, 4 * 60 + 28},
                         Cas{2028, 1, 26, 10 * 60 + 27}, Cas{2023, 4, 20, 76}}) {
        const double jour = DateVersJourJulien(c.jour, c.mois, c.annee, 0);
        const std::vector<EclipseSolaire> l = EclipsesSolaires(jour, jour + 1);
        ASSERT_EQ(l.size(), 1u) << c.annee;
        EXPECT_NEAR(l[0].DureeCentrale, c.secondes, 3) << c.annee;
    }
}

TEST(Eclipses, FractionDesDisques) {
    EXPECT_EQ(FractionDisques(1, 1.05, 0.02), 1);          // the Sun wholly covered
    EXPECT_NEAR(FractionDisques(1, 0.9, 0.05), 0.81, 1e-12); // annular: the ratio of areas
    EXPECT_EQ(FractionDisques(1, 1, 2.0001), 0);
    // Two equal discs through each other's centre: the lens 2π/3 − √3/2.
    EXPECT_NEAR(FractionDisques(1, 1, 1), (2 * M_PI / 3 - std::sqrt(3) / 2) / M_PI, 1e-12);
    double avant = 0;
    for (double d = 2.2; d >= 0; d -= 0.01) {
        const double f = FractionDisques(1, 1.02, d);
        EXPECT_GE(f, avant) << d;
        avant = f;
    }
    EXPECT_EQ(FractionDisques(1, 1, NAN), 0);
    EXPECT_EQ(FractionDisques(0, 1, 0), 0);
}

// At greatest eclipse of 2027 August 2: the Sun wholly hidden at the place of greatest
// eclipse, not at all 5300 km away at 25° N 20° W, and more and more toward the axis.
TEST(Eclipses, OmbreDu2Aout2027) {
    const double jour = DateVersJourJulien(2, 8, 2027, 0);
    const std::vector<EclipseSolaire> l = EclipsesSolaires(jour, jour + 1);
    ASSERT_EQ(l.size(), 1u);
    const OmbreLune o = OmbreALInstant(l[0].Maximum);
    ASSERT_TRUE(o.Valide);
    EXPECT_TRUE(PenombreSurTerre(o));
    EXPECT_EQ(FractionCachee(o, l[0].Lieu.Latitude, l[0].Lieu.LonOuest), 1);
    EXPECT_EQ(FractionCachee(o, 25, 20), 0);
    double avant = -1;
    for (int i = 0; i <= 100; ++i) {
        const double lat = 25 + (l[0].Lieu.Latitude - 25) * i / 100.0;
        const double lonOuest = 20 + (l[0].Lieu.LonOuest - 20) * i / 100.0;
        const double f = FractionCachee(o, lat, lonOuest);
        EXPECT_GE(f, avant) << i;
        avant = f;
    }
    // A day earlier the penumbra is nowhere on the Earth.
    EXPECT_FALSE(PenombreSurTerre(OmbreALInstant(l[0].Maximum - 1)));
    EXPECT_FALSE(EclipseSolaireEnCours(l[0].Maximum - 1).has_value());
    const std::optional<EclipseSolaire> enCours = EclipseSolaireEnCours(l[0].Maximum + 0.05);
    ASSERT_TRUE(enCours.has_value());
    EXPECT_NEAR(enCours->Maximum, l[0].Maximum, 1e-5);
}

// The annular eclipse of 2024 October 2 hides at most the ratio of the discs' areas.
TEST(Eclipses, AnnulaireNeCacheJamaisTout) {
    const double jour = DateVersJourJulien(2, 10, 2024, 0);
    const std::vector<EclipseSolaire> l = EclipsesSolaires(jour, jour + 1);
    ASSERT_EQ(l.size(), 1u);
    const OmbreLune o = OmbreALInstant(l[0].Maximum);
    const double f = FractionCachee(o, l[0].Lieu.Latitude, l[0].Lieu.LonOuest);
    EXPECT_NEAR(f, l[0].Magnitude * l[0].Magnitude, 0.002);
    EXPECT_LT(f, 0.9);
}

// The central line runs from contact to contact through the place of greatest eclipse.
TEST(Eclipses, LigneCentrale) {
    const double jour = DateVersJourJulien(2, 8, 2027, 0);
    const EclipseSolaire e = EclipsesSolaires(jour, jour + 1).at(0);
    const std::vector<PointTerre> ligne = LigneCentrale(e);
    ASSERT_GT(ligne.size(), 50u);
    double plusPres = 1e9;
    for (const PointTerre& p : ligne)
        plusPres = std::min(plusPres, DistanceKm(p.Latitude, -p.LonOuest, e.Lieu.Latitude,
                                                 -e.Lieu.LonOuest));
    EXPECT_LT(plusPres, 60); // within a two-minute step of the shadow
    // The track starts over the Atlantic and ends over the Indian Ocean, west to east.
    EXPECT_GT(ligne.front().LonOuest, 0);
    EXPECT_LT(ligne.back().LonOuest, -45);
    const double jourP = DateVersJourJulien(29, 3, 2025, 0);
    EXPECT_TRUE(LigneCentrale(EclipsesSolaires(jourP, jourP + 1).at(0)).empty());
}

// The Moon in the Earth's shadow: wholly in the umbra at the total eclipse of 2025 September 7,
// in the penumbra alone at the penumbral one of 2027 February 20, out of it a week later.
TEST(Eclipses, OmbreDeLaTerreSurLaLune) {
    const OmbreTerre totale = OmbreTerreALInstant(InstantUT(Lunaires[1]));
    EXPECT_GE(totale.MagnitudeOmbre, 1);
    const OmbreTerre penombrale = OmbreTerreALInstant(InstantUT(Lunaires[4]));
    EXPECT_LT(penombrale.MagnitudeOmbre, 0);
    EXPECT_GT(penombrale.MagnitudePenombre, 0);
    EXPECT_LT(OmbreTerreALInstant(InstantUT(Lunaires[4]) + 7).MagnitudePenombre, 0);
}

TEST(Eclipses, EntreesInvalides) {
    EXPECT_TRUE(EclipsesSolaires(NAN, 2460000).empty());
    EXPECT_TRUE(EclipsesLunaires(2460000, INFINITY).empty());
    EXPECT_TRUE(EclipsesSolaires(2460100, 2460000).empty());
    EXPECT_FALSE(OmbreALInstant(NAN).Valide);
    EXPECT_EQ(FractionCachee(OmbreALInstant(NAN), 10, 10), 0);
    EXPECT_FALSE(ProchaineEclipseSolaire(NAN).has_value());
    EXPECT_FALSE(EclipseSolaireEnCours(INFINITY).has_value());
}

TEST(Eclipses, ProchainesEclipses) {
    const double t = DateVersJourJulien(1, 6, 2027, 0);
    const std::optional<EclipseSolaire> s = ProchaineEclipseSolaire(t);
    ASSERT_TRUE(s.has_value());
    EXPECT_NEAR(s->Maximum, InstantUT(Solaires[9]), 60 / 86400.0);
    const std::optional<EclipseLunaire> l = ProchaineEclipseLunaire(t);
    ASSERT_TRUE(l.has_value());
    EXPECT_NEAR(l->Maximum, InstantUT(Lunaires[5]), 60 / 86400.0);
}

} // namespace
} // namespace kalven
