// The main window "ciel990": the drawing surface Image1 on the left, the control panel on the
// right, every control under its name, laid out in twips mapped to pixels by one uniform scale.
// The window makes its controls from the design table, wires their actions, takes the
// snapshot a frame reads and shows what the frame wrote; its frame chain schedules them.
#pragma once

#include "monde/monde.h"
#include "render/surfaceqt.h"
#include "ui/chainecadres.h"
#include "ui/composants.h"
#include "ui/disposition.h"
#include "ui/fenetrealmanach.h"
#include "vue/rafraichissement.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHash>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPoint>
#include <QRectF>
#include <QScrollBar>
#include <QWidget>

#include <array>
#include <optional>
#include <functional>
#include <memory>
#include <string>

namespace kalven {

// The program's texts are UTF-8; the window's are QStrings.
inline QString DepuisUtf8(const std::string& texte) {
    return QString::fromUtf8(texte);
}

// The application's title: the window's initial caption, also the title of its message boxes.
QString TitreApplication();

// The width of a box that shows its whole title in a bold title bar, with room for its buttons:
// `police` is the title bar's, the desktop's own font rather than the box's.
int LargeurPourTitre(const QString& titre, const QFont& police);
// The program's own boxes as it shows them, each at least as wide as its title: a question or
// a warning ("Oui"/"Non" for yes and no), and the step prompt with "OK" and "Annuler".
std::unique_ptr<QMessageBox> BoiteMessage(QMessageBox::Icon icone, const QString& titre,
                                          const QString& texte,
                                          QMessageBox::StandardButtons boutons,
                                          QWidget* parent = nullptr);
std::unique_ptr<QInputDialog> BoiteInvite(const QString& titre, const QString& invite,
                                          const QString& defaut, QWidget* parent = nullptr);

// Sets a scroll bar as the program does: the value rounded to the nearest whole number, a half
// going to the even neighbour; a value outside the bar's range (or not a number) is refused and
// the bar keeps its value. Returns false when refused. A change runs the bar's change action.
bool DefinirBarre(QScrollBar* barre, double valeur);

// The answer to a step prompt read as hours: at the first "/", the number before it divided by
// the number after it, otherwise the number the answer begins with (Val). An empty answer, a
// zero denominator or anything that is not a finite number gives 0, which cancels the command.
double PasSaisi(const QString& reponse);

// The step prompts of "Rotation" and "Animation": their texts, default answers and places on
// the screen (twips from its top-left corner).
extern const QString InviteRotation;
extern const QString InviteAnimation;
inline constexpr const char* DefautRotation = "6/60";
inline constexpr const char* DefautAnimation = "24";
inline const QPointF PositionInviteRotation(6700, 2400);
inline const QPointF PositionInviteAnimation(8300, 1800);

// How long the place search shows that it found nothing, in milliseconds.
inline constexpr int DureeMessageLieu = 1500;

// The data files the window reads from its working directory and does not find there, and
// the notice that names them, the folder and the launcher that prepares them.
QStringList FichiersAbsents(const QString& repertoire);
QString AvisFichiersAbsents(const QString& repertoire, const QStringList& absents);

// The program's boxes and what it asks of the world outside the window. A member left empty
// takes the program's own: a yes/no question box, a warning box, an input box, the end of the
// application and the computer's clock. Tests pass their own.
struct Dialogues {
    // The yes/no question before a save; true for yes.
    std::function<bool(const QString& titre, const QString& texte)> Confirmer;
    // The warning after a failed save.
    std::function<void(const QString& titre, const QString& texte)> Avertir;
    // The modal input box of the step prompts, at a point of the screen (pixels); cancelling it
    // gives an empty answer.
    std::function<QString(const QString& titre, const QString& invite, const QString& defaut,
                          QPoint position)>
        Demander;
    // Ends the program once the window is closed.
    std::function<void()> Quitter;
    // The clock read by "Now".
    std::function<QDateTime()> Horloge;
};

class Ciel990 : public QWidget {
    Q_OBJECT
  public:
    // `repertoire`: the working directory holding "USA01", "locat" and "situat2".
    explicit Ciel990(const QString& repertoire = QStringLiteral("."), Dialogues dialogues = {},
                     QWidget* parent = nullptr);
    ~Ciel990() override;

    // Start-up: shows the window maximized, lets the pending events run, fixes the layout scale
    // from the maximized client area, fills the date and time boxes from `horloge` (in Universal
    // Time, whatever its time zone; no leading zeros), remembers the sizes of Image1 and runs the
    // first refresh.
    void Demarrer(const QDateTime& horloge);

