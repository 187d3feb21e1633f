#pragma once

namespace quillon {

// SIGINT and SIGTERM as a request to stop: the first is noted, so that the work stops at its next
// bill and cleans up after itself; a second ends the process at once (its exit status 128 plus the
// signal's number), leaving what the next run clears.
void InstallStopSignals();

// The signal that asked to stop, or 0.
int StopSignal();

// From now on a second signal is noted instead of ending the process: for a process whose children
// must end with it and whose report must stay whole (--all), which then ends them itself.
void NoteSecondStop();
// Whether a second signal asked to stop at once (after NoteSecondStop).
bool SecondStopAsked();

// A request to stop from the program itself (the window's Cancel): the work stops at its next
// bill as for a signal, and StopSignal stays 0. ClearStopRequest takes it back before a run.
void RequestStop();
void ClearStopRequest();

// Whether a signal or a request asked to stop.
bool StopAsked();

// Throws QuillonError (Interrupted) where a signal or a request asked to stop.
void StopIfAsked();

// While held, a run waits at its last chance to stop (just before it puts its files in place):
// for the window, while it asks whether to cancel the run, so that the answer still decides.
// Whichever comes first wins: holding fails (false) once the run has passed its last chance, and
// the run is past it for good until ClearStopRequest opens it again for the next run.
bool HoldLastChance();
void ReleaseLastChance();
// The last chance: waits while held, then as StopIfAsked; passes it where nothing stops the run.
void StopIfAskedAtLastChance();

} // namespace quillon
