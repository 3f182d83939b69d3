// quorin-runtime/ui/theme.h: theme colours. Every colour that the application
// hands to the toolkit, and every colour the toolkit paints with itself, is
// resolved here into one `Rgba32` from the theme in force on the calling thread:
// dark or light, 41 entries each. The application names the first 18 entries by
// entry (entry_colour); the rest are the toolkit's own control colours.
//
// View nodes and drawing commands store resolved colours, so a theme switch shows
// only after the next rebuild; whoever switches marks the windows dirty.
#pragma once
#include <cstdint>
#include <optional>
#include <source_location>

#include "quorin-runtime/ui/rgba32.h"

namespace quorin {

// The entries of a theme, in table order.
enum class ThemeEntry : int64_t {
    text = 0,  // 0 to 17: what the application can name
    secondary = 1,
    tertiary = 2,
    red = 3,
    orange = 4,
    yellow = 5,
    green = 6,
    blue = 7,
    purple = 8,
    pink = 9,
    white = 10,
    black = 11,
    clear = 12,
    surface1 = 13,
    surface2 = 14,
    surface3 = 15,
    separator = 16,
    window_background = 17,
    accent = 18,  // 18 to 40: the toolkit's own drawing only
    control = 19,
    control_hovered = 20,
    control_pressed = 21,
    text_field_background = 22,
    control_border = 23,
    placeholder = 24,
    success = 25,
    selected_segment = 26,
    selection = 27,
    subtle_surface = 28,
    reserved_29 = 29,  // reserved entries stay, so that the indices hold
    reserved_30 = 30,
    reserved_31 = 31,
    popover_background = 32,
    scroll_thumb = 33,
    code_keyword = 34,
    code_string = 35,
    code_number = 36,
    code_comment = 37,
    code_inline = 38,
    code_token_39 = 39,
    code_token_40 = 40,
    count = 41,
};
static_assert(int64_t(ThemeEntry::window_background) == 17 && int64_t(ThemeEntry::count) == 41,
              "stored colours and the theme tables hold these indices");

// The tags of a `ThemeColour` that carry a record instead of naming an entry.
constexpr int64_t colour_tag_rgb = 18;
constexpr int64_t colour_tag_rgba = 19;

struct ColourRecord {
    int64_t red = 0, green = 0, blue = 0;  // 0..255
    double alpha = 1.0;                    // 0..1; read for the RGBA tag only
};

// The colour argument of the view and canvas builtins: a tag 0 to 17 names a
// theme entry, tag 18 an RGB record, tag 19 an RGBA record.
struct ThemeColour {
    int64_t tag = 0;
    std::optional<ColourRecord> record;
};
static_assert(colour_tag_rgb == int64_t(ThemeEntry::window_background) + 1,
              "the record tags follow the last entry the application can name");

// Declared, never defined: entry_colour names it only on a path that must not
// be taken while compiling.
void not_an_application_colour();

// The colour argument naming `entry`, which must be one the application can
// name (text to window_background): past those a tag means a record, so naming
// another entry does not compile.
consteval ThemeColour entry_colour(ThemeEntry entry)
{
    if (int64_t(entry) < 0 || int64_t(entry) >= colour_tag_rgb)
        not_an_application_colour();  // not constexpr: stops the compilation
    return {int64_t(entry), std::nullopt};
}

// Never fails. An RGB or RGBA tag takes its channels clamped to 0..255 and the
// alpha as round-half-away(clamp(alpha, 0, 1) · 255), a NaN alpha giving 0;
// without a record it gives 0 (transparent black). Any other tag is clamped to
// 0..17 (below 0 gives entry 0, above 19 entry 17) and names an entry of the
// theme in force.
Rgba32 resolve_colour(const ThemeColour& colour);

// The entry of the theme in force. An entry outside the table is a programming
// error and ends the program.
Rgba32 theme_colour(ThemeEntry entry, std::source_location where = std::source_location::current());

// The calling thread's theme: dark or light (light until set).
bool is_dark();
void set_dark(bool dark);

}  // namespace quorin
