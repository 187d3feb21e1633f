#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace quillon {

// What a window manager's frame (title bar and borders) adds around a window, allowed for before
// the window is framed: the real frame is known only once the window is shown.
inline constexpr QMargins kFrameAllowance{8, 40, 8, 8};

// A size on a screen's available area: the size asked for where the area holds it with the frame,
// else what the area holds. For the window's smallest size (the form then scrolls in it) and for
// a view's first size (its text then scrolls).
QSize FittedSize(QSize wanted, const QRect& available);

// The window's place on a screen's available area: the layout's size where that fits with the
// frame, else the largest size that does, never below the minimum the area holds; framed and
// centred on the area. Where the window is shorter or narrower than the minimum, the form scrolls
// in it, and the window is as much wider or taller as its scroll bar takes, where the area holds
// it.
QRect FittedWindowGeometry(QSize layout, QSize minimum, const QRect& available, int scrollBar);

} // namespace quillon
