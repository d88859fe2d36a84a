// The almanac window's eclipses: the search when the instant jumps (the two lists over the
// stretch around it) and the look-up while it moves within that stretch, here frame by frame
// through the total eclipse of 2027 August 2, a minute apart.
#include "astro/calendrier.h"
#include "ui/fenetrealmanach.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kalven;

void RechercheApresUnSaut(benchmark::State& state) {
    const double jj = DateVersJourJulien(1, 7, 2027, 0);
    for (auto _ : state) {
        EclipsesProches e;
        e.Suivre(jj);
        benchmark::DoNotOptimize(e.Solaire());
    }
}
BENCHMARK(RechercheApresUnSaut)->Unit(benchmark::kMillisecond);

void MinuteParMinute(benchmark::State& state) {
    const double debut = DateVersJourJulien(2, 8, 2027, 8);
    EclipsesProches e;
    e.Suivre(debut);
    int minute = 0;
    for (auto _ : state) {
        e.Suivre(debut + (minute++ % 360) / 1440.0);
        benchmark::DoNotOptimize(e.Solaire());
    }
    state.counters["recherches"] = e.Recherches();
}
BENCHMARK(MinuteParMinute)->Unit(benchmark::kMicrosecond);

} // namespace
