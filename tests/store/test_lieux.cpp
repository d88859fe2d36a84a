#include "store/lieux.h"

#include "astro/format.h"
#include "astro/textes.h"
#include "dossier_temporaire.h"
#include "store/champs.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace kalven;

namespace {

std::vector<LieuALocaliser> Lire(const std::string& contenu, MemoireLieux& memoire,
                                 bool Coche6 = false, double Grs = 1) {
    std::istringstream flux(contenu);
    return LireLieux(flux, memoire, Coche6, Grs);
}

std::vector<LieuALocaliser> Lire(const std::string& contenu, bool Coche6 = false, double Grs = 1) {
    MemoireLieux memoire;
    return Lire(contenu, memoire, Coche6, Grs);
}

std::vector<std::string> Noms(const std::vector<LieuALocaliser>& lieux) {
    std::vector<std::string> noms;
    for (const LieuALocaliser& l : lieux)
        noms.push_back(l.Nom);
    return noms;
}

void VerifierLieu(const LieuALocaliser& l, const std::string& nom, double latitude,
                  double longitude, std::optional<double> rayon = std::nullopt) {
    EXPECT_EQ(l.Nom, nom);
    EXPECT_DOUBLE_EQ(l.Latitude, latitude) << nom;
    EXPECT_DOUBLE_EQ(l.LongitudeOuest, longitude) << nom;
    EXPECT_EQ(l.RayonMarque, rayon) << nom;
}

} // namespace

TEST(Lieux, LongueurEnCaracteres) {
    EXPECT_EQ(LongueurCaracteres(""), 0u);
    EXPECT_EQ(LongueurCaracteres("Lyon"), 4u);
    EXPECT_EQ(LongueurCaracteres("Aïe"), 3u);
    EXPECT_EQ(LongueurCaracteres("Besançon"), 8u);
    EXPECT_EQ(LongueurCaracteres("\xff\xfe"), 2u);
}

TEST(Lieux, LesTroisDispositions) {
    const std::string fichier =
        // layout 2: A is the name, then latitude and west longitude
        "\"Marseille\",43.3,-5.37,\"inutilisé\"\n"
        // layout 3: latitude, longitude, unused C, the name after the last ':' of D
        "45.18,\" -5.72\",x,\"Isère:Ville:Voiron\"\n"
        "48.58,-7.75,x,\"Bas-Rhin Strasbourg\"\n" // no ':': the last ten characters of D
        // layout 1: the name in B, with the coordinates of the short record before it
        "\"AB\",\"Paris\",48.85,-2.35\n";
    std::vector<LieuALocaliser> lieux = Lire(fichier, true);
    ASSERT_EQ(lieux.size(), 4u);
    VerifierLieu(lieux[0], "Marseille", 43.3, -5.37);
    VerifierLieu(lieux[1], "Voiron", 45.18, -5.72, 0.6);
    VerifierLieu(lieux[2], "Strasbourg", 48.58, -7.75, 0.6);
    VerifierLieu(lieux[3], "Paris", 0, 0);
}

TEST(Lieux, LaLongueurDeAEstCompteeEnCaracteres) {
    // "Aïe" is 3 characters (4 bytes): a short record. "Besanç" is 6 characters (7 bytes).
    std::vector<LieuALocaliser> lieux =
        Lire("\"Aïe\",\"Nom court\",1,2\n\"Besanç\",3,x,\"Doubs:Besançon\"\n", true);
    ASSERT_EQ(lieux.size(), 2u);
    VerifierLieu(lieux[0], "Nom court", 0, 0);
    VerifierLieu(lieux[1], "Besançon", 0, 3, 0.6);
}

TEST(Lieux, LesEnregistrementsCourtsSEnchainent) {
    const std::string fichier = "\"1\",\"Paris\",48.85,-2.35\n"
                                "\"Lyon Part-Dieu\",45.76,-4.83,\"\"\n" // layout 2: no chaining
                                "\"2\",\"USA Denver CO\",39.74,104.99\n"
                                "\"3\",\"Rome\",41.9,-12.5\n";
    MemoireLieux memoire;
    std::vector<LieuALocaliser> lieux = Lire(fichier, memoire);
    ASSERT_EQ(lieux.size(), 4u);
    VerifierLieu(lieux[0], "Paris", 0, 0);
    VerifierLieu(lieux[1], "Lyon Part-Dieu", 45.76, -4.83);
    VerifierLieu(lieux[2], "Denver ", 48.85, -2.35); // "USA " and the state's two letters gone
    VerifierLieu(lieux[3], "Rome", 39.74, 104.99);
    EXPECT_DOUBLE_EQ(memoire.LatLieuPrecedent, 41.9);
    EXPECT_DOUBLE_EQ(memoire.LongLieuPrecedent, -12.5);
    EXPECT_EQ(memoire.PrefixePrecedent, "Rom");

    // The next frame of an animation carries the memory over.
    std::vector<LieuALocaliser> suivante = Lire(fichier, memoire);
    ASSERT_EQ(suivante.size(), 4u);
    VerifierLieu(suivante[0], "Paris", 41.9, -12.5);
}

