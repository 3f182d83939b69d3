// app/widgets/view_constants.h: what the program's views share beyond the
// builtins' own named codes (ThemeEntry, StackKind, Alignment, FontWeight,
// CursorKind, which the runtime exports).
#pragma once
#include <limits>

namespace app {

// A frame's width or height with no limit.
inline constexpr double unbounded = std::numeric_limits<double>::infinity();

}  // namespace app
