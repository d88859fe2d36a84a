// The geometry of the globe's layers alone, drawn on the recording surface: what a frame costs
// before any pixel is painted.
#include "render/enregistreur.h"
#include "render/graticule.h"
#include "render/marqueur.h"
#include "render/passecotes.h"
#include "render/zodiaque.h"
#include "store/contour.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace kalven;

namespace {

constexpr double Echelle = 8055 / 43.14516;

Projection Vue() {
    return Projection(43, 0, 1, Echelle / 2 - 2, Echelle / 2);
}

void Graticule(benchmark::State& state) {
    SurfaceEnregistreuse s;
    for (auto _ : state) {
        s.Vider();
        PasseGraticule(Vue(), s);
        benchmark::DoNotOptimize(s.Segments().data());
    }
}
BENCHMARK(Graticule);

void Cotes(benchmark::State& state) {
    SurfaceEnregistreuse s;
    for (auto _ : state) {
        s.Vider();
        // The outline file is read at every pass, as the frame does.
        const ResultatContour contour = LireContour(KALVEN_SOURCE_DIR "/data/USA01");
        std::vector<PointCote> points;
        points.reserve(contour.Points.size());
        for (const auto& [latitude, lonOuest] : contour.Points)
            points.push_back({latitude, lonOuest});
        PasseCotes(Vue(), s, points, contour.Complet);
        benchmark::DoNotOptimize(s.Segments().data());
    }
}
BENCHMARK(Cotes);

void Zodiaque(benchmark::State& state) {
    SurfaceEnregistreuse s;
    for (auto _ : state) {
        s.Vider();
        benchmark::DoNotOptimize(PasseZodiaque(Vue(), s, {23.44, 7.5}));
    }
}
BENCHMARK(Zodiaque);

// A day-by-day animation frame once the Sun's, Venus's and Mercury's trails are full.
void MarqueursTracesPleines(benchmark::State& state) {
    SurfaceEnregistreuse s;
    Marqueur m;
    EntreeMarqueur e;
    e.Delta = 20;
    e.DistZenithale = 30;
    const EtatTraces animation{1, 24, true};
    for (std::size_t i = 0; i < Trace::CapaciteTrace; ++i)
        for (const char* nom : {"SOLEIL", "VENUS", "MERCURE"}) {
            e.NomObjet = nom;
            m.Dessiner(Vue(), s, e, animation);
            s.Vider();
        }
    for (auto _ : state) {
        s.Vider();
        for (const char* nom : {"SOLEIL", "VENUS", "MERCURE"}) {
            e.NomObjet = nom;
            m.Dessiner(Vue(), s, e, animation);
        }
        benchmark::DoNotOptimize(s.Points().data());
    }
}
BENCHMARK(MarqueursTracesPleines);

} // namespace
