#include "store/contour.h"

#include "dossier_temporaire.h"
#include "store/champs.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace kalven;

namespace {

ResultatContour Lire(const std::string& contenu) {
    std::istringstream flux(contenu);
    return LireContour(flux);
}

using Points = std::vector<std::pair<double, double>>;

} // namespace

TEST(Contour, CommenceParUnNombre) {
    struct Cas {
        const char* texte;
        bool nombre;
    };
    const Cas cas[] = {
        {"30.5", true}, {" 081", true},  {"-12.3", true}, {"- 5.0", true},
        {"+4", true},   {".5", true},    {"-.5", true},   {"0000", true},
        {"", false},    {"    ", false}, {"abc1", false}, {"\"30.", false},
        {"-", false},   {"..5", false},  {"-x1", false},  {"/081", false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(CommenceParUnNombre(c.texte), c.nombre) << '"' << c.texte << '"';
}

TEST(Contour, ColonnesFixesDeChaqueLigne) {
    // Latitude in the first four characters, west longitude in the five before the last one;
    // what stands between them does not matter, commas and quotes included.
    ResultatContour r = Lire("24.5, 081.8;\n"
                             "30.0 ; \"a,b\" ; 080.25\n"
                             "-5.0  -12.3 \n"
                             "  4  ,   7 x\n"
                             "29.7  95.30\n");
    EXPECT_TRUE(r.Complet);
    EXPECT_EQ(r.Points, (Points{{24.5, 81.8}, {30.0, 80.2}, {-5.0, -12.3}, {4, 7}, {29.7, 95.3}}));
}

TEST(Contour, FinsDeLigneBlancsEtMarqueDOrdre) {
    const Points attendus = {{24.5, 81.8}, {25.0, 80.0}};
    const std::string contenus[] = {
        "24.5, 081.8;\n25.0, 080.0;\n",
        "24.5, 081.8;\r\n25.0, 080.0;\r\n",
        "24.5, 081.8;\n\n   \n25.0, 080.0;", // blank lines, no line end at the end
        "\xEF\xBB\xBF"
        "24.5, 081.8;\n25.0, 080.0;\n",
    };
    for (const std::string& contenu : contenus) {
        ResultatContour r = Lire(contenu);
        EXPECT_TRUE(r.Complet) << contenu;
        EXPECT_EQ(r.Points, attendus) << contenu;
    }
}

TEST(Contour, FichierVide) {
    for (const char* contenu : {"", "\n", "  \r\n\n"}) {
        ResultatContour r = Lire(contenu);
        EXPECT_TRUE(r.Complet);
        EXPECT_TRUE(r.Points.empty());
    }
}

TEST(Contour, UnEnregistrementIllisibleArreteLaLecture) {
    const std::string illisibles[] = {
        "12345",                                // too short for its two columns
        "abcd, 081.8;",                         // no latitude
        "24.5, xxxxx;",                         // no longitude
        "\"24.5\",\"081.8\"",                   // quotes are part of the record
        std::string(LongueurLigneMax + 1, '1'), // longer than a line may be
        std::string("\0\xff\xfe\x80\x01\x02\x03", 7),
    };
    for (const std::string& illisible : illisibles) {
        ResultatContour r = Lire("24.5, 081.8;\n25.0, 080.0;\n" + illisible + "\n26.0, 079.0;\n");
        EXPECT_FALSE(r.Complet) << illisible.substr(0, 20);
        EXPECT_EQ(r.Points, (Points{{24.5, 81.8}, {25.0, 80.0}})) << illisible.substr(0, 20);
    }
}

TEST(Contour, DesOctetsQuelconques) {
    std::mt19937 alea(1996);
    for (int essai = 0; essai < 20; ++essai) {
        std::string contenu = "24.5, 081.8;\n";
        for (int i = 0; i < 50000; ++i) {
            const char pilotes[] = {'\n', '\r', '.', '-', ' ', '1', '9', ','};
            contenu += alea() % 2 ? pilotes[alea() % sizeof pilotes] : static_cast<char>(alea());
        }
        ResultatContour r = Lire(contenu);
        ASSERT_FALSE(r.Points.empty());
        EXPECT_EQ(r.Points.front(), (std::pair<double, double>{24.5, 81.8}));
        EXPECT_LE(r.Points.size(), NombrePointsContourMax);
    }
}

TEST(Contour, LeNombreDePointsEstBorne) {
    std::string ligne = "24.5, 081.8;\n";
    std::string contenu;
    for (std::size_t i = 0; i < NombrePointsContourMax; ++i)
        contenu += ligne;
    ResultatContour juste = Lire(contenu);
    EXPECT_TRUE(juste.Complet);
    EXPECT_EQ(juste.Points.size(), NombrePointsContourMax);

    ResultatContour trop = Lire(contenu + ligne);
    EXPECT_FALSE(trop.Complet);
    EXPECT_EQ(trop.Points.size(), NombrePointsContourMax);
}

using FichierContour = DossierTemporaire;

TEST_F(FichierContour, AbsentIllisibleOuPresent) {
    ResultatContour absent = LireContour(Chemin("USA01"));
    EXPECT_FALSE(absent.Complet);
    EXPECT_TRUE(absent.Points.empty());

    ResultatContour dossier = LireContour(dossier_.string());
    EXPECT_FALSE(dossier.Complet);
    EXPECT_TRUE(dossier.Points.empty());

    Ecrire(Chemin("USA01"), "");
    ResultatContour vide = LireContour(Chemin("USA01"));
    EXPECT_TRUE(vide.Complet);
    EXPECT_TRUE(vide.Points.empty());

    Ecrire(Chemin("USA01"), "24.5, 081.8;\r\n25.0, 080.0;\r\n");
    ResultatContour present = LireContour(Chemin("USA01"));
    EXPECT_TRUE(present.Complet);
    EXPECT_EQ(present.Points, (Points{{24.5, 81.8}, {25.0, 80.0}}));
}

TEST(Contour, LeFichierDeLAmeriqueDuNordSeLitEnEntier) {
    ResultatContour r = LireContour(std::string(KALVEN_SOURCE_DIR) + "/data/USA01");
    EXPECT_TRUE(r.Complet);
    ASSERT_GE(r.Points.size(), 24u);
    EXPECT_EQ(r.Points.front(), (std::pair<double, double>{28.0, 97.0})); // Corpus Christi
    for (const auto& [latitude, longitude] : r.Points) {
        EXPECT_TRUE(latitude > 0 && latitude < 90) << latitude;
        EXPECT_TRUE(longitude > 50 && longitude < 180) << longitude;
    }
}
