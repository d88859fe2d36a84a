// The pass with the precise engine: which values it replaces, which stay those of the series,
// how close it brings the bodies to published places, and how smoothly its frames follow.
#include "astro/deltat.h"
#include "astro/ephemerides.h"
#include "astro/format.h"
#include "astro/lune.h"
#include "astro/moteurprecis.h"
#include "astro/transformations.h"
#include "ecart_essai.h"
#include "passe_essai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace kalven {
namespace {

using essai::EcartSecondes;
using essai::Entree;

// Difference of two angles brought into [-demiTour, demiTour).
double Ecart(double a, double b, double tour) {
    return std::remainder(a - b, tour);
}

struct Instant {
    const char *jour, *mois, *annee, *heure, *minute;
    double decalage, Phi, Lambda;
};

// Ordinary instants, one whose hours run past the next midnight, one that goes back before
// the typed day, and one at each end of the range of the ephemeris the engine was measured on.
constexpr Instant Instants[] = {
    {"21", "1", "2000", "4", "44", 0, 43, -2},       {"10", "4", "1987", "19", "21", 0, 43, -2},
    {"5", "3", "2024", "7", "4", 30, -33.9, -151.2}, {"1", "1", "1950", "0", "30", -3, 60, 100},
    {"1", "1", "1900", "0", "0", 0, 0, 0},           {"31", "12", "2099", "23", "59", 0, -70, 45},
};

Ephemerides Passe(const Instant& i, bool precis) {
    EntreePasse entree = Entree(i.jour, i.mois, i.annee, i.heure, i.minute, i.Phi, i.Lambda);
    entree.DecalageHeures = i.decalage;
    entree.MoteurDemande = MoteurChoisi(precis);
    Ephemerides e;
    CalculEphemerides(entree, e);
    return e;
}

// Zenith distance of a place in the sky, seen from (Phi, Lambda) at the apparent sidereal time.
double DistZen(double Phi, double Lambda, double TempsSideral, double Alpha, double Delta) {
    return DistanceZenithale(Phi, Delta, 15 * TempsSideral - Lambda - 15 * Alpha);
}

// Every place and the sidereal time come from the engine at the pass's own instant, and the
// horizontal coordinates are taken with them; the quantities only the series define stay the
// series' own, to the bit, so that the Moon's texts keep their meaning.
TEST(PassePrecise, LeMoteurRemplaceLesPlacesEtLeTempsSideral) {
    for (const Instant& i : Instants) {
        SCOPED_TRACE(std::string(i.jour) + "/" + i.mois + "/" + i.annee);
        const Ephemerides c = Passe(i, false);
        const Ephemerides p = Passe(i, true);
        ASSERT_EQ(p.JourJulien, c.JourJulien);
        const ResultatPrecis r = CalculPrecis(p.JourJulien);
        ASSERT_TRUE(r.Valide);

        EXPECT_EQ(c.MoteurEmploye, Moteur::Classique);
        EXPECT_EQ(c.DeltaT, 0);
        EXPECT_EQ(p.MoteurEmploye, Moteur::Precis);
        EXPECT_EQ(p.DeltaT, r.DeltaT);

        // Sidereal time: the apparent one of the engine, whatever the hours of the day.
        EXPECT_NEAR(Ecart(p.TempsSideral, r.TempsSideral, 24), 0, 1e-9);
        if (p.HeureDecimale >= 0 && p.HeureDecimale < 24) {
            EXPECT_NEAR(p.TempsSideral, r.TempsSideral, 1e-9);
        }
        EXPECT_GE(p.TempsSideral0, 0);
        EXPECT_LT(p.TempsSideral0, 24);
        EXPECT_NEAR(Ecart(p.AngleSideral, 15 * r.TempsSideral - i.Lambda, 360), 0, 1e-7);

        EXPECT_EQ(p.Soleil.AlphaSoleil, r.Soleil.Alpha);
        EXPECT_EQ(p.Soleil.DeltaSoleil, r.Soleil.Delta);
        EXPECT_EQ(p.Soleil.ParallaxeSoleil, r.ParallaxeSoleil);
        EXPECT_EQ(p.Lune.AlphaLune, r.Lune.Alpha);
        EXPECT_EQ(p.Lune.DeltaLune, r.Lune.Delta);
        EXPECT_EQ(p.Lune.DistanceLuneKm, r.DistanceLuneKm);
        EXPECT_EQ(p.Lune.ParallaxeLune, r.ParallaxeLune);
        EXPECT_EQ(p.Lune.ParallaxeLuneSec, 3600 * r.ParallaxeLune);
        const PositionAstre* planetes[] = {&p.Mercure, &p.Venus, &p.Mars, &p.Jupiter, &p.Saturne};
        for (int k = 0; k < NombrePlanetes; ++k) {
            EXPECT_EQ(planetes[k]->Alpha, r.Planetes[k].Alpha) << k;
            EXPECT_EQ(planetes[k]->Delta, r.Planetes[k].Delta) << k;
            EXPECT_NEAR(
                planetes[k]->DistZenithale,
                DistZen(i.Phi, i.Lambda, r.TempsSideral, r.Planetes[k].Alpha, r.Planetes[k].Delta),
                1e-6)
                << k;
        }
        EXPECT_NEAR(p.Soleil.DistZenSoleil,
                    DistZen(i.Phi, i.Lambda, r.TempsSideral, r.Soleil.Alpha, r.Soleil.Delta), 1e-6);
        EXPECT_NEAR(p.Lune.DistZenLune,
                    DistZen(i.Phi, i.Lambda, r.TempsSideral, r.Lune.Alpha, r.Lune.Delta), 1e-6);
        EXPECT_NEAR(Ecart(p.Objet.AngleHoraire,
                          15 * r.TempsSideral - i.Lambda - 15 * r.Planetes[Saturne].Alpha, 360),
                    0, 1e-7);

        // What only the series define.
        EXPECT_EQ(p.T, c.T);
        EXPECT_EQ(p.JoursEpoque, c.JoursEpoque);
        EXPECT_EQ(p.Soleil.Obliquite, c.Soleil.Obliquite);
        EXPECT_EQ(p.Soleil.Nutation, c.Soleil.Nutation);
        EXPECT_EQ(p.Soleil.LongSoleil, c.Soleil.LongSoleil);
        EXPECT_EQ(p.Soleil.RayonSoleil, c.Soleil.RayonSoleil);
        EXPECT_EQ(p.Soleil.MouvHoraireSoleil, c.Soleil.MouvHoraireSoleil);
        EXPECT_EQ(p.Soleil.AnomalieSoleil, c.Soleil.AnomalieSoleil);
        EXPECT_EQ(p.Lune.LongLune, c.Lune.LongLune);
        EXPECT_EQ(p.Lune.LatitudeLune, c.Lune.LatitudeLune);
        EXPECT_EQ(p.Lune.NoeudLune, c.Lune.NoeudLune);
        EXPECT_EQ(p.Lune.MouvHoraireLune, c.Lune.MouvHoraireLune);
        EXPECT_EQ(p.Lune.VitesseLatLune, c.Lune.VitesseLatLune);
        EXPECT_EQ(p.Lune.VitesseDeclLune, c.Lune.VitesseDeclLune);
        EXPECT_EQ(p.Lune.AnglePhase, c.Lune.AnglePhase);
        EXPECT_EQ(p.Lune.PhaseLune, c.Lune.PhaseLune);
        EXPECT_EQ(p.Lune.IndicNoeud, c.Lune.IndicNoeud);
        EXPECT_EQ(p.Lune.PlantationSemis, c.Lune.PlantationSemis);
        EXPECT_EQ(p.Lune.SensPhase, c.Lune.SensPhase);
        // ... and what reads the engine's Moon.
        EXPECT_EQ(p.Lune.SigneZodiaque, SigneZodiaque(r.Lune.Alpha));
        EXPECT_EQ(p.Lune.PerigeeApogee, PerigeeApogee(3600 * r.ParallaxeLune));
    }
}

// The Moon's line carries the engine's distance, its constellation and perigee words.
TEST(PassePrecise, LaLigneDeLaLuneDitLaDistanceDuMoteur) {
    EntreePasse entree = Entree("21", "1", "2000", "4", "44", 43, -2);
    entree.MoteurDemande = Moteur::Precis;
    Ephemerides e;
    const TextesPasse t = CalculEphemerides(entree, e);
    ASSERT_TRUE(t.LigneLune.has_value());
    const std::string distance = FormatNombre(e.Lune.DistanceLuneKm, "###,###");
    EXPECT_EQ(distance, "360,766");
    EXPECT_NE(t.LigneLune->find(" " + distance + " kms PERIGEE "), std::string::npos)
        << *t.LigneLune;
}

// Published apparent places, reached through the whole pass from the typed date and time. The
// worked examples of Meeus, Astronomical Algorithms, 2nd ed. (Willmann-Bell, 1998), are for an
// instant of dynamical time: the minute typed is that instant less ΔT.
// - example 25.b, the Sun, 1992 October 13 at 0 h TD: α = 13h13m30.749s, δ = −7°47′01.74″,
//   tolerance 5″;
// - example 47.a, the Moon, 1992 April 12 at 0 h TD: α = 134.688470°, δ = +13.768368°,
//   distance 368 409.7 km; tolerance 2″ and 1 km;
// - example 33.a, Venus, 1992 December 20 at 0 h TD: α = 21h04m41.454s, δ = −18°53′16.84″,
//   tolerance 3″.
// The classical series, which take the typed time as their own, are farther in every case.
TEST(PassePrecise, PlacesPubliees) {
    struct Cas {
        const char *veille, *mois;
        double jourJulienTD;
        double alpha, delta, tolerance;
    };
    auto heures = [](double h, double m, double s) { return h + m / 60 + s / 3600; };
    auto degres = [](double d, double m, double s) { return d + m / 60 + s / 3600; };
    const Cas cas[] = {
        {"12", "10", 2448908.5, heures(13, 13, 30.749), -degres(7, 47, 1.74), 5},
        {"11", "4", 2448724.5, 134.688470 / 15, 13.768368, 2},
        {"19", "12", 2448976.5, heures(21, 4, 41.454), -degres(18, 53, 16.84), 3},
    };
    for (int k = 0; k < 3; ++k) {
        const Cas& c = cas[k];
        SCOPED_TRACE(k);
        // 0 h TD is 23 h 59 min and some seconds UT the day before.
        char minute[32];
        std::snprintf(minute, sizeof minute, "%.9f", 60 - DeltaT(c.jourJulienTD) / 60);
        EntreePasse entree = Entree(c.veille, c.mois, "1992", "23", minute, 43, -2);
        Ephemerides classique;
        CalculEphemerides(entree, classique);
        entree.MoteurDemande = Moteur::Precis;
        Ephemerides precis;
        CalculEphemerides(entree, precis);
        ASSERT_EQ(precis.MoteurEmploye, Moteur::Precis);
        ASSERT_NEAR(precis.JourJulien + precis.DeltaT / 86400, c.jourJulienTD, 1e-9);

        auto ecart = [&](const Ephemerides& e) {
            switch (k) {
            case 0:
                return EcartSecondes(e.Soleil.AlphaSoleil, e.Soleil.DeltaSoleil, c.alpha, c.delta);
            case 1:
                return EcartSecondes(e.Lune.AlphaLune, e.Lune.DeltaLune, c.alpha, c.delta);
            default:
                return EcartSecondes(e.Venus.Alpha, e.Venus.Delta, c.alpha, c.delta);
            }
        };
        EXPECT_LT(ecart(precis), c.tolerance);
        EXPECT_GT(ecart(classique), ecart(precis));
        if (k == 1) {
            EXPECT_NEAR(precis.Lune.DistanceLuneKm, 368409.7, 1);
            EXPECT_GT(std::fabs(classique.Lune.DistanceLuneKm - 368409.7), 1);
        }
    }
}

// An animation with the precise engine: frames a minute apart, across the next midnight and
// back over the typed day's, move every body and the sidereal angle by a steady small step, as
// the classical frames do; no frame jumps where the hours pass 24 or 0.
TEST(PassePrecise, LesImagesDUneAnimationAvancentSansSaut) {
    for (const double pas : {1.0 / 60, -1.0 / 60}) {
        SCOPED_TRACE(pas);
        EntreePasse entree = Entree("5", "3", "2024", "23", "0", 43, -2);
        entree.EtatAnimation = 1;
        entree.PasAnimation = pas;
        entree.MoteurDemande = Moteur::Precis;
        entree.DecalageHeures = pas > 0 ? 0 : -22;
        Ephemerides e;
        CalculEphemerides(entree, e);
        for (int image = 1; image <= 180; ++image) {
            const Ephemerides avant = e;
            entree.DecalageHeures += pas;
            CalculEphemerides(entree, e);
            ASSERT_EQ(e.MoteurEmploye, Moteur::Precis);
            EXPECT_NEAR(Ecart(e.AngleSideral, avant.AngleSideral, 360), 15 * 1.0027379 * pas, 1e-6)
                << image;
            const double lune = EcartSecondes(e.Lune.AlphaLune, e.Lune.DeltaLune,
                                              avant.Lune.AlphaLune, avant.Lune.DeltaLune);
            EXPECT_GT(lune, 20) << image;
            EXPECT_LT(lune, 45) << image;
            EXPECT_LT(EcartSecondes(e.Soleil.AlphaSoleil, e.Soleil.DeltaSoleil,
                                    avant.Soleil.AlphaSoleil, avant.Soleil.DeltaSoleil),
                      3)
                << image;
            EXPECT_LT(EcartSecondes(e.Mercure.Alpha, e.Mercure.Delta, avant.Mercure.Alpha,
                                    avant.Mercure.Delta),
                      10)
                << image;
            // A minute of the Earth's turn moves the Sun's zenith distance by at most 0.25°.
            EXPECT_LT(std::fabs(e.Soleil.DistZenSoleil - avant.Soleil.DistZenSoleil), 0.251)
                << image;
        }
    }
}

// Where the engine gives no number the pass keeps the classical values and says so; an
// incomplete date leaves the previous pass's values and its engine.
TEST(PassePrecise, SansNombreLeMoteurClassiqueReste) {
    struct Cas {
        const char *annee, *heure;
    };
    const Cas cas[] = {{"2000", "1000000000000000"}, {"900000000000", "0"}};
    for (const auto& [annee, heure] : cas) {
        SCOPED_TRACE(std::string(annee) + " " + heure);
        EntreePasse entree = Entree("1", "1", annee, heure, "0", 43, -2);
        Ephemerides classique;
        CalculEphemerides(entree, classique);
        entree.MoteurDemande = Moteur::Precis;
        Ephemerides e;
        CalculEphemerides(entree, e);
        EXPECT_EQ(e.MoteurEmploye, Moteur::Classique);
        EXPECT_EQ(e.DeltaT, 0);
        EXPECT_EQ(std::isnan(e.Lune.AlphaLune), std::isnan(classique.Lune.AlphaLune));
        if (!std::isnan(classique.Lune.AlphaLune)) {
            EXPECT_EQ(e.Lune.AlphaLune, classique.Lune.AlphaLune);
        }
    }

    EntreePasse entree = Entree("21", "1", "2000", "4", "44", 43, -2);
    entree.MoteurDemande = Moteur::Precis;
    Ephemerides e;
    CalculEphemerides(entree, e);
    const Ephemerides precedent = e;
    entree.Mois = "0";
    entree.MoteurDemande = Moteur::Classique;
    CalculEphemerides(entree, e);
    EXPECT_EQ(e.MoteurEmploye, Moteur::Precis);
    EXPECT_EQ(e.DeltaT, precedent.DeltaT);
    EXPECT_EQ(e.Mercure, precedent.Mercure);
}

// The walk over the named values says which engine ran and, for the precise one, its ΔT.
TEST(PassePrecise, LeParcoursNommeLeMoteur) {
    for (const bool precis : {false, true}) {
        EntreePasse entree = Entree("21", "1", "2000", "4", "44", 43, -2);
        entree.MoteurDemande = MoteurChoisi(precis);
        Ephemerides e;
        CalculEphemerides(entree, e);
        std::string moteur;
        int deltaT = 0, nombres = 0;
        ParcourirValeurs(e, [&](const char* nom, const auto& valeur) {
            using Type = std::decay_t<decltype(valeur)>;
            if constexpr (std::is_same_v<Type, double>) {
                ++nombres;
                if (std::string(nom) == "DeltaT") {
                    ++deltaT;
                    EXPECT_EQ(valeur, e.DeltaT);
                }
            } else if constexpr (std::is_same_v<Type, std::string>) {
                if (std::string(nom) == "Moteur") moteur = valeur;
            }
        });
        EXPECT_EQ(moteur, precis ? "precis" : "classique");
        EXPECT_EQ(deltaT, precis ? 1 : 0);
        EXPECT_EQ(nombres, precis ? 73 : 72);
    }
}

} // namespace
} // namespace kalven
