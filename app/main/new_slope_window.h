// app/main/new_slope_window.h: the New Slope window, where the user sets the
// template section's parameters and creates a document from them. The
// parameters are the state's `template_`, so they keep their values between
// openings however the window was closed. Create does not check the numbers:
// a field that isn't one shows red, and the template builder makes what it
// makes of the text.
#pragma once
#include "app/state/app_state.h"
#include "quorin-runtime/lib/box.h"

namespace app {

// Declares the window while `newSlopeOpen` is set; nothing otherwise. Called
// after the main content, so its window keeps its place among the program's.
void new_slope_window(const quorin::Box<AppState>& state);

// The Create button: closes the window, then asks for the template command,
// which runs at once on an unedited document and otherwise after the confirm
// bar.
void template_create(AppState& state);

}  // namespace app
