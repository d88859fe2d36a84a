#include "vue/donneesrelief.h"

#include "store/fichier.h"
#include "store/octets.h"
#include "store/traits.h"

#include <cstdlib>

namespace kalven {

namespace {

constexpr const char* NomTraits = "traits-wdb2";

// The kinds of the file are those of the pass, in the same order.
static_assert(static_cast<int>(GenreTrait::Cote) == static_cast<int>(GenreLigneTerre::Cote) &&
              static_cast<int>(GenreTrait::Lac) == static_cast<int>(GenreLigneTerre::Lac) &&
              static_cast<int>(GenreTrait::Frontiere) ==
                  static_cast<int>(GenreLigneTerre::Frontiere));

void Ajouter(std::string& avis, const std::string& ligne) {
    if (!avis.empty()) avis += '\n';
    avis += ligne;
}

std::unique_ptr<TextureTerre> Charger(const std::string& chemin, std::string& raison, int largeur,
                                      int hauteur) {
    const OctetsLus lu = LireOctets(chemin, TailleImageTerreMax);
    if (!lu.Lu()) {
        raison = lu.Raison;
        return nullptr;
    }
    std::optional<ImageTerre> image = DecoderImageTerre(lu.Octets, raison, largeur, hauteur);
    if (!image) return nullptr;
    return std::make_unique<TextureTerre>(std::move(*image));
}

} // namespace

std::string CheminImageTerre(const char* nom) {
    const char* env = std::getenv("KALVEN_IMAGES_TERRE");
    std::string dossier = env && *env ? std::string(env) : std::string("/usr/share/xplanet/images");
    if (dossier.back() != '/') dossier += '/';
    return dossier + nom;
}

std::string CheminTraitsParDefaut() {
    const std::string programme = DossierProgramme();
    if (!programme.empty()) {
        const std::string installe = programme + "/../share/kalven/" + NomTraits;
        if (EtatFichierOrdinaire(installe)) return installe;
    }
#ifdef KALVEN_DONNEES_SOURCES
    return std::string(KALVEN_DONNEES_SOURCES) + "/" + NomTraits;
#else
    return NomTraits;
#endif
}

DonneesRelief::DonneesRelief(const CheminsRelief& chemins) {
    std::string raison;
    jour_ = Charger(chemins.Jour, raison, 0, 0);
    if (!jour_) {
        Ajouter(avis_, "Relief : l'image de la Terre « " + chemins.Jour +
                           " » n'a pas été lue (" + raison +
                           " ; le paquet xplanet-images la fournit) : le globe est dessiné sans elle.");
    } else {
        const ImageTerre& j = jour_->Niveau(0);
        nuit_ = Charger(chemins.Nuit, raison, j.Largeur, j.Hauteur);
        if (!nuit_) {
            Ajouter(avis_, "Relief : l'image de la Terre la nuit « " + chemins.Nuit +
                               " » n'a pas été lue (" + raison +
                               ") : la nuit est dessinée sans ses lumières.");
            // A dark Earth instead of the lights.
            ImageTerre noire;
            noire.Largeur = j.Largeur;
            noire.Hauteur = j.Hauteur;
            noire.Pixels.assign(j.Pixels.size(), 0);
            nuit_ = std::make_unique<TextureTerre>(std::move(noire));
        }
    }
    const std::string cheminTraits =
        chemins.Traits.empty() ? CheminTraitsParDefaut() : chemins.Traits;
    const kalven::Traits t = LireTraits(cheminTraits);
    if (t.Lignes.empty()) {
        Ajouter(avis_, "Relief : les côtes détaillées « " + cheminTraits + " » n'ont pas été lues (" +
                           (t.Raison.empty() ? std::string("aucune ligne") : t.Raison) +
                           ") : les côtes d'origine restent.");
    } else {
        std::vector<LigneTerre> lignes;
        lignes.reserve(t.Lignes.size());
        for (const LigneTrait& l : t.Lignes)
            lignes.push_back({static_cast<GenreLigneTerre>(l.Genre), l.Debut, l.Fin});
        traits_ = std::make_unique<TraitsTerre>(lignes, t.Latitudes, t.Longitudes);
    }
}

} // namespace kalven
