// The chain of frames on a clock of the test's own: what it draws and when, the pacing to the
// display's rate, the last frame owed by a stopped animation, the hold of a pause or a box,
// and a refresh asked for while a frame is applied. No wait on real time.
#include "ui/chainecadres.h"

#include <QtTest>

#include <functional>
#include <optional>
#include <vector>

using kalven::ChaineCadres;
using kalven::EtatChaine;
using kalven::GenreCadre;

namespace {

// A timer that fires only when the test moves its clock on.
class MinuterieEssai : public kalven::MinuterieCadres {
  public:
    std::int64_t maintenant = 0;
    std::optional<std::int64_t> echeanceA;
    int dernierDelai = -1;

    void Demarrer(int ms) override {
        dernierDelai = ms;
        echeanceA = maintenant + ms;
    }
    void Arreter() override { echeanceA.reset(); }
    bool Active() const override { return echeanceA.has_value(); }
    std::int64_t Maintenant() const override { return maintenant; }

    // Moves the clock on by `ms`, firing the timer each time it falls due.
    void Avancer(std::int64_t ms) {
        const std::int64_t fin = maintenant + ms;
        while (echeanceA && *echeanceA <= fin) {
            maintenant = *echeanceA;
            echeanceA.reset();
            echeance();
        }
        maintenant = fin;
    }
};

// A refresh that records what the chain asks of it. `anime` plays the animation state the
// commands set; as in the refresh, each frame drawn reads it and tells from then on whether a
// next frame is due (`enCours`). `pendant` runs inside a frame (a user action served while it
// is applied); `duree` is the time a frame takes.
struct Essai {
    MinuterieEssai* minuterie = nullptr;
    bool anime = false, enCours = false;
    std::vector<GenreCadre> cadres;
    std::vector<std::int64_t> instants;
    std::function<void()> pendant;
    std::int64_t duree = 0;
    int profondeur = 0, profondeurMax = 0;
    std::unique_ptr<ChaineCadres> chaine;

    Essai() {
        auto m = std::make_unique<MinuterieEssai>();
        minuterie = m.get();
        chaine = std::make_unique<ChaineCadres>(
            std::move(m),
            [this](GenreCadre genre) {
                profondeurMax = std::max(profondeurMax, ++profondeur);
                cadres.push_back(genre);
                enCours = anime;
                instants.push_back(minuterie->maintenant);
                if (auto action = std::exchange(pendant, nullptr)) action();
                minuterie->maintenant += duree;
                --profondeur;
            },
            [this] { return enCours; });
    }
    int Nombre(GenreCadre genre) const {
        return static_cast<int>(std::count(cadres.begin(), cadres.end(), genre));
    }
};

constexpr auto R = GenreCadre::Rafraichissement;
constexpr auto S = GenreCadre::Suivant;

} // namespace

class TestChaineCadres : public QObject {
    Q_OBJECT

  private slots:
    // A still refresh draws once and leaves nothing to come.
    void rafraichissementFixe() {
        Essai e;
        int repos = 0;
        e.chaine->AuRepos([&] { ++repos; });
        e.chaine->Rafraichir();
        QCOMPARE(e.cadres, std::vector<GenreCadre>{R});
        QCOMPARE(e.chaine->Etat(), EtatChaine::Repos);
        QVERIFY(!e.minuterie->Active());
        QVERIFY(!e.chaine->CadreProgramme());
        QCOMPARE(repos, 1);
        e.minuterie->Avancer(1000);
        QCOMPARE(e.chaine->CadresDessines(), 1);
        QCOMPARE(repos, 1);
    }

    // The next frame starts one display period after the start of the last one, sooner by
    // the time the frame took, at once when it took longer.
    void cadence_data() {
        QTest::addColumn<double>("frequence");
        QTest::addColumn<int>("duree");
        QTest::addColumn<int>("delai");
        QTest::newRow("60 Hz") << 60.0 << 0 << 17;
        QTest::newRow("60 Hz, cadre de 5 ms") << 60.0 << 5 << 12;
        QTest::newRow("60 Hz, cadre trop long") << 60.0 << 30 << 0;
        QTest::newRow("75 Hz") << 75.0 << 0 << 13;
        QTest::newRow("fréquence inconnue") << 0.0 << 0 << 17;
        QTest::newRow("sous 1 Hz") << 0.5 << 0 << 17;
        QTest::newRow("au-delà de 240 Hz") << 1000.0 << 0 << 4;
    }
    void cadence() {
        QFETCH(double, frequence);
        QFETCH(int, duree);
        QFETCH(int, delai);
        Essai e;
        e.chaine->DefinirFrequence(frequence);
        e.duree = duree;
        e.anime = true;
        e.chaine->Rafraichir();
        QCOMPARE(e.chaine->Etat(), EtatChaine::Programme);
        QCOMPARE(e.minuterie->dernierDelai, delai);
        e.minuterie->Avancer(std::max(delai, 1) * 3 + 3 * duree);
        QVERIFY(e.Nombre(S) >= 3);
        QCOMPARE(e.Nombre(R), 1);
        // Each frame starts max(period, duration) after the one before.
        const std::int64_t pas = std::max<std::int64_t>(delai + duree, duree);
        for (size_t i = 1; i < e.instants.size(); ++i)
            QCOMPARE(e.instants[i] - e.instants[i - 1], pas);
        QCOMPARE(e.profondeurMax, 1);
    }

