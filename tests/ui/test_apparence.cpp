// How the window looks at the screen's scale: the style's sizes grow with the layout, every
// text the program writes into a box of fixed width shows whole, the coloured buttons show the
// keyboard focus, the boxes are as wide as their title, the second place list covers no line,
// and a working directory without its data files is named on the first picture. The program is
// run by ctest at three screen sizes (the offscreen platform's own, 1080 and 2160 lines).
#include "fenetre_essai.h"

#include "astro/calendrier.h"
#include "astro/ligneephem.h"
#include "astro/lune.h"
#include "store/situations.h"
#include "ui/style.h"

#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>

#include <cmath>
#include <sstream>

using kalven::Ciel990;

namespace {

bool Encre(QColor c) {
    return c.red() + c.green() + c.blue() > 150;
}

// The number of dark pixels (the arrow glyph on the light button) in a rectangle.
int Sombres(const QImage& image, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 170;
    return n;
}

} // namespace

class TestApparence : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dossier_;
    std::unique_ptr<Ciel990> f_;

  private slots:
    void initTestCase() {
        dossier_ = essai::DossierTravail();
        f_ = essai::FenetreDemarree(dossier_->path());
        qInfo("screen %dx%d, %.5f px/twip", f_->screen()->geometry().width(),
              f_->screen()->geometry().height(), f_->Echelle());
    }
    void cleanupTestCase() { f_.reset(); }

    void facteurDuStyle_data() {
        QTest::addColumn<double>("echelle");
        QTest::addColumn<double>("facteur");
        QTest::newRow("petit écran") << 600.0 / 8655 << 1.0;
        QTest::newRow("1080 lignes") << 1080.0 / 8655 << 1.0;
        QTest::newRow("1440 lignes") << 1440.0 / 8655 << 4.0 / 3;
        QTest::newRow("2160 lignes") << 2160.0 / 8655 << 2.0;
        QTest::newRow("pas un nombre") << std::nan("") << 1.0;
    }
    void facteurDuStyle() {
        QFETCH(double, echelle);
        QFETCH(double, facteur);
        QCOMPARE(kalven::FacteurStyle(echelle), facteur);
    }

    // The indicator of a check box and the arrows of a scroll bar, their glyphs too, grow with
    // the factor; the look at factor 1 is the base style's own.
    void metriquesAuxDeuxEchelles() {
        kalven::StyleKalven style(QStyleFactory::create(QStringLiteral("Fusion")));
        const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
        QImage fleche[2];
        for (int k : {1, 2}) {
            style.DefinirFacteur(k);
            for (auto m :
                 {QStyle::PM_IndicatorWidth, QStyle::PM_IndicatorHeight, QStyle::PM_ScrollBarExtent,
                  QStyle::PM_CheckBoxLabelSpacing, QStyle::PM_DefaultFrameWidth})
                QCOMPARE(style.pixelMetric(m), base->pixelMetric(m) * k);

            QCheckBox coche(QStringLiteral("Parallaxe"));
            coche.setStyle(&style);
            coche.resize(137 * k, 32 * k);
            QStyleOptionButton o;
            o.initFrom(&coche);
            o.text = coche.text();
            const QRect indicateur = style.subElementRect(QStyle::SE_CheckBoxIndicator, &o, &coche);
            QCOMPARE(indicateur.width(), base->pixelMetric(QStyle::PM_IndicatorWidth) * k);

            QScrollBar barre(Qt::Vertical);
            barre.setStyle(&style);
            barre.setRange(1, 800);
            barre.resize(31 * k, 214 * k);
            QStyleOptionSlider s;
            s.initFrom(&barre);
            s.orientation = Qt::Vertical;
            s.minimum = 1;
            s.maximum = 800;
            s.rect = barre.rect();
            const QRect haut =
                style.subControlRect(QStyle::CC_ScrollBar, &s, QStyle::SC_ScrollBarSubLine, &barre);
            QCOMPARE(haut.height(), base->pixelMetric(QStyle::PM_ScrollBarExtent) * k);
            fleche[k - 1] = barre.grab().toImage().copy(haut);
        }
        // The glyph's area grows with the square of the factor (at least three times here).
        const int petit = Sombres(fleche[0], fleche[0].rect());
        const int grand = Sombres(fleche[1], fleche[1].rect());
        QVERIFY2(petit > 0 && grand >= 3 * petit,
                 qPrintable(QStringLiteral("%1 -> %2").arg(petit).arg(grand)));
    }

    // The window's controls and lists take the program's style at the layout's factor.
    void styleDeLaFenetre() {
        const QList<QWidget*> controles = {f_->Coche(kalven::Interrupteur::Parallaxe),
                                           f_->DefilementV1, f_->Liste2->verticalScrollBar(),
                                           f_->Commande3};
        for (QWidget* w : controles) {
            const auto* style = qobject_cast<const kalven::StyleKalven*>(w->style());
            QVERIFY2(style, qPrintable(w->objectName()));
            QCOMPARE(style->Facteur(), kalven::FacteurStyle(f_->Echelle()));
        }
        const int extent =
            f_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, f_->Liste5);
        QCOMPARE(f_->Liste5->verticalScrollBar()->sizeHint().width(), extent);
    }

    // The longest text each fixed-width control can be given shows whole in it.
    void textesEntiers() {
        using namespace kalven;
        const DateCalendrier date{28, 12, 2026, 23, 59, 59};
        const std::string texte7 = TexteDateImage(date);
        auto entiere = [](Etiquette* e, const std::string& texte) {
            e->setText(DepuisUtf8(texte));
            const int besoin = QFontMetrics(e->PoliceAffichee()).horizontalAdvance(e->text());
            QVERIFY2(besoin <= e->contentsRect().width(),
                     qPrintable(QStringLiteral("%1: %2 > %3 for \"%4\"")
                                    .arg(e->objectName())
                                    .arg(besoin)
                                    .arg(e->contentsRect().width())
                                    .arg(e->text())));
        };
        for (double phase : {50.0, 0.5, 99.5, 30.0})
            for (double avant : {49.0, 51.0})
                entiere(f_->Etiquette22, LignePhase(phase, avant, texte7));
        entiere(f_->Etiquette19, "100.00 %  406,720 kms PERIGEE   !!! NOEUD - -.49°  PLANTATION  "
                                 "Capricorne  TERRE");
        entiere(f_->Etiquette4, "-359°");
        entiere(f_->Etiquette3, "-180°");
        entiere(f_->Etiquette6, std::string(EnTeteListe));
        entiere(f_->Etiquette26, AdresseEditeur);

        // The phase line, drawn: nothing but the frame in the columns next to it.
        f_->Etiquette22->setText(DepuisUtf8(LignePhase(50, 49, texte7)));
        const QImage image = f_->Etiquette22->grab().toImage();
        const int cadre = f_->Etiquette22->frameWidth();
        for (int x : {cadre, image.width() - 1 - cadre})
            for (int y = cadre; y < image.height() - cadre; ++y)
                QVERIFY2(!Encre(image.pixelColor(x, y)), qPrintable(QString::number(x)));

        // Lines of the lists: the ephemeris lines at their widest, the saved situations.
        std::vector<std::string> lignes;
        for (const Astre& a : Astres)
            lignes.push_back(LigneEphemeride(a, -179.96, 179.96, 23.999, -89.96, -179.96));
        auto lignesEntieres = [](QListWidget* liste, const std::vector<std::string>& textes) {
            liste->clear();
            for (const std::string& t : textes)
                liste->addItem(DepuisUtf8(t));
            liste->show();
            QCoreApplication::processEvents();
            auto* delegue = qobject_cast<DelegueLigneEntiere*>(liste->itemDelegate());
            QVERIFY(delegue);
            for (int i = 0; i < liste->count(); ++i) {
                QStyleOptionViewItem o;
                o.initFrom(liste->viewport());
                o.widget = liste;
                o.font = liste->font();
                o.rect = liste->visualItemRect(liste->item(i));
                delegue->initStyleOption(&o, liste->model()->index(i, 0));
                const int besoin = QFontMetrics(o.font).horizontalAdvance(o.text);
                const int place =
                    DelegueLigneEntiere::LargeurTexte(liste, liste->viewport()->width());
                QVERIFY2(
                    o.text == liste->item(i)->text() && besoin <= place,
                    qPrintable(QStringLiteral("%1: %2 > %3").arg(o.text).arg(besoin).arg(place)));
            }
        };
        lignesEntieres(f_->Liste2, lignes);
        Situation s{28, 12, 2026, 23, 59, 80, -359, -180};
        std::stringstream fichier;
        for (int i = 0; i < 12; ++i) // more lines than the list shows: its bar takes room too
            fichier << LigneSituation(s) << "\n";
        lignesEntieres(f_->Liste5, ListerSituations(fichier));

        // The Sun's and the Moon's boxes during an animation, the date-time text on the picture.
        auto boiteEntiere = [](BoiteTexte* b, const std::string& texte) {
            b->setText(DepuisUtf8(texte));
            QStyleOptionFrame o;
            o.initFrom(b);
            o.lineWidth =
                b->hasFrame() ? b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, b) : 0;
            const QRect zone = b->style()->subElementRect(QStyle::SE_LineEditContents, &o, b);
            const int besoin = QFontMetrics(b->font()).horizontalAdvance(b->text());
            QVERIFY2(besoin <= zone.width() - 4, qPrintable(QStringLiteral("%1: %2 > %3")
                                                                .arg(b->objectName())
                                                                .arg(besoin)
                                                                .arg(zone.width() - 4)));
        };
        boiteEntiere(f_->Texte6,
                     LigneEphemeride(Astres[0], -179.96, 179.96, 23.999, -89.96, -179.96, true));
        boiteEntiere(f_->Texte8,
                     LigneEphemeride(Astres[1], -179.96, 179.96, 23.999, -89.96, -179.96, true));
        boiteEntiere(f_->Texte7, texte7);

        // The captions of the check boxes beside their indicators, and of the buttons.
        for (QCheckBox* c : f_->findChildren<QCheckBox*>()) {
            QStyleOptionButton o;
            o.initFrom(c);
            o.text = c->text();
            const QRect texte = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
            const int besoin = c->fontMetrics().horizontalAdvance(c->text());
            QVERIFY2(
                besoin <= texte.width(),
                qPrintable(
                    QStringLiteral("%1: %2 > %3").arg(c->text()).arg(besoin).arg(texte.width())));
        }
        for (QPushButton* b : f_->findChildren<QPushButton*>())
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) <= b->width() - 4,
                     qPrintable(b->text()));
    }

    // A coloured button with the keyboard focus draws a rectangle inside its rim, in its
    // caption's colour; without the focus, the same place is the face's colour.
    void focusDesBoutonsColores_data() {
        QTest::addColumn<QString>("bouton");
        QTest::newRow("Fin") << "Commande7";
        QTest::newRow("Animation") << "Commande3";
        QTest::newRow("Rotation") << "Commande12";
        QTest::newRow("Auto") << "Commande21";
    }
    void focusDesBoutonsColores() {
        QFETCH(QString, bouton);
        auto* b = f_->findChild<kalven::Bouton*>(bouton);
        QVERIFY(b);
        f_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));
        const QColor face = b->palette().color(QPalette::Button);
        auto encreSurLeCadre = [b, face] {
            const QImage image = b->grab().toImage();
            const QRect r = b->RectangleFocus();
            int n = 0, total = 0;
            for (int x = r.left() + 1; x < r.right(); ++x) {
                for (int y : {r.top(), r.bottom()}) {
                    ++total;
                    n += image.pixelColor(x, y) != face;
                }
            }
            return std::pair{n, total};
        };
        f_->Texte6->setFocus(Qt::TabFocusReason);
        QVERIFY(!b->hasFocus());
        QCOMPARE(encreSurLeCadre().first, 0);
        b->setFocus(Qt::TabFocusReason);
        QVERIFY(b->hasFocus());
        const auto [n, total] = encreSurLeCadre();
        // A dotted line: about half of its length is ink.
        QVERIFY2(n * 4 > total && n < total,
                 qPrintable(QStringLiteral("%1 / %2").arg(n).arg(total)));
        f_->Texte6->setFocus(Qt::TabFocusReason);
    }

    // The save confirmation, the warning and the step prompt are at least as wide as the title
    // they show.
    void largeurDesBoites() {
        const QString titre = kalven::TitreApplication();
        std::vector<std::unique_ptr<QDialog>> boites;
        boites.push_back(kalven::BoiteMessage(QMessageBox::Question, titre,
                                              QStringLiteral(" Enregistrer cette situation ?"),
                                              QMessageBox::Yes | QMessageBox::No, f_.get()));
        boites.push_back(kalven::BoiteMessage(QMessageBox::Warning, titre,
                                              QStringLiteral("Non enregistrée"), QMessageBox::Ok,
                                              f_.get()));
        boites.push_back(
            kalven::BoiteInvite(titre, kalven::InviteRotation, QStringLiteral("6/60"), f_.get()));
        for (const auto& boite : boites) {
            boite->show();
            QCoreApplication::processEvents();
            // The title bar is the window manager's, in the desktop's own font.
            QFont gras = QApplication::font();
            gras.setBold(true);
            const int titreSeul = QFontMetrics(gras).horizontalAdvance(titre);
            QVERIFY2(
                boite->width() >= titreSeul + 120,
                qPrintable(QStringLiteral("%1 < %2").arg(boite->width()).arg(titreSeul + 120)));
            boite->hide();
        }
        auto* question = static_cast<QMessageBox*>(boites[0].get());
        QCOMPARE(question->button(QMessageBox::Yes)->text(), QStringLiteral("Oui"));
        QCOMPARE(question->defaultButton(), question->button(QMessageBox::Yes));
    }

    // Shown by a save, the strip of the second place list lies beneath the ephemeris list: at
    // every point of it the list is what shows.
    void bandeauSousLaListe() {
        kalven::Dialogues non;
        non.Confirmer = [](const QString&, const QString&) { return false; };
        auto f = essai::FenetreDemarree(dossier_->path(), essai::HorlogeEssai(), non);
        f->EnregistrerSituation();
        QVERIFY(f->Liste4->isVisible());
        const QRect bande = f->Liste4->geometry();
        QVERIFY(f->Liste2->geometry().contains(bande));
        for (QPoint p : {bande.topLeft(), bande.center(), bande.bottomRight()}) {
            QWidget* dessus = f->childAt(p);
            QVERIFY2(dessus == f->Liste2 || f->Liste2->isAncestorOf(dessus),
                     qPrintable(dessus ? dessus->objectName() : QStringLiteral("rien")));
        }
    }

    // Without its data files the window names them, and its folder, above its first picture,
    // until the next picture; with them it says nothing.
    void fichiersAbsents() {
        QTemporaryDir vide;
        QCOMPARE(kalven::FichiersAbsents(vide.path()), (QStringList{"USA01", "locat"}));
        QVERIFY(kalven::FichiersAbsents(dossier_->path()).isEmpty());
        QVERIFY(!f_->AvisDemarrage->isVisible());

        QFile::copy(dossier_->filePath(QStringLiteral("locat")),
                    vide.filePath(QStringLiteral("locat")));
        auto f = essai::FenetreDemarree(vide.path());
        QVERIFY(f->AvisDemarrage->isVisible());
        const QString avis = f->AvisDemarrage->text();
        QVERIFY2(avis.startsWith(QStringLiteral("USA01 : absent du dossier ")) &&
                     avis.contains(QDir(vide.path()).absolutePath()) &&
                     avis.contains(QStringLiteral("kalven-lancer")) &&
                     !avis.contains(QStringLiteral("locat")),
                 qPrintable(avis));
        const int besoin = QFontMetrics(f->AvisDemarrage->PoliceAffichee()).horizontalAdvance(avis);
        QVERIFY(besoin <= f->AvisDemarrage->contentsRect().width());
        QVERIFY(f->AvisDemarrage->geometry().bottom() < f->Image1->geometry().top());
        f->Rafraichir();
        QVERIFY(!f->AvisDemarrage->isVisible());
    }
};

QTEST_MAIN(TestApparence)
#include "test_apparence.moc"
