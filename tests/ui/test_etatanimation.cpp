// The animation state as the clicks on the animation commands and the frames move it: the
// sequence of states of four clicks, the reset by the next frame, and the cancel of a step.
#include "vue/etatanimation.h"

#include <QtTest>

using kalven::CompteurAnimation;

class TestEtatAnimation : public QObject {
    Q_OBJECT

  private slots:
    // Clicks with, after each, the frame the command's refresh draws: 1 runs, 2 stops after a
    // run, 3 is reset by the frame, so the fourth click runs again.
    void clicsEtCadres() {
        CompteurAnimation a;
        QVERIFY(a.Repos());
        struct Pas {
            int apresClic, apresCadre;
            bool enCours, apresCourse, remis;
        };
        const Pas pas[] = {
            {1, 1, true, false, false},
            {2, 2, false, true, false},
            {3, 0, false, false, true},
            {1, 1, true, false, false},
        };
        for (const Pas& p : pas) {
            a.Cliquer();
            QCOMPARE(a.EtatAnimation(), p.apresClic);
            QCOMPARE(a.EnCours(), p.enCours);
            QCOMPARE(a.ApresCourse(), p.apresClic > 1);
            QCOMPARE(a.RemettreAZero(), p.remis);
            QCOMPARE(a.EtatAnimation(), p.apresCadre);
            QCOMPARE(a.ApresCourse(), p.apresCourse);
        }
    }

    // Clicks made between two frames add up: the frame resets any state above 2, once.
    void clicsSansCadre() {
        CompteurAnimation a(2);
        a.Cliquer();
        a.Cliquer();
        QCOMPARE(int(a), 4);
        QVERIFY(a.RemettreAZero());
        QVERIFY(a.Repos());
        QVERIFY(!a.RemettreAZero());
        QCOMPARE(int(a), 0);
    }

    // A zero step cancels the command that was starting; a command that is not starting does
    // not ask.
    void annuler() {
        CompteurAnimation a;
        a.Cliquer();
        QVERIFY(a.EnCours());
        a.Annuler();
        QVERIFY(a.Repos());
        QVERIFY(!a.ApresCourse());
        a.Cliquer();
        QVERIFY(a.EnCours());
    }
};

QTEST_APPLESS_MAIN(TestEtatAnimation)
#include "test_etatanimation.moc"
