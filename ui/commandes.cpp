// What the controls of the window do: the date and time boxes, the view (zoom, pan, latitude,
// longitude), the display switches, the lists and the place search, full screen, the copy, the
// end of the program, and the three animation commands with their step prompts.
#include "ui/fenetre.h"

#include "astro/calendrier.h"
#include "astro/format.h"
#include "astro/ligneephem.h"
#include "store/situations.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace kalven {

const QString InviteRotation = QStringLiteral(" Entrez le pas de rotation en heures ?");
const QString InviteAnimation = QStringLiteral(" Entrez le pas d'animation en heures ? ") +
                                QLatin1Char('\n') + QStringLiteral("(pour 1 minute, tapez : 1/60)");

namespace {

double ValTexte(const QString& texte) {
    return Val(texte.toStdString());
}

bool Entree(int touche) {
    return touche == Qt::Key_Return || touche == Qt::Key_Enter;
}

} // namespace

double PasSaisi(const QString& reponse) {
    const qsizetype barre = reponse.indexOf(QLatin1Char('/'));
    const double pas = barre >= 0 ? ValTexte(reponse.left(barre)) / ValTexte(reponse.mid(barre + 1))
                                  : ValTexte(reponse);
    return std::isfinite(pas) ? pas : 0;
}

void Ciel990::connecterCommandes() {
    // Date and time.
    connect(Commande1, &QPushButton::clicked, this, &Ciel990::Maintenant);
    connect(Commande10, &QPushButton::clicked, this, &Ciel990::Midi);
    connect(Commande11, &QPushButton::clicked, this, &Ciel990::Minuit);
    connect(Commande15, &QPushButton::clicked, this, &Ciel990::Rafraichir);
    connect(Commande17, &QPushButton::clicked, this, &Ciel990::Rafraichir);
    for (BoiteTexte* champ : {Texte1, Texte2, Texte3, Texte4, Texte5}) {
        connect(champ, &BoiteTexte::focusRecu, this, [champ] { champ->end(false); });
        connect(champ, &BoiteTexte::toucheEnfoncee, this,
                [this, champ](int touche) { champEnfonce(champ, touche); });
        connect(champ, &BoiteTexte::toucheRelachee, this,
                [this, champ](int touche) { champRelache(champ, touche); });
    }

    // View.
    connect(Commande5, &QPushButton::clicked, this, &Ciel990::DiviserZoom);
    connect(Commande6, &QPushButton::clicked, this, &Ciel990::MultiplierZoom);
    connect(Etiquette1, &Etiquette::appuye, this,
            [this] { Etiquette1->DefinirCouleurFond(QColor(255, 255, 0)); });
    connect(Etiquette1, &Etiquette::clique, this, &Ciel990::ReinitialiserZoom);
    connect(Etiquette11, &Etiquette::clique, this, &Ciel990::ZoomMinimal);
    connect(Etiquette10, &Etiquette::clique, this, [this] { DefinirBarre(DefilementH2, 0); });
    connect(Etiquette4, &Etiquette::clique, this, [this] { DefinirBarre(DefilementV3, -43); });
    connect(Etiquette3, &Etiquette::clique, this, [this] { DefinirBarre(DefilementH1, 2); });
    connect(Image1, &ZoneImage::appuiSouris, this, &Ciel990::AppuiImage);
    connect(Image1, &ZoneImage::mouvementSouris, this, &Ciel990::MouvementImage);
    connect(Image1, &ZoneImage::toucheEnfoncee, this, [this](int touche) {
        if (touche == Qt::Key_Escape) FinPleinEcran();
    });
    connect(this, &Ciel990::mouvementFond, this, &Ciel990::MouvementFond);

    // Display switches: a change made by the program runs the same action as a click.
    for (const DefinitionInterrupteur& d : Interrupteurs)
        if (d.clic == EffetClic::Rafraichir)
            connect(Coche(d.interrupteur), &QCheckBox::toggled, this, &Ciel990::Rafraichir);
    connect(Coche(Interrupteur::Retrogr), &QCheckBox::toggled, this, [this] {
        Texte4->setText(QStringLiteral("12"));
        Texte5->setText(QStringLiteral("0"));
        // The trails and the fly-over exclude each other.
        if (Coche(Interrupteur::Survol)->isChecked()) {
            Coche(Interrupteur::Retrogr)->setChecked(false);
            Texte5->setText(QStringLiteral("1"));
        }
    });
    connect(Coche(Interrupteur::Survol), &QCheckBox::toggled, this, [this](bool survol) {
        // The value is brought into the new range, which runs the bar's change action.
        if (survol) {
            DefilementV3->setRange(-359, 359);
            Coche(Interrupteur::Retrogr)->setChecked(false);
        } else {
            DefilementV3->setRange(-89, 89);
        }
    });

    // Lists. The refresh that follows a click empties the list clicked: it runs once the click
    // is over.
    connect(Liste2, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!item) return;
        const QString ligne = item->text();
        QTimer::singleShot(0, this, [this, ligne] { CentrerSurAstre(ligne); });
    });
    connect(Liste1, &QListWidget::currentRowChanged, this, [this](int rang) {
        const QListWidgetItem* item = Liste1->item(rang);
        if (!item) return;
        const QString ligne = item->text();
        QTimer::singleShot(0, this, [this, ligne] { CentrerSurLieu(ligne); });
    });
    connect(Texte6, &BoiteTexte::toucheRelachee, this, [this](int touche) {
        if (touche == Qt::Key_Right) Texte6->clear();
        if (Entree(touche)) RechercherLieu();
    });

    // Window.
    connect(Commande19, &QPushButton::clicked, this, &Ciel990::PleinEcran);
    connect(Commande4, &QPushButton::clicked, this, &Ciel990::Copier);
    connect(Commande7, &QPushButton::clicked, this, &Ciel990::Terminer);
    connect(this, &Ciel990::appuiFond, this, [this](Qt::MouseButton bouton) {
        if (bouton == Qt::RightButton) Terminer();
    });
    connect(this, &Ciel990::activee, this, &Ciel990::activation);

    // Animation.
    connect(Commande3, &QPushButton::clicked, this, &Ciel990::Animation);
    connect(Commande12, &QPushButton::clicked, this, &Ciel990::Rotation);
    connect(Commande21, &QPushButton::clicked, this, &Ciel990::Auto);
    connect(Commande22, &QPushButton::clicked, this, &Ciel990::OuvrirAlmanach);
}

