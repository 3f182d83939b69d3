// app/widgets/view_constants.h: the numbers the program's views pass to the
// builtins, named once: theme colours by their entry, open_stack's kinds and
// alignments, and the font weight indices.
#pragma once
#include <cstdint>
#include <limits>
#include <optional>

#include "quorin-runtime/ui/theme.h"

namespace app {

// A frame's width or height with no limit.
inline constexpr double unbounded = std::numeric_limits<double>::infinity();

inline constexpr quorin::ThemeColour text_colour{0, std::nullopt};
inline constexpr quorin::ThemeColour secondary_colour{1, std::nullopt};
inline constexpr quorin::ThemeColour red_colour{3, std::nullopt};
inline constexpr quorin::ThemeColour orange_colour{4, std::nullopt};
inline constexpr quorin::ThemeColour blue_colour{7, std::nullopt};
inline constexpr quorin::ThemeColour white_colour{10, std::nullopt};
inline constexpr quorin::ThemeColour clear_colour{12, std::nullopt};
inline constexpr quorin::ThemeColour surface1_colour{13, std::nullopt};
inline constexpr quorin::ThemeColour surface2_colour{14, std::nullopt};
inline constexpr quorin::ThemeColour surface3_colour{15, std::nullopt};

inline constexpr int32_t vstack_kind = 0, hstack_kind = 1, zstack_kind = 2, scroll_kind = 3;
inline constexpr int32_t leading_alignment = 0, centre_alignment = 1, top_alignment = 3;
inline constexpr int32_t regular_weight = 0, medium_weight = 1, semibold_weight = 2,
                         bold_weight = 3;

}  // namespace app
