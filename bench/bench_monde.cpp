// The world's list once loaded: a search by name as the window's place box makes it (whole
// names, prefixes, accents, a country), and the zone and legal time of a point.
#include "monde/monde.h"

#include <benchmark/benchmark.h>

#include <cstddef>

using namespace kalven;

namespace {

const Monde& Liste() {
    static const Monde monde(CheminVillesDebian);
    return monde;
}

void Charger(benchmark::State& state) {
    for (auto _ : state) {
        const Monde monde(CheminVillesDebian);
        benchmark::DoNotOptimize(monde.Disponible());
    }
}
BENCHMARK(Charger)->Unit(benchmark::kMillisecond)->Iterations(3);

void RechercheParNom(benchmark::State& state) {
    const Monde& monde = Liste();
    if (!monde.Disponible()) {
        state.SkipWithError(monde.Message().c_str());
        return;
    }
    // The slowest kinds: a one-letter prefix that thousands of names begin with, a name with
    // accents, an exonym, a country.
    const char* textes[] = {"s", "Saint-Étienne", "Londres", "Paris, US", "Toulouse", "xq"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(monde.Trouver(textes[i]));
        i = (i + 1) % std::size(textes);
    }
}
BENCHMARK(RechercheParNom)->Unit(benchmark::kMicrosecond);

void RecherchePrefixeCourt(benchmark::State& state) {
    const Monde& monde = Liste();
    for (auto _ : state)
        benchmark::DoNotOptimize(monde.Chercher("a"));
}
BENCHMARK(RecherchePrefixeCourt)->Unit(benchmark::kMicrosecond);

void HeureLegaleDUnPoint(benchmark::State& state) {
    const Monde& monde = Liste();
    double longitude = -180;
    for (auto _ : state) {
        benchmark::DoNotOptimize(monde.HeureLegalePoint(43.6, longitude, 1774742400));
        longitude = longitude >= 180 ? -180 : longitude + 1;
    }
}
BENCHMARK(HeureLegaleDUnPoint)->Unit(benchmark::kMicrosecond);

} // namespace
