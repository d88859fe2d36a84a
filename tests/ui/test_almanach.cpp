// The almanac window: its button, its table on a fixed day, the jump to a time, and when it
// computes; the next eclipses it lists and the jump to one.
#include "fenetre_essai.h"

#include "astro/almanach.h"
#include "astro/calendrier.h"
#include "astro/eclipses.h"
#include "vue/controles.h"

#include <QTableWidget>

#include <cmath>

using kalven::Ciel990;
using kalven::FenetreAlmanach;

namespace {

// The Sun's row and the time columns of the table.
constexpr int LigneSoleil = 0, LigneLune = 1, ColonneLever = 1, ColonnePassage = 2,
              ColonneCoucher = 4;
// The columns of the eclipses.
constexpr int ColonneGenre = 1, ColonneMaximum = 2, ColonneMagnitude = 3, ColonneLieu = 4;

// 1 July 2027, 00:00 UT: before the total solar eclipse of 2 August 2027 (greatest eclipse
// 10:07:50 TD, 25.5° N, 33.2° E, magnitude 1.0790 in the NASA canon; 10:06:31 UT here) and the
// penumbral lunar eclipse of 18 July 2027 (16:03 TD, penumbral magnitude 0.0014).
QDateTime AvantLEclipse() {
    return QDateTime(QDate(2027, 7, 1), QTime(0, 0), Qt::UTC);
}

QString Cellule(const FenetreAlmanach* a, int ligne, int colonne) {
    return a->Eclipses->item(ligne, colonne)->text();
}

void Placer(Ciel990& f, int jour, int mois, int annee, int heure, int minute) {
    f.Texte1->setText(QString::number(jour));
    f.Texte2->setText(QString::number(mois));
    f.Texte3->setText(QString::number(annee));
    f.Texte4->setText(QString::number(heure));
    f.Texte5->setText(QString::number(minute));
    f.Rafraichir();
}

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