    // --- Layout: twips to pixels, one uniform scale ---
    double Echelle() const { return echelle_; } // pixels per twip
    int Pixels(double twips) const;
    double Twips(int pixels) const;
    // Rectangle of a control in twips (relative to its parent: the window or Image1).
    QRectF RectangleTwips(const QWidget* controle) const;
    void PlacerTwips(QWidget* controle, const QRectF& twips);
    // The resize rule: normal state, Image1 top -1800 twips and Texte7 left 53 units;
    // maximized, Image1 top 600 and Texte7 left 0; minimized, nothing.
    void AppliquerRegleRedimensionnement();
    bool FenetreNormale() const;

    // --- Central refresh ---
    // Runs the refresh from the state of the controls and shows what it wrote. While an
    // animation runs, it starts the refresh anew inside the running animation: one frame chain.
    // A refresh that has stopped a running animation is followed by one more frame of it, at
    // the next frame's time. Frames wait while a pause or one of the program's boxes is open.
    void Rafraichir();
    // The central refresh: its animation state and operations, its panel, the centre of the view
    // and the last pass.
    Rafraichissement& RafraichissementCentral() { return rafraichissement_; }
    const Rafraichissement& RafraichissementCentral() const { return rafraichissement_; }
    SurfaceQt& SurfaceImage1() { return surface_; }
    // The snapshot of the controls a frame reads.
    Controles Instantane() const;
    // True while a frame chain is scheduled (an animation runs or is held by a pause).
    bool CadreProgramme() const { return chaine_.CadreProgramme(); }
    int CadresDessines() const { return chaine_.CadresDessines(); }
    const ChaineCadres& Chaine() const { return chaine_; }

    // --- "Pause" (mouse press on Commande13) ---
    // A left press holds the frame chain (each further left press nests a pause); a right press
    // ends every pause at once, and outside a pause only makes the caption blink.
    void Pause(Qt::MouseButton bouton);
    bool EnPause() const { return chaine_.NiveauPause() > 0; }

    // --- Situation file ---
    QString CheminSituations() const;
    void EnregistrerSituation(); // Etiquette8 "Enregistrer"
    void ChargerSituations();    // Etiquette9 "Situations"
    // A line of Liste5: restores the boxes and the bars from it, then refreshes.
    void RestaurerLigneSituation(const QString& ligne);

    // --- Commands ---
    void Maintenant();        // Commande1 "Now": the boxes take the clock's date and time in UT
    void Midi();              // Commande10: 12:00
    void Minuit();            // Commande11: 00:00
    void DiviserZoom();       // Commande5 "1/4"
    void MultiplierZoom();    // Commande6 "1x4"
    void ReinitialiserZoom(); // click on Etiquette1: zoom 10, no pan
    void ZoomMinimal();       // click on Etiquette11: zoom value 1, no pan
    // Image1: a left press pans the globe's centre to the point pressed, a right press
    // maximizes the window; a move shows the pointer read-outs.
    void AppuiImage(Qt::MouseButton bouton, double x, double y);
    void MouvementImage(double x, double y);
    void MouvementFond(); // the pointer over the window's background hides the read-outs
    // A line of Liste2: centres the globe on the point that has the body at its zenith.
    void CentrerSurAstre(const QString& ligne);
    // Enter in Texte6: the first line of Liste1 whose first five characters are the text;
    // failing that, the city of the world's list that the text names.
    void RechercherLieu();
    // Centres the globe on a city of the world's list, as on a line of Liste1, and shows its
    // name, its country and its legal time at the instant of the boxes.
    void CentrerSurVille(const Ville& ville);
    // The selection of a line of Liste1: centres the globe on that place.
    void CentrerSurLieu(const QString& ligne);
    void PleinEcran();    // Commande19 "Plein écran"
    void FinPleinEcran(); // Escape in Image1
    void Copier();        // Commande4: the picture to the clipboard
    void Terminer();      // Commande7 "Fin", right press on the background: closes and quits
    // The animation commands, sharing EtatAnimation: a first click starts, a second stops
    // after one more frame, a third resets at the next refresh, a fourth starts anew.
    void Animation(); // Commande3
    void Rotation();  // Commande12
    void Auto();      // Commande21: the automatic tour, full screen
    // Commande22: opens the almanac window, or brings it back to the front.
    void OuvrirAlmanach();
    // The almanac window, made at its first opening (none before).
    FenetreAlmanach* FenetreDeLAlmanach() const { return almanach_; }
    // What the almanac shows: the centre of the view, the day of the instant, the engine.
    DemandeAlmanach DemandeDuMoment() const;
    // The five date boxes at an instant (Julian day UT, to the minute), then a refresh.
    void AllerA(double jourJulien);
    // An eclipse chosen in the almanac: the boxes at its greatest eclipse, the globe centred on
    // its place (degrees, north and east positive) at whole degrees, "Nuit" ticked, a refresh.
    void AllerAEclipse(double jourJulien, double latitude, double longitude);
    // Width of a date box: 4 for the year, 2 for the others.
    int LargeurChamp(const BoiteTexte* champ) const { return champ == Texte3 ? 4 : 2; }

