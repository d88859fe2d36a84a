// The location file: any bytes, read twice with the memory an animation carries from one frame
// to the next, with the thinning on or off and any zoom.
#include "commun.h"

#include "astro/format.h"
#include "store/lieux.h"

#include <cstdint>
#include <sstream>

using namespace kalven;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    if (taille < 2) return 0;
    const bool Coche6 = donnees[0] & 1;
    const double Grs = donnees[1] / 10.0;
    const std::string octets(reinterpret_cast<const char*>(donnees) + 2, taille - 2);
    MemoireLieux memoire;
    for (int cadre = 0; cadre < 2; ++cadre) {
        std::istringstream flux(octets);
        const std::vector<LieuALocaliser> lieux = LireLieux(flux, memoire, Coche6, Grs);
        VERIFIER(lieux.size() <= NombreLieuxMax);
        for (const LieuALocaliser& l : lieux) {
            VERIFIER(l.Nom != "-,2" && Val(l.Nom) == 0);
            VERIFIER(!l.RayonMarque || *l.RayonMarque == 0.6);
        }
    }
    const std::string chemin = essai::Dossier() + "/locat";
    essai::Ecrire(chemin, octets);
    MemoireLieux neuve;
    std::istringstream flux(octets);
    MemoireLieux neuve2;
    const auto parFichier = LireLieux(chemin, neuve, Coche6, Grs);
    const auto parFlux = LireLieux(flux, neuve2, Coche6, Grs);
    VERIFIER(parFichier.size() == parFlux.size());
    return 0;
}
