// The almanac: its events against recorded references, the words of the days without an
// event, the grazing twilight, the phases, and the texts of its instants.
#include "astro/almanach.h"
#include "astro/calendrier.h"
#include "astro/textealmanach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kalven;

namespace {

enum Quoi { Lever, Passe, Coucher, DebutCivil, FinCivil, DebutNautique, FinNautique, DebutAstro,
            FinAstro };

// One day's recorded events, instants as "HH:MM:SS" UT of the day.
struct Reference {
    const char* cas;
    double lat, lon;
    int annee, mois, jour;
    CorpsAlmanach corps;
    Quoi quoi;
    std::vector<const char*> heures;
};

// Instants from PyEphem 4.1.4 (Debian python3-ephem; VSOP87 and ELP2000-82), set to the same
// definitions (pressure 0, horizon -0:50 for the Sun's centre, -0:34 for the Moon's upper limb
// and the planets' centre, -6/-12/-18 degrees for the twilights), printed by
// bench/comparer_almanach.py --cas LAT LON DATE. The Venus line of Boston is the worked
// example 15.a of Meeus, Astronomical Algorithms (2nd ed., ch. 15): rising 12h25m26s
// (m = 0.51766), transit 19h40m30s (0.81980), setting 2h54m40s (0.12130) UT.
const std::vector<Reference>& References() {
    static const std::vector<Reference> r = {
        {"Boston (Meeus 15.a)", 42.3333, -71.0833, 1988, 3, 20, CorpsVenus, Lever, {"12:25:26"}},
        {"Boston (Meeus 15.a)", 42.3333, -71.0833, 1988, 3, 20, CorpsVenus, Passe, {"19:40:30"}},
        {"Boston (Meeus 15.a)", 42.3333, -71.0833, 1988, 3, 20, CorpsVenus, Coucher, {"02:54:40"}},
        {"Boston", 42.3333, -71.0833, 1988, 3, 20, CorpsSoleil, Lever, {"10:47:12"}},
        {"Boston", 42.3333, -71.0833, 1988, 3, 20, CorpsSoleil, Coucher, {"22:56:55"}},
        {"Boston", 42.3333, -71.0833, 1988, 3, 20, CorpsLune, Lever, {"11:50:51"}},
        {"Boston", 42.3333, -71.0833, 1988, 3, 20, CorpsLune, Passe, {"19:04:04"}},
        {"Boston", 42.3333, -71.0833, 1988, 3, 20, CorpsLune, Coucher, {"01:14:46"}},
        {"Boston", 42.3333, -71.0833, 1988, 3, 20, CorpsSoleil, FinAstro, {"00:30:07"}},
        {"Boston", 42.3333, -71.0833, 1988, 3, 20, CorpsJupiter, Passe, {"18:53:17"}},
        // The equator at the March equinox.
        {"équateur", 0, 0, 2024, 3, 20, CorpsSoleil, Lever, {"06:04:04"}},
        {"équateur", 0, 0, 2024, 3, 20, CorpsSoleil, Passe, {"12:07:18"}},
        {"équateur", 0, 0, 2024, 3, 20, CorpsSoleil, Coucher, {"18:10:33"}},
        {"équateur", 0, 0, 2024, 3, 20, CorpsSoleil, DebutCivil, {"05:43:24"}},
        {"équateur", 0, 0, 2024, 3, 20, CorpsSoleil, FinNautique, {"18:55:13"}},
        {"équateur", 0, 0, 2024, 3, 20, CorpsLune, Lever, {"15:00:22"}},
        {"équateur", 0, 0, 2024, 3, 20, CorpsLune, Coucher, {"02:35:41"}},
        {"équateur", 0, 0, 2024, 3, 20, CorpsSaturne, Lever, {"05:01:50"}},
        // Paris: the Moon does not rise on that day.
        {"Paris", 48.85, 2.35, 2024, 3, 1, CorpsLune, Lever, {}},
        {"Paris", 48.85, 2.35, 2024, 3, 1, CorpsLune, Passe, {"03:49:45"}},
        {"Paris", 48.85, 2.35, 2024, 3, 1, CorpsLune, Coucher, {"08:26:28"}},
        {"Paris", 48.85, 2.35, 2024, 3, 1, CorpsSoleil, Lever, {"06:31:48"}},
        {"Paris", 48.85, 2.35, 2024, 3, 1, CorpsSoleil, Coucher, {"17:34:37"}},
        // 62 degrees north: two moonsets in one day, and a night that is never dark.
        {"62 N", 62, 10, 2024, 6, 13, CorpsLune, Coucher, {"00:02:56", "23:58:17"}},
        {"62 N", 62, 10, 2024, 6, 13, CorpsLune, Lever, {"09:51:31"}},
        {"62 N", 62, 10, 2024, 6, 13, CorpsSoleil, Lever, {"01:31:12"}},
        {"62 N", 62, 10, 2024, 6, 13, CorpsSoleil, Coucher, {"21:09:52"}},
        {"62 N", 62, 10, 2024, 6, 13, CorpsSoleil, DebutCivil, {}},
        // Svalbard: the polar day and the polar night.
        {"78.2 N été", 78.2, 15.6, 2024, 6, 21, CorpsSoleil, Lever, {}},
        {"78.2 N été", 78.2, 15.6, 2024, 6, 21, CorpsSoleil, Passe, {"10:59:31"}},
        {"78.2 N été", 78.2, 15.6, 2024, 6, 21, CorpsLune, Coucher, {}},
        {"78.2 N été", 78.2, 15.6, 2024, 6, 21, CorpsSaturne, Lever, {"00:10:49"}},
        {"78.2 N été", 78.2, 15.6, 2024, 6, 21, CorpsSaturne, Coucher, {"08:33:26"}},
        {"78.2 N hiver", 78.2, 15.6, 2024, 12, 21, CorpsSoleil, Coucher, {}},
        {"78.2 N hiver", 78.2, 15.6, 2024, 12, 21, CorpsSoleil, DebutCivil, {}},
        {"78.2 N hiver", 78.2, 15.6, 2024, 12, 21, CorpsSoleil, DebutNautique, {"09:57:04"}},
        {"78.2 N hiver", 78.2, 15.6, 2024, 12, 21, CorpsSoleil, FinNautique, {"11:54:40"}},
        {"78.2 N hiver", 78.2, 15.6, 2024, 12, 21, CorpsSoleil, DebutAstro, {"06:37:15"}},
        {"78.2 N hiver", 78.2, 15.6, 2024, 12, 21, CorpsLune, Lever, {"20:25:49"}},
        {"78.2 N hiver", 78.2, 15.6, 2024, 12, 21, CorpsLune, Coucher, {"12:32:40"}},
    };
    return r;
}

double InstantDe(const Reference& r, const char* heure) {
    int h = 0, m = 0, s = 0;
    std::sscanf(heure, "%d:%d:%d", &h, &m, &s);
    return DateVersJourJulien(r.jour, r.mois, r.annee, h + m / 60.0 + s / 3600.0);
}

std::vector<double> Trouves(const Almanach& a, const Reference& r) {
    const EvenementsCorps& c = a.Corps[r.corps];
    switch (r.quoi) {
    case Lever: return c.Levers.JJ;
    case Coucher: return c.Couchers.JJ;
    case Passe: {
        std::vector<double> v;
        for (const Passage& p : c.Passages)
            v.push_back(p.JJ);
        return v;
    }
    default: {
        const Crepuscule& cr = a.Crepuscules[(r.quoi - DebutCivil) / 2];
        return (r.quoi - DebutCivil) % 2 == 0 ? cr.Debuts.JJ : cr.Fins.JJ;
    }
    }
}

Almanach Calcul(const Reference& r, bool precis) {
    return CalculAlmanach({r.lat, r.lon}, JourUT(r.annee, r.mois, r.jour), MoteurChoisi(precis));
}

// Every event of the references within `secondes`; the classical series are held to it for
// the Sun and the Moon up to 45 degrees of latitude, and to the same events and words beyond.
void Comparer(bool precis, double secondes) {
    for (const Reference& r : References()) {
        const Almanach a = Calcul(r, precis);
        const std::vector<double> trouves = Trouves(a, r);
        ASSERT_EQ(trouves.size(), r.heures.size())
            << r.cas << " " << NomCorps(r.corps) << " " << r.quoi << (precis ? " précis" : "");
        const bool tenu = precis || ((r.corps == CorpsSoleil || r.corps == CorpsLune) &&
                                     std::fabs(r.lat) <= 45);
        for (size_t i = 0; i < trouves.size(); ++i) {
            const double ecart = (trouves[i] - InstantDe(r, r.heures[i])) * 86400;
            EXPECT_LT(std::fabs(ecart), tenu ? secondes : 600)
                << r.cas << " " << NomCorps(r.corps) << " " << r.quoi << " " << r.heures[i]
                << (precis ? " précis" : " classique");
        }
    }
}

} // namespace

