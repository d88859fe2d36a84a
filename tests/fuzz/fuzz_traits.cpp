// The packed file of detailed lines: any bytes read as bytes and as a file give the same lines,
// within the bounds, every line with at least two points inside the arrays and every point on
// the sphere; and the lines built for drawing survive them.
#include "commun.h"

#include "render/enregistreur.h"
#include "render/passetraits.h"
#include "store/traits.h"

#include <cstdint>
#include <vector>

using namespace kalven;

namespace {

// The lines read as the pass takes them.
inline TraitsTerre EnTraitsTerre(const Traits& t) {
    std::vector<LigneTerre> lignes;
    for (const LigneTrait& l : t.Lignes)
        lignes.push_back({static_cast<GenreLigneTerre>(l.Genre), l.Debut, l.Fin});
    return TraitsTerre(lignes, t.Latitudes, t.Longitudes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    std::string octets(reinterpret_cast<const char*>(donnees), taille);
    // Most inputs would stop at the header: half of them get it.
    if (taille > 0 && (donnees[0] & 1)) octets = "KVTRAIT1" + octets.substr(1);
    const Traits t = LireTraits(std::string_view(octets));
    VERIFIER(t.Latitudes.size() == t.Longitudes.size());
    VERIFIER(t.Latitudes.size() <= PointsTraitsMax);
    std::uint32_t fin = 0;
    for (const LigneTrait& l : t.Lignes) {
        VERIFIER(l.Debut == fin && l.Fin >= l.Debut + 2 && l.Fin <= t.Latitudes.size());
        VERIFIER(static_cast<int>(l.Genre) <= 2);
        fin = l.Fin;
    }
    VERIFIER(fin == t.Latitudes.size());
    for (std::size_t i = 0; i < t.Latitudes.size(); ++i)
        VERIFIER(std::abs(t.Latitudes[i]) <= 5400 && std::abs(t.Longitudes[i]) <= 10800);

    const std::string chemin = essai::Dossier() + "/traits";
    essai::Ecrire(chemin, octets);
    const Traits parFichier = LireTraits(chemin);
    VERIFIER(parFichier.Latitudes == t.Latitudes && parFichier.Longitudes == t.Longitudes &&
             parFichier.Lignes.size() == t.Lignes.size() && parFichier.Complet == t.Complet);

    // Drawn from a view the bytes choose.
    const TraitsTerre traits = EnTraitsTerre(t);
    const double phi = taille > 1 ? donnees[1] - 128.0 : 43, lambda = taille > 2 ? donnees[2] * 1.5 : 0;
    const double zoom = taille > 3 ? 0.1 + donnees[3] / 4.0 : 1;
    SurfaceEnregistreuse s;
    const ResultatTraits r = PasseTraits(Projection(phi, lambda, zoom, 93, 93), s, traits);
    VERIFIER(r.Lignes <= static_cast<int>(t.Lignes.size()));
    return 0;
}
