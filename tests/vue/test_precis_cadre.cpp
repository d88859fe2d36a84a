// The refresh with "Précis" ticked: the pass it runs, and the frames of an animation.
#include "astro/moteurprecis.h"
#include "render/enregistreur.h"
#include "vue/rafraichissement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace kalven;

namespace {

const std::string Donnees = std::string(KALVEN_SOURCE_DIR) + "/data";

// Angular distance in arc seconds between two places given as (hours, degrees).
double EcartSecondes(double alpha1, double delta1, double alpha2, double delta2) {
    constexpr double r = 57.29577951308232;
    const double a1 = alpha1 * 15 / r, d1 = delta1 / r, a2 = alpha2 * 15 / r, d2 = delta2 / r;
    const double x = std::cos(d1) * std::cos(a1) - std::cos(d2) * std::cos(a2);
    const double y = std::cos(d1) * std::sin(a1) - std::cos(d2) * std::sin(a2);
    const double z = std::sin(d1) - std::sin(d2);
    return 2 * std::asin(std::sqrt(x * x + y * y + z * z) / 2) * r * 3600;
}

} // namespace

// Frames a minute apart across midnight: each one is a precise pass at its own instant, the
// Moon and the sidereal angle move by the same small step from frame to frame; unticking the
// box during the run brings the next frame back to the series.
TEST(RafraichissementPrecis, LesImagesAvancentSansSaut) {
    Rafraichissement r(Donnees);
    SurfaceEnregistreuse s;
    Controles c;
    c.Instant.Jour = "31";
    c.Instant.Mois = "12";
    c.Instant.Annee = "1999";
    c.Instant.Heure = "23";
    c.Instant.Minute = "30";
    c[Interrupteur::Precis] = true;
    r.DemarrerAnimation(1.0 / 60, GenreAnimation::Temps);
    r.Commencer(c, s);
    ASSERT_EQ(r.Ephem().MoteurEmploye, Moteur::Precis);
    for (int image = 2; image <= 60; ++image) {
        const Ephemerides avant = r.Ephem();
        r.CadreSuivant(c, s);
        const Ephemerides& e = r.Ephem();
        ASSERT_EQ(e.MoteurEmploye, Moteur::Precis) << image;
        EXPECT_EQ(e.Lune.AlphaLune, CalculPrecis(e.JourJulien).Lune.Alpha) << image;
        EXPECT_NEAR(e.JourJulien - avant.JourJulien, 1.0 / 1440, 1e-9) << image;
        const double lune = EcartSecondes(e.Lune.AlphaLune, e.Lune.DeltaLune, avant.Lune.AlphaLune,
                                          avant.Lune.DeltaLune);
        EXPECT_GT(lune, 20) << image;
        EXPECT_LT(lune, 45) << image;
        EXPECT_NEAR(std::remainder(e.AngleSideral - avant.AngleSideral, 360), 15 * 1.0027379 / 60,
                    1e-6)
            << image;
    }
    c[Interrupteur::Precis] = false;
    r.CadreSuivant(c, s);
    EXPECT_EQ(r.Ephem().MoteurEmploye, Moteur::Classique);
    EXPECT_NE(r.Ephem().Lune.AlphaLune, CalculPrecis(r.Ephem().JourJulien).Lune.Alpha);
}
