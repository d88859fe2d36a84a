#include "ui/rafraichissement.h"

#include "astro/calendrier.h"
#include "astro/format.h"
#include "ui/cadre.h"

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

} // namespace

struct EtatInterne {
    explicit EtatInterne(std::string repertoire) : rendu(std::move(repertoire)) {}

    RenduCadre rendu;
    Ephemerides eph;      // the pass's results, carried from one pass to the next
    Ephemerides ephCadre; // the frame's copy, as drawn (parallax correction included)
    double DecalageHeures = 0;
    double Phi = 43, Lambda = 0, Grs = 1, CentreX = 0, CentreY = 0;
    int CadranSolaire = 0;
    Horloge::time_point HeureDebutPasse = Horloge::now();
    double CumulDureeImages = 0;
    int CompteurImages = 0;
    std::string Texte7;     // the date-time box on the picture, as the frames write it
    std::string Etiquette5; // the date label, as the frames write it
    std::vector<std::string> Liste4;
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

SortiePanneau Rafraichissement::Commencer(const Controles& c, Surface& image) {
    EtatInterne& e = *etat_;
    SortiePanneau s;

    // Prologue, once per refresh.
    s.Etiquette21 = "";
    s.Texte7 = s.Texte6 = s.Texte8 = "";
    e.Texte7.clear();
    e.DecalageHeures = 0;
    image.EpaisseurTrait(1);
    e.Grs = c.DefilementV1 / 10;
    s.Etiquette1 = NombreCourt(e.Grs);
    s.ViderListe5 = true;
    e.Liste4.clear();
    s.Liste4 = e.Liste4;
    if (EtatAnimation != 1) image.Effacer();
    e.HeureDebutPasse = Horloge::now();
    e.CentreX = image.LargeurEchelle() / 2 + c.DefilementH2 * e.Grs - 2;
    e.CentreY = image.HauteurEchelle() / 2 + c.DefilementV2 * e.Grs;
    s.Sablier = true;
    s.Liste1 = std::vector<std::string>{};
    s.Liste2 = std::vector<std::string>{};
    e.Phi = -c.DefilementV3;
    e.Lambda = -c.DefilementH1;
    e.CumulDureeImages = 0;
    e.CompteurImages = 0;
    e.rendu.NouveauRafraichissement();

    cadre(c, image, s);
    return s;
}

SortiePanneau Rafraichissement::CadreSuivant(const Controles& c, Surface& image) {
    EtatInterne& e = *etat_;
    SortiePanneau s;
    if (!e.cadreSuivantDu) return s;
    // The user's actions have run since the last frame. The next one starts on a clear picture,
    // the last one too: drawn over its predecessor, a stopped rotation would leave two globes.
    image.Effacer();
    // While the animation goes on, the frame's duration is counted and every 20 frames the
    // rate is shown.
    if (EtatAnimation == 1) {
        e.CumulDureeImages += Secondes(e.HeureDebutPasse);
        if (e.CompteurImages == 20) {
            e.CompteurImages = 0;
            s.HautEtiquette16 = image.HauteurEchelle() - 5;
            s.Etiquette28 = FormatNombre(1 / (e.CumulDureeImages / 20), "0.0") + "/s";
            e.CumulDureeImages = 0;
        }
        e.CompteurImages += 1;
    }
    cadre(c, image, s);
    return s;
}

void Rafraichissement::cadre(const Controles& c, Surface& image, SortiePanneau& s) {
    EtatInterne& e = *etat_;

    e.CadranSolaire = c.Coche9 ? 1 : 0;
    e.Grs = c.DefilementV1 / 10;
    if (EtatAnimation == 1) e.HeureDebutPasse = Horloge::now();

    // Fly-over: the latitude bar moves one degree at each refresh after an animation; the
    // frames of a running animation read it back at once.
    double barreLatitude = c.DefilementV3;
    if (EtatAnimation.ApresCourse() && c.Coche15) {
        barreLatitude = LatitudeSurvol(barreLatitude);
        s.DefilementV3 = barreLatitude;
    }
    if (EtatAnimation == 1) e.Phi = -barreLatitude;

    EntreePasse entree;
    entree.Texte1 = c.Texte1;
    entree.Texte2 = c.Texte2;
    entree.Texte3 = c.Texte3;
    entree.Texte4 = c.Texte4;
    entree.Texte5 = c.Texte5;
    entree.Texte7 = e.Texte7;
    entree.DecalageHeures = e.DecalageHeures;
    entree.PasAnimation = PasAnimation;
    entree.EtatAnimation = EtatAnimation;
    entree.Phi = e.Phi;
    entree.Lambda = e.Lambda;
    entree.FenetreNormale = c.FenetreNormale;
    entree.Precis = c.Coche17;
    TextesPasse textes = CalculEphemerides(entree, e.eph);
    if (textes.Etiquette15) s.Etiquette15 = textes.Etiquette15;
    if (textes.Etiquette5) s.Etiquette5 = e.Etiquette5 = *textes.Etiquette5;
    if (textes.Texte7) s.Texte7 = e.Texte7 = *textes.Texte7;
    if (textes.Etiquette19) s.Etiquette19 = textes.Etiquette19;
    if (textes.Etiquette22) s.Etiquette22 = textes.Etiquette22;
    if (textes.Etiquette20) s.Etiquette20 = textes.Etiquette20;
    if (textes.Etiquette20Visible) s.Etiquette20Visible = textes.Etiquette20Visible;
    if (textes.Etiquette21) s.Etiquette21 = textes.Etiquette21;

    if (EtatAnimation.RemettreAZero()) RotationEnCours = 0;
    const bool anime = EtatAnimation == 1;

    if (!anime) {
        const Ephemerides& p = e.eph;
        e.Etiquette5 = FormatNombre(p.Jour, "00") + " / " + FormatNombre(p.Mois, "00") + " / " +
                       NombreCourt(p.Annee) + " à : " + NombreCourt(p.Heure) + " h " +
                       NombreCourt(p.Minut) + " mn ";
        s.Etiquette5 = e.Etiquette5;
    }

    EntreeCadre ec;
    ec.Phi = e.Phi;
    ec.Lambda = e.Lambda;
    ec.Grs = e.Grs;
    ec.CentreX = e.CentreX;
    ec.CentreY = e.CentreY;
    ec.EtatAnimation = EtatAnimation;
    ec.PasAnimation = PasAnimation;
    ec.RotationEnCours = RotationEnCours;
    ec.CadranSolaire = e.CadranSolaire;
    ec.CleAstreChoisi = CleAstreChoisi;
    // The frame corrects and transforms its own copy: a pass that keeps the previous results
    // (an incomplete date) then draws exactly what was drawn before.
    e.ephCadre = e.eph;
    SortieCadre sc = e.rendu.Dessiner(c, ec, e.ephCadre, image);

    if (!anime) {
        s.Liste2 = std::vector<std::string>(sc.LignesAstres.begin(), sc.LignesAstres.end());
        e.Liste4.insert(e.Liste4.end(), sc.LignesLieux.begin(), sc.LignesLieux.end());
        s.Liste4 = e.Liste4;
    }
    s.Liste1 = std::move(sc.LignesLieux);
    if (!sc.AvisRelief.empty()) s.AvisRelief = std::move(sc.AvisRelief);

    // The Sun's and the Moon's boxes: their colour tells day from night during an animation.
    const Couleur jour{255, 255, 51}, nuit{192, 192, 255};
    s.CouleurTexte6 = anime && e.ephCadre.Soleil.DistZenSoleil > 90 ? nuit : jour;
    s.CouleurTexte8 = anime && e.ephCadre.Lune.DistZenLune > 90 ? nuit : jour;
    if (anime) {
        s.Texte6 = sc.LigneSoleilCourte;
        s.Texte8 = sc.LigneLuneCourte;
    }
    s.Etiquette1 = NombreCourt(e.Grs);

    if (anime) {
        // Frame epilogue of a running animation: time and longitude move on, the caption tells
        // where and when, and the next frame follows once the user's actions have run.
        e.DecalageHeures += PasAnimation;
        e.Lambda = RameneLongitude(e.Lambda + PasRotation);
        const double phi = e.Phi < -90 ? -(e.Phi + 180) : e.Phi;
        s.Titre = "Le globe Terrestre,       Centre de Projection :  " + NombreCourt(phi) +
                  " ° , " + NombreCourt(ArrondiPair(e.Lambda)) + " ° Le : " + e.Etiquette5;
        s.Sablier = false; // the pointer stays steady while the frames follow one another
        e.cadreSuivantDu = true;
    } else {
        // Still epilogue: the arrow again, and the time the refresh took.
        s.Sablier = false;
        s.HautEtiquette16 = image.HauteurEchelle() - 5;
        const double duree = std::floor(Secondes(e.HeureDebutPasse) * 10) / 10;
        s.Etiquette28 = FormatNombre(duree, "0.0") + " s";
        e.cadreSuivantDu = false;
    }
}

} // namespace kalven
