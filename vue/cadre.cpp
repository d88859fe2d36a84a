#include "vue/cadre.h"

#include "astro/format.h"
#include "astro/ligneephem.h"
#include "astro/parallaxe.h"
#include "astro/transformations.h"
#include "render/cachecouches.h"
#include "render/cadran.h"
#include "render/graticule.h"
#include "render/marqueur.h"
#include "render/nuit.h"
#include "render/ombre.h"
#include "render/passecotes.h"
#include "render/passetraits.h"
#include "render/projection.h"
#include "render/relief.h"
#include "render/zodiaque.h"
#include "store/contour.h"
#include "store/lieux.h"
#include "vue/controles.h"
#include "vue/references.h"

namespace kalven {

struct EtatCadre {
    explicit EtatCadre(std::string rep) : repertoire(std::move(rep)) {}

    std::string repertoire;
    Marqueur marqueur;         // trails and the chain of places
    MemoireLieux memoireLieux; // the location file's memory, for one refresh
    LecteurContour contour;    // the outline file, read again only when it changes
    SuiviEclipse eclipse;      // the solar eclipse under way and its central line
    CacheCouches couches;      // the graticule and the coastlines of the last view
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

SortieCadre RenduCadre::Dessiner(const Controles& c, const EntreeCadre& e, const Ephemerides& eph,
                                 Surface& surface) {
    EtatCadre& etat = *etat_;
    SortieCadre sortie;
    const bool anime = e.EtatAnimation == 1;
    const EtatTraces traces{e.EtatAnimation, e.PasAnimation, c[Interrupteur::Retrogr]};

    // Each frame is drawn from scratch, so the chain of places starts afresh with it.
    etat.marqueur.NouveauCadre();

    const Projection projection(e.Phi, e.Lambda, e.Grs, e.CentreX, e.CentreY);
    // The night under every line, from the geocentric Sun (before the parallax correction);
    // near a new or full moon, the eclipses' shadows from the precise engine.
    const bool nuit = c[Interrupteur::Nuit];
    const double elongation = Elongation(eph.Soleil.AlphaSoleil, eph.Soleil.DeltaSoleil,
                                         eph.Lune.AlphaLune, eph.Lune.DeltaLune);
    std::optional<OmbreCourante> ombre;
    if (nuit && elongation < 4) ombre = etat.eclipse.A(eph.JourJulien);
    std::optional<Couleur> teinteLune;
    if (nuit && elongation > 176)
        teinteLune = CouleurLuneEclipsee(OmbreTerreALInstant(eph.JourJulien));
    // With "Relief" the picture of the Earth in place of the night's flat bands.
    const DonneesRelief* relief = nullptr;
    if (c[Interrupteur::Relief]) {
        if (!etat.relief) {
            etat.relief = std::make_unique<DonneesRelief>(etat.cheminsRelief);
            sortie.AvisRelief = etat.relief->Avis();
        }
        relief = etat.relief.get();
    }
    const EntreeNuit soleil{eph.Soleil.DeltaSoleil,
                            AngleHoraireGreenwich(eph.TempsSideral, eph.Soleil.AlphaSoleil)};
    if (relief && relief->Jour())
        PasseRelief(projection, surface, *relief->Jour(), nuit ? relief->Nuit() : nullptr,
                    nuit ? &soleil : nullptr, &etat.memoireRelief, anime,
                    ombre ? &ombre->Ombre : nullptr);
    else if (nuit)
        PasseNuit(projection, surface, soleil, ombre ? &ombre->Ombre : nullptr);
    if (ombre) PasseOmbre(projection, surface, *ombre);
    // The Sun's and the Moon's places as drawn.
    const bool topocentrique = c[Interrupteur::Parallaxe];
    const PlacesTopocentriques topo =
        topocentrique ? ParallaxeAuCentre(eph, e.Phi) : PlacesTopocentriques{};
    auto position = [&](std::size_t i) {
        PositionAstre p = Astres[i].Position(eph);
        if (topocentrique && i == 0) p.Alpha = topo.AlphaSoleil, p.Delta = topo.DeltaSoleil;
        if (topocentrique && i == 1) p.Alpha = topo.AlphaLune, p.Delta = topo.DeltaLune;
        return p;
    };

    if (c[Interrupteur::Lignes]) etat.couches.Graticule.Dessiner(projection, surface);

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
        m.AngleHoraire = d.AngleHoraire;
        m.DistZenithale = d.DistZenithale;
        m.ModePoint = ModeDePoint::ParAngleHoraire;
        m.ClasseMarque = ClasseDeMarque::Astre;
        m.StyleMarque = StyleDeMarque::Astre;
        m.RemplissagePlein = true;
        if (nom == "LUNE") m.Teinte = teinteLune;
        if (d.DistZenithale < 91) etat.marqueur.Dessiner(projection, surface, m, traces);
    };