TEST(Almanach, LeMoteurPrecisTientLesReferencesA20Secondes) {
    Comparer(true, 20);
}

TEST(Almanach, LesSeriesClassiquesTiennentLeSoleilEtLaLuneALaMinute) {
    Comparer(false, 60);
}

// Each event is where the engine itself, evaluated at that instant without interpolation, puts
// the body at its standard altitude.
TEST(Almanach, ChaqueEvenementEstALaHauteurStandardDuMoteur) {
    for (bool precis : {false, true}) {
        int n = 0;
        for (const LieuAlmanach lieu : {LieuAlmanach{42.3333, -71.0833}, LieuAlmanach{-33.9, 18.4},
                                        LieuAlmanach{69.65, 18.96}}) {
            const Almanach a = CalculAlmanach(lieu, JourUT(2031, 11, 5), MoteurChoisi(precis));
            for (int k = 0; k < NombreCorpsAlmanach; ++k) {
                const auto corps = static_cast<CorpsAlmanach>(k);
                for (const ListeEvenements* l : {&a.Corps[k].Levers, &a.Corps[k].Couchers})
                    for (double jj : l->JJ) {
                        EXPECT_NEAR(HauteurCorps(corps, lieu, jj, MoteurChoisi(precis)),
                                    HauteurStandard(corps, jj, MoteurChoisi(precis)), 2e-4)
                            << NomCorps(corps) << " " << lieu.Latitude;
                        ++n;
                    }
                for (const Passage& p : a.Corps[k].Passages) {
                    if (corps == CorpsLune) continue; // seen from the place, not the centre
                    EXPECT_NEAR(HauteurCorps(corps, lieu, p.JJ, MoteurChoisi(precis)), p.Hauteur,
                                2e-4);
                }
            }
            for (const Crepuscule& c : a.Crepuscules)
                for (const ListeEvenements* l : {&c.Debuts, &c.Fins})
                    for (double jj : l->JJ)
                        EXPECT_NEAR(HauteurCorps(CorpsSoleil, lieu, jj, MoteurChoisi(precis)),
                                    c.Hauteur, 2e-4);
        }
        EXPECT_GE(n, 30);
    }
}

