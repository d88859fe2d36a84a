// The almanac window: its button, its table on a fixed day, the jump to a time, and when it
// computes.
#include "fenetre_essai.h"

#include "astro/almanach.h"
#include "astro/calendrier.h"

#include <QTableWidget>

#include <cmath>

using kalven::Ciel990;
using kalven::FenetreAlmanach;

namespace {

// The Sun's row and the time columns of the table.
constexpr int LigneSoleil = 0, LigneLune = 1, ColonneLever = 1, ColonnePassage = 2,
              ColonneCoucher = 4;

} // namespace

class TestAlmanach : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dossier_;
    std::unique_ptr<Ciel990> f_;

  private slots:
    void init() {
        dossier_ = essai::DossierTravail();
        f_ = essai::FenetreDemarree(dossier_->path());
    }
    void cleanup() {
        f_.reset();
        dossier_.reset();
    }

    // Right of "Auto", in the look of "Copier"; nothing is made before the first click.
    void leBouton() {
        const double s = f_->Echelle();
        QCOMPARE(f_->Commande22->text(), QStringLiteral("Almanach"));
        QCOMPARE(f_->Commande22->geometry(),
                 QRect(qRound(11280 * s), qRound(6600 * s), qRound(780 * s), qRound(240 * s)));
        QCOMPARE(f_->Commande22->palette().color(QPalette::Button),
                 f_->Commande4->palette().color(QPalette::Button));
        // The face of "Copier", a little smaller so that the longer caption fits its box.
        QCOMPARE(f_->Commande22->font().family(), f_->Commande4->font().family());
        QCOMPARE(f_->Commande22->font().bold(), f_->Commande4->font().bold());
        QCOMPARE(f_->Commande22->font().pixelSize(), qRound(7.5 * 20 * s));
        QVERIFY(f_->Commande22->fontMetrics().horizontalAdvance(f_->Commande22->text()) <=
                f_->Commande22->width() - 4);
        QVERIFY(f_->Commande22->geometry().left() >= f_->Commande21->geometry().right());
        QVERIFY(!f_->FenetreDeLAlmanach());
        f_->Commande22->click();
        FenetreAlmanach* a = f_->FenetreDeLAlmanach();
        QVERIFY(a);
        QVERIFY(a->isVisible());
        QVERIFY(!a->isModal());
        QCOMPARE(a->windowTitle(), QStringLiteral("Almanach"));
        QCOMPARE(a->parentWidget(), f_.get());
        QCOMPARE(a->font().pixelSize(), f_->Commande4->font().pixelSize());
        QCOMPARE(a->style(), f_->style());
        QCOMPARE(a->Tableau->style(), f_->style());
    }

    // 5 December 2023 at 43 N, 0 E (the test clock and the start-up centre). The Sun from
    // PyEphem 4.1.4 set to the same definitions: rising 07:15:14, passage 11:50:28, setting
    // 16:25:29 UT; the Moon does not rise in that UT day. The place's zone is Paris's: the times in
    // its legal time (UT + 1) with UT beside; without the world's list, in UT.
    void leTableauDuJour() {
        f_->Commande22->click();
        FenetreAlmanach* a = f_->FenetreDeLAlmanach();
        QTableWidget* t = a->Tableau;
        QCOMPARE(t->item(LigneSoleil, 0)->text(), QStringLiteral("Soleil"));
        QCOMPARE(t->item(LigneSoleil, ColonneLever)->text(), QStringLiteral("08:15  (07:15 TU)"));
        QCOMPARE(t->item(LigneSoleil, ColonnePassage)->text(), QStringLiteral("12:50  (11:50 TU)"));
        QCOMPARE(t->item(LigneSoleil, ColonneCoucher)->text(), QStringLiteral("17:25  (16:25 TU)"));
        // The Moon rises at 23:13 UT the day before (PyEphem 23:13:31), within the local day.
        QCOMPARE(t->item(LigneLune, ColonneLever)->text(), QStringLiteral("00:13  (23:13 TU)"));
        QVERIFY2(a->EnTete->text().contains(QStringLiteral("43,000° N, 0,000° E")),
                 qPrintable(a->EnTete->text()));
        QVERIFY(a->EnTete->text().contains(QStringLiteral("zone Europe/Paris (CET)")));
        QVERIFY(a->EnTete->text().contains(QStringLiteral("heure légale 2023-12-05 01:05")));
        // The local day: from 23:00 UT the day before.
        QCOMPARE(a->Courant().Jour.DebutJJ, kalven::DateVersJourJulien(4, 12, 2023, 23));
        bool crepuscule = false, duree = false;
        for (int i = 0; i < t->rowCount(); ++i) {
            crepuscule |= t->item(i, 0)->text() == QStringLiteral("Crépuscule astronomique");
            duree |= t->item(i, 0)->text() == QStringLiteral("Durée du jour") &&
                     t->item(i, 1)->text() == QStringLiteral("9 h 10 min");
        }
        QVERIFY(crepuscule);
        QVERIFY(duree);
        // "Précis" changes the engine, and the almanac with it.
        const int n = a->Calculs();
        f_->Coche(kalven::Interrupteur::Precis)->setChecked(true);
        f_->Rafraichir();
        QTRY_COMPARE(a->Calculs(), n + 1);
        QVERIFY(a->Courant().MoteurEmploye == kalven::Moteur::Precis);
        QCOMPARE(t->item(LigneSoleil, ColonneLever)->text(), QStringLiteral("08:15  (07:15 TU)"));

        f_.reset();
        qputenv("KALVEN_VILLES", "/nonexistent/cities.txt");
        f_ = essai::FenetreDemarree(dossier_->path());
        qunsetenv("KALVEN_VILLES");
        f_->Commande22->click();
        t = f_->FenetreDeLAlmanach()->Tableau;
        QCOMPARE(t->item(LigneSoleil, ColonneLever)->text(), QStringLiteral("07:15 TU"));
        QCOMPARE(t->item(LigneLune, ColonneLever)->text(), QStringLiteral("pas de lever ce jour"));
        QCOMPARE(f_->FenetreDeLAlmanach()->InstantDeCellule(LigneLune, ColonneLever), 0.0);
        QVERIFY(f_->FenetreDeLAlmanach()->EnTete->text().contains(QStringLiteral("zone inconnue")));
    }

    // A city found by name is the place while the centre stays on it, at its own coordinates;
    // the centre moved, the place is the centre with the nearest city's name, if any.
    void laVilleTrouveeParSonNom() {
        f_->Commande22->click();
        FenetreAlmanach* a = f_->FenetreDeLAlmanach();
        f_->Texte6->setText(QStringLiteral("Toulouse"));
        QTest::keyClick(f_->Texte6, Qt::Key_Return);
        QTRY_VERIFY2(a->EnTete->text().contains(QStringLiteral("Toulouse (FR)")),
                     qPrintable(a->EnTete->text()));
        QVERIFY(a->EnTete->text().contains(QStringLiteral("43,604° N, 1,444° E")));
        QCOMPARE(a->Courant().Lieu.Latitude, 43.60426);
        f_->DefilementV3->setValue(-60);
        f_->Rafraichir();
        QTRY_COMPARE(a->Courant().Lieu.Latitude, 60.0);
        QVERIFY(!a->EnTete->text().contains(QStringLiteral("Toulouse")));
    }

    // A click on the sunset puts its instant in the five boxes (UT, to the minute) and redraws;
    // the keyboard does the same with Enter on the sunrise.
    void unClicSurUneHeure() {
        f_->Commande22->click();
        FenetreAlmanach* a = f_->FenetreDeLAlmanach();
        QTableWidget* t = a->Tableau;
        const QRect cellule = t->visualRect(t->model()->index(LigneSoleil, ColonneCoucher));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cellule.center());
        QCOMPARE(f_->Texte1->text(), QStringLiteral("5"));
        QCOMPARE(f_->Texte2->text(), QStringLiteral("12"));
        QCOMPARE(f_->Texte3->text(), QStringLiteral("2023"));
        QCOMPARE(f_->Texte4->text(), QStringLiteral("16"));
        QCOMPARE(f_->Texte5->text(), QStringLiteral("25"));
        QTRY_COMPARE(f_->RafraichissementCentral().Ephem().Heure, 16.0);
        QCOMPARE(f_->RafraichissementCentral().Ephem().Minut, 25.0);

        t->setFocus();
        t->setCurrentCell(LigneSoleil, ColonneLever);
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(f_->Texte4->text(), QStringLiteral("7"));
        QCOMPARE(f_->Texte5->text(), QStringLiteral("15"));
        QTest::keyClick(a, Qt::Key_Escape);
        QVERIFY(!a->isVisible());
    }

    // A new hour of the same day costs no almanac; a new day or place does; a closed window
    // computes nothing.
    void ilNeCalculeQueSiLeJourOuLeLieuChange() {
        f_->Commande22->click();
        FenetreAlmanach* a = f_->FenetreDeLAlmanach();
        const int n = a->Calculs();
        QCOMPARE(n, 1);
        f_->Texte4->setText(QStringLiteral("18"));
        f_->Rafraichir();
        QTRY_COMPARE(f_->RafraichissementCentral().Ephem().Heure, 18.0);
        QCOMPARE(a->Calculs(), n);
        QVERIFY(a->EnTete->text().contains(QStringLiteral("19:05")));
        f_->Texte1->setText(QStringLiteral("6"));
        f_->Rafraichir();
        QTRY_COMPARE(a->Calculs(), n + 1);
        QVERIFY(a->EnTete->text().contains(QStringLiteral("2023-12-06")));
        f_->DefilementV3->setValue(-50);
        f_->Rafraichir();
        QTRY_COMPARE(a->Calculs(), n + 2);
        QCOMPARE(a->Courant().Lieu.Latitude, 50.0);
        a->close();
        f_->Texte1->setText(QStringLiteral("7"));
        f_->Rafraichir();
        QTRY_COMPARE(f_->RafraichissementCentral().Ephem().Jour, 7.0);
        QCOMPARE(a->Calculs(), n + 2);
        // Opened again, it catches up with the day shown.
        f_->Commande22->click();
        QCOMPARE(a->Calculs(), n + 3);
        QVERIFY(a->EnTete->text().contains(QStringLiteral("2023-12-07")));
    }

    // An animation by the minute stays within the day: its frames cost no almanac. By the day,
    // the almanac follows and, once the animation stops, shows the day it stopped on.
    void pendantUneAnimation() {
        QString pas = QStringLiteral("1/60");
        kalven::Dialogues d;
        d.Demander = [&pas](const QString&, const QString&, const QString&, QPoint) { return pas; };
        f_.reset();
        f_ = essai::FenetreDemarree(dossier_->path(), essai::HorlogeEssai(), std::move(d));
        f_->Commande22->click();
        FenetreAlmanach* a = f_->FenetreDeLAlmanach();
        const int n = a->Calculs();
        const int cadres = f_->CadresDessines();
        f_->Commande3->click();
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() >= cadres + 20; }));
        QCOMPARE(a->Calculs(), n);
        f_->Commande3->click(); // stops after one more frame
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));
        QCOMPARE(a->Calculs(), n);

        pas = QStringLiteral("24");
        f_->Commande3->click(); // back to idle
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));
        f_->Commande3->click();
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() >= cadres + 40; }));
        f_->Commande3->click();
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));
        QVERIFY(a->Calculs() > n);
        const double jj = f_->RafraichissementCentral().Ephem().JourJulien;
        QTRY_VERIFY(jj >= a->Courant().Jour.DebutJJ &&
                    jj < a->Courant().Jour.DebutJJ + a->Courant().Jour.DureeHeures / 24);
    }
};

QTEST_MAIN(TestAlmanach)
#include "test_almanach.moc"
