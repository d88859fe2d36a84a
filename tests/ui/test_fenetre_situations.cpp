// Saving, listing and restoring situations from the window: the question before a save, the
// record appended to "situat2", the list of saved lines and a click that puts one back.
#include "fenetre_essai.h"

#include "astro/format.h"

#include <QMessageBox>
#include <QPushButton>

#include <csignal>
#include <sys/resource.h>

using kalven::Ciel990;

namespace {

struct Reponses {
    bool reponse = true;
    QStringList titres, questions, avertissements;
};

// The question box answers `reponses.reponse`; what the boxes would have shown is kept.
kalven::Dialogues Repondre(Reponses& reponses) {
    kalven::Dialogues d;
    d.Confirmer = [&reponses](const QString& titre, const QString& texte) {
        reponses.titres << titre;
        reponses.questions << texte;
        return reponses.reponse;
    };
    d.Avertir = [&reponses](const QString& titre, const QString& texte) {
        reponses.titres << titre;
        reponses.avertissements << texte;
    };
    return d;
}

QByteArray Contenu(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSituations : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dossier_;
    std::unique_ptr<Ciel990> f_;
    Reponses reponses_;

  private slots:
    void init() {
        dossier_ = essai::DossierTravail();
        reponses_ = Reponses{};
        f_ = essai::FenetreDemarree(dossier_->path(), essai::HorlogeEssai(), Repondre(reponses_));
    }
    void cleanup() {
        f_.reset();
        dossier_.reset();
    }

    // Save with a click on "Enregistrer", list with a click on "Situations", change everything,
    // click the line: the boxes and the bars come back and the refresh draws that situation.
    void enregistrerListerRestaurer_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("latitude");
        QTest::addColumn<int>("longitude");
        QTest::addColumn<QString>("resume");
        QTest::addColumn<QString>("ligne");
        const QString debut = QStringLiteral(" Enregistrer cette situation ?\n Jour = 5\n Mois = "
                                             "12\n Année = 2023\n Heure = 0\n Minut = 5\n\n");
        QTest::newRow("12.5, 43 N 2 W")
            << 125 << -43 << -2 << debut + " Grs = 12.5\n\n Phi = 43\n Lambda = 2"
            << "05/12/2023/00/05/12.50/ 43/ 002";
        QTest::newRow("0.1, 43 S 2 E")
            << 1 << 43 << 2 << debut + " Grs = 0.1\n\n Phi = -43\n Lambda = -2"
            << "05/12/2023/00/05/00.10/- 43/- 002";
        QTest::newRow("au-delà du pôle")
            << 10 << -120 << -150 << debut + " Grs = 1\n\n Phi = 120\n Lambda = 150"
            << "05/12/2023/00/05/01.00/ 120/ 150";
    }
    void enregistrerListerRestaurer() {
        QFETCH(int, zoom);
        QFETCH(int, latitude);
        QFETCH(int, longitude);
        QFETCH(QString, resume);
        QFETCH(QString, ligne);
        f_->DefilementV1->setValue(zoom);
        f_->DefilementV3->setValue(latitude);
        f_->DefilementH1->setValue(longitude);
        f_->Rafraichir();
        const QStringList lignes2 = essai::Lignes(f_->Liste2);

        QTest::mouseClick(f_->Etiquette8, Qt::LeftButton);
        QCOMPARE(reponses_.questions, QStringList{resume});
        QCOMPARE(reponses_.titres, QStringList{kalven::TitreApplication()});
        QVERIFY(reponses_.avertissements.isEmpty());
        QVERIFY(f_->Liste4->isVisible());
        QCOMPARE(f_->Liste4->count(), 0);

        QTest::mouseClick(f_->Etiquette9, Qt::LeftButton);
        QCOMPARE(essai::Lignes(f_->Liste5), QStringList{ligne});
        QVERIFY(f_->Liste5->isVisible());

        // Somewhere else entirely.
        f_->Texte1->setText(QStringLiteral("1"));
        f_->Texte4->setText(QStringLiteral("13"));
        f_->DefilementV1->setValue(40);
        f_->DefilementV3->setValue(-10);
        f_->DefilementH1->setValue(90);
        QCOMPARE(f_->Liste5->count(), 1);

        essai::CliquerLigne(f_->Liste5, 0);
        QVERIFY(essai::Attendre([&] { return f_->Liste5->count() == 0; }));
        const QStringList boites = {f_->Texte1->text(), f_->Texte2->text(), f_->Texte3->text(),
                                    f_->Texte4->text(), f_->Texte5->text()};
        QCOMPARE(boites, (QStringList{"05", "12", "2023", "00", "05"}));
        QCOMPARE(f_->DefilementV1->value(), zoom);
        QCOMPARE(f_->DefilementV3->value(), latitude);
        QCOMPARE(f_->DefilementH1->value(), longitude);
        // The change actions ran, then the refresh.
        QCOMPARE(f_->Etiquette1->text(), QString::fromStdString(kalven::NombreCourt(zoom / 10.0)));
        QCOMPARE(f_->Etiquette4->text(), QString::number(-latitude) + QStringLiteral("°"));
        QCOMPARE(f_->Etiquette3->text(), QString::number(-longitude) + QStringLiteral("°"));
        QCOMPARE(f_->RafraichissementCentral().Phi(), double(-latitude));
        QCOMPARE(f_->RafraichissementCentral().Lambda(), double(-longitude));
        QCOMPARE(essai::Lignes(f_->Liste2), lignes2);
    }

