// The small controls of the window: labels, push buttons and text boxes that report what the
// commands need (which mouse button, which key, the focus), and the picture box Image1.
#pragma once

#include "render/surfaceqt.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <optional>

namespace kalven {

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

  signals:
    void appuye(Qt::MouseButton bouton);
    void relache(Qt::MouseButton bouton);
    void clique(); // left press and release over the label

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    bool tailleAuto_ = false;
    bool appuiGauche_ = false;
};

// A push button that reports presses of any mouse button (the "Pause" button tells the left
// button from the right one) and keeps a right press from reaching the window behind it.
class Bouton : public QPushButton {
    Q_OBJECT
  public:
    explicit Bouton(const QString& legende, QWidget* parent);
    void DefinirCouleurFond(QColor fond);

  signals:
    void appuye(Qt::MouseButton bouton);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// A single-line text box that reports its key presses and releases (Qt key codes) and the focus
// it receives, for the field rules of the date boxes and the place search.
class BoiteTexte : public QLineEdit {
    Q_OBJECT
  public:
    explicit BoiteTexte(QWidget* parent);
    void DefinirCouleurs(QColor texte, QColor fond);
    void DefinirCouleurTexte(QColor texte);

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
