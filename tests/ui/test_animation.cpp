// The animation commands driven from their buttons: the step prompts and their reading,
// "Animation", "Rotation" and "Auto" with the states that repeated clicks go through, the
// trails of "Rétrogr", and the pause of a running animation.
#include "fenetre_essai.h"

#include <QInputDialog>
#include <QLabel>

#include <cmath>
#include <sys/resource.h>

using kalven::Ciel990;

namespace {

struct Invite {
    QString titre, texte, defaut;
    QPoint position;
};

// Processor time used by the process so far, in seconds.
double TempsProcesseur() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

bool JaunePur(QRgb p) {
    return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 0;
}

int CompterJaunes(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += JaunePur(image.pixel(x, y));
    return n;
}

void Cliquer(QPushButton* bouton) {
    QTest::mouseClick(bouton, Qt::LeftButton);
}

} // namespace

class TestAnimation : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dossier_;
    std::unique_ptr<Ciel990> f_;
    QList<Invite> invites_;
    QString reponse_; // the answer typed; empty: the default answer
    // The question before a save; none: the answer is no.
    std::function<bool(const QString&, const QString&)> confirmer_;

    // Stops whatever runs: two clicks bring any state to 0 or to a single last frame.
    void arreter() {
        auto& m = f_->RafraichissementCentral();
        if (m.EtatAnimation() == 1) m.CliquerAnimation(); // the click that stops
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));
    }

  private slots:
    void init() {
        dossier_ = essai::DossierTravail();
        invites_.clear();
        reponse_.clear();
        confirmer_ = nullptr;
        kalven::Dialogues d;
        d.Demander = [this](const QString& titre, const QString& texte, const QString& defaut,
                            QPoint position) {
            invites_ << Invite{titre, texte, defaut, position};
            return reponse_.isNull() ? defaut : reponse_;
        };
        d.Confirmer = [this](const QString& titre, const QString& texte) {
            return confirmer_ && confirmer_(titre, texte);
        };
        f_ = essai::FenetreDemarree(dossier_->path(), essai::HorlogeEssai(), std::move(d));
    }
    void cleanup() {
        f_.reset();
        dossier_.reset();
    }

    void pasSaisi_data() {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<double>("pas");
        QTest::newRow("un jour") << "24" << 24.0;
        QTest::newRow("six minutes") << "6/60" << 0.1;
        QTest::newRow("une minute") << "1/60" << 1.0 / 60;
        QTest::newRow("en arrière") << "-1" << -1.0;
        QTest::newRow("blancs") << " 1 / 4 " << 0.25;
        QTest::newRow("décimale") << "1.5 h" << 1.5;
        QTest::newRow("virgule") << "1,5" << 1.0;
        QTest::newRow("deux barres") << "2/3/4" << 2.0 / 3;
        QTest::newRow("vide") << "" << 0.0;
        QTest::newRow("texte") << "abc" << 0.0;
        QTest::newRow("dénominateur nul") << "1/0" << 0.0;
        QTest::newRow("zéro sur zéro") << "0/0" << 0.0;
        QTest::newRow("dénominateur vide") << "3/" << 0.0;
        QTest::newRow("numérateur vide") << "/5" << 0.0;
    }
    void pasSaisi() {
        QFETCH(QString, reponse);
        QFETCH(double, pas);
        QCOMPARE(kalven::PasSaisi(reponse), pas);
    }

    // The two prompts: title, text, default answer and place on the screen.
    void invites_data() {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("defaut");
        QTest::addColumn<QPointF>("twips");
        QTest::newRow("animation")
            << "Commande3"
            << QStringLiteral(
                   " Entrez le pas d'animation en heures ? \n(pour 1 minute, tapez : 1/60)")
            << "24" << QPointF(8300, 1800);
        QTest::newRow("rotation") << "Commande12"
                                  << QStringLiteral(" Entrez le pas de rotation en heures ?")
                                  << "6/60" << QPointF(6700, 2400);
    }
    void invites() {
        QFETCH(QString, bouton);
        QFETCH(QString, texte);
        QFETCH(QString, defaut);
        QFETCH(QPointF, twips);
        Cliquer(f_->findChild<QPushButton*>(bouton));
        QCOMPARE(invites_.size(), 1);
        QCOMPARE(invites_[0].titre, kalven::TitreApplication());
        QCOMPARE(invites_[0].texte, texte);
        QCOMPARE(invites_[0].defaut, defaut);
        const QPoint attendu = f_->screen()->geometry().topLeft() +
                               QPoint(f_->Pixels(twips.x()), f_->Pixels(twips.y()));
        QCOMPARE(invites_[0].position, attendu);
        QCOMPARE(f_->RafraichissementCentral().EtatAnimation(), 1);
        arreter();
    }

    // A cancelled prompt, a zero step or one that is no number cancels the command: state 0,
    // nothing drawn.
    void pasNul_data() {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QString>("reponse");
        QTest::newRow("animation annulée") << "Commande3"
                                           << "";
        QTest::newRow("animation à zéro") << "Commande3"
                                          << "0";
        QTest::newRow("rotation annulée") << "Commande12"
                                          << "";
        QTest::newRow("rotation divisée par zéro") << "Commande12"
                                                   << "1/0";
        QTest::newRow("rotation 0/0") << "Commande12"
                                      << "0/0";
    }
    void pasNul() {
        QFETCH(QString, bouton);
        QFETCH(QString, reponse);
        reponse_ = reponse.isNull() ? QStringLiteral("") : reponse; // typed, even if empty
        const int avant = f_->CadresDessines();
        Cliquer(f_->findChild<QPushButton*>(bouton));
        QCOMPARE(invites_.size(), 1);
        QCOMPARE(f_->RafraichissementCentral().EtatAnimation(), 0);
        QCOMPARE(f_->RafraichissementCentral().RotationEnCours(), 0);
        QCOMPARE(f_->CadresDessines(), avant);
        QVERIFY(!f_->CadreProgramme());
        // The next click asks again.
        reponse_ = QString();
        Cliquer(f_->findChild<QPushButton*>(bouton));
        QCOMPARE(invites_.size(), 2);
        QCOMPARE(f_->RafraichissementCentral().EtatAnimation(), 1);
        arreter();
    }

    // The real input box: the prompt, the default answer, its place; Cancel gives nothing.
    void boiteDeSaisie_data() {
        QTest::addColumn<bool>("accepter");
        QTest::addColumn<int>("etat");
        QTest::newRow("OK") << true << 1;
        QTest::newRow("Annuler") << false << 0;
    }
    void boiteDeSaisie() {
        QFETCH(bool, accepter);
        QFETCH(int, etat);
        auto fenetre = essai::FenetreDemarree(dossier_->path());
        QString titre, texte, valeur;
        QPoint position;
        QTimer::singleShot(0, this, [&] {
            auto* boite = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!boite) return;
            titre = boite->windowTitle();
            texte = boite->labelText();
            valeur = boite->textValue();
            position = boite->pos();
            if (accepter)
                boite->accept();
            else
                boite->reject();
        });
        Cliquer(fenetre->Commande12);
        QCOMPARE(titre, kalven::TitreApplication());
        QCOMPARE(texte, kalven::InviteRotation);
        QCOMPARE(valeur, QStringLiteral("6/60"));
        QCOMPARE(position, fenetre->screen()->geometry().topLeft() +
                               QPoint(fenetre->Pixels(6700), fenetre->Pixels(2400)));
        QCOMPARE(fenetre->RafraichissementCentral().EtatAnimation(), etat);
        if (accepter) QCOMPARE(fenetre->RafraichissementCentral().PasAnimation(), 0.1);
        fenetre->RafraichissementCentral().CliquerAnimation(); // the click that stops
        QVERIFY(essai::Attendre([&] { return !fenetre->CadreProgramme(); }));
    }

    // "Rotation" with "6/60": each frame turns the globe 1.5 degrees and moves the time 6
    // minutes on; the sundial is held off while it runs.
    void rotation() {
        f_->Coche(kalven::Interrupteur::Continents)->setChecked(false);
        Cliquer(f_->Commande12);
        QVERIFY(f_->Coche(kalven::Interrupteur::Continents)->isChecked());
        QCOMPARE(f_->RafraichissementCentral().PasAnimation(), 0.1);
        QCOMPARE(f_->RafraichissementCentral().PasRotation(), 1.5);
        const int debut = f_->CadresDessines() - 1; // the frame the click drew
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() - debut >= 6; }));
        // Between two frames: n drawn, each followed by its step.
        const int n = f_->CadresDessines() - debut;
        QCOMPARE(f_->RafraichissementCentral().Lambda(), 1.5 * n);
        QVERIFY(std::abs(f_->RafraichissementCentral().Ephem().HeureDecimale -
                         (0.1 * (n - 1) + 5.0 / 60)) < 1e-9);
        QCOMPARE(f_->RafraichissementCentral().RotationEnCours(), 1);
        QVERIFY2(f_->windowTitle().startsWith(
                     QStringLiteral("Le globe Terrestre,       Centre de Projection :  43 ° , ")),
                 qPrintable(f_->windowTitle()));
        QCOMPARE(f_->Liste2->count(), 0);

        // Stopped by a second click: the globe comes back to the bars' centre.
        Cliquer(f_->Commande12);
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));
        QCOMPARE(f_->RafraichissementCentral().RotationEnCours(), 0);
        QCOMPARE(f_->RafraichissementCentral().Lambda(), 0.0);
        QCOMPARE(f_->Liste2->count(), 7);
        QCOMPARE(f_->cursor().shape(), Qt::ArrowCursor);
    }

    // "Animation" with "24": one day per frame at the same hour, the trails of "Rétrogr" drawn
    // and emptied when an animation starts; with another step there is no trail.
    void animationJournaliere() {
        // "Rétrogr" sets noon, when the Sun, Venus and Mercury stand on the near side. Nothing
        // else on the picture in pure yellow.
        f_->Coche(kalven::Interrupteur::Lignes)->setChecked(false);
        f_->Coche(kalven::Interrupteur::Zodiaque)->setChecked(false);
        f_->Coche(kalven::Interrupteur::Retrogr)->setChecked(true);
        Cliquer(f_->Commande3);
        QCOMPARE(f_->RafraichissementCentral().PasAnimation(), 24.0);
        QCOMPARE(f_->RafraichissementCentral().PasRotation(), 0.0);
        const int debut = f_->CadresDessines() - 1;
        const int unCadre = CompterJaunes(essai::ImageDe(*f_));
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() - debut >= 12; }));
        const int n = f_->CadresDessines() - debut;
        QCOMPARE(f_->RafraichissementCentral().Ephem().HeureDecimale, 24.0 * (n - 1) + 12);
        QCOMPARE(f_->RafraichissementCentral().Lambda(), 0.0);
        const int traces = CompterJaunes(essai::ImageDe(*f_));
        QVERIFY2(traces >= unCadre + 6,
                 qPrintable(QStringLiteral("%1 %2").arg(unCadre).arg(traces)));
        arreter();
        // The still picture after the stop draws no trail.
        QCOMPARE(CompterJaunes(essai::ImageDe(*f_)), 0);

        // A new animation starts with empty trails.
        Cliquer(f_->Commande3); // state 3: reset at the next refresh
        QCOMPARE(f_->RafraichissementCentral().EtatAnimation(), 0);
        Cliquer(f_->Commande3);
        QCOMPARE(f_->RafraichissementCentral().EtatAnimation(), 1);
        QCOMPARE(CompterJaunes(essai::ImageDe(*f_)), unCadre);
        arreter();

        // Every 12 hours: no trail.
        reponse_ = QStringLiteral("12");
        Cliquer(f_->Commande3);
        QCOMPARE(f_->RafraichissementCentral().EtatAnimation(), 0);
        Cliquer(f_->Commande3);
        QCOMPARE(f_->RafraichissementCentral().PasAnimation(), 12.0);
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() - debut >= n + 12; }));
        QCOMPARE(CompterJaunes(essai::ImageDe(*f_)), 0);
    }

    // While an animation runs, every panel text is on its control as the last frame left it,
    // among them those only frames write: the date of the view and of the picture, the frame
    // rate every 20 frames, and the title.
    void panneauMontrePendantLAnimation() {
        const QString dateAuDepart = f_->Etiquette5->text();
        Cliquer(f_->Commande3);
        auto& m = f_->RafraichissementCentral();
        QCOMPARE(m.EtatAnimation(), 1);
        const int debut = f_->CadresDessines();
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() - debut >= 23; }, 30000));
        QCOMPARE(m.EtatAnimation(), 1);

        const kalven::Panneau& p = m.PanneauActuel();
        for (const kalven::DefinitionTexte& d : kalven::TextesPanneau) {
            const QString nom = QString::fromLatin1(d.controle.data(), d.controle.size());
            QWidget* w = f_->findChild<QWidget*>(nom);
            QVERIFY2(w, qPrintable(nom));
            const QString attendu = QString::fromStdString(p[d.texte]);
            if (auto* e = qobject_cast<QLabel*>(w))
                QCOMPARE(e->text(), attendu);
            else
                QCOMPARE(qobject_cast<QLineEdit*>(w)->text(), attendu);
        }

        // The frames wrote them: the rate, the date that moved on, the picture's date-time at
        // the same minute, the title ending with that date.
        QVERIFY2(f_->Etiquette28->text().endsWith(QStringLiteral("/s")),
                 qPrintable(f_->Etiquette28->text()));
        const QString date = f_->Etiquette5->text();
        QVERIFY2(date != dateAuDepart, qPrintable(date));
        const auto sansEspaces = [](QString t) { return t.remove(QLatin1Char(' ')); };
        QVERIFY2(sansEspaces(f_->Texte7->text()).startsWith(sansEspaces(date)),
                 qPrintable(f_->Texte7->text() + QStringLiteral(" | ") + date));
        QVERIFY2(f_->windowTitle().startsWith(QStringLiteral("Le globe Terrestre")) &&
                     f_->windowTitle().endsWith(QStringLiteral(" Le : ") + date),
                 qPrintable(f_->windowTitle()));
        arreter();
    }

    // The frames repaint only what they changed: what the screen shows after frames of a day
    // each, with and without "Nuit", is what a repaint of the whole window shows.
    void ecranCommeUnRepeintComplet() {
        const auto ecran = [&] { return f_->screen()->grabWindow(f_->winId()).toImage(); };
        const auto complet = [&] { return f_->grab().toImage(); };
        Cliquer(f_->Commande3);
        QCOMPARE(f_->RafraichissementCentral().PasAnimation(), 24.0);
        for (bool nuit : {false, true}) {
            f_->Coche(kalven::Interrupteur::Nuit)->setChecked(nuit);
            const int debut = f_->CadresDessines();
            QVERIFY(essai::Attendre([&] { return f_->CadresDessines() - debut >= 8; }, 30000));
            f_->Pause(Qt::LeftButton);
            // The frame under way and its paint are over.
            QTest::qWait(100);
            QCoreApplication::processEvents();
            const QImage vu = ecran(), attendu = complet();
            QCOMPARE(vu.size(), attendu.size());
            int differents = 0;
            for (int y = 0; y < vu.height(); ++y)
                for (int x = 0; x < vu.width(); ++x)
                    differents += vu.pixel(x, y) != attendu.pixel(x, y);
            QCOMPARE(differents, 0);
            f_->Pause(Qt::RightButton);
        }
        arreter();
    }

    // Repeated clicks: 1 asks and starts, 2 refreshes once and the animation stops after one
    // more frame, 3 makes the next refresh reset the state and draw once, 4 asks again.
    void etats_data() {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<int>("invitesParDepart");
        QTest::newRow("Animation") << "Commande3" << 1;
        QTest::newRow("Rotation") << "Commande12" << 1;
        QTest::newRow("Auto") << "Commande21" << 0;
    }
    void etats() {
        QFETCH(QString, bouton);
        QFETCH(int, invitesParDepart);
        auto* b = f_->findChild<QPushButton*>(bouton);
        auto& m = f_->RafraichissementCentral();

        Cliquer(b);
        QCOMPARE(m.EtatAnimation(), 1);
        QCOMPARE(invites_.size(), invitesParDepart);
        const int debut = f_->CadresDessines();
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() >= debut + 3; }));
        QVERIFY(f_->CadreProgramme());

        int avant = f_->CadresDessines();
        Cliquer(b);
        QCOMPARE(m.EtatAnimation(), 2);
        QCOMPARE(f_->CadresDessines(), avant + 1);
        QCOMPARE(f_->Liste2->count(), 7);
        QVERIFY(f_->CadreProgramme()); // the one more frame
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));
        QCOMPARE(f_->CadresDessines(), avant + 2);
        QTest::qWait(50);
        QCOMPARE(f_->CadresDessines(), avant + 2);
        QCOMPARE(m.RotationEnCours(), 0);

        avant = f_->CadresDessines();
        Cliquer(b);
        QCOMPARE(m.EtatAnimation(), 0);
        QCOMPARE(f_->CadresDessines(), avant + 1);
        QVERIFY(!f_->CadreProgramme());
        QCOMPARE(invites_.size(), invitesParDepart);

        Cliquer(b);
        QCOMPARE(m.EtatAnimation(), 1);
        QCOMPARE(invites_.size(), 2 * invitesParDepart);
        QVERIFY(f_->CadreProgramme());
        arreter();
    }

    // "Auto": preset view, full screen, a rotation of 1.875 degrees per 7.5 minutes; stopped,
    // its fly-over moves the latitude one degree at each of its last two refreshes.
    void tourAutomatique() {
        f_->Coche(kalven::Interrupteur::Plus)->setChecked(true);
        f_->Coche(kalven::Interrupteur::Retrogr)->setChecked(true);
        f_->DefilementV3->setValue(10);
        Cliquer(f_->Commande21);
        auto& m = f_->RafraichissementCentral();
        QCOMPARE(m.EtatAnimation(), 1);
        QVERIFY(invites_.isEmpty());
        QCOMPARE(m.PasAnimation(), 0.125);
        QCOMPARE(m.PasRotation(), 1.875);
        // "Survol" has switched "Rétrogr" off, which sets 12:01 after the 11 of the tour.
        QCOMPARE(f_->Texte4->text(), QStringLiteral("12"));
        QCOMPARE(f_->Texte5->text(), QStringLiteral("1"));
        QVERIFY(!f_->Coche(kalven::Interrupteur::Lignes)->isChecked());
        QVERIFY(f_->Coche(kalven::Interrupteur::Survol)->isChecked());
        QVERIFY(!f_->Coche(kalven::Interrupteur::Retrogr)->isChecked());
        QVERIFY(f_->Coche(kalven::Interrupteur::Continents)->isChecked());
        QVERIFY(!f_->Coche(kalven::Interrupteur::Plus)->isChecked());
        QVERIFY(f_->Coche(kalven::Interrupteur::Principales)->isChecked());
        QCOMPARE(f_->DefilementV1->value(), 13);
        QCOMPARE(f_->DefilementH1->value(), -2);
        QCOMPARE(f_->DefilementV3->value(), -43);
        QVERIFY(f_->Etiquette27->isVisible());
        QCOMPARE(f_->RectangleTwips(f_->Image1).width(), 2 * f_->LargeurImage0);
        const int debut = f_->CadresDessines() - 1;
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() - debut >= 4; }));
        const int n = f_->CadresDessines() - debut;
        QCOMPARE(m.Lambda(), 2 + 1.875 * n);
        QCOMPARE(m.RotationEnCours(), 1);

        Cliquer(f_->Commande21);
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));
        QCOMPARE(m.EtatAnimation(), 2);
        QCOMPARE(m.RotationEnCours(), 0);
        QCOMPARE(f_->DefilementV3->value(), -41);
        QCOMPARE(f_->Etiquette4->text(), QStringLiteral("41°"));
    }

    // A rotation stopped by "Animation" keeps the sundial off to its last frame.
    void rotationArreteeParAnimation() {
        Cliquer(f_->Commande12);
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() >= 3; }));
        Cliquer(f_->Commande3);
        QCOMPARE(f_->RafraichissementCentral().EtatAnimation(), 2);
        QCOMPARE(f_->RafraichissementCentral().RotationEnCours(), 1);
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));
        QCOMPARE(f_->RafraichissementCentral().RotationEnCours(), 0);
    }

    // "Animation" after a "Rotation" or an "Auto" has run and stopped: only the time runs,
    // the globe does not turn any more.
    void animationApresRotation_data() {
        QTest::addColumn<QString>("bouton");
        QTest::newRow("après Rotation") << "Commande12";
        QTest::newRow("après Auto") << "Commande21";
    }
    void animationApresRotation() {
        QFETCH(QString, bouton);
        auto* b = f_->findChild<QPushButton*>(bouton);
        auto& m = f_->RafraichissementCentral();
        Cliquer(b);
        QVERIFY(m.PasRotation() != 0);
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() >= 3; }));
        Cliquer(b); // stops it after one more frame
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));
        QCOMPARE(m.EtatAnimation(), 2);

        Cliquer(f_->Commande3); // state 3: the refresh brings it back to 0
        QCOMPARE(m.EtatAnimation(), 0);
        Cliquer(f_->Commande3); // a new animation, one day per frame (the default answer)
        QCOMPARE(m.EtatAnimation(), 1);
        QCOMPARE(m.PasAnimation(), 24.0);
        QCOMPARE(m.PasRotation(), 0.0);
        const double lambda = m.Lambda();
        const int debut = f_->CadresDessines();
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() >= debut + 3; }));
        QCOMPARE(m.Lambda(), lambda);
        arreter();
    }

    // A left press on "Pause" holds the animation without using the processor; a stop
    // clicked meanwhile draws its refresh at once and its last frame when the pause ends.
    void pauseDUneAnimation() {
        Cliquer(f_->Commande3);
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() >= 4; }));
        QTest::mousePress(f_->Commande13, Qt::LeftButton);
        QTest::mouseRelease(f_->Commande13, Qt::LeftButton);
        QVERIFY(f_->EnPause());
        QCOMPARE(f_->Commande13->text(), QString());
        const int tenu = f_->CadresDessines();
        const double processeur = TempsProcesseur();
        QElapsedTimer horloge;
        horloge.start();
        QTest::qWait(400);
        const double utilise = TempsProcesseur() - processeur;
        QCOMPARE(f_->CadresDessines(), tenu);
        QVERIFY2(utilise < 0.25 * horloge.elapsed() / 1000.0, qPrintable(QString::number(utilise)));

        Cliquer(f_->Commande3);
        QCOMPARE(f_->RafraichissementCentral().EtatAnimation(), 2);
        QCOMPARE(f_->CadresDessines(), tenu + 1);
        QTest::qWait(50);
        QCOMPARE(f_->CadresDessines(), tenu + 1);
        QVERIFY(f_->CadreProgramme());

        QTest::mousePress(f_->Commande13, Qt::RightButton);
        QVERIFY(!f_->EnPause());
        QCOMPARE(f_->Commande13->text(), QStringLiteral("Pause"));
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));
        QCOMPARE(f_->CadresDessines(), tenu + 2);
    }

    // While the program's question box is open, no frame is drawn.
    void boiteOuverteSansCadre() {
        Cliquer(f_->Commande3);
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() >= 3; }));
        int pendant = -1, debut = 0;
        confirmer_ = [&](const QString&, const QString&) {
            debut = f_->CadresDessines();
            QTest::qWait(150);
            pendant = f_->CadresDessines() - debut;
            return false;
        };
        QTest::mouseClick(f_->Etiquette8, Qt::LeftButton);
        QCOMPARE(pendant, 0);
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() >= debut + 3; }));
        arreter();
    }
};

QTEST_MAIN(TestAnimation)
#include "test_animation.moc"
