#include "astro/angles.h"
#include "astro/transformations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalven {
namespace {

TEST(Angles, Normalise360) {
    EXPECT_DOUBLE_EQ(Normalise360(-30), 330);
    EXPECT_DOUBLE_EQ(Normalise360(720), 0);
    EXPECT_DOUBLE_EQ(Normalise360(359.9), 359.9);
}

TEST(Angles, AngleDirection) {
    const double cas[][3] = {{1, 0, 90}, {-1, 0, 270}, {0, -1, 180}, {-1, 1, 315}, {0, 0, 0}};
    for (const auto& c : cas)
        EXPECT_NEAR(AngleDirection(c[0], c[1]), c[2], 1e-6) << c[0] << "," << c[1];
}

TEST(Transformations, TempsSideralDeLInstant) {
    // One turn at most is taken off or added.
    EXPECT_DOUBLE_EQ(TempsSideralInstant(20, 10), 20 + 10 * 1.002737909 - 24);
    EXPECT_DOUBLE_EQ(TempsSideralInstant(1, -5), 1 - 5 * 1.002737909 + 24);
    EXPECT_DOUBLE_EQ(TempsSideralInstant(20, 100), 20 + 100 * 1.002737909 - 24); // stays > 24
    EXPECT_DOUBLE_EQ(TempsSideralInstant(6, 12), 6 + 12 * 1.002737909);
}

TEST(Transformations, SoleilLe1erJanvier2000) {
    ObjetCourant soleil;
    soleil.Alpha = 18.7518;
    soleil.Delta = -23.0329;
    double ts = 0, as = 0;
    CoordonneesHorizontales(soleil, 0, 0, 6.66426, 12, ts, as);
    // Tolerances: half a unit of the last digit quoted.
    EXPECT_NEAR(soleil.AngleHoraire, -0.82, 0.005);
    EXPECT_NEAR(soleil.DistZenithale, 23.05, 0.005);
    EXPECT_NEAR(soleil.Azimut, -1.93, 0.005);
    EXPECT_DOUBLE_EQ(ts, 6.66426 + 12 * 1.002737909);
    EXPECT_DOUBLE_EQ(as, 15 * ts);
}

TEST(Transformations, AzimutDepuisLeSudVersLOuest) {
    // At the equator with the sidereal angle 0, the hour angle is -15 Alpha.
    struct Cas {
        double alpha, delta, azimut;
        const char* direction;
    };
    const Cas cas[] = {
        {-3, 0, 90, "west"},    // hour angle +45 on the equator
        {3, 0, -90, "east"},    // hour angle -45
        {0, 30, -180, "north"}, // on the meridian, north of the zenith
        {0, -30, 0, "south"},
    };
    for (const Cas& c : cas) {
        ObjetCourant o;
        o.Alpha = c.alpha;
        o.Delta = c.delta;
        double ts = 0, as = 0;
        CoordonneesHorizontales(o, 0, 0, 0, 0, ts, as);
        EXPECT_NEAR(o.Azimut, c.azimut, 1e-6) << c.direction;
        EXPECT_GE(o.Azimut, -180);
        EXPECT_LT(o.Azimut, 180);
    }
}

TEST(Transformations, AuZenithLAzimutResteFini) {
    ObjetCourant o;
    o.Alpha = 0;
    o.Delta = 0;
    double ts = 0, as = 0;
    CoordonneesHorizontales(o, 0, 0, 0, 0, ts, as);
    EXPECT_EQ(o.DistZenithale, 0);
    EXPECT_TRUE(std::isfinite(o.Azimut));
}

TEST(Transformations, DistanceAuCentre) {
    // The centre itself.
    EXPECT_NEAR(DistanceAuCentre(-2.0 / 15, 43, 43, -2).DistZenithale, 0, 1e-6);
    // Its antipode.
    EXPECT_NEAR(DistanceAuCentre((180 - 2.0) / 15, -43, 43, -2).DistZenithale, 180, 1e-6);
    // On the equator seen from (0, 0): 90.5° west is still plotted, 91° is not.
    const Distance presDuBord = DistanceAuCentre(90.5 / 15, 0, 0, 0);
    EXPECT_NEAR(presDuBord.DistZenithale, 90.5, 1e-6);
    EXPECT_LT(presDuBord.DistZenithale, 91);
    EXPECT_FALSE(DistanceAuCentre(91.0 / 15, 0, 0, 0).DistZenithale < 91);
    // The longitude difference is brought into [-180, 180).
    EXPECT_DOUBLE_EQ(DistanceAuCentre(90.5 / 15, 0, 0, 0).AngleHoraire, -90.5);
    EXPECT_DOUBLE_EQ(DistanceAuCentre(12, 0, 0, 0).AngleHoraire, -180);
    EXPECT_DOUBLE_EQ(DistanceAuCentre(23, 0, 0, 0).AngleHoraire, 15);
}

TEST(Transformations, DistanceAuCentreHoraire) {
    // A body at the zenith of the centre has the hour angle 0.
    EXPECT_NEAR(DistanceAuCentreHoraire(0, 43, 43).DistZenithale, 0, 1e-6);
    EXPECT_DOUBLE_EQ(DistanceAuCentreHoraire(12, 0, 0).AngleHoraire, -180);
    EXPECT_DOUBLE_EQ(DistanceAuCentreHoraire(1, 0, 0).AngleHoraire, -15);
    EXPECT_DOUBLE_EQ(DistanceAuCentreHoraire(23, 0, 0).AngleHoraire, 15);
    EXPECT_NEAR(DistanceAuCentreHoraire(6, 0, 0).DistZenithale, 90, 1e-6);
}

} // namespace
} // namespace kalven
