// Day and night on the globe: the inverse of the projection, the shading pixel by pixel against
// the Sun's altitude at the point drawn there, and its place under the coastlines.
#include "astro/angles.h"
#include "render/enregistreur.h"
#include "render/nuit.h"
#include "render/projection.h"
#include "render/surfaceqt.h"
#include "tests/render/nuit_essai.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace kalven;

namespace {

// The west longitude brought into [-180, 180).
double Normaliser(double lonOuest) {
    double l = std::fmod(lonOuest + 180, 360);
    if (l < 0) l += 360;
    return l - 180;
}

// The point at angular distance `distance` from (latitude, lonOuest) in direction `azimut`
// (degrees from north through east).
PositionGeographique Destination(PositionGeographique depart, double distance, double azimut) {
    const double lat = std::asin(Sin(depart.Latitude) * Cos(distance) +
                                 Cos(depart.Latitude) * Sin(distance) * Cos(azimut)) /
                       Rad;
    const double versEst = std::atan2(Sin(azimut) * Sin(distance) * Cos(depart.Latitude),
                                      Cos(distance) - Sin(depart.Latitude) * Sin(lat)) /
                           Rad;
    return {lat, Normaliser(depart.LonOuest - versEst)};
}

// A view as the refresh builds it on a square picture of `pixels` pixels at the design scale.
struct Vue {
    double Phi, Lambda, Grs;
    int PanX, PanY;
    int Pixels = 537;

    Projection Faire() const {
        return Projection(Phi, Lambda, Grs, EchelleDessin / 2 + PanX * Grs - 2,
                          EchelleDessin / 2 + PanY * Grs);
    }
};

std::string Nom(const Vue& v) {
    return "Phi " + std::to_string(v.Phi) + " Lambda " + std::to_string(v.Lambda) + " zoom " +
           std::to_string(v.Grs) + " pan " + std::to_string(v.PanX) + "," + std::to_string(v.PanY);
}

// The band the point drawn at the centre of pixel (i, j) lies in, from the inverse projection;
// empty off the disc.
std::optional<BandeNuit> BandeAttendue(const Projection& p, int pixels, int i, int j,
                                       const EntreeNuit& soleil) {
    const double unite = EchelleDessin / pixels;
    const std::optional<PositionGeographique> g =
        p.Inverser(p.DepuisSurface({(i + 0.5) * unite, (j + 0.5) * unite}));
    if (!g) return std::nullopt;
    return BandeDeHauteur(HauteurSoleil(g->Latitude, g->LonOuest, soleil));
}

QImage Ombrer(const Vue& v, const EntreeNuit& soleil) {
    SurfaceQt s(v.Pixels, v.Pixels);
    PasseNuit(v.Faire(), s, soleil);
    return s.Image();
}

} // namespace

// The inverse gives back the point the forward projection drew, over the whole near side, for
// centres at the nudged latitudes, over and beyond the poles.
TEST(ProjectionInverse, RetrouveLePointQueProjeterADessine) {
    for (double Phi : {43.0, 0.0, 90.0, -90.0, 91.0, -91.0, 12.5, 200.0, -269.0}) {
        for (double Lambda : {0.0, 37.0, -170.0, 179.0}) {
            const Projection p(Phi, Lambda, 3, 50, 60);
            int verifies = 0;
            for (double lat = -89.75; lat < 90; lat += 3.5) {
                for (double lon = -179.3; lon < 180; lon += 4.1) {
                    if (p.VersVue(lat, lon).Z < 0.01) continue;
                    const std::optional<PointGlobe> g =
                        p.Projeter(lat, p.RotationGeographique(lon));
                    ASSERT_TRUE(g);
                    const DirectionVue v = p.VersVue(lat, lon);
                    ASSERT_NEAR(g->X, 90 * v.X, 1e-6) << Phi << " " << Lambda << " " << lat;
                    ASSERT_NEAR(g->Y, -90 * v.Y, 1e-6) << Phi << " " << Lambda << " " << lat;

                    const PointSurface s = p.VersSurface(*g);
                    const std::optional<PositionGeographique> retour =
                        p.Inverser(p.DepuisSurface(s));
                    ASSERT_TRUE(retour);
                    EXPECT_NEAR(retour->Latitude, lat, 1e-7) << Phi << " " << Lambda;
                    // Compared as an arc along the parallel: near a pole longitudes spread.
                    EXPECT_NEAR(Normaliser(retour->LonOuest - lon) * Cos(lat), 0, 1e-7)
                        << Phi << " " << Lambda << " " << lat << " " << lon;
                    ++verifies;
                }
            }
            EXPECT_GT(verifies, 500);
        }
    }
}