    // A refresh between two frames that stops the animation draws at once, and the animation
    // still draws its one last frame, as a still refresh, at the next frame's time. Stopped
    // without a refresh, the next frame is the last one.
    void dernierCadre() {
        Essai e;
        e.anime = true;
        int repos = 0;
        e.chaine->Rafraichir();
        e.chaine->AuRepos([&] { ++repos; });
        e.minuterie->Avancer(17 * 3);
        QCOMPARE(e.cadres, (std::vector<GenreCadre>{R, S, S, S}));
        e.anime = false;
        e.chaine->Rafraichir();
        QCOMPARE(e.cadres.size(), size_t(5));
        QCOMPARE(e.chaine->Etat(), EtatChaine::DernierDu);
        QVERIFY(e.chaine->CadreProgramme());
        QCOMPARE(repos, 0);
        e.minuterie->Avancer(16);
        QCOMPARE(e.cadres.size(), size_t(5));
        e.minuterie->Avancer(1);
        QCOMPARE(e.cadres, (std::vector<GenreCadre>{R, S, S, S, R, R}));
        QCOMPARE(e.chaine->Etat(), EtatChaine::Repos);
        QCOMPARE(repos, 1);
        e.minuterie->Avancer(1000);
        QCOMPARE(e.cadres.size(), size_t(6));

        Essai f;
        f.anime = true;
        f.chaine->Rafraichir();
        f.minuterie->Avancer(17);
        f.anime = false; // stopped between two frames, without a refresh
        f.minuterie->Avancer(17);
        QCOMPARE(f.cadres, (std::vector<GenreCadre>{R, S, S}));
        QCOMPARE(f.chaine->Etat(), EtatChaine::Repos);
        f.minuterie->Avancer(1000);
        QCOMPARE(f.cadres.size(), size_t(3));
    }

    // Pauses nest and one Reprendre ends them all; a box holds the frames too, and the chain
    // goes on only when both are over. A refresh is never held; the last frame it owes is.
    void retenue() {
        Essai e;
        e.anime = true;
        e.chaine->Rafraichir();
        e.minuterie->Avancer(17);
        e.chaine->Suspendre();
        e.chaine->Suspendre();
        QCOMPARE(e.chaine->NiveauPause(), 2);
        e.minuterie->Avancer(17);
        QCOMPARE(e.chaine->Etat(), EtatChaine::Retenu);
        e.minuterie->Avancer(10000);
        QCOMPARE(e.cadres.size(), size_t(2));
        QVERIFY(e.chaine->CadreProgramme());

        e.chaine->OuvrirBoite();
        e.chaine->Reprendre();
        QCOMPARE(e.chaine->NiveauPause(), 0);
        e.minuterie->Avancer(1000);
        QCOMPARE(e.cadres.size(), size_t(2)); // the box still holds it
        e.chaine->FermerBoite();
        QCOMPARE(e.chaine->Etat(), EtatChaine::Programme);
        e.minuterie->Avancer(0);
        QCOMPARE(e.cadres.size(), size_t(3)); // the frame was overdue: at once

        // Stopped by a refresh during a pause: drawn at once, its last frame after the pause.
        e.chaine->Suspendre();
        e.anime = false;
        e.chaine->Rafraichir();
        QCOMPARE(e.cadres, (std::vector<GenreCadre>{R, S, S, R}));
        e.minuterie->Avancer(1000);
        QCOMPARE(e.chaine->Etat(), EtatChaine::Retenu);
        QCOMPARE(e.cadres.size(), size_t(4));
        e.chaine->Reprendre();
        QCOMPARE(e.chaine->Etat(), EtatChaine::DernierDu);
        e.minuterie->Avancer(0);
        QCOMPARE(e.cadres, (std::vector<GenreCadre>{R, S, S, R, R}));
        QCOMPARE(e.chaine->Etat(), EtatChaine::Repos);
        QCOMPARE(e.profondeurMax, 1);
    }

    // A refresh asked for while a frame is applied follows it at once, once however often it
    // is asked, and never inside it.
    void rafraichissementPendantUnCadre_data() {
        QTest::addColumn<bool>("anime");
        QTest::addColumn<int>("demandes");
        QTest::newRow("pendant un rafraîchissement") << false << 1;
        QTest::newRow("trois fois") << false << 3;
        QTest::newRow("pendant un cadre de l'animation") << true << 2;
    }
    void rafraichissementPendantUnCadre() {
        QFETCH(bool, anime);
        QFETCH(int, demandes);
        Essai e;
        e.anime = anime;
        e.chaine->Rafraichir();
        std::optional<EtatChaine> pendant;
        e.pendant = [&] {
            for (int i = 0; i < demandes; ++i)
                e.chaine->Rafraichir();
            pendant = e.chaine->Etat();
        };
        if (anime)
            e.minuterie->Avancer(17);
        else
            e.chaine->Rafraichir();
        QCOMPARE(pendant, std::optional(EtatChaine::RafraichirApres));
        const std::vector<GenreCadre> attendu =
            anime ? std::vector<GenreCadre>{R, S, R} : std::vector<GenreCadre>{R, R, R};
        QCOMPARE(e.cadres, attendu);
        QCOMPARE(e.instants.back(), e.instants[e.instants.size() - 2]);
        QCOMPARE(e.profondeurMax, 1);
        QCOMPARE(e.chaine->Etat(), anime ? EtatChaine::Programme : EtatChaine::Repos);
    }

    // Arreter ends the chain for good; held or scheduled, no frame follows.
    void arret() {
        Essai e;
        e.anime = true;
        e.chaine->Rafraichir();
        e.chaine->Arreter();
        QVERIFY(!e.minuterie->Active());
        QVERIFY(!e.chaine->CadreProgramme());
        e.minuterie->Avancer(1000);
        QCOMPARE(e.cadres.size(), size_t(1));
    }
};

QTEST_APPLESS_MAIN(TestChaineCadres)
#include "test_chainecadres.moc"
