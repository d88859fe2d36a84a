// The numeric reading of a text and the number formats: any text read, any value written with
// any pattern, and short forms read back to the value they were made from.
#include "commun.h"

#include "astro/format.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace kalven;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    (void)Val(texte);
    if (taille < sizeof(double)) return 0;
    double valeur;
    std::memcpy(&valeur, donnees, sizeof valeur);
    const std::string_view motif = texte.substr(sizeof(double), 64);
    const std::string ecrit = FormatNombre(valeur, motif);
    VERIFIER(ecrit.size() < 4096);
    const std::string court = NombreCourt(valeur);
    if (std::isfinite(valeur) && std::fabs(valeur) < 1e20 && std::fabs(valeur) > 1e-20) {
        const double relu = Val(court);
        VERIFIER(std::fabs(relu - valeur) <= 1e-13 * std::fabs(valeur));
    }
    return 0;
}
