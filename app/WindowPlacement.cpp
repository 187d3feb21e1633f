#include "app/WindowPlacement.h"

namespace quillon {

QRect FittedWindowGeometry(QSize layout, QSize minimum, const QRect& available) {
    const QSize frame(kFrameAllowance.left() + kFrameAllowance.right(),
                      kFrameAllowance.top() + kFrameAllowance.bottom());
    const QSize size = layout.boundedTo(available.size() - frame).expandedTo(minimum);
    QRect framed(QPoint(), size + frame);
    framed.moveCenter(available.center());
    if (framed.top() < available.top())
        framed.moveTop(available.top());
    if (framed.left() < available.left())
        framed.moveLeft(available.left());
    return framed.marginsRemoved(kFrameAllowance);
}

} // namespace quillon