TEST(ProjectionInverse, CentreDeLaVueEtBordDuDisque) {
    struct Cas {
        double Phi, Lambda, latitude, lonOuest;
    };
    // The centre of the disc is latitude -T on the centre's meridian: half a degree south for a
    // centre on the equator, the opposite meridian once the view has turned over a pole.
    for (const Cas& c :
         {Cas{43, 10, 43, 10}, Cas{0, 0, -0.5, 0}, Cas{90, 20, 89.9, 20}, Cas{-90, 20, -89.9, 20},
          Cas{91, 0, 89, -180}, Cas{-91, 30, -89, -150}, Cas{200, 0, -20, -180}}) {
        const Projection p(c.Phi, c.Lambda, 1, 0, 0);
        const std::optional<PositionGeographique> g = p.Inverser({0, 0});
        ASSERT_TRUE(g);
        EXPECT_NEAR(g->Latitude, c.latitude, 1e-6) << c.Phi;
        EXPECT_NEAR(Normaliser(g->LonOuest - c.lonOuest), 0, 1e-6) << c.Phi;
        EXPECT_TRUE(p.Inverser({90, 0}));
        EXPECT_FALSE(p.Inverser({90.001, 0}));
        EXPECT_FALSE(p.Inverser({63.7, -63.7}));
        EXPECT_FALSE(p.Inverser({std::nan(""), 0}));
    }
}

TEST(Nuit, BandesParLaHauteurDuSoleil) {
    struct Cas {
        double hauteur;
        BandeNuit bande;
    };
    for (const Cas& c : {Cas{90, BandeNuit::Jour}, Cas{-0.833, BandeNuit::Jour},
                         Cas{-0.834, BandeNuit::Civil}, Cas{-6, BandeNuit::Civil},
                         Cas{-6.001, BandeNuit::Nautique}, Cas{-12, BandeNuit::Nautique},
                         Cas{-12.01, BandeNuit::Astronomique}, Cas{-18, BandeNuit::Astronomique},
                         Cas{-18.01, BandeNuit::Nuit}, Cas{-90, BandeNuit::Nuit}})
        EXPECT_EQ(BandeDeHauteur(c.hauteur), c.bande) << c.hauteur;
    EXPECT_EQ(CouleurBande(BandeNuit::Jour), (Couleur{28, 44, 80}));
    EXPECT_EQ(CouleurBande(BandeNuit::Civil), (Couleur{20, 31, 58}));
    EXPECT_EQ(CouleurBande(BandeNuit::Nautique), (Couleur{13, 20, 38}));
    EXPECT_EQ(CouleurBande(BandeNuit::Astronomique), (Couleur{7, 11, 20}));
    EXPECT_EQ(CouleurBande(BandeNuit::Nuit), std::nullopt);
    // 90 degrees from the sub-solar point the Sun is on the horizon.
    EXPECT_NEAR(HauteurSoleil(0, 100, {0, 10}), 0, 1e-7);
    EXPECT_NEAR(HauteurSoleil(90, 0, {23.44, 75}), 23.44, 1e-7);
    EXPECT_NEAR(HauteurSoleil(-30, 25, {-30, 25}), 90, 1e-5);
    EXPECT_NEAR(HauteurSoleil(30, -155, {-30, 25}), -90, 1e-5);
}

