#include "vue/rafraichissement.h"

#include "astro/calendrier.h"
#include "astro/format.h"
#include "vue/cadre.h"

#include <chrono>
#include <cmath>

namespace kalven {

namespace {

using Horloge = std::chrono::steady_clock;

double Secondes(Horloge::time_point debut) {
    return std::chrono::duration<double>(Horloge::now() - debut).count();
}

// Lambda back into [-180, 180] after a rotation step, in either direction.
double RameneLongitude(double lambda) {
    if (lambda > 180 || lambda < -180) lambda -= 360 * std::floor((lambda + 180) / 360);
    return lambda;
}

// The fly-over step: one degree further south, stepping over the poles, and back into the
// latitude bar's widest range.
double LatitudeSurvol(double barre) {
    double latitude = -barre - 1;
    if (latitude == 90) latitude = 91;
    if (latitude == -90) latitude = -91;
    if (latitude <= -269) latitude = 89;
    if (latitude > 269) latitude = -89;
    return -latitude;
}

// The pass's texts into the panel, each under its entry; a text the pass did not write keeps
// the panel's.
void EcrirePasse(const TextesPasse& t, Panneau& p) {
    p.EcrireSiDonne(TextePanneau::HeureLocale, t.HeureLocale);
    p.EcrireSiDonne(TextePanneau::Date, t.Date);
    p.EcrireSiDonne(TextePanneau::DateImage, t.DateImage);
    p.EcrireSiDonne(TextePanneau::LigneLune, t.LigneLune);
    p.EcrireSiDonne(TextePanneau::LignePhase, t.LignePhase);
    p.EcrireSiDonne(TextePanneau::Noeud, t.Noeud);
    if (t.NoeudVisible) p.Montrer(*t.NoeudVisible);
    p.EcrireSiDonne(TextePanneau::DateNoeud, t.DateNoeud);
}

} // namespace

struct EtatInterne {
    explicit EtatInterne(std::string repertoire) : rendu(std::move(repertoire)) {}

