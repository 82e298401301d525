#pragma once

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl-C, a closed terminal) end the run the way
// quitting does: the frame loop stops after the frame under way, the quit handlers run (the
// game saves) and the program exits with 128 + the signal's number. A second signal while
// that happens ends the program at once, as it would have without these handlers.
namespace QuitSignals {

void Install();
int Received();  // the signal that asked the run to end; 0 when none has
void Forget();   // for tests

}  // namespace QuitSignals
