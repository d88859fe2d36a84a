#include "store/contour.h"

#include "astro/format.h"
#include "store/champs.h"

namespace kalven {

namespace {

bool EstBlanc(char c) {
    return c == ' ' || c == '\t';
}
bool EstChiffre(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool CommenceParUnNombre(std::string_view texte) {
    std::size_t i = 0;
    auto passerBlancs = [&] {
        while (i < texte.size() && EstBlanc(texte[i]))
            ++i;
    };
    passerBlancs();
    if (i < texte.size() && (texte[i] == '-' || texte[i] == '+')) {
        ++i;
        passerBlancs();
    }
    if (i < texte.size() && texte[i] == '.') {
        ++i;
        passerBlancs();
    }
    return i < texte.size() && EstChiffre(texte[i]);
}

ResultatContour LireContour(std::istream& flux) {
    ResultatContour resultat;
    bool premiere = true;
    while (std::optional<LigneLue> ligne = LireLigne(flux)) {
        std::string_view texte = ligne->Texte;
        if (premiere && texte.starts_with("\xEF\xBB\xBF")) texte.remove_prefix(3);
        premiere = false;
        if (texte.find_first_not_of(" \t") == std::string_view::npos && !ligne->Tronquee) continue;
        if (ligne->Tronquee || texte.size() < 6 ||
            resultat.Points.size() >= NombrePointsContourMax) {
            resultat.Complet = false;
            return resultat;
        }
        std::string_view latitude = texte.substr(0, 4);
        std::string_view longitude = texte.substr(texte.size() - 6, 5);
        if (!CommenceParUnNombre(latitude) || !CommenceParUnNombre(longitude)) {
            resultat.Complet = false;
            return resultat;
        }
        resultat.Points.emplace_back(Val(latitude), Val(longitude));
    }
    if (flux.bad()) resultat.Complet = false;
    return resultat;
}

namespace {

ResultatContour LireFichier(FichierLu& fichier) {
    if (!fichier.Ouvert()) return {{}, false};
    ResultatContour r = LireContour(fichier.Flux());
    if (fichier.Tronque() || fichier.Erreur()) r.Complet = false;
    return r;
}

} // namespace

ResultatContour LireContour(const std::string& chemin) {
    FichierLu fichier(chemin);
    return LireFichier(fichier);
}

const ResultatContour& LecteurContour::Lire(const std::string& chemin) {
    const std::optional<EtatFichier> etat = EtatFichierOrdinaire(chemin);
    if (etat && etat_ && etat == etat_ && chemin == chemin_) return dernier_;
    FichierLu fichier(chemin);
    dernier_ = LireFichier(fichier);
    chemin_ = chemin;
    // The state of the file as it was opened: a change while it was read shows at the next call.
    etat_.reset();
    if (fichier.Ouvert() && !fichier.Erreur()) etat_ = fichier.Etat();
    return dernier_;
}

} // namespace kalven
