#include "ui/fenetre.h"

#include "astro/format.h"
#include "store/situations.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

// The window's own icon, a 32 x 32 picture in 16 colours.
#include "data/kalven.xpm"

namespace kalven {

namespace {

QColor Rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

const QColor Noir = Rgb(0, 0, 0);
const QColor Cyan = Rgb(0, 255, 255);
const QColor Jaune = Rgb(255, 255, 0);
const QColor Magenta = Rgb(255, 0, 255);
const QColor Lavande = Rgb(192, 192, 255);
const QColor BleuAdresse = Rgb(128, 128, 255);
const QColor GrisCoche = Rgb(224, 224, 224);
const QColor FondDate = Rgb(18, 18, 118);

// The one family standing in for the design's fonts ("MS Sans Serif", "System", "Small Fonts",
// "Arial", "Century Gothic", "Trebuchet MS"), in its condensed width, which comes nearest to
// theirs: the design's captions then fit their boxes.
const QString Famille = QStringLiteral("DejaVu Sans");
constexpr int LargeurPolice = QFont::SemiCondensed;

// Restored window rectangle on the screen, in twips.
const QRectF RectangleNormal(1470, 1410, 10065, 6750);

enum OptionsEtiquette : unsigned {
    Simple = 0,
    Cadre = 1,
    Transparente = 2,
    TailleAuto = 4,
    Centree = 8,
};

QString DepuisUtf8(const std::string& texte) {
    return QString::fromUtf8(texte);
}

} // namespace

QString TitreApplication() {
    return QStringLiteral("Le Globe Terrestre et Planètes - T.R.V.A. 20000 - ") +
           QString::fromLatin1(AdresseEditeur);
}

double EchellePour(QSize zoneClient) {
    if (zoneClient.width() <= 0 || zoneClient.height() <= 0) return 1.0 / 15;
    return std::min(zoneClient.width() / LargeurDessinTwips,
                    zoneClient.height() / HauteurDessinTwips);
}

bool DefinirBarre(QScrollBar* barre, double valeur) {
    if (!barre || !std::isfinite(valeur)) return false;
    const double arrondi = std::nearbyint(valeur); // the default rounding: half to even
    if (arrondi < barre->minimum() || arrondi > barre->maximum()) return false;
    barre->setValue(static_cast<int>(arrondi));
    return true;
}

// ---------------------------------------------------------------------------------------------

Etiquette::Etiquette(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setIndent(0); // a framed label's text starts at its frame, as the design has it
    setMargin(0);
}

void Etiquette::DefinirCadre(bool cadre) {
    setFrameStyle(cadre ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
}

void Etiquette::DefinirTransparente(bool transparente) {
    setAutoFillBackground(!transparente);
}

void Etiquette::DefinirTailleAuto(bool tailleAuto) {
    tailleAuto_ = tailleAuto;
    AjusterTaille();
}

void Etiquette::DefinirCouleurs(QColor texte, std::optional<QColor> fond) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, texte);
    if (fond) p.setColor(QPalette::Window, *fond);
    setPalette(p);
    setAutoFillBackground(fond.has_value());
}

void Etiquette::DefinirCouleurFond(QColor fond) {
    QPalette p = palette();
    p.setColor(QPalette::Window, fond);
    setPalette(p);
}

void Etiquette::setText(const QString& texte) {
    QLabel::setText(texte);
    AjusterTaille();
}

void Etiquette::AjusterTaille() {
    if (!tailleAuto_) return;
    const int largeur = fontMetrics().horizontalAdvance(text()) + 2 * frameWidth() + 2;
    resize(std::max(largeur, 1), height());
}

void Etiquette::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) appuiGauche_ = true;
    emit appuye(e->button());
    e->accept();
}

void Etiquette::mouseReleaseEvent(QMouseEvent* e) {
    emit relache(e->button());
    const bool clic =
        e->button() == Qt::LeftButton && appuiGauche_ && rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton) appuiGauche_ = false;
    e->accept();
    if (clic) emit clique();
}

// ---------------------------------------------------------------------------------------------

Bouton::Bouton(const QString& legende, QWidget* parent) : QPushButton(legende, parent) {
    setAutoDefault(false);
}

void Bouton::DefinirCouleurFond(QColor fond) {
    QPalette p = palette();
    p.setColor(QPalette::Button, fond);
    p.setColor(QPalette::ButtonText, Noir);
    setPalette(p);
}

void Bouton::mousePressEvent(QMouseEvent* e) {
    emit appuye(e->button());
    QPushButton::mousePressEvent(e);
    e->accept(); // a right press stays on the button
}

// ---------------------------------------------------------------------------------------------

BoiteTexte::BoiteTexte(QWidget* parent) : QLineEdit(parent) {}

