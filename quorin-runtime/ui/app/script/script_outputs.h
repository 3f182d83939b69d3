// quorin-runtime/ui/app/script/script_outputs.h: the script commands that let
// time pass and that produce output. `wait` lets background work finish and
// moves the virtual clock, firing the timers due on the way; `layout` and
// `snapshot` write files through the runtime's atomic writes; `dump`, `tree` and
// `menus` print outlines on standard output. No path from a script goes near a
// shell.
//
// UI thread only; each runs the frames it needs itself.
#pragma once
#include <string>
#include <string_view>

#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/app/script/script_run.h"

namespace quorin {

// Background work drained until none is left (at most 60 s of real time, with
// a frame after each delivery), then, while HTTP requests are still pending, a
// real wait of max(S, 0.5) s, then every timer due up to the virtual clock plus
// S fired in due order with a frame after each, the clock left at that target
// (the largest finite double where the sum would pass it) and the tooltip
// timing run. After 1000 passes of due timers the rest of the
// wait is slept through: each timer skips its firings up to the target, so a
// wait of any length ends. S is the argument read as a number: 0 when it is
// empty or does not read, and also when it is negative, NaN or an infinity,
// which are no duration (a negative one would turn the clock back). Never fails.
void script_wait(HostState& host, std::string_view args);

// The layout of the current window's tree as a JSON array, one object per line,
// written to the path as it stands. The failure names the path and the
// system's reason.
ScriptFailure script_layout(HostState& host, std::string_view path);

// The current window painted at twice its size on the theme's window
// background, as JPEG for a ".jpg" or ".jpeg" path in any case, else as PNG.
// Fails when a side would pass 16384 px (before any pixel is allocated), or
// when the picture can't be rendered or written.
ScriptFailure script_snapshot(HostState& host, std::string_view path);

// What `dump` (`frames`) and `tree` print: the menu-bar line, the outline of
// the current window's tree, the open drawn menu, the secondary windows and the
// tooltip. Runs a frame first.
std::string script_outline(HostState& host, bool frames);

// What `menus` prints: the menu bar's model, one entry a line.
std::string script_menus(const HostState& host);

}  // namespace quorin
