// The built-in coastline runs and the data files: the points the outlines must hold, and what
// the globe centred on France shows of them.
#include "astro/transformations.h"
#include "render/cotes.h"
#include "store/contour.h"
#include "store/lieux.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace kalven {
namespace {

const std::string DossierDonnees = std::string(KALVEN_SOURCE_DIR) + "/data/";

// Distance of a coastline point from the centre of the view, as the coastline pass obtains it.
double DistanceDuCentre(const PointCote& p, double Phi, double Lambda) {
    return DistanceAuCentre(p.LongitudeOuest / 15, p.Latitude, Phi, Lambda).DistZenithale;
}

std::vector<PointCote> Caches(std::span<const PointCote> run, double Phi, double Lambda) {
    std::vector<PointCote> caches;
    for (const PointCote& p : run)
        if (DistanceDuCentre(p, Phi, Lambda) > 90) caches.push_back(p);
    return caches;
}

// Great-circle distance between two points, degrees.
double Ecart(const PointCote& a, const PointCote& b) {
    const double r = std::acos(-1.0) / 180;
    const double c = std::sin(a.Latitude * r) * std::sin(b.Latitude * r) +
                     std::cos(a.Latitude * r) * std::cos(b.Latitude * r) *
                         std::cos((a.LongitudeOuest - b.LongitudeOuest) * r);
    return std::acos(std::clamp(c, -1.0, 1.0)) / r;
}

void AttendrePoint(const PointCote& p, double latitude, double longitudeOuest) {
    EXPECT_DOUBLE_EQ(p.Latitude, latitude);
    EXPECT_DOUBLE_EQ(p.LongitudeOuest, longitudeOuest);
}

struct Trace {
    const char* Nom;
    std::span<const PointCote> Points;
};

const Trace Traces[] = {{"Europe-Afrique", CoteEuropeAfrique},
                        {"Amerique latine", CoteAmeriqueLatine},
                        {"Asie", CoteAsie},
                        {"Australie", CoteAustralie},
                        {"Madagascar", CoteMadagascar}};

TEST(CotesDonnees, PremiersEtDerniersPoints) {
    AttendrePoint(CoteEuropeAfrique.front(), 60, -21);
    AttendrePoint(CoteEuropeAfrique.back(), 30, -32.5);
    AttendrePoint(CoteAmeriqueLatine.front(), 31.8, 114);
    AttendrePoint(CoteAmeriqueLatine.back(), 28, 97);
    AttendrePoint(CoteAsie.front(), 30, -35);
    AttendrePoint(CoteAsie.back(), 60, -30);
    AttendrePoint(CoteAustralie.front(), -32, -116);
    AttendrePoint(CoteMadagascar.front(), -25.5, -45);
}

// A table written with fewer rows than its size is padded with (0, 0) points in the Gulf of
// Guinea; a longitude of the wrong sign or a slipped digit makes a long stroke across the globe.
TEST(CotesDonnees, PointsPlausiblesEtVoisins) {
    for (const Trace& run : Traces) {
        SCOPED_TRACE(run.Nom);
        for (std::size_t i = 0; i < run.Points.size(); ++i) {
            const PointCote& p = run.Points[i];
            SCOPED_TRACE(i);
            EXPECT_FALSE(p.Latitude == 0 && p.LongitudeOuest == 0);
            EXPECT_GE(p.Latitude, -90);
            EXPECT_LE(p.Latitude, 90);
            EXPECT_GT(p.LongitudeOuest, -180);
            EXPECT_LE(p.LongitudeOuest, 180);
            if (i > 0) {
                EXPECT_LT(Ecart(run.Points[i - 1], p), 20);
                EXPECT_GT(Ecart(run.Points[i - 1], p), 0);
            }
        }
    }
}

TEST(CotesDonnees, DebutDeLaBaltique) {
    const double attendu[5][2] = {{60, -21}, {59.5, -30}, {56, -21}, {54, -14}, {54.5, -10}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        AttendrePoint(CoteEuropeAfrique[i], attendu[i][0], attendu[i][1]);
    }
}

TEST(CotesDonnees, CoteBretonneALaMinute) {
    // Degrees and minutes, latitude then west longitude, ending at Nantes in decimal degrees.
    const double dm[14][4] = {{48, 36, 2, 1},  {48, 41, 2, 20}, {48, 31, 2, 46}, {48, 49, 3, 27},
                              {48, 41, 3, 50}, {48, 22, 4, 46}, {48, 22, 4, 22}, {48, 17, 4, 36},
                              {48, 6, 4, 20},  {48, 3, 4, 45},  {47, 48, 4, 22}, {47, 53, 3, 55},
                              {47, 45, 3, 22}, {47, 17, 2, 13}};
    std::vector<PointCote> attendu;
    for (const auto& r : dm)
        attendu.push_back({r[0] + r[1] / 60.0, r[2] + r[3] / 60.0});
    attendu.push_back({47.23, 1.58});

    std::size_t debut = CoteEuropeAfrique.size();
    for (std::size_t i = 0; i + attendu.size() <= CoteEuropeAfrique.size(); ++i)
        if (CoteEuropeAfrique[i].Latitude == attendu[0].Latitude &&
            CoteEuropeAfrique[i].LongitudeOuest == attendu[0].LongitudeOuest) {
            debut = i;
            break;
        }
    ASSERT_LT(debut, CoteEuropeAfrique.size()) << "Saint-Malo point missing";
    for (std::size_t k = 0; k < attendu.size(); ++k) {
        SCOPED_TRACE(k);
        AttendrePoint(CoteEuropeAfrique[debut + k], attendu[k].Latitude, attendu[k].LongitudeOuest);
    }
}

TEST(CotesDonnees, AustralieEtMadagascarCompletsEtFermes) {
    const PointCote australie[17] = {
        {-32, -116}, {-34, -115}, {-34.5, -118}, {-34, -124}, {-32, -130}, {-34.5, -136},
        {-38, -140}, {-38, -150}, {-28, -154},   {-18, -146}, {-17, -140}, {-14, -136},
        {-12, -136}, {-14, -130}, {-14, -126},   {-22, -114}, {-32, -116}};
    const PointCote madagascar[8] = {{-25.5, -45}, {-25, -47},   {-22, -48},   {-12, -49.5},
                                     {-16, -44.2}, {-20, -44.5}, {-22, -43.8}, {-25.5, -45}};
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        AttendrePoint(CoteAustralie[i], australie[i].Latitude, australie[i].LongitudeOuest);
    }
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        AttendrePoint(CoteMadagascar[i], madagascar[i].Latitude, madagascar[i].LongitudeOuest);
    }
    AttendrePoint(CoteAustralie.back(), CoteAustralie.front().Latitude,
                  CoteAustralie.front().LongitudeOuest);
    AttendrePoint(CoteMadagascar.back(), CoteMadagascar.front().Latitude,
                  CoteMadagascar.front().LongitudeOuest);
}

