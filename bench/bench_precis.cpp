// One precise pass: ΔT, the matrix of date and the sidereal time, the Sun, the Moon and the five
// planets with their light time, from one Julian day.
#include "astro/moteurprecis.h"

#include <benchmark/benchmark.h>

namespace {

// A still refresh: the same instant every time.
void PassePrecise(benchmark::State& state) {
    const double jd = 2451564.6972; // 2000 January 21, 4 h 44 min UT
    for (auto _ : state) {
        kalven::ResultatPrecis r = kalven::CalculPrecis(jd);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(PassePrecise);

// An animation: one hour further at every frame.
void PassePreciseAnimee(benchmark::State& state) {
    double jd = 2451564.6972;
    for (auto _ : state) {
        kalven::ResultatPrecis r = kalven::CalculPrecis(jd);
        benchmark::DoNotOptimize(r);
        jd += 1.0 / 24;
    }
}
BENCHMARK(PassePreciseAnimee);

} // namespace