void BoiteTexte::DefinirCouleurs(QColor texte, QColor fond) {
    QPalette p = palette();
    p.setColor(QPalette::Text, texte);
    p.setColor(QPalette::Base, fond);
    setPalette(p);
}

void BoiteTexte::DefinirCouleurTexte(QColor texte) {
    QPalette p = palette();
    p.setColor(QPalette::Text, texte);
    setPalette(p);
}

void BoiteTexte::keyPressEvent(QKeyEvent* e) {
    emit toucheEnfoncee(e->key());
    QLineEdit::keyPressEvent(e);
}

void BoiteTexte::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    if (!e->isAutoRepeat()) emit toucheRelachee(e->key());
}

void BoiteTexte::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    emit focusRecu();
}

// ---------------------------------------------------------------------------------------------

ZoneImage::ZoneImage(SurfaceQt& surface, QWidget* parent) : QWidget(parent), surface_(surface) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

QPointF ZoneImage::VersPixels(double x, double y) const {
    return {x * width() / surface_.LargeurEchelle(), y * height() / surface_.HauteurEchelle()};
}

QPointF ZoneImage::VersUnites(QPointF pixels) const {
    const double l = std::max(width(), 1), h = std::max(height(), 1);
    return {pixels.x() * surface_.LargeurEchelle() / l, pixels.y() * surface_.HauteurEchelle() / h};
}

void ZoneImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& image = surface_.Image();
    if (image.size() == size())
        p.drawImage(0, 0, image);
    else
        p.drawImage(rect(), image);
}

void ZoneImage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (surface_.Image().size() != size() && width() > 0 && height() > 0)
        surface_.Redimensionner(width(), height());
}

void ZoneImage::mousePressEvent(QMouseEvent* e) {
    const QPointF u = VersUnites(e->position());
    emit appuiSouris(e->button(), u.x(), u.y());
    e->accept();
}

void ZoneImage::mouseMoveEvent(QMouseEvent* e) {
    const QPointF u = VersUnites(e->position());
    emit mouvementSouris(u.x(), u.y());
    e->accept();
}

void ZoneImage::keyPressEvent(QKeyEvent* e) {
    emit toucheEnfoncee(e->key());
    e->accept();
}

// ---------------------------------------------------------------------------------------------

Ciel990::Ciel990(const QString& repertoire, QWidget* parent)
    : QWidget(parent), repertoire_(repertoire),
      rafraichissement_(QFile::encodeName(repertoire).toStdString()),
      chaine_(
          MinuterieQt(), [this](GenreCadre genre) { dessinerCadre(genre); },
          [this] { return rafraichissement_.AnimationEnCours(); }) {
    setObjectName(QStringLiteral("ciel990"));
    setWindowTitle(TitreApplication());
    setWindowIcon(QIcon(QPixmap(kalven_xpm)));

    // Until the maximized window tells its client area, the screen's available area stands in.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        echelle_ = EchellePour(ecran->availableGeometry().size());

    QPalette p = palette();
    p.setColor(QPalette::Window, Noir);
    p.setColor(QPalette::WindowText, Cyan);
    setPalette(p);
    setAutoFillBackground(true);
    setMouseTracking(true);
    definirPolice(this, {8.25, false, false});

    creerControles();
    connecterActions();
    connecterCommandes();
    disposer();

    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRectF r = RectangleNormal;
        setGeometry(QRect(ecran->geometry().topLeft() + QPoint(Pixels(r.left()), Pixels(r.top())),
                          QSize(Pixels(r.width()), Pixels(r.height()))));
    }

    Confirmer = [this](const QString& titre, const QString& texte) {
        QMessageBox boite(QMessageBox::Question, titre, texte, QMessageBox::Yes | QMessageBox::No,
                          this);
        boite.setDefaultButton(QMessageBox::Yes);
        boite.button(QMessageBox::Yes)->setText(QStringLiteral("Oui"));
        boite.button(QMessageBox::No)->setText(QStringLiteral("Non"));
        return boite.exec() == QMessageBox::Yes;
    };
    Avertir = [this](const QString& titre, const QString& texte) {
        QMessageBox boite(QMessageBox::Warning, titre, texte, QMessageBox::Ok, this);
        boite.exec();
    };
    Demander = [this](const QString& titre, const QString& invite, const QString& defaut,
                      QPoint position) {
        QInputDialog boite(this);
        boite.setWindowTitle(titre);
        boite.setInputMode(QInputDialog::TextInput);
        boite.setLabelText(invite);
        boite.setTextValue(defaut);
        boite.setOkButtonText(QStringLiteral("OK"));
        boite.setCancelButtonText(QStringLiteral("Annuler"));
        boite.move(position);
        return boite.exec() == QDialog::Accepted ? boite.textValue() : QString();
    };
    Quitter = [] { QCoreApplication::quit(); };
    Horloge = [] { return QDateTime::currentDateTime(); };

    // Which window of the program has the focus, to tell an activation from outside the
    // program from the return from one of its boxes.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* w) { focusDansProgramme_ = w != nullptr; });
}