// The picture at start-up, centred on 43 N on the Greenwich meridian.
TEST(CotesDonnees, VisibiliteDepuisLaFrance) {
    EXPECT_TRUE(Caches(CoteEuropeAfrique, 43, 0).empty());
    EXPECT_TRUE(Caches(CoteMadagascar, 43, 0).empty());
    EXPECT_EQ(Caches(CoteAustralie, 43, 0).size(), CoteAustralie.size());

    // The southern cone, one unbroken stretch from Chile round to the Argentine coast.
    std::size_t premier = CoteAmeriqueLatine.size(), dernier = 0, nombre = 0;
    for (std::size_t i = 0; i < CoteAmeriqueLatine.size(); ++i)
        if (DistanceDuCentre(CoteAmeriqueLatine[i], 43, 0) > 90) {
            premier = std::min(premier, i);
            dernier = i;
            ++nombre;
        }
    ASSERT_EQ(nombre, 11u);
    EXPECT_EQ(dernier - premier + 1, 11u);
    EXPECT_DOUBLE_EQ(CoteAmeriqueLatine[premier].Latitude, -30);
    EXPECT_DOUBLE_EQ(CoteAmeriqueLatine[dernier].Latitude, -38);
    EXPECT_GT(CoteAmeriqueLatine[premier].LongitudeOuest, 70); // Pacific side
    EXPECT_LT(CoteAmeriqueLatine[dernier].LongitudeOuest, 60); // Atlantic side

    // Malaya, Indochina and southern China.
    const std::vector<PointCote> asie = Caches(CoteAsie, 43, 0);
    ASSERT_EQ(asie.size(), 6u);
    for (const PointCote& p : asie) {
        EXPECT_GT(p.Latitude, 0);
        EXPECT_LT(p.Latitude, 25);
        EXPECT_LT(p.LongitudeOuest, -98);
        EXPECT_GT(p.LongitudeOuest, -120);
    }
}

