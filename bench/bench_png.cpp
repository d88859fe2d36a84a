// The PNG encodings the command line could write, on the program's own pictures: Qt's writer
// as it is by default, and libpng with each filter, zlib level and strategy (default, RLE)
// tried. Each reports its bytes; a setting whose decoded pixels differ from the picture's is
// marked as failed. Qt's writer is libpng's adaptive filters at level 6; unfiltered rows at
// level 2 were measured about four times faster and 10 % smaller, RLE faster still but larger
// than Qt's files.
#include "app/sortie_png.h"
#include "render/surfaceqt.h"
#include "vue/rafraichissement.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>

#include <benchmark/benchmark.h>

#include <png.h>

using namespace kalven;

namespace {

// The command line's default picture (continents, lines, zodiac) or every layer, 537 pixels.
const QImage& Image(bool complete) {
    static QImage images[2];
    QImage& image = images[complete ? 1 : 0];
    if (image.isNull()) {
        SurfaceQt surface(537, 537);
        Rafraichissement r(KALVEN_SOURCE_DIR "/data");
        Controles c;
        c.Instant.Jour = "21";
        c.Instant.Mois = "6";
        c.Instant.Annee = "2026";
        c.Instant.Heure = "10";
        c.Instant.Minute = "00";
        c[Interrupteur::Continents] = c[Interrupteur::Lignes] = c[Interrupteur::Zodiaque] = true;
        if (complete)
            c[Interrupteur::Parallaxe] = c[Interrupteur::Principales] = c[Interrupteur::Plus] =
                c[Interrupteur::Tout] = c[Interrupteur::CadranSolaire] = true;
        r.Commencer(c, surface);
        image = surface.Image();
    }
    return image;
}

void Qt(benchmark::State& state) {
    const QImage& image = Image(state.range(0) != 0);
    QByteArray octets;
    for (auto _ : state) {
        octets.clear();
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        QImageWriter(&tampon, "png").write(image);
        benchmark::DoNotOptimize(octets.data());
    }
    state.counters["octets"] = static_cast<double>(octets.size());
}
BENCHMARK(Qt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Libpng(benchmark::State& state) {
    const QImage& image = Image(state.range(0) != 0);
    const ReglagesPng r{static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), false,
                        static_cast<int>(state.range(3))};
    std::optional<std::string> octets;
    for (auto _ : state) {
        octets = EncoderPng(image, nullptr, r);
        benchmark::DoNotOptimize(octets->data());
    }
    const QImage lue = QImage::fromData(reinterpret_cast<const uchar*>(octets->data()),
                                        static_cast<int>(octets->size()), "PNG");
    if (lue.convertToFormat(QImage::Format_RGB32) != image)
        state.SkipWithError("pixels différents");
    state.counters["octets"] = static_cast<double>(octets->size());
}
BENCHMARK(Libpng)
    ->ArgsProduct({{0, 1},
                   {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_PAETH,
                    PNG_ALL_FILTERS},
                   {1, 2, 3, 6},
                   {-1, 3}})
    ->ArgNames({"complete", "filtres", "niveau", "strategie"})
    ->Unit(benchmark::kMillisecond);

// The chosen settings with the rows compressed in bands on 1 to 4 threads (wall time: the
// still picture waits for the last band).
void EnBandes(benchmark::State& state) {
    const QImage& image = Image(state.range(0) != 0);
    ReglagesPng r;
    r.fils = static_cast<int>(state.range(1));
    std::optional<std::string> octets;
    for (auto _ : state) {
        octets = EncoderPng(image, nullptr, r);
        benchmark::DoNotOptimize(octets->data());
    }
    state.counters["octets"] = static_cast<double>(octets->size());
}
BENCHMARK(EnBandes)
    ->ArgsProduct({{0, 1}, {1, 2, 4}})
    ->ArgNames({"complete", "fils"})
    ->UseRealTime()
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