// Every pixel shows the band of the point drawn at its centre, found by the inverse projection,
// and nothing off the disc is touched. A pixel on a band edge may go either way.
TEST(Nuit, ChaquePixelALaBandeDuPointQuIlMontre) {
    struct Cas {
        Vue vue;
        EntreeNuit soleil;
        // When given, the Sun is placed instead so that the point under the middle of the
        // picture has it at this altitude: the band edges then cross a zoomed picture.
        std::optional<double> hauteurAuMilieu = std::nullopt;
    };
    const std::vector<Cas> cas = {
        {{43, 0, 1, 0, 0}, {23.44, 100}},          // a June evening over Europe
        {{43, 0, 1, 0, 0}, {-10, 150}},            // the Sun behind the globe, twilights on the rim
        {{90, 0, 1, 0, 0}, {23.44, -30}},          // the North Pole in June
        {{-90, 60, 1, 0, 0}, {23.44, 0}},          // the South Pole in June
        {{91, 0, 2.5, 10, -20}, {-5, 45}},         // beyond the pole, zoomed and panned
        {{-91, -120, 1, 0, 0}, {15, 170}},         //
        {{0, 40, 0.1, 40, 20}, {0, 120}},          // the smallest globe, off centre
        {{48, 3, 8, 0, 0}, {}, -6},                // zoom 8 over Brittany at dusk
        {{48, 3, 80, 2, -3}, {}, -0.5},            // zoom 80
        {{20, -30, 1.7, -50, 60, 1080}, {5, -120}} // a larger picture, half off it
    };
    for (Cas c : cas) {
        const Projection p = c.vue.Faire();
        if (c.hauteurAuMilieu) {
            const PositionGeographique milieu =
                *p.Inverser(p.DepuisSurface({EchelleDessin / 2, EchelleDessin / 2}));
            const PositionGeographique sub = Destination(milieu, 90 - *c.hauteurAuMilieu, 250);
            c.soleil = {sub.Latitude, sub.LonOuest};
        }
        const QImage image = Ombrer(c.vue, c.soleil);
        const int n = c.vue.Pixels;
        std::vector<std::optional<BandeNuit>> attendu(static_cast<std::size_t>(n * n));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                attendu[static_cast<std::size_t>(j * n + i)] = BandeAttendue(p, n, i, j, c.soleil);
        auto attendue = [&](int i, int j) -> std::optional<BandeNuit> {
            if (i < 0 || j < 0 || i >= n || j >= n) return std::nullopt;
            return attendu[static_cast<std::size_t>(j * n + i)];
        };
        int fautes = 0, bords = 0, eclaires = 0;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const std::optional<BandeNuit> vu = BandeDuPixel(image, i, j);
                const std::optional<BandeNuit> a = attendue(i, j);
                if (vu && *vu != BandeNuit::Nuit) ++eclaires;
                // Off the disc: the background, untouched.
                const std::optional<BandeNuit> montre = a ? a : BandeNuit::Nuit;
                if (vu == montre) continue;
                bool auBord = false;
                for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const std::optional<BandeNuit> voisin = attendue(i + di, j + dj);
                    if ((voisin ? voisin : BandeNuit::Nuit) == vu) auBord = true;
                }
                if (auBord)
                    ++bords;
                else if (++fautes <= 5)
                    ADD_FAILURE() << Nom(c.vue) << ": pixel " << i << "," << j;
            }
        }
        EXPECT_EQ(fautes, 0) << Nom(c.vue);
        // Ties on an edge are a handful of pixels, not a stripe.
        EXPECT_LT(bords, n / 4) << Nom(c.vue);
        EXPECT_GT(eclaires, n) << Nom(c.vue);
    }
}

