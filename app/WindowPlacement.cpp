/*
 * Works out window sizes and positions that leave room for the window manager's frame.
 */
#include "app/WindowPlacement.h"

#include <algorithm>

namespace quillon {

namespace {

QSize Room(const QRect& available) {
    return available.size() - QSize(kFrameAllowance.left() + kFrameAllowance.right(),
                                    kFrameAllowance.top() + kFrameAllowance.bottom());
}

} // namespace

QSize FittedSize(QSize wanted, const QRect& available) {
    return wanted.boundedTo(Room(available));
}

QRect FittedWindowGeometry(QSize layout, QSize minimum, const QRect& available, int scrollBar) {
    const QSize room = Room(available);
    // On an area of 1000 by 700 the room is 984 by 652, so a layout of 1200 by 500 becomes 984 by
    // 500 unless the minimum is taller.
    QSize size = layout.boundedTo(room).expandedTo(FittedSize(minimum, available));
    // A scroll bar along one side takes room from the other.
    if (size.height() < minimum.height())
        size.setWidth(std::min(size.width() + scrollBar, room.width()));
    if (size.width() < minimum.width())
        size.setHeight(std::min(size.height() + scrollBar, room.height()));
    // The frame is centred, not the content, which ends up 16 pixels lower because 40 are allowed
    // above and 8 below.
    QRect framed(QPoint(), size.grownBy(kFrameAllowance));
    framed.moveCenter(available.center());
    return framed.marginsRemoved(kFrameAllowance);
}

} // namespace quillon
