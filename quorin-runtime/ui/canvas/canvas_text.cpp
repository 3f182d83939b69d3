// quorin-runtime/ui/canvas/canvas_text.cpp: laying out, placing and measuring
// canvas text.
#include "quorin-runtime/ui/canvas/canvas_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/view/alignment.h"

namespace quorin {
namespace {

// One line at the size and weight: no runs, default spacing, no wrapping.
Box<TextLayout> canvas_layout(const Str& text, double size, int64_t weight, Rgba32 colour)
{
    TextStyleSpec style;
    style.size = size;
    style.weight = canvas_font_weight(weight);
    return text_layout(canvas_text_formats(), text.view(), style,
                       {.colour = colour, .max_width = INFINITY});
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
    Box<TextLayout> layout = canvas_layout(text, size, weight, rgba);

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
    return canvas_layout(text, size, weight, 0)->width;
}

Size canvas_text_box(const Str& text, double size, int64_t weight)
{
    if (text.empty() || !(size > 0.0))
        return {};
    const Box<TextLayout> layout = canvas_layout(text, size, weight, 0);
    return {layout->width, layout->height};
}

uint64_t canvas_text_fit(const Str& text, double size, int64_t weight, double width)
{
    if (text.empty())
        return 0;
    const Box<TextLayout> layout = canvas_layout(text, size, weight, 0);
    if (layout->width <= width)
        return text.size();
    // One line, left to right: a stop's x is the width of the text before it.
    uint64_t fit = 0;
    const std::vector<CaretStop>& stops = layout->lines.front().stops;
    for (const CaretStop& stop : stops) {
        if (stop.index > 0 && stop.x <= width)
            fit = std::max(fit, stop.index);
    }
    if (fit > 0)
        return fit;
    for (const CaretStop& stop : stops) {
        if (stop.index > 0)
            return stop.index;
    }
    return text.size();
}

}  // namespace quorin