TEST(Almanach, LesMotsDesJoursSansEvenement) {
    for (bool precis : {false, true}) {
        const Almanach ete =
            CalculAlmanach({78.2, 15.6}, JourUT(2024, 6, 21), MoteurChoisi(precis));
        EXPECT_EQ(ete.Corps[CorpsSoleil].Levers.Raison, Absence::ToujoursDessus);
        EXPECT_EQ(ete.Corps[CorpsSoleil].Couchers.Raison, Absence::ToujoursDessus);
        EXPECT_EQ(ete.Corps[CorpsLune].Levers.Raison, Absence::ToujoursDessous);
        EXPECT_EQ(ete.Crepuscules[2].Fins.Raison, Absence::ToujoursDessus);
        EXPECT_DOUBLE_EQ(ete.DureeJourHeures, 24);

        const Almanach hiver =
            CalculAlmanach({78.2, 15.6}, JourUT(2024, 12, 21), MoteurChoisi(precis));
        EXPECT_EQ(hiver.Corps[CorpsSoleil].Levers.Raison, Absence::ToujoursDessous);
        EXPECT_EQ(hiver.Crepuscules[0].Debuts.Raison, Absence::ToujoursDessous);
        EXPECT_EQ(hiver.DureeJourHeures, 0);
        EXPECT_EQ(hiver.Corps[CorpsSoleil].Passages.size(), 1u);

        const Almanach paris =
            CalculAlmanach({48.85, 2.35}, JourUT(2024, 3, 1), MoteurChoisi(precis));
        EXPECT_EQ(paris.Corps[CorpsLune].Levers.Raison, Absence::PasCeJour);
        EXPECT_EQ(paris.Corps[CorpsLune].Couchers.Raison, Absence::Aucune);

        // The day's length is the time the Sun spends up: from rising to setting here.
        const Almanach eq = CalculAlmanach({0, 0}, JourUT(2024, 3, 20), MoteurChoisi(precis));
        EXPECT_NEAR(eq.DureeJourHeures * 3600, 12 * 3600 + 6 * 60 + 29, 20);
    }
    EXPECT_EQ(MotsAbsence(CorpsSoleil, TypeEvenement::Lever, Absence::ToujoursDessus),
              "toujours levé");
    EXPECT_EQ(MotsAbsence(CorpsLune, TypeEvenement::Coucher, Absence::ToujoursDessous),
              "jamais levée");
    EXPECT_EQ(MotsAbsence(CorpsLune, TypeEvenement::Lever, Absence::PasCeJour),
              "pas de lever ce jour");
    EXPECT_EQ(MotsAbsence(CorpsSoleil, TypeEvenement::FinCrepuscule, Absence::ToujoursDessus, -18),
              "Soleil jamais sous −18°");
}