// ---------------------------------------------------------------------------------------------
// Date and time.

void Ciel990::Maintenant() {
    const QDateTime maintenant = dialogues_.Horloge().toUTC();
    Texte1->setText(QString::number(maintenant.date().day()));
    Texte2->setText(QString::number(maintenant.date().month()));
    Texte3->setText(QString::number(maintenant.date().year()));
    Texte4->setText(QString::number(maintenant.time().hour()));
    Texte5->setText(QString::number(maintenant.time().minute()));
    Rafraichir();
}

void Ciel990::Midi() {
    Texte4->setText(QStringLiteral("12"));
    Texte5->setText(QStringLiteral("0"));
    Rafraichir();
}

void Ciel990::Minuit() {
    Texte4->setText(QStringLiteral("0"));
    Texte5->setText(QStringLiteral("0"));
    Rafraichir();
}

// A full box starts a new value with the key typed; Enter leaves it as it is.
void Ciel990::champEnfonce(BoiteTexte* champ, int touche) {
    if (!Entree(touche) && champ->text().size() == LargeurChamp(champ)) champ->clear();
}

// A text longer than the box (pasted) is emptied when the key goes up; the day box does it
// whatever the key, the others not for Enter. Enter moves on to the next box, and from the
// minute back to the day, with a refresh.
void Ciel990::champRelache(BoiteTexte* champ, int touche) {
    const bool entree = Entree(touche);
    if (champ->text().size() > LargeurChamp(champ) && (champ == Texte1 || !entree)) champ->clear();
    if (!entree) return;
    if (champ == Texte1) Texte2->setFocus(Qt::TabFocusReason);
    if (champ == Texte2) Texte3->setFocus(Qt::TabFocusReason);
    if (champ == Texte3) Texte4->setFocus(Qt::TabFocusReason);
    if (champ == Texte4) Texte5->setFocus(Qt::TabFocusReason);
    if (champ == Texte5) {
        Texte1->setFocus(Qt::TabFocusReason);
        Rafraichir();
    }
}

