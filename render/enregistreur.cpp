#include "render/enregistreur.h"

#include <cmath>

namespace kalven {

SurfaceEnregistreuse::SurfaceEnregistreuse(double largeur, double hauteur)
    : largeur_(largeur), hauteur_(hauteur) {}

void SurfaceEnregistreuse::DefinirEchelle(double largeur, double hauteur) {
    if (!(std::isfinite(largeur) && std::isfinite(hauteur) && largeur > 0 && hauteur > 0)) return;
    largeur_ = largeur;
    hauteur_ = hauteur;
}

bool SurfaceEnregistreuse::garder() {
    if (appels_ >= CapaciteAppels) {
        ++perdus_;
        return false;
    }
    ++appels_;
    return true;
}

void SurfaceEnregistreuse::Segment(double x1, double y1, double x2, double y2, Couleur couleur) {
    if (garder()) segments_.push_back({appels_ - 1, x1, y1, x2, y2, couleur});
}

void SurfaceEnregistreuse::Cercle(double x, double y, double rayon, Couleur contour,
                                  Couleur remplissage, bool plein) {
    if (garder()) cercles_.push_back({appels_ - 1, x, y, rayon, contour, remplissage, plein});
}

void SurfaceEnregistreuse::Point(double x, double y, Couleur couleur) {
    if (garder()) points_.push_back({appels_ - 1, x, y, couleur});
}

void SurfaceEnregistreuse::DefinirGrille(int colonnes, int lignes) {
    if (colonnes < 1 || lignes < 1 || colonnes > 16384 || lignes > 16384) return;
    colonnes_ = colonnes;
    lignes_ = lignes;
}

void SurfaceEnregistreuse::Plage(int ligne, int x1, int x2, Couleur couleur) {
    if (garder()) plages_.push_back({appels_ - 1, ligne, x1, x2, couleur});
}

void SurfaceEnregistreuse::Police(std::string_view nom, double points, bool gras) {
    police_ = {std::string(nom), points, gras};
}

void SurfaceEnregistreuse::Texte(double x, double y, std::string_view texte, Couleur couleur) {
    if (garder()) textes_.push_back({appels_ - 1, x, y, std::string(texte), couleur, police_});
}

void SurfaceEnregistreuse::Vider() {
    segments_.clear();
    cercles_.clear();
    points_.clear();
    textes_.clear();
    plages_.clear();
    appels_ = perdus_ = 0;
    effacements_ = 0;
}

} // namespace kalven