Ciel990::~Ciel990() {
    chaine_.Arreter();
}

void Ciel990::creerControles() {
    auto placer = [this](QWidget* w, const char* nom, QRectF r) {
        w->setObjectName(QString::fromLatin1(nom));
        twips_.insert(w, r);
    };
    auto etiquette = [&](QWidget* parent, const char* nom, const QString& texte, QRectF r,
                         QColor couleur, std::optional<QColor> fond, unsigned options) {
        auto* e = new Etiquette(parent);
        placer(e, nom, r);
        e->DefinirCouleurs(couleur, (options & Transparente) ? std::nullopt : fond);
        e->DefinirCadre(options & Cadre);
        if (options & Centree) e->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        e->setText(texte);
        e->DefinirTailleAuto(options & TailleAuto);
        return e;
    };
    auto boite = [&](QWidget* parent, const char* nom, QRectF r, QColor texte, QColor fond) {
        auto* b = new BoiteTexte(parent);
        placer(b, nom, r);
        b->DefinirCouleurs(texte, fond);
        return b;
    };
    auto coche = [&](const char* nom, const QString& legende, QRectF r, bool valeur) {
        auto* c = new QCheckBox(legende, this);
        placer(c, nom, r);
        QPalette p = c->palette();
        p.setColor(QPalette::WindowText, GrisCoche);
        p.setColor(QPalette::Window, Noir);
        c->setPalette(p);
        c->setBackgroundRole(QPalette::Window);
        c->setAutoFillBackground(true);
        c->setChecked(valeur);
        return c;
    };
    auto bouton = [&](const char* nom, const QString& legende, QRectF r,
                      std::optional<QColor> fond) {
        auto* b = new Bouton(legende, this);
        placer(b, nom, r);
        if (fond) b->DefinirCouleurFond(*fond);
        return b;
    };
    auto barre = [&](const char* nom, Qt::Orientation sens, QRectF r, int min, int max, int petit,
                     int grand, int valeur) {
        auto* d = new QScrollBar(sens, this);
        placer(d, nom, r);
        d->setPalette(d->style()->standardPalette());
        d->setRange(min, max);
        d->setSingleStep(petit);
        d->setPageStep(grand);
        d->setValue(valeur);
        return d;
    };
    auto liste = [&](const char* nom, QRectF r, QColor texte) {
        auto* l = new QListWidget(this);
        placer(l, nom, r);
        QPalette p = l->palette();
        p.setColor(QPalette::Text, texte);
        p.setColor(QPalette::Base, Noir);
        p.setColor(QPalette::Window, Noir);
        l->setPalette(p);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return l;
    };

    // The drawing surface and what lies on it.
    Image1 = new ZoneImage(surface_, this);
    placer(Image1, "Image1", QRectF(0, 600, 8055, 8055));
    definirPolice(Image1, {8.25, false, false});
    Texte7 = boite(Image1, "Texte7", QRectF(5400, 0, 2655, 270), Cyan, Noir);
    Texte7->setFrame(false);
    Etiquette11 = etiquette(Image1, "Etiquette11", QStringLiteral("0"), QRectF(0, 0, 324, 192),
                            Jaune, std::nullopt, Transparente);
    Etiquette10 = etiquette(Image1, "Etiquette10", QStringLiteral("0"), QRectF(0, 240, 108, 192),
                            Jaune, std::nullopt, Transparente | TailleAuto);
    Etiquette20 =
        etiquette(Image1, "Etiquette20", QStringLiteral("Noeud Lunaire"),
                  QRectF(120, 7680, 1350, 195), Jaune, std::nullopt, Transparente | TailleAuto);
    definirPolice(Etiquette20, {8.25, true, true});
    Etiquette20->hide();
    Etiquette27 = etiquette(Image1, "Etiquette27", QStringLiteral("Appuyez sur Echap"),
                            QRectF(2400, 4440, 1695, 375), Lavande, Noir, Simple);
    Etiquette27->hide();
    Etiquette16 = etiquette(Image1, "Etiquette16", QString(), QRectF(6472, 7766, 60, 156),
                            Rgb(239, 254, 253), std::nullopt, Transparente | TailleAuto);

    // Ephemeris lines and Moon line.
    Etiquette19 =
        etiquette(this, "Etiquette19", QString(), QRectF(0, 216, 6132, 252), Cyan, Noir, Simple);
    Texte6 = boite(this, "Texte6", QRectF(7560, 0, 4095, 285), Rgb(11, 0, 136), Noir);
    Texte8 = boite(this, "Texte8", QRectF(7560, 240, 4215, 285), Lavande, Noir);

    // Display switches.
    Coche12 = coche("Coche12", QStringLiteral("Parallaxe"), QRectF(8160, 600, 1095, 255), false);
    Coche10 = coche("Coche10", QStringLiteral("Zodiaque"), QRectF(8160, 840, 1095, 255), true);
    Coche13 = coche("Coche13", QStringLiteral("Principales"), QRectF(9360, 600, 1215, 255), false);
    Coche14 = coche("Coche14", QStringLiteral("Rétrogr"), QRectF(9360, 840, 975, 255), false);
    Coche15 = coche("Coche15", QStringLiteral("Survol"), QRectF(9360, 1080, 975, 255), false);
    Coche5 = coche("Coche5", QStringLiteral("Plus"), QRectF(10800, 600, 855, 255), false);
    Coche6 = coche("Coche6", QStringLiteral("Tout"), QRectF(10800, 840, 855, 255), false);
    Coche4 = coche("Coche4", QStringLiteral("Continents"), QRectF(10440, 1080, 1212, 252), true);
    Coche8 = coche("Coche8", QStringLiteral("Lignes"), QRectF(10440, 1320, 852, 252), true);
    Coche9 =
        coche("Coche9", QStringLiteral("Cadran Solaire"), QRectF(10440, 1560, 1452, 252), false);

    // View, time and animation controls.
    Commande19 =
        bouton("Commande19", QStringLiteral("Plein écran"), QRectF(9240, 1440, 1095, 255), {});
    Etiquette23 = etiquette(this, "Etiquette23", QStringLiteral("Zoom"),
                            QRectF(8160, 1680, 615, 255), Magenta, Noir, Simple);
    DefilementV1 =
        barre("DefilementV1", Qt::Vertical, QRectF(8280, 1920, 252, 1716), 1, 800, 1, 2, 10);
    Etiquette1 = etiquette(this, "Etiquette1", QStringLiteral("1"), QRectF(8760, 2640, 255, 210),
                           Magenta, Noir, Cadre | TailleAuto);
    Etiquette17 = etiquette(this, "Etiquette17", QStringLiteral("Heure Locale"),
                            QRectF(9480, 1800, 1125, 195), Rgb(0, 0, 255), Noir, TailleAuto);
    Etiquette15 = etiquette(this, "Etiquette15", QStringLiteral("Etiquette15"),
                            QRectF(10680, 1800, 1290, 195), Rgb(0, 0, 255), Noir, TailleAuto);
    Commande7 = bouton("Commande7", QStringLiteral("Fin"), QRectF(8760, 2040, 372, 288),
                       Rgb(250, 243, 120));
    Commande3 = bouton("Commande3", QStringLiteral("Animation"), QRectF(9120, 2040, 990, 285),
                       Rgb(0, 255, 255));
    Commande10 = bouton("Commande10", QStringLiteral("Midi"), QRectF(10080, 2040, 492, 288), {});
    Commande11 = bouton("Commande11", QStringLiteral("Minuit"), QRectF(10560, 2040, 612, 288), {});
    Commande15 = bouton("Commande15", QStringLiteral("Go"), QRectF(8760, 2340, 492, 288), {});
    Commande12 = bouton("Commande12", QStringLiteral("Rotation"), QRectF(9240, 2340, 852, 288),
                        Rgb(255, 255, 51));
    Commande1 = bouton("Commande1", QStringLiteral("Now"), QRectF(10080, 2340, 492, 288), {});
    Texte1 = boite(this, "Texte1", QRectF(10680, 2400, 372, 288), Cyan, FondDate);
    Texte2 = boite(this, "Texte2", QRectF(11040, 2400, 372, 288), Cyan, FondDate);
    Texte3 = boite(this, "Texte3", QRectF(11400, 2400, 612, 288), Cyan, FondDate);
    Texte4 = boite(this, "Texte4", QRectF(10680, 2760, 372, 288), Cyan, FondDate);
    Texte5 = boite(this, "Texte5", QRectF(11040, 2760, 372, 288), Cyan, FondDate);
    Commande5 = bouton("Commande5", QStringLiteral("1/4"), QRectF(9120, 2640, 372, 288), {});
    Commande6 = bouton("Commande6", QStringLiteral("1x4"), QRectF(9600, 2640, 372, 288), {});
    Commande13 = bouton("Commande13", QStringLiteral("Pause"), QRectF(9120, 2925, 852, 252), {});
    Etiquette5 =
        etiquette(this, "Etiquette5", QStringLiteral("Date situation"),
                  QRectF(9360, 3240, 1380, 270), Lavande, Noir, Cadre | Centree | TailleAuto);
    definirPolice(Etiquette5, {9.75, true, false});
    Etiquette6 =
        etiquette(this, "Etiquette6", QStringLiteral("     Az         H     Asc     Delt     "),
                  QRectF(8400, 3480, 3690, 255), Cyan, Noir, Cadre);
    Liste2 = liste("Liste2", QRectF(8160, 3720, 3810, 1230), Rgb(255, 128, 255));
    definirPolice(Liste2, {6, true, false});
    Etiquette26 = etiquette(this, "Etiquette26", QString::fromLatin1(AdresseEditeur),
                            QRectF(9480, 5040, 2175, 255), BleuAdresse, Noir, Centree);
    definirPolice(Etiquette26, {8.25, true, false});
    DefilementV3 =
        barre("DefilementV3", Qt::Vertical, QRectF(9000, 5280, 255, 1215), -359, 359, 1, 10, -43);
    Etiquette24 = etiquette(this, "Etiquette24", QStringLiteral("Latitude"),
                            QRectF(8160, 5520, 855, 255), Magenta, Noir, Simple);
    Etiquette4 = etiquette(this, "Etiquette4", QStringLiteral("43°"), QRectF(8400, 5880, 495, 255),
                           Magenta, Noir, Cadre | Centree);
    Etiquette8 = etiquette(this, "Etiquette8", QStringLiteral("Enregistrer"),
                           QRectF(9600, 5520, 975, 255), Cyan, Noir, Simple);
    definirPolice(Etiquette8, {7.5, true, false});
    Etiquette9 = etiquette(this, "Etiquette9", QStringLiteral("Situations"),
                           QRectF(11040, 5520, 825, 195), Cyan, Noir, TailleAuto);
    DefilementH1 =
        barre("DefilementH1", Qt::Horizontal, QRectF(9720, 5880, 1812, 252), -180, 180, 1, 10, 0);
    Etiquette25 = etiquette(this, "Etiquette25", QStringLiteral("Longitude"),
                            QRectF(9480, 6240, 855, 255), Magenta, Noir, Simple);
    Etiquette3 = etiquette(this, "Etiquette3", QStringLiteral("0°"), QRectF(10440, 6240, 495, 255),
                           Magenta, Noir, Cadre | Centree);
    Commande17 = bouton("Commande17", QStringLiteral("Go"), QRectF(11400, 6170, 492, 288), {});
    Commande4 = bouton("Commande4", QStringLiteral("Copier"), QRectF(8280, 6480, 732, 264), {});
    Etiquette28 = etiquette(this, "Etiquette28", QStringLiteral("/s"), QRectF(9720, 6495, 195, 195),
                            BleuAdresse, Noir, TailleAuto);
    Commande21 =
        bouton("Commande21", QStringLiteral("Auto"), QRectF(10440, 6600, 735, 240), Rgb(200, 0, 0));
    Liste5 = liste("Liste5", QRectF(8160, 6960, 3255, 615), Rgb(196, 196, 196));
    Etiquette2 = etiquette(this, "Etiquette2", QString(), QRectF(8160, 7680, 3015, 255), Jaune,
                           Noir, Cadre | Centree);
    Etiquette22 = etiquette(this, "Etiquette22", QString(), QRectF(8160, 8040, 3015, 255), Jaune,
                            Noir, Cadre | Centree);
    Etiquette21 = etiquette(this, "Etiquette21", QString(), QRectF(8280, 8280, 105, 225), Jaune,
                            Noir, Cadre | TailleAuto);

    // Hidden controls that hold state.
    DefilementH2 =
        barre("DefilementH2", Qt::Horizontal, QRectF(0, 7920, 1212, 240), -93, 93, 5, 15, 0);
    DefilementV2 =
        barre("DefilementV2", Qt::Vertical, QRectF(0, 6600, 252, 1212), -93, 93, 1, 1, 0);
    DefilementH2->hide();
    DefilementV2->hide();
    Liste1 = liste("Liste1", QRectF(1680, 0, 5535, 615), Jaune);
    Liste4 = liste("Liste4", QRectF(9360, 4680, 2415, 30), Lavande);
    definirPolice(Liste4, {9, true, false});
    Liste1->hide();
    Liste4->hide();

    // Labels of the window lie beneath its other controls, as a form paints them; those on
    // the picture stay above the picture's text box, so that the pointer read-outs show.
    Image1->lower();
    for (Etiquette* e : findChildren<Etiquette*>(QString(), Qt::FindDirectChildrenOnly))
        e->lower();
    for (Etiquette* e : {Etiquette11, Etiquette10, Etiquette20, Etiquette27, Etiquette16})
        e->raise();

    // The scroll bars that the user steers take the focus like the other controls; the hidden
    // ones never do.
    for (QScrollBar* d : {DefilementV1, DefilementV3, DefilementH1})
        d->setFocusPolicy(Qt::StrongFocus);
    for (QScrollBar* d : {DefilementH2, DefilementV2})
        d->setFocusPolicy(Qt::NoFocus);

    // Keyboard order: the date boxes, "Now", the three bars and the picture first, then the
    // panel from top to bottom.
    const QList<QWidget*> ordre = {
        Texte1,       Texte2,       Texte3,     Texte4,    Texte5,     Commande1,  DefilementV3,
        DefilementH1, DefilementV1, Image1,     Texte7,    Texte6,     Texte8,     Coche12,
        Coche10,      Coche13,      Coche14,    Coche15,   Coche5,     Coche6,     Coche4,
        Coche8,       Coche9,       Commande19, Commande7, Commande3,  Commande10, Commande11,
        Commande15,   Commande12,   Commande5,  Commande6, Commande13, Liste2,     Commande17,
        Commande4,    Commande21,   Liste5,     Liste1,    Liste4};
    for (qsizetype i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
}

void Ciel990::connecterActions() {
    // Change actions of the scroll bars: the read-outs follow their values. They run for a
    // change made by the program as for one made by the user.
    connect(DefilementV1, &QScrollBar::valueChanged, this, [this](int v) {
        Etiquette1->DefinirCouleurFond(Noir);
        Etiquette1->setText(DepuisUtf8(NombreCourt(v / 10.0)));
    });
    connect(DefilementV3, &QScrollBar::valueChanged, this,
            [this](int v) { Etiquette4->setText(QString::number(-v) + QStringLiteral("°")); });
    connect(DefilementH1, &QScrollBar::valueChanged, this, [this](int v) {
        if (rafraichissement_.EtatAnimation.EnCours()) rafraichissement_.DefinirLambda(-v);
        Etiquette3->setText(QString::number(-v) + QStringLiteral("°"));
    });
    connect(DefilementH2, &QScrollBar::valueChanged, this,
            [this](int v) { Etiquette10->setText(QString::number(v)); });
    connect(DefilementV2, &QScrollBar::valueChanged, this,
            [this](int v) { Etiquette11->setText(QString::number(v)); });

    connect(Commande13, &Bouton::appuye, this, &Ciel990::Pause);

    connect(Etiquette8, &Etiquette::clique, this, &Ciel990::EnregistrerSituation);
    connect(Etiquette9, &Etiquette::clique, this, &Ciel990::ChargerSituations);
    // The refresh that follows a restore empties the list: it runs once the click is over.
    connect(Liste5, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!item) return;
        const QString ligne = item->text();
        QTimer::singleShot(0, this, [this, ligne] { RestaurerLigneSituation(ligne); });
    });
}

