#include "ui/style.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace kalven {

double FacteurStyle(double echelle) {
    if (!std::isfinite(echelle) || echelle <= EchelleReferenceStyle) return 1;
    return echelle / EchelleReferenceStyle;
}

StyleKalven::StyleKalven(QStyle* base)
    : QProxyStyle(base ? base : QStyleFactory::create(QApplication::style()->name())) {}

void StyleKalven::DefinirFacteur(double facteur) {
    facteur_ = std::isfinite(facteur) ? std::clamp(facteur, 1.0, 16.0) : 1.0;
}

int StyleKalven::pixelMetric(PixelMetric m, const QStyleOption* option,
                             const QWidget* widget) const {
    const int valeur = QProxyStyle::pixelMetric(m, option, widget);
    if (sansFacteur_) return valeur;
    switch (m) {
    // The sizes the style draws in fixed pixels, whatever the font.
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
    case PM_ScrollBarExtent:
    case PM_ScrollBarSliderMin:
    case PM_DefaultFrameWidth:
    case PM_ButtonMargin:
    case PM_ButtonDefaultIndicator:
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_MenuButtonIndicator:
    case PM_FocusFrameHMargin:
    case PM_FocusFrameVMargin:
    case PM_SmallIconSize:
    case PM_ButtonIconSize:
    case PM_ListViewIconSize:
    case PM_IconViewIconSize:
    case PM_MessageBoxIconSize:
    case PM_LayoutLeftMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin:
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
    case PM_TextCursorWidth:
        return valeur > 0 ? static_cast<int>(std::lround(valeur * facteur_)) : valeur;
    default:
        return valeur;
    }
}

// The style sizes the glyphs of a scroll bar (its arrows) by the screen's resolution, not by the
// bar: the bar is drawn at the style's own sizes and magnified, as the whole window is.
void StyleKalven::drawComplexControl(ComplexControl controle, const QStyleOptionComplex* option,
                                     QPainter* peintre, const QWidget* widget) const {
    const auto* barre = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (controle != CC_ScrollBar || facteur_ == 1 || !barre || !peintre || sansFacteur_) {
        QProxyStyle::drawComplexControl(controle, option, peintre, widget);
        return;
    }
    QStyleOptionSlider copie(*barre);
    const QRectF r = barre->rect;
    copie.rect = QRect(0, 0, std::max(1, static_cast<int>(std::lround(r.width() / facteur_))),
                       std::max(1, static_cast<int>(std::lround(r.height() / facteur_))));
    peintre->save();
    peintre->translate(r.topLeft());
    peintre->scale(r.width() / copie.rect.width(), r.height() / copie.rect.height());
    sansFacteur_ = true;
    QProxyStyle::drawComplexControl(controle, &copie, peintre, widget);
    sansFacteur_ = false;
    peintre->restore();
}

} // namespace kalven