// ---------------------------------------------------------------------------------------------
// View.

void Ciel990::DiviserZoom() {
    // At 4 and below the zoom stays; the refresh runs all the same.
    if (DefilementV1->value() > 4) DefinirBarre(DefilementV1, DefilementV1->value() / 4.0);
    Rafraichir();
}

void Ciel990::MultiplierZoom() {
    DefinirBarre(DefilementV1, DefilementV1->value() * 4.0); // refused above 800
    Rafraichir();
}

void Ciel990::ReinitialiserZoom() {
    Etiquette1->DefinirCouleurFond(QColor(0, 0, 0));
    DefinirBarre(DefilementV1, 10);
    surface_.DefinirEchelle(EtendueX0, EtendueY0);
    DefinirBarre(DefilementV2, 0);
    DefinirBarre(DefilementH2, 0);
    Rafraichir();
}

void Ciel990::ZoomMinimal() {
    DefinirBarre(DefilementV1, 1);
    surface_.DefinirEchelle(EtendueX0, EtendueY0);
    DefinirBarre(DefilementV2, 0);
    DefinirBarre(DefilementH2, 0);
    Rafraichir();
}

void Ciel990::AppuiImage(Qt::MouseButton bouton, double x, double y) {
    if (bouton == Qt::RightButton) {
        showMaximized();
        return;
    }
    if (bouton != Qt::LeftButton) return;
    // The centre moves to the point pressed; a point too far out is refused and the command
    // stops there, a refused y keeping the new horizontal offset.
    if (!DefinirBarre(DefilementH2, 90 - std::floor(x))) return;
    if (!DefinirBarre(DefilementV2, 90 - std::floor(y))) return;
    Rafraichir();
}

void Ciel990::MouvementImage(double x, double y) {
    setCursor(Qt::ArrowCursor);
    Etiquette11->setText(QString::fromStdString(NombreCourt(90 - std::floor(y))));
    Etiquette10->setText(QString::fromStdString(NombreCourt(90 - std::floor(x))));
    Etiquette11->show();
    Etiquette10->show();
}

void Ciel990::MouvementFond() {
    Etiquette11->hide();
    Etiquette10->hide();
    Etiquette11->setText(QStringLiteral("0"));
    Etiquette10->setText(QStringLiteral("0"));
    setCursor(Qt::ArrowCursor);
}

// ---------------------------------------------------------------------------------------------
// Lists and the place search. A value a bar refuses is ignored and the command goes on.

void Ciel990::CentrerSurAstre(const QString& ligne) {
    Texte6->setText(ligne);
    DefinirBarre(DefilementV2, 0);
    DefinirBarre(DefilementH2, 0);
    const std::string texte = ligne.toStdString();
    const std::string cle(CleLigne(texte));
    rafraichissement_.CleAstreChoisi = cle;
    for (const Astre& astre : Astres) {
        if (astre.Cle != cle) continue;
        DefinirBarre(DefilementV3, -std::floor(astre.Position(rafraichissement_.Ephem()).Delta));
        DefinirBarre(DefilementH1, -AngleGreenwichLigne(texte));
    }
    Rafraichir();
}

void Ciel990::RechercherLieu() {
    const QString s = Texte6->text().toLower();
    for (int i = 0; i < Liste1->count(); ++i) {
        const QString ligne = Liste1->item(i)->text();
        if (ligne.left(5).toLower() != s) continue;
        Texte6->setText(s + QStringLiteral(" : ") + ligne.right(25));
        Liste1->setCurrentRow(i); // runs the selection's action
        return;
    }
    if (const Ville* ville = monde_.Trouver(Texte6->text().toStdString())) {
        CentrerSurVille(*ville);
        return;
    }
    if (!monde_.Disponible() && !villesSignalees_) {
        std::fprintf(stderr, "kalven : %s\n", monde_.Message().c_str());
        villesSignalees_ = true;
    }
    // Not found: the message stays a moment, then the text typed comes back, unless something
    // has written the box meanwhile.
    const QString message = QStringLiteral("! ") + s + QStringLiteral(" n'est pas dans ce fichier");
    Texte6->setText(message);
    QTimer::singleShot(DureeMessageLieu, this, [this, message, s] {
        if (Texte6->text() == message) Texte6->setText(s);
    });
}

