// quorin-runtime/ui/canvas/canvas_text.h: text on the canvas, one line at a time,
// placed by an anchor and rotated about it. Canvas text is laid out through
// text_layout with the canvas's own per-thread format cache (not the host's), so
// that emptying the drawing caches at shutdown reaches it.
#pragma once
#include <cstdint>
#include <vector>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/font_weight.h"
#include "quorin-runtime/ui/rect.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/theme.h"
#include "quorin-runtime/ui/view/alignment.h"

namespace quorin {

// The CSS weight of a canvas weight index: 0..3 give 400, 500, 600 and 700; an
// index outside is clamped.
float canvas_font_weight(int64_t weight);

// Draws one line of the text at its size, weight and colour, with no wrapping.
// The anchor (clamped to 0..8, in the order of Alignment: leading, centre,
// trailing, top, bottom, then the four corners) names the point of the text's box
// that lies on (x, y), which is mapped by the canvas transform; the text turns
// by `angle` radians about that point and is otherwise untouched by the
// transform. With a halo width above 0 the text gets a halo of that width in the
// halo colour. Nothing for an empty text, a size not above 0, or outside a
// recording; otherwise the text counter goes up.
void canvas_text(const Str& text, double x, double y, double size, const ThemeColour& colour,
                 int64_t weight, int64_t anchor, double angle, const ThemeColour& halo_colour,
                 double halo_width);
inline void canvas_text(const Str& text, double x, double y, double size, const ThemeColour& colour,
                        FontWeight weight, Alignment anchor, double angle,
                        const ThemeColour& halo_colour, double halo_width)
{
    canvas_text(text, x, y, size, colour, int64_t(weight), int64_t(anchor), angle, halo_colour,
                halo_width);
}

// The width of the text laid out at the size and weight; 0 for an empty text or
// a size not above 0. Works with or without a recording.
double canvas_measure_text(const Str& text, double size, int64_t weight);
inline double canvas_measure_text(const Str& text, double size, FontWeight weight)
{
    return canvas_measure_text(text, size, int64_t(weight));
}

// The box that canvas_text places the text's anchor on: the width of the text
// laid out at the size and weight, and the height of its line. Empty for an
// empty text or a size not above 0. Works with or without a recording.
Size canvas_text_box(const Str& text, double size, int64_t weight);
inline Size canvas_text_box(const Str& text, double size, FontWeight weight)
{
    return canvas_text_box(text, size, int64_t(weight));
}

// How many bytes of the text's start fit within `width` at the size and weight:
// a start that ends at a caret stop (a whole cluster, so a character and its
// marks, or an emoji sequence, is never cut) and, laid out alone as it is
// drawn, is at most `width` wide. It is the longest that fits by the widths
// along the whole text, less a cluster at a time while the start alone is
// wider: at a cut a letter that joins its neighbours (Arabic) takes another
// form, of another width, and a kerning pair across the cut is lost. The first
// cluster at the least, so that cutting a text piece by piece always moves on.
// The whole text's length when it all fits; 0 for an empty text. A long text
// is laid out only as far as the answer needs (see canvas_text_cuts), so
// asking whether a long message fits a status line costs no more than the line.
uint64_t canvas_text_fit(const Str& text, double size, int64_t weight, double width);
inline uint64_t canvas_text_fit(const Str& text, double size, FontWeight weight, double width)
{
    return canvas_text_fit(text, size, int64_t(weight), width);
}

// Where the text is cut into pieces that each fit within `width`, as repeated
// canvas_text_fit would cut it (each piece fits as it is drawn, one cluster at
// the least), but in one pass: the byte index of each cut, ascending, and
// none when the whole text fits. The text is laid out in windows of a few
// thousand bytes, each once (a cluster that a window's end may have split is
// laid out again with the next), so that the cost grows with the text's length
// and a text far wider than Pango's coordinates reach (2^31 / 1024 pixels) is
// cut all the same. Widths within a window are differences of its stops taken
// along the text (text_order_stops), so right-to-left text is cut into the
// same pieces of its reading order as left-to-right text. Each piece is then
// laid out alone, as it is drawn, and loses a cluster at a time while it is
// wider than `width` (as canvas_text_fit's start does): one more layout of
// each piece and of each shorter try, so that the cost stays linear.
std::vector<uint64_t> canvas_text_cuts(const Str& text, double size, int64_t weight, double width);
inline std::vector<uint64_t> canvas_text_cuts(const Str& text, double size, FontWeight weight,
                                              double width)
{
    return canvas_text_cuts(text, size, int64_t(weight), width);
}

// The calling thread's format cache of canvas text.
TextFormatCache& canvas_text_formats();

}  // namespace quorin
