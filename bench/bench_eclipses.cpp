// The eclipses: the list of two centuries, and what the Moon's shadow adds to the night pass
// and to a whole still refresh on a picture of the design size, at greatest eclipse of
// 2027 August 2 seen from above Egypt (the penumbra over a third of the disc).
#include "astro/calendrier.h"
#include "astro/eclipses.h"
#include "astro/moteurprecis.h"
#include "render/cachecouches.h"
#include "render/graticule.h"
#include "render/nuit.h"
#include "render/ombre.h"
#include "render/projection.h"
#include "render/surfaceqt.h"
#include "vue/rafraichissement.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

using namespace kalven;

void ListeDe1900A2100(benchmark::State& state) {
    const double du = DateVersJourJulien(1, 1, 1900, 0), au = DateVersJourJulien(1, 1, 2101, 0);
    for (auto _ : state) {
        const auto s = EclipsesSolaires(du, au);
        const auto l = EclipsesLunaires(du, au);
        benchmark::DoNotOptimize(s.data());
        benchmark::DoNotOptimize(l.data());
        state.counters["eclipses"] = static_cast<double>(s.size() + l.size());
    }
}
BENCHMARK(ListeDe1900A2100)->Unit(benchmark::kMillisecond);

// The next solar (0) and lunar (1) eclipse after an instant, as the almanac window asks it.
void ProchaineEclipse(benchmark::State& state) {
    const double apres = DateVersJourJulien(1, 7, 2027, 0);
    for (auto _ : state) {
        if (state.range(0) == 0)
            benchmark::DoNotOptimize(ProchaineEclipseSolaire(apres));
        else
            benchmark::DoNotOptimize(ProchaineEclipseLunaire(apres));
    }
}
BENCHMARK(ProchaineEclipse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The night pass alone (0), with the shadow, its ring and central line as a frame draws them
// (1), the frame's look-up of the shadow alone (2), the night pass with the shadow alone (3),
// at greatest eclipse.
void NuitEtOmbre(benchmark::State& state) {
    SurfaceQt image(PixelsDessin, PixelsDessin);
    const double jour = DateVersJourJulien(2, 8, 2027, 0);
    const EclipseSolaire e = EclipsesSolaires(jour, jour + 1).at(0);
    const OmbreLune ombre = OmbreALInstant(e.Maximum);
    const double zoom = static_cast<double>(state.range(1));
    const Projection projection(e.Lieu.Latitude, e.Lieu.LonOuest, zoom, EchelleDessin / 2 - 2,
                                EchelleDessin / 2);
    // The Sun where the precise engine puts it.
    const ResultatPrecis r = CalculPrecis(e.Maximum);
    const EntreeNuit soleil{r.Soleil.Delta, std::fmod((r.TempsSideral - r.Soleil.Alpha) * 15 + 360, 360)};
    const int cas = static_cast<int>(state.range(0));
    const bool avecOmbre = cas == 1;
    SuiviEclipse suivi;
    for (auto _ : state) {
        if (cas == 2) {
            benchmark::DoNotOptimize(suivi.A(e.Maximum));
        } else if (cas == 3) {
            PasseNuit(projection, image, soleil, &ombre);
        } else if (avecOmbre) {
            // What a frame does: the shadow at its instant, the night with it, ring and line.
            const std::optional<OmbreCourante> c = suivi.A(e.Maximum);
            PasseNuit(projection, image, soleil, c ? &c->Ombre : nullptr);
            if (c) PasseOmbre(projection, image, *c);
        } else {
            PasseNuit(projection, image, soleil, nullptr);
        }
        benchmark::DoNotOptimize(image.Image().constBits());
    }
    (void)ombre;
}
// Second argument the zoom: at 4 the penumbra covers the whole picture.
BENCHMARK(NuitEtOmbre)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Args({3, 4})
    ->Unit(benchmark::kMicrosecond);

// A whole still refresh with the night on, at greatest eclipse (1) and a day later (0).
void RafraichissementPendantLEclipse(benchmark::State& state) {
    SurfaceQt image(PixelsDessin, PixelsDessin);
    Rafraichissement r(KALVEN_SOURCE_DIR "/data");
    Controles c;
    c.Instant.Jour = state.range(0) ? "2" : "3";
    c.Instant.Mois = "8";
    c.Instant.Annee = "2027";
    c.Instant.Heure = "10";
    c.Instant.Minute = "7";
    c.DefilementV3 = -25;
    c.DefilementH1 = 33; // centred on Egypt (Lambda is the west longitude)
    c[Interrupteur::Continents] = c[Interrupteur::Lignes] = c[Interrupteur::Nuit] = true;
    for (auto _ : state) {
        EffetsFenetre s = r.Commencer(c, image);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(image.Image().constBits());
    }
}
BENCHMARK(RafraichissementPendantLEclipse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The graticule of a view from its second frame on, over the picture the frame leaves under it:
// a cleared one through the pixels kept (0) and through the steps (1); one of every colour, as
// the penumbra leaves it, through the steps (2) and from its calls (3); the picture set again
// alone (4), which every case pays before drawing.
void GraticuleGarde(benchmark::State& state) {
    const int cas = static_cast<int>(state.range(0));
    SurfaceQt image(PixelsDessin, PixelsDessin);
    const Projection projection(43, 0, 1, EchelleDessin / 2 - 2, EchelleDessin / 2);
    AppelsPasse appels(image);
    PasseGraticule(projection, appels);
    const CleVue cle(projection);
    QImage dessous(PixelsDessin, PixelsDessin, QImage::Format_RGB32);
    for (int j = 0; j < dessous.height(); ++j)
        for (int i = 0; i < dessous.width(); ++i)
            dessous.setPixel(i, j, qRgb((i * 7) % 256, (j * 5 + i) % 256, (i * j) % 256));
    const bool unies = cas <= 1;
    const auto preparer = [&] {
        image.Effacer();
        if (!unies)
            std::memcpy(image.PixelsAEcrire().bits(), dessous.constBits(),
                        static_cast<std::size_t>(dessous.sizeInBytes()));
    };
    CalqueFixe fixe;
    CalqueTraits traits(true);
    const auto dessiner = [&] {
        if (cas == 0) return fixe.Dessiner(cle, appels, image);
        if (cas == 1 || cas == 2) return traits.Dessiner(cle, appels, image);
        if (cas == 3) appels.Rejouer(image);
        return true;
    };
    // The view's first frames, drawn from their calls.
    for (int n = 1; n < CalqueTraits::CadresAvantEtapes; ++n) {
        preparer();
        dessiner();
    }
    for (auto _ : state) {
        preparer();
        if (!dessiner()) state.SkipWithError("not drawn from what the view kept");
        benchmark::DoNotOptimize(image.Image().constBits());
    }
}
BENCHMARK(GraticuleGarde)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