// The Sun climbing to a hair above -12 degrees at noon, at the edge of the polar night: a
// twilight of a few minutes, shorter than the scan step, is found; a hair lower there is none.
TEST(Almanach, UnCrepusculeQuiEffleureLaHauteurNestPasManque) {
    const JourAlmanach jour = JourUT(2024, 12, 21);
    const Almanach base = CalculAlmanach({78.2, 15.6}, jour, Moteur::Precis);
    ASSERT_EQ(base.Corps[CorpsSoleil].Passages.size(), 1u);
    const double hauteurMidi = base.Corps[CorpsSoleil].Passages[0].Hauteur;
    const double midi = base.Corps[CorpsSoleil].Passages[0].JJ;
    // Moving north by d lowers the noon Sun by d.
    const double auDessus = 78.2 + (hauteurMidi + 12) - 0.002;
    const Almanach frole = CalculAlmanach({auDessus, 15.6}, jour, Moteur::Precis);
    const Crepuscule& n = frole.Crepuscules[1];
    ASSERT_EQ(n.Debuts.JJ.size(), 1u);
    ASSERT_EQ(n.Fins.JJ.size(), 1u);
    EXPECT_LT((n.Fins.JJ[0] - n.Debuts.JJ[0]) * 1440, 10);
    EXPECT_GT(n.Fins.JJ[0], midi);
    EXPECT_LT(n.Debuts.JJ[0], midi);
    EXPECT_NEAR(HauteurCorps(CorpsSoleil, {auDessus, 15.6}, n.Debuts.JJ[0], Moteur::Precis), -12,
                2e-4);

    const Almanach sous = CalculAlmanach({auDessus + 0.004, 15.6}, jour, Moteur::Precis);
    EXPECT_TRUE(sous.Crepuscules[1].Debuts.JJ.empty());
    EXPECT_EQ(sous.Crepuscules[1].Debuts.Raison, Absence::ToujoursDessous);
}

// New moon, first quarter and full moon of 2024 (PyEphem's next_new_moon, ...: 2024-04-08
// 18:20:49, 2024-03-17 04:10:41, 2024-03-25 07:00:16 UT), and the fraction at the meridian.
TEST(Almanach, LesPhasesDeLaLune) {
    struct Cas {
        int mois, jour;
        PhaseLune phase;
        const char* heure;
    };
    for (bool precis : {false, true}) {
        for (const Cas& c : {Cas{4, 8, PhaseLune::NouvelleLune, "18:20:49"},
                             Cas{3, 17, PhaseLune::PremierQuartier, "04:10:41"},
                             Cas{3, 25, PhaseLune::PleineLune, "07:00:16"}}) {
            const Almanach a =
                CalculAlmanach({45, 5}, JourUT(2024, c.mois, c.jour), MoteurChoisi(precis));
            EXPECT_EQ(a.Phase, c.phase) << c.heure;
            const Reference r{"", 0, 0, 2024, c.mois, c.jour, CorpsLune, Lever, {}};
            EXPECT_NEAR((a.InstantPhase - InstantDe(r, c.heure)) * 1440, 0, precis ? 2 : 5);
        }
        const Almanach pleine = CalculAlmanach({45, 5}, JourUT(2024, 3, 25), MoteurChoisi(precis));
        EXPECT_GT(pleine.FractionLune, 0.98);
        const Almanach nouvelle = CalculAlmanach({45, 5}, JourUT(2024, 4, 8), MoteurChoisi(precis));
        EXPECT_LT(nouvelle.FractionLune, 0.01);
        const Almanach croissant =
            CalculAlmanach({45, 5}, JourUT(2024, 3, 14), MoteurChoisi(precis));
        EXPECT_EQ(croissant.Phase, PhaseLune::PremierCroissant);
        EXPECT_GT(croissant.FractionLune, 0.1);
        EXPECT_LT(croissant.FractionLune, 0.45);
    }
}

