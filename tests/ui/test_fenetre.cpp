// The main window after start-up, its layout, its first picture, the lists a refresh fills, the
// animation frames scheduled from the event loop and the pause.
#include "fenetre_essai.h"

#include "astro/format.h"

#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

#include <cmath>

using kalven::Ciel990;

namespace {

// Centre of the globe on Image1 at start-up, in its units (no pan, zoom 1).
constexpr double CentreX = kalven::EchelleDessin / 2 - 2;
constexpr double CentreY = kalven::EchelleDessin / 2;

bool FamilleCyan(QRgb p) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    return g > 60 && std::abs(g - b) < 25 && r * 4 < g;
}

bool Rouge(QRgb p) {
    return qRed(p) > 180 && qGreen(p) < 70 && qBlue(p) < 70;
}

int Compter(const QImage& image, bool (*famille)(QRgb)) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += famille(image.pixel(x, y));
    return n;
}

int Differences(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

QString CheminCli() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("../app/kalven-cli"));
}

// The seven body lines kalven-cli prints for an instant and a place.
QStringList LignesCli(const QStringList& arguments) {
    QProcess cli;
    cli.start(CheminCli(),
              QStringList{QStringLiteral("ephem"), QStringLiteral("--json")} + arguments);
    if (!cli.waitForFinished(30000) || cli.exitCode() != 0) return {};
    const QJsonDocument doc = QJsonDocument::fromJson(cli.readAllStandardOutput());
    QStringList lignes;
    for (const QJsonValue& v : doc.object().value(QStringLiteral("Liste2")).toArray())
        lignes << v.toString();
    return lignes;
}

void DemarrerAnimation(Ciel990& f, double pasHeures, kalven::GenreAnimation genre) {
    f.RafraichissementCentral().DemarrerAnimation(pasHeures, genre);
    f.Rafraichir();
}

double Frequence(const Ciel990& f) {
    const QScreen* ecran = f.screen();
    return ecran && ecran->refreshRate() >= 1 ? ecran->refreshRate() : 60;
}

} // namespace

class TestFenetre : public QObject {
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