QFont Ciel990::police(const PoliceDessin& p) const {
    QFont f(Famille);
    f.setStretch(LargeurPolice);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(p.points * 20 * echelle_))));
    f.setBold(p.gras);
    f.setItalic(p.italique);
    return f;
}

void Ciel990::definirPolice(QWidget* controle, PoliceDessin p) {
    polices_.insert(controle, p);
    controle->setFont(police(p));
}

int Ciel990::Pixels(double twips) const {
    return static_cast<int>(std::lround(twips * echelle_));
}

double Ciel990::Twips(int pixels) const {
    return pixels / echelle_;
}

QRectF Ciel990::RectangleTwips(const QWidget* controle) const {
    return twips_.value(controle, QRectF());
}

void Ciel990::PlacerTwips(QWidget* controle, const QRectF& r) {
    if (!controle) return;
    twips_.insert(controle, r);
    // The size does not depend on the position: a control that moves keeps its pixels (the
    // picture of Image1 survives the resize rule).
    controle->setGeometry(Pixels(r.left()), Pixels(r.top()), std::max(Pixels(r.width()), 1),
                          std::max(Pixels(r.height()), 1));
    if (auto* e = qobject_cast<Etiquette*>(controle)) e->AjusterTaille();
}

void Ciel990::disposer() {
    for (auto it = polices_.begin(); it != polices_.end(); ++it)
        it.key()->setFont(police(*it));
    const QList<const QWidget*> controles = twips_.keys();
    for (const QWidget* c : controles)
        PlacerTwips(const_cast<QWidget*>(c), twips_.value(c));
    AppliquerRegleRedimensionnement();
}

