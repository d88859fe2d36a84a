// A year of daily almanacs for one place, every body, with each engine.
#include "astro/almanach.h"

#include <benchmark/benchmark.h>

namespace {

void AnneeAlmanachs(benchmark::State& state) {
    const kalven::Moteur moteur = kalven::MoteurChoisi(state.range(0) != 0);
    const kalven::LieuAlmanach paris{48.85, 2.35};
    const kalven::JourAlmanach premier = kalven::JourUT(2024, 1, 1);
    for (auto _ : state) {
        for (int n = 0; n < 365; ++n) {
            kalven::JourAlmanach jour = premier;
            jour.DebutJJ += n;
            kalven::Almanach a = kalven::CalculAlmanach(paris, jour, moteur);
            benchmark::DoNotOptimize(a);
        }
    }
}
BENCHMARK(AnneeAlmanachs)->ArgName("precis")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
