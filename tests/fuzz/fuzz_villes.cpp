// The world's city list: any bytes, read from a stream and from a file, then searched with a
// name taken from the same bytes and asked for the zone of a point.
#include "commun.h"

#include "monde/monde.h"
#include "store/villes.h"

#include <cmath>
#include <cstdint>
#include <sstream>

using namespace kalven;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string octets(reinterpret_cast<const char*>(donnees), taille);
    std::istringstream flux(octets);
    const ListeVilles parFlux = LireVilles(flux);
    VERIFIER(parFlux.Villes.size() <= NombreVillesMax);
    for (const Ville& v : parFlux.Villes) {
        VERIFIER(std::fabs(v.Latitude) <= 90 && std::fabs(v.Longitude) <= 180);
        VERIFIER(!v.Nom.empty() && v.Nom.size() <= LongueurNomMax);
        VERIFIER(v.AutresNoms.size() <= AutresNomsMax);
        VERIFIER(v.Population >= 0);
        VERIFIER(v.Pays.empty() || v.Pays.size() == 2);
    }
    const std::string chemin = essai::Dossier() + "/cities15000.txt";
    essai::Ecrire(chemin, octets);
    const Monde monde(chemin);
    VERIFIER(monde.Villes().size() == parFlux.Villes.size());
    VERIFIER(monde.Disponible() == monde.Message().empty());
    // A name from the bytes themselves: the first field of the first line.
    const std::string nom =
        octets.substr(0, std::min(octets.find_first_of("\t\n"), std::size_t{64}));
    for (const Ville* v : monde.Chercher(nom, 5))
        VERIFIER(v != nullptr);
    if (!parFlux.Villes.empty()) {
        const Ville& premiere = parFlux.Villes.front();
        const Ville* proche = monde.PlusProche(premiere.Latitude, premiere.Longitude, 1);
        VERIFIER(proche != nullptr);
        const HeureLegale h = monde.HeureLegalePoint(premiere.Latitude, premiere.Longitude, 0);
        VERIFIER(std::abs(h.DecalageSecondes) <= 26 * 3600);
    }
    return 0;
}
