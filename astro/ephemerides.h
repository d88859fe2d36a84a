// The ephemeris pass: the instant read from the date boxes becomes a Julian day and a sidereal
// time, then the Sun, the Moon and the five planets are computed for the place.
#pragma once

#include "astro/lune.h"
#include "astro/moteur.h"
#include "astro/soleil.h"

#include <optional>
#include <string>

namespace kalven {

// What the pass reads from the window and from the animation.
struct EntreePasse {
    std::string Jour, Mois, Annee, Heure, Minute; // the instant as typed (UT)
    std::string DateImage;       // current date-time text on the globe picture
    double DecalageHeures = 0;   // hours added by the animation
    double PasAnimation = 0;     // hours per animation frame
    int EtatAnimation = 0;       // 1 while an animation runs
    double Phi = 43;             // latitude of the place, north positive
    double Lambda = 0;           // longitude of the place, WEST positive
    bool FenetreNormale = false; // window in its normal (restored) state: Moon texts are kept
    Moteur MoteurDemande = Moteur::Classique; // the engine asked for the places and sidereal time
};

// The current object handed to the transforms.
struct ObjetCourant {
    double Alpha = 0, Delta = 0;
    double AngleHoraire = 0, DistZenithale = 0, Azimut = 0;

    bool operator==(const ObjetCourant&) const = default;
};

// A body's place in the sky for the pass: right ascension (hours), declination, azimuth from
// the south westward positive and zenith distance at the centre of the view (degrees).
struct PositionAstre {
    double Alpha = 0, Delta = 0, Azimut = 0, DistZenithale = 0;

    bool operator==(const PositionAstre&) const = default;
};

// The Sun as the pass leaves it: its series and the Earth's orientation, then its place at the
// centre of the view and its parallax. AnomalieSoleil carries the Moon's additive term.
struct ResultatsSoleil : PositionSoleil {
    double AzimutSoleil = 0, DistZenSoleil = 0;
    double ParallaxeSoleil = 0;

    bool operator==(const ResultatsSoleil&) const = default;
};

// The Moon as the pass leaves it: its series, its place at the centre of the view, the phase
// of the previous pass it compares with, and the words of its lines.
struct ResultatsLune : PositionLune {
    double AzimutLune = 0, DistZenLune = 0;
    double PhaseLunePrecedente = 0;
    std::string SigneZodiaque, PerigeeApogee, IndicNoeud, PlantationSemis, SensPhase;

    bool operator==(const ResultatsLune&) const = default;
};

// Every value the pass leaves behind. It is kept from one pass to the next: an incomplete date
// (day or month 0) leaves all of it as the previous pass left it, but the values read from the
// boxes (Jour to Minut) and HeureDecimale; PhaseLunePrecedente is the Moon's memory between
// passes.
struct Ephemerides {
    // Instant and time
    double Jour = 0, Mois = 0, Annee = 0, Heure = 0, Minut = 0;
    double HeureDecimale = 0, HeureLocale = 0, T = 0;
    double JourJulien = 0, JoursEpoque = 0;
    double TempsSideral0 = 0, TempsSideral = 0, AngleSideral = 0;
    double JourCalendrier = 0, MoisCalendrier = 0, AnneeCalendrier = 0;

    ResultatsSoleil Soleil;
    ResultatsLune Lune;
    PositionAstre Mercure, Venus, Mars, Jupiter, Saturne;

    // The engine whose places these are: the precise one when it was asked for and gave a
    // number, then with the TT − UT (seconds) it used; the classical series otherwise.
    Moteur MoteurEmploye = Moteur::Classique;
    double DeltaT = 0;

    // The current object as the last transform of the pass left it (Saturn's values).
    ObjetCourant Objet;

