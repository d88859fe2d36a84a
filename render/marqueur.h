// The marker routine of the globe view: a sky body at the point of the Earth that has it at the
// zenith, a place, or a vertex of a chain of places named "." or "S"; and, during a day-by-day
// animation, the trails of the Sun, Venus and Mercury.
#pragma once

#include "render/plume.h"
#include "render/projection.h"
#include "render/surface.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace kalven {

// How the marker is placed: by its hour angle from the centre (a sky body), or by its west
// longitude / 15 and the centre's longitude (a place). The values are the routine's own codes.
enum class ModeDePoint { ParAngleHoraire = 1, ParAlphaEtLambda = 5 };
// What is marked: a place off the surface is not drawn at all.
enum class ClasseDeMarque { Astre = 1, Lieu = 2 };
// How it is drawn: a filled disc with a bold label, or a ring with a plain one.
enum class StyleDeMarque { Astre = 2, Lieu = 3 };

// What the caller sets before each marker.
struct EntreeMarqueur {
    std::string NomObjet;     // also the label; "SOLEIL", "LUNE", "VENUS", "MERCURE", "." and
                              // "S" are treated specially
    double Delta = 0;         // latitude or declination, degrees
    double Alpha = 0;         // west longitude / 15 of a geographic point
    double AngleHoraire = 0;  // of a body: Lambda minus its Greenwich hour angle, [-180, 180)
    double DistZenithale = 0; // angular distance from the centre of the view
    double RayonMarque = 1;   // circle radius, surface units (not scaled by the zoom)
    ModeDePoint ModePoint = ModeDePoint::ParAngleHoraire;
    ClasseDeMarque ClasseMarque = ClasseDeMarque::Astre;
    StyleDeMarque StyleMarque = StyleDeMarque::Astre;
    int SansDisque = 0;            // 1: label only
    bool RemplissagePlein = true;  // the surface's fill style: solid for bodies, not for places
    std::optional<Couleur> Teinte; // a body's fill instead of its own (the eclipsed Moon)
};

// The state of the animation that decides whether the trails grow.
struct EtatTraces {
    int EtatAnimation = 0;   // 1 while an animation runs
    double PasAnimation = 0; // hours per frame
    bool Retrogr = false;    // the "Rétrogr" check box
};

// The projected points of one body's trail, oldest first, at most CapaciteTrace of them: when
// the store is full the trail stops growing (older points are never overwritten) and goes on
// being drawn. 2000 daily points are five and a half years of animation.
class Trace {
  public:
    static constexpr std::size_t CapaciteTrace = 2000;

    // False when the store is full (nothing is written).
    bool Ajouter(PointGlobe p);
    void Vider() { nombre_ = 0; }
    std::size_t Nombre() const { return nombre_; }
    const PointGlobe& operator[](std::size_t i) const { return points_[i]; }

  private:
    std::array<PointGlobe, CapaciteTrace> points_{};
    std::size_t nombre_ = 0;
};

class Marqueur {
  public:
    // Starts the chain of "." and "S" vertices afresh: to be called at the start of each frame
    // (a still refresh's and each animation frame's, which redraw the picture from scratch).
    void NouveauCadre() {
        chaine_.Lever();
        lieux_.NouveauCadre();
    }
    // Empties the three trails: done when an animation starts.
    void ViderTraces();

    // Draws the current object. Returns its projection (ProjX, ProjY), which the caller may
    // need (the sundial starts from the centre point's), or nothing when the projection fails
    // at this point, in which case nothing is drawn and a chain's pen is lifted.
    std::optional<PointGlobe> Dessiner(const Projection& projection, Surface& surface,
                                       const EntreeMarqueur& entree, const EtatTraces& etat);

    const Trace& TraceSoleil() const { return traceSoleil_; }
    const Trace& TraceVenus() const { return traceVenus_; }
    const Trace& TraceMercure() const { return traceMercure_; }

    // The previous vertex of the chain, in globe units, and whether the chain has one yet.
    bool ChaineCommencee() const { return chaine_.Precedent().has_value(); }
    PointGlobe TraitPrec() const { return chaine_.Precedent().value_or(PointGlobe{}); }

  private:
    void dessinerTraces(const Projection& projection, Surface& surface,
                        const EntreeMarqueur& entree, const EtatTraces& etat, PointGlobe p);

    // The chain of places, its pen at the previous vertex (TraitPrecX, TraitPrecY).
    Plume<PointGlobe> chaine_;
    Trace traceSoleil_, traceVenus_, traceMercure_;
    MemoProjections lieux_; // the points placed by their longitude, which stay with the view
};

} // namespace kalven
