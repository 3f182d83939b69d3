// quorin-runtime/ui/canvas/canvas_text.cpp: laying out, placing and measuring
// canvas text.
#include "quorin-runtime/ui/canvas/canvas_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/view/alignment.h"

namespace quorin {
namespace {

// One line at the size and weight: no runs, default spacing, no wrapping.
Box<TextLayout> canvas_layout(std::string_view text, double size, int64_t weight, Rgba32 colour)
{
    TextStyleSpec style;
    style.size = size;
    style.weight = canvas_font_weight(weight);
    return text_layout(canvas_text_formats(), text, style,
                       {.colour = colour, .max_width = INFINITY});
}

// The bytes that text_cuts lays out at once, and how far before a window's end
// (unless it is the text's) its stops are not trusted: a cluster that the
// window's end cut in two is laid out again, whole, with the next window.
constexpr size_t cut_window = 4096;
constexpr size_t cut_margin = 64;

// A place where a piece of a window may end: a caret stop, or the end of the
// text. Its x runs along the text (text_order_stops), so that a piece of
// right-to-left text measures what it is wide, as one of left-to-right text
// does.
using Mark = TextOrderStop;

void window_marks(const TextLayout& layout, uint64_t length, bool is_text_end,
                  std::vector<Mark>& marks)
{
    text_order_stops(layout, marks);
    if (!is_text_end)
        std::erase_if(marks, [&](const Mark& m) { return m.index + cut_margin > length; });
    // The text's end stands where its last line ends; a single line's width
    // leaves trailing white space out, as canvas_text_fit's has always done.
    // (Trailing white space stands at the line's right end whichever way its
    // text runs, so the widths measure the line along its text too.)
    if (is_text_end)
        marks.push_back({length,
                         layout.lines.size() == 1 ? layout.width : layout.lines.back().width,
                         layout.lines.size() - 1});
}

// The window of `text` from `start`: about `bytes` long, ending on a character
// boundary, or the rest of the text.
uint64_t window_end(std::string_view text, uint64_t start, size_t bytes)
{
    if (bytes >= text.size() - start)
        return text.size();
    uint64_t end = start + bytes;
    while (end < text.size() && (uint8_t(text[end]) & 0xC0) == 0x80)
        ++end;
    return end;
}

// The width of a piece of text laid out alone, as it is drawn: at a cut a
// letter that joins its neighbours (Arabic) takes another form, of another
// width, than it has inside the whole text, and a kerning pair is parted.
double width_alone(std::string_view piece, double size, int64_t weight)
{
    return canvas_layout(piece, size, weight, 0)->width;
}

// The mark at or before `cut` where the piece from mark `piece` (of the text
// from `base`) ends so that, laid out alone, it fits within `width`: `cut` is
// what the widths along the whole text allowed, and the piece loses a cluster
// at a time while it is too wide. The first cluster past `piece` stays, fit or
// not, so that cutting always moves on. Mostly the first measure fits: a piece
// is laid out once more, and a cut of a long text stays linear in its length.
size_t fit_alone(std::string_view text, uint64_t base, const std::vector<Mark>& marks, size_t piece,
                 size_t cut, double size, int64_t weight, double width)
{
    const uint64_t from = base + marks[piece].index;
    for (;;) {
        const uint64_t to = base + marks[cut].index;
        if (width_alone(text.substr(from, to - from), size, weight) <= width)
            return cut;
        size_t before = cut;
        while (before > piece && marks[before].index >= marks[cut].index)
            --before;
        if (marks[before].index <= marks[piece].index)
            return cut;
        cut = before;
    }
}

// canvas_text_cuts, stopping after `most` cuts.
std::vector<uint64_t> text_cuts(std::string_view text, double size, int64_t weight, double width,
                                size_t most)
{
    std::vector<uint64_t> cuts;
    std::vector<Mark> marks;
    uint64_t start = 0;
    size_t window = cut_window;
    while (start < text.size()) {
        const uint64_t end = window_end(text, start, window);
        const bool is_text_end = end == text.size();
        window_marks(*canvas_layout(text.substr(start, end - start), size, weight, 0), end - start,
                     is_text_end, marks);
        size_t piece = 0;  // the mark the open piece starts at
        while (!marks.empty()) {
            // Where the piece ends by the widths along the whole text: the
            // text's end when the rest fits, else the last mark it reaches
            // within the width (after a line break it goes on from the next
            // line's edge), or the first past its start when none is.
            size_t cut = marks.size() - 1;
            const Mark& first = marks[piece];
            if (!is_text_end || marks.back().line != first.line ||
                marks.back().x - first.x > width) {
                size_t fits = piece;
                size_t k = piece + 1;
                double origin = first.x;
                size_t origin_line = first.line;
                for (; k < marks.size(); ++k) {
                    const Mark& m = marks[k];
                    if (m.line != origin_line) {
                        origin = m.x;
                        origin_line = m.line;
                    } else if (m.x - origin > width) {
                        break;
                    }
                    fits = k;
                }
                if (k < marks.size())
                    cut = fits > piece ? fits : k;
                else if (!is_text_end)
                    break;  // the open piece goes on in the next window
            }
            cut = fit_alone(text, start, marks, piece, cut, size, weight, width);
            if (start + marks[cut].index >= text.size())
                break;  // the rest fits, or is a last cluster that fits no line and stays whole
            cuts.push_back(start + marks[cut].index);
            if (cuts.size() >= most)
                return cuts;
            piece = cut;
        }
        if (is_text_end)
            break;
        // The next window starts where the open piece does; a window that held
        // less than one piece is made larger.
        const uint64_t next = start + (marks.empty() ? 0 : marks[piece].index);
        if (next == start)
            window *= 2;
        else
            window = cut_window;
        start = next;
    }
    return cuts;
}

}  // namespace

float canvas_font_weight(int64_t weight)
{
    return 400.f + 100.f * float(std::clamp<int64_t>(weight, 0, 3));
}

TextFormatCache& canvas_text_formats()
{
    thread_local TextFormatCache formats;
    return formats;
}

void canvas_text(const Str& text, double x, double y, double size, const ThemeColour& colour,
                 int64_t weight, int64_t anchor, double angle, const ThemeColour& halo_colour,
                 double halo_width)
{
    CanvasState* c = active_canvas();
    if (!c || text.empty() || !(size > 0.0))
        return;
    const Rgba32 rgba = resolve_colour(colour);
    Box<TextLayout> layout = canvas_layout(text.view(), size, weight, rgba);

    // The anchor's fractions of the box are 0, 1/2 or 1 along each axis, so the
    // offset (u, v) of the text's top-left corner from the anchor is exact.
    const Point at = affine_apply(c->transform, Point{x, y});
    const Point f = alignment_fractions(Alignment(std::clamp<int64_t>(anchor, 0, 8)));
    const double u = -f.x * layout->width, v = -f.y * layout->height;
    const double cs = std::cos(angle), sn = std::sin(angle);
    const Affine transform{cs, sn, -sn, cs, at.x + cs * u - sn * v, at.y + sn * u + cs * v};

    std::optional<Halo> halo;
    // The player moves the halo's copies by half the stored width.
    if (halo_width > 0.0)
        halo = Halo{resolve_colour(halo_colour), 2.0 * halo_width};
    push(c->commands, DrawText{halo, std::move(layout), transform, rgba});
    ++c->counters.texts;
}

double canvas_measure_text(const Str& text, double size, int64_t weight)
{
    if (text.empty() || !(size > 0.0))
        return 0.0;
    return canvas_layout(text.view(), size, weight, 0)->width;
}

Size canvas_text_box(const Str& text, double size, int64_t weight)
{
    if (text.empty() || !(size > 0.0))
        return {};
    const Box<TextLayout> layout = canvas_layout(text.view(), size, weight, 0);
    return {layout->width, layout->height};
}

uint64_t canvas_text_fit(const Str& text, double size, int64_t weight, double width)
{
    if (text.empty())
        return 0;
    if (uint64_t(text.size()) > cut_window) {
        const std::vector<uint64_t> cuts = text_cuts(text.view(), size, weight, width, 1);
        return cuts.empty() ? text.size() : cuts.front();
    }
    const Box<TextLayout> layout = canvas_layout(text.view(), size, weight, 0);
    if (layout->width <= width)
        return text.size();
    // Along the first line's text, whichever way it runs: a stop's x is the
    // width of the text before it.
    std::vector<Mark> stops;
    text_order_stops(*layout, stops);
    std::erase_if(stops, [](const Mark& m) { return m.line != 0; });
    if (stops.empty() || stops.front().index != 0)
        stops.insert(stops.begin(), Mark{0, 0.0, 0});
    // The last stop within the width, else the first past the start.
    size_t cut = 0;
    for (size_t k = 1; k < stops.size(); ++k) {
        if (stops[k].index > 0 && stops[k].x <= width)
            cut = k;
    }
    for (size_t k = 1; k < stops.size() && cut == 0; ++k) {
        if (stops[k].index > 0)
            cut = k;
    }
    if (cut == 0)
        return text.size();
    return stops[fit_alone(text.view(), 0, stops, 0, cut, size, weight, width)].index;
}

std::vector<uint64_t> canvas_text_cuts(const Str& text, double size, int64_t weight, double width)
{
    return text_cuts(text.view(), size, weight, width, SIZE_MAX);
}

}  // namespace quorin