    bool operator==(const Ephemerides&) const = default;
};

// Walks over the named values of a pass in one fixed order, calling f(name, value) with a
// double, a std::string or, last, the current object ("Objet"). Writers of the pass (JSON,
// lines of frames) take their names and their order from here, so a value added to the pass is
// added once, here.
template <class F> void ParcourirValeurs(const Ephemerides& e, F&& f) {
    f("Jour", e.Jour);
    f("Mois", e.Mois);
    f("Annee", e.Annee);
    f("Heure", e.Heure);
    f("Minut", e.Minut);
    f("HeureDecimale", e.HeureDecimale);
    f("HeureLocale", e.HeureLocale);
    f("T", e.T);
    f("JourJulien", e.JourJulien);
    f("JoursEpoque", e.JoursEpoque);
    f("TempsSideral0", e.TempsSideral0);
    f("TempsSideral", e.TempsSideral);
    f("AngleSideral", e.AngleSideral);
    f("JourCalendrier", e.JourCalendrier);
    f("MoisCalendrier", e.MoisCalendrier);
    f("AnneeCalendrier", e.AnneeCalendrier);
    f("Moteur", std::string(NomMoteur(e.MoteurEmploye)));
    if (e.MoteurEmploye == Moteur::Precis) f("DeltaT", e.DeltaT);

    const ResultatsSoleil& s = e.Soleil;
    f("Obliquite", s.Obliquite);
    f("Nutation", s.Nutation);
    f("AlphaSoleil", s.AlphaSoleil);
    f("DeltaSoleil", s.DeltaSoleil);
    f("AzimutSoleil", s.AzimutSoleil);
    f("DistZenSoleil", s.DistZenSoleil);
    f("ParallaxeSoleil", s.ParallaxeSoleil);
    f("LongMoyenneSoleil", s.LongMoyenneSoleil);
    f("AnomalieSoleil", s.AnomalieSoleil);
    f("NoeudMoyen", s.NoeudMoyen);
    f("LongSoleil", s.LongSoleil);
    f("RayonSoleil", s.RayonSoleil);
    f("MouvHoraireSoleil", s.MouvHoraireSoleil);

    const ResultatsLune& l = e.Lune;
    f("AlphaLune", l.AlphaLune);
    f("DeltaLune", l.DeltaLune);
    f("AzimutLune", l.AzimutLune);
    f("DistZenLune", l.DistZenLune);
    f("ParallaxeLune", l.ParallaxeLune);
    f("PhaseLunePrecedente", l.PhaseLunePrecedente);
    f("LongMoyenneLune", l.LongMoyenneLune);
    f("AnomalieLune", l.AnomalieLune);
    f("ElongationMoyenne", l.ElongationMoyenne);
    f("ArgumentLatitude", l.ArgumentLatitude);
    f("NoeudLune", l.NoeudLune);
    f("FacteurE", l.FacteurE);
    f("LongLune", l.LongLune);
    f("LatitudeLune", l.LatitudeLune);
    f("ParallaxeLuneSec", l.ParallaxeLuneSec);
    f("DistanceLuneKm", l.DistanceLuneKm);
    f("MouvHoraireLune", l.MouvHoraireLune);
    f("InclinaisonLune", l.InclinaisonLune);
    f("VitesseLatLune", l.VitesseLatLune);
    f("VitesseLatLuneJour", l.VitesseLatLuneJour);
    f("VitesseDeclLune", l.VitesseDeclLune);
    f("AnglePhase", l.AnglePhase);
    f("PhaseLune", l.PhaseLune);

    auto planete = [&](const char* alpha, const char* delta, const char* azimut,
                       const char* distZen, const PositionAstre& p) {
        f(alpha, p.Alpha);
        f(delta, p.Delta);
        f(azimut, p.Azimut);
        f(distZen, p.DistZenithale);
    };
    planete("AlphaMercure", "DeltaMercure", "AzimutMercure", "DistZenMercure", e.Mercure);
    planete("AlphaVenus", "DeltaVenus", "AzimutVenus", "DistZenVenus", e.Venus);
    planete("AlphaMars", "DeltaMars", "AzimutMars", "DistZenMars", e.Mars);
    planete("AlphaJupiter", "DeltaJupiter", "AzimutJupiter", "DistZenJupiter", e.Jupiter);
    planete("AlphaSaturne", "DeltaSaturne", "AzimutSaturne", "DistZenSaturne", e.Saturne);

    f("SigneZodiaque", l.SigneZodiaque);
    f("PerigeeApogee", l.PerigeeApogee);
    f("IndicNoeud", l.IndicNoeud);
    f("PlantationSemis", l.PlantationSemis);
    f("SensPhase", l.SensPhase);

    f("Objet", e.Objet);
}

// Label texts written by one pass. An empty optional means "this label keeps its text".
struct TextesPasse {
    std::optional<std::string> HeureLocale; // local mean time
    std::optional<std::string> Date;        // the date of the view (animation only)
    std::optional<std::string> DateImage;   // date and time on the picture (animation only)
    std::optional<std::string> LigneLune;   // the Moon's line
    std::optional<std::string> LignePhase;  // the phase line
    std::optional<std::string> Noeud;       // the node's caption
    std::optional<bool> NoeudVisible;       // the node's label shown or hidden
    std::optional<std::string> DateNoeud;   // the node's date
};

// Runs the whole pass. `etat` carries the values of the previous pass in and this pass's out.
TextesPasse CalculEphemerides(const EntreePasse& entree, Ephemerides& etat);

} // namespace kalven
