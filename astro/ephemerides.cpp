#include "astro/ephemerides.h"

#include "astro/calendrier.h"
#include "astro/lune.h"
#include "astro/planetes.h"
#include "astro/soleil.h"
#include "astro/transformations.h"

namespace kalven {

namespace {

// Hour angle, zenith distance and azimuth of the current object at the place, for the instant
// of the pass; leaves the sidereal time and the local sidereal angle in the results.
void Horizontales(ObjetCourant& objet, double Alpha, double Delta, const EntreePasse& entree,
                  Ephemerides& e) {
    objet.Alpha = Alpha;
    objet.Delta = Delta;
    CoordonneesHorizontales(objet, entree.Phi, entree.Lambda, e.TempsSideral0, e.HeureDecimale,
                            e.TempsSideral, e.AngleSideral);
}

struct ResultatsPlanete {
    double Ephemerides::*Alpha;
    double Ephemerides::*Delta;
    double Ephemerides::*Azimut;
    double Ephemerides::*DistZen;
};

// Where each planet of the element table leaves its results, in the same order.
constexpr ResultatsPlanete ResultatsPlanetes[5] = {
    {&Ephemerides::AlphaMercure, &Ephemerides::DeltaMercure, &Ephemerides::AzimutMercure,
     &Ephemerides::DistZenMercure},
    {&Ephemerides::AlphaVenus, &Ephemerides::DeltaVenus, &Ephemerides::AzimutVenus,
     &Ephemerides::DistZenVenus},
    {&Ephemerides::AlphaMars, &Ephemerides::DeltaMars, &Ephemerides::AzimutMars,
     &Ephemerides::DistZenMars},
    {&Ephemerides::AlphaJupiter, &Ephemerides::DeltaJupiter, &Ephemerides::AzimutJupiter,
     &Ephemerides::DistZenJupiter},
    {&Ephemerides::AlphaSaturne, &Ephemerides::DeltaSaturne, &Ephemerides::AzimutSaturne,
     &Ephemerides::DistZenSaturne},
};

} // namespace

TextesPasse CalculEphemerides(const EntreePasse& entree, Ephemerides& e) {
    TextesPasse textes;

    // The instant, as typed plus the animation's hours.
    const Instant instant = LireInstant(entree.Texte1, entree.Texte2, entree.Texte3, entree.Texte4,
                                        entree.Texte5, entree.DecalageHeures);
    e.Jour = instant.Jour;
    e.Mois = instant.Mois;
    e.Annee = instant.Annee;
    e.Heure = instant.Heure;
    e.Minut = instant.Minut;
    e.HeureDecimale = instant.HeureDecimale;
    if (DateIncomplete(instant)) return textes; // the previous results stay

    // Local mean time, shown only.
    e.HeureLocale = HeureLocaleMoyenne(e.HeureDecimale, entree.Lambda);
    textes.Etiquette15 = TexteHeureLocale(e.HeureLocale);

    // Julian day and the calendar date back from it; during an animation the date displays
    // follow the frames, and the Moon's captions read the new date-time text.
    e.JourJulien = DateVersJourJulien(e.Jour, e.Mois, e.Annee, e.HeureDecimale);
    const DateCalendrier date = JourJulienVersDate(e.JourJulien, e.HeureDecimale);
    e.JourCalendrier = date.Jour;
    e.MoisCalendrier = date.Mois;
    e.AnneeCalendrier = date.Annee;
    std::string texte7 = entree.Texte7;
    if (entree.EtatAnimation == 1) {
        textes.Etiquette5 = TexteDateEtiquette(date);
        texte7 = TexteDateImage(date);
        textes.Texte7 = texte7;
    }

    e.JoursEpoque = e.JourJulien - 2415384.5;
    e.TempsSideral0 = TempsSideralMoyen0(e.Jour, e.Mois, e.Annee);
    e.T = (e.JourJulien - 2415020) / 36525;

    // The Sun, the obliquity and the nutation, which makes the sidereal time apparent.
    const PositionSoleil soleil = CalculSoleil(e.T);
    e.LongMoyenneSoleil = soleil.LongMoyenneSoleil;
    e.AnomalieSoleil = soleil.AnomalieSoleil;
    e.NoeudMoyen = soleil.NoeudMoyen;
    e.Obliquite = soleil.Obliquite;
    e.Nutation = soleil.Nutation;
    e.RayonSoleil = soleil.RayonSoleil;
    e.LongSoleil = soleil.LongSoleil;
    e.AlphaSoleil = soleil.AlphaSoleil;
    e.DeltaSoleil = soleil.DeltaSoleil;
    e.MouvHoraireSoleil = soleil.MouvHoraireSoleil;
    e.TempsSideral0 += EquationEquinoxes(e.Nutation, e.Obliquite);

    ObjetCourant& objet = e.Objet;
    Horizontales(objet, e.AlphaSoleil, e.DeltaSoleil, entree, e);
    e.AzimutSoleil = objet.Azimut;
    e.DistZenSoleil = objet.DistZenithale;

    // The Moon. It changes the Sun's mean anomaly for the rest of the pass.
    e.ParallaxeSoleil = ParallaxeSoleil(e.RayonSoleil);
    const PositionLune lune =
        CalculLune(e.T, e.AnomalieSoleil, e.LongSoleil, e.Obliquite, e.ParallaxeSoleil);
    e.AnomalieSoleil = lune.AnomalieSoleil;
    e.LongMoyenneLune = lune.LongMoyenneLune;
    e.AnomalieLune = lune.AnomalieLune;
    e.ElongationMoyenne = lune.ElongationMoyenne;
    e.ArgumentLatitude = lune.ArgumentLatitude;
    e.NoeudLune = lune.NoeudLune;
    e.FacteurE = lune.FacteurE;
    e.LongLune = lune.LongLune;
    e.LatitudeLune = lune.LatitudeLune;
    e.ParallaxeLune = lune.ParallaxeLune;
    e.ParallaxeLuneSec = lune.ParallaxeLuneSec;
    e.DistanceLuneKm = lune.DistanceLuneKm;
    e.AlphaLune = lune.AlphaLune;
    e.DeltaLune = lune.DeltaLune;
    e.MouvHoraireLune = lune.MouvHoraireLune;
    e.InclinaisonLune = lune.InclinaisonLune;
    e.VitesseLatLune = lune.VitesseLatLune;
    e.VitesseLatLuneJour = lune.VitesseLatLuneJour;
    e.VitesseDeclLune = lune.VitesseDeclLune;
    e.AnglePhase = lune.AnglePhase;
    e.PhaseLune = lune.PhaseLune;

    Horizontales(objet, e.AlphaLune, e.DeltaLune, entree, e);
    e.AzimutLune = objet.Azimut;
    e.DistZenLune = objet.DistZenithale;

    // The Moon's lines are refreshed only while the window is maximized or minimized; in the
    // normal state they, and the phase they compare with, stay as they were.
    if (!entree.FenetreNormale) {
        TextesLune t = TextesDeLaLune(lune, e.PhaseLunePrecedente, entree.PasAnimation, texte7);
        e.SigneZodiaque = std::move(t.SigneZodiaque);
        e.PerigeeApogee = std::move(t.PerigeeApogee);
        e.IndicNoeud = std::move(t.IndicNoeud);
        e.PlantationSemis = std::move(t.PlantationSemis);
        e.SensPhase = std::move(t.SensPhase);
        textes.Etiquette19 = std::move(t.Etiquette19);
        textes.Etiquette22 = std::move(t.Etiquette22);
        textes.Etiquette20 = std::move(t.Etiquette20);
        textes.Etiquette20Visible = t.Etiquette20Visible;
        textes.Etiquette21 = std::move(t.Etiquette21);
        e.PhaseLunePrecedente = e.PhaseLune;
    }

    // The planets, one hour after the instant; their horizontal coordinates are for the
    // instant itself. Saturn, the last, is left as the current object.
    const VecteurSoleil vecteur =
        SoleilPourPlanetes(e.LongSoleil, e.RayonSoleil, e.MouvHoraireSoleil);
    const double jours = JoursPlanetes(e.JoursEpoque);
    for (int k = 0; k < 5; ++k) {
        const PositionPlanete p = CalculPlanete(ElementsPlanetes[k], jours, vecteur, e.Obliquite);
        const ResultatsPlanete& r = ResultatsPlanetes[k];
        e.*r.Alpha = p.Alpha;
        e.*r.Delta = p.Delta;
        Horizontales(objet, p.Alpha, p.Delta, entree, e);
        e.*r.Azimut = objet.Azimut;
        e.*r.DistZen = objet.DistZenithale;
    }
    return textes;
}

} // namespace kalven
