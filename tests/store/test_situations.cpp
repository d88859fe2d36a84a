#include "store/situations.h"

#include "dossier_temporaire.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kalven;

namespace {

Situation Exemple() {
    return {5, 12, 1996, 14, 30, 1.5, 43, 2};
}

} // namespace

TEST(Situations, EnregistrementHuitTextesFormates) {
    struct Cas {
        Situation s;
        const char* ligne;
    };
    const Cas cas[] = {
        {Exemple(), R"("05","12","1996","14","30","01.50"," 43"," 002")"},
        {{1, 1, 2000, 0, 5, 12.5, -43, -2}, R"("01","01","2000","00","05","12.50","- 43","- 002")"},
        {{31, 7, 850, 23, 59, 0.1, 0, 0}, R"("31","07","0850","23","59","00.10"," 00"," 000")"},
        {{9, 3, 2024, 6, 0, 99.99, -90, 180},
         R"("09","03","2024","06","00","99.99","- 90"," 180")"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(LigneSituation(c.s), c.ligne);
}

TEST(Situations, ResumeDeLaBoiteDeQuestion) {
    EXPECT_EQ(ResumeSituation({5, 12, 1996, 14, 30, 1.5, 43, -2.5}),
              " Enregistrer cette situation ?\n Jour = 5\n Mois = 12\n Année = 1996\n"
              " Heure = 14\n Minut = 30\n\n Grs = 1.5\n\n Phi = 43\n Lambda = -2.5");
}

using FichierSituations = DossierTemporaire;

TEST_F(FichierSituations, LigneDeListeDeLExemple) {
    std::string chemin = Chemin("situat2");
    ASSERT_EQ(AjouterSituation(chemin, Exemple()), std::nullopt);
    EXPECT_EQ(Lire(chemin), "\"05\",\"12\",\"1996\",\"14\",\"30\",\"01.50\",\" 43\",\" 002\"\n");
    EXPECT_EQ(ListerSituations(chemin),
              std::vector<std::string>{"05/12/1996/14/30/01.50/ 43/ 002"});
}

TEST_F(FichierSituations, EnregistrerListerRestaurerRendLaSituation) {
    struct Cas {
        double Grs, Phi, Lambda;
        double barreZoom; // the zoom scroll bar holds 10 times the zoom
    };
    // Zooms with a decimal, and centres on either side of the equator and of Greenwich.
    const Cas cas[] = {
        {12.5, 43, 2, 125}, {0.1, -43, -2, 1}, {1, 0, 0, 10},
        {8, -90, 180, 80},  {2, 90, -180, 20}, {99.9, 5, -100, 999},
    };
    std::string chemin = Chemin("situat2");
    for (const Cas& c : cas)
        ASSERT_EQ(AjouterSituation(chemin, {5, 12, 1996, 14, 30, c.Grs, c.Phi, c.Lambda}),
                  std::nullopt);
    std::vector<std::string> lignes = ListerSituations(chemin);
    ASSERT_EQ(lignes.size(), std::size(cas));
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        Restauration r = RestaurerSituation(lignes[i]);
        SCOPED_TRACE(lignes[i]);
        EXPECT_EQ(r.Texte1, "05");
        EXPECT_EQ(r.Texte2, "12");
        EXPECT_EQ(r.Texte3, "1996");
        EXPECT_EQ(r.Texte4, "14");
        EXPECT_EQ(r.Texte5, "30");
        EXPECT_DOUBLE_EQ(r.Zoom, cas[i].barreZoom);
        EXPECT_DOUBLE_EQ(r.Latitude, -cas[i].Phi);
        EXPECT_DOUBLE_EQ(r.Longitude, -cas[i].Lambda);
    }
}

TEST_F(FichierSituations, RestaurationDesCentresNordOuestEtSudEst) {
    std::string chemin = Chemin("situat2");
    ASSERT_EQ(AjouterSituation(chemin, {5, 12, 1996, 14, 30, 12.5, 43, 2}), std::nullopt);
    ASSERT_EQ(AjouterSituation(chemin, {5, 12, 1996, 14, 30, 0.1, -43, -2}), std::nullopt);
    std::vector<std::string> lignes = ListerSituations(chemin);
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0], "05/12/1996/14/30/12.50/ 43/ 002");
    EXPECT_EQ(lignes[1], "05/12/1996/14/30/00.10/- 43/- 002");
    Restauration nord = RestaurerSituation(lignes[0]);
    EXPECT_EQ(nord.Zoom, 125);
    EXPECT_EQ(nord.Latitude, -43);
    EXPECT_EQ(nord.Longitude, -2);
    Restauration sud = RestaurerSituation(lignes[1]);
    EXPECT_NEAR(sud.Zoom, 1, 1e-12);
    EXPECT_EQ(sud.Latitude, 43);
    EXPECT_EQ(sud.Longitude, 2);
}

TEST_F(FichierSituations, DeuxEnregistrementsIdentiquesSontListesTousLesDeux) {
    std::string chemin = Chemin("situat2");
    ASSERT_EQ(AjouterSituation(chemin, Exemple()), std::nullopt);
    ASSERT_EQ(AjouterSituation(chemin, Exemple()), std::nullopt);
    std::string ligne = LigneSituation(Exemple()) + "\n";
    EXPECT_EQ(Lire(chemin), ligne + ligne);
    EXPECT_EQ(ListerSituations(chemin),
              std::vector<std::string>(2, "05/12/1996/14/30/01.50/ 43/ 002"));
}

