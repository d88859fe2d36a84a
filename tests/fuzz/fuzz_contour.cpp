// The outline file: any bytes read as a stream, as a file and through the reader that keeps the
// last reading, with the same points each way; and the bounded file reader, whose cut must fall
// on a line end.
#include "commun.h"

#include "store/contour.h"
#include "store/fichier.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

using namespace kalven;

namespace {

std::string ToutLire(FichierLu& f) {
    std::ostringstream s;
    s << f.Flux().rdbuf();
    return s.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
    std::istringstream flux{std::string(octets)};
    const ResultatContour parFlux = LireContour(flux);
    VERIFIER(parFlux.Points.size() <= NombrePointsContourMax);

    const std::string chemin = essai::Dossier() + "/USA01";
    essai::Ecrire(chemin, octets);
    const ResultatContour parFichier = LireContour(chemin);
    VERIFIER(parFichier.Points == parFlux.Points && parFichier.Complet == parFlux.Complet);
    LecteurContour lecteur;
    const ResultatContour& premier = lecteur.Lire(chemin);
    VERIFIER(premier.Points == parFlux.Points && premier.Complet == parFlux.Complet);
    const ResultatContour& encore = lecteur.Lire(chemin);
    VERIFIER(encore.Points == parFlux.Points && encore.Complet == parFlux.Complet);

    // A small bound, from the start and from the end.
    if (taille == 0) return 0;
    const std::uint64_t limite = donnees[0] % 64;
    {
        FichierLu f(chemin, false, limite);
        const std::string lu = ToutLire(f);
        VERIFIER(octets.starts_with(lu));
        VERIFIER(f.Tronque() == (taille > limite));
        if (f.Tronque())
            VERIFIER(lu.size() <= limite && (lu.empty() || lu.back() == '\n'));
        else
            VERIFIER(lu.size() == taille);
    }
    {
        FichierLu f(chemin, true, limite);
        const std::string lu = ToutLire(f);
        VERIFIER(octets.ends_with(lu) && lu.size() <= std::max<std::uint64_t>(limite, taille));
        if (taille > limite) {
            VERIFIER(lu.size() <= limite);
            VERIFIER(lu.empty() || octets[taille - lu.size() - 1] == '\n');
        } else {
            VERIFIER(lu.size() == taille);
        }
    }
    return 0;
}
