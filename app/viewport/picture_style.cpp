// app/viewport/picture_style.cpp: the picture's texts.
#include "app/viewport/picture_style.h"

#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"

namespace app {
namespace {

// The halo colour of a text drawn without one.
constexpr quorin::ThemeColour theme_clear = quorin::entry_colour(quorin::ThemeEntry::clear);

}  // namespace

void stroke_solid(const quorin::ThemeColour& colour, double width)
{
    quorin::canvas_stroke_path(colour, width, quorin::Array<double>{});
}

void dashed_line(double x1, double y1, double x2, double y2, const quorin::ThemeColour& colour,
                 double width, const quorin::Array<double>& dashes)
{
    quorin::canvas_begin_path();
    quorin::canvas_move_to(x1, y1);
    quorin::canvas_line_to(x2, y2);
    quorin::canvas_stroke_path(colour, width, dashes);
}

void draw_label(const quorin::Str& text, double x, double y, double size,
                const quorin::ThemeColour& colour, quorin::FontWeight weight,
                quorin::Alignment anchor)
{
    // A label has one line's room: an input as typed may hold a line break.
    quorin::canvas_text(quorin::line_breaks_as_spaces(text), x, y, size, colour, weight, anchor,
                        0.0, theme_background, 2.0);
}

void draw_plain_text(const quorin::Str& text, double x, double y, double size,
                     const quorin::ThemeColour& colour, quorin::FontWeight weight,
                     quorin::Alignment anchor)
{
    quorin::canvas_text(quorin::line_breaks_as_spaces(text), x, y, size, colour, weight, anchor,
                        0.0, theme_clear, 0.0);
}

}  // namespace app
