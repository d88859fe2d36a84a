// The situation file: any bytes listed, every listed line and the input itself restored; and a
// situation the program can save, written, listed and restored to the values it was saved with.
#include "commun.h"

#include "astro/format.h"
#include "store/situations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

using namespace kalven;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string octets(reinterpret_cast<const char*>(donnees), taille);
    {
        std::istringstream flux(octets);
        for (const std::string& ligne : ListerSituations(flux)) {
            VERIFIER(std::count(ligne.begin(), ligne.end(), '/') >= 7);
            (void)RestaurerSituation(ligne);
        }
        (void)RestaurerSituation(octets);
    }

    if (taille < 10) return 0;
    auto octet = [&](int i) { return static_cast<int>(donnees[i]); };
    Situation s;
    s.Jour = 1 + octet(0) % 31;
    s.Mois = 1 + octet(1) % 12;
    s.Annee = 1000 + (octet(2) * 256 + octet(3)) % 9000;
    s.Heure = octet(4) % 24;
    s.Minut = octet(5) % 60;
    const int zoom = 1 + (octet(6) * 256 + octet(7)) % 800; // the zoom bar's whole values
    s.Grs = zoom / 10.0;
    s.Phi = octet(8) % 181 - 90;
    s.Lambda = (octet(9) * 7) % 540 - 180;
    std::istringstream flux(LigneSituation(s) + "\n");
    const std::vector<std::string> lignes = ListerSituations(flux);
    VERIFIER(lignes.size() == 1);
    const Restauration r = RestaurerSituation(lignes[0]);
    VERIFIER(r.Texte1 == FormatNombre(s.Jour, "00") && r.Texte2 == FormatNombre(s.Mois, "00"));
    VERIFIER(r.Texte3 == FormatNombre(s.Annee, "0000") && r.Texte4 == FormatNombre(s.Heure, "00"));
    VERIFIER(r.Texte5 == FormatNombre(s.Minut, "00"));
    VERIFIER(std::fabs(r.Zoom - zoom) < 1e-9);
    VERIFIER(r.Latitude == -s.Phi && r.Longitude == -s.Lambda);
    return 0;
}