// A coastline vertex exactly on the edge of the day, drawn by the projection the coastline pass
// uses, falls on the edge of the day band within one pixel: the shading sits under the coasts at
// every zoom and pan, over the poles and beyond them.
TEST(Nuit, UneCoteSurLeTerminateurEstAuBordDuJour) {
    std::vector<Vue> vues;
    for (double Phi : {43.0, 90.0, -90.0, 91.0, -91.0, 0.0, 200.0})
        for (double zoom : {0.1, 1.0, 8.0, 80.0}) {
            vues.push_back({Phi, 17, zoom, 0, 0});
            vues.push_back({Phi, -150, zoom, zoom < 1 ? 40 : 60, zoom < 1 ? 20 : -45});
        }
    const int n = 537;
    for (const Vue& v : vues) {
        const Projection p = v.Faire();
        // The point under the middle of the picture, on the edge of the day for four Suns.
        const std::optional<PositionGeographique> milieu =
            p.Inverser(p.DepuisSurface({EchelleDessin / 2, EchelleDessin / 2}));
        ASSERT_TRUE(milieu) << Nom(v);
        for (double azimut : {0.0, 70.0, 150.0, 250.0}) {
            const double distance = 90 - HauteurJour;
            const PositionGeographique sub = Destination(*milieu, distance, azimut);
            const EntreeNuit soleil{sub.Latitude, sub.LonOuest};
            const QImage image = Ombrer(v, soleil);
            int verifies = 0;
            for (double cap = 0; cap < 360; cap += 0.05) {
                const PositionGeographique cote = Destination(sub, distance, cap);
                if (!(p.DistZenithale(cote.Latitude, cote.LonOuest) <= 90)) continue;
                if (p.VersVue(cote.Latitude, cote.LonOuest).Z <= 0) continue;
                const std::optional<PointGlobe> g =
                    p.Projeter(cote.Latitude, p.RotationGeographique(cote.LonOuest),
                               Projection::Ajustement::DegreEntier);
                if (!g || std::hypot(g->X, g->Y) > 90 - 3 * EchelleDessin / n / v.Grs) continue;
                const auto [i, j] = Pixel(p, *g, n);
                if (i < 1 || j < 1 || i >= n - 1 || j >= n - 1) continue;
                bool jour = false, autre = false;
                for (int dj = -1; dj <= 1; ++dj)
                    for (int di = -1; di <= 1; ++di) {
                        const std::optional<BandeNuit> b = BandeDuPixel(image, i + di, j + dj);
                        ASSERT_TRUE(b);
                        (*b == BandeNuit::Jour ? jour : autre) = true;
                    }
                EXPECT_TRUE(jour && autre)
                    << Nom(v) << " azimut " << azimut << " pixel " << i << "," << j;
                ++verifies;
            }
            EXPECT_GT(verifies, 0) << Nom(v) << " azimut " << azimut;
        }
    }
}

// The sub-solar pixel is day and the antipode is night, or hidden on the far side.
TEST(Nuit, LePointSubsolaireEstDeJourEtSonAntipodeDeNuit) {
    struct Cas {
        Vue vue;
        EntreeNuit soleil;
    };
    for (const Cas& c : {Cas{{43, 0, 1, 0, 0}, {23.44, -20}}, Cas{{-10, 100, 1, 0, 0}, {-8, 95}},
                         Cas{{91, 0, 1, 0, 0}, {10, -178}}, Cas{{43, 0, 1, 0, 0}, {-20, -180}},
                         Cas{{-60, 45, 1, 0, 0}, {50, 45}}}) {
        const Projection p = c.vue.Faire();
        const QImage image = Ombrer(c.vue, c.soleil);
        const PositionGeographique antipode{-c.soleil.DeltaSoleil,
                                            Normaliser(c.soleil.AngleGreenwichSoleil + 180)};
        int vus = 0;
        for (const auto& [point, bande] :
             {std::pair{PositionGeographique{c.soleil.DeltaSoleil, c.soleil.AngleGreenwichSoleil},
                        BandeNuit::Jour},
              std::pair{antipode, BandeNuit::Nuit}}) {
            if (p.VersVue(point.Latitude, point.LonOuest).Z <= 0) continue;
            const std::optional<PointGlobe> g =
                p.Projeter(point.Latitude, p.RotationGeographique(point.LonOuest));
            ASSERT_TRUE(g);
            const auto [i, j] = Pixel(p, *g, c.vue.Pixels);
            ASSERT_TRUE(image.rect().contains(i, j));
            EXPECT_EQ(BandeDuPixel(image, i, j), bande) << Nom(c.vue);
            ++vus;
        }
        EXPECT_EQ(vus, 1) << Nom(c.vue); // one of the two is always on the near side
    }
}

