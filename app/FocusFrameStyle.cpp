/*
 * Intercepts only the focus-rectangle primitive and passes every other one to the proxied style
 * unchanged.
 */
#include "app/FocusFrameStyle.h"

#include <QPainter>
#include <QStyleOption>

namespace quillon {

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    // The pen reaches one pixel either side of its path, so the inset keeps the line within the
    // rect: a width of 100 is traced from 1 to 99 and covers 0 to 100.
    painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

} // namespace quillon