    RenduCadre rendu;
    Ephemerides eph; // the pass's results, carried from one pass to the next
    double DecalageHeures = 0;
    double Phi = 43, Lambda = 0, Grs = 1, CentreX = 0, CentreY = 0;
    int CadranSolaire = 0;
    Horloge::time_point HeureDebutPasse = Horloge::now();
    double CumulDureeImages = 0;
    int CompteurImages = 0;
    Panneau panneau;
    bool cadreSuivantDu = false; // the last frame left the animation running
};

Rafraichissement::Rafraichissement(std::string repertoire)
    : etat_(std::make_unique<EtatInterne>(std::move(repertoire))) {}

Rafraichissement::~Rafraichissement() = default;

void Rafraichissement::ViderTraces() {
    etat_->rendu.ViderTraces();
}

void Rafraichissement::DefinirCheminsRelief(CheminsRelief chemins) {
    etat_->rendu.DefinirCheminsRelief(std::move(chemins));
}

namespace {

// Degrees the globe turns after each frame.
double PasDeRotation(GenreAnimation genre, double heures) {
    return genre == GenreAnimation::Rotation ? 15 * heures : 0;
}

} // namespace

void Rafraichissement::PreparerAnimation(GenreAnimation genre) {
    if (genre == GenreAnimation::Rotation) rotationEnCours_ = 1;
    ViderTraces();
}

bool Rafraichissement::CliquerAnimation() {
    etatAnimation_.Cliquer();
    return etatAnimation_.EnCours();
}

bool Rafraichissement::DonnerPas(double heures, GenreAnimation genre) {
    pasAnimation_ = heures;
    if (heures == 0) {
        if (genre == GenreAnimation::Rotation) rotationEnCours_ = 0;
        etatAnimation_.Annuler();
        return false;
    }
    pasRotation_ = PasDeRotation(genre, heures);
    return true;
}

void Rafraichissement::DemarrerAnimation(double heures, GenreAnimation genre) {
    PreparerAnimation(genre);
    etatAnimation_ = CompteurAnimation(1);
    DonnerPas(heures, genre);
}

void Rafraichissement::TournerAuPas() {
    pasRotation_ = PasDeRotation(GenreAnimation::Rotation, pasAnimation_);
}

bool Rafraichissement::AnimationEnCours() const {
    return etat_->cadreSuivantDu;
}
double Rafraichissement::Phi() const {
    return etat_->Phi;
}
double Rafraichissement::Lambda() const {
    return etat_->Lambda;
}
void Rafraichissement::DefinirLambda(double lambda) {
    etat_->Lambda = lambda;
}
double Rafraichissement::Grs() const {
    return etat_->Grs;
}
const Ephemerides& Rafraichissement::Ephem() const {
    return etat_->eph;
}
const Panneau& Rafraichissement::PanneauActuel() const {
    return etat_->panneau;
}

EffetsFenetre Rafraichissement::Commencer(const Controles& c, Surface& image) {
    EtatInterne& e = *etat_;
    Panneau& p = e.panneau;
    EffetsFenetre s;
    p.OublierEcritures();

    // Prologue, once per refresh.
    p.Ecrire(TextePanneau::DateNoeud, "");
    p.Ecrire(TextePanneau::DateImage, "");
    p.Ecrire(TextePanneau::LigneSoleil, "");
    p.Ecrire(TextePanneau::LigneLuneCourte, "");
    e.DecalageHeures = c.DecalageDepart;
    image.EpaisseurTrait(1);
    e.Grs = c.DefilementV1 / 10;
    p.Ecrire(TextePanneau::Zoom, NombreCourt(e.Grs));
    s.ViderListe5 = true;
    p.Ecrire(ListePanneau::LieuxCumules, {});
    if (etatAnimation_ != 1) image.Effacer();
    e.HeureDebutPasse = Horloge::now();
    e.CentreX = image.LargeurEchelle() / 2 + c.DefilementH2 * e.Grs - 2;
    e.CentreY = image.HauteurEchelle() / 2 + c.DefilementV2 * e.Grs;
    s.Sablier = true;
    p.Ecrire(ListePanneau::Lieux, {});
    p.Ecrire(ListePanneau::Astres, {});
    e.Phi = -c.DefilementV3;
    e.Lambda = -c.DefilementH1;
    e.CumulDureeImages = 0;
    e.CompteurImages = 0;
    e.rendu.NouveauRafraichissement();

    cadre(c, image, s);
    return s;
}

EffetsFenetre Rafraichissement::CadreSuivant(const Controles& c, Surface& image) {
    EtatInterne& e = *etat_;
    EffetsFenetre s;
    e.panneau.OublierEcritures();
    if (!e.cadreSuivantDu) return s;
    // The user's actions have run since the last frame. The next one starts on a clear picture,
    // the last one too: drawn over its predecessor, a stopped rotation would leave two globes.
    image.Effacer();
    // While the animation goes on, the frame's duration is counted and every 20 frames the
    // rate is shown.
    if (etatAnimation_ == 1) {
        e.CumulDureeImages += Secondes(e.HeureDebutPasse);
        if (e.CompteurImages == 20) {
            e.CompteurImages = 0;
            s.HautEtiquette16 = image.HauteurEchelle() - 5;
            e.panneau.Ecrire(TextePanneau::Duree,
                             FormatNombre(1 / (e.CumulDureeImages / 20), "0.0") + "/s");
            e.CumulDureeImages = 0;
        }
        e.CompteurImages += 1;
    }
    cadre(c, image, s);
    return s;
}

void Rafraichissement::cadre(const Controles& c, Surface& image, EffetsFenetre& s) {
    EtatInterne& e = *etat_;
    Panneau& p = e.panneau;

    e.CadranSolaire = c[Interrupteur::CadranSolaire] ? 1 : 0;
    e.Grs = c.DefilementV1 / 10;
    if (etatAnimation_ == 1) e.HeureDebutPasse = Horloge::now();

    // Fly-over: the latitude bar moves one degree at each refresh after an animation; the
    // frames of a running animation read it back at once.
    double barreLatitude = c.DefilementV3;
    if (etatAnimation_.ApresCourse() && c[Interrupteur::Survol]) {
        barreLatitude = LatitudeSurvol(barreLatitude);
        s.DefilementV3 = barreLatitude;
    }
    if (etatAnimation_ == 1) e.Phi = -barreLatitude;

    EntreePasse entree;
    entree.Jour = c.Instant.Jour;
    entree.Mois = c.Instant.Mois;
    entree.Annee = c.Instant.Annee;
    entree.Heure = c.Instant.Heure;
    entree.Minute = c.Instant.Minute;
    entree.DateImage = p[TextePanneau::DateImage];
    entree.DecalageHeures = e.DecalageHeures;
    entree.PasAnimation = pasAnimation_;
    entree.EtatAnimation = etatAnimation_;
    entree.Phi = e.Phi;
    entree.Lambda = e.Lambda;
    entree.FenetreNormale = c.FenetreNormale;
    entree.MoteurDemande = MoteurChoisi(c[Interrupteur::Precis]);
    EcrirePasse(CalculEphemerides(entree, e.eph), p);

    if (etatAnimation_.RemettreAZero()) rotationEnCours_ = 0;
    const bool anime = etatAnimation_ == 1;

    if (!anime) {
        const Ephemerides& eph = e.eph;
        p.Ecrire(TextePanneau::Date, FormatNombre(eph.Jour, "00") + " / " +
                                         FormatNombre(eph.Mois, "00") + " / " +
                                         NombreCourt(eph.Annee) + " à : " + NombreCourt(eph.Heure) +
                                         " h " + NombreCourt(eph.Minut) + " mn ");
    }

    EntreeCadre ec;
    ec.Phi = e.Phi;
    ec.Lambda = e.Lambda;
    ec.Grs = e.Grs;
    ec.CentreX = e.CentreX;
    ec.CentreY = e.CentreY;
    ec.EtatAnimation = etatAnimation_;
    ec.PasAnimation = pasAnimation_;
    ec.RotationEnCours = rotationEnCours_;
    ec.CadranSolaire = e.CadranSolaire;
    ec.CleAstreChoisi = CleAstreChoisi;
    // A pass that keeps the previous results (an incomplete date) draws exactly what was drawn
    // before: the frame only reads them.
    SortieCadre sc = e.rendu.Dessiner(c, ec, e.eph, image);

    if (!anime) {
        p.Ecrire(ListePanneau::Astres,
                 std::vector<std::string>(sc.LignesAstres.begin(), sc.LignesAstres.end()));
        std::vector<std::string> cumules = p[ListePanneau::LieuxCumules];
        cumules.insert(cumules.end(), sc.LignesLieux.begin(), sc.LignesLieux.end());
        p.Ecrire(ListePanneau::LieuxCumules, std::move(cumules));
    }
    p.Ecrire(ListePanneau::Lieux, std::move(sc.LignesLieux));
    if (!sc.AvisRelief.empty()) s.AvisRelief = std::move(sc.AvisRelief);

    // The Sun's and the Moon's boxes: their colour tells day from night during an animation.
    p.Colorer(anime && e.eph.Soleil.DistZenSoleil > 90 ? CouleurNuit : CouleurJour,
              anime && e.eph.Lune.DistZenLune > 90 ? CouleurNuit : CouleurJour);
    if (anime) {
        p.Ecrire(TextePanneau::LigneSoleil, sc.LigneSoleilCourte);
        p.Ecrire(TextePanneau::LigneLuneCourte, sc.LigneLuneCourte);
    }
    p.Ecrire(TextePanneau::Zoom, NombreCourt(e.Grs));

    if (anime) {
        // Frame epilogue of a running animation: time and longitude move on, the caption tells
        // where and when, and the next frame follows once the user's actions have run.
        e.DecalageHeures += pasAnimation_;
        e.Lambda = RameneLongitude(e.Lambda + pasRotation_);
        const double phi = e.Phi < -90 ? -(e.Phi + 180) : e.Phi;
        s.Titre = "Le globe Terrestre,       Centre de Projection :  " + NombreCourt(phi) +
                  " ° , " + NombreCourt(ArrondiPair(e.Lambda)) + " ° Le : " + p[TextePanneau::Date];
        s.Sablier = false; // the pointer stays steady while the frames follow one another
        e.cadreSuivantDu = true;
    } else {
        // Still epilogue: the arrow again, and the time the refresh took.
        s.Sablier = false;
        s.HautEtiquette16 = image.HauteurEchelle() - 5;
        const double duree = std::floor(Secondes(e.HeureDebutPasse) * 10) / 10;
        p.Ecrire(TextePanneau::Duree, FormatNombre(duree, "0.0") + " s");
        e.cadreSuivantDu = false;
    }
}

} // namespace kalven
