// quorin-runtime/ui/app/run/run_app.h: the application's start and end. The
// entry calls run_app once with the main window's title and size, the
// appearance and the view function; run_app never returns. With QUORIN_SCRIPT
// set to valid UTF-8 it runs that script with no window (the script mode's
// private clipboard, and file dialogs answered by the script); otherwise it
// runs the event loop with real windows and the system clipboard. Either way
// it tears the UI down and ends the process with the status: the script's, 0
// for a normal end of the loop, 1 when no window could be opened or the loop
// failed.
//
// UI thread: the thread that calls run_app becomes it, and must be the
// process's main thread.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"

namespace quorin {

// Keeps the command line for run_app: the arguments after the program's own
// path. Called by main before anything else; run_app reads them.
void set_program_arguments(int argc, const char* const* argv);
// The arguments kept by set_program_arguments.
std::vector<std::string>& program_arguments();

// The arguments the program is asked to open: those that don't begin with "-",
// in order, whether or not they name a file that can be opened: the
// application's open-file handler says why one can't (one that is missing, a
// folder). The others are dropped without a message.
std::vector<Str> files_to_open(std::span<const std::string> arguments);

// Runs the application and ends the process with its status.
[[noreturn]] void run_app(const Str& title, double width, double height, int32_t appearance,
                          Closure<void()> view_function);

// The end of the UI: the drawing caches and the per-view state store emptied.
void shutdown_ui();

}  // namespace quorin
