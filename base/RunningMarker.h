#pragma once

namespace quillon {

// On Windows, marks this process as a running Quillon for as long as it lives (a named mutex that
// the installer looks for: it does not replace the files of a program that runs). Elsewhere
// nothing.
void MarkRunning();

} // namespace quillon