bool Ciel990::FenetreNormale() const {
    return !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

void Ciel990::AppliquerRegleRedimensionnement() {
    if (windowState() & Qt::WindowMinimized) return;
    const bool normale = FenetreNormale();
    QRectF r = RectangleTwips(Image1);
    r.moveTop(normale ? -1800 : 600);
    PlacerTwips(Image1, r);
    // Texte7's left edge is given in Image1's units.
    const double twipsParUniteX = r.width() / surface_.LargeurEchelle();
    QRectF t = RectangleTwips(Texte7);
    t.moveLeft(normale ? 53 * twipsParUniteX : 0);
    PlacerTwips(Texte7, t);
}

void Ciel990::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    AppliquerRegleRedimensionnement();
}

void Ciel990::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) AppliquerRegleRedimensionnement();
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) emit activee();
}

// Presses and moves that a control lets through reach the window too; only those over the
// background are the window's.
void Ciel990::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (!childAt(e->position().toPoint())) emit appuiFond(e->button());
}

void Ciel990::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    if (!childAt(e->position().toPoint())) emit mouvementFond();
}

void Ciel990::Demarrer(const QDateTime& horloge) {
    showMaximized();
    QCoreApplication::processEvents();

    // The scale comes from the maximized client area. A window manager may take a moment to
    // grant the maximized size: a short, bounded wait for it.
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect disponible = ecran ? ecran->availableGeometry() : QRect();
    auto agrandie = [&] {
        const QRect cadre = frameGeometry();
        return std::abs(cadre.width() - disponible.width()) <= 2 &&
               std::abs(cadre.height() - disponible.height()) <= 2;
    };
    QElapsedTimer attente;
    attente.start();
    while (ecran && !agrandie() && attente.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QSize zone = size();
    if (ecran && !agrandie()) {
        const QSize bords = frameGeometry().size() - size();
        zone = disponible.size() - bords;
    }
    echelle_ = EchellePour(zone);
    // Texts on the picture keep their size in points of this layout, in full screen too.
    surface_.DefinirResolution(1440 * echelle_);
    disposer();

    // The boxes take the clock's local time, written without leading zeros.
    const QDate date = horloge.date();
    const QTime heure = horloge.time();
    Texte1->setText(QString::number(date.day()));
    Texte2->setText(QString::number(date.month()));
    Texte3->setText(QString::number(date.year()));
    Texte4->setText(QString::number(heure.hour()));
    Texte5->setText(QString::number(heure.minute()));

    EtendueX0 = surface_.LargeurEchelle();
    EtendueY0 = surface_.HauteurEchelle();
    LargeurImage0 = RectangleTwips(Image1).width();
    HauteurImage0 = RectangleTwips(Image1).height();

    Rafraichir();
    demarree_ = true;
}

// ---------------------------------------------------------------------------------------------
// The central refresh and its frames.

Controles Ciel990::Instantane() const {
    Controles c;
    c.Texte1 = Texte1->text().toStdString();
    c.Texte2 = Texte2->text().toStdString();
    c.Texte3 = Texte3->text().toStdString();
    c.Texte4 = Texte4->text().toStdString();
    c.Texte5 = Texte5->text().toStdString();
    c.DefilementV1 = DefilementV1->value();
    c.DefilementV3 = DefilementV3->value();
    c.DefilementH1 = DefilementH1->value();
    c.DefilementH2 = DefilementH2->value();
    c.DefilementV2 = DefilementV2->value();
    c.Coche12 = Coche12->isChecked();
    c.Coche10 = Coche10->isChecked();
    c.Coche13 = Coche13->isChecked();
    c.Coche14 = Coche14->isChecked();
    c.Coche15 = Coche15->isChecked();
    c.Coche5 = Coche5->isChecked();
    c.Coche6 = Coche6->isChecked();
    c.Coche4 = Coche4->isChecked();
    c.Coche8 = Coche8->isChecked();
    c.Coche9 = Coche9->isChecked();
    c.FenetreNormale = FenetreNormale();
    return c;
}

void Ciel990::appliquerSortie(const SortiePanneau& s) {
    auto texte = [](Etiquette* e, const std::optional<std::string>& t) {
        if (t) e->setText(DepuisUtf8(*t));
    };
    texte(Etiquette1, s.Etiquette1);
    texte(Etiquette5, s.Etiquette5);
    texte(Etiquette15, s.Etiquette15);
    texte(Etiquette19, s.Etiquette19);
    texte(Etiquette20, s.Etiquette20);
    texte(Etiquette21, s.Etiquette21);
    texte(Etiquette22, s.Etiquette22);
    texte(Etiquette28, s.Etiquette28);
    if (s.Etiquette20Visible) Etiquette20->setVisible(*s.Etiquette20Visible);

    auto boite = [](BoiteTexte* b, const std::optional<std::string>& t) {
        if (t) b->setText(DepuisUtf8(*t));
    };
    boite(Texte6, s.Texte6);
    boite(Texte7, s.Texte7);
    boite(Texte8, s.Texte8);
    if (s.CouleurTexte6)
        Texte6->DefinirCouleurTexte(
            Rgb(s.CouleurTexte6->r, s.CouleurTexte6->g, s.CouleurTexte6->b));
    if (s.CouleurTexte8)
        Texte8->DefinirCouleurTexte(
            Rgb(s.CouleurTexte8->r, s.CouleurTexte8->g, s.CouleurTexte8->b));

    auto liste = [](QListWidget* l, const std::optional<std::vector<std::string>>& lignes) {
        if (!lignes) return;
        l->clear();
        QStringList textes;
        textes.reserve(static_cast<qsizetype>(lignes->size()));
        for (const std::string& ligne : *lignes)
            textes << DepuisUtf8(ligne);
        l->addItems(textes);
    };
    liste(Liste1, s.Liste1);
    liste(Liste2, s.Liste2);
    liste(Liste4, s.Liste4);
    if (s.ViderListe5) Liste5->clear();

    // The fly-over step moves the latitude bar; its change action runs as for the user's move.
    if (s.DefilementV3) DefinirBarre(DefilementV3, *s.DefilementV3);
    if (s.Titre) setWindowTitle(DepuisUtf8(*s.Titre));
    if (s.HautEtiquette16) {
        QRectF r = RectangleTwips(Etiquette16);
        r.moveTop(*s.HautEtiquette16 * RectangleTwips(Image1).height() / surface_.HauteurEchelle());
        PlacerTwips(Etiquette16, r);
    }
    setCursor(s.Sablier ? Qt::WaitCursor : Qt::ArrowCursor);
    Image1->update();
}

void Ciel990::Rafraichir() {
    chaine_.Rafraichir();
}

// A frame of the chain: the refresh's prologue and first frame, or the animation's next frame,
// shown on the window. Frames follow one another at most at the display's rate.
void Ciel990::dessinerCadre(GenreCadre genre) {
    const QScreen* ecran = screen();
    chaine_.DefinirFrequence(ecran ? ecran->refreshRate() : 0);
    if (genre == GenreCadre::Rafraichissement) {
        setCursor(Qt::WaitCursor);
        appliquerSortie(rafraichissement_.Commencer(Instantane(), surface_));
    } else {
        appliquerSortie(rafraichissement_.CadreSuivant(Instantane(), surface_));
    }
}

void Ciel990::Pause(Qt::MouseButton bouton) {
    if (bouton == Qt::RightButton) {
        if (EnPause()) {
            Commande13->setText(QStringLiteral("Pause"));
            chaine_.Reprendre();
        } else {
            // Outside a pause the caption only blinks.
            Commande13->setText(QString());
            QTimer::singleShot(150, this, [this] {
                if (!EnPause()) Commande13->setText(QStringLiteral("Pause"));
            });
        }
        return;
    }
    chaine_.Suspendre();
    Commande13->setText(QString());
}

// ---------------------------------------------------------------------------------------------
// The situation file.

QString Ciel990::CheminSituations() const {
    return repertoire_ + QStringLiteral("/situat2");
}

void Ciel990::EnregistrerSituation() {
    Liste4->show();
    Liste4->clear();

    const Ephemerides& e = rafraichissement_.Ephem();
    Situation s;
    s.Jour = e.Jour;
    s.Mois = e.Mois;
    s.Annee = e.Annee;
    s.Heure = e.Heure;
    s.Minut = e.Minut;
    s.Grs = rafraichissement_.Grs();
    s.Phi = rafraichissement_.Phi();
    s.Lambda = rafraichissement_.Lambda();

    // No frame is drawn while a box is open.
    chaine_.OuvrirBoite();
    const bool oui = Confirmer && Confirmer(TitreApplication(), DepuisUtf8(ResumeSituation(s)));
    chaine_.FermerBoite();
    if (oui) {
        const auto erreur =
            AjouterSituation(QFile::encodeName(CheminSituations()).toStdString(), s);
        if (erreur && Avertir) {
            chaine_.OuvrirBoite();
            Avertir(TitreApplication(), QStringLiteral("La situation n'a pas été enregistrée : ") +
                                            DepuisUtf8(*erreur));
            chaine_.FermerBoite();
        }
    }
}

void Ciel990::ChargerSituations() {
    Liste5->clear();
    Liste5->show();
    for (const std::string& ligne :
         ListerSituations(QFile::encodeName(CheminSituations()).toStdString()))
        Liste5->addItem(DepuisUtf8(ligne));
}

void Ciel990::RestaurerLigneSituation(const QString& ligne) {
    const Restauration r = RestaurerSituation(ligne.toStdString());
    Texte1->setText(DepuisUtf8(r.Texte1));
    Texte2->setText(DepuisUtf8(r.Texte2));
    Texte3->setText(DepuisUtf8(r.Texte3));
    Texte4->setText(DepuisUtf8(r.Texte4));
    Texte5->setText(DepuisUtf8(r.Texte5));
    // A value a bar cannot take is refused and that bar keeps its value.
    DefinirBarre(DefilementV1, r.Zoom);
    DefinirBarre(DefilementH1, r.Longitude);
    DefinirBarre(DefilementV3, r.Latitude);
    Rafraichir();
}

} // namespace kalven
