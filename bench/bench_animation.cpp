// The frames of a time animation as the window draws them (the globe still, the hours moving
// on), at the window's 987-pixel picture: with the layers ticked at start-up, then with the
// night, the precise engine or both as well; and the same with the surface following what each
// frame changes, as the window's does, and reading it after each frame.
#include "render/surfaceqt.h"
#include "vue/rafraichissement.h"

#include <QGuiApplication>
#include <QRegion>

#include <benchmark/benchmark.h>

using namespace kalven;

namespace {

void CadresAnimation(benchmark::State& state) {
    const int pixels = 987;
    SurfaceQt image(pixels, pixels);
    const bool suivi = state.range(1) != 0;
    image.SuivreChangements(suivi);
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
        if (suivi) {
            QRegion changements = image.Changements();
            benchmark::DoNotOptimize(changements);
            image.Montree();
        }
    }
}
// 0: the start-up layers; 1: with "Nuit"; 2: with "Précis"; 3: with both. Then 0 or 1: the
// changes not followed, or followed.
BENCHMARK(CadresAnimation)
    ->ArgNames({"nuit_precis", "suivi"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
