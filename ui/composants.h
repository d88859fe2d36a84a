// The small controls of the window: labels, push buttons and text boxes that report what the
// commands need (which mouse button, which key, the focus), and the picture box Image1.
#pragma once

#include "render/surfaceqt.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QWidget>

#include <optional>

namespace kalven {

// The font, of `police`'s face and at most its size, in which `texte` fits in `largeur` pixels:
// `police` itself when the text fits, a smaller size otherwise (down to one pixel).
QFont PoliceAjustee(const QFont& police, const QString& texte, int largeur);

// A label: framed (single-line border in its text colour), transparent (the parent shows
// through), auto-size (its width follows its text, its left edge stays), centred. It reports
// every mouse press (so that no press falls through to the window behind it) and left clicks.
class Etiquette : public QLabel {
    Q_OBJECT
  public:
    explicit Etiquette(QWidget* parent);
    void DefinirCadre(bool cadre);
    void DefinirTransparente(bool transparente);
    void DefinirTailleAuto(bool tailleAuto);
    void DefinirCouleurs(QColor texte, std::optional<QColor> fond);
    void DefinirCouleurFond(QColor fond);
    // Sets the caption and, for an auto-size label, its width.
    void setText(const QString& texte);
    void AjusterTaille();
    // The font the caption is drawn in: the label's own, or for a label of fixed width a
    // smaller size of it when the caption would not fit, so that it always shows whole.
    QFont PoliceAffichee() const;

  signals:
    void appuye(Qt::MouseButton bouton);
    void relache(Qt::MouseButton bouton);
    void clique(); // left press and release over the label

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    bool tailleAuto_ = false;
    bool appuiGauche_ = false;
    // The last font found for a caption, a width and the label's font.
    mutable QString texteAjuste_;
    mutable int largeurAjustee_ = -1;
    mutable QFont policeAjustee_, policeSource_;
};

// A push button that reports presses of any mouse button (the "Pause" button tells the left
// button from the right one) and keeps a right press from reaching the window behind it. A
// button with a colour of its own has a flat face, on which it draws its keyboard focus as a
// dotted rectangle in its caption's colour, inside its rim.
class Bouton : public QPushButton {
    Q_OBJECT
  public:
    explicit Bouton(const QString& legende, QWidget* parent);
    void DefinirCouleurFond(QColor fond);
    // Where the focus rectangle of a coloured button is drawn, and the width of its line.
    QRect RectangleFocus() const;
    int EpaisseurFocus() const;

  signals:
    void appuye(Qt::MouseButton bouton);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    bool colore_ = false;
};

// Draws the lines of a list in a smaller size of the list's font when a line is wider than the
// list, so that every line shows whole.
class DelegueLigneEntiere : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The width a line has for its text in a row of `largeur` pixels.
    static int LargeurTexte(const QWidget* liste, int largeur);
    // The option a line is drawn with: its text and the font that holds it whole.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// A single-line text box that reports its key presses and releases (Qt key codes) and the focus
// it receives, for the field rules of the date boxes and the place search.
class BoiteTexte : public QLineEdit {
    Q_OBJECT
  public:
    explicit BoiteTexte(QWidget* parent);
    void DefinirCouleurs(QColor texte, QColor fond);
    void DefinirCouleurTexte(QColor texte);
    // True when the box is as setText(texte) would leave it: that text, the caret at its end,
    // nothing selected, unmodified, nothing to undo or redo.
    bool Montre(const QString& texte) const;

  signals:
    void toucheEnfoncee(int touche);
    void toucheRelachee(int touche);
    void focusRecu();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    bool focusParClic_ = false; // the focus came with a press, which then sets the caret
};

// The picture box Image1: shows the picture of its drawing surface and reports the mouse and
// the keys in its user units (x right, y down, the surface's scale width and height).
class ZoneImage : public QWidget {
    Q_OBJECT
  public:
    ZoneImage(SurfaceQt& surface, QWidget* parent);
    SurfaceQt& Surface() { return surface_; }
    // Pixel position of a point given in user units, and the reverse.
    QPointF VersPixels(double x, double y) const;
    QPointF VersUnites(QPointF pixels) const;

  signals:
    void appuiSouris(Qt::MouseButton bouton, double x, double y);
    void mouvementSouris(double x, double y);
    void toucheEnfoncee(int touche);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    SurfaceQt& surface_;
};

} // namespace kalven