void Ciel990::CentrerSurVille(const Ville& ville) {
    DefinirBarre(DefilementV2, 0);
    DefinirBarre(DefilementH2, 0);
    const Instant instant = LireInstant(Texte1->text().toStdString(), Texte2->text().toStdString(),
                                        Texte3->text().toStdString(), Texte4->text().toStdString(),
                                        Texte5->text().toStdString(), 0);
    const std::int64_t secondes = SecondesDepuisJourJulien(
        DateVersJourJulien(instant.Jour, instant.Mois, instant.Annee, instant.HeureDecimale));
    const HeureLegale heure =
        HeureLegaleZone(ville.Zone.empty() ? ZoneNautique(ville.Longitude) : ville.Zone, secondes);
    // Shown at once, and again after the refresh, whose prologue empties the box.
    villeAlmanach_ = ville;
    texteApresCadre_ =
        QString::fromStdString(ville.Nom + " (" + ville.Pays + ") " +
                               TexteHeureLegale(heure, secondes) + " " + heure.Abreviation);
    Texte6->setText(texteApresCadre_);
    // The bars hold whole degrees; the program counts longitudes westward.
    DefinirBarre(DefilementV3, -std::round(ville.Latitude));
    DefinirBarre(DefilementH1, std::round(ville.Longitude));
    Rafraichir();
}

void Ciel990::CentrerSurLieu(const QString& ligne) {
    DefinirBarre(DefilementV2, 0);
    DefinirBarre(DefilementH2, 0);
    // The latitude is the first token; the longitude runs from after it to the first blank at
    // or after the ninth character (a line too short for that has none: 0).
    const qsizetype blanc = ligne.indexOf(QLatin1Char(' '));
    const double latitude = std::trunc(ValTexte(blanc < 0 ? ligne : ligne.left(blanc)));
    QString longitude;
    const qsizetype fin = ligne.indexOf(QLatin1Char(' '), 8);
    if (blanc >= 0 && fin > blanc) longitude = ligne.mid(blanc + 1, fin - blanc - 1);
    Texte6->setText(ligne);
    DefinirBarre(DefilementV3, -latitude);
    DefinirBarre(DefilementH1, -ValTexte(longitude));
    Rafraichir();
}

// ---------------------------------------------------------------------------------------------
// Window.

void Ciel990::PleinEcran() {
    const double largeur = 2 * LargeurImage0, hauteur = 2 * HauteurImage0;
    PlacerTwips(Image1, QRectF(-largeur / 8, -hauteur / 4 + 400, largeur, hauteur));
    Image1->raise();
    // First in the keyboard order: the controls that came before it follow it, in their
    // order.
    QList<QWidget*> avant;
    for (QWidget* w = nextInFocusChain(); w && w != Image1 && w != this; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !Image1->isAncestorOf(w)) avant << w;
    QWidget* precedent = Image1;
    for (QWidget* w : avant) {
        setTabOrder(precedent, w);
        precedent = w;
    }
    Image1->setFocus(Qt::OtherFocusReason);
    Etiquette27->show();
    Etiquette27->raise();
    Rafraichir();
}

void Ciel990::FinPleinEcran() {
    Etiquette27->hide();
    PlacerTwips(Image1, QRectF(0, 600, LargeurImage0, HauteurImage0));
    Rafraichir();
}