    // Sizes remembered at start-up: scale width and height of Image1 (user units), its width
    // and height (twips).
    double EtendueX0 = 0, EtendueY0 = 0;
    double LargeurImage0 = 0, HauteurImage0 = 0;

    // --- The controls, by their names ---
    // The drawing surface and what lies on it.
    ZoneImage* Image1;
    BoiteTexte* Texte7;
    Etiquette *Etiquette11, *Etiquette10, *Etiquette20, *Etiquette27, *Etiquette16;
    // Ephemeris lines and Moon line.
    Etiquette* Etiquette19;
    BoiteTexte *Texte6, *Texte8;
    // Display switches: the check box of each row of the switches' table (vue/controles.h).
    QCheckBox* Coche(Interrupteur i) const { return coches_[Indice(i)]; }
    // View, time and animation controls.
    Bouton* Commande19;
    Etiquette* Etiquette23;
    QScrollBar* DefilementV1;
    Etiquette *Etiquette1, *Etiquette17, *Etiquette15;
    Bouton *Commande7, *Commande3, *Commande10, *Commande11, *Commande15, *Commande12, *Commande1;
    BoiteTexte *Texte1, *Texte2, *Texte3, *Texte4, *Texte5;
    Bouton *Commande5, *Commande6, *Commande13;
    Etiquette *Etiquette5, *Etiquette6;
    QListWidget* Liste2;
    Etiquette* Etiquette26;
    QScrollBar* DefilementV3;
    Etiquette *Etiquette24, *Etiquette4, *Etiquette8, *Etiquette9;
    QScrollBar* DefilementH1;
    Etiquette *Etiquette25, *Etiquette3;
    Bouton *Commande17, *Commande4;
    Etiquette* Etiquette28;
    Bouton* Commande21;
    Bouton* Commande22; // "Almanach"
    QListWidget* Liste5;
    Etiquette *Etiquette2, *Etiquette22, *Etiquette21;
    // Hidden controls that hold state.
    QScrollBar *DefilementH2, *DefilementV2;
    QListWidget *Liste1, *Liste4;
    // Above the picture, from the first picture to the user's first command: the data files
    // missing from the working directory.
    Etiquette* AvisDemarrage;

  signals:
    // The window's own background (no control under the pointer): a press of any button and a
    // move of the pointer; and the window's activation.
    void appuiFond(Qt::MouseButton bouton);
    void mouvementFond();
    void activee();

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    void creerControles();
    QWidget* creerControle(const ElementDessin& element);
    // The control made from the row `rang` of the design, as the member's type.
    template <typename T> void lier(T*& controle, std::size_t rang) {
        controle = qobject_cast<T*>(crees_[rang]);
        Q_ASSERT(controle);
    }
    void connecterActions();
    void disposer();
    void montrer(const EffetsFenetre& effets);
    void dessinerCadre(GenreCadre genre);
    void finDeRotation();
    void connecterCommandes();
    void champEnfonce(BoiteTexte* champ, int touche);
    void champRelache(BoiteTexte* champ, int touche);
    double demanderPas(const QString& invite, const QString& defaut, QPointF positionTwips);
    void activation();
    QFont police(const PoliceDessin& p) const;
    void definirPolice(QWidget* controle, PoliceDessin p);

    QString repertoire_;
    Dialogues dialogues_;
    SurfaceQt surface_;
    Rafraichissement rafraichissement_;
    Monde monde_;                  // read at the first search by name
    bool villesSignalees_ = false; // why the list is missing has been said
    QString texteApresCadre_;      // what Texte6 shows once the next refresh has emptied it
    double echelle_ = 1.0 / 15;
    QHash<const QWidget*, QRectF> twips_;
    QHash<QWidget*, PoliceDessin> polices_;
    std::array<QWidget*, NombreControles> crees_{};        // one control per row of the design
    std::array<QCheckBox*, NombreInterrupteurs> coches_{}; // one per row of the switches
    // The panel's controls, one per row of its tables: a label or a box for each text.
    std::array<Etiquette*, NombreTextes> etiquettes_{};
    std::array<BoiteTexte*, NombreTextes> boites_{};
    std::array<QListWidget*, NombreListes> listes_{};

    ChaineCadres chaine_;
    bool demarree_ = false;           // start-up is over
    bool focusDansProgramme_ = false; // a window of the program had the focus last
    FenetreAlmanach* almanach_ = nullptr;
    std::optional<Ville> villeAlmanach_;     // the city last found by name
    mutable LieuDeLAlmanach lieuAlmanach_;  // the name and zone of the centre, last asked
    void actualiserAlmanach();
};

} // namespace kalven
