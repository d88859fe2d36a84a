// The packed file of detailed lines and the reader of whole binary files.
#include "store/octets.h"
#include "store/traits.h"

#include "dossier_temporaire.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kalven;

namespace {

void Nombre(std::string& s, std::uint64_t n) {
    do {
        std::uint8_t o = n & 0x7F;
        n >>= 7;
        if (n) o |= 0x80;
        s.push_back(static_cast<char>(o));
    } while (n);
}

// One line of the kind and points (latitude, east longitude in arc minutes).
std::string Ligne(int genre, std::vector<std::pair<int, int>> points) {
    std::string s(1, static_cast<char>(genre));
    Nombre(s, points.size());
    int lat = 0, lon = 0;
    for (auto [a, b] : points) {
        for (int d : {a - lat, b - lon})
            Nombre(s, d >= 0 ? 2ull * d : 2ull * -d - 1);
        lat = a;
        lon = b;
    }
    return s;
}

} // namespace

TEST(Traits, LignesEtPointsLusDansLOrdre) {
    const std::string octets = "KVTRAIT1" + Ligne(0, {{3000, -600}, {3001, -10800}, {-5400, 10800}}) +
                               Ligne(2, {{10, 20}, {-10, -20}}) + Ligne(1, {{0, 0}, {60, 60}});
    const Traits t = LireTraits(std::string_view(octets));
    EXPECT_TRUE(t.Complet);
    ASSERT_EQ(t.Lignes.size(), 3u);
    EXPECT_EQ(t.Lignes[0].Genre, GenreTrait::Cote);
    EXPECT_EQ(t.Lignes[1].Genre, GenreTrait::Frontiere);
    EXPECT_EQ(t.Lignes[2].Genre, GenreTrait::Lac);
    EXPECT_EQ(t.Lignes[1].Debut, 3u);
    EXPECT_EQ(t.Lignes[1].Fin, 5u);
    EXPECT_EQ(t.Latitudes, (std::vector<std::int16_t>{3000, 3001, -5400, 10, -10, 0, 60}));
    EXPECT_EQ(t.Longitudes, (std::vector<std::int16_t>{-600, -10800, 10800, 20, -20, 0, 60}));
}

TEST(Traits, UnEnregistrementIllisibleArreteLaLectureEtGardeLesLignesDAvant) {
    const std::string bonne = Ligne(0, {{1, 2}, {3, 4}});
    struct Cas {
        const char* nom;
        std::string octets;
        std::size_t lignes;
        bool complet;
    };
    std::string coupee = Ligne(1, {{5, 6}, {7, 8}});
    coupee.pop_back();
    std::string tropLongue(1, '\0');
    Nombre(tropLongue, PointsLigneTraitMax + 1);
    const Cas cas[] = {
        {"vide", "", 0, false},
        {"autre en-tête", "KVTRAIT2" + bonne, 0, false},
        {"en-tête seul", "KVTRAIT1", 0, true},
        {"genre inconnu", "KVTRAIT1" + bonne + Ligne(3, {{1, 1}, {2, 2}}), 1, false},
        {"un seul point", "KVTRAIT1" + bonne + Ligne(0, {{1, 1}}), 1, false},
        {"coupée", "KVTRAIT1" + bonne + coupee, 1, false},
        {"latitude au-delà du pôle", "KVTRAIT1" + bonne + Ligne(0, {{5401, 0}, {0, 0}}), 1, false},
        {"longitude au-delà", "KVTRAIT1" + bonne + Ligne(0, {{0, 0}, {0, -10801}}), 1, false},
        {"trop de points", "KVTRAIT1" + bonne + tropLongue, 1, false},
        {"nombre sans fin", "KVTRAIT1" + bonne + std::string("\0\xff\xff\xff\xff\xff\xff", 7), 1,
         false},
    };
    for (const Cas& c : cas) {
        const Traits t = LireTraits(std::string_view(c.octets));
        EXPECT_EQ(t.Lignes.size(), c.lignes) << c.nom;
        EXPECT_EQ(t.Complet, c.complet) << c.nom;
        EXPECT_EQ(t.Latitudes.size(), 2 * c.lignes) << c.nom;
        EXPECT_EQ(t.Latitudes.size(), t.Longitudes.size()) << c.nom;
        if (!c.complet) {
            EXPECT_FALSE(t.Raison.empty()) << c.nom;
        }
    }
}

TEST(Traits, LeFichierDuDepotEstCompletEtCouvreLaTerre) {
    const Traits t = LireTraits(std::string(KALVEN_SOURCE_DIR "/data/traits-wdb2"));
    ASSERT_TRUE(t.Complet) << t.Raison;
    std::size_t parGenre[3] = {};
    for (const LigneTrait& l : t.Lignes)
        ++parGenre[static_cast<int>(l.Genre)];
    EXPECT_GT(parGenre[0], 300u);
    EXPECT_GT(parGenre[1], 50u);
    EXPECT_GT(parGenre[2], 200u);
    EXPECT_GT(t.Latitudes.size(), 100000u);
    const auto [bas, haut] = std::minmax_element(t.Latitudes.begin(), t.Latitudes.end());
    EXPECT_LT(*bas, -60 * 60); // Antarctica
    EXPECT_GT(*haut, 80 * 60); // the Arctic islands
}

class FichierTraits : public DossierTemporaire {};

TEST_F(FichierTraits, CeQuiNEstPasUnFichierOrdinaireOuTropGrandNestPasLu) {
    const std::string fifo = Chemin("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Neither waits on a FIFO nobody writes to, nor reads a folder or a missing file.
    for (const std::string& chemin : {fifo, Chemin(""), Chemin("absent")}) {
        const OctetsLus lu = LireOctets(chemin, 1000);
        EXPECT_FALSE(lu.Lu()) << chemin;
        EXPECT_TRUE(lu.Octets.empty());
        EXPECT_FALSE(LireTraits(chemin).Complet);
    }
    const std::string grand = Chemin("grand");
    Ecrire(grand, std::string(1001, 'x'));
    EXPECT_FALSE(LireOctets(grand, 1000).Lu());
    const std::string juste = Chemin("juste");
    const std::string contenu = std::string("\0\n\xff", 3) + std::string(997, '\n');
    Ecrire(juste, contenu);
    const OctetsLus lu = LireOctets(juste, 1000);
    ASSERT_TRUE(lu.Lu()) << lu.Raison;
    EXPECT_EQ(lu.Octets, contenu);
}
