// app/doc/display_name.h: the name under which the current document is shown in
// the window title, the status messages, the save dialogs and the report.
#pragma once
#include "app/doc/app_state.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// "Untitled" while the document has no file; else the part of its path after the
// last "/" or "\", extension included.
quorin::Str display_name(const AppState& state);

}  // namespace app
