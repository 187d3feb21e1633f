#pragma once

namespace quillon {

// SIGINT and SIGTERM as a request to stop: the first is noted, so that the work stops at its next
// bill and cleans up after itself; a second ends the process at once (its exit status 128 plus the
// signal's number), leaving what the next run clears.
void InstallStopSignals();

// The signal that asked to stop, or 0.
int StopSignal();

// Throws QuillonError (Interrupted) where a signal asked to stop.
void StopIfAsked();

} // namespace quillon
