// The field reader: any bytes read field by field and line by line; and texts written as a
// record then read back as the same texts (a double quote becomes an apostrophe, a line end a
// space).
#include "commun.h"

#include "store/champs.h"

#include <cstdint>
#include <sstream>
#include <vector>

using namespace kalven;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string octets(reinterpret_cast<const char*>(donnees), taille);
    {
        std::istringstream flux(octets);
        LecteurChamps lecteur(flux);
        std::size_t champs = 0;
        while (std::optional<std::string> c = lecteur.ChampSuivant()) {
            VERIFIER(c->size() <= LongueurLigneMax);
            VERIFIER(++champs <= taille + 1);
        }
        VERIFIER(lecteur.FinFichier());
    }
    {
        std::istringstream flux(octets);
        LecteurChamps lecteur(flux);
        std::size_t lignes = 0;
        while (std::optional<LigneChamps> l = lecteur.LigneSuivante())
            VERIFIER(++lignes <= taille + 1 && !l->Champs.empty());
    }

    // Round trip: the texts are the input cut at each 0x1f byte.
    std::vector<std::string> textes;
    if (!octets.empty()) {
        std::size_t debut = 0;
        for (;;) {
            const std::size_t fin = octets.find('\x1f', debut);
            textes.push_back(octets.substr(debut, fin - debut));
            if (fin == std::string::npos) break;
            debut = fin + 1;
        }
    }
    const std::string ligne = EcrireChamps(textes);
    if (ligne.size() > LongueurLigneMax) return 0;
    std::istringstream flux(ligne + "\n" + ligne);
    LecteurChamps lecteur(flux);
    for (int fois = 0; fois < 2; ++fois) {
        const std::optional<LigneChamps> relue = lecteur.LigneSuivante();
        if (textes.empty()) {
            VERIFIER(!relue);
            return 0;
        }
        VERIFIER(relue && relue->Entiere && relue->TousEntreGuillemets);
        VERIFIER(relue->Champs.size() == textes.size());
        for (std::size_t i = 0; i < textes.size(); ++i) {
            std::string attendu = textes[i];
            for (char& c : attendu)
                if (c == '"')
                    c = '\'';
                else if (c == '\n' || c == '\r')
                    c = ' ';
            VERIFIER(relue->Champs[i] == attendu);
        }
    }
    VERIFIER(lecteur.FinFichier());
    return 0;
}
