// The real Earth: the picture pass alone (by day, and with the night and its twilight), the
// detailed lines alone, then a still refresh with "Relief" and every layer (once with the view
// of the previous refresh, once with another), and the frames of a
// rotation with "Relief" and "Nuit", at the design size and at 1080 pixels. The pictures are
// read and decoded before the timing, as the frame keeps them after its first.
#include "render/passetraits.h"
#include "render/projection.h"
#include "render/relief.h"
#include "render/surfaceqt.h"
#include "vue/donneesrelief.h"
#include "vue/rafraichissement.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kalven;

const DonneesRelief& Donnees() {
    static const DonneesRelief d{CheminsRelief{}};
    return d;
}

Projection Vue(int) {
    return Projection(48, -5, 1, EchelleDessin / 2 - 2, EchelleDessin / 2);
}

void PasseImageTerre(benchmark::State& state) {
    const int pixels = static_cast<int>(state.range(0));
    const bool nuit = state.range(1) != 0;
    const bool enMouvement = state.range(2) != 0;
    if (!Donnees().Jour()) {
        state.SkipWithError(Donnees().Avis().c_str());
        return;
    }
    SurfaceQt image(pixels, pixels);
    // A June evening over Europe: day, twilight and night on the disc.
    const EntreeNuit soleil{23.44, 112};
    for (auto _ : state) {
        PasseRelief(Vue(pixels), image, *Donnees().Jour(), nuit ? Donnees().Nuit() : nullptr,
                    nuit ? &soleil : nullptr, nullptr, enMouvement);
        benchmark::DoNotOptimize(image.Image().constBits());
    }
    state.counters["pixels"] = pixels;
}
// Arguments: pixels, night, in motion (the level an animation reads).
BENCHMARK(PasseImageTerre)
    ->Args({PixelsDessin, 0, 0})
    ->Args({PixelsDessin, 1, 0})
    ->Args({1080, 0, 0})
    ->Args({1080, 1, 0})
    ->Args({1080, 1, 1})
    ->Unit(benchmark::kMillisecond);

void PasseTraitsDetailles(benchmark::State& state) {
    const int pixels = static_cast<int>(state.range(0));
    if (!Donnees().Traits()) {
        state.SkipWithError(Donnees().Avis().c_str());
        return;
    }
    SurfaceQt image(pixels, pixels);
    ResultatTraits r;
    for (auto _ : state) {
        r = PasseTraits(Vue(pixels), image, *Donnees().Traits());
        benchmark::DoNotOptimize(image.Image().constBits());
    }
    state.counters["pixels"] = pixels;
    state.counters["segments"] = r.Segments;
}
BENCHMARK(PasseTraitsDetailles)->Arg(PixelsDessin)->Arg(1080)->Unit(benchmark::kMillisecond);

Controles ToutesLesCouches() {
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
    c[Interrupteur::Nuit] = c[Interrupteur::Relief] = true;
    return c;
}

void ImmobileAvecLeRelief(benchmark::State& state) {
    const int pixels = static_cast<int>(state.range(0));
    SurfaceQt image(pixels, pixels);
    Rafraichissement r(KALVEN_SOURCE_DIR "/data");
    const Controles c = ToutesLesCouches();
    r.Commencer(c, image); // reads the pictures and the lines
    for (auto _ : state) {
        EffetsFenetre s = r.Commencer(c, image);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(image.Image().constBits());
    }
    state.counters["pixels"] = pixels;
}
BENCHMARK(ImmobileAvecLeRelief)->Arg(PixelsDessin)->Arg(1080)->Unit(benchmark::kMillisecond);

// The same, the centre moved by a degree at every refresh: the picture of the Earth painted anew
// each time, as after a click on the globe or a move of a bar.
void ImmobileAvecLeReliefAutreVue(benchmark::State& state) {
    const int pixels = static_cast<int>(state.range(0));
    SurfaceQt image(pixels, pixels);
    Rafraichissement r(KALVEN_SOURCE_DIR "/data");
    Controles c = ToutesLesCouches();
    r.Commencer(c, image);
    for (auto _ : state) {
        c.DefilementH1 = c.DefilementH1 == 5 ? 6 : 5;
        EffetsFenetre s = r.Commencer(c, image);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(image.Image().constBits());
    }
    state.counters["pixels"] = pixels;
}
BENCHMARK(ImmobileAvecLeReliefAutreVue)
    ->Arg(PixelsDessin)
    ->Arg(1080)
    ->Unit(benchmark::kMillisecond);

// Frames of a rotation of one hour a frame with "Relief", "Nuit", the continents and the lines.
void RotationAvecLeRelief(benchmark::State& state) {
    const int pixels = static_cast<int>(state.range(0));
    SurfaceQt image(pixels, pixels);
    Rafraichissement r(KALVEN_SOURCE_DIR "/data");
    Controles c = ToutesLesCouches();
    r.DemarrerAnimation(1, GenreAnimation::Rotation);
    r.Commencer(c, image);
    for (auto _ : state) {
        EffetsFenetre s = r.CadreSuivant(c, image);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(image.Image().constBits());
    }
    state.counters["pixels"] = pixels;
}
BENCHMARK(RotationAvecLeRelief)->Arg(PixelsDessin)->Arg(1080)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