TEST_F(FichierSituations, UnFichierAbsentNeListeRien) {
    EXPECT_TRUE(ListerSituations(Chemin("situat2")).empty());
    EXPECT_TRUE(ListerSituations(dossier_.string()).empty()); // a directory
}

TEST_F(FichierSituations, UnEnregistrementInterrompuEstLaisse) {
    const std::string entier = LigneSituation(Exemple()) + "\n";
    // An interrupted save may stop at any byte of its line.
    const std::string coupures[] = {
        "\"05\",\"12\",\"19",
        "\"05\",\"12\",\"1996\",\"14\",\"30\",\"01.50\",\" 43\",",
        "\"05\",\"12\",\"1996\",\"14\",\"30\",\"01.50\",\" 43\",\" 0",
        "\"05\",\"12\",\"1996\",\"14\",\"30\",\"01.50\",\" 43\",\"",
    };
    for (const std::string& coupure : coupures) {
        SCOPED_TRACE(coupure);
        std::string chemin = Chemin("situat2");
        Ecrire(chemin, entier + coupure);
        EXPECT_EQ(ListerSituations(chemin).size(), 1u);

        // The next save starts a line of its own instead of joining the broken one.
        ASSERT_EQ(AjouterSituation(chemin, {1, 2, 2003, 4, 5, 6, 7, 8}), std::nullopt);
        EXPECT_EQ(Lire(chemin).substr(0, entier.size() + coupure.size()), entier + coupure);
        EXPECT_EQ(ListerSituations(chemin),
                  (std::vector<std::string>{"05/12/1996/14/30/01.50/ 43/ 002",
                                            "01/02/2003/04/05/06.00/ 07/ 008"}));
    }
}

TEST_F(FichierSituations, UnEnregistrementEntierSansFinDeLigneEstGarde) {
    std::string chemin = Chemin("situat2");
    Ecrire(chemin, LigneSituation(Exemple()));
    EXPECT_EQ(ListerSituations(chemin).size(), 1u);
}

TEST_F(FichierSituations, UneLigneAbimeeNeDecalePasLesSuivantes) {
    std::string chemin = Chemin("situat2");
    const std::string bonne = LigneSituation(Exemple()) + "\n";
    Ecrire(chemin, bonne +
                       "\"05\",\"12\",\"1996\",\"14\",\"01.50\",\" 43\",\" 002\"\n" // seven
                       "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\"\n"    // nine
                       "\n" +
                       std::string("\0\xff\xfe garbage \x80\r\n", 15) + bonne);
    EXPECT_EQ(ListerSituations(chemin),
              std::vector<std::string>(2, "05/12/1996/14/30/01.50/ 43/ 002"));
}

TEST_F(FichierSituations, UnEnregistrementQuiEchoueDonneSaRaison) {
    const std::string chemins[] = {
        Chemin("absent/situat2"), // no such directory
        dossier_.string(),        // a directory
    };
    for (const std::string& chemin : chemins) {
        std::optional<std::string> raison = AjouterSituation(chemin, Exemple());
        ASSERT_TRUE(raison) << chemin;
        EXPECT_FALSE(raison->empty()) << chemin;
    }
    EXPECT_FALSE(std::filesystem::exists(Chemin("absent")));
    if (std::filesystem::exists("/dev/full")) {
        std::optional<std::string> plein = AjouterSituation("/dev/full", Exemple());
        ASSERT_TRUE(plein);
        EXPECT_FALSE(plein->empty());
    }
}

TEST_F(FichierSituations, UnEnregistrementNeReecritJamaisLeFichier) {
    std::string chemin = Chemin("situat2");
    const std::string avant = std::string("texte qui n'est pas \0 une situation\n", 36);
    Ecrire(chemin, avant);
    ASSERT_EQ(AjouterSituation(chemin, Exemple()), std::nullopt);
    EXPECT_EQ(Lire(chemin), avant + LigneSituation(Exemple()) + "\n");
}

TEST(Situations, RestaurerUneLigneCourteOuEtrange) {
    struct Cas {
        std::string ligne;
        std::string t1, t2, t3, t4, t5;
        double zoom, latitude, longitude;
    };
    const Cas cas[] = {
        {"", "", "", "", "", "", 0, 0, 0},
        {"0", "0", "", "", "", "", 0, 0, 0},
        {"05/12", "05", "12", "", "", "", 0, -5, -5},
        {"05/12/1996/14/30/01.5", "05", "12", "1996", "14", "30", 15, -4, -1.5},
        {"///////////////////////", "//", "//", "////", "//", "//", 0, 0, 0},
        {std::string("\xff\xfe\0\x80zz", 6), "\xff\xfe", std::string("\x80z", 2), "", "", "", 0, 0,
         0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        Restauration r = RestaurerSituation(c.ligne);
        EXPECT_EQ(r.Texte1, c.t1);
        EXPECT_EQ(r.Texte2, c.t2);
        EXPECT_EQ(r.Texte3, c.t3);
        EXPECT_EQ(r.Texte4, c.t4);
        EXPECT_EQ(r.Texte5, c.t5);
        EXPECT_DOUBLE_EQ(r.Zoom, c.zoom);
        EXPECT_DOUBLE_EQ(r.Latitude, c.latitude);
        EXPECT_DOUBLE_EQ(r.Longitude, c.longitude);
    }
}
