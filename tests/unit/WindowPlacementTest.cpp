#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

using quillon::FittedWindowGeometry;

// The window's layout (583 by 788) and its minimum (583 by 660) on the available areas of common
// screens (their task bar taken off), at the scale factors 1, 1.5 and 2 (in Qt's logical pixels):
// the layout's size where it fits with the frame, else as tall as fits, never below the minimum,
// framed and centred, the title bar on the screen.
TEST(WindowPlacementTest, TheWindowFitsTheScreenItOpensOn) {
    const QSize layout(583, 788), minimum(583, 660);
    const struct {
        const char* screen;
        QRect available;
        QRect placed;
    } cases[] = {
        {"1920x1080", QRect(0, 0, 1920, 1040), QRect(668, 142, 583, 788)},
        {"1366x768", QRect(0, 0, 1366, 728), QRect(391, 40, 583, 680)},
        {"1024x768", QRect(0, 0, 1024, 728), QRect(220, 40, 583, 680)},
        {"1920x1080 at 1.5", QRect(0, 0, 1280, 693), QRect(348, 40, 583, 660)},
        {"1920x1080 at 2", QRect(0, 0, 960, 520), QRect(188, 40, 583, 660)},
        {"1366x768 at 2", QRect(0, 0, 683, 364), QRect(50, 40, 583, 660)},
        {"a second screen on the right", QRect(1920, 0, 1366, 728), QRect(2311, 40, 583, 680)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedWindowGeometry(layout, minimum, c.available), c.placed) << c.screen;
}
