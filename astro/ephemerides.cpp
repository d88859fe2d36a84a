#include "astro/ephemerides.h"

#include "astro/calendrier.h"
#include "astro/lune.h"
#include "astro/moteurprecis.h"
#include "astro/planetes.h"
#include "astro/soleil.h"
#include "astro/transformations.h"

#include <cmath>
#include <optional>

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

// The precise engine at the instant of the pass, when it is asked for and gives a number;
// otherwise the classical values stand.
std::optional<ResultatPrecis> MoteurPrecis(const EntreePasse& entree, double JourJulien) {
    if (entree.MoteurDemande != Moteur::Precis) return std::nullopt;
    const ResultatPrecis r = CalculPrecis(JourJulien);
    if (!r.Valide) return std::nullopt;
    return r;
}

// The precise engine's values over the classical ones, before any place is turned to the
// horizon. The engine's apparent sidereal time goes in as the sidereal time at 0 h that the
// horizontal transform's rule (TempsSideral0 + 1.002737909 HeureDecimale, 24 taken off or
// added once) turns back into it at the instant; then the Sun's apparent place. Of the Moon,
// its place and distance, which its marker, its constellation, the perigee and apogee words,
// the distance of its line and the parallax correction read; its mean elements, motions, node
// and phase stay those of the series, which alone define them; so does the Sun's parallax the
// phase was computed with, replaced only now. The planets at the instant.
void PlacesPrecises(const ResultatPrecis& p, Ephemerides& e) {
    const double ts0 = std::fmod(p.TempsSideral - 1.002737909 * e.HeureDecimale, 24.0);
    e.TempsSideral0 = ts0 < 0 ? ts0 + 24 : ts0;
    e.Soleil.AlphaSoleil = p.Soleil.Alpha;
    e.Soleil.DeltaSoleil = p.Soleil.Delta;

    ResultatsLune& l = e.Lune;
    l.AlphaLune = p.Lune.Alpha;
    l.DeltaLune = p.Lune.Delta;
    l.DistanceLuneKm = p.DistanceLuneKm;
    l.ParallaxeLune = p.ParallaxeLune;
    l.ParallaxeLuneSec = 3600 * p.ParallaxeLune;
    e.Soleil.ParallaxeSoleil = p.ParallaxeSoleil;

    PositionAstre* const planetes[5] = {&e.Mercure, &e.Venus, &e.Mars, &e.Jupiter, &e.Saturne};
    for (int k = 0; k < 5; ++k) {
        planetes[k]->Alpha = p.Planetes[k].Alpha;
        planetes[k]->Delta = p.Planetes[k].Delta;
    }
}

} // namespace

