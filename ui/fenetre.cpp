#include "ui/fenetre.h"

#include "astro/format.h"
#include "ui/style.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

// The window's own icon, a 32 x 32 picture in 16 colours.
#include "data/kalven.xpm"

namespace kalven {

namespace {

QColor EnQColor(Couleur c) {
    return QColor(c.r, c.g, c.b);
}

QRectF EnQRectF(const RectangleDessin& r) {
    return QRectF(r.gauche, r.haut, r.largeur, r.hauteur);
}

// The style of the program's windows, one for the application, which owns it.
StyleKalven* StyleProgramme() {
    static StyleKalven* style = [] {
        auto* s = new StyleKalven();
        s->setParent(qApp);
        return s;
    }();
    return style;
}

// A widget and everything in it take the program's style.
void AppliquerStyle(QWidget* racine) {
    racine->setStyle(StyleProgramme());
    for (QWidget* w : racine->findChildren<QWidget*>())
        w->setStyle(StyleProgramme());
}

// One of the program's boxes: its style and, on a magnified layout, its text magnified alike.
void PreparerBoite(QDialog& boite) {
    const double facteur = StyleProgramme()->Facteur();
    if (facteur > 1) {
        QFont f = boite.font();
        const int px = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(px * facteur))));
        boite.setFont(f);
    }
    AppliquerStyle(&boite);
}

// The width of the title bar for a box's title, in the box's own pixels: the window manager draws
// its bar in the screen's pixels, unscaled by Qt's own scale factor.
int LargeurTitreBarre(const QDialog& boite, const QString& titre) {
    const double ratio = std::max(1.0, boite.devicePixelRatioF());
    return static_cast<int>(std::ceil(LargeurPourTitre(titre, QApplication::font()) / ratio));
}

} // namespace

int LargeurPourTitre(const QString& titre, const QFont& police) {
    QFont gras = police;
    gras.setBold(true);
    return QFontMetrics(gras).horizontalAdvance(titre) * 6 / 5 + 120;
}

std::unique_ptr<QMessageBox> BoiteMessage(QMessageBox::Icon icone, const QString& titre,
                                          const QString& texte,
                                          QMessageBox::StandardButtons boutons, QWidget* parent) {
    auto boite = std::make_unique<QMessageBox>(icone, titre, texte, boutons, parent);
    if (QAbstractButton* oui = boite->button(QMessageBox::Yes)) {
        boite->setDefaultButton(QMessageBox::Yes);
        oui->setText(QStringLiteral("Oui"));
    }
    if (QAbstractButton* non = boite->button(QMessageBox::No)) non->setText(QStringLiteral("Non"));
    PreparerBoite(*boite);
    boite->setIcon(icone); // drawn again at the style's size
    // The box sizes itself from its layout when shown: a spacer as wide as the title holds it.
    if (auto* grille = qobject_cast<QGridLayout*>(boite->layout()))
        grille->addItem(new QSpacerItem(LargeurTitreBarre(*boite, titre), 0, QSizePolicy::Minimum,
                                        QSizePolicy::Fixed),
                        grille->rowCount(), 0, 1, grille->columnCount());
    return boite;
}

std::unique_ptr<QInputDialog> BoiteInvite(const QString& titre, const QString& invite,
                                          const QString& defaut, QWidget* parent) {
    auto boite = std::make_unique<QInputDialog>(parent);
    PreparerBoite(*boite);
    boite->setWindowTitle(titre);
    boite->setInputMode(QInputDialog::TextInput);
    boite->setLabelText(invite);
    boite->setTextValue(defaut);
    boite->setOkButtonText(QStringLiteral("OK"));
    boite->setCancelButtonText(QStringLiteral("Annuler"));
    boite->resize(std::max(LargeurTitreBarre(*boite, titre), boite->sizeHint().width()),
                  boite->sizeHint().height());
    return boite;
}

QStringList FichiersAbsents(const QString& repertoire) {
    QStringList absents;
    for (const char* nom : {"USA01", "locat"}) {
        const QFileInfo f(QDir(repertoire).filePath(QString::fromLatin1(nom)));
        if (!f.isFile() || !f.isReadable()) absents << QString::fromLatin1(nom);
    }
    return absents;
}

