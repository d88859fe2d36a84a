#include "astro/ephemerides.h"

#include "passe_essai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <type_traits>

namespace kalven {
namespace {

using essai::Entree;

TEST(Ephemerides, DateIncompleteLaisseLesResultats) {
    Ephemerides e;
    CalculEphemerides(Entree("21", "1", "2000", "4", "44", 43, -2), e);
    const Ephemerides avant = e;
    for (const auto& [jour, mois] : {std::pair{"0", "1"}, std::pair{"21", "0"},
                                     std::pair{"abc", "1"}, std::pair{"21", " x"}}) {
        SCOPED_TRACE(std::string(jour) + " / " + mois);
        EntreePasse entree = Entree(jour, mois, "1999", "7", "30", 10, 20);
        entree.DecalageHeures = 2;
        entree.EtatAnimation = 1;
        const TextesPasse t = CalculEphemerides(entree, e);
        // No label is written ...
        EXPECT_FALSE(t.HeureLocale || t.Date || t.DateImage || t.LigneLune || t.LignePhase ||
                     t.Noeud || t.NoeudVisible || t.DateNoeud);
        // ... and apart from the values read and the decimal hour, nothing changes.
        EXPECT_EQ(e.Annee, 1999);
        EXPECT_EQ(e.HeureDecimale, 7 + 2 + 0.5);
        Ephemerides attendu = avant;
        attendu.Jour = e.Jour;
        attendu.Mois = e.Mois;
        attendu.Annee = e.Annee;
        attendu.Heure = e.Heure;
        attendu.Minut = e.Minut;
        attendu.HeureDecimale = e.HeureDecimale;
        EXPECT_TRUE(e == attendu);
        e = avant;
    }
}

TEST(Ephemerides, FenetreNormaleGardeLesTextesDeLaLune) {
    Ephemerides e;
    CalculEphemerides(Entree("21", "1", "2000", "4", "44", 0, 0), e);
    const double phaseEclipse = e.Lune.PhaseLune;
    ASSERT_EQ(e.Lune.PhaseLunePrecedente, phaseEclipse);

    EntreePasse normale = Entree("1", "1", "2000", "12", "0", 0, 0);
    normale.FenetreNormale = true;
    normale.PasAnimation = 1000;
    const TextesPasse t = CalculEphemerides(normale, e);
    EXPECT_FALSE(t.LigneLune || t.LignePhase || t.Noeud || t.NoeudVisible || t.DateNoeud);
    EXPECT_TRUE(t.HeureLocale); // the local time is written whatever the window
    EXPECT_EQ(e.Lune.PhaseLunePrecedente, phaseEclipse);
    EXPECT_EQ(e.Lune.SigneZodiaque, "Cancer  EAU");
    EXPECT_EQ(e.Lune.IndicNoeud, " !!! NOEUD +");

    // The Moon itself is computed as in a maximized window.
    Ephemerides maxi;
    CalculEphemerides(Entree("1", "1", "2000", "12", "0", 0, 0), maxi);
    EXPECT_EQ(e.Lune.AlphaLune, maxi.Lune.AlphaLune);
    EXPECT_EQ(e.Lune.DeltaLune, maxi.Lune.DeltaLune);
    EXPECT_EQ(e.Lune.PhaseLune, maxi.Lune.PhaseLune);
    EXPECT_EQ(e.Lune.AzimutLune, maxi.Lune.AzimutLune);
    EXPECT_NEAR(e.Lune.AlphaLune, 14.8298, 0.00005);
}

TEST(Ephemerides, SensDeLaPhaseParRapportALaPassePrecedente) {
    // Early January 2000 the Moon wanes towards the new moon of the 6th.
    Ephemerides e;
    TextesPasse t = CalculEphemerides(Entree("1", "1", "2000", "12", "0"), e);
    EXPECT_EQ(*t.LignePhase, "23.01 %  ->"); // the first pass compares with 0
    t = CalculEphemerides(Entree("2", "1", "2000", "12", "0"), e);
    EXPECT_LT(e.Lune.PhaseLune, 23.01);
    EXPECT_EQ(t.LignePhase->substr(t.LignePhase->size() - 4), "  <-");
    EXPECT_EQ(e.Lune.SensPhase, "<-");
    t = CalculEphemerides(Entree("1", "1", "2000", "12", "0"), e); // back a day: larger
    EXPECT_EQ(*t.LignePhase, "23.01 %  ->");
    EXPECT_EQ(e.Lune.SensPhase, "->");
}

TEST(Ephemerides, LesTextesDeLaLuneLisentLaDateDeLImage) {
    // During an animation the node and full-moon captions carry the frame's own date.
    EntreePasse entree = Entree("21", "1", "2000", "4", "44", 0, 0);
    entree.DateImage = "ancien";
    entree.EtatAnimation = 1;
    entree.PasAnimation = 24; // the node (1.365° a day) is crossed within the step
    Ephemerides e;
    TextesPasse t = CalculEphemerides(entree, e);
    ASSERT_TRUE(t.DateImage && t.Date && t.DateNoeud && t.LignePhase);
    EXPECT_EQ(*t.DateImage, "21/01/2000 à:04 h 44 mn 00");
    EXPECT_EQ(*t.Date, "21 / 01 / 2000 à : 04 h 44 mn ");
    EXPECT_EQ(*t.LignePhase, "Pleine Lune  21/01/2000 à:04 h 44 mn 00");
    EXPECT_EQ(*t.DateNoeud, "Noeud Lunaire 21/01/2000 à:04 h 44 mn 00");

    // Still, they read the box as the window holds it.
    entree.EtatAnimation = 0;
    t = CalculEphemerides(entree, e);
    EXPECT_FALSE(t.DateImage);
    EXPECT_EQ(*t.LignePhase, "Pleine Lune  ancien");
    EXPECT_EQ(*t.DateNoeud, "Noeud Lunaire ancien");

    // An hour's step is too short to reach the node: the label keeps its caption.
    entree.PasAnimation = 1;
    t = CalculEphemerides(entree, e);
    EXPECT_FALSE(t.DateNoeud);
}

TEST(Ephemerides, HeureLocaleDansLaPasse) {
    Ephemerides e;
    EXPECT_EQ(*CalculEphemerides(Entree("1", "1", "2000", "14", "0", 0, -150), e).HeureLocale,
              "24h 00mn ");
    EXPECT_EQ(*CalculEphemerides(Entree("1", "1", "2000", "9", "30", 0, 0), e).HeureLocale,
              "09h 30mn ");
}

// A label written by a pass on a meaningless instant stays a line: no figure of a double has
// more than 309 digits.
void VerifieTextesBornes(const TextesPasse& t) {
    for (const auto* texte : {&t.HeureLocale, &t.Date, &t.DateImage, &t.LigneLune, &t.LignePhase,
                              &t.Noeud, &t.DateNoeud})
        if (*texte) {
            EXPECT_LT((*texte)->size(), 1000u) << **texte;
        }
}

TEST(Ephemerides, ValeursDemesureesDansChaqueBoite) {
    const std::string chiffres400(400, '9');
    const std::string valeurs[] = {
        "1000000000000000", chiffres400, "-" + chiffres400, "abc", "1e308", "." + chiffres400};
    for (int boite = 0; boite < 5; ++boite) {
        for (const std::string& v : valeurs) {
            SCOPED_TRACE(testing::Message() << "box " << boite + 1 << ": " << v.substr(0, 20));
            std::string textes[5] = {"21", "1", "2000", "4", "44"};
            textes[boite] = v;
            for (int animation : {0, 1}) {
                EntreePasse entree =
                    Entree(textes[0], textes[1], textes[2], textes[3], textes[4], 43, -2);
                entree.EtatAnimation = animation;
                entree.PasAnimation = 24;
                Ephemerides e;
                VerifieTextesBornes(CalculEphemerides(entree, e));
                // A second pass starts from whatever the first left.
                VerifieTextesBornes(CalculEphemerides(entree, e));
            }
        }
    }
}

TEST(Ephemerides, HeureEnormeDonneUneHeureDuJour) {
    EntreePasse entree = Entree("1", "1", "2000", "1000000000000000", "0", 0, 0);
    entree.EtatAnimation = 1;
    Ephemerides e;
    const TextesPasse t = CalculEphemerides(entree, e);
    ASSERT_TRUE(t.HeureLocale && t.DateImage);
    EXPECT_EQ(*t.HeureLocale, "16h 00mn "); // 10^15 h is 16 h modulo 24
    EXPECT_EQ(t.DateImage->substr(t.DateImage->find("à:")), "à:16 h 00 mn 00");
    EXPECT_TRUE(std::isfinite(e.JourJulien));
}

TEST(Ephemerides, DecalageNonFini) {
    for (double decalage : {double(INFINITY), -double(INFINITY), double(NAN), 1e300}) {
        EntreePasse entree = Entree("1", "1", "2000", "12", "0", 43, -2);
        entree.DecalageHeures = decalage;
        entree.EtatAnimation = 1;
        Ephemerides e;
        VerifieTextesBornes(CalculEphemerides(entree, e));
    }
}

// The walk over the named values gives each value once, under its own name: a name read back
// from the walk finds the member it names.
TEST(Ephemerides, ParcoursDesValeursNommees) {
    Ephemerides e;
    CalculEphemerides(Entree("21", "1", "2000", "4", "44", 43, -2), e);
    std::map<std::string, double> nombres;
    std::map<std::string, std::string> textes;
    std::set<std::string> noms;
    int objets = 0;
    ParcourirValeurs(e, [&](const char* nom, const auto& valeur) {
        using Type = std::decay_t<decltype(valeur)>;
        EXPECT_TRUE(noms.insert(nom).second) << nom;
        if constexpr (std::is_same_v<Type, double>)
            nombres[nom] = valeur;
        else if constexpr (std::is_same_v<Type, std::string>)
            textes[nom] = valeur;
        else {
            EXPECT_EQ(valeur, e.Objet);
            ++objets;
        }
    });
    EXPECT_EQ(nombres.size(), 72u);
    EXPECT_EQ(textes.size(), 6u);
    EXPECT_EQ(textes["Moteur"], "classique");
    EXPECT_EQ(nombres.count("DeltaT"), 0u); // only the precise engine has a ΔT
    EXPECT_EQ(objets, 1);
    EXPECT_EQ(nombres["JourJulien"], e.JourJulien);
    EXPECT_EQ(nombres["Obliquite"], e.Soleil.Obliquite);
    EXPECT_EQ(nombres["AnomalieSoleil"], e.Soleil.AnomalieSoleil);
    EXPECT_EQ(nombres["DistZenSoleil"], e.Soleil.DistZenSoleil);
    EXPECT_EQ(nombres["PhaseLunePrecedente"], e.Lune.PhaseLunePrecedente);
    EXPECT_EQ(nombres["VitesseDeclLune"], e.Lune.VitesseDeclLune);
    EXPECT_EQ(nombres["AlphaMercure"], e.Mercure.Alpha);
    EXPECT_EQ(nombres["DeltaVenus"], e.Venus.Delta);
    EXPECT_EQ(nombres["AzimutJupiter"], e.Jupiter.Azimut);
    EXPECT_EQ(nombres["DistZenSaturne"], e.Saturne.DistZenithale);
    EXPECT_EQ(textes["SigneZodiaque"], e.Lune.SigneZodiaque);
    // Every planet's four values are distinct numbers of the pass, none left at zero.
    for (const char* planete : {"Mercure", "Venus", "Mars", "Jupiter", "Saturne"})
        for (const char* valeur : {"Alpha", "Delta", "Azimut", "DistZen"})
            EXPECT_NE(nombres[std::string(valeur) + planete], 0) << valeur << planete;
}

} // namespace
} // namespace kalven
