// app/viewport/bars_and_walls.cpp: bars and sheet pile walls on the canvas.
#include "app/viewport/bars_and_walls.h"

#include <algorithm>
#include <cmath>

#include "app/doc/numbers.h"
#include "app/doc/shapes.h"
#include "app/viewport/picture_style.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/canvas/canvas.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Array;
using quorin::FontWeight;
using quorin::Str;

// Draws one bar from head h to end e, with its head being the first point bar_line answers; a null
// tension draws no label.
void draw_bar(ViewTransform view, const Bar& bar, const Array<geo::RegionPolygon>& polygons,
              bool selected, const double* tension)
{
    const ReadCoords line = bar_line(bar, polygons);
    if (!line.ok)
        return;
    const CanvasPoint h = to_canvas(view, line.coords.at(0), line.coords.at(1));
    const CanvasPoint e = to_canvas(view, line.coords.at(2), line.coords.at(3));
    const double length = parse_number(bar.length).value;  // above 0 once bar_line succeeded
    // Only an anchor has a free length; a text that is no number gives none.
    const double free = bar.kind == BarKind::anchor
                            ? quorin::clamp_float(parse_number(bar.free).value, 0.0, length)
                            : 0.0;
    // The point where the free length ends, found by interpolating from head to end: free 4 on a
    // length of 10 puts p 40% of the way from h to e, and free 0 puts it at h.
    const CanvasPoint p{h.x + (e.x - h.x) * free / length, h.y + (e.y - h.y) * free / length};
    if (free > 0.0)
        dashed_line(h.x, h.y, p.x, p.y, bar_purple, 1.5, Array<double>{5.0, 3.0});
    quorin::canvas_line(p.x, p.y, e.x, e.y, bar_purple, selected ? 4.0 : 2.5);
    if (bar.plate) {
        // Square to the bar, 5 px to either side of the head.
        const double dx = e.x - h.x, dy = e.y - h.y;
        // The floor keeps the division finite when head and end land on the same canvas pixel.
        const double d = std::max(std::sqrt(dx * dx + dy * dy), 1e-9);
        // (-dy, dx)/d is the unit normal to the bar, so the plate's ends lie 5 px either side of
        // the head, 10 px apart.
        quorin::canvas_line(h.x - 5.0 * dy / d, h.y + 5.0 * dx / d, h.x + 5.0 * dy / d,
                            h.y - 5.0 * dx / d, bar_purple, 3.0);
    }
    if (tension && *tension > 0.0) {  // NaN gets no label
        // An infinite tension shows a dash; a NaN never reaches this point because it fails the >
        // 0 test.
        Str label = quorin::is_finite(*tension) ? quorin::format_float(*tension, 1) : Str("–");
        label += " kN/m";
        draw_label(label, (h.x + e.x) / 2, (h.y + e.y) / 2 - 4.0, 10.0, theme_text,
                   FontWeight::medium, Alignment::bottom);
    }
}

}  // namespace

void draw_reinforcement(ViewTransform view, const Document& document,
                        const Array<geo::RegionPolygon>& polygons, int64_t selected,
                        const Array<double>& tensions)
{
    for (int64_t i = 0; i < document.bars.size(); ++i) {
        const Bar& bar = document.bars.at(i);
        // When tensions is shorter than the bar list, the bars past its end get a null pointer and
        // no label.
        const double* tension = i < tensions.size() ? &tensions.at(i) : nullptr;
        // The check on 0 means a bar whose id is 0 is never drawn as selected.
        draw_bar(view, bar, polygons, selected != 0 && bar.id == selected, tension);
    }
}

void draw_walls(ViewTransform view, const Document& document, int64_t selected)
{
    for (const Wall& wall : document.walls) {
        const ReadCoords line = wall_line(wall);
        if (!line.ok)
            continue;
        const CanvasPoint a = to_canvas(view, line.coords.at(0), line.coords.at(1));
        const CanvasPoint b = to_canvas(view, line.coords.at(2), line.coords.at(3));
        const bool is_selected = selected != 0 && wall.id == selected;
        quorin::canvas_line(a.x, a.y, b.x, b.y, wall_slate, is_selected ? 6.0 : 4.0);
        // Drawn after the 6 px slate line so that the thin highlight lies on top as its core.
        if (is_selected)
            quorin::canvas_line(a.x, a.y, b.x, b.y, wall_highlight, 1.5);
    }
}

}  // namespace app
