#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace quillon {

// What a window manager's frame (title bar and borders) adds around a window, allowed for before
// the window is framed: the real frame is known only once the window is shown.
inline constexpr QMargins kFrameAllowance{8, 40, 8, 8};

// The window's place on a screen's available area: the layout's size where that fits with the
// frame, else the largest size that does, never below the minimum; framed and centred on the
// area, with the title bar on it where even the smallest window is taller.
QRect FittedWindowGeometry(QSize layout, QSize minimum, const QRect& available);

} // namespace quillon
