// One whole ephemeris pass: calendar, Sun, Moon with its texts, the five planets.
#include "astro/ephemerides.h"

#include <benchmark/benchmark.h>

namespace {

kalven::EntreePasse Entree() {
    kalven::EntreePasse e;
    e.Jour = "21";
    e.Mois = "1";
    e.Annee = "2000";
    e.Heure = "4";
    e.Minute = "44";
    e.Phi = 43;
    e.Lambda = -2;
    return e;
}

// A still refresh: the Moon's lines are written, no animated date.
void PasseImmobile(benchmark::State& state, bool precis) {
    kalven::EntreePasse entree = Entree();
    entree.MoteurDemande = kalven::MoteurChoisi(precis);
    kalven::Ephemerides e;
    for (auto _ : state) {
        kalven::TextesPasse t = kalven::CalculEphemerides(entree, e);
        benchmark::DoNotOptimize(t);
        benchmark::DoNotOptimize(e);
    }
}

// An animation frame: the date displays too, and the instant moves on at every frame.
void ImageAnimee(benchmark::State& state, bool precis) {
    kalven::EntreePasse entree = Entree();
    entree.EtatAnimation = 1;
    entree.PasAnimation = 1;
    entree.MoteurDemande = kalven::MoteurChoisi(precis);
    kalven::Ephemerides e;
    for (auto _ : state) {
        kalven::TextesPasse t = kalven::CalculEphemerides(entree, e);
        benchmark::DoNotOptimize(t);
        benchmark::DoNotOptimize(e);
        entree.DecalageHeures += entree.PasAnimation;
    }
}

// Each with the series' places and sidereal time, then with the precise engine's.
BENCHMARK_CAPTURE(PasseImmobile, classique, false);
BENCHMARK_CAPTURE(ImageAnimee, classique, false);
BENCHMARK_CAPTURE(PasseImmobile, precis, true);
BENCHMARK_CAPTURE(ImageAnimee, precis, true);

} // namespace
