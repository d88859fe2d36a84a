// The design table as the window makes it: every row gives one control of that name, where
// the row places it and as it shows it at start; the scale and the resize rule beside it.
#include "fenetre_essai.h"

#include "ui/disposition.h"

#include <set>
#include <string_view>

using kalven::Disposition;
using kalven::ElementDessin;

class TestDisposition : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dossier_;
    std::unique_ptr<kalven::Ciel990> f_;

  private slots:
    void initTestCase() {
        dossier_ = essai::DossierTravail();
        f_ = essai::FenetreDemarree(dossier_->path());
    }
    void cleanupTestCase() {
        f_.reset();
        dossier_.reset();
    }

    // One control per row, under its name, in its parent, at its place, shown or hidden.
    void chaqueLigneFaitSonControle() {
        std::set<std::string_view> noms;
        const double s = f_->Echelle();
        for (const ElementDessin& e : Disposition) {
            QVERIFY2(noms.insert(e.nom).second, e.nom);
            const auto trouves = f_->findChildren<QWidget*>(QString::fromLatin1(e.nom));
            QVERIFY2(trouves.size() == 1, e.nom);
            QWidget* w = trouves.front();
            QCOMPARE(w->parentWidget(), e.dansImage ? static_cast<QWidget*>(f_->Image1) : f_.get());
            QCOMPARE(w->isVisible(), !(e.options & kalven::Cachee));
            // Image1 and Texte7 follow the resize rule; auto-size labels take their text's
            // width and Etiquette16 is moved by every refresh.
            const std::string_view nom = e.nom;
            if (nom == "Image1" || nom == "Texte7" || nom == "Etiquette16") continue;
            QVERIFY2(w->x() == qRound(e.rectangle.gauche * s), e.nom);
            QVERIFY2(w->y() == qRound(e.rectangle.haut * s), e.nom);
            QVERIFY2(w->height() == std::max(qRound(e.rectangle.hauteur * s), 1), e.nom);
            if (!(e.options & kalven::TailleAuto))
                QVERIFY2(w->width() == std::max(qRound(e.rectangle.largeur * s), 1), e.nom);
            if (e.police)
                QVERIFY2(w->font().pixelSize() == qRound(e.police->points * 20 * s), e.nom);
            if (auto* c = qobject_cast<QCheckBox*>(w)) {
                QCOMPARE(c->isChecked(), bool(e.options & kalven::Cochee));
                QCOMPARE(c->text(), QString::fromUtf8(e.texte));
            }
        }
        QCOMPARE(kalven::Rang("Image1"), std::size_t(0));
        QCOMPARE(std::string_view(Disposition[kalven::Rang("Coche9")].nom), "Coche9");
    }

    // Normal state: Image1 2400 twips higher and Texte7 53 units in; maximized: the design's
    // places; minimized: nothing moves.
    void regleDeRedimensionnement() {
        QVERIFY(!kalven::RegleRedimensionnement(true, false));
        QVERIFY(!kalven::RegleRedimensionnement(true, true));
        const auto normale = kalven::RegleRedimensionnement(false, true);
        QVERIFY(normale);
        QCOMPARE(normale->HautImage1, -1800.0);
        QCOMPARE(normale->GaucheTexte7, 53.0);
        const auto agrandie = kalven::RegleRedimensionnement(false, false);
        QVERIFY(agrandie);
        QCOMPARE(agrandie->HautImage1, 600.0);
        QCOMPARE(agrandie->GaucheTexte7, 0.0);
    }

    // The design fills the client area in one direction; an empty area keeps a usable scale.
    void echelle() {
        QCOMPARE(kalven::EchellePour(QSize(1209, 2000)), 0.1);
        QCOMPARE(kalven::EchellePour(QSize(24180, 8655)), 1.0);
        QCOMPARE(kalven::EchellePour(QSize(0, 600)), 1.0 / 15);
        QCOMPARE(kalven::EchellePour(QSize(-5, -5)), 1.0 / 15);
        QCOMPARE(kalven::PixelsA(8055, 0.1), 806); // 805.5, away from zero
        QCOMPARE(kalven::TwipsA(806, 0.1), 8060.0);
    }
};

QTEST_MAIN(TestDisposition)
#include "test_disposition.moc"
