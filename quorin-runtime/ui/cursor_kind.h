// quorin-runtime/ui/cursor_kind.h: the pointer shapes a view can ask for (the
// `cursor` modifier) and the platform shows. The values are the modifier's
// cursor codes, so they keep their order.
#pragma once
#include <cstdint>

namespace quorin {

// The pointer shapes, by role.
enum class CursorKind : uint8_t {
    default_arrow,
    pointing_hand,
    crosshair,
    open_hand,    // grab
    closed_hand,  // grabbing
    text_beam,
    move,
    wait,
    not_allowed,
    resize_east_west,
    resize_north_south,
    zoom_in,
    zoom_out,
    count
};
static_assert(int(CursorKind::default_arrow) == 0 && int(CursorKind::crosshair) == 2,
              "the application's cursor codes");

}  // namespace quorin