    // A line puts back what the bars can take: a value out of a bar's range is refused and that
    // bar keeps its value, a half goes to the even neighbour, an odd line does no harm.
    void restaurerUneLigne_data() {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("latitude");
        QTest::addColumn<int>("longitude");
        QTest::newRow("zoom trop grand") << "05/12/2023/00/05/90.00/ 50/ 002" << 10 << -50 << -2;
        QTest::newRow("latitude trop grande")
            << "05/12/2023/00/05/02.00/ 400/ 002" << 20 << -43 << -2;
        QTest::newRow("longitude trop grande")
            << "05/12/2023/00/05/02.00/ 50/ 200" << 20 << -50 << 0;
        QTest::newRow("zoom 12.5 vers 12") << "05/12/2023/00/05/01.25/ 50/ 002" << 12 << -50 << -2;
        QTest::newRow("zoom 7.5 vers 8") << "05/12/2023/00/05/00.75/ 50/ 002" << 8 << -50 << -2;
        QTest::newRow("ligne courte") << "court" << 10 << 0 << 0;
        QTest::newRow("ligne vide") << "" << 10 << 0 << 0;
    }
    void restaurerUneLigne() {
        QFETCH(QString, ligne);
        QFETCH(int, zoom);
        QFETCH(int, latitude);
        QFETCH(int, longitude);
        f_->RestaurerLigneSituation(ligne);
        QCOMPARE(f_->DefilementV1->value(), zoom);
        QCOMPARE(f_->DefilementV3->value(), latitude);
        QCOMPARE(f_->DefilementH1->value(), longitude);
        QCOMPARE(f_->RafraichissementCentral().Phi(), double(-latitude));
        QCOMPARE(f_->RafraichissementCentral().Grs(), zoom / 10.0);
        QCOMPARE(f_->Texte1->text(), ligne.left(2));
    }

    void repondreNonNEcritRien() {
        reponses_.reponse = false;
        QVERIFY(f_->Liste4->count() > 0); // the centre line of the last refresh
        f_->EnregistrerSituation();
        QCOMPARE(reponses_.questions.size(), 1);
        QVERIFY(!QFile::exists(f_->CheminSituations()));
        QVERIFY(f_->Liste4->isVisible());
        QCOMPARE(f_->Liste4->count(), 0);
        f_->ChargerSituations();
        QCOMPARE(f_->Liste5->count(), 0);
    }

    void enregistrerDeuxFois() {
        f_->EnregistrerSituation();
        const QByteArray une = Contenu(f_->CheminSituations());
        QVERIFY(une.endsWith('\n'));
        QVERIFY(une.contains(R"("05","12","2023","00","05","01.00"," 43"," 000")"));
        f_->EnregistrerSituation();
        QCOMPARE(Contenu(f_->CheminSituations()), une + une);
        f_->ChargerSituations();
        QCOMPARE(essai::Lignes(f_->Liste5),
                 QStringList(2, QStringLiteral("05/12/2023/00/05/01.00/ 43/ 000")));
        // The next refresh empties the list.
        f_->Rafraichir();
        QCOMPARE(f_->Liste5->count(), 0);
    }