QString AvisFichiersAbsents(const QString& repertoire, const QStringList& absents) {
    if (absents.isEmpty()) return {};
    return absents.join(QStringLiteral(", ")) +
           (absents.size() > 1 ? QStringLiteral(" : absents du dossier ")
                               : QStringLiteral(" : absent du dossier ")) +
           QDir(repertoire).absolutePath() + QStringLiteral(" ; kalven-lancer les y prépare.");
}

QString TitreApplication() {
    return QStringLiteral("Le Globe Terrestre et Planètes - T.R.V.A. 20000 - ") +
           QString::fromLatin1(AdresseEditeur);
}

bool DefinirBarre(QScrollBar* barre, double valeur) {
    if (!barre || !std::isfinite(valeur)) return false;
    const double arrondi = std::nearbyint(valeur); // the default rounding: half to even
    if (arrondi < barre->minimum() || arrondi > barre->maximum()) return false;
    barre->setValue(static_cast<int>(arrondi));
    return true;
}

// ---------------------------------------------------------------------------------------------

Ciel990::Ciel990(const QString& repertoire, Dialogues dialogues, QWidget* parent)
    : QWidget(parent), repertoire_(repertoire), dialogues_(std::move(dialogues)),
      rafraichissement_(QFile::encodeName(repertoire).toStdString()),
      chaine_(
          MinuterieQt(), [this](GenreCadre genre) { dessinerCadre(genre); },
          [this] { return rafraichissement_.AnimationEnCours(); }) {
    setObjectName(QStringLiteral("ciel990"));
    setWindowTitle(TitreApplication());
    // Frames repaint only the pixels that changed.
    surface_.SuivreChangements(true);
    setWindowIcon(QIcon(QPixmap(kalven_xpm)));

    // Until the maximized window tells its client area, the screen's available area stands in.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        echelle_ = EchellePour(ecran->availableGeometry().size());

    QPalette p = palette();
    p.setColor(QPalette::Window, EnQColor(Noir));
    p.setColor(QPalette::WindowText, EnQColor(Cyan));
    setPalette(p);
    setAutoFillBackground(true);
    setMouseTracking(true);
    definirPolice(this, {8.25, false, false});

    creerControles();
    connecterActions();
    connecterCommandes();
    disposer();

    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRectF r = EnQRectF(RectangleNormal);
        setGeometry(QRect(ecran->geometry().topLeft() + QPoint(Pixels(r.left()), Pixels(r.top())),
                          QSize(Pixels(r.width()), Pixels(r.height()))));
    }

    // The program's own boxes wherever none is given.
    Dialogues& d = dialogues_;
    if (!d.Confirmer)
        d.Confirmer = [this](const QString& titre, const QString& texte) {
            return BoiteMessage(QMessageBox::Question, titre, texte,
                                QMessageBox::Yes | QMessageBox::No, this)
                       ->exec() == QMessageBox::Yes;
        };
    if (!d.Avertir)
        d.Avertir = [this](const QString& titre, const QString& texte) {
            BoiteMessage(QMessageBox::Warning, titre, texte, QMessageBox::Ok, this)->exec();
        };
    if (!d.Demander)
        d.Demander = [this](const QString& titre, const QString& invite, const QString& defaut,
                            QPoint position) {
            const auto boite = BoiteInvite(titre, invite, defaut, this);
            boite->move(position);
            return boite->exec() == QDialog::Accepted ? boite->textValue() : QString();
        };
    if (!d.Quitter) d.Quitter = [] { QCoreApplication::quit(); };
    if (!d.Horloge) d.Horloge = [] { return QDateTime::currentDateTimeUtc(); };

    // Which window of the program has the focus, to tell an activation from outside the
    // program from the return from one of its boxes.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* w) { focusDansProgramme_ = w != nullptr; });
}

Ciel990::~Ciel990() {
    chaine_.Arreter();
}

