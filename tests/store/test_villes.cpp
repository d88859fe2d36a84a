// The world's city list: the fields kept from a line as GeoNames writes it, and the lists that
// are cut, binary, huge or not files at all.
#include "store/villes.h"

#include "store/fichier.h"

#include "dossier_temporaire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <sys/stat.h>

using namespace kalven;

namespace {

// One line with GeoNames' nineteen fields.
std::string Ligne(const std::string& nom, const std::string& ascii, const std::string& autres,
                  const std::string& lat, const std::string& lon, const std::string& pays,
                  const std::string& population, const std::string& zone) {
    return "1\t" + nom + "\t" + ascii + "\t" + autres + "\t" + lat + "\t" + lon + "\tP\tPPL\t" +
           pays + "\t\t\t\t\t\t" + population + "\t\t100\t" + zone + "\t2020-01-01\n";
}

const std::string Toulouse = Ligne("Toulouse", "Toulouse", "Tolosa,Toulouse,トゥールーズ",
                                   "43.60426", "1.44367", "FR", "433055", "Europe/Paris");
const std::string SaintEtienne =
    Ligne("Saint-Étienne", "Saint-Etienne", "", "45.43389", "4.39", "FR", "176280", "Europe/Paris");

ListeVilles Lire(const std::string& octets) {
    std::istringstream flux(octets);
    return LireVilles(flux);
}

} // namespace

TEST(ListeVilles, UneLigneDonneSesNomsSesCoordonneesSonPaysSaPopulationEtSaZone) {
    const ListeVilles l = Lire(Toulouse + SaintEtienne);
    ASSERT_EQ(l.Villes.size(), 2u);
    const Ville& t = l.Villes[0];
    EXPECT_EQ(t.Nom, "Toulouse");
    EXPECT_EQ(t.AutresNoms, (std::vector<std::string>{"Tolosa", "Toulouse", "トゥールーズ"}));
    EXPECT_DOUBLE_EQ(t.Latitude, 43.60426);
    EXPECT_DOUBLE_EQ(t.Longitude, 1.44367);
    EXPECT_EQ(t.Pays, "FR");
    EXPECT_EQ(t.Population, 433055);
    EXPECT_EQ(t.Zone, "Europe/Paris");
    EXPECT_EQ(l.Villes[1].Nom, "Saint-Étienne");
    EXPECT_EQ(l.Villes[1].NomAscii, "Saint-Etienne");
    EXPECT_TRUE(l.Villes[1].AutresNoms.empty());
    EXPECT_EQ(l.LignesRejetees, 0u);
}

// What a line may get wrong: the line is dropped when its place is unknown, kept with the
// faulty field emptied otherwise.
TEST(ListeVilles, LesChampsFautifs) {
    struct Cas {
        std::string ligne;
        bool gardee;
        std::string zone;
        std::int64_t population;
    } cas[] = {
        {Ligne("A", "A", "", "91", "0", "FR", "10", "Europe/Paris"), false, "", 0},
        {Ligne("A", "A", "", "0", "180.5", "FR", "10", "Europe/Paris"), false, "", 0},
        {Ligne("A", "A", "", "nan", "0", "FR", "10", "Europe/Paris"), false, "", 0},
        {Ligne("A", "A", "", "4x", "0", "FR", "10", "Europe/Paris"), false, "", 0},
        {Ligne("", "", "", "1", "2", "FR", "10", "Europe/Paris"), false, "", 0},
        {"1\tA\tA\t\t1\t2\tP\tPPL\tFR\n", false, "", 0},
        {Ligne("A", "A", "", "1", "2", "FR", "dix", "Europe/Paris"), true, "Europe/Paris", 0},
        {Ligne("A", "A", "", "1", "2", "FR", "-5", "../../etc/passwd"), true, "", 0},
        {Ligne("A", "A", "", "-1", "-2", "FR", "7", "Zone avec espaces"), true, "", 7},
    };
    for (const Cas& c : cas) {
        const ListeVilles l = Lire(c.ligne);
        ASSERT_EQ(l.Villes.size(), c.gardee ? 1u : 0u) << c.ligne;
        EXPECT_EQ(l.LignesRejetees, c.gardee ? 0u : 1u) << c.ligne;
        if (!c.gardee) continue;
        EXPECT_EQ(l.Villes[0].Zone, c.zone) << c.ligne;
        EXPECT_EQ(l.Villes[0].Population, c.population) << c.ligne;
    }
}

