#include "ui/composants.h"

#include <QStyle>

#include <QAbstractScrollArea>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace kalven {

QFont PoliceAjustee(const QFont& police, const QString& texte, int largeur) {
    const int besoin = QFontMetrics(police).horizontalAdvance(texte);
    if (besoin <= largeur || texte.isEmpty()) return police;
    QFont f = police;
    const int taille = police.pixelSize() > 0 ? police.pixelSize() : QFontInfo(police).pixelSize();
    // From the size in proportion, down until it fits: glyph widths do not scale exactly.
    int px = std::clamp(static_cast<int>(static_cast<long long>(taille) * std::max(largeur, 0) /
                                         std::max(besoin, 1)),
                        1, std::max(taille, 1));
    f.setPixelSize(px);
    while (px > 1 && QFontMetrics(f).horizontalAdvance(texte) > largeur)
        f.setPixelSize(--px);
    return f;
}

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

QFont Etiquette::PoliceAffichee() const {
    if (tailleAuto_) return font();
    const int largeur = contentsRect().width();
    if (largeur != largeurAjustee_ || text() != texteAjuste_ || font() != policeSource_) {
        policeAjustee_ = PoliceAjustee(font(), text(), largeur);
        texteAjuste_ = text();
        largeurAjustee_ = largeur;
        policeSource_ = font();
    }
    return policeAjustee_;
}

void Etiquette::paintEvent(QPaintEvent* e) {
    const QFont police = PoliceAffichee();
    if (police == font()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    p.setFont(police);
    style()->drawItemText(&p, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                          text(), foregroundRole());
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

// The face is painted flat in the colour itself (the style's gradient would wash it out); the
// caption keeps the default text colour, and a press still shows the style's pressed face.
void Bouton::DefinirCouleurFond(QColor fond) {
    QPalette p = palette();
    p.setColor(QPalette::Button, fond);
    setPalette(p);
    setFlat(true);
    setAutoFillBackground(true);
    colore_ = true;
}

// The line grows with the button, which grows with the layout: about a sixteenth of its height.
int Bouton::EpaisseurFocus() const {
    return std::max(1, height() / 16);
}

QRect Bouton::RectangleFocus() const {
    const int retrait = 2 * EpaisseurFocus();
    return rect().adjusted(retrait, retrait, -retrait, -retrait);
}

void Bouton::paintEvent(QPaintEvent* e) {
    QPushButton::paintEvent(e);
    if (!colore_ || !hasFocus()) return;
    QPainter p(this);
    QPen trait(palette().color(QPalette::ButtonText), EpaisseurFocus(), Qt::DotLine);
    trait.setJoinStyle(Qt::MiterJoin);
    p.setPen(trait);
    const int demi = EpaisseurFocus() / 2;
    p.drawRect(
        RectangleFocus().adjusted(demi, demi, -EpaisseurFocus() + demi, -EpaisseurFocus() + demi));
}

void Bouton::mousePressEvent(QMouseEvent* e) {
    emit appuye(e->button());
    QPushButton::mousePressEvent(e);
    e->accept(); // a right press stays on the button
}

// ---------------------------------------------------------------------------------------------

int DelegueLigneEntiere::LargeurTexte(const QWidget* liste, int largeur) {
    // The item view leaves the focus frame's margin, and one pixel, on each side of the text.
    const QStyle* style = liste ? liste->style() : nullptr;
    const int marge =
        style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, liste) + 1 : 1;
    return largeur - 2 * marge;
}

void DelegueLigneEntiere::initStyleOption(QStyleOptionViewItem* option,
                                          const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QWidget* liste = option->widget;
    int largeur = option->rect.width();
    if (const auto* vue = qobject_cast<const QAbstractScrollArea*>(liste))
        largeur = std::min(largeur, vue->viewport()->width() - option->rect.left());
    option->font = PoliceAjustee(option->font, option->text, LargeurTexte(liste, largeur));
    option->fontMetrics = QFontMetrics(option->font);
}

// ---------------------------------------------------------------------------------------------

BoiteTexte::BoiteTexte(QWidget* parent) : QLineEdit(parent) {}

// The frame is drawn from the style's own window colour, not the window's black: a box on a
// black ground, such as the place search, stays visible while it is empty.
void BoiteTexte::DefinirCouleurs(QColor texte, QColor fond) {
    QPalette p = palette();
    p.setColor(QPalette::Text, texte);
    p.setColor(QPalette::Base, fond);
    p.setColor(QPalette::Window, style()->standardPalette().color(QPalette::Window));
    setPalette(p);
}

void BoiteTexte::DefinirCouleurTexte(QColor texte) {
    QPalette p = palette();
    p.setColor(QPalette::Text, texte);
    setPalette(p);
}

bool BoiteTexte::Montre(const QString& texte) const {
    return text() == texte && cursorPosition() == texte.size() && !hasSelectedText() &&
           !isModified() && !isUndoAvailable() && !isRedoAvailable();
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
    focusParClic_ = e->reason() == Qt::MouseFocusReason;
    emit focusRecu();
}

// The press that gave the focus puts the caret under the pointer: the focus is reported again
// after it, so that the box ends as it does when reached with the keyboard.
void BoiteTexte::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (focusParClic_) emit focusRecu();
    focusParClic_ = false;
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

void ZoneImage::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QImage& image = surface_.Image();
    if (image.size() != size()) {
        p.drawImage(rect(), image);
        return;
    }
    // Rectangle by rectangle of what is to be painted: each is a plain copy of rows, where one
    // copy through the whole region would blend it span by span.
    for (const QRect& r : e->region()) {
        p.setClipRect(r);
        p.drawImage(r.topLeft(), image, r);
    }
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

} // namespace kalven
