// quorin-runtime/ui/canvas/canvas.h: the immediate-mode canvas through which the
// application draws its pictures (the model, result fields, charts, report
// figures). A draw closure calls the builtins below while record_canvas runs, and
// they append drawing commands to the recording's display list. Points are mapped
// by the canvas transform as they are added, so a recording is in the units of
// the drawing's size and whoever draws it scales it to pixels; polylines are
// culled, clipped and thinned on the way in (ui/polyline.h).
//
// There is one canvas per UI thread, present only while a recording runs. Outside
// one, every builtin does nothing and costs one thread-local read (text measuring,
// in canvas_text.h, works either way). The builtins never fail: a stroke whose
// width is not above 0 (NaN included) records nothing, a radius is limited to
// what fits, and a canvas_restore without a canvas_save is ignored.
//
// Every command the canvas records has the identity transform and a path already
// in the recording's units, except text, which is placed by its transform.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/affine.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/path.h"
#include "quorin-runtime/ui/polyline.h"
#include "quorin-runtime/ui/theme.h"

namespace quorin {

// The limit of every canvas stroke's miter joins, in stroke widths.
constexpr double canvas_miter_limit = 4.0;

// What a recording drew; the script's dumps print these as "fill", "stroke" and
// "text".
struct CanvasCounters {
    uint64_t fills = 0, strokes = 0, texts = 0;
    bool operator==(const CanvasCounters&) const = default;
};

// What canvas_restore puts back.
struct CanvasSave {
    Affine transform;
    size_t clip_depth = 0;
};

// The canvas being recorded.
struct CanvasState {
    DisplayList commands;  // of the page being drawn
    // The current path, built by canvas_move_to, canvas_line_to and
    // canvas_polyline. A fill or a stroke leaves it as it is and takes a copy of
    // its exact size. Its lists, the polyline scratch and the save stack come
    // from the thread's buffers and go back to them when the recording ends, so
    // that a picture recorded again and again builds its paths in lists that no
    // longer grow.
    Path path;
    std::vector<CanvasSave> save_stack;
    size_t clip_depth = 0;                          // clips open, each closed by one PopLayer
    PolylineScratch scratch;                        // kept between the polylines of the recording
    std::optional<std::vector<DisplayList>> pages;  // the finished pages, when paged
    double width = 0.0, height = 0.0;               // the drawing's size
    // Maps the closure's coordinates to recorded units. Only canvas_translate
    // changes it, so it is always a translation.
    Affine transform;
    CanvasCounters counters;
};

// The canvas being recorded on the calling thread; null outside record_canvas.
CanvasState* active_canvas();

using CanvasDraw = Closure<void(double width, double height)>;

struct RecordedCanvas {
    Box<DisplayList> list;  // what was drawn after the last page ended (all of it, unpaged)
    CanvasCounters counters;
    std::vector<DisplayList> pages;  // the pages ended by canvas_end_page; empty unless paged
};

// Records the closure's drawing on a fresh canvas of the given size (identity
// transform, counters at 0, pages only when paged) and answers it. The closure is
// called with (width, height); an empty closure draws nothing. A canvas already
// being recorded is put aside meanwhile and comes back unchanged, so a recording
// inside a recording is independent. Clips the closure left open are closed.
RecordedCanvas record_canvas(const CanvasDraw& draw, double width, double height, bool paged);

// ---- The builtins, in the order of their arguments. Coordinates and sizes are
// in canvas units; a point is mapped by the current transform as it is added. ----

// Empties the current path.
void canvas_begin_path();
// Starts a subpath at the point.
void canvas_move_to(double x, double y);
// A segment to the point; a MoveTo instead when the path is empty or its last
// element closes a subpath.
void canvas_line_to(double x, double y);
// Appends one polyline (x0, y0, x1, y1, ...; an absent array is empty) to the
// current path: mapped, culled, clipped to the guard band and thinned.
void canvas_polyline(const Array<double>& points, bool closed);
// The same over a span, for native callers that keep their own point buffers.
// Without thinning every point is kept: for outlines that must meet their
// neighbours' exactly, where a point thinned away on one side and kept on the
// other would leave a sliver between them.
enum class Thinning { on, off };
void canvas_polyline(std::span<const double> points, bool closed, Thinning thinning = Thinning::on);

// Fills the current path, unless it is empty; even_odd selects the even-odd rule.
void canvas_fill_path(const ThemeColour& colour, bool even_odd);
// Strokes the current path with round joins, unless it is empty or the width is
// not above 0. The dash pattern keeps the entries that are finite and above 0
// (an absent array is empty); with any left the caps are butt, else round.
void canvas_stroke_path(const ThemeColour& colour, double width, const Array<double>& dashes);

// A circle of radius max(r, 0) (a NaN radius gives 0), non-zero rule.
void canvas_fill_circle(double cx, double cy, double r, const ThemeColour& colour);
// Round joins and caps; nothing when the width is not above 0.
void canvas_stroke_circle(double cx, double cy, double r, const ThemeColour& colour, double width);

// The rectangle spanned by (x, y) and (x + w, y + h) with corners of radius
// min(max(radius, 0), half the shorter side): a negative or NaN radius gives
// square corners.
void canvas_fill_rounded_rect(double x, double y, double w, double h, const ThemeColour& colour,
                              double radius);
// Miter joins, round caps; nothing when the width is not above 0.
void canvas_stroke_rounded_rect(double x, double y, double w, double h, const ThemeColour& colour,
                                double width, double radius);

// A segment from (x1, y1) to (x2, y2), round joins and caps; nothing when the
// width is not above 0.
void canvas_line(double x1, double y1, double x2, double y2, const ThemeColour& colour,
                 double width);

// Clips what follows to the rectangle until the matching canvas_restore (or the
// end of the page or the recording).
void canvas_clip_rect(double x, double y, double w, double h);
// Keeps the transform and the number of open clips.
void canvas_save();
// Puts back the transform kept by the latest canvas_save and closes the clips
// opened since; nothing when nothing was saved.
void canvas_restore();
// Moves every later point by (dx, dy): transform := transform · translation.
void canvas_translate(double dx, double dy);

// In a paged recording ends the page: its open clips are closed, its commands
// become the next page, and the path, transform and save stack start afresh;
// the counters keep counting. Nothing in a recording that is not paged.
void canvas_end_page();

}  // namespace quorin
