// The commands of the window driven as the user drives them: keys in the date boxes, the time
// buttons, the zoom, the read-out labels, presses and moves over the picture, the display
// switches, the lists and the place search, full screen, the copy and the end of the program.
#include "fenetre_essai.h"

#include "astro/format.h"
#include "astro/ligneephem.h"

#include <QClipboard>

#include <cmath>

using kalven::Ciel990;

namespace {

// Counts the refreshes (each draws at least one frame) that `action` runs.
template <typename F> int Rafraichissements(Ciel990& f, F action) {
    const int avant = f.CadresDessines();
    action();
    return f.CadresDessines() - avant;
}

} // namespace

class TestCommandes : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dossier_;
    std::unique_ptr<Ciel990> f_;
    int quitter_ = 0;
    QDateTime horloge_; // the clock "Now" reads; invalid: the computer's

  public:
    // These tests run 14 hours ahead of Greenwich, so that a clock read in local time where
    // Universal Time is due shows at once. Qt reads the zone after this, at its first use.
    static void initMain() { qputenv("TZ", "Pacific/Kiritimati"); }

  private slots:
    void initTestCase() {
        // The program's end is watched through the window's Quitter; closing the window must not
        // end the tests.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init() {
        dossier_ = essai::DossierTravail();
        quitter_ = 0;
        horloge_ = QDateTime();
        kalven::Dialogues d;
        d.Quitter = [this] { ++quitter_; };
        d.Horloge = [this] { return horloge_.isValid() ? horloge_ : QDateTime::currentDateTime(); };
        f_ = essai::FenetreDemarree(dossier_->path(), essai::HorlogeEssai(), std::move(d));
        f_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    }
    void cleanup() {
        f_.reset();
        dossier_.reset();
    }

    // Typing in a date box: a full box starts a new value with the key typed.
    void champsDeDate_data() {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<QString>("apres");
        QTest::newRow("jour 2 puis 5") << "Texte1"
                                       << ""
                                       << "25"
                                       << "25";
        QTest::newRow("jour, troisième chiffre") << "Texte1"
                                                 << ""
                                                 << "253"
                                                 << "3";
        QTest::newRow("jour plein") << "Texte1"
                                    << "14"
                                    << "7"
                                    << "7";
        QTest::newRow("mois à compléter") << "Texte2"
                                          << "1"
                                          << "1"
                                          << "11";
        QTest::newRow("année") << "Texte3"
                               << ""
                               << "2024"
                               << "2024";
        QTest::newRow("année, cinquième chiffre") << "Texte3"
                                                  << ""
                                                  << "20245"
                                                  << "5";
        QTest::newRow("année à deux chiffres") << "Texte3"
                                               << "19"
                                               << "96"
                                               << "1996";
        QTest::newRow("heure") << "Texte4"
                               << "12"
                               << "08"
                               << "08";
        QTest::newRow("minute") << "Texte5"
                                << "5"
                                << "9"
                                << "59";
    }
    void champsDeDate() {
        QFETCH(QString, champ);
        QFETCH(QString, avant);
        QFETCH(QString, frappe);
        QFETCH(QString, apres);
        auto* b = f_->findChild<kalven::BoiteTexte*>(champ);
        QVERIFY(b);
        b->setText(avant);
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());
        QTest::keyClicks(b, frappe);
        QCOMPARE(b->text(), apres);
    }

    // A text longer than its box (pasted) is emptied at the next key release; Enter spares
    // it, except in the day box.
    void texteTropLong_data() {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("touche");
        QTest::addColumn<bool>("vide");
        QTest::newRow("jour, Entrée") << "Texte1"
                                      << "123" << int(Qt::Key_Return) << true;
        QTest::newRow("jour, Maj") << "Texte1"
                                   << "123" << int(Qt::Key_Shift) << true;
        QTest::newRow("mois, Entrée") << "Texte2"
                                      << "123" << int(Qt::Key_Return) << false;
        QTest::newRow("mois, pavé Entrée") << "Texte2"
                                           << "123" << int(Qt::Key_Enter) << false;
        QTest::newRow("mois, Maj") << "Texte2"
                                   << "123" << int(Qt::Key_Shift) << true;
        QTest::newRow("année de quatre") << "Texte3"
                                         << "2024" << int(Qt::Key_Shift) << false;
        QTest::newRow("année de cinq") << "Texte3"
                                       << "20245" << int(Qt::Key_Shift) << true;
        QTest::newRow("minute, Entrée") << "Texte5"
                                        << "777" << int(Qt::Key_Return) << false;
    }
    void texteTropLong() {
        QFETCH(QString, champ);
        QFETCH(QString, texte);
        QFETCH(int, touche);
        QFETCH(bool, vide);
        auto* b = f_->findChild<kalven::BoiteTexte*>(champ);
        QVERIFY(b);
        b->setText(texte);
        QTest::keyRelease(b, static_cast<Qt::Key>(touche));
        QCOMPARE(b->text(), vide ? QString() : texte);
    }

    void collerTexteLong() {
        QGuiApplication::clipboard()->setText(QStringLiteral("2024"));
        f_->Texte1->clear();
        f_->Texte1->setFocus();
        QTRY_VERIFY(f_->Texte1->hasFocus());
        QTest::keyPress(f_->Texte1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f_->Texte1->text(), QStringLiteral("2024")); // the paste itself goes in
        QTest::keyRelease(f_->Texte1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f_->Texte1->text(), QString());
        // The year box takes it.
        f_->Texte3->clear();
        f_->Texte3->setFocus();
        QTRY_VERIFY(f_->Texte3->hasFocus());
        QTest::keyClick(f_->Texte3, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f_->Texte3->text(), QStringLiteral("2024"));
    }

    // The caret goes to the end of a box that gets the focus; Enter moves on from box to box,
    // and from the minute back to the day with a refresh.
    void entreeEtFocus() {
        kalven::BoiteTexte* boites[] = {f_->Texte1, f_->Texte2, f_->Texte3, f_->Texte4, f_->Texte5};
        for (kalven::BoiteTexte* b : boites) {
            b->setText(QStringLiteral("12"));
            b->setCursorPosition(0);
        }
        f_->Commande1->setFocus();
        f_->Texte1->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(f_->Texte1->hasFocus());
        QCOMPARE(f_->Texte1->cursorPosition(), 2);
        QCOMPARE(f_->Texte1->selectedText(), QString());
        for (int i = 0; i < 4; ++i) {
            const int n =
                Rafraichissements(*f_, [&] { QTest::keyClick(boites[i], Qt::Key_Return); });
            QCOMPARE(n, 0);
            QTRY_VERIFY(boites[i + 1]->hasFocus());
            QCOMPARE(boites[i + 1]->cursorPosition(), 2);
            QCOMPARE(boites[i]->text(), QStringLiteral("12"));
        }
        boites[2]->setText(QStringLiteral("1999"));
        const int n = Rafraichissements(*f_, [&] { QTest::keyClick(f_->Texte5, Qt::Key_Return); });
        QCOMPARE(n, 1);
        QTRY_VERIFY(f_->Texte1->hasFocus());
        QCOMPARE(f_->Etiquette5->text(), QStringLiteral("12 / 12 / 1999 à : 12 h 12 mn "));
    }

    // A click that gives the focus to a date box leaves the caret at the end of its text, as
    // the keyboard does, wherever the pointer was: the next keys complete the value.
    void caretApresUnClic_data() {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("frappe");
        QTest::addColumn<QString>("apres");
        QTest::newRow("minute") << "Texte5"
                                << "0"
                                << "5"
                                << "05";
        QTest::newRow("jour") << "Texte1"
                              << "1"
                              << "2"
                              << "12";
        QTest::newRow("année") << "Texte3"
                               << "20"
                               << "24"
                               << "2024";
    }
    void caretApresUnClic() {
        QFETCH(QString, champ);
        QFETCH(QString, avant);
        QFETCH(QString, frappe);
        QFETCH(QString, apres);
        auto* b = f_->findChild<kalven::BoiteTexte*>(champ);
        QVERIFY(b);
        b->setText(avant);
        f_->Commande1->setFocus();
        QTRY_VERIFY(f_->Commande1->hasFocus());
        // At the left edge, before the first character.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(2, b->height() / 2));
        QTRY_VERIFY(b->hasFocus());
        QCOMPARE(b->cursorPosition(), avant.size());
        QTest::keyClicks(b, frappe);
        QCOMPARE(b->text(), apres);
        // Once the box has the focus, a click places the caret where it is pressed.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(2, b->height() / 2));
        QCOMPARE(b->cursorPosition(), 0);
    }

    // "Now", "Midi" and "Minuit" set the boxes and refresh; the two "Go" refresh.
    void boutonsDeTemps_data() {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QStringList>("boites");
        QTest::addColumn<QString>("date");
        QTest::newRow("now") << "Commande1" << QStringList{"29", "2", "2024", "7", "3"}
                             << "29 / 02 / 2024 à : 7 h 3 mn ";
        QTest::newRow("midi") << "Commande10" << QStringList{"5", "12", "2023", "12", "0"}
                              << "05 / 12 / 2023 à : 12 h 0 mn ";
        QTest::newRow("minuit") << "Commande11" << QStringList{"5", "12", "2023", "0", "0"}
                                << "05 / 12 / 2023 à : 0 h 0 mn ";
        QTest::newRow("go") << "Commande15" << QStringList{"5", "12", "2023", "0", "5"}
                            << "05 / 12 / 2023 à : 0 h 5 mn ";
        QTest::newRow("go du bas") << "Commande17" << QStringList{"5", "12", "2023", "0", "5"}
                                   << "05 / 12 / 2023 à : 0 h 5 mn ";
    }
    void boutonsDeTemps() {
        QFETCH(QString, bouton);
        QFETCH(QStringList, boites);
        QFETCH(QString, date);
        horloge_ = QDateTime(QDate(2024, 2, 29), QTime(7, 3, 59), Qt::UTC);
        f_->Etiquette5->setText(QString());
        auto* b = f_->findChild<QPushButton*>(bouton);
        QVERIFY(b);
        QCOMPARE(Rafraichissements(*f_, [&] { QTest::mouseClick(b, Qt::LeftButton); }), 1);
        const QStringList lues = {f_->Texte1->text(), f_->Texte2->text(), f_->Texte3->text(),
                                  f_->Texte4->text(), f_->Texte5->text()};
        QCOMPARE(lues, boites);
        QCOMPARE(f_->Etiquette5->text(), date);
    }

    // The boxes hold Universal Time: "Now" and the start-up take the clock in UT, whatever the
    // time zone of the computer or of the clock they are given.
    void horlogeEnTempsUniversel() {
        QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), 14 * 3600);
        auto boites = [](const Ciel990& f) {
            return QStringList{f.Texte1->text(), f.Texte2->text(), f.Texte3->text(),
                               f.Texte4->text(), f.Texte5->text()};
        };
        auto enUT = [](const QDateTime& t) {
            const QDateTime u = t.toUTC();
            return QStringList{QString::number(u.date().day()), QString::number(u.date().month()),
                               QString::number(u.date().year()), QString::number(u.time().hour()),
                               QString::number(u.time().minute())};
        };
        // "Now" on the computer's own clock; tried again if a minute turns meanwhile.
        QStringList lues, avant, apres;
        for (int essai = 0; essai < 3 && (lues.isEmpty() || avant != apres); ++essai) {
            avant = enUT(QDateTime::currentDateTimeUtc());
            QTest::mouseClick(f_->Commande1, Qt::LeftButton);
            lues = boites(*f_);
            apres = enUT(QDateTime::currentDateTimeUtc());
        }
        QCOMPARE(lues, avant);
        QCOMPARE(lues, apres);

        // A clock in local time: 10:05 on 5 December at Kiritimati is 20:05 UT on the 4th.
        const QDateTime local(QDate(2023, 12, 5), QTime(10, 5));
        const QStringList attendu{"4", "12", "2023", "20", "5"};
        QCOMPARE(enUT(local), attendu);
        horloge_ = local;
        QTest::mouseClick(f_->Commande1, Qt::LeftButton);
        QCOMPARE(boites(*f_), attendu);
        QCOMPARE(f_->Etiquette5->text(), QStringLiteral("04 / 12 / 2023 à : 20 h 5 mn "));
        f_.reset();
        f_ = essai::FenetreDemarree(dossier_->path(), local);
        QCOMPARE(boites(*f_), attendu);
    }

    // "1/4" divides the zoom value by 4 above 4, "1x4" multiplies it by 4 up to 800; a half
    // goes to the even neighbour; both refresh whatever the value.
    void zoom_data() {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<int>("avant");
        QTest::addColumn<int>("apres");
        QTest::newRow("1/4 de 10") << "Commande5" << 10 << 2; // 2.5
        QTest::newRow("1/4 de 14") << "Commande5" << 14 << 4; // 3.5
        QTest::newRow("1/4 de 6") << "Commande5" << 6 << 2;   // 1.5
        QTest::newRow("1/4 de 5") << "Commande5" << 5 << 1;   // 1.25
        QTest::newRow("1/4 de 800") << "Commande5" << 800 << 200;
        QTest::newRow("1/4 de 4") << "Commande5" << 4 << 4;
        QTest::newRow("1/4 de 3") << "Commande5" << 3 << 3;
        QTest::newRow("1x4 de 10") << "Commande6" << 10 << 40;
        QTest::newRow("1x4 de 200") << "Commande6" << 200 << 800;
        QTest::newRow("1x4 de 201") << "Commande6" << 201 << 201;
        QTest::newRow("1x4 de 800") << "Commande6" << 800 << 800;
    }
    void zoom() {
        QFETCH(QString, bouton);
        QFETCH(int, avant);
        QFETCH(int, apres);
        f_->DefilementV1->setValue(avant);
        auto* b = f_->findChild<QPushButton*>(bouton);
        QCOMPARE(Rafraichissements(*f_, [&] { QTest::mouseClick(b, Qt::LeftButton); }), 1);
        QCOMPARE(f_->DefilementV1->value(), apres);
        QCOMPARE(f_->RafraichissementCentral().Grs(), apres / 10.0);
        QCOMPARE(f_->Etiquette1->text(), QString::fromStdString(kalven::NombreCourt(apres / 10.0)));
    }

    // The zoom bar's read-out turns yellow while pressed; a click resets the zoom to 10 and
    // the pans; a click on the y read-out sets the zoom value to 1.
    void etiquettesDuZoom_data() {
        QTest::addColumn<QString>("etiquette");
        QTest::addColumn<int>("zoom");
        QTest::newRow("Etiquette1") << "Etiquette1" << 10;
        QTest::newRow("Etiquette11") << "Etiquette11" << 1;
    }
    void etiquettesDuZoom() {
        QFETCH(QString, etiquette);
        QFETCH(int, zoom);
        f_->DefilementV1->setValue(50);
        f_->DefilementH2->setValue(20);
        f_->DefilementV2->setValue(-30);
        auto* e = f_->findChild<kalven::Etiquette*>(etiquette);
        QVERIFY(e);
        QTest::mousePress(e, Qt::LeftButton);
        if (e == f_->Etiquette1)
            QCOMPARE(e->palette().color(QPalette::Window), QColor(255, 255, 0));
        const int n = Rafraichissements(*f_, [&] { QTest::mouseRelease(e, Qt::LeftButton); });
        QCOMPARE(n, 1);
        QCOMPARE(f_->Etiquette1->palette().color(QPalette::Window), QColor(0, 0, 0));
        QCOMPARE(f_->DefilementV1->value(), zoom);
        QCOMPARE(f_->DefilementH2->value(), 0);
        QCOMPARE(f_->DefilementV2->value(), 0);
        QCOMPARE(f_->RafraichissementCentral().Grs(), zoom / 10.0);
        QCOMPARE(f_->SurfaceImage1().LargeurEchelle(), f_->EtendueX0);
        QCOMPARE(f_->SurfaceImage1().HauteurEchelle(), f_->EtendueY0);
    }

    // The other read-outs put their bar back, without a refresh.
    void etiquettesDesBarres_data() {
        QTest::addColumn<QString>("etiquette");
        QTest::addColumn<QString>("barre");
        QTest::addColumn<int>("valeur");
        QTest::addColumn<QString>("lecture");
        QTest::newRow("décalage x") << "Etiquette10"
                                    << "DefilementH2" << 0 << "0";
        QTest::newRow("latitude") << "Etiquette4"
                                  << "DefilementV3" << -43 << "43°";
        QTest::newRow("longitude") << "Etiquette3"
                                   << "DefilementH1" << 2 << "-2°";
    }
    void etiquettesDesBarres() {
        QFETCH(QString, etiquette);
        QFETCH(QString, barre);
        QFETCH(int, valeur);
        QFETCH(QString, lecture);
        auto* e = f_->findChild<kalven::Etiquette*>(etiquette);
        auto* d = f_->findChild<QScrollBar*>(barre);
        QVERIFY(e && d);
        d->setValue(17);
        QCOMPARE(Rafraichissements(*f_, [&] { QTest::mouseClick(e, Qt::LeftButton); }), 0);
        QCOMPARE(d->value(), valeur);
        QCOMPARE(e->text(), lecture);
    }

    // A left press on the picture moves the globe's centre there; a value off the pan bars'
    // range stops the command, without a refresh.
    void appuiSurLImage_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("h2");
        QTest::addColumn<int>("v2");
        QTest::addColumn<int>("rafraichissements");
        QTest::newRow("x = 90.4") << 90.4 << 50.5 << 0 << 40 << 1;
        QTest::newRow("coin haut gauche") << 5.5 << 10.5 << 85 << 80 << 1;
        QTest::newRow("bord accepté") << 183.5 << 183.5 << -93 << -93 << 1;
        QTest::newRow("x refusé") << 184.5 << 50.5 << 7 << 7 << 0;
        QTest::newRow("y refusé") << 50.5 << 184.5 << 40 << 7 << 0;
    }
    void appuiSurLImage() {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, h2);
        QFETCH(int, v2);
        QFETCH(int, rafraichissements);
        f_->DefilementH2->setValue(7);
        f_->DefilementV2->setValue(7);
        const int n =
            Rafraichissements(*f_, [&] { essai::AppuyerSurImage(*f_, Qt::LeftButton, x, y); });
        QCOMPARE(n, rafraichissements);
        QCOMPARE(f_->DefilementH2->value(), h2);
        QCOMPARE(f_->DefilementV2->value(), v2);
        QCOMPARE(f_->Etiquette10->text(), QString::number(h2));
    }

    // A right press on the picture maximizes the window; on the background it ends the
    // program, as "Fin" does.
    void appuisDroits() {
        f_->showNormal();
        QTRY_VERIFY(!f_->isMaximized());
        QCOMPARE(
            Rafraichissements(*f_, [&] { essai::AppuyerSurImage(*f_, Qt::RightButton, 50, 50); }),
            0);
        QTRY_VERIFY(f_->isMaximized());
        QVERIFY(f_->isVisible());
        QCOMPARE(quitter_, 0);

        const QPoint fond(f_->Pixels(11800), f_->Pixels(8200));
        QVERIFY(!f_->childAt(fond));
        QTest::mouseClick(f_.get(), Qt::LeftButton, {}, fond);
        QVERIFY(f_->isVisible());
        QCOMPARE(quitter_, 0);
        QTest::mousePress(f_.get(), Qt::RightButton, {}, fond);
        QVERIFY(!f_->isVisible());
        QCOMPARE(quitter_, 1);
        QTest::mouseRelease(f_.get(), Qt::RightButton, {}, fond);
    }
    void fin() {
        QTest::mouseClick(f_->Commande7, Qt::LeftButton);
        QVERIFY(!f_->isVisible());
        QCOMPARE(quitter_, 1);
    }

    // The pointer over the picture shows where a press would put the centre; over the
    // background the read-outs hide.
    void lecturesDuPointeur() {
        f_->MouvementFond();
        QVERIFY(f_->Etiquette10->isHidden() && f_->Etiquette11->isHidden());
        QSignalSpy mouvements(f_->Image1, &kalven::ZoneImage::mouvementSouris);
        QTest::mouseMove(f_->Image1, f_->Image1->VersPixels(30.5, 100.5).toPoint());
        QTRY_VERIFY(mouvements.count() > 0);
        QTRY_VERIFY(f_->Etiquette10->isVisible());
        QVERIFY(f_->Etiquette11->isVisible());
        QCOMPARE(f_->Etiquette10->text(), QStringLiteral("60"));
        QCOMPARE(f_->Etiquette11->text(), QStringLiteral("-10"));
        QCOMPARE(f_->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(f_.get(), QPoint(f_->Pixels(11800), f_->Pixels(8200)));
        QTRY_VERIFY(f_->Etiquette10->isHidden());
        QVERIFY(f_->Etiquette11->isHidden());
        QCOMPARE(f_->Etiquette10->text(), QStringLiteral("0"));
        QCOMPARE(f_->Etiquette11->text(), QStringLiteral("0"));
    }

    // Which switches refresh at once, by a click and by the program's own change.
    void coches_data() {
        QTest::addColumn<QString>("coche");
        QTest::addColumn<int>("rafraichissements");
        QTest::newRow("Principales") << "Coche13" << 1;
        QTest::newRow("Continents") << "Coche4" << 1;
        QTest::newRow("Plus") << "Coche5" << 1;
        QTest::newRow("Tout") << "Coche6" << 1;
        QTest::newRow("Lignes") << "Coche8" << 1;
        QTest::newRow("Nuit") << "Coche16" << 1;
        QTest::newRow("Précis") << "Coche17" << 1;
        QTest::newRow("Relief") << "Coche18" << 1;
        QTest::newRow("Parallaxe") << "Coche12" << 0;
        QTest::newRow("Zodiaque") << "Coche10" << 0;
        QTest::newRow("Cadran Solaire") << "Coche9" << 0;
        QTest::newRow("Rétrogr") << "Coche14" << 0;
        QTest::newRow("Survol") << "Coche15" << 0;
    }
    void coches() {
        QFETCH(QString, coche);
        QFETCH(int, rafraichissements);
        auto* c = f_->findChild<QCheckBox*>(coche);
        QVERIFY(c);
        const bool avant = c->isChecked();
        QCOMPARE(Rafraichissements(*f_, [&] { QTest::mouseClick(c, Qt::LeftButton); }),
                 rafraichissements);
        QCOMPARE(c->isChecked(), !avant);
        QCOMPARE(Rafraichissements(*f_, [&] { c->setChecked(avant); }), rafraichissements);
        // Setting the value it already has changes nothing.
        QCOMPARE(Rafraichissements(*f_, [&] { c->setChecked(avant); }), 0);
    }

    // "Rétrogr" sets 12:00, and with "Survol" on it switches itself off at 12:01; "Survol"
    // switches "Rétrogr" off and changes the latitude bar's range.
    void retrogrEtSurvol() {
        QTest::mouseClick(f_->Coche(kalven::Interrupteur::Retrogr), Qt::LeftButton);
        QVERIFY(f_->Coche(kalven::Interrupteur::Retrogr)->isChecked());
        QCOMPARE(f_->Texte4->text(), QStringLiteral("12"));
        QCOMPARE(f_->Texte5->text(), QStringLiteral("0"));

        f_->Texte4->setText(QStringLiteral("3"));
        QTest::mouseClick(f_->Coche(kalven::Interrupteur::Survol), Qt::LeftButton);
        QVERIFY(f_->Coche(kalven::Interrupteur::Survol)->isChecked());
        QVERIFY(!f_->Coche(kalven::Interrupteur::Retrogr)->isChecked());
        QCOMPARE(f_->Texte4->text(), QStringLiteral("12"));
        QCOMPARE(f_->Texte5->text(), QStringLiteral("1"));
        QCOMPARE(f_->DefilementV3->minimum(), -359);
        QCOMPARE(f_->DefilementV3->maximum(), 359);

        f_->Texte4->setText(QStringLiteral("3"));
        f_->Texte5->setText(QStringLiteral("30"));
        const int n =
            Rafraichissements(*f_, [&] { QTest::mouseClick(f_->Coche(kalven::Interrupteur::Retrogr), Qt::LeftButton); });
        QCOMPARE(n, 0);
        QVERIFY(!f_->Coche(kalven::Interrupteur::Retrogr)->isChecked());
        QCOMPARE(f_->Texte4->text(), QStringLiteral("12"));
        QCOMPARE(f_->Texte5->text(), QStringLiteral("1"));

        // Off again: the narrow range, the value brought into it, its read-out following.
        f_->DefilementV3->setValue(-200);
        QTest::mouseClick(f_->Coche(kalven::Interrupteur::Survol), Qt::LeftButton);
        QCOMPARE(f_->DefilementV3->minimum(), -89);
        QCOMPARE(f_->DefilementV3->maximum(), 89);
        QCOMPARE(f_->DefilementV3->value(), -89);
        QCOMPARE(f_->Etiquette4->text(), QStringLiteral("89°"));
    }

    // A click on a body's line centres the globe on the point that has the body at its
    // zenith: after the refresh that body stands at the centre's zenith.
    void listeDesAstres_data() {
        QTest::addColumn<int>("ligne");
        for (int i = 0; i < 7; ++i)
            QTest::newRow(kalven::Astres[i].Nom.data()) << i;
    }
    void listeDesAstres() {
        QFETCH(int, ligne);
        const kalven::Astre& astre = kalven::Astres[ligne];
        f_->DefilementH2->setValue(10);
        f_->DefilementV2->setValue(-10);
        QCOMPARE(f_->Liste2->count(), 7);
        const QString texte = f_->Liste2->item(ligne)->text();
        const double declinaison = astre.Position(f_->RafraichissementCentral().Ephem()).Delta;
        const int avant = f_->CadresDessines();
        essai::CliquerLigne(f_->Liste2, ligne);
        QTRY_COMPARE(f_->CadresDessines(), avant + 1);
        QCOMPARE(f_->RafraichissementCentral().CleAstreChoisi, std::string(astre.Cle));
        QCOMPARE(f_->DefilementV3->value(), -static_cast<int>(std::floor(declinaison)));
        QCOMPARE(f_->DefilementH1->value(), -static_cast<int>(std::nearbyint(
                                                kalven::AngleGreenwichLigne(texte.toStdString()))));
        QCOMPARE(f_->DefilementH2->value(), 0);
        QCOMPARE(f_->DefilementV2->value(), 0);
        // Whole degrees of latitude and longitude: within a degree and a half of the zenith.
        QVERIFY2(astre.Position(f_->RafraichissementCentral().Ephem()).DistZenithale < 1.5,
                 qPrintable(QString::number(astre.Position(f_->RafraichissementCentral().Ephem()).DistZenithale)));
        // The key goes at the end of the place lines.
        QVERIFY(f_->Liste1->item(0)->text().endsWith(QString::fromLatin1(astre.Cle.data(), 3)));
    }

    // The place search: the first line of Liste1 that begins with the text typed is selected,
    // which centres the globe on it; a text found nowhere says so for a moment.
    void rechercheDeLieu_data() {
        QTest::addColumn<QString>("recherche");
        QTest::addColumn<int>("latitude");  // value of DefilementV3
        QTest::addColumn<int>("longitude"); // value of DefilementH1
        QTest::newRow("Cape Town") << "-34.1" << 34 << 18;
        QTest::newRow("Tahiti") << "-17.5" << 17 << -150; // -149.5: a half to the even side
        QTest::newRow("Açores") << "38.5 " << -38 << -28;
        QTest::newRow("Dun, by its latitude") << "43.02" << -43 << 2; // 1.8° E
    }
    void rechercheDeLieu() {
        QFETCH(QString, recherche);
        QFETCH(int, latitude);
        QFETCH(int, longitude);
        f_->Coche(kalven::Interrupteur::Principales)->setChecked(true);
        QVERIFY(f_->Liste1->count() > 20);
        f_->Texte6->clear();
        f_->Texte6->setFocus();
        QTRY_VERIFY(f_->Texte6->hasFocus());
        QTest::keyClicks(f_->Texte6, recherche);
        const int avant = f_->CadresDessines();
        QTest::keyClick(f_->Texte6, Qt::Key_Return);
        QVERIFY2(f_->Texte6->text().startsWith(recherche + QStringLiteral(" : ")),
                 qPrintable(f_->Texte6->text()));
        QTRY_COMPARE(f_->CadresDessines(), avant + 1);
        QCOMPARE(f_->DefilementV3->value(), latitude);
        QCOMPARE(f_->DefilementH1->value(), longitude);
    }
    void lieuAbsent() {
        f_->Texte6->setText(QStringLiteral("ZZ9"));
        const int avant = f_->CadresDessines();
        QTest::keyClick(f_->Texte6, Qt::Key_Return);
        const QString message = QStringLiteral("! zz9 n'est pas dans ce fichier");
        QCOMPARE(f_->Texte6->text(), message);
        // The window keeps answering meanwhile.
        QTest::qWait(kalven::DureeMessageLieu / 2);
        QCOMPARE(f_->Texte6->text(), message);
        f_->DefilementV3->setValue(-20);
        QCOMPARE(f_->Etiquette4->text(), QStringLiteral("20°"));
        QTRY_COMPARE_WITH_TIMEOUT(f_->Texte6->text(), QStringLiteral("zz9"),
                                  kalven::DureeMessageLieu * 2);
        QCOMPARE(f_->CadresDessines(), avant);
        // The right arrow empties the box.
        QTest::keyClick(f_->Texte6, Qt::Key_Right);
        QCOMPARE(f_->Texte6->text(), QString());
    }

    // A line of Liste1 selected by the program centres the globe on it: the latitude is the
    // first token truncated, the longitude runs to the first blank at or after the ninth
    // character. Lines it cannot read leave 0.
    void selectionDUnLieu_data() {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<int>("latitude");
        QTest::addColumn<int>("longitude");
        QTest::newRow("Dun") << "43.02   -1.8  " << -43 << 2;
        QTest::newRow("sud-ouest") << "-12.7   100.2  SOL" << 12 << -100;
        QTest::newRow("latitude longue") << "-12.3456   123.45  " << 12 << 0;
        QTest::newRow("sans blanc") << "5" << -5 << 0;
        QTest::newRow("vide") << "" << 0 << 0;
        QTest::newRow("pas un nombre") << "abc def ghi" << 0 << 0;
        QTest::newRow("hors des barres") << "400   999  " << -61 << 50;
    }
    void selectionDUnLieu() {
        QFETCH(QString, ligne);
        QFETCH(int, latitude);
        QFETCH(int, longitude);
        f_->DefilementV3->setValue(-61);
        f_->DefilementH1->setValue(50);
        f_->DefilementH2->setValue(4);
        f_->Liste1->clear();
        f_->Liste1->addItems({QStringLiteral("0   0  "), ligne});
        const int avant = f_->CadresDessines();
        f_->Liste1->setCurrentRow(1);
        QTRY_COMPARE(f_->CadresDessines(), avant + 1);
        QCOMPARE(f_->DefilementV3->value(), latitude);
        QCOMPARE(f_->DefilementH1->value(), longitude);
        QCOMPARE(f_->DefilementH2->value(), 0);
    }

    // Full screen: Image1 twice as large, slid up and left, in front of everything and
    // first in the keyboard order; Escape brings it back.
    void pleinEcran() {
        const double s = f_->Echelle();
        f_->Rafraichir(); // the picture's font carries over from the refresh before
        const QImage avant = essai::ImageDe(*f_);
        QCOMPARE(Rafraichissements(*f_, [&] { QTest::mouseClick(f_->Commande19, Qt::LeftButton); }),
                 1);
        QCOMPARE(f_->RectangleTwips(f_->Image1), QRectF(-2013.75, -3627.5, 16110, 16110));
        QCOMPARE(f_->Image1->geometry(), QRect(qRound(-2013.75 * s), qRound(-3627.5 * s),
                                               qRound(16110 * s), qRound(16110 * s)));
        QVERIFY(f_->Etiquette27->isVisible());
        QVERIFY(f_->Image1->hasFocus());
        // The picture keeps its scale: the globe is drawn twice as large.
        QCOMPARE(f_->SurfaceImage1().Image().size(), f_->Image1->size());
        QCOMPARE(f_->SurfaceImage1().LargeurEchelle(), f_->EtendueX0);
        // In front of the panel.
        const QPoint liste = f_->Liste2->geometry().center();
        QWidget* dessus = f_->childAt(liste);
        QVERIFY(dessus == f_->Image1 || f_->Image1->isAncestorOf(dessus));
        // First in the keyboard order, the others following in their order.
        const QList<QWidget*> ordre = {
            f_->Image1, f_->Texte1,    f_->Texte2,       f_->Texte3,       f_->Texte4,
            f_->Texte5, f_->Commande1, f_->DefilementV3, f_->DefilementH1, f_->DefilementV1};
        QWidget* w = f_.get();
        for (QWidget* suivant : ordre) {
            w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), suivant->objectName());
        }

        const int n = Rafraichissements(*f_, [&] { QTest::keyClick(f_->Image1, Qt::Key_Escape); });
        QCOMPARE(n, 1);
        QVERIFY(f_->Etiquette27->isHidden());
        QCOMPARE(f_->Image1->geometry(),
                 QRect(0, qRound(600 * s), qRound(8055 * s), qRound(8055 * s)));
        QCOMPARE(essai::ImageDe(*f_), avant);
    }

    // "Copier": the picture of Image1 as an image on the clipboard.
    void copier() {
        QGuiApplication::clipboard()->setText(QStringLiteral("autre chose"));
        QTest::mouseClick(f_->Commande4, Qt::LeftButton);
        const QImage copie = QGuiApplication::clipboard()->image();
        QCOMPARE(copie.size(), f_->Image1->size());
        QCOMPARE(copie.convertToFormat(QImage::Format_RGB32),
                 essai::ImageDe(*f_).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(f_->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(f_->hasFocus());
    }

    // Coming back from one of the program's own windows is no activation: nothing is redrawn,
    // and the list of saved situations stays.
    void retourDUneAutreFenetre() {
        f_->Liste5->addItem(QStringLiteral("05/12/2023/00/05/01.00/ 43/ 000"));
        QWidget autre;
        autre.show();
        autre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&autre));
        const int avant = f_->CadresDessines();
        f_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));
        QTest::qWait(20);
        QCOMPARE(f_->CadresDessines(), avant);
        QCOMPARE(f_->Liste5->count(), 1);
    }
};

QTEST_MAIN(TestCommandes)
#include "test_commandes.moc"
