// The frames of a time animation as the window draws them (the globe still, the hours moving
// on), at the window's 987-pixel picture: with the layers ticked at start-up, then with the
// night, the precise engine or both as well.
#include "render/surfaceqt.h"
#include "vue/rafraichissement.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace kalven;

namespace {

void CadresAnimation(benchmark::State& state) {
    const int pixels = 987;
    SurfaceQt image(pixels, pixels);
    Rafraichissement r(KALVEN_SOURCE_DIR "/data");
    Controles c;
    c.Instant = {"5", "12", "2023", "0", "5"};
    c[Interrupteur::Nuit] = (state.range(0) & 1) != 0;
    c[Interrupteur::Precis] = (state.range(0) & 2) != 0;
    r.DemarrerAnimation(0.125, GenreAnimation::Temps);
    r.Commencer(c, image);
    for (auto _ : state) {
        EffetsFenetre s = r.CadreSuivant(c, image);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(image.Image().constBits());
    }
}
// 0: the start-up layers; 1: with "Nuit"; 2: with "Précis"; 3: with both.
BENCHMARK(CadresAnimation)->ArgName("nuit_precis")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
