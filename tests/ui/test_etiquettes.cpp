// The window's labels under the mouse and at their width: a click is a left press and a release
// both inside the label, and a framed auto-size label keeps two pixels between its text and its
// right frame.
#include "fenetre_essai.h"

#include "ui/composants.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>

using kalven::Ciel990;
using kalven::Etiquette;

class TestEtiquettes : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dossier_;
    std::unique_ptr<Ciel990> f_;
    int questions_ = 0;

    Etiquette* Nommee(const char* nom) {
        return f_->findChild<Etiquette*>(QString::fromLatin1(nom));
    }

  private slots:
    void init() {
        dossier_ = essai::DossierTravail();
        questions_ = 0;
        kalven::Dialogues d;
        d.Confirmer = [this](const QString&, const QString&) {
            ++questions_;
            return false; // the user thinks better of it
        };
        d.Avertir = [](const QString&, const QString&) {};
        f_ = essai::FenetreDemarree(dossier_->path(), essai::HorlogeEssai(), std::move(d));
    }
    void cleanup() {
        f_.reset();
        dossier_.reset();
    }

    // The zoom read-out, the date of the situation and the node's date: one pixel of frame on
    // each side, the text from the left frame, two pixels after it before the right frame.
    void lesEtiquettesEncadreesGardentDeuxPixelsApresLeTexte() {
        for (const char* nom : {"Etiquette1", "Etiquette5", "Etiquette21"}) {
            Etiquette* e = Nommee(nom);
            QVERIFY2(e, nom);
            QCOMPARE(e->frameShape(), QFrame::Box);
            QCOMPARE(e->frameWidth(), 1);
            for (const QString& texte :
                 {e->text(), QStringLiteral("1.5"), QStringLiteral("05 / 03 / 2024 à : 07 h 04 mn "),
                  QStringLiteral("W")}) {
                e->setText(texte);
                const int avance = e->fontMetrics().horizontalAdvance(texte);
                const int apres = e->width() - e->frameWidth() - (e->frameWidth() + avance);
                QVERIFY2(apres == 2, qPrintable(QString::fromLatin1(nom) + " « " + texte +
                                                 " » : " + QString::number(apres)));
            }
        }
    }

    // A left press released outside the label is no click: the save asks nothing, the list
    // stays hidden, the read-outs keep their values. Released inside, it is one.
    void unClicEstUnAppuiEtUnRelacheDansLEtiquette() {
        for (const char* nom :
             {"Etiquette8", "Etiquette9", "Etiquette1", "Etiquette3", "Etiquette4", "Etiquette11"}) {
            Etiquette* e = Nommee(nom);
            QVERIFY2(e, nom);
            QSignalSpy clics(e, &Etiquette::clique);
            QListWidget* liste5 = f_->findChild<QListWidget*>(QStringLiteral("Liste5"));
            QVERIFY(liste5);
            liste5->hide();
            const QPoint dedans = e->rect().center();
            const QPoint dehors[] = {{e->width() + 3, dedans.y()},
                                     {dedans.x(), -4},
                                     {-2, dedans.y()},
                                     {dedans.x(), e->height()}};
            for (const QPoint ailleurs : dehors) {
                QTest::mousePress(e, Qt::LeftButton, {}, dedans);
                QTest::mouseRelease(e, Qt::LeftButton, {}, ailleurs);
            }
            QVERIFY2(clics.count() == 0, nom);
            // A right press released inside is no click either.
            QTest::mousePress(e, Qt::RightButton, {}, dedans);
            QTest::mouseRelease(e, Qt::RightButton, {}, dedans);
            QVERIFY2(clics.count() == 0, nom);
            if (std::string_view(nom) == "Etiquette8") QCOMPARE(questions_, 0);
            QVERIFY2(liste5->isHidden(), nom);

            QTest::mousePress(e, Qt::LeftButton, {}, dedans);
            QTest::mouseRelease(e, Qt::LeftButton, {}, dedans);
            QVERIFY2(clics.count() == 1, nom);
            if (std::string_view(nom) == "Etiquette9") QVERIFY(!liste5->isHidden());
        }
        QCOMPARE(questions_, 1);
        QVERIFY(!QFile::exists(dossier_->filePath(QStringLiteral("situat2"))));
    }
};

QTEST_MAIN(TestEtiquettes)
#include "test_etiquettes.moc"
