#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

using quillon::FittedSize;
using quillon::FittedWindowGeometry;

// The window's layout (583 by 788) and its form's minimum (583 by 615) on the available areas of
// common screens (their task bar taken off), at the scale factors 1, 1.5 and 2 (in Qt's logical
// pixels): the layout's size where it fits with the frame, else as large as fits, framed and
// centred; where the form does not fit, it scrolls, and the window is a scroll bar (15) wider or
// taller where the screen has the room.
TEST(WindowPlacementTest, TheWindowFitsTheScreenItOpensOn) {
    const QSize layout(583, 788), minimum(583, 615);
    const struct {
        const char* screen;
        QRect available;
        QRect placed;
        QSize smallest;
    } cases[] = {
        {"1920x1080", QRect(0, 0, 1920, 1040), QRect(668, 142, 583, 788), QSize(583, 615)},
        {"1366x768", QRect(0, 0, 1366, 728), QRect(391, 40, 583, 680), QSize(583, 615)},
        {"1024x768", QRect(0, 0, 1024, 728), QRect(220, 40, 583, 680), QSize(583, 615)},
        {"1920x1080 at 1.5", QRect(0, 0, 1280, 693), QRect(348, 40, 583, 645), QSize(583, 615)},
        {"1920x1080 at 2", QRect(0, 0, 960, 520), QRect(181, 40, 598, 472), QSize(583, 472)},
        {"1366x768 at 2", QRect(0, 0, 683, 364), QRect(43, 40, 598, 316), QSize(583, 316)},
        {"1024x768 at 2", QRect(0, 0, 512, 364), QRect(8, 40, 496, 316), QSize(496, 316)},
        {"a second screen on the right", QRect(1920, 0, 1366, 728), QRect(2311, 40, 583, 680),
         QSize(583, 615)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FittedWindowGeometry(layout, minimum, c.available, 15), c.placed) << c.screen;
        EXPECT_EQ(FittedSize(minimum, c.available), c.smallest) << c.screen;
    }
}
