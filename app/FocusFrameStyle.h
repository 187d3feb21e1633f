#pragma once

#include <QProxyStyle>

namespace quillon {

// The platform's style with a focus frame that is plain to see: a two-pixel line in the
// highlight colour around the control that has the keyboard's focus, instead of the faint dotted
// one.
class FocusFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace quillon
