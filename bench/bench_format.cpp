// Cost of the number formats and of the seven list lines, written at every refresh.
#include "astro/format.h"
#include "astro/ligneephem.h"

#include <benchmark/benchmark.h>

using namespace kalven;

static void FormatChampListe(benchmark::State& state) {
    double valeur = -123.456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatNombre(valeur, " 000.0°"));
        valeur += 0.001;
    }
}
BENCHMARK(FormatChampListe);

static void FormatDistanceLune(benchmark::State& state) {
    double valeur = 361402.4;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatNombre(valeur, "###,###"));
        valeur += 1.5;
    }
}
BENCHMARK(FormatDistanceLune);

static void LectureNumerique(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Val("  - 118.1 °"));
}
BENCHMARK(LectureNumerique);

static void SeptLignes(benchmark::State& state) {
    Ephemerides e;
    e.TempsSideral = 18.697;
    e.Soleil.AlphaSoleil = 18.7518;
    e.Soleil.DeltaSoleil = -23.0329;
    e.Soleil.AzimutSoleil = -1.93;
    e.Soleil.DistZenSoleil = 23.05;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LignesListe2(e));
        e.TempsSideral += 1e-4;
    }
}
BENCHMARK(SeptLignes);
