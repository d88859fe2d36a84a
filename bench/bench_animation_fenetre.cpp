// The real window's time animation on the offscreen platform, frame after frame from its event
// loop, 24 hours a frame as the prompt proposes: the frame drawn, the panel's texts and the
// picture's changed pixels painted into the window's backing store. The CPU time of a frame,
// with the layers ticked at start-up, then with "Nuit" and "Précis" ticked as well.
#include "ui/fenetre.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace kalven;

// One frame of the chain, with the events of its display period.
void Attendre(Ciel990& fenetre) {
    const int n = fenetre.CadresDessines();
    QElapsedTimer attente;
    attente.start();
    while (fenetre.CadresDessines() == n && attente.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
// The frames measured, apart from those that settle the view (a profiler can tell them apart).
[[gnu::noinline]] void UnCadre(Ciel990& fenetre) {
    Attendre(fenetre);
}

void AnimationDeLaFenetre(benchmark::State& state) {
    Dialogues d;
    d.Demander = [](const QString&, const QString&, const QString& defaut, QPoint) {
        return defaut;
    };
    Ciel990 fenetre(QStringLiteral(KALVEN_SOURCE_DIR "/data"), d);
    fenetre.Demarrer(QDateTime(QDate(2023, 12, 5), QTime(0, 5)));
    if (state.range(0)) {
        fenetre.Coche(Interrupteur::Nuit)->setChecked(true);
        fenetre.Coche(Interrupteur::Precis)->setChecked(true);
    }
    fenetre.Animation();
    for (int i = 0; i < 10; ++i)
        Attendre(fenetre);
    state.counters["pixels"] = fenetre.Image1->width();
    for (auto _ : state)
        UnCadre(fenetre);
    fenetre.Animation(); // stops it
}
BENCHMARK(AnimationDeLaFenetre)
    ->ArgName("nuit_precis")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