// A control of the design, with its name, rectangle, colours, font, caption and initial state.
QWidget* Ciel990::creerControle(const ElementDessin& e) {
    QWidget* parent = e.dansImage ? static_cast<QWidget*>(Image1) : this;
    const QString texte = QString::fromUtf8(e.texte);
    const QColor couleur = EnQColor(e.couleur);
    const QColor fond = EnQColor(e.fond.value_or(Noir));
    QWidget* w = nullptr;
    switch (e.genre) {
    case Genre::Image:
        w = Image1 = new ZoneImage(surface_, parent);
        break;
    case Genre::Etiquette: {
        auto* t = new Etiquette(parent);
        t->DefinirCouleurs(couleur, (e.options & Transparente) || !e.fond
                                        ? std::nullopt
                                        : std::optional<QColor>(fond));
        t->DefinirCadre(e.options & Cadre);
        if (e.options & Centree) t->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        t->setText(texte);
        t->DefinirTailleAuto(e.options & TailleAuto);
        w = t;
        break;
    }
    case Genre::Boite: {
        auto* b = new BoiteTexte(parent);
        b->DefinirCouleurs(couleur, fond);
        if (e.options & SansBordure) b->setFrame(false);
        w = b;
        break;
    }
    case Genre::Coche: {
        auto* c = new QCheckBox(texte, parent);
        QPalette p = c->palette();
        p.setColor(QPalette::WindowText, couleur);
        p.setColor(QPalette::Window, fond);
        c->setPalette(p);
        c->setBackgroundRole(QPalette::Window);
        c->setAutoFillBackground(true);
        c->setChecked(e.options & Cochee);
        w = c;
        break;
    }
    case Genre::Bouton: {
        auto* b = new Bouton(texte, parent);
        if (e.fond) b->DefinirCouleurFond(fond);
        w = b;
        break;
    }
    case Genre::BarreH:
    case Genre::BarreV: {
        auto* d = new QScrollBar(e.genre == Genre::BarreV ? Qt::Vertical : Qt::Horizontal, parent);
        d->setPalette(d->style()->standardPalette());
        d->setRange(e.barre.min, e.barre.max);
        d->setSingleStep(e.barre.petit);
        d->setPageStep(e.barre.grand);
        d->setValue(e.barre.valeur);
        // The bars the user steers take the focus like the other controls; hidden ones never.
        d->setFocusPolicy((e.options & Cachee) ? Qt::NoFocus : Qt::StrongFocus);
        w = d;
        break;
    }
    case Genre::Liste: {
        auto* l = new QListWidget(parent);
        QPalette p = l->palette();
        p.setColor(QPalette::Text, couleur);
        p.setColor(QPalette::Base, fond);
        p.setColor(QPalette::Window, fond);
        l->setPalette(p);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setItemDelegate(new DelegueLigneEntiere(l));
        w = l;
        break;
    }
    }
    w->setObjectName(QString::fromLatin1(e.nom));
    twips_.insert(w, EnQRectF(e.rectangle));
    if (e.police) definirPolice(w, *e.police);
    if (e.options & Cachee) w->hide();
    return w;
}