    void etatDeDepart_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("visible");
        // The boxes from the clock, written without leading zeros.
        QTest::newRow("jour") << "Texte1"
                              << "5" << true;
        QTest::newRow("mois") << "Texte2"
                              << "12" << true;
        QTest::newRow("année") << "Texte3"
                               << "2023" << true;
        QTest::newRow("heure") << "Texte4"
                               << "0" << true;
        QTest::newRow("minute") << "Texte5"
                                << "5" << true;
        // Captions and read-outs of the design (the read-outs show the opposite of the bars).
        QTest::newRow("latitude") << "Etiquette4"
                                  << "43°" << true;
        QTest::newRow("longitude") << "Etiquette3"
                                   << "0°" << true;
        QTest::newRow("zoom") << "Etiquette1"
                              << "1" << true;
        QTest::newRow("adresse") << "Etiquette26"
                                 << "https://kalven.example/" << true;
        QTest::newRow("en-tête") << "Etiquette6"
                                 << "     Az         H     Asc     Delt     " << true;
        QTest::newRow("enregistrer") << "Etiquette8"
                                     << "Enregistrer" << true;
        QTest::newRow("situations") << "Etiquette9"
                                    << "Situations" << true;
        QTest::newRow("heure locale") << "Etiquette17"
                                      << "Heure Locale" << true;
        QTest::newRow("vide") << "Etiquette2"
                              << "" << true;
        QTest::newRow("échap") << "Etiquette27"
                               << "Appuyez sur Echap" << false;
        QTest::newRow("pointeur y") << "Etiquette11"
                                    << "0" << true;
        QTest::newRow("pointeur x") << "Etiquette10"
                                    << "0" << true;
        QTest::newRow("plein écran") << "Commande19"
                                     << "Plein écran" << true;
        QTest::newRow("pause") << "Commande13"
                               << "Pause" << true;
        QTest::newRow("fin") << "Commande7"
                             << "Fin" << true;
        QTest::newRow("rétrogr") << "Coche14"
                                 << "Rétrogr" << true;
        QTest::newRow("cadran") << "Coche9"
                                << "Cadran Solaire" << true;
        QTest::newRow("nuit") << "Coche16"
                              << "Nuit" << true;
        QTest::newRow("précis") << "Coche17"
                                << "Précis" << true;
        QTest::newRow("relief") << "Coche18"
                                << "Relief" << true;
        // Hidden controls that hold state.
        QTest::newRow("lieux") << "Liste1"
                               << "" << false;
        QTest::newRow("copie des lieux") << "Liste4"
                                         << "" << false;
        QTest::newRow("décalage x") << "DefilementH2"
                                    << "" << false;
        QTest::newRow("décalage y") << "DefilementV2"
                                    << "" << false;
    }
    void etatDeDepart() {
        QFETCH(QString, nom);
        QFETCH(QString, texte);
        QFETCH(bool, visible);
        QWidget* w = f_->findChild<QWidget*>(nom);
        QVERIFY2(w, qPrintable(nom));
        if (auto* l = qobject_cast<QLabel*>(w)) QCOMPARE(l->text(), texte);
        if (auto* e = qobject_cast<QLineEdit*>(w)) QCOMPARE(e->text(), texte);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) QCOMPARE(b->text(), texte);
        QCOMPARE(w->isVisible(), visible);
    }

    // After a refresh every text, list and box colour of the panel is on its control, as the
    // refresh left the panel.
    void panneauMontre() {
        for (int tour = 0; tour < 2; ++tour) {
            const kalven::Panneau& p = f_->RafraichissementCentral().PanneauActuel();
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
            for (const kalven::DefinitionListe& d : kalven::ListesPanneau) {
                const QString nom = QString::fromLatin1(d.controle.data(), d.controle.size());
                auto* l = f_->findChild<QListWidget*>(nom);
                QVERIFY2(l, qPrintable(nom));
                QStringList attendu;
                for (const std::string& ligne : p[d.liste])
                    attendu << QString::fromStdString(ligne);
                QCOMPARE(essai::Lignes(l), attendu);
            }
            if (p.Ecrits().NoeudVisible)
                QCOMPARE(f_->Etiquette20->isVisibleTo(f_.get()), p.NoeudVisible());
            const kalven::Couleur soleil = p.CouleurLigneSoleil();
            QCOMPARE(f_->Texte6->palette().color(QPalette::Text),
                     QColor(soleil.r, soleil.g, soleil.b));
            // A date at a node of the Moon shows its label; then the same after a refresh.
            f_->Texte1->setText(QStringLiteral("12"));
            f_->Texte2->setText(QStringLiteral("3"));
            f_->Texte3->setText(QStringLiteral("2024"));
            f_->Rafraichir();
            QCoreApplication::processEvents();
        }
    }

    void barresEtCoches() {
        struct Barre {
            QScrollBar* barre;
            int min, max, petit, grand, valeur;
        };
        const Barre barres[] = {{f_->DefilementV1, 1, 800, 1, 2, 10},
                                {f_->DefilementV3, -359, 359, 1, 10, -43},
                                {f_->DefilementH1, -180, 180, 1, 10, 0},
                                {f_->DefilementH2, -93, 93, 5, 15, 0},
                                {f_->DefilementV2, -93, 93, 1, 1, 0}};
        for (const Barre& b : barres) {
            QCOMPARE(b.barre->minimum(), b.min);
            QCOMPARE(b.barre->maximum(), b.max);
            QCOMPARE(b.barre->singleStep(), b.petit);
            QCOMPARE(b.barre->pageStep(), b.grand);
            QCOMPARE(b.barre->value(), b.valeur);
        }
        QCOMPARE(f_->DefilementV1->orientation(), Qt::Vertical);
        QCOMPARE(f_->DefilementH1->orientation(), Qt::Horizontal);
        // Zodiac, continents and graticule on, everything else off.
        const QList<QCheckBox*> coches = f_->findChildren<QCheckBox*>();
        QCOMPARE(coches.size(), 13);
        for (QCheckBox* c : coches) {
            const bool attendu = c == f_->Coche(kalven::Interrupteur::Zodiaque) ||
                                 c == f_->Coche(kalven::Interrupteur::Continents) ||
                                 c == f_->Coche(kalven::Interrupteur::Lignes);
            QVERIFY2(c->isChecked() == attendu, qPrintable(c->objectName()));
            QCOMPARE(c->palette().color(QPalette::WindowText), QColor(224, 224, 224));
        }
        QCOMPARE(f_->windowTitle(), QStringLiteral("Le Globe Terrestre et Planètes - T.R.V.A. "
                                                   "20000 - https://kalven.example/"));
        QVERIFY(!f_->windowIcon().isNull());
        QCOMPARE(f_->windowIcon().pixmap(32, 32).size(), QSize(32, 32));
        // A few colours of the design.
        QCOMPARE(f_->Texte1->palette().color(QPalette::Base), QColor(18, 18, 118));
        QCOMPARE(f_->Texte1->palette().color(QPalette::Text), QColor(0, 255, 255));
        QCOMPARE(f_->Commande21->palette().color(QPalette::Button), QColor(200, 0, 0));
        QCOMPARE(f_->Liste2->palette().color(QPalette::Text), QColor(255, 128, 255));
        QCOMPARE(f_->Etiquette5->palette().color(QPalette::WindowText), QColor(192, 192, 255));
        QCOMPARE(f_->palette().color(QPalette::Window), QColor(0, 0, 0));
    }

    // The coloured buttons show their colour flat, edge to edge, with the caption in the
    // window's default text colour (made blue here, so that it cannot be mistaken for black).
    void boutonsColores_data() {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QColor>("fond");
        QTest::newRow("Fin") << "Commande7" << QColor(250, 243, 120);
        QTest::newRow("Animation") << "Commande3" << QColor(0, 255, 255);
        QTest::newRow("Rotation") << "Commande12" << QColor(255, 255, 51);
        QTest::newRow("Auto") << "Commande21" << QColor(200, 0, 0);
    }
    void boutonsColores() {
        QFETCH(QString, bouton);
        QFETCH(QColor, fond);
        const QColor texte(0, 0, 160);
        QPalette p = f_->palette();
        p.setColor(QPalette::ButtonText, texte);
        f_->setPalette(p);
        auto* b = f_->findChild<QPushButton*>(bouton);
        QVERIFY(b);
        const QImage image = b->grab().toImage();
        QVERIFY(!image.isNull());
        // The rim and most of the face are the colour itself.
        int face = 0;
        auto ecart = [](QColor a, QColor c) {
            return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) +
                   std::abs(a.blue() - c.blue());
        };
        QColor loin = fond;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                face += c == fond;
                if (ecart(c, fond) > ecart(loin, fond)) loin = c;
                const bool bord =
                    x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
                if (bord && c != fond)
                    QFAIL(qPrintable(QStringLiteral("%1 at (%2, %3)").arg(c.name()).arg(x).arg(y)));
            }
        }
        QVERIFY2(face * 3 > image.width() * image.height() * 2, qPrintable(QString::number(face)));
        // The caption: its most inked pixel is near the text colour.
        QVERIFY2(ecart(loin, texte) < 90, qPrintable(loin.name()));
    }

    // Every framed text box shows the same frame; on a black ground the place search and the
    // Moon's line are then visible while empty. The date-time text on the picture has none.
    void cadresDesBoites() {
        auto bordGauche = [](QWidget* w) {
            const QImage image = w->grab().toImage();
            return image.pixelColor(0, image.height() / 2);
        };
        const QColor cadre = bordGauche(f_->Texte2);
        for (kalven::BoiteTexte* b : {f_->Texte6, f_->Texte8}) {
            b->clear();
            QCOMPARE(bordGauche(b), cadre);
            QVERIFY(cadre != b->palette().color(QPalette::Base));
        }
        f_->Texte7->clear();
        QCOMPARE(bordGauche(f_->Texte7), QColor(0, 0, 0));
    }

    // During an animation the pointer keeps the shape the user gave it: no hourglass on each
    // frame after a move over the picture. A still refresh shows the hourglass while it runs.
    void pointeurPendantUneAnimation() {
        QList<Qt::CursorShape> formes;
        const int avant = f_->CadresDessines();
        DemarrerAnimation(*f_, 1, kalven::GenreAnimation::Temps);
        QCOMPARE(f_->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(f_->Image1, QPoint(20, 20));
        QVERIFY(essai::Attendre([&] {
            formes << f_->cursor().shape();
            return f_->CadresDessines() - avant >= 10;
        }));
        QVERIFY(!formes.contains(Qt::WaitCursor));
        f_->RafraichissementCentral().CliquerAnimation(); // the click that stops
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));
        QCOMPARE(f_->cursor().shape(), Qt::ArrowCursor);

        // A still refresh: the hourglass while it draws, the arrow after.
        Qt::CursorShape pendant = Qt::ArrowCursor;
        struct Espion : QObject {
            Ciel990* f;
            Qt::CursorShape* forme;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::CursorChange && f->cursor().shape() == Qt::WaitCursor)
                    *forme = Qt::WaitCursor;
                return false;
            }
        } espion;
        espion.f = f_.get();
        espion.forme = &pendant;
        f_->installEventFilter(&espion);
        f_->Rafraichir();
        f_->removeEventFilter(&espion);
        QCOMPARE(pendant, Qt::WaitCursor);
        QCOMPARE(f_->cursor().shape(), Qt::ArrowCursor);
    }

    // The step prompt is wide enough for the program's whole title in a bold title bar, with
    // room for the bar's buttons.
    void invitePasAssezLarge() {
        int largeur = 0, requis = 0;
        QString titre;
        QTimer guetteur;
        QObject::connect(&guetteur, &QTimer::timeout, [&] {
            auto* boite = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!boite || !boite->isVisible()) return;
            QFont gras = boite->font();
            gras.setBold(true);
            titre = boite->windowTitle();
            requis = QFontMetrics(gras).horizontalAdvance(titre);
            largeur = boite->width();
            boite->reject();
        });
        guetteur.start(10);
        QTest::mouseClick(f_->Commande3, Qt::LeftButton);
        guetteur.stop();
        QCOMPARE(titre, kalven::TitreApplication());
        QVERIFY2(largeur >= requis + 100,
                 qPrintable(QStringLiteral("%1 < %2 + 100").arg(largeur).arg(requis)));
        QCOMPARE(f_->RafraichissementCentral().EtatAnimation(), 0); // cancelled: an empty answer
    }

    // One scale maps the design onto the maximized client area: the design fills it in one
    // direction and fits in the other; rectangles, children of Image1 and fonts all follow it.
    void disposition() {
        QVERIFY(f_->isMaximized());
        const double s = f_->Echelle();
        const QSize zone = f_->size();
        QCOMPARE(s, std::min(zone.width() / 12090.0, zone.height() / 8655.0));
        const QRect image = f_->Image1->geometry();
        QCOMPARE(image, QRect(0, qRound(600 * s), qRound(8055 * s), qRound(8055 * s)));
        QVERIFY(image.bottom() < zone.height());
        QVERIFY(std::abs(zone.height() - qRound(8655 * s)) <= 1 ||
                std::abs(zone.width() - qRound(12090 * s)) <= 1);
        // The surface shows the picture at Image1's size, its user scale unchanged.
        QCOMPARE(f_->SurfaceImage1().Image().size(), image.size());
        QCOMPARE(f_->SurfaceImage1().LargeurEchelle(), kalven::EchelleDessin);
        QCOMPARE(f_->EtendueX0, kalven::EchelleDessin);
        QCOMPARE(f_->EtendueY0, kalven::EchelleDessin);
        QCOMPARE(f_->LargeurImage0, 8055.0);
        QCOMPARE(f_->HauteurImage0, 8055.0);

        QCOMPARE(f_->Texte3->geometry(),
                 QRect(qRound(11400 * s), qRound(2400 * s), qRound(612 * s), qRound(288 * s)));
        QCOMPARE(f_->Etiquette20->parentWidget(), f_->Image1);
        QCOMPARE(f_->Etiquette20->pos(), QPoint(qRound(120 * s), qRound(7680 * s)));
        QCOMPARE(f_->Texte7->parentWidget(), f_->Image1);
        QCOMPARE(f_->Texte7->x(), 0); // maximized
        QCOMPARE(f_->Etiquette5->font().pixelSize(), qRound(9.75 * 20 * s));
        QVERIFY(f_->Etiquette5->font().bold());
        QCOMPARE(f_->Liste2->font().pixelSize(), qRound(6 * 20 * s));
        QVERIFY(f_->Etiquette20->font().italic() && f_->Etiquette20->font().bold());
        QCOMPARE(f_->Etiquette19->font().pixelSize(), qRound(8.25 * 20 * s));
        // An auto-size label takes the width of its text, a fixed one keeps its own.
        f_->Etiquette15->setText(QStringLiteral("12h 30mn et bien plus encore"));
        QVERIFY(f_->Etiquette15->width() >=
                f_->Etiquette15->fontMetrics().horizontalAdvance(f_->Etiquette15->text()));
        const int largeur6 = f_->Etiquette6->width();
        f_->Etiquette6->setText(QStringLiteral("x"));
        QCOMPARE(f_->Etiquette6->width(), largeur6);
    }

    void ordreDeTabulation() {
        const QList<QWidget*> attendu = {
            f_->Texte1,    f_->Texte2,       f_->Texte3,       f_->Texte4,       f_->Texte5,
            f_->Commande1, f_->DefilementV3, f_->DefilementH1, f_->DefilementV1, f_->Image1};
        QWidget* w = f_->Texte1;
        for (QWidget* suivant : attendu.mid(1)) {
            w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(f_.get()))
                w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), suivant->objectName());
        }
    }

    // Normal state: Image1 slides up to -1800 twips and Texte7 moves to 53 units; maximized
    // again, both come back.
    void regleDeRedimensionnement() {
        const double s = f_->Echelle();
        const QImage avant = essai::ImageDe(*f_);
        f_->showNormal();
        QTRY_VERIFY(!f_->isMaximized());
        QCOMPARE(f_->Image1->y(), qRound(-1800 * s));
        QVERIFY(std::abs(f_->Texte7->x() - f_->Image1->VersPixels(53, 0).x()) <= 1);
        QVERIFY(f_->Texte7->x() > 0);
        // Moving the picture box keeps its picture.
        QCOMPARE(essai::ImageDe(*f_), avant);
        QCOMPARE(f_->Echelle(), s); // the scale was fixed at start-up
        f_->showMaximized();
        QTRY_VERIFY(f_->isMaximized());
        QCOMPARE(f_->Image1->y(), qRound(600 * s));
        QCOMPARE(f_->Texte7->x(), 0);
    }

    // The first picture: centred on 43 N, 0, zoom 1, with the continents, the graticule and
    // the zodiac band.
    void premiereImage() {
        const QImage image = essai::ImageDe(*f_);
        QCOMPARE(image.size(), f_->Image1->size());
        // Coastlines near the centre: the coast of France and Spain lies within a few degrees.
        bool coteAuCentre = false;
        const QPoint centre = essai::PixelDe(*f_, CentreX, CentreY);
        const int rayon = essai::PixelDe(*f_, 5, 0).x();
        for (int y = centre.y() - rayon; y <= centre.y() + rayon; ++y)
            for (int x = centre.x() - rayon; x <= centre.x() + rayon; ++x)
                coteAuCentre = coteAuCentre || FamilleCyan(image.pixel(x, y));
        QVERIFY(coteAuCentre);
        // Nothing outside the globe's disc of radius 90 but the zodiac band's ticks and labels:
        // the corners are black.
        QCOMPARE(image.pixel(2, 2), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(image.width() - 3, 2), qRgb(0, 0, 0));
        // On the central meridian, just left of it (the latitude labels stand on its right),
        // the equator and the tropic of Cancer cross 90 sin(43°) and 90 sin(43° - 23.44°)
        // units below the centre.
        auto rougeVers = [&](double yAttendu) {
            for (int x = centre.x() - 4; x <= centre.x() - 2; ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (Rouge(image.pixel(x, y)) &&
                        std::abs(f_->Image1->VersUnites(QPointF(x, y + 0.5)).y() - yAttendu) < 1)
                        return true;
            return false;
        };
        const double rad = M_PI / 180;
        QVERIFY(rougeVers(CentreY + 90 * std::sin(43 * rad)));
        QVERIFY(rougeVers(CentreY + 90 * std::sin((43 - 23.44) * rad)));
        // Centred on 40 N, the equator would stand elsewhere.
        QVERIFY(!rougeVers(CentreY + 90 * std::sin(40 * rad)));
    }

    // "Nuit" shades the lit hemisphere at once, in the day's own colour, and unticked leaves the
    // picture as it was.
    void nuit() {
        auto jour = [](const QImage& image) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += image.pixel(x, y) == qRgb(28, 44, 80);
            return n;
        };
        // A second refresh first: the labels of the first picture are in the design's font
        // size, those of every later one in the size the zodiac band leaves.
        f_->Rafraichir();
        const QImage avant = essai::ImageDe(*f_);
        QCOMPARE(jour(avant), 0);
        QTest::mouseClick(f_->Coche(kalven::Interrupteur::Nuit), Qt::LeftButton);
        QVERIFY(f_->Coche(kalven::Interrupteur::Nuit)->isChecked());
        QVERIFY(jour(essai::ImageDe(*f_)) > 1000);
        QTest::mouseClick(f_->Coche(kalven::Interrupteur::Nuit), Qt::LeftButton);
        QCOMPARE(essai::ImageDe(*f_), avant);
    }

    // "Relief" lies under the ephemeris list, at the left of the panel as "Nuit" and "Précis",
    // follows "Précis" in the keyboard order, and a click paints the Earth at once; unticked,
    // the picture is as it was.
    void relief() {
        QCOMPARE(f_->Coche(kalven::Interrupteur::Relief)->x(), f_->Coche(kalven::Interrupteur::Precis)->x());
        QVERIFY(f_->Coche(kalven::Interrupteur::Relief)->y() > f_->Liste2->y());
        QWidget* w = f_->Coche(kalven::Interrupteur::Precis)->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(f_.get()))
            w = w->nextInFocusChain();
        QCOMPARE(w, static_cast<QWidget*>(f_->Coche(kalven::Interrupteur::Relief)));
        f_->Rafraichir();
        const QImage avant = essai::ImageDe(*f_);
        auto noirs = [](const QImage& image) {
            int n = 0;
            for (int y = image.height() / 3; y < 2 * image.height() / 3; ++y)
                for (int x = image.width() / 3; x < 2 * image.width() / 3; ++x)
                    n += (image.pixel(x, y) & 0xFFFFFF) == 0;
            return n;
        };
        QVERIFY(noirs(avant) > 1000);
        QTest::mouseClick(f_->Coche(kalven::Interrupteur::Relief), Qt::LeftButton);
        QVERIFY(f_->Coche(kalven::Interrupteur::Relief)->isChecked());
        QCOMPARE(noirs(essai::ImageDe(*f_)), 0);
        QTest::mouseClick(f_->Coche(kalven::Interrupteur::Relief), Qt::LeftButton);
        QCOMPARE(essai::ImageDe(*f_), avant);
    }

    // Each switch of a layer drawn at start-up removes that layer's pixels at the next refresh.
    void couches_data() {
        QTest::addColumn<QString>("coche");
        QTest::addColumn<int>("minimum");
        QTest::newRow("continents") << "Coche4" << 500;
        QTest::newRow("lignes") << "Coche8" << 2000;
        QTest::newRow("zodiaque") << "Coche10" << 100;
    }
    void couches() {
        QFETCH(QString, coche);
        QFETCH(int, minimum);
        auto* c = f_->findChild<QCheckBox*>(coche);
        QVERIFY(c && c->isChecked());
        // The picture's font carries over from one refresh to the next (the zodiac's signs leave
        // theirs): compare refreshes that follow one another.
        f_->Rafraichir();
        const QImage avec = essai::ImageDe(*f_);
        c->setChecked(false);
        f_->Rafraichir();
        const QImage sans = essai::ImageDe(*f_);
        QVERIFY2(Differences(avec, sans) >= minimum,
                 qPrintable(QString::number(Differences(avec, sans))));
        if (coche == QLatin1String("Coche4")) {
            QVERIFY(Compter(avec, FamilleCyan) >= minimum);
            QVERIFY(Compter(sans, FamilleCyan) < Compter(avec, FamilleCyan) / 20);
        }
        c->setChecked(true);
        f_->Rafraichir();
        QCOMPARE(Differences(avec, essai::ImageDe(*f_)), 0);
    }

    // The seven lines of a still refresh are those kalven-cli prints for the same instant and
    // place, with either engine.
    void listeCommeLaLigneDeCommande_data() {
        QTest::addColumn<QStringList>("boites"); // day, month, year, hour, minute
        QTest::addColumn<int>("barreLatitude");
        QTest::addColumn<int>("barreLongitude");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("precis");
        QTest::newRow("départ") << QStringList{"5", "12", "2023", "0", "5"} << -43 << 0
                                << QStringList{"--date", "2023-12-05", "--time", "0:05",
                                               "--lat",  "43",         "--lon",  "0"}
                                << false;
        QTest::newRow("précis") << QStringList{"5", "12", "2023", "0", "5"} << -43 << 0
                                << QStringList{"--date", "2023-12-05", "--time", "0:05",    "--lat",
                                               "43",     "--lon",      "0",      "--precis"}
                                << true;
        QTest::newRow("sud-ouest")
            << QStringList{"21", "6", "1996", "14", "30"} << 33 << 70
            << QStringList{"--date", "1996-06-21", "--time", "14:30", "--lat", "-33", "--lon", "70"}
            << false;
        QTest::newRow("nord-est") << QStringList{"1", "1", "2000", "12", "0"} << -60 << -25
                                  << QStringList{"--date", "2000-01-01", "--time", "12:0",
                                                 "--lat",  "60",         "--lon",  "-25"}
                                  << false;
    }
    void listeCommeLaLigneDeCommande() {
        QFETCH(QStringList, boites);
        QFETCH(int, barreLatitude);
        QFETCH(int, barreLongitude);
        QFETCH(QStringList, arguments);
        QFETCH(bool, precis);
        QVERIFY2(QFile::exists(CheminCli()), qPrintable(CheminCli()));
        f_->Coche(kalven::Interrupteur::Precis)->setChecked(precis);
        kalven::BoiteTexte* b[] = {f_->Texte1, f_->Texte2, f_->Texte3, f_->Texte4, f_->Texte5};
        for (int i = 0; i < 5; ++i)
            b[i]->setText(boites[i]);
        f_->DefilementV3->setValue(barreLatitude);
        f_->DefilementH1->setValue(barreLongitude);
        f_->Rafraichir();
        const QStringList attendu = LignesCli(arguments);
        QCOMPARE(attendu.size(), 7);
        QCOMPARE(essai::Lignes(f_->Liste2), attendu);
        QVERIFY(f_->Liste2->item(0)->text().startsWith(QLatin1String("SOL ")));
        QCOMPARE(f_->Etiquette5->text(),
                 QStringLiteral("%1 / %2 / %3 à : %4 h %5 mn ")
                     .arg(boites[0].rightJustified(2, '0'), boites[1].rightJustified(2, '0'),
                          boites[2], boites[3], boites[4]));
        QVERIFY(f_->Etiquette28->text().endsWith(QLatin1String(" s")));
        QCOMPARE(f_->cursor().shape(), Qt::ArrowCursor);
    }

    // The place lists: the centre line first, then the built-in places plotted.
    void listesDeLieux_data() {
        QTest::addColumn<bool>("principales");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<bool>("tout");
        QTest::addColumn<int>("lignes");
        QTest::newRow("aucun lieu") << false << false << false << 1;
        QTest::newRow("principales") << true << false << false << 31;
        QTest::newRow("principales et plus") << true << true << false << 31;
        QTest::newRow("plus et tout") << true << true << true << 3;
    }
    void listesDeLieux() {
        QFETCH(bool, principales);
        QFETCH(bool, plus);
        QFETCH(bool, tout);
        QFETCH(int, lignes);
        f_->Coche(kalven::Interrupteur::Principales)->setChecked(principales);
        f_->Coche(kalven::Interrupteur::Plus)->setChecked(plus);
        f_->Coche(kalven::Interrupteur::Tout)->setChecked(tout);
        f_->Rafraichir();
        const QStringList lieux = essai::Lignes(f_->Liste1);
        QCOMPARE(lieux.size(), lignes);
        QVERIFY2(lieux[0].startsWith(QLatin1String("43.1")), qPrintable(lieux[0]));
        if (lignes > 1) {
            QVERIFY2(lieux[1].startsWith(QLatin1String("43.02")), qPrintable(lieux[1]));
            QVERIFY2(lieux[2].startsWith(QLatin1String("38.5")), qPrintable(lieux[2]));
        }
        QCOMPARE(essai::Lignes(f_->Liste4), lieux);
        QVERIFY(f_->Liste1->isHidden());
    }

    // Frames follow one another from the event loop: time and longitude move on, the rate
    // shows after 21 frames and never exceeds the display's, and a stop draws one last frame
    // that fills the lists.
    void animation() {
        const int avant = f_->CadresDessines();
        DemarrerAnimation(*f_, 1, kalven::GenreAnimation::Rotation);
        QVERIFY(f_->CadreProgramme());
        QCOMPARE(f_->Liste2->count(), 0);
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() - avant >= 25; }));
        QVERIFY(f_->CadreProgramme());

        QCOMPARE(f_->Liste2->count(), 0);
        QVERIFY(f_->Texte6->text().startsWith(QLatin1String("SOL ")));
        QVERIFY(f_->Texte8->text().startsWith(QLatin1String("LUN ")));
        QVERIFY(!f_->Texte7->text().isEmpty());
        QVERIFY2(f_->windowTitle().startsWith(
                     QStringLiteral("Le globe Terrestre,       Centre de Projection :  43 ° , ")),
                 qPrintable(f_->windowTitle()));
        QCOMPARE(f_->cursor().shape(), Qt::ArrowCursor);
        const QRegularExpression cadence(QStringLiteral("^(\\d+\\.\\d)/s$"));
        const QRegularExpressionMatch m = cadence.match(f_->Etiquette28->text());
        QVERIFY2(m.hasMatch(), qPrintable(f_->Etiquette28->text()));
        QVERIFY2(m.captured(1).toDouble() <= Frequence(*f_) * 1.15,
                 qPrintable(f_->Etiquette28->text()));

        // Stopped: the frame under way is the last one.
        f_->RafraichissementCentral().CliquerAnimation(); // the click that stops
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));
        const int n = f_->CadresDessines() - avant;
        // n frames were drawn; the first n - 1 each moved the time an hour and the globe 15
        // degrees on before the next.
        const double decalage = n - 1;
        QCOMPARE(f_->RafraichissementCentral().Ephem().HeureDecimale, decalage + 5.0 / 60);
        double lambda = 0;
        for (int i = 1; i < n; ++i)
            if ((lambda += 15) > 180) lambda -= 360;
        QCOMPARE(f_->RafraichissementCentral().Lambda(), lambda);
        QCOMPARE(f_->Liste2->count(), 7);
        QVERIFY(f_->Liste1->count() >= 1);
        QVERIFY(f_->Etiquette28->text().endsWith(QLatin1String(" s")));
        QCOMPARE(f_->cursor().shape(), Qt::ArrowCursor);
        // Idle: no frame scheduled any more.
        QTest::qWait(100);
        QCOMPARE(f_->CadresDessines() - avant, n);
    }

    // A refresh asked for during an animation starts again from the entered time inside the
    // same chain of frames: the pace stays that of one chain.
    void rafraichirPendantUneAnimation() {
        DemarrerAnimation(*f_, 1, kalven::GenreAnimation::Temps);
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() >= 8; }));
        for (int i = 0; i < 5; ++i)
            f_->Rafraichir();
        QCOMPARE(f_->RafraichissementCentral().Ephem().HeureDecimale, 5.0 / 60);
        QVERIFY(f_->CadreProgramme());
        const int debut = f_->CadresDessines();
        QElapsedTimer t;
        t.start();
        QTest::qWait(500);
        const double cadres = f_->CadresDessines() - debut;
        QVERIFY(cadres > 3);
        QVERIFY2(cadres <= Frequence(*f_) * t.elapsed() / 1000.0 * 1.2 + 2,
                 qPrintable(QString::number(cadres)));
        f_->RafraichissementCentral().CliquerAnimation(); // the click that stops
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));
    }

    // A left press on "Pause" holds the frames, nested presses too; one right press ends every
    // pause and the animation goes on.
    void pause() {
        DemarrerAnimation(*f_, 0.5, kalven::GenreAnimation::Temps);
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() >= 4; }));
        QTest::mousePress(f_->Commande13, Qt::LeftButton);
        QTest::mouseRelease(f_->Commande13, Qt::LeftButton);
        QVERIFY(f_->EnPause());
        QCOMPARE(f_->Commande13->text(), QString());
        QTest::mousePress(f_->Commande13, Qt::LeftButton);
        QTest::mouseRelease(f_->Commande13, Qt::LeftButton);
        QTest::qWait(50);
        const int tenu = f_->CadresDessines();
        QTest::qWait(250);
        QCOMPARE(f_->CadresDessines(), tenu);
        // The window still answers during a pause.
        f_->DefilementV3->setValue(-50);
        QCOMPARE(f_->Etiquette4->text(), QStringLiteral("50°"));
        QVERIFY(f_->CadreProgramme());

        QTest::mousePress(f_->Commande13, Qt::RightButton);
        QVERIFY(!f_->EnPause());
        QCOMPARE(f_->Commande13->text(), QStringLiteral("Pause"));
        QVERIFY(essai::Attendre([&] { return f_->CadresDessines() >= tenu + 3; }));
        // The frames read the latitude bar again.
        QVERIFY(f_->windowTitle().contains(QStringLiteral("Projection :  50 °")));
        f_->RafraichissementCentral().CliquerAnimation(); // the click that stops
        QVERIFY(essai::Attendre([&] { return !f_->CadreProgramme(); }));

        // A right press outside a pause only blinks the caption.
        QTest::mousePress(f_->Commande13, Qt::RightButton);
        QVERIFY(!f_->EnPause());
        QCOMPARE(f_->Commande13->text(), QString());
        QTRY_COMPARE(f_->Commande13->text(), QStringLiteral("Pause"));
    }

    // Presses reach the window's background only where no control stands: a right press on a
    // check box, a label or a button stays theirs.
    void fondDeLaFenetre() {
        QSignalSpy appuis(f_.get(), &Ciel990::appuiFond);
        QSignalSpy mouvements(f_.get(), &Ciel990::mouvementFond);
        const QPoint fond(f_->Pixels(11800), f_->Pixels(8200));
        QVERIFY(!f_->childAt(fond));
        for (QWidget* w :
             QList<QWidget*>{f_->Coche(kalven::Interrupteur::Parallaxe), f_->Etiquette26,
                             f_->Commande13, f_->Etiquette8, f_->Image1, f_->Liste2})
            QTest::mousePress(w, Qt::RightButton);
        QCOMPARE(appuis.count(), 0);
        QTest::mousePress(f_.get(), Qt::RightButton, {}, fond);
        QCOMPARE(appuis.count(), 1);
        QCOMPARE(appuis.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
        QTest::mouseMove(f_.get(), fond + QPoint(2, 0));
        QTRY_VERIFY(mouvements.count() >= 1);
    }

    // The program's own change of a bar runs its change action; a value a bar cannot take is
    // refused, a half goes to the even neighbour.
    void barresDuProgramme_data() {
        QTest::addColumn<double>("valeur");
        QTest::addColumn<bool>("accepte");
        QTest::addColumn<int>("resultat");
        QTest::newRow("entier") << 125.0 << true << 125;
        QTest::newRow("demi vers le pair bas") << 12.5 << true << 12;
        QTest::newRow("demi vers le pair haut") << 13.5 << true << 14;
        QTest::newRow("maximum") << 800.0 << true << 800;
        QTest::newRow("au-delà") << 800.5 << true << 800;
        QTest::newRow("trop grand") << 801.0 << false << 10;
        QTest::newRow("zéro") << 0.0 << false << 10;
        QTest::newRow("pas un nombre") << std::nan("") << false << 10;
        QTest::newRow("infini") << HUGE_VAL << false << 10;
    }
    void barresDuProgramme() {
        QFETCH(double, valeur);
        QFETCH(bool, accepte);
        QFETCH(int, resultat);
        QCOMPARE(kalven::DefinirBarre(f_->DefilementV1, valeur), accepte);
        QCOMPARE(f_->DefilementV1->value(), resultat);
        QCOMPARE(f_->Etiquette1->text(),
                 QString::fromStdString(kalven::NombreCourt(resultat / 10.0)));
    }
};

QTEST_MAIN(TestFenetre)
#include "test_fenetre.moc"
