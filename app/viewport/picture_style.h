// app/viewport/picture_style.h: what the picture's drawers share in how things
// look: the fixed colours of the things of the model, which stay the same in
// the light and the dark theme, the solid and the dashed stroke, and the one way
// a label is written.
#pragma once
#include <cstdint>

#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/font_weight.h"
#include "quorin-runtime/ui/theme.h"
#include "quorin-runtime/ui/view/alignment.h"

namespace app {

// Fixed colours, opaque or with the given alpha (0..1).
constexpr quorin::ThemeColour rgb_colour(int64_t red, int64_t green, int64_t blue)
{
    return {quorin::colour_tag_rgb, quorin::ColourRecord{red, green, blue, 1.0}};
}
constexpr quorin::ThemeColour rgba_colour(int64_t red, int64_t green, int64_t blue, double alpha)
{
    return {quorin::colour_tag_rgba, quorin::ColourRecord{red, green, blue, alpha}};
}

// Water lines, level marks, level labels, water-table handles.
constexpr quorin::ThemeColour water_blue = rgb_colour(42, 120, 214);
// Loads and their labels, drawdown lines and their labels.
constexpr quorin::ThemeColour marker_red = rgb_colour(208, 59, 59);
// Reinforcement.
constexpr quorin::ThemeColour bar_purple = rgb_colour(74, 58, 167);
// Sheet pile walls.
constexpr quorin::ThemeColour wall_slate = rgb_colour(48, 56, 70);
// The light core of the selected wall.
constexpr quorin::ThemeColour wall_highlight = rgb_colour(120, 170, 255);
// Outlines of the regions that are not highlighted.
constexpr quorin::ThemeColour region_outline = rgb_colour(110, 100, 90);

// The theme's text colour and its last surface colour, behind every label.
constexpr quorin::ThemeColour theme_text = quorin::entry_colour(quorin::ThemeEntry::text);
constexpr quorin::ThemeColour theme_background =
    quorin::entry_colour(quorin::ThemeEntry::window_background);
// The theme's secondary text colour.
constexpr quorin::ThemeColour theme_secondary = quorin::entry_colour(quorin::ThemeEntry::secondary);

// The stroke of the current path with no dashes.
void stroke_solid(const quorin::ThemeColour& colour, double width);
// A line from (x1, y1) to (x2, y2), canvas pixels, stroked with dashes.
void dashed_line(double x1, double y1, double x2, double y2, const quorin::ThemeColour& colour,
                 double width, const quorin::Array<double>& dashes);

// One line of text on the picture, unrotated, with a 2 px halo of the
// background surface so that it stays readable over ground and lines; a line
// break in the text (an input as typed may hold one) shows as a space. The
// anchor is the point of the text's box that lies on (x, y) (canvas_text).
void draw_label(const quorin::Str& text, double x, double y, double size,
                const quorin::ThemeColour& colour, quorin::FontWeight weight,
                quorin::Alignment anchor);
// The same without a halo, for a text on a panel of its own or in a corner of
// the picture that nothing else is drawn in.
void draw_plain_text(const quorin::Str& text, double x, double y, double size,
                     const quorin::ThemeColour& colour, quorin::FontWeight weight,
                     quorin::Alignment anchor);

}  // namespace app