TEST(ListeVilles, UneListeCoupeeEnPleineLigneGardeLesVillesEntieres) {
    // Cut inside the zone: "Europe/Pa" must not become a city's zone.
    const std::string coupee = Toulouse + SaintEtienne.substr(0, SaintEtienne.find("Paris") + 2);
    const ListeVilles l = Lire(coupee);
    ASSERT_EQ(l.Villes.size(), 1u);
    EXPECT_EQ(l.Villes[0].Nom, "Toulouse");
    EXPECT_EQ(l.LignesRejetees, 1u);
    // A last line whole but for its line end is kept.
    EXPECT_EQ(Lire(Toulouse + SaintEtienne.substr(0, SaintEtienne.size() - 1)).Villes.size(), 2u);
}

TEST(ListeVilles, DesOctetsQuelconquesNeDonnentQueDesVillesValables) {
    std::string octets = Toulouse;
    std::uint32_t graine = 12345;
    for (int i = 0; i < 200000; ++i) {
        graine = graine * 1103515245u + 12345u;
        const char c = static_cast<char>(graine >> 16);
        // Plenty of tabs and line ends so that lines of all lengths show up.
        octets += (graine >> 8) % 7 == 0 ? '\t' : (graine >> 8) % 53 == 0 ? '\n' : c;
    }
    octets += "\n" + SaintEtienne;
    const ListeVilles l = Lire(octets);
    ASSERT_GE(l.Villes.size(), 2u);
    EXPECT_EQ(l.Villes.front().Nom, "Toulouse");
    EXPECT_EQ(l.Villes.back().Nom, "Saint-Étienne");
    for (const Ville& v : l.Villes) {
        EXPECT_TRUE(std::fabs(v.Latitude) <= 90 && std::fabs(v.Longitude) <= 180);
        EXPECT_LE(v.Nom.size(), LongueurNomMax);
        EXPECT_LE(v.AutresNoms.size(), AutresNomsMax);
        EXPECT_GE(v.Population, 0);
    }
}

class FichierVilles : public DossierTemporaire {};

TEST_F(FichierVilles, UnFichierAbsentUnDossierOuUnTubeNeDonnentAucuneVilleEtLeurRaison) {
    const std::string absent = Chemin("absent.txt");
    ListeVilles l = LireVilles(absent);
    EXPECT_FALSE(l.Ouverte);
    EXPECT_TRUE(l.Villes.empty());
    EXPECT_EQ(l.Raison, RaisonSysteme(ENOENT));
    EXPECT_EQ(LireVilles(dossier_.string()).Raison, RaisonPasOrdinaire);
    const std::string tube = Chemin("tube");
    ASSERT_EQ(::mkfifo(tube.c_str(), 0644), 0);
    l = LireVilles(tube); // returns at once although nobody writes to it
    EXPECT_TRUE(l.Villes.empty());
    EXPECT_EQ(l.Raison, RaisonPasOrdinaire);
}

TEST_F(FichierVilles, UneListeEnormeEstLueDansSaBorne) {
    const std::string chemin = Chemin("cities.txt");
    std::string contenu;
    for (int i = 0; i < 100; ++i)
        contenu += Toulouse;
    Ecrire(chemin, contenu);
    // The bound falls in the middle of the 51st line: fifty cities are read, never a part.
    const std::uint64_t borne = 50 * Toulouse.size() + Toulouse.size() / 2;
    const ListeVilles l = LireVilles(chemin, borne);
    EXPECT_TRUE(l.Ouverte);
    EXPECT_EQ(l.Villes.size(), 50u);
    EXPECT_EQ(l.LignesRejetees, 0u);
    // A sparse file of a gigabyte without a line end gives nothing, within the bound.
    const std::string vide = Chemin("vide.txt");
    Ecrire(vide, "");
    ASSERT_EQ(::truncate(vide.c_str(), 1ll << 30), 0);
    const ListeVilles enorme = LireVilles(vide);
    EXPECT_TRUE(enorme.Ouverte);
    EXPECT_TRUE(enorme.Villes.empty());
    EXPECT_TRUE(enorme.Raison.empty());
}