// Zoomed in eight times on 47 N, 2 W the surface spans about 7.5 degrees of arc each way from the
// centre; the coast from the Cotentin round Brittany down to the Basque country fills it.
TEST(CotesDonnees, DetailDuGolfeDeGascogne) {
    int proches = 0, sudLoire = 0, finistere = 0, manche = 0;
    double latitudeMin = 90;
    for (const PointCote& p : CoteEuropeAfrique) {
        if (DistanceDuCentre(p, 47, 2) > 7.4) continue;
        ++proches;
        if (p.Latitude < 47.2 && p.Latitude > 43.3 && p.LongitudeOuest > 0 &&
            p.LongitudeOuest < 2.2)
            ++sudLoire;
        if (p.LongitudeOuest > 4) ++finistere;
        if (p.Latitude > 49) ++manche;
        latitudeMin = std::min(latitudeMin, p.Latitude);
    }
    EXPECT_GE(proches, 55);
    EXPECT_GE(sudLoire, 16); // Vendée, Charente, Gironde, Landes, Basque coast
    EXPECT_GE(finistere, 8);
    EXPECT_GE(manche, 12);
    EXPECT_LT(latitudeMin, 43.5);
}

// The outline file closes the Americas: it starts where Latin America ends, in Texas, and ends
// where Latin America starts, at the head of the Gulf of California.
TEST(CotesDonnees, FichierDuContourAmeriqueDuNord) {
    const ResultatContour contour = LireContour(DossierDonnees + "USA01");
    ASSERT_TRUE(contour.Complet);
    ASSERT_GE(contour.Points.size(), 36u);
    EXPECT_DOUBLE_EQ(contour.Points.front().first, CoteAmeriqueLatine.back().Latitude);
    EXPECT_DOUBLE_EQ(contour.Points.front().second, CoteAmeriqueLatine.back().LongitudeOuest);
    EXPECT_DOUBLE_EQ(contour.Points.back().first, CoteAmeriqueLatine.front().Latitude);
    EXPECT_DOUBLE_EQ(contour.Points.back().second, CoteAmeriqueLatine.front().LongitudeOuest);
    double nordMax = 0;
    for (std::size_t i = 0; i < contour.Points.size(); ++i) {
        const auto& [lat, lon] = contour.Points[i];
        SCOPED_TRACE(i);
        EXPECT_GT(lat, 20); // North America only
        EXPECT_GT(lon, 50);
        EXPECT_LT(lon, 170);
        nordMax = std::max(nordMax, lat);
        if (i > 0) {
            const PointCote a{contour.Points[i - 1].first, contour.Points[i - 1].second};
            EXPECT_LT(Ecart(a, {lat, lon}), 15);
        }
    }
    EXPECT_GT(nordMax, 70); // round the Arctic coast
}

// The sample location file is read to its end; the chain of short records puts every one of
// its towns at its own place, none at (0, 0).
TEST(CotesDonnees, FichierDesLieux) {
    std::ifstream fichier(DossierDonnees + "locat");
    ASSERT_TRUE(fichier.is_open());
    int lignes = 0;
    for (std::string ligne; std::getline(fichier, ligne);)
        if (!ligne.empty()) ++lignes;

    MemoireLieux memoire;
    const std::vector<LieuALocaliser> lieux = LireLieux(DossierDonnees + "locat", memoire, true, 1);
    EXPECT_EQ(static_cast<int>(lieux.size()), lignes - 1); // the chain's opening record
    bool pole = false, boston = false;
    for (const LieuALocaliser& l : lieux) {
        SCOPED_TRACE(l.Nom);
        EXPECT_FALSE(l.Nom.empty());
        EXPECT_FALSE(l.Latitude == 0 && l.LongitudeOuest == 0);
        EXPECT_LE(std::abs(l.Latitude), 90);
        EXPECT_LE(std::abs(l.LongitudeOuest), 180);
        pole = pole || l.Latitude == 90;
        if (l.Nom.starts_with("Boston")) {
            boston = true;
            EXPECT_NEAR(l.Latitude, 42.36, 1e-9);
            EXPECT_NEAR(l.LongitudeOuest, 71.06, 1e-9);
        }
        if (l.Nom == "Nice") {
            EXPECT_NEAR(l.LongitudeOuest, -7.27, 1e-9);
        }
    }
    EXPECT_TRUE(pole);
    EXPECT_TRUE(boston);
}

} // namespace
} // namespace kalven
