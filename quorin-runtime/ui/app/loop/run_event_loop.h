// quorin-runtime/ui/app/loop/run_event_loop.h: the interactive run's way into
// the event loop. The caller has built the host (title, size, appearance, view
// function, files to open) and owns the exit status; this creates the window
// system's loop, opens the main window, runs until the run ends and says how it
// ended. Everything the run prints on standard error comes from here.
//
// UI thread only: the thread that calls it becomes the UI thread of the run.
#pragma once

#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/platform/platform.h"

namespace quorin {

// Runs the interactive loop on the backend until it stops. True when the run
// ended normally (the exit request: quit, the main window's close, the Quit
// command). False on a failure, whose one line is already on standard error:
// - the loop can't be created: "error: can't open a window: " and the reason;
// - the main window is refused: "error: can't open a window: " and the reason
//   (or "error: can't draw to the window: " and the reason when its surface
//   can't be had), and nothing more;
// - the loop itself ended with a failure: "error: " and the reason.
// While it runs the backend is the thread's platform and its waker wakes the
// loop for worker events; both are removed again before it returns, and the
// host's pointer output is left empty.
bool run_event_loop(HostState& host, Platform platform);

}  // namespace quorin
