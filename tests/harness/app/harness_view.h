// tests/harness/app/harness_view.h: the harness's window and the closures it
// hands the panels, as the shell's main view would. Its state is kept in a View
// state record made from the prepared state the first time.
//
// Top to bottom: a bar of Buttons ("Model side", "Results side", "Widgets",
// "Fit picture", "Edit the document"); two Texts that show the state to the
// script's dumps (state_line, view_line); then the side column (470 wide: the
// page; the results page is the results panel, whose Run and Stop are the
// shell's start_analysis and stop_analysis on the harness's AppState), a Divider
// and the picture's Canvas. The canvas paints the picture as the main window does
// (paint_picture_canvas), stores its size and only navigates: a wheel, a pinch or
// a drag moves the view, and every event but a leave stores the world point under
// the pointer. Region editing is the shell's, not the harness's.
//
// What the harness prints on standard output, a line each: "commit N", and from
// the widgets page "chosen: I" and "action: NAME".
#pragma once
#include <cstdint>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/pointer_event.h"
#include "tests/harness/app/harness_state.h"

namespace harness {

// The harness's view function: declares the whole window.
void harness_view(const HarnessState& initial);

// "state: side=S tab=T drawing=D picked=N region=R corner=C soil=O bar=B
// wall=W field=F run=idle|running results=none|current|stale": N counts the
// picked corners; results are current when the last run is done and the document
// equals the one it analysed.
quorin::Str state_line(const HarnessState& s);

// "view: WxH scale=S centre=X,Y fit=on|off pointer=PX,PY inside=on|off snap=K":
// the view in effect (the fitted one while a fit is requested), every number
// with 3 decimals except the size.
quorin::Str view_line(const HarnessState& s);

// One line on standard output, flushed at once so that it keeps its place among
// the script's own outputs.
void print_line(const quorin::Str& line);

// ---- The closures handed to the panels ----

// onCommit: counts and prints "commit N".
void harness_commit(HarnessState& s);
// The canvas' pointer handler.
void harness_pointer(HarnessState& s, const quorin::PointerEvent& e);

// The widgets page: one of each shared widget, bound to the state's fields.
void widgets_page(const quorin::Box<HarnessState>& s);

}  // namespace harness