    // The Sun, the Moon and the planets, each with its line.
    for (std::size_t i = 0; i < Astres.size(); ++i) {
        const Astre& a = Astres[i];
        const PositionAstre p = position(i);
        astre(a.Nom, a.RayonMarque, p.Alpha, p.Delta);
        const auto ligne = [&](bool court) {
            return LigneEphemeride(a, p.Azimut, p.DistZenithale, p.Alpha, p.Delta,
                                   AngleHoraireGreenwich(eph.TempsSideral, p.Alpha), court);
        };
        if (!anime) sortie.LignesAstres[i] = ligne(false);
        if (i == 0) sortie.LigneSoleilCourte = ligne(true);
        if (i == 1) sortie.LigneLuneCourte = ligne(true);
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
        const PositionAstre soleil = position(0);
        cadran.AlphaSoleil = soleil.Alpha;
        cadran.DeltaSoleil = soleil.Delta;
        cadran.Centre = *centre;
        PasseCadran(projection, surface, cadran);
    }

    if (c[Interrupteur::Principales]) {
        const bool tous = !(c[Interrupteur::Plus] && c[Interrupteur::Tout]);
        for (std::size_t i = 0; i < LieuxPrincipaux.size(); ++i) {
            if (i >= 2 && !tous) break;
            const LieuReference& l = LieuxPrincipaux[i];
            lieu(std::string(l.Nom), l.Latitude, l.LongitudeOuest / 15, 0, true);
        }
    }

    if (c[Interrupteur::Plus] || c[Interrupteur::Tout]) {
        const std::vector<LieuALocaliser> lieux = LireLieux(
            Chemin(etat.repertoire, "locat"), etat.memoireLieux, c[Interrupteur::Tout], e.Grs);
        for (const LieuALocaliser& l : lieux) {
            if (l.RayonMarque) rayon = *l.RayonMarque;
            lieu(l.Nom, l.Latitude, l.LongitudeOuest / 15, 0, false);
        }
    }

    if (c[Interrupteur::Zodiaque]) {
        EntreeZodiaque z;
        z.Obliquite = eph.Soleil.Obliquite;
        z.TempsSideral = eph.TempsSideral;
        PasseZodiaque(projection, surface, z);
    }
    if (c[Interrupteur::Continents] && relief && relief->Traits()) {
        PasseTraits(projection, surface, *relief->Traits());
    } else if (c[Interrupteur::Continents]) {
        // The outline file is read again only when it has changed since the last pass.
        const ResultatContour& contour = etat.contour.Lire(Chemin(etat.repertoire, "USA01"));
        std::vector<PointCote> points;
        points.reserve(contour.Points.size());
        for (const auto& [latitude, lonOuest] : contour.Points)
            points.push_back({latitude, lonOuest});
        etat.couches.Cotes.Dessiner(projection, surface, points, contour.Complet);
    }

    return sortie;
}

} // namespace kalven
