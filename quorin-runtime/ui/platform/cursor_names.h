// quorin-runtime/ui/platform/cursor_names.h: the pointer shapes by their CSS
// names, which cursor themes (and GDK's lookup by name) know them by.
#pragma once

#include "quorin-runtime/ui/platform/platform.h"

namespace quorin {

// The CSS name of the shape: "default", "pointer", "crosshair", "grab",
// "grabbing", "text", "move", "wait", "not-allowed", "ew-resize", "ns-resize",
// "zoom-in", "zoom-out". A value outside the shapes gives "default".
const char* cursor_css_name(CursorKind cursor);

}  // namespace quorin
