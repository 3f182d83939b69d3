// quorin-runtime/ui/app/script/script_run.h: the script mode's interpreter. A
// script drives the same host, view trees and routing as the interactive
// program, with no window: what the event loop would do for real input is done
// by calling the same operations with scripted values. The runtime clock is
// virtual while a script runs and moves only with `wait`.
//
// The interpreter runs a frame before each command and stops, with status 0,
// once the host asks to exit. The first command that fails prints its one line
// ("script: ...") to standard error and ends the script with status 2; no
// frame runs after the last command.
//
// Commands live in one table (script_commands.cpp): a word and a function that
// gets the run and the command. Adding a command is a row there and a function
// of this shape.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/app/modifiers.h"
#include "quorin-runtime/ui/app/script/script_args.h"
#include "quorin-runtime/ui/point.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// The onPointer view that a `press` went down on, with its button.
struct HeldPress {
    ViewId view = 0;
    uint8_t button = 0;  // 0 left, 1 right, 2 middle
};

// What one run of a script keeps between its commands.
struct ScriptRun {
    HostState& host;
    Point last_point;            // the script's last pointer position, window coordinates
    Modifiers sticky_modifiers;  // set by `mods`, given to every pointer event
    std::optional<HeldPress> held_press;
};

// A command's outcome: nothing when it went through, else its whole message
// ("script: ..."), without the line break.
using ScriptFailure = std::optional<std::string>;

using ScriptCommandFunction = ScriptFailure (*)(ScriptRun& run, const ScriptCommand& command);

struct ScriptCommandEntry {
    std::string_view word;
    ScriptCommandFunction run;
};

// The command of that word (compared exactly, case and all); null when none.
ScriptCommandFunction find_script_command(std::string_view word);

// Runs the script on the host and answers the exit status: 0, or 2 after the
// first failure.
int32_t run_script(HostState& host, std::string_view script);

// The centre of the first menu row or view whose label is exactly the text: the
// open drawn menu's rows, innermost level first; then the drawn bar's titles;
// then the current window's popovers, the last first, and its tree.
std::optional<Point> find_view_by_label(const HostState& host, std::string_view label);

// The point form of an argument: a label's centre when it begins with a double
// quote (the text up to the next quote), else the first two numbers.
std::optional<Point> script_point(const HostState& host, std::string_view args);

// Chooses the menu item that the titles lead to from the menu bar's model and
// answers nothing, or the error text (without "script: "). A disabled item is
// left alone without an error.
std::optional<std::string> run_menu_path(HostState& host, std::span<const std::string_view> titles);

}  // namespace quorin