void Ciel990::Copier() {
    setCursor(Qt::WaitCursor);
    if (QClipboard* pp = QGuiApplication::clipboard()) {
        pp->clear();
        pp->setImage(surface_.Image());
    }
    setCursor(Qt::ArrowCursor);
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void Ciel990::Terminer() {
    chaine_.Arreter();
    close();
    dialogues_.Quitter();
}

// ---------------------------------------------------------------------------------------------
// "Pause".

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
    const bool oui = dialogues_.Confirmer(TitreApplication(), DepuisUtf8(ResumeSituation(s)));
    chaine_.FermerBoite();
    if (oui) {
        const auto erreur =
            AjouterSituation(QFile::encodeName(CheminSituations()).toStdString(), s);
        if (erreur) {
            chaine_.OuvrirBoite();
            dialogues_.Avertir(TitreApplication(),
                               QStringLiteral("La situation n'a pas été enregistrée : ") +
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

// ---------------------------------------------------------------------------------------------
// Animation.

double Ciel990::demanderPas(const QString& invite, const QString& defaut, QPointF positionTwips) {
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    const QPoint origine = ecran ? ecran->geometry().topLeft() : QPoint();
    const QPoint position = origine + QPoint(Pixels(positionTwips.x()), Pixels(positionTwips.y()));
    // No frame is drawn while the box is open.
    chaine_.OuvrirBoite();
    const QString reponse = dialogues_.Demander(TitreApplication(), invite, defaut, position);
    chaine_.FermerBoite();
    return PasSaisi(reponse);
}

void Ciel990::Animation() {
    Rafraichissement& r = rafraichissement_;
    r.PreparerAnimation(GenreAnimation::Temps);
    Coche(Interrupteur::Continents)->setChecked(true);
    if (r.CliquerAnimation() &&
        !r.DonnerPas(demanderPas(InviteAnimation, QString::fromLatin1(DefautAnimation),
                                 PositionInviteAnimation),
                     GenreAnimation::Temps))
        return;
    Rafraichir();
}

void Ciel990::Rotation() {
    Rafraichissement& r = rafraichissement_;
    r.PreparerAnimation(GenreAnimation::Rotation);
    Coche(Interrupteur::Continents)->setChecked(true);
    if (r.CliquerAnimation()) {
        if (!r.DonnerPas(demanderPas(InviteRotation, QString::fromLatin1(DefautRotation),
                                     PositionInviteRotation),
                         GenreAnimation::Rotation))
            return;
    } else {
        r.TournerAuPas();
    }
    Rafraichir();
    finDeRotation();
}

void Ciel990::Auto() {
    Rafraichissement& r = rafraichissement_;
    Texte4->setText(QStringLiteral("11"));
    Coche(Interrupteur::Lignes)->setChecked(false);
    r.PreparerAnimation(GenreAnimation::Rotation);
    r.CliquerAnimation(); // no prompt, whatever the state
    r.DonnerPas(0.125, GenreAnimation::Rotation);
    // The user's pending actions run; the frames of a running animation wait for the end of
    // the command.
    chaine_.OuvrirBoite();
    QCoreApplication::processEvents();
    chaine_.FermerBoite();
    DefinirBarre(DefilementV1, 13);
    DefinirBarre(DefilementH1, -2);
    DefinirBarre(DefilementV3, -43);
    Coche(Interrupteur::Survol)->setChecked(true);
    Coche(Interrupteur::Continents)->setChecked(true);
    Coche(Interrupteur::Plus)->setChecked(false);
    Coche(Interrupteur::Principales)->setChecked(true);
    PleinEcran();
    finDeRotation();
}

// The rotation and the tour mark their own frames: while the frames they started run, the
// sundial is not drawn. The flag falls back when their refresh is over, that is at once for a
// still refresh, or when the last frame of the animation they started has been drawn.
void Ciel990::finDeRotation() {
    if (rafraichissement_.AnimationEnCours())
        chaine_.AuRepos([this] { rafraichissement_.FinirRotation(); });
    else
        rafraichissement_.FinirRotation();
}

// The window is activated from outside the program: a refresh, once, unless an animation is
// drawing its frames anyway. Coming back from one of the program's own boxes is no activation.
void Ciel990::activation() {
    if (!demarree_ || focusDansProgramme_ || chaine_.BoiteOuverte() || CadreProgramme()) return;
    chaine_.Rafraichir(); // the same picture again: a notice of the first one stays
}

} // namespace kalven
