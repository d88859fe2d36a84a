// One still picture of the globe with every layer and every built-in place, painted on the
// picture the window shows, at the design size and at 1080 pixels.
#include "render/surfaceqt.h"
#include "vue/rafraichissement.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace kalven;

namespace {

void ImageComplete(benchmark::State& state) {
    const int pixels = static_cast<int>(state.range(0));
    SurfaceQt image(pixels, pixels);
    Rafraichissement r(KALVEN_SOURCE_DIR "/data");
    Controles c;
    c.Instant.Jour = "21";
    c.Instant.Mois = "6";
    c.Instant.Annee = "2026";
    c.Instant.Heure = "10";
    c.Instant.Minute = "30";
    c[Interrupteur::Parallaxe] = c[Interrupteur::Zodiaque] = c[Interrupteur::Principales] = c[Interrupteur::Continents] = c[Interrupteur::Lignes] = c[Interrupteur::CadranSolaire] = true;
    for (auto _ : state) {
        r.Commencer(c, image);
        benchmark::DoNotOptimize(image.Image().constBits());
    }
}
BENCHMARK(ImageComplete)->Arg(PixelsDessin)->Arg(1080)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
