// The place search by a city's name: when no line of the places list begins with the text, the
// world's list names the city, the globe centres on it and the box shows its legal time; without
// the world's list the search says what it said before.
#include "fenetre_essai.h"

#include <QtTest>

#include <memory>

using kalven::Ciel990;

class TestRechercheVilles : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dossier_;
    std::unique_ptr<Ciel990> f_;

    // A window reading the world's list from `liste` (empty: the one installed).
    void Demarrer(const QByteArray& liste) {
        if (liste.isEmpty())
            qunsetenv("KALVEN_VILLES");
        else
            qputenv("KALVEN_VILLES", liste);
        dossier_ = essai::DossierTravail();
        f_ = essai::FenetreDemarree(dossier_->path()); // 00:05 UT on 2023-12-05
        qunsetenv("KALVEN_VILLES");
        f_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    }
    void Chercher(const QString& texte) {
        f_->Texte6->clear();
        f_->Texte6->setFocus();
        QTRY_VERIFY(f_->Texte6->hasFocus());
        // QTest types ASCII only; other texts are put in the box as a paste would.
        bool ascii = true;
        for (const QChar c : texte)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(f_->Texte6, texte);
        else
            f_->Texte6->setText(texte);
        QTest::keyClick(f_->Texte6, Qt::Key_Return);
    }

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void cleanup() {
        f_.reset();
        dossier_.reset();
    }

    void villeParSonNom_data() {
        QTest::addColumn<QString>("recherche");
        QTest::addColumn<QString>("affiche");
        QTest::addColumn<int>("latitude");  // value of DefilementV3: the latitude, south positive
        QTest::addColumn<int>("longitude"); // value of DefilementH1: the longitude, east positive
        // 43.60° N 1.44° E; 00:05 UT is 01:05 in winter in France.
        QTest::newRow("Toulouse") << "Toulouse"
                                  << "Toulouse (FR) 01:05 CET" << -44 << 1;
        QTest::newRow("sans accent ni trait")
            << "saint etienne" << QString::fromUtf8("Saint-Étienne (FR) 01:05 CET") << -45 << 4;
        QTest::newRow("exonyme") << QString::fromUtf8("Pékin") << "Beijing (CN) 08:05 CST" << -40
                                 << 116;
        // The day before in Texas, six hours behind.
        QTest::newRow("pays") << "Paris, US"
                              << "Paris (US) 18:05 CST" << -34 << -96;
        // The southern summer: half an hour past a whole zone, plus one.
        QTest::newRow("Adelaide") << "adelaide"
                                  << "Adelaide (AU) 10:35 ACDT" << 35 << 139;
    }
    void villeParSonNom() {
        QFETCH(QString, recherche);
        QFETCH(QString, affiche);
        QFETCH(int, latitude);
        QFETCH(int, longitude);
        Demarrer({});
        f_->DefilementV2->setValue(7);
        const int avant = f_->CadresDessines();
        Chercher(recherche);
        QCOMPARE(f_->Texte6->text(), affiche);
        QTRY_COMPARE(f_->CadresDessines(), avant + 1);
        // Still there once the refresh has drawn the globe.
        QCOMPARE(f_->Texte6->text(), affiche);
        QCOMPARE(f_->DefilementV3->value(), latitude);
        QCOMPARE(f_->DefilementH1->value(), longitude);
        QCOMPARE(f_->DefilementV2->value(), 0);
    }

    // A line of the places list still comes first: "43.02" is Dun's line, not a city.
    void laListeDesLieuxDAbord() {
        Demarrer({});
        f_->Coche(kalven::Interrupteur::Principales)->setChecked(true);
        f_->DefilementV3->setValue(-20);
        f_->DefilementH1->setValue(30);
        Chercher(QStringLiteral("43.02"));
        QVERIFY2(f_->Texte6->text().startsWith(QStringLiteral("43.02 : ")),
                 qPrintable(f_->Texte6->text()));
        QTRY_COMPARE(f_->DefilementH1->value(), 2);
        QCOMPARE(f_->DefilementV3->value(), -43);
    }

    // A name found nowhere, or any name without the world's list: today's message, no redraw.
    void nomInconnu_data() {
        QTest::addColumn<QByteArray>("liste");
        QTest::addColumn<QString>("recherche");
        QTest::newRow("inconnu") << QByteArray() << "Xyzzyville";
        QTest::newRow("sans la liste") << QByteArray("/nonexistent/cities15000.txt") << "Toulouse";
        QTest::newRow("liste illisible")
            << QByteArray(KALVEN_SOURCE_DIR "/data") << "Toulouse"; // a folder, not a file
    }
    void nomInconnu() {
        QFETCH(QByteArray, liste);
        QFETCH(QString, recherche);
        Demarrer(liste);
        f_->DefilementV3->setValue(-20);
        f_->DefilementH1->setValue(30);
        const int avant = f_->CadresDessines();
        Chercher(recherche);
        QCOMPARE(f_->Texte6->text(), QStringLiteral("! ") + recherche.toLower() +
                                         QStringLiteral(" n'est pas dans ce fichier"));
        QTest::qWait(50);
        QCOMPARE(f_->CadresDessines(), avant);
        QCOMPARE(f_->DefilementV3->value(), -20);
        QCOMPARE(f_->DefilementH1->value(), 30);
    }
};

QTEST_MAIN(TestRechercheVilles)
#include "test_recherche_villes.moc"
