// app/main/start_up.h: the main view's appear handler. The first time it runs it
// takes the document as the committed copy and starts the repeating timer that
// commits model changes; each time it runs it sends the usage-statistics request
// when one is due.
#pragma once
#include "app/state/app_state.h"
#include "quorin-runtime/lib/box.h"

namespace app {

// The interval of the commit timer, in seconds: edits that pause this long form
// an undo step of their own.
constexpr double auto_commit_interval = 0.7;

// The appear handler of the main content. The timer's environment holds the
// record, and the timer runs until the program ends.
void on_start(const quorin::Box<AppState>& state);

}  // namespace app