// A local day given by its caller: Paris on the day its summer time ends, 25 hours from
// 22:00 UT the day before. Its events are those of the two UT days that fall within it, and its
// table shows them in legal time.
TEST(Almanach, UnJourLocalDeVingtCinqHeures) {
    const LieuAlmanach paris{48.85, 2.35};
    const JourAlmanach local{DateVersJourJulien(26, 10, 2024, 22), 25};
    const Almanach a = CalculAlmanach(paris, local, Moteur::Precis);
    const Almanach veille = CalculAlmanach(paris, JourUT(2024, 10, 26), Moteur::Precis);
    const Almanach jour = CalculAlmanach(paris, JourUT(2024, 10, 27), Moteur::Precis);
    const double fin = local.DebutJJ + 25.0 / 24;
    for (int k = 0; k < NombreCorpsAlmanach; ++k) {
        auto dans = [&](const std::vector<double>& v1, const std::vector<double>& v2) {
            std::vector<double> r;
            for (const std::vector<double>* v : {&v1, &v2})
                for (double t : *v)
                    if (t >= local.DebutJJ && t < fin) r.push_back(t);
            return r;
        };
        const std::vector<double> levers = dans(veille.Corps[k].Levers.JJ, jour.Corps[k].Levers.JJ);
        const std::vector<double> couchers =
            dans(veille.Corps[k].Couchers.JJ, jour.Corps[k].Couchers.JJ);
        ASSERT_EQ(a.Corps[k].Levers.JJ.size(), levers.size())
            << NomCorps(static_cast<CorpsAlmanach>(k));
        ASSERT_EQ(a.Corps[k].Couchers.JJ.size(), couchers.size());
        for (size_t i = 0; i < levers.size(); ++i)
            EXPECT_NEAR((a.Corps[k].Levers.JJ[i] - levers[i]) * 86400, 0, 0.05);
        for (size_t i = 0; i < couchers.size(); ++i)
            EXPECT_NEAR((a.Corps[k].Couchers.JJ[i] - couchers[i]) * 86400, 0, 0.05);
    }
    // Summer time (+2) until 01:00 UT, then +1.
    const double changement = DateVersJourJulien(27, 10, 2024, 1);
    PresentationAlmanach p;
    p.Zone = "Europe/Paris";
    p.DecalageA = [changement](double jj) { return jj < changement ? 2.0 : 1.0; };
    const std::string t = TableauAlmanach(a, p);
    EXPECT_EQ(t.rfind("Almanach du 2024-10-27", 0), 0u) << t;
    EXPECT_NE(t.find("Heures légales Europe/Paris (TU +02:00 puis +01:00)"), std::string::npos)
        << t;
    EXPECT_NE(t.find(HeureMinute(jour.Corps[CorpsSoleil].Levers.JJ[0], 1)), std::string::npos);
    const std::string j = JsonAlmanach(a, p);
    EXPECT_NE(
        j.find(
            "\"debut\":{\"tu\":\"2024-10-26T22:00:00Z\",\"legal\":\"2024-10-27T00:00:00+02:00\"}"),
        std::string::npos)
        << j;
    EXPECT_NE(j.find("\"legal\":\"" +
                     InstantISO(jour.Corps[CorpsSoleil].Levers.JJ[0], 1, false) + "\""),
              std::string::npos);
}

