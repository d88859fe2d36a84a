// One still refresh at the design size: the refresh class alone (ephemeris pass, the layers
// drawn on a 537-pixel picture, the panel texts and lists), then the same through the window
// (snapshot of the controls, refresh, texts and lists applied to the widgets).
#include "render/surfaceqt.h"
#include "ui/fenetre.h"
#include "vue/rafraichissement.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace kalven;

const std::string Donnees = KALVEN_SOURCE_DIR "/data";

void RafraichissementImmobile(benchmark::State& state) {
    SurfaceQt image(PixelsDessin, PixelsDessin);
    Rafraichissement r(Donnees);
    Controles c;
    c.Instant.Jour = "5";
    c.Instant.Mois = "12";
    c.Instant.Annee = "2023";
    c.Instant.Heure = "0";
    c.Instant.Minute = "5";
    for (auto _ : state) {
        EffetsFenetre s = r.Commencer(c, image);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(image.Image().constBits());
    }
}
BENCHMARK(RafraichissementImmobile)->Unit(benchmark::kMillisecond);

void RafraichissementDeLaFenetre(benchmark::State& state) {
    Ciel990 fenetre(QString::fromStdString(Donnees));
    fenetre.Demarrer(QDateTime(QDate(2023, 12, 5), QTime(0, 5)));
    state.counters["pixels"] = fenetre.Image1->width();
    for (auto _ : state) {
        fenetre.Rafraichir();
        benchmark::DoNotOptimize(fenetre.SurfaceImage1().Image().constBits());
    }
}
BENCHMARK(RafraichissementDeLaFenetre)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