TEST(Lieux, NomsUSATropCourts) {
    std::vector<LieuALocaliser> lieux = Lire("1,USA,0,0\n2,USAXY,0,0\n3,USAxNiceTX,0,0\n", true);
    EXPECT_EQ(Noms(lieux), (std::vector<std::string>{"", "", "Nice"}));
}

TEST(Lieux, ElagageParPrefixe) {
    const std::string fichier = "\"1\",\"Paris Nord\",1,1\n"
                                "\"2\",\"Paris Sud\",2,2\n" // same prefix: dropped
                                "\"3\",\"Pau\",3,3\n"
                                "\"Toulouse Centre\",43.6,-1.44,\"\"\n"
                                "\"Toulouse Nord\",43.7,-1.44,\"\"\n" // kept without its name
                                "\"Toulon Port\",43.12,-5.93,\"\"\n"  // Tou again: no name
                                "\"4\",\"Tours\",4,4\n";              // after Tou: dropped
    std::vector<LieuALocaliser> elague = Lire(fichier, false);
    ASSERT_EQ(elague.size(), 5u);
    VerifierLieu(elague[0], "Paris Nord", 0, 0);
    VerifierLieu(elague[1], "Pau", 2, 2); // the dropped record still passed its coordinates on
    VerifierLieu(elague[2], "Toulouse Centre", 43.6, -1.44);
    VerifierLieu(elague[3], "", 43.7, -1.44);
    VerifierLieu(elague[4], "", 43.12, -5.93);

    std::vector<LieuALocaliser> tout = Lire(fichier, true);
    EXPECT_EQ(Noms(tout),
              (std::vector<std::string>{"Paris Nord", "Paris Sud", "Pau", "Toulouse Centre",
                                        "Toulouse Nord", "Toulon Port", "Tours"}));
}