    // The values saved are those of the last refresh: a box typed into since then does not
    // count, the current bars do not either until a refresh reads them.
    void valeursDuDernierRafraichissement() {
        f_->Texte1->setText(QStringLiteral("20"));
        f_->DefilementV3->setValue(-60);
        f_->EnregistrerSituation();
        f_->ChargerSituations();
        QCOMPARE(essai::Lignes(f_->Liste5), QStringList{"05/12/2023/00/05/01.00/ 43/ 000"});
        f_->Rafraichir();
        f_->EnregistrerSituation();
        f_->ChargerSituations();
        QCOMPARE(f_->Liste5->count(), 2);
        QCOMPARE(f_->Liste5->item(1)->text(), QStringLiteral("20/12/2023/00/05/01.00/ 60/ 000"));
    }

    // A save that cannot be written says why and loses nothing already saved.
    void echecSignale() {
        QVERIFY(QDir(dossier_->path()).mkdir(QStringLiteral("situat2")));
        f_->EnregistrerSituation();
        QCOMPARE(reponses_.avertissements.size(), 1);
        const QString prefixe = QStringLiteral("La situation n'a pas été enregistrée : ");
        QVERIFY(reponses_.avertissements[0].startsWith(prefixe));
        QVERIFY(reponses_.avertissements[0].size() > prefixe.size());
        QCOMPARE(reponses_.titres.last(), kalven::TitreApplication());
        f_->ChargerSituations();
        QCOMPARE(f_->Liste5->count(), 0);
    }
    void echecSansPerte() {
        f_->EnregistrerSituation();
        const QByteArray avant = Contenu(f_->CheminSituations());
        QVERIFY(!avant.isEmpty());
        // The file may not grow any more: the next save fails at its write.
        f_->DefilementV1->setValue(50);
        f_->Rafraichir();
        rlimit ancienne{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &ancienne), 0);
        auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = ancienne;
        limite.rlim_cur = static_cast<rlim_t>(avant.size());
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
        f_->EnregistrerSituation();
        setrlimit(RLIMIT_FSIZE, &ancienne);
        std::signal(SIGXFSZ, ancienSignal);
        QCOMPARE(reponses_.avertissements.size(), 1);
        QCOMPARE(Contenu(f_->CheminSituations()), avant);
        f_->ChargerSituations();
        QCOMPARE(essai::Lignes(f_->Liste5), QStringList{"05/12/2023/00/05/01.00/ 43/ 000"});
    }

    // The real question box: titled with the application's title, the summary, "Oui" and
    // "Non"; the warning box likewise.
    void boitesDeDialogue_data() {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<int>("lignes");
        QTest::newRow("oui") << "Oui" << 1;
        QTest::newRow("non") << "Non" << 0;
    }
    void boitesDeDialogue() {
        QFETCH(QString, bouton);
        QFETCH(int, lignes);
        auto fenetre = essai::FenetreDemarree(dossier_->path());
        QString titre, texte;
        QStringList boutons;
        QTimer::singleShot(0, this, [&] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!boite) return;
            titre = boite->windowTitle();
            texte = boite->text();
            for (QAbstractButton* b : boite->buttons()) {
                boutons << b->text();
                if (b->text() == bouton) b->click();
            }
        });
        fenetre->EnregistrerSituation();
        QCOMPARE(titre, kalven::TitreApplication());
        QVERIFY(texte.startsWith(QStringLiteral(" Enregistrer cette situation ?\n Jour = 5\n")));
        boutons.sort();
        QCOMPARE(boutons, (QStringList{"Non", "Oui"}));
        fenetre->ChargerSituations();
        QCOMPARE(fenetre->Liste5->count(), lignes);
    }
    void boiteDAvertissement() {
        kalven::Dialogues oui;
        oui.Confirmer = [](const QString&, const QString&) { return true; };
        auto fenetre = essai::FenetreDemarree(dossier_->path() + QStringLiteral("/disparu"),
                                              essai::HorlogeEssai(), std::move(oui));
        QString titre, texte;
        QTimer::singleShot(0, this, [&] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!boite) return;
            titre = boite->windowTitle();
            texte = boite->text();
            boite->accept();
        });
        fenetre->EnregistrerSituation();
        QCOMPARE(titre, kalven::TitreApplication());
        QVERIFY2(texte.startsWith(QStringLiteral("La situation n'a pas été enregistrée : ")),
                 qPrintable(texte));
        QVERIFY(!QFileInfo::exists(dossier_->path() + QStringLiteral("/disparu")));
    }
};

QTEST_MAIN(TestSituations)
#include "test_fenetre_situations.moc"
