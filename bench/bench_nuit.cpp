// The night's shading alone on a picture of the design size and on one twice as large (a June
// evening over Europe: day, the three twilights and the night all on the disc, a worst case for
// the filled area), then a still refresh with every layer and the night on.
#include "render/nuit.h"
#include "render/projection.h"
#include "render/surfaceqt.h"
#include "vue/rafraichissement.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace kalven;

void OmbreDeLaNuit(benchmark::State& state) {
    const int pixels = static_cast<int>(state.range(0));
    SurfaceQt image(pixels, pixels);
    const Projection projection(48, -5, 1, EchelleDessin / 2 - 2, EchelleDessin / 2);
    const EntreeNuit soleil{23.44, 112};
    for (auto _ : state) {
        PasseNuit(projection, image, soleil);
        benchmark::DoNotOptimize(image.Image().constBits());
    }
    state.counters["pixels"] = pixels;
}
BENCHMARK(OmbreDeLaNuit)->Arg(PixelsDessin)->Arg(1080)->Unit(benchmark::kMicrosecond);

void ImmobileAvecToutesLesCouchesEtLaNuit(benchmark::State& state) {
    const int pixels = static_cast<int>(state.range(0));
    SurfaceQt image(pixels, pixels);
    Rafraichissement r(KALVEN_SOURCE_DIR "/data");
    Controles c;
    c.Instant.Jour = "21";
    c.Instant.Mois = "6";
    c.Instant.Annee = "2024";
    c.Instant.Heure = "19";
    c.Instant.Minute = "30";
    c.DefilementV3 = -48;
    c.DefilementH1 = 5;
    c[Interrupteur::Parallaxe] = c[Interrupteur::Zodiaque] = c[Interrupteur::Principales] =
        c[Interrupteur::Plus] = c[Interrupteur::Continents] = c[Interrupteur::Lignes] =
            c[Interrupteur::CadranSolaire] = true;
    c[Interrupteur::Nuit] = static_cast<bool>(state.range(1));
    for (auto _ : state) {
        EffetsFenetre s = r.Commencer(c, image);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(image.Image().constBits());
    }
    state.counters["pixels"] = pixels;
}
BENCHMARK(ImmobileAvecToutesLesCouchesEtLaNuit)
    ->Args({PixelsDessin, 0})
    ->Args({PixelsDessin, 1})
    ->Args({1080, 0})
    ->Args({1080, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
