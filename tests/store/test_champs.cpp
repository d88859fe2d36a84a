#include "store/champs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kalven;

namespace {

std::vector<std::string> TousLesChamps(const std::string& contenu) {
    std::istringstream flux(contenu);
    LecteurChamps lecteur(flux);
    std::vector<std::string> champs;
    while (std::optional<std::string> c = lecteur.ChampSuivant())
        champs.push_back(*c);
    return champs;
}

std::vector<LigneChamps> ToutesLesLignes(const std::string& contenu) {
    std::istringstream flux(contenu);
    LecteurChamps lecteur(flux);
    std::vector<LigneChamps> lignes;
    while (std::optional<LigneChamps> l = lecteur.LigneSuivante())
        lignes.push_back(*l);
    return lignes;
}

struct CasChamps {
    const char* nom;
    std::string contenu;
    std::vector<std::string> attendus;
};

} // namespace

TEST(LecteurChamps, DecoupeLesChampsCommeUnEnregistrementBasic) {
    const CasChamps cas[] = {
        {"virgules et fin de ligne", "a,b\nc\n", {"a", "b", "c"}},
        {"blancs autour d'un texte nu", "  a  ,\tb ,c", {"a", "b", "c"}},
        {"blancs internes gardes", "New York , 2", {"New York", "2"}},
        {"virgule entre guillemets", "\"x, y\",z", {"x, y", "z"}},
        {"blancs entre guillemets gardes", "\"05\",\" 43\",\" 002\"", {"05", " 43", " 002"}},
        {"blancs avant le guillemet", "   \"a\"  ,b", {"a", "b"}},
        {"reste apres le guillemet ignore", "\"abc\"junk,def", {"abc", "def"}},
        {"texte vide entre guillemets", "\"\",x", {"", "x"}},
        {"champ vide entre deux virgules", "a,,b", {"a", "", "b"}},
        {"virgule en fin de ligne", "a,\nb", {"a", "", "b"}},
        {"lignes blanches sautees", "\n\n  \n\t\na\n\n", {"a"}},
        {"fins de ligne CRLF", "a,b\r\nc\r\n", {"a", "b", "c"}},
        {"guillemet ouvert en fin de fichier", "a,\"non ferme", {"a", "non ferme"}},
        {"guillemet ouvert ferme par la fin de ligne",
         "\"ouvert, encore\nb",
         {"ouvert, encore", "b"}},
        {"marque d'ordre UTF-8",
         "\xEF\xBB\xBF"
         "abc,d",
         {"abc", "d"}},
        {"octets quelconques",
         std::string("a\0b,\xff\xfe\x80\n", 8),
         {std::string("a\0b", 3), "\xff\xfe\x80"}},
        {"texte UTF-8", "\"Montréal\",Besançon", {"Montréal", "Besançon"}},
        {"fichier vide", "", {}},
        {"fichier blanc", " \r\n\t\n", {}},
    };
    for (const CasChamps& c : cas)
        EXPECT_EQ(TousLesChamps(c.contenu), c.attendus) << c.nom;
}

TEST(LecteurChamps, FinFichierNeVoitQueLesChampsRestants) {
    std::istringstream flux("a,\n\n  \n");
    LecteurChamps lecteur(flux);
    EXPECT_FALSE(lecteur.FinFichier());
    EXPECT_EQ(lecteur.ChampSuivant(), "a");
    EXPECT_FALSE(lecteur.FinFichier()); // the empty field after the comma
    EXPECT_EQ(lecteur.ChampSuivant(), "");
    EXPECT_TRUE(lecteur.FinFichier());
    EXPECT_EQ(lecteur.ChampSuivant(), std::nullopt);
    EXPECT_TRUE(lecteur.FinFichier());
}

