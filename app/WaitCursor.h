#pragma once

namespace quillon {

// Shows the wait cursor for as long as it lives: while start-up, a data-file selection or a run
// holds the window.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace quillon