void Ciel990::creerControles() {
    for (std::size_t i = 0; i < NombreControles; ++i)
        crees_[i] = creerControle(Disposition[i]);

    lier(Texte7, Rang("Texte7"));
    lier(Etiquette11, Rang("Etiquette11"));
    lier(Etiquette10, Rang("Etiquette10"));
    lier(Etiquette20, Rang("Etiquette20"));
    lier(Etiquette27, Rang("Etiquette27"));
    lier(Etiquette16, Rang("Etiquette16"));
    lier(Etiquette19, Rang("Etiquette19"));
    lier(Texte6, Rang("Texte6"));
    lier(Texte8, Rang("Texte8"));
    for (std::size_t i = 0; i < NombreInterrupteurs; ++i) {
        coches_[i] = qobject_cast<QCheckBox*>(crees_[RangsCoches[i]]);
        Q_ASSERT(coches_[i]);
    }
    for (std::size_t i = 0; i < NombreTextes; ++i) {
        etiquettes_[i] = qobject_cast<Etiquette*>(crees_[RangsTextes[i]]);
        boites_[i] = qobject_cast<BoiteTexte*>(crees_[RangsTextes[i]]);
        Q_ASSERT(etiquettes_[i] || boites_[i]);
    }
    for (std::size_t i = 0; i < NombreListes; ++i) {
        listes_[i] = qobject_cast<QListWidget*>(crees_[RangsListes[i]]);
        Q_ASSERT(listes_[i]);
    }
    lier(Commande19, Rang("Commande19"));
    lier(Etiquette23, Rang("Etiquette23"));
    lier(DefilementV1, Rang("DefilementV1"));
    lier(Etiquette1, Rang("Etiquette1"));
    lier(Etiquette17, Rang("Etiquette17"));
    lier(Etiquette15, Rang("Etiquette15"));
    lier(Commande7, Rang("Commande7"));
    lier(Commande3, Rang("Commande3"));
    lier(Commande10, Rang("Commande10"));
    lier(Commande11, Rang("Commande11"));
    lier(Commande15, Rang("Commande15"));
    lier(Commande12, Rang("Commande12"));
    lier(Commande1, Rang("Commande1"));
    lier(Texte1, Rang("Texte1"));
    lier(Texte2, Rang("Texte2"));
    lier(Texte3, Rang("Texte3"));
    lier(Texte4, Rang("Texte4"));
    lier(Texte5, Rang("Texte5"));
    lier(Commande5, Rang("Commande5"));
    lier(Commande6, Rang("Commande6"));
    lier(Commande13, Rang("Commande13"));
    lier(Etiquette5, Rang("Etiquette5"));
    lier(Etiquette6, Rang("Etiquette6"));
    lier(Liste2, Rang("Liste2"));
    lier(Etiquette26, Rang("Etiquette26"));
    lier(DefilementV3, Rang("DefilementV3"));
    lier(Etiquette24, Rang("Etiquette24"));
    lier(Etiquette4, Rang("Etiquette4"));
    lier(Etiquette8, Rang("Etiquette8"));
    lier(Etiquette9, Rang("Etiquette9"));
    lier(DefilementH1, Rang("DefilementH1"));
    lier(Etiquette25, Rang("Etiquette25"));
    lier(Etiquette3, Rang("Etiquette3"));
    lier(Commande17, Rang("Commande17"));
    lier(Commande4, Rang("Commande4"));
    lier(Etiquette28, Rang("Etiquette28"));
    lier(Commande21, Rang("Commande21"));
    lier(Commande22, Rang("Commande22"));
    lier(Liste5, Rang("Liste5"));
    lier(Etiquette2, Rang("Etiquette2"));
    lier(Etiquette22, Rang("Etiquette22"));
    lier(Etiquette21, Rang("Etiquette21"));
    lier(DefilementH2, Rang("DefilementH2"));
    lier(DefilementV2, Rang("DefilementV2"));
    lier(Liste1, Rang("Liste1"));
    lier(Liste4, Rang("Liste4"));

    // Labels of the window lie beneath its other controls, as a form paints them; those on
    // the picture stay above the picture's text box, so that the pointer read-outs show.
    Image1->lower();
    for (Etiquette* e : findChildren<Etiquette*>(QString(), Qt::FindDirectChildrenOnly))
        e->lower();
    for (Etiquette* e : {Etiquette11, Etiquette10, Etiquette20, Etiquette27, Etiquette16})
        e->raise();

    // Keyboard order: the date boxes, "Now", the three bars and the picture first, then the
    // panel from top to bottom.
    QList<QWidget*> ordre = {Texte1,    Texte2,       Texte3,       Texte4,       Texte5,
                             Commande1, DefilementV3, DefilementH1, DefilementV1, Image1,
                             Texte7,    Texte6,       Texte8};
    const QList<QWidget*> suite = {Commande19, Commande7,  Commande3, Commande10, Commande11,
                                   Commande15, Commande12, Commande5, Commande6,  Commande13,
                                   Liste2,     Commande17, Commande4, Commande21, Commande22, Liste5,
                                   Liste1,     Liste4};
    ordre.append(QList<QWidget*>(coches_.begin(), coches_.end())); // the switches, in table order
    ordre.append(suite);
    for (qsizetype i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    AvisDemarrage = new Etiquette(this);
    AvisDemarrage->setObjectName(QStringLiteral("AvisDemarrage"));
    AvisDemarrage->DefinirCouleurs(EnQColor(Jaune), EnQColor(Noir));
    twips_.insert(AvisDemarrage, QRectF(0, 0, 7500, 216));
    AvisDemarrage->hide();

    // The strip of the second place list lies inside the ephemeris list: shown by a save, it
    // stays beneath the list instead of covering its lines.
    Liste4->stackUnder(Liste2);

    AppliquerStyle(this);
}

void Ciel990::connecterActions() {
    // Change actions of the scroll bars: the read-outs follow their values. They run for a
    // change made by the program as for one made by the user.
    connect(DefilementV1, &QScrollBar::valueChanged, this, [this](int v) {
        Etiquette1->DefinirCouleurFond(EnQColor(Noir));
        Etiquette1->setText(DepuisUtf8(NombreCourt(v / 10.0)));
    });
    connect(DefilementV3, &QScrollBar::valueChanged, this,
            [this](int v) { Etiquette4->setText(QString::number(-v) + QStringLiteral("°")); });
    connect(DefilementH1, &QScrollBar::valueChanged, this, [this](int v) {
        if (rafraichissement_.EtatAnimation() == 1) rafraichissement_.DefinirLambda(-v);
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
    // The globe's face for every design font ("MS Sans Serif", "System", "Small Fonts", "Arial",
    // "Century Gothic", "Trebuchet MS"): the design's captions then fit their boxes.
    QFont f(FamillePolice({}));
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
    return PixelsA(twips, echelle_);
}

double Ciel990::Twips(int pixels) const {
    return TwipsA(pixels, echelle_);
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
    // The style's sizes follow the layout's scale; the lists lay their bars out anew.
    StyleProgramme()->DefinirFacteur(FacteurStyle(echelle_));
    for (QAbstractScrollArea* zone : findChildren<QAbstractScrollArea*>()) {
        QEvent changement(QEvent::StyleChange);
        QCoreApplication::sendEvent(zone, &changement);
    }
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
    const auto places =
        RegleRedimensionnement(windowState() & Qt::WindowMinimized, FenetreNormale());
    if (!places) return;
    QRectF r = RectangleTwips(Image1);
    r.moveTop(places->HautImage1);
    PlacerTwips(Image1, r);
    // Texte7's left edge is given in Image1's units.
    const double twipsParUniteX = r.width() / surface_.LargeurEchelle();
    QRectF t = RectangleTwips(Texte7);
    t.moveLeft(places->GaucheTexte7 * twipsParUniteX);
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

    // The boxes take the clock in Universal Time, written without leading zeros.
    const QDate date = horloge.toUTC().date();
    const QTime heure = horloge.toUTC().time();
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
    const QString avis = AvisFichiersAbsents(repertoire_, FichiersAbsents(repertoire_));
    if (!avis.isEmpty()) {
        AvisDemarrage->setText(avis);
        AvisDemarrage->setToolTip(avis);
        AvisDemarrage->show();
        AvisDemarrage->raise();
    }
    demarree_ = true;
}

// ---------------------------------------------------------------------------------------------
// The central refresh and its frames.

Controles Ciel990::Instantane() const {
    Controles c;
    c.Instant.Jour = Texte1->text().toStdString();
    c.Instant.Mois = Texte2->text().toStdString();
    c.Instant.Annee = Texte3->text().toStdString();
    c.Instant.Heure = Texte4->text().toStdString();
    c.Instant.Minute = Texte5->text().toStdString();
    c.DefilementV1 = DefilementV1->value();
    c.DefilementV3 = DefilementV3->value();
    c.DefilementH1 = DefilementH1->value();
    c.DefilementH2 = DefilementH2->value();
    c.DefilementV2 = DefilementV2->value();
    for (std::size_t i = 0; i < NombreInterrupteurs; ++i)
        c.Coches[i] = coches_[i]->isChecked();
    c.FenetreNormale = FenetreNormale();
    return c;
}

// Shows what the last refresh or frame wrote into the panel, then what it asks of the window.
void Ciel990::montrer(const EffetsFenetre& s) {
    const Panneau& p = rafraichissement_.PanneauActuel();
    const Ecritures& ecrits = p.Ecrits();
    // A control given the text, the colour or the lines it already shows is left alone: it
    // would only be laid out and painted again the same.
    for (const DefinitionTexte& d : TextesPanneau) {
        if (!ecrits[d.texte]) continue;
        const QString texte = DepuisUtf8(p[d.texte]);
        if (Etiquette* e = etiquettes_[Indice(d.texte)]) {
            if (e->text() != texte) e->setText(texte);
        } else if (BoiteTexte* b = boites_[Indice(d.texte)]; !b->Montre(texte)) {
            b->setText(texte);
        }
    }
    if (ecrits.NoeudVisible) etiquettes_[Indice(TextePanneau::Noeud)]->setVisible(p.NoeudVisible());
    if (ecrits.Couleurs) {
        const auto colorer = [](BoiteTexte* boite, Couleur c) {
            const QColor couleur(c.r, c.g, c.b);
            if (boite->palette().color(QPalette::Text) != couleur)
                boite->DefinirCouleurTexte(couleur);
        };
        colorer(boites_[Indice(TextePanneau::LigneSoleil)], p.CouleurLigneSoleil());
        colorer(boites_[Indice(TextePanneau::LigneLuneCourte)], p.CouleurLigneLune());
    }
    for (const DefinitionListe& d : ListesPanneau) {
        if (!ecrits[d.liste]) continue;
        QListWidget* l = listes_[Indice(d.liste)];
        const std::vector<std::string>& lignes = p[d.liste];
        if (l->count() == static_cast<int>(lignes.size())) {
            // As many lines: each takes its text in place.
            for (int i = 0; i < l->count(); ++i) {
                QListWidgetItem* item = l->item(i);
                const QString texte = DepuisUtf8(lignes[static_cast<std::size_t>(i)]);
                if (item->text() != texte) item->setText(texte);
            }
            continue;
        }
        l->clear();
        QStringList textes;
        textes.reserve(static_cast<qsizetype>(lignes.size()));
        for (const std::string& ligne : lignes)
            textes << DepuisUtf8(ligne);
        l->addItems(textes);
    }
    if (s.ViderListe5) Liste5->clear();

    // The fly-over step moves the latitude bar; its change action runs as for the user's move.
    if (s.DefilementV3) DefinirBarre(DefilementV3, *s.DefilementV3);
    if (s.Titre) {
        const QString titre = DepuisUtf8(*s.Titre);
        if (windowTitle() != titre) setWindowTitle(titre);
    }
    if (s.HautEtiquette16) {
        QRectF r = RectangleTwips(Etiquette16);
        r.moveTop(*s.HautEtiquette16 * RectangleTwips(Image1).height() / surface_.HauteurEchelle());
        PlacerTwips(Etiquette16, r);
    }
    const Qt::CursorShape curseur = s.Sablier ? Qt::WaitCursor : Qt::ArrowCursor;
    if (!testAttribute(Qt::WA_SetCursor) || cursor().shape() != curseur) setCursor(curseur);
    // The pixels the frame changed, or all of them when the picture is drawn to another size.
    if (Image1->size() == surface_.Image().size())
        Image1->update(surface_.Changements());
    else
        Image1->update();
    surface_.Montree();
    // Once the frame is over, so that no frame is drawn while the box is open.
    if (s.AvisRelief)
        QTimer::singleShot(0, this, [this, avis = DepuisUtf8(*s.AvisRelief)] {
            chaine_.OuvrirBoite();
            dialogues_.Avertir(TitreApplication(), avis);
            chaine_.FermerBoite();
        });
}

void Ciel990::Rafraichir() {
    AvisDemarrage->hide(); // the notice stays until the user's first command
    chaine_.Rafraichir();
}

// A frame of the chain: the refresh's prologue and first frame, or the animation's next frame,
// shown on the window. Frames follow one another at most at the display's rate.
void Ciel990::dessinerCadre(GenreCadre genre) {
    const QScreen* ecran = screen();
    chaine_.DefinirFrequence(ecran ? ecran->refreshRate() : 0);
    if (genre == GenreCadre::Rafraichissement) {
        // The hourglass for a still refresh; during an animation the pointer stays as it is.
        if (rafraichissement_.EtatAnimation() != 1) setCursor(Qt::WaitCursor);
        montrer(rafraichissement_.Commencer(Instantane(), surface_));
        if (!texteApresCadre_.isEmpty()) Texte6->setText(std::exchange(texteApresCadre_, {}));
    } else {
        montrer(rafraichissement_.CadreSuivant(Instantane(), surface_));
    }
    actualiserAlmanach();
}

} // namespace kalven
