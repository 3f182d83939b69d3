// quorin-runtime/ui/platform/cursor_names.cpp: the table of CSS cursor names.
#include "quorin-runtime/ui/platform/cursor_names.h"

#include <iterator>

namespace quorin {
namespace {

// Indexed by each CursorKind's value, so the names must keep the enum's order.
constexpr const char* css_names[] = {
    "default", "pointer",     "crosshair", "grab",      "grabbing", "text",     "move",
    "wait",    "not-allowed", "ew-resize", "ns-resize", "zoom-in",  "zoom-out",
};
// Stops the build when a kind is added or removed without its name.
static_assert(std::size(css_names) == size_t(CursorKind::count));

}  // namespace

const char* cursor_css_name(CursorKind cursor)
{
    // A value at or past count falls back to "default" rather than reading past the table.
    return cursor < CursorKind::count ? css_names[size_t(cursor)] : css_names[0];
}

}  // namespace quorin