// From the sub-solar pixel outwards, along rows, columns and diagonals, the bands only ever get
// darker: day, civil, nautical, astronomical, night.
TEST(Nuit, LOrdreDesBandesNeSInversePasDepuisLePointSubsolaire) {
    struct Cas {
        Vue vue;
        EntreeNuit soleil;
    };
    for (const Cas& c : {Cas{{43, 0, 1, 0, 0}, {23.44, 60}}, Cas{{43, 0, 1, 0, 0}, {-23.44, -40}},
                         Cas{{90, 0, 1.5, 0, 0}, {50, 10}}, Cas{{-91, 40, 1, 0, 0}, {-50, -150}},
                         Cas{{10, 0, 3, 20, 0}, {5, 12}}}) {
        const Projection p = c.vue.Faire();
        const QImage image = Ombrer(c.vue, c.soleil);
        ASSERT_GT(p.VersVue(c.soleil.DeltaSoleil, c.soleil.AngleGreenwichSoleil).Z, 0);
        const auto [i0, j0] =
            Pixel(p,
                  *p.Projeter(c.soleil.DeltaSoleil,
                              p.RotationGeographique(c.soleil.AngleGreenwichSoleil)),
                  c.vue.Pixels);
        ASSERT_TRUE(image.rect().contains(i0, j0)) << Nom(c.vue);
        int pas = 0;
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj) {
                if (di == 0 && dj == 0) continue;
                int precedente = 0;
                for (int i = i0, j = j0; image.rect().contains(i, j); i += di, j += dj) {
                    const std::optional<BandeNuit> b = BandeDuPixel(image, i, j);
                    ASSERT_TRUE(b);
                    const int rang = static_cast<int>(*b);
                    ASSERT_GE(rang, precedente) << Nom(c.vue) << " pixel " << i << "," << j;
                    precedente = rang;
                    ++pas;
                }
            }
        EXPECT_GT(pas, 300);
    }
}

TEST(Nuit, LaPlageRemplitSesPixelsSansToucherAuxAutres) {
    SurfaceQt s(40, 30);
    s.Segment(0, 0, s.LargeurEchelle(), 0, {255, 0, 0}); // along the top row, painter open
    s.Plage(5, 3, 9, {28, 44, 80});
    s.Plage(6, -10, 2, {7, 11, 20});  // cut at the left edge
    s.Plage(7, 38, 400, {7, 11, 20}); // and at the right edge
    s.Plage(-1, 0, 40, {7, 11, 20});  // rows off the grid are left out
    s.Plage(30, 0, 40, {7, 11, 20});
    s.Plage(8, 9, 3, {7, 11, 20}); // an empty span
    const QImage& image = s.Image();
    EXPECT_EQ(s.ColonnesPixels(), 40);
    EXPECT_EQ(s.LignesPixels(), 30);
    for (int j = 1; j < 30; ++j)
        for (int i = 0; i < 40; ++i) {
            QRgb attendu = qRgb(0, 0, 0);
            if (j == 5 && i >= 3 && i < 9) attendu = qRgb(28, 44, 80);
            if ((j == 6 && i < 2) || (j == 7 && i >= 38)) attendu = qRgb(7, 11, 20);
            ASSERT_EQ(image.pixel(i, j), attendu) << i << "," << j;
        }
    EXPECT_GT(qRed(image.pixel(20, 0)), 60); // the segment drawn before stays
}
