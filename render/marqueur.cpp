#include "render/marqueur.h"

#include <cmath>

namespace kalven {

namespace {

constexpr Couleur Blanc{255, 255, 255};
constexpr Couleur Jaune{255, 255, 0};
constexpr Couleur TraitLieu{0, 0, 250};
constexpr Couleur FondLieu{0, 255, 250};

} // namespace

bool Trace::Ajouter(PointGlobe p) {
    if (nombre_ >= CapaciteTrace) return false;
    points_[nombre_++] = p;
    return true;
}

void Marqueur::ViderTraces() {
    traceSoleil_.Vider();
    traceVenus_.Vider();
    traceMercure_.Vider();
}

void Marqueur::dessinerTraces(const Projection& projection, Surface& surface,
                              const EntreeMarqueur& entree, const EtatTraces& etat, PointGlobe p) {
    // Only a day-by-day animation shows the paths: the globe does not turn then, so the dots
    // of successive frames are the point under the body at the same hour from day to day.
    if (etat.EtatAnimation != 1 || etat.PasAnimation != 24 || !etat.Retrogr) return;
    Trace* trace = nullptr;
    Couleur couleur = Jaune;
    if (entree.NomObjet == "SOLEIL")
        trace = &traceSoleil_;
    else if (entree.NomObjet == "VENUS")
        trace = &traceVenus_;
    else if (entree.NomObjet == "MERCURE") {
        trace = &traceMercure_;
        couleur = Blanc;
    }
    if (!trace) return;
    trace->Ajouter(p);
    for (std::size_t i = trace->Nombre(); i-- > 0;) {
        const PointSurface s = projection.VersSurface((*trace)[i]);
        surface.Point(s.X, s.Y, couleur);
    }
}

std::optional<PointGlobe> Marqueur::Dessiner(const Projection& projection, Surface& surface,
                                             const EntreeMarqueur& entree, const EtatTraces& etat) {
    const bool chaine = entree.NomObjet == "." || entree.NomObjet == "S";
    const double L = entree.ModePoint == ModeDePoint::ParAngleHoraire
                         ? Projection::RotationHoraire(entree.AngleHoraire)
                         : projection.Lambda() - 15 * entree.Alpha - 90;
    const std::optional<PointGlobe> p = entree.ModePoint == ModeDePoint::ParAlphaEtLambda
                                            ? lieux_.Projeter(projection, entree.Delta, L)
                                            : projection.Projeter(entree.Delta, L);
    if (!p) {
        if (chaine) chaine_.Lever();
        return std::nullopt;
    }
    const PointSurface s = projection.VersSurface(*p);

    if (chaine) {
        // Consecutive visible vertices are joined; a vertex east of Greenwich only moves the
        // chain's end.
        const bool visible = entree.Alpha >= 0 && entree.DistZenithale < 90;
        if (const std::optional<PointGlobe> prec = chaine_.Vers(*p, visible)) {
            const PointSurface q = projection.VersSurface(*prec);
            surface.Segment(q.X, q.Y, s.X, s.Y, entree.NomObjet == "." ? Blanc : Jaune);
        }
        return p;
    }

    if (entree.ClasseMarque == ClasseDeMarque::Lieu &&
        (std::fabs(s.X) >= surface.LargeurEchelle() || std::fabs(s.Y) >= surface.HauteurEchelle()))
        return p;
    if (!(entree.DistZenithale < 92)) return p;

    Couleur etiquette = Blanc;
    if (entree.StyleMarque != StyleDeMarque::Astre) {
        if (entree.SansDisque != 1)
            surface.Cercle(s.X, s.Y, entree.RayonMarque, TraitLieu, FondLieu,
                           entree.RemplissagePlein);
    } else {
        Couleur fond = Blanc;
        etiquette = {164, 200, 240};
        if (entree.NomObjet == "SOLEIL") {
            fond = {255, 0, 0};
            etiquette = {255, 100, 100};
        } else if (entree.NomObjet == "LUNE") {
            fond = {0, 0, 255};
            etiquette = {200, 200, 255};
        }
        if (entree.Teinte) fond = *entree.Teinte;
        if (entree.SansDisque != 1)
            surface.Cercle(s.X, s.Y, entree.RayonMarque, Blanc, fond, entree.RemplissagePlein);
        dessinerTraces(projection, surface, entree, etat, *p);
    }
    surface.Gras(entree.StyleMarque == StyleDeMarque::Astre);
    surface.Texte(s.X, s.Y, " " + entree.NomObjet, etiquette);
    return p;
}

} // namespace kalven