    // The next eclipse of each kind after the instant, in French, its greatest eclipse in the
    // place's legal time (Paris, UT + 2 in summer) with UT, its magnitude and its place.
    void lesProchainesEclipses() {
        f_.reset();
        f_ = essai::FenetreDemarree(dossier_->path(), AvantLEclipse());
        f_->Commande22->click();
        const FenetreAlmanach* a = f_->FenetreDeLAlmanach();
        using L = FenetreAlmanach;
        QCOMPARE(Cellule(a, L::LigneEclipseSolaire, 0), QStringLiteral("de Soleil"));
        QCOMPARE(Cellule(a, L::LigneEclipseSolaire, ColonneGenre), QStringLiteral("totale"));
        QCOMPARE(Cellule(a, L::LigneEclipseSolaire, ColonneMaximum),
                 QStringLiteral("2027-08-02 12:07  (10:07 TU)"));
        QCOMPARE(Cellule(a, L::LigneEclipseSolaire, ColonneMagnitude), QStringLiteral("1,079"));
        QCOMPARE(Cellule(a, L::LigneEclipseSolaire, ColonneLieu),
                 QStringLiteral("25,5° N, 33,2° E"));
        QCOMPARE(Cellule(a, L::LigneEclipseLunaire, 0), QStringLiteral("de Lune"));
        QCOMPARE(Cellule(a, L::LigneEclipseLunaire, ColonneGenre), QStringLiteral("pénombrale"));
        QCOMPARE(Cellule(a, L::LigneEclipseLunaire, ColonneMaximum),
                 QStringLiteral("2027-07-18 18:03  (16:03 TU)"));
        QVERIFY2(Cellule(a, L::LigneEclipseLunaire, ColonneMagnitude)
                     .startsWith(QStringLiteral("0,001")),
                 qPrintable(Cellule(a, L::LigneEclipseLunaire, ColonneMagnitude)));
        QCOMPARE(Cellule(a, L::LigneEclipseLunaire, ColonneLieu),
                 QStringLiteral("Lune au zénith : 22,5° S, 121,3° E"));
        // In the window's look: its face, its colours, a clickable row in the times' yellow.
        QCOMPARE(a->Eclipses->font(), a->Tableau->font());
        QCOMPARE(a->Eclipses->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(a->Eclipses->item(L::LigneEclipseSolaire, ColonneMaximum)->foreground().color(),
                 QColor(255, 255, 0));
        // Every cell shown whole.
        for (int l = 0; l < 2; ++l)
            for (int c = 0; c < a->Eclipses->columnCount(); ++c)
                QVERIFY(a->Eclipses->columnWidth(c) >=
                        a->Eclipses->fontMetrics().horizontalAdvance(Cellule(a, l, c)));
        // Seen from Sydney (UT + 10) the lunar eclipse falls on the next day: both dates.
        f_->DefilementV3->setValue(34);
        f_->DefilementH1->setValue(151);
        f_->Rafraichir();
        QTRY_COMPARE(Cellule(a, L::LigneEclipseLunaire, ColonneMaximum),
                     QStringLiteral("2027-07-19 02:03  (2027-07-18 16:03 TU)"));
        // Without a zone, in UT.
        f_.reset();
        qputenv("KALVEN_VILLES", "/nonexistent/cities.txt");
        f_ = essai::FenetreDemarree(dossier_->path(), AvantLEclipse());
        qunsetenv("KALVEN_VILLES");
        f_->Commande22->click();
        QCOMPARE(Cellule(f_->FenetreDeLAlmanach(), L::LigneEclipseSolaire, ColonneMaximum),
                 QStringLiteral("2027-08-02 10:07 TU"));
    }

    // The eclipse in progress stays listed until its shadow leaves the Earth or the Moon; one
    // passed gives way to the next; the search is made again only for an instant far off.
    void ellesSuiventLInstant() {
        f_.reset();
        f_ = essai::FenetreDemarree(dossier_->path(), AvantLEclipse());
        f_->Commande22->click();
        FenetreAlmanach* a = f_->FenetreDeLAlmanach();
        using L = FenetreAlmanach;
        const int recherches = a->ProchainesEclipses().Recherches();
        QCOMPARE(recherches, 1);
        struct Cas {
            int jour, mois, annee, heure, minute;
            const char* solaire; // the date of the solar eclipse listed
            const char* lunaire;
        };
        const Cas cas[] = {
            {2, 8, 2027, 11, 6, "2027-08-02", "2027-08-17"}, // an hour after greatest eclipse
            {2, 8, 2027, 16, 6, "2028-01-26", "2027-08-17"}, // six hours after: over
            {18, 7, 2027, 16, 0, "2027-08-02", "2027-07-18"},
            {17, 8, 2027, 8, 0, "2028-01-26", "2027-08-17"}, // within the penumbral phase
            {17, 8, 2027, 12, 0, "2028-01-26", "2028-01-12"},
        };
        for (const Cas& c : cas) {
            Placer(*f_, c.jour, c.mois, c.annee, c.heure, c.minute);
            QVERIFY2(Cellule(a, L::LigneEclipseSolaire, ColonneMaximum)
                         .startsWith(QLatin1String(c.solaire)),
                     qPrintable(Cellule(a, L::LigneEclipseSolaire, ColonneMaximum)));
            QVERIFY2(Cellule(a, L::LigneEclipseLunaire, ColonneMaximum)
                         .startsWith(QLatin1String(c.lunaire)),
                     qPrintable(Cellule(a, L::LigneEclipseLunaire, ColonneMaximum)));
        }
        QCOMPARE(Cellule(a, L::LigneEclipseSolaire, ColonneGenre), QStringLiteral("annulaire"));
        QCOMPARE(a->ProchainesEclipses().Recherches(), recherches);
        // A jump of years: a new search, the eclipses of then.
        Placer(*f_, 1, 1, 2035, 0, 0);
        QCOMPARE(a->ProchainesEclipses().Recherches(), recherches + 1);
        // Greatest eclipse 2035-03-09 23:05:54 TD in the canon, the next day in Paris.
        QCOMPARE(Cellule(a, L::LigneEclipseSolaire, ColonneMaximum),
                 QStringLiteral("2035-03-10 00:05  (2035-03-09 23:05 TU)"));
        QCOMPARE(Cellule(a, L::LigneEclipseSolaire, ColonneGenre), QStringLiteral("annulaire"));
        // And back.
        Placer(*f_, 1, 7, 2027, 0, 0);
        QCOMPARE(a->ProchainesEclipses().Recherches(), recherches + 2);
        QVERIFY(Cellule(a, L::LigneEclipseSolaire, ColonneMaximum).startsWith("2027-08-02"));
    }

    // A click on the solar eclipse: the boxes at its greatest eclipse, the globe centred on its
    // place at whole degrees, "Nuit" ticked, and the picture has the Moon's umbra at its centre,
    // on the lit side, gone three hours later. Enter on the lunar one centres on the point that
    // has the Moon at the zenith. An animation by the minute then searches no eclipse.
    void unClicSurUneEclipse() {
        QString pas = QStringLiteral("1/60");
        kalven::Dialogues d;
        d.Demander = [&pas](const QString&, const QString&, const QString&, QPoint) { return pas; };
        f_.reset();
        f_ = essai::FenetreDemarree(dossier_->path(), AvantLEclipse(), std::move(d));
        f_->Commande22->click();
        FenetreAlmanach* a = f_->FenetreDeLAlmanach();
        using L = FenetreAlmanach;
        QVERIFY(!f_->Coche(kalven::Interrupteur::Nuit)->isChecked());
        f_->DefilementH2->setValue(5); // a pan the jump undoes
        const int cadres = f_->CadresDessines();
        QTableWidget* t = a->Eclipses;
        const QRect cellule =
            t->visualRect(t->model()->index(L::LigneEclipseSolaire, ColonneMaximum));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cellule.center());
        QCOMPARE(f_->Texte1->text(), QStringLiteral("2"));
        QCOMPARE(f_->Texte2->text(), QStringLiteral("8"));
        QCOMPARE(f_->Texte3->text(), QStringLiteral("2027"));
        QCOMPARE(f_->Texte4->text(), QStringLiteral("10"));
        QCOMPARE(f_->Texte5->text(), QStringLiteral("7"));
        QCOMPARE(f_->DefilementV3->value(), -26); // 25.501° N
        QCOMPARE(f_->DefilementH1->value(), 33);  // 33.209° E
        QCOMPARE(f_->DefilementH2->value(), 0);
        QVERIFY(f_->Coche(kalven::Interrupteur::Nuit)->isChecked());
        QCOMPARE(f_->CadresDessines(), cadres + 1); // one refresh
        QCOMPARE(f_->RafraichissementCentral().Ephem().Minut, 7.0);
        // Beside the centre of the globe (the central meridian's line runs through it), 60 km
        // from the axis: in the umbra, black.
        const QPoint centre = essai::PixelDe(*f_, kalven::EchelleDessin / 2 - 2,
                                             kalven::EchelleDessin / 2);
        const QPoint gauche = centre - QPoint(3, 0), droite = centre + QPoint(3, 0);
        QCOMPARE(QColor(essai::ImageDe(*f_).pixel(gauche)), QColor(Qt::black));
        QCOMPARE(QColor(essai::ImageDe(*f_).pixel(droite)), QColor(Qt::black));
        // The listed eclipse stays, the one shown.
        QVERIFY(Cellule(a, L::LigneEclipseSolaire, ColonneMaximum).startsWith("2027-08-02"));
        const int recherches = a->ProchainesEclipses().Recherches();
        // An animation by the minute: the shadow moves, no eclipse is searched.
        f_->Commande3->click();
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() >= cadres + 12; }));
        const double anime = f_->RafraichissementCentral().Ephem().JourJulien;
        const QImage pendant = essai::ImageDe(*f_);
        f_->Commande3->click();
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));
        QVERIFY(anime > a->ProchainesEclipses().Solaire()->Maximum + 5.0 / 1440);
        QCOMPARE(a->ProchainesEclipses().Recherches(), recherches);
        QVERIFY(Cellule(a, L::LigneEclipseSolaire, ColonneMaximum).startsWith("2027-08-02"));
        // The umbra has moved on, still near the centre and black.
        auto noirsPres = [&centre](const QImage& image) {
            int n = 0;
            for (int y = centre.y() - 40; y <= centre.y() + 40; ++y)
                for (int x = centre.x() - 40; x <= centre.x() + 40; ++x)
                    n += image.pixel(x, y) == qRgb(0, 0, 0);
            return n;
        };
        QVERIFY(noirsPres(pendant) > 0);
        QVERIFY(pendant.pixel(gauche) != qRgb(0, 0, 0) || pendant.pixel(droite) != qRgb(0, 0, 0));
        // Three hours later the same pixel is in daylight, dimmed by nothing.
        Placer(*f_, 2, 8, 2027, 13, 7);
        QCOMPARE(QColor(essai::ImageDe(*f_).pixel(gauche)), QColor(28, 44, 80));
        QCOMPARE(QColor(essai::ImageDe(*f_).pixel(droite)), QColor(28, 44, 80));
        QCOMPARE(noirsPres(essai::ImageDe(*f_)), 0);

        // Enter on the lunar eclipse.
        t->setFocus();
        t->setCurrentCell(L::LigneEclipseLunaire, ColonneGenre);
        const kalven::EclipseLunaire lune = *a->ProchainesEclipses().Lunaire();
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(f_->Texte1->text(), QStringLiteral("17"));
        QCOMPARE(f_->Texte2->text(), QStringLiteral("8"));
        QCOMPARE(f_->DefilementV3->value(), -static_cast<int>(std::round(lune.SousLune.Latitude)));
        QCOMPARE(f_->DefilementH1->value(),
                 static_cast<int>(std::round(std::remainder(-lune.SousLune.LonOuest, 360.0))));
        QVERIFY(f_->Coche(kalven::Interrupteur::Nuit)->isChecked());
    }
};

QTEST_MAIN(TestAlmanach)
#include "test_almanach.moc"