TEST(LecteurChamps, UneLigneDeDixMegaOctetsEstBornee) {
    std::string contenu(10 * 1024 * 1024, 'x');
    contenu[5] = ',';
    contenu += "\n\"suite\",2";
    std::istringstream flux(contenu);
    LecteurChamps lecteur(flux);
    std::optional<LigneChamps> longue = lecteur.LigneSuivante();
    ASSERT_TRUE(longue);
    EXPECT_FALSE(longue->Entiere);
    ASSERT_EQ(longue->Champs.size(), 2u);
    EXPECT_EQ(longue->Champs[0], "xxxxx");
    EXPECT_EQ(longue->Champs[1].size(), LongueurLigneMax - 6);
    std::optional<LigneChamps> suivante = lecteur.LigneSuivante();
    ASSERT_TRUE(suivante);
    EXPECT_EQ(suivante->Champs, (std::vector<std::string>{"suite", "2"}));
    EXPECT_TRUE(lecteur.FinFichier());
}

TEST(LecteurChamps, LigneSuivanteDitSiLaLigneEstArriveeEntiere) {
    struct Cas {
        const char* nom;
        std::string contenu;
        std::size_t champs;
        bool entiere;
        bool guillemets;
    };
    const Cas cas[] = {
        {"guillemets, ligne terminee", "\"a\",\"b\"\n", 2, true, true},
        {"texte nu termine", "\"a\",b\n", 2, true, false},
        {"dernier guillemet ferme sans fin de ligne", "\"a\",\"b\"", 2, true, true},
        {"coupee dans un guillemet", "\"a\",\"b", 2, false, false},
        {"coupee apres une virgule", "\"a\",", 2, false, false},
        {"virgule finale puis fin de ligne", "\"a\",\n", 2, true, false},
        {"texte nu sans fin de ligne", "\"a\",b", 2, false, false},
        {"guillemet ouvert puis fin de ligne", "\"a\",\"b\n", 2, false, false},
    };
    for (const Cas& c : cas) {
        std::vector<LigneChamps> lignes = ToutesLesLignes(c.contenu);
        ASSERT_EQ(lignes.size(), 1u) << c.nom;
        EXPECT_EQ(lignes[0].Champs.size(), c.champs) << c.nom;
        EXPECT_EQ(lignes[0].Entiere, c.entiere) << c.nom;
        EXPECT_EQ(lignes[0].TousEntreGuillemets, c.guillemets) << c.nom;
    }
}

TEST(LecteurChamps, LigneSuivanteRendLeResteDeLaLigneCourante) {
    std::istringstream flux("a,b,c\nd\n");
    LecteurChamps lecteur(flux);
    EXPECT_EQ(lecteur.ChampSuivant(), "a");
    EXPECT_EQ(lecteur.LigneSuivante()->Champs, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(lecteur.LigneSuivante()->Champs, (std::vector<std::string>{"d"}));
    EXPECT_EQ(lecteur.LigneSuivante(), std::nullopt);
}

TEST(EcrireChamps, ChaqueTexteEntreGuillemetsEtRelu) {
    EXPECT_EQ(EcrireChamps({"05", " 43", "- 002"}), "\"05\",\" 43\",\"- 002\"");
    EXPECT_EQ(EcrireChamps({}), "");

    const std::vector<std::string> textes = {"", "  a, b  ", "Besançon", "x,", ",", " "};
    EXPECT_EQ(TousLesChamps(EcrireChamps(textes) + "\n"), textes);
}

TEST(EcrireChamps, GuillemetsEtFinsDeLigneNeDecalentPasLesChamps) {
    std::string ligne = EcrireChamps({"dit \"oui\"", "deux\nlignes\r", "fin"});
    EXPECT_EQ(ligne, "\"dit 'oui'\",\"deux lignes \",\"fin\"");
    EXPECT_EQ(TousLesChamps(ligne).size(), 3u);
}

TEST(LecteurChamps, UnDossierOuvertCommeFichierNeDonneAucunChamp) {
    std::ifstream dossier(std::filesystem::temp_directory_path(), std::ios::binary);
    LecteurChamps lecteur(dossier);
    EXPECT_EQ(lecteur.ChampSuivant(), std::nullopt);
    EXPECT_TRUE(lecteur.FinFichier());
}