// Local days from the offset of the legal time: Paris's spring and autumn changes at 01:00 UT,
// and a zone whose clocks skip midnight.
TEST(Almanach, LesBornesDUnJourLocal) {
    const double printemps = DateVersJourJulien(31, 3, 2024, 1);
    const double automne = DateVersJourJulien(27, 10, 2024, 1);
    auto paris = [&](double jj) { return jj >= printemps && jj < automne ? 2.0 : 1.0; };
    struct Cas {
        int mois, jour;
        double debutHeureVeille, duree;
    };
    for (const Cas& c : {Cas{3, 31, 23, 23}, Cas{10, 27, 22, 25}, Cas{7, 14, 22, 24}}) {
        const JourAlmanach j = JourLocal(2024, c.mois, c.jour, paris);
        EXPECT_NEAR((j.DebutJJ - DateVersJourJulien(c.jour - 1, c.mois, 2024, c.debutHeureVeille)) *
                        86400,
                    0, 1e-3);
        EXPECT_NEAR(j.DureeHeures, c.duree, 1e-6);
    }
    // UT + 0 until 2024-03-31 00:00 UT, then + 1: that local midnight never happens.
    const double saut = DateVersJourJulien(31, 3, 2024, 0);
    const JourAlmanach j = JourLocal(2024, 3, 31, [&](double jj) { return jj < saut ? 0.0 : 1.0; });
    EXPECT_NEAR((j.DebutJJ - saut) * 86400, 0, 1e-3);
    EXPECT_NEAR(j.DureeHeures, 23, 1e-6);
    // West of Greenwich: UT - 4 until 2026-09-06 04:00 UT, then UT - 3 (Santiago's change in
    // tzdata). The 6th begins at the change and lasts 23 hours; the 5th ends there, 24 hours.
    const double chili = DateVersJourJulien(6, 9, 2026, 4);
    auto santiago = [&](double jj) { return jj < chili ? -4.0 : -3.0; };
    const JourAlmanach sixieme = JourLocal(2026, 9, 6, santiago);
    EXPECT_NEAR((sixieme.DebutJJ - chili) * 86400, 0, 1e-3);
    EXPECT_NEAR(sixieme.DureeHeures, 23, 1e-6);
    const JourAlmanach cinquieme = JourLocal(2026, 9, 5, santiago);
    EXPECT_NEAR((cinquieme.DebutJJ - DateVersJourJulien(5, 9, 2026, 4)) * 86400, 0, 1e-3);
    EXPECT_NEAR(cinquieme.DureeHeures, 24, 1e-6);
    // Before the Gregorian reform the program's calendar holds: 1000 March 1 (Julian) begins at
    // JD 2086367.5 (PyEphem's Julian calendar), an hour earlier at UT + 1.
    const JourAlmanach ancien = JourLocal(1000, 3, 1, [](double) { return 1.0; });
    EXPECT_NEAR((ancien.DebutJJ - (2086367.5 - 1.0 / 24)) * 86400, 0, 1e-3);
}

TEST(Almanach, UneEntreeSansSensDonneDesListesVides) {
    for (const JourAlmanach j : {JourAlmanach{std::nan(""), 24}, JourAlmanach{2451545, -3},
                                 JourAlmanach{2451545, std::nan("")}, JourAlmanach{1e300, 24}}) {
        for (bool precis : {false, true}) {
            const Almanach a = CalculAlmanach({45, 5}, j, MoteurChoisi(precis));
            for (const EvenementsCorps& c : a.Corps) {
                EXPECT_TRUE(c.Levers.JJ.empty());
                EXPECT_TRUE(c.Passages.empty());
            }
        }
    }
    const Almanach pole = CalculAlmanach({120, 0}, JourUT(2024, 6, 21), Moteur::Classique);
    EXPECT_EQ(pole.Lieu.Latitude, 90);
    EXPECT_EQ(pole.Corps[CorpsSoleil].Levers.Raison, Absence::ToujoursDessus);
}

TEST(Almanach, LesTextesDesInstants) {
    const double jj = DateVersJourJulien(31, 12, 2023, 23 + 59 / 60.0 + 59.6 / 3600);
    EXPECT_EQ(InstantISO(jj, 0, true), "2024-01-01T00:00:00Z");
    EXPECT_EQ(InstantISO(jj, 1, false), "2024-01-01T01:00:00+01:00");
    EXPECT_EQ(InstantISO(jj, -3.5, false), "2023-12-31T20:30:00-03:30");
    EXPECT_EQ(HeureMinute(jj, 0), "00:00");
    EXPECT_EQ(HeureMinute(jj - 40.0 / 86400, 0), "23:59");
    EXPECT_EQ(DateISO(jj - 1.0 / 86400, 0), "2023-12-31");
    // Twenty seconds before midnight: still the 31st, so its minute is the end of that day.
    EXPECT_EQ(DateISO(jj - 19.6 / 86400, 0), "2023-12-31");
    EXPECT_EQ(HeureMinute(jj - 19.6 / 86400, 0), "24:00");
    EXPECT_EQ(HeureMinute(jj - 19.6 / 86400 - 1.0 / 24, 1), "24:00");
    EXPECT_EQ(TexteDuree(12.1083), "12 h 06 min");
}
