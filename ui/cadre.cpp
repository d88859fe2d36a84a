#include "ui/cadre.h"

#include "astro/format.h"
#include "astro/ligneephem.h"
#include "astro/parallaxe.h"
#include "astro/transformations.h"
#include "render/cadran.h"
#include "render/graticule.h"
#include "render/marqueur.h"
#include "render/nuit.h"
#include "render/passecotes.h"
#include "render/passetraits.h"
#include "render/projection.h"
#include "render/relief.h"
#include "render/zodiaque.h"
#include "store/contour.h"
#include "store/lieux.h"
#include "ui/rafraichissement.h"
#include "ui/references.h"

namespace kalven {

struct EtatCadre {
    explicit EtatCadre(std::string rep) : repertoire(std::move(rep)) {}

    std::string repertoire;
    Marqueur marqueur;         // trails and the chain of places
    MemoireLieux memoireLieux; // the location file's memory, for one refresh
    LecteurContour contour;    // the outline file, read again only when it changes
    CheminsRelief cheminsRelief;
    std::unique_ptr<DonneesRelief> relief; // read the first time "Relief" is on, then kept
    MemoireRelief memoireRelief;           // the last picture of the Earth painted
};

RenduCadre::RenduCadre(std::string repertoire)
    : etat_(std::make_unique<EtatCadre>(std::move(repertoire))) {}

RenduCadre::~RenduCadre() = default;

void RenduCadre::NouveauRafraichissement() {
    etat_->memoireLieux = MemoireLieux{};
}

void RenduCadre::ViderTraces() {
    etat_->marqueur.ViderTraces();
}

void RenduCadre::DefinirCheminsRelief(CheminsRelief chemins) {
    etat_->cheminsRelief = std::move(chemins);
    etat_->memoireRelief.Oublier();
    etat_->relief.reset();
}

namespace {

std::string Chemin(const std::string& repertoire, const char* nom) {
    if (repertoire.empty()) return nom;
    return repertoire.back() == '/' ? repertoire + nom : repertoire + "/" + nom;
}

// A sky body is placed by its hour angle from the centre of the view, in hours (24 added when
// negative), so that it stands at the point of the Earth that has it at the zenith.
double AlphaHoraire(double angleGreenwich, double Lambda) {
    double alpha = (angleGreenwich - Lambda) / 15;
    if (alpha < 0) alpha += 24;
    return alpha;
}

} // namespace

SortieCadre RenduCadre::Dessiner(const Controles& c, const EntreeCadre& e, Ephemerides& eph,
                                 Surface& surface) {
    EtatCadre& etat = *etat_;
    SortieCadre sortie;
    const bool anime = e.EtatAnimation == 1;
    const EtatTraces traces{e.EtatAnimation, e.PasAnimation, c.Coche14};

    // Each frame is drawn from scratch, so the chain of places starts afresh with it.
    etat.marqueur.NouveauRafraichissement();

    const Projection projection(e.Phi, e.Lambda, e.Grs, e.CentreX, e.CentreY);
    // The picture of the Earth, or the night, under every line, from the geocentric Sun (before
    // the parallax correction).
    const DonneesRelief* relief = nullptr;
    if (c.Coche18) {
        if (!etat.relief) {
            etat.relief = std::make_unique<DonneesRelief>(etat.cheminsRelief);
            sortie.AvisRelief = etat.relief->Avis();
        }
        relief = etat.relief.get();
    }
    const EntreeNuit soleil{eph.Soleil.DeltaSoleil,
                            AngleHoraireGreenwich(eph.TempsSideral, eph.Soleil.AlphaSoleil)};
    if (relief && relief->Jour())
        PasseRelief(projection, surface, *relief->Jour(), c.Coche16 ? relief->Nuit() : nullptr,
                    c.Coche16 ? &soleil : nullptr, &etat.memoireRelief, anime);
    else if (c.Coche16)
        PasseNuit(projection, surface, soleil);
    if (c.Coche12) CorrectionParallaxe(eph, e.Phi);

    if (c.Coche8) PasseGraticule(projection, surface);

    // A sky body at the point of the Earth that has it at the zenith, placed by its hour angle
    // from the centre of the view.
    auto astre = [&](std::string_view nom, double rayonMarque, double alpha, double delta) {
        const double gha = AngleHoraireGreenwich(eph.TempsSideral, alpha);
        EntreeMarqueur m;
        m.NomObjet = std::string(nom);
        m.RayonMarque = rayonMarque;
        m.Delta = delta;
        m.Alpha = AlphaHoraire(gha, e.Lambda);
        const Distance d = DistanceAuCentreHoraire(m.Alpha, m.Delta, e.Phi);
        eph.AngleSideral = 0; // as the transform leaves it
        m.AngleHoraire = d.AngleHoraire;
        m.DistZenithale = d.DistZenithale;
        m.ModePoint = ModeDePoint::ParAngleHoraire;
        m.ClasseMarque = ClasseDeMarque::Astre;
        m.StyleMarque = StyleDeMarque::Astre;
        m.RemplissagePlein = true;
        if (d.DistZenithale < 91) etat.marqueur.Dessiner(projection, surface, m, traces);
    };

    // The Sun, the Moon and the planets, each with its line.
    for (std::size_t i = 0; i < Astres.size(); ++i) {
        const Astre& a = Astres[i];
        const PositionAstre p = a.Position(eph);
        astre(a.Nom, a.RayonMarque, p.Alpha, p.Delta);
        if (!anime) sortie.LignesAstres[i] = LigneEphemeride(a, eph);
        if (i == 0) sortie.LigneSoleilCourte = LigneEphemeride(a, eph, true);
        if (i == 1) sortie.LigneLuneCourte = LigneEphemeride(a, eph, true);
    }
    // Three bright stars, without a line.
    for (const EtoileReference& etoile : Etoiles)
        astre(etoile.Nom, 0.5, etoile.AscensionDroite, etoile.Declinaison);

    // The geographic layers take right ascensions as west longitudes / 15: the distance to the
    // centre of a place uses no sidereal time at all.
    double rayon = 0.25;
    // A place of the Earth: its line in the place lists when they are being filled, then its
    // marker when it lies on the near side.
    auto lieu = [&](const std::string& nom, double latitude, double alpha, int sansDisque,
                    bool lister) -> std::optional<PointGlobe> {
        if (lister && !anime)
            sortie.LignesLieux.push_back(NombreCourt(latitude) + "   " + NombreCourt(15 * alpha) +
                                         "  " + e.CleAstreChoisi);
        const Distance d = DistanceAuCentre(alpha, latitude, e.Phi, e.Lambda);
        if (!(d.DistZenithale < 90)) return std::nullopt;
        EntreeMarqueur m;
        m.NomObjet = nom;
        m.Delta = latitude;
        m.Alpha = alpha;
        m.AngleHoraire = d.AngleHoraire;
        m.DistZenithale = d.DistZenithale;
        m.RayonMarque = rayon;
        m.ModePoint = ModeDePoint::ParAlphaEtLambda;
        m.ClasseMarque = ClasseDeMarque::Lieu;
        m.StyleMarque = StyleDeMarque::Lieu;
        m.SansDisque = sansDisque;
        m.RemplissagePlein = false;
        return etat.marqueur.Dessiner(projection, surface, m, traces);
    };

    // The centre mark, always the first line of the place lists, then the sundial from it.
    const double latCentre = e.Phi + 0.1, alphaCentre = e.Lambda / 15;
    const std::optional<PointGlobe> centre = lieu("", latCentre, alphaCentre, 1, true);
    if (e.CadranSolaire == 1 && e.RotationEnCours != 1 && eph.Soleil.DistZenSoleil < 89 && centre) {
        EntreeCadran cadran;
        cadran.Delta = latCentre;
        cadran.Alpha = alphaCentre;
        cadran.TempsSideral = eph.TempsSideral;
        cadran.AlphaSoleil = eph.Soleil.AlphaSoleil;
        cadran.DeltaSoleil = eph.Soleil.DeltaSoleil;
        cadran.Centre = *centre;
        PasseCadran(projection, surface, cadran);
    }

    if (c.Coche13) {
        const bool tous = !(c.Coche5 && c.Coche6);
        for (std::size_t i = 0; i < LieuxPrincipaux.size(); ++i) {
            if (i >= 2 && !tous) break;
            const LieuReference& l = LieuxPrincipaux[i];
            lieu(std::string(l.Nom), l.Latitude, l.LongitudeOuest / 15, 0, true);
        }
    }

    if (c.Coche5 || c.Coche6) {
        const std::vector<LieuALocaliser> lieux =
            LireLieux(Chemin(etat.repertoire, "locat"), etat.memoireLieux, c.Coche6, e.Grs);
        for (const LieuALocaliser& l : lieux) {
            if (l.RayonMarque) rayon = *l.RayonMarque;
            lieu(l.Nom, l.Latitude, l.LongitudeOuest / 15, 0, false);
        }
    }

    if (c.Coche10) {
        EntreeZodiaque z;
        z.Obliquite = eph.Soleil.Obliquite;
        z.TempsSideral = eph.TempsSideral;
        PasseZodiaque(projection, surface, z);
    }
    if (c.Coche4 && relief && relief->Traits()) {
        PasseTraits(projection, surface, *relief->Traits());
    } else if (c.Coche4) {
        // The outline file is read again only when it has changed since the last pass.
        const ResultatContour& contour = etat.contour.Lire(Chemin(etat.repertoire, "USA01"));
        std::vector<PointCote> points;
        points.reserve(contour.Points.size());
        for (const auto& [latitude, lonOuest] : contour.Points)
            points.push_back({latitude, lonOuest});
        PasseCotes(projection, surface, points, contour.Complet);
    }

    return sortie;
}

} // namespace kalven