TEST(Lieux, ElagageDesCoordonneesSeulementAFaibleZoom) {
    // The prefix of a layout-3 record is the first five characters of D ("Isère", "Isèrf": equal
    // on their first five bytes, not on their first five characters).
    const std::string fichier = "45.18,-5.72,x,\"Isère:Grenoble\"\n"
                                "45.36,-5.59,x,\"Isère:Voiron\"\n"
                                "45.0,-5.0,x,\"Isèrf:Autre\"\n";
    struct Cas {
        bool Coche6;
        double Grs;
        std::vector<std::string> noms;
    };
    const Cas cas[] = {
        {false, 2.9, {"Grenoble", "Autre"}},
        {false, 3, {"Grenoble", "Voiron", "Autre"}},
        {true, 1, {"Grenoble", "Voiron", "Autre"}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Noms(Lire(fichier, c.Coche6, c.Grs)), c.noms) << c.Coche6 << " " << c.Grs;
}

TEST(Lieux, SigneDesLongitudesEst) {
    struct Cas {
        std::string enregistrement;
        double longitude;
    };
    const Cas cas[] = {
        {"43.70,7.27,x,\"Alpes-Maritimes:Nice\"", -7.27},
        {"45.18,5.72,x,\"Isère:Grenoble\"", -5.72},
        {"45.43,4.39,x,\"Loire:Noble\"", 4.39},  // the one record already right
        {"45.430,4.39,x,\"Loire:Noble\"", 4.39}, // a numeric comparison
        {"45.44,4.39,x,\"Loire:Noble\"", -4.39},
        {"47.0,2.0,x,\"Cher:Vierzon\"", 2.0},
        {"47.0,2.0,x,\"Cher:NICE\"", 2.0}, // case counts
    };
    for (const Cas& c : cas) {
        std::vector<LieuALocaliser> lieux = Lire(c.enregistrement + "\n", true);
        ASSERT_EQ(lieux.size(), 1u) << c.enregistrement;
        EXPECT_DOUBLE_EQ(lieux[0].LongitudeOuest, c.longitude) << c.enregistrement;
    }
}

TEST(Lieux, CorrectionsEtFiltres) {
    struct Cas {
        std::string enregistrement;
        bool garde;
        double latitude, longitude;
    };
    const Cas cas[] = {
        {"\"Nulle Part\",35.08,1,x", false, 0, 0},
        {"\"Nulle Part\",42.67,1,x", false, 0, 0},
        {"\"Nulle Part\",42.670,1,x", false, 0, 0},
        {"\"Nulle Part\",42.68,1,x", true, 42.68, 1},
        {"\"Tropique\",23.12,1.5,x", true, 23.12, -1.5},
        {"23.12,4.0,x,\"Var:Nice\"", true, 23.12, 4.0}, // reversed twice
        {"\"North Pole\",12,30,x", true, 90, 30},
        {"\"North Pole\",35.08,30,x", false, 0, 0}, // the latitude filter comes first
        {"\"north pole\",12,30,x", true, 12, 30},
        {"\"12 Avenue\",1,1,x", false, 0, 0}, // a name that reads as a number
        {"\"- 3 Ouest\",1,1,x", false, 0, 0}, // blanks inside a number
        {"\"0 Avenue\",1,1,x", true, 1, 1},   // reads as 0
        {"45.0,1.0,x,\"Lieu:-,2\"", false, 0, 0},
        {"45.0,1.0,x,\"Lieu:-,3\"", true, 45, 1},
        {"\"Ab\",\"-,2\",1,1", false, 0, 0},
    };
    for (const Cas& c : cas) {
        std::vector<LieuALocaliser> lieux = Lire(c.enregistrement + "\n", true);
        ASSERT_EQ(lieux.size(), c.garde ? 1u : 0u) << c.enregistrement;
        if (!c.garde) continue;
        EXPECT_DOUBLE_EQ(lieux[0].Latitude, c.latitude) << c.enregistrement;
        EXPECT_DOUBLE_EQ(lieux[0].LongitudeOuest, c.longitude) << c.enregistrement;
    }
}

TEST(Lieux, UnEnregistrementIncompletArreteLaLecture) {
    std::vector<LieuALocaliser> lieux =
        Lire("\"Marseille\",43.3,-5.37,x\n\"Toulouse\",43.6\n", true);
    ASSERT_EQ(lieux.size(), 1u);
    EXPECT_EQ(lieux[0].Nom, "Marseille");
    EXPECT_TRUE(Lire("").empty());
    EXPECT_TRUE(Lire("\"seul\"").empty());
}

TEST(Lieux, DesOctetsQuelconquesNeFontQueDesLieuxEtranges) {
    std::mt19937 alea(1996);
    for (int essai = 0; essai < 20; ++essai) {
        std::string contenu = "\"Marseille\",43.3,-5.37,x\n";
        std::size_t taille = essai == 0 ? 3 * LongueurLigneMax : 20000;
        for (std::size_t i = 0; i < taille; ++i) {
            // Mostly the bytes that steer the reader, so that every path is taken.
            const char pilotes[] = {',', '"', '\n', '\r', ':', '.', '-', ' ', '1', 'e'};
            contenu += alea() % 2 ? pilotes[alea() % sizeof pilotes] : static_cast<char>(alea());
        }
        MemoireLieux memoire;
        std::vector<LieuALocaliser> lieux = Lire(contenu, memoire, essai % 2 == 0, essai);
        ASSERT_FALSE(lieux.empty());
        VerifierLieu(lieux[0], "Marseille", 43.3, -5.37);
        EXPECT_LE(lieux.size(), NombreLieuxMax);
    }
}

using FichierLieux = DossierTemporaire;

TEST_F(FichierLieux, FichierAbsentOuPresent) {
    MemoireLieux memoire;
    EXPECT_TRUE(LireLieux(Chemin("locat"), memoire, false, 1).empty());
    EXPECT_TRUE(LireLieux(dossier_.string(), memoire, false, 1).empty());
    Ecrire(Chemin("locat"), "\"Marseille\",43.3,-5.37,x\r\n\"AB\",\"Paris\",48.85,-2.35\r\n");
    std::vector<LieuALocaliser> lieux = LireLieux(Chemin("locat"), memoire, false, 1);
    EXPECT_EQ(Noms(lieux), (std::vector<std::string>{"Marseille", "Paris"}));
    EXPECT_DOUBLE_EQ(memoire.LatLieuPrecedent, 48.85);
}

TEST(Lieux, LeFichierExempleSeLitAvecSesTroisDispositions) {
    MemoireLieux memoire;
    std::vector<LieuALocaliser> lieux =
        LireLieux(std::string(KALVEN_SOURCE_DIR) + "/data/locat", memoire, false, 1);
    ASSERT_FALSE(lieux.empty());
    bool pole = false, grandeMarque = false, marqueInchangee = false;
    for (const LieuALocaliser& l : lieux) {
        EXPECT_NE(l.Nom, "-,2");
        EXPECT_EQ(Val(l.Nom), 0) << l.Nom;
        EXPECT_TRUE(l.Latitude >= -90 && l.Latitude <= 90) << l.Nom;
        EXPECT_TRUE(l.LongitudeOuest >= -180 && l.LongitudeOuest <= 180) << l.Nom;
        if (l.Nom == "North Pole") pole = l.Latitude == 90;
        (l.RayonMarque ? grandeMarque : marqueInchangee) = true;
    }
    EXPECT_TRUE(pole);
    EXPECT_TRUE(grandeMarque);
    EXPECT_TRUE(marqueInchangee);
}