TextesPasse CalculEphemerides(const EntreePasse& entree, Ephemerides& e) {
    TextesPasse textes;

    // The instant, as typed plus the animation's hours.
    const Instant instant = LireInstant(entree.Jour, entree.Mois, entree.Annee, entree.Heure,
                                        entree.Minute, entree.DecalageHeures);
    e.Jour = instant.Jour;
    e.Mois = instant.Mois;
    e.Annee = instant.Annee;
    e.Heure = instant.Heure;
    e.Minut = instant.Minut;
    e.HeureDecimale = instant.HeureDecimale;
    if (DateIncomplete(instant)) return textes; // the previous results stay

    // Local mean time, shown only.
    e.HeureLocale = HeureLocaleMoyenne(e.HeureDecimale, entree.Lambda);
    textes.HeureLocale = TexteHeureLocale(e.HeureLocale);

    // Julian day and the calendar date back from it; during an animation the date displays
    // follow the frames, and the Moon's captions read the new date-time text.
    e.JourJulien = DateVersJourJulien(e.Jour, e.Mois, e.Annee, e.HeureDecimale);
    const DateCalendrier date = JourJulienVersDate(e.JourJulien, e.HeureDecimale);
    const std::optional<ResultatPrecis> precis = MoteurPrecis(entree, e.JourJulien);
    e.MoteurEmploye = precis ? Moteur::Precis : Moteur::Classique;
    e.DeltaT = precis ? precis->DeltaT : 0;
    e.JourCalendrier = date.Jour;
    e.MoisCalendrier = date.Mois;
    e.AnneeCalendrier = date.Annee;
    std::string texte7 = entree.DateImage;
    if (entree.EtatAnimation == 1) {
        textes.Date = TexteDateEtiquette(date);
        texte7 = TexteDateImage(date);
        textes.DateImage = texte7;
    }

    e.JoursEpoque = e.JourJulien - 2415384.5;
    e.TempsSideral0 = TempsSideralMoyen0(e.Jour, e.Mois, e.Annee);
    e.T = (e.JourJulien - 2415020) / 36525;

    // The classical series: the Sun, the obliquity and the nutation, which makes the sidereal
    // time apparent; the Moon, which changes the Sun's mean anomaly for the rest of the pass;
    // the planets, one hour after the instant.
    ResultatsSoleil& soleil = e.Soleil;
    static_cast<PositionSoleil&>(soleil) = CalculSoleil(e.T);
    e.TempsSideral0 += EquationEquinoxes(soleil.Nutation, soleil.Obliquite);
    soleil.ParallaxeSoleil = ParallaxeSoleil(soleil.RayonSoleil);
    ResultatsLune& lune = e.Lune;
    static_cast<PositionLune&>(lune) = CalculLune(e.T, soleil.AnomalieSoleil, soleil.LongSoleil,
                                                  soleil.Obliquite, soleil.ParallaxeSoleil);
    soleil.AnomalieSoleil = lune.AnomalieSoleil;
    const VecteurSoleil vecteur =
        SoleilPourPlanetes(soleil.LongSoleil, soleil.RayonSoleil, soleil.MouvHoraireSoleil);
    const double jours = JoursPlanetes(e.JoursEpoque);
    // In the order of the element table.
    PositionAstre* const planetes[5] = {&e.Mercure, &e.Venus, &e.Mars, &e.Jupiter, &e.Saturne};
    for (int k = 0; k < 5; ++k) {
        const PositionPlanete p =
            CalculPlanete(ElementsPlanetes[k], jours, vecteur, soleil.Obliquite);
        planetes[k]->Alpha = p.Alpha;
        planetes[k]->Delta = p.Delta;
    }

    // The precise engine, when it runs, gives the places and the sidereal time instead.
    if (precis) PlacesPrecises(*precis, e);

    // Every place turned to the horizon at the instant.
    ObjetCourant& objet = e.Objet;
    Horizontales(objet, soleil.AlphaSoleil, soleil.DeltaSoleil, entree, e);
    soleil.AzimutSoleil = objet.Azimut;
    soleil.DistZenSoleil = objet.DistZenithale;

    Horizontales(objet, lune.AlphaLune, lune.DeltaLune, entree, e);
    lune.AzimutLune = objet.Azimut;
    lune.DistZenLune = objet.DistZenithale;

    // The Moon's lines are refreshed only while the window is maximized or minimized; in the
    // normal state they, and the phase they compare with, stay as they were.
    if (!entree.FenetreNormale) {
        TextesLune t = TextesDeLaLune(lune, lune.PhaseLunePrecedente, entree.PasAnimation, texte7);
        lune.SigneZodiaque = std::move(t.SigneZodiaque);
        lune.PerigeeApogee = std::move(t.PerigeeApogee);
        lune.IndicNoeud = std::move(t.IndicNoeud);
        lune.PlantationSemis = std::move(t.PlantationSemis);
        lune.SensPhase = std::move(t.SensPhase);
        textes.LigneLune = std::move(t.LigneLune);
        textes.LignePhase = std::move(t.LignePhase);
        textes.Noeud = std::move(t.Noeud);
        textes.NoeudVisible = t.NoeudVisible;
        textes.DateNoeud = std::move(t.DateNoeud);
        lune.PhaseLunePrecedente = lune.PhaseLune;
    }

    // The planets' horizontal coordinates are for the instant itself. Saturn, the last, is left
    // as the current object.
    for (PositionAstre* r : planetes) {
        Horizontales(objet, r->Alpha, r->Delta, entree, e);
        r->Azimut = objet.Azimut;
        r->DistZenithale = objet.DistZenithale;
    }
    return textes;
}

} // namespace kalven
