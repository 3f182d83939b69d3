// quorin-runtime/ui/canvas/canvas.cpp: recording, paths, shapes, clips and pages.
#include "quorin-runtime/ui/canvas/canvas.h"

#include <cmath>
#include <span>
#include <utility>

#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/stroke_style.h"

namespace quorin {
namespace {

// The recording in progress on this thread. record_canvas sets it and restores it, so nested
// recordings chain through its local outer pointers.
thread_local CanvasState* t_canvas = nullptr;

// Both caps share one value, and the dash list starts empty for canvas_stroke_path to fill.
StrokeStyle canvas_stroke_style(double width, StrokeJoin join, StrokeCap caps)
{
    StrokeStyle s;
    s.width = width;
    s.join = join;
    s.start_cap = caps;
    s.end_cap = caps;
    s.miter_limit = canvas_miter_limit;
    s.dash_offset = 0.0;
    return s;
}

void record_fill(CanvasState& c, Path path, const ThemeColour& colour, bool even_odd)
{
    // The path is already in recorded units, so the command's transform is the identity. The theme
    // colour is resolved now, at recording time.
    push(c.commands, FillPath{std::move(path), Affine{}, resolve_colour(colour), even_odd});
    ++c.counters.fills;
}

void record_stroke(CanvasState& c, Path path, const ThemeColour& colour, StrokeStyle style)
{
    push(c.commands,
         StrokePath{std::move(style), std::move(path), Affine{}, resolve_colour(colour)});
    ++c.counters.strokes;
}

Path circle_path(const CanvasState& c, double cx, double cy, double r)
{
    Path path;
    // The circle is built in canvas units and then mapped as a whole by the transform.
    add_circle(path, Point{cx, cy}, r);
    map_path(path, c.transform);
    return path;
}

Path rounded_rect_path(const CanvasState& c, double x, double y, double w, double h, double radius)
{
    Path path;
    add_rounded_rect(path, x, y, w, h, radius);
    map_path(path, c.transform);
    return path;
}

// The buffers of the recordings that have ended, ready for the next: a
// recording inside a recording takes a set of its own.
struct CanvasBuffers {
    Path path;
    PolylineScratch scratch;
    std::vector<CanvasSave> save_stack;
    size_t commands = 0;  // the last recording's count, room for the next
};

std::vector<CanvasBuffers>& spare_buffers()
{
    // A stack of buffer sets: a nested recording pops a set of its own, and sets come back in
    // reverse order.
    thread_local std::vector<CanvasBuffers> spare;
    return spare;
}

void take_buffers(CanvasState& c)
{
    std::vector<CanvasBuffers>& spare = spare_buffers();
    // With an empty pool, the state keeps its default, empty buffers.
    if (spare.empty())
        return;
    CanvasBuffers b = std::move(spare.back());
    spare.pop_back();
    c.path = std::move(b.path);
    clear_path(c.path);
    c.scratch = std::move(b.scratch);
    c.save_stack = std::move(b.save_stack);
    // give_back_buffers leaves the save stack as it was, so it must be emptied here.
    c.save_stack.clear();
    // The list is reserved from the last recording's count, so a picture of the same size does not
    // regrow it.
    c.commands.commands.reserve(b.commands);
}

void give_back_buffers(CanvasState& c, size_t commands)
{
    // Only the command count is pooled, not the command list, which becomes the result. The
    // state's path, scratch and save stack are moved out, so nothing may touch them afterwards.
    CanvasBuffers b;
    b.path = std::move(c.path);
    clear_path(b.path);
    b.scratch = std::move(c.scratch);
    b.save_stack = std::move(c.save_stack);
    b.commands = commands;
    spare_buffers().push_back(std::move(b));
}

// Closes the open clips until `depth` are left open.
void close_clips(CanvasState& c, size_t depth)
{
    // Each open clip gets one PopLayer. When clip_depth is already at or below depth, nothing is
    // pushed.
    for (; c.clip_depth > depth; --c.clip_depth)
        push(c.commands, PopLayer{});
}

}  // namespace

CanvasState* active_canvas()
{
    return t_canvas;
}

RecordedCanvas record_canvas(const CanvasDraw& draw, double width, double height, bool paged)
{
    CanvasState state;
    take_buffers(state);
    state.width = width;
    state.height = height;
    if (paged)
        state.pages.emplace();
    // The outer canvas is swapped out for the closure's run and put back right after, so that the
    // outer recording resumes unchanged.
    CanvasState* const outer = std::exchange(t_canvas, &state);
    if (draw)
        draw(width, height);
    t_canvas = outer;
    // Clips are closed after t_canvas is restored, but on this local state, so their PopLayers
    // still land in this recording.
    close_clips(state, 0);
    // The count is read before the commands are moved into the Box below.
    give_back_buffers(state, state.commands.commands.size());
    RecordedCanvas r;
    // In a paged recording this holds only what followed the last canvas_end_page.
    r.list = Box<DisplayList>(std::move(state.commands));
    r.counters = state.counters;
    if (state.pages)
        r.pages = std::move(*state.pages);
    return r;
}

void canvas_begin_path()
{
    if (CanvasState* c = t_canvas)
        clear_path(c->path);
}

void canvas_move_to(double x, double y)
{
    if (CanvasState* c = t_canvas)
        move_to(c->path, affine_apply(c->transform, Point{x, y}));
}

void canvas_line_to(double x, double y)
{
    CanvasState* c = t_canvas;
    if (!c)
        return;
    const Point p = affine_apply(c->transform, Point{x, y});
    Path& path = c->path;
    // After a close, a line instead starts a new subpath: line_to(5, 5) right after a closed
    // triangle moves to (5, 5).
    if (path.verbs.empty() || path.verbs.back() == PathVerb::close_path)
        move_to(path, p);
    else
        line_to(path, p);
}

void canvas_polyline(const Array<double>& points, bool closed)
{
    canvas_polyline(std::span<const double>(points.data(), size_t(points.size())), closed);
}

void canvas_polyline(std::span<const double> points, bool closed, Thinning thinning)
{
    // The drawing's size is passed for clipping; Thinning::off passes a step of 0.
    if (CanvasState* c = t_canvas)
        append_polyline(c->path, points, closed, c->transform, c->width, c->height, c->scratch,
                        thinning == Thinning::on ? polyline_thinning_step : 0.0);
}

void canvas_fill_path(const ThemeColour& colour, bool even_odd)
{
    CanvasState* c = t_canvas;
    if (!c || c->path.verbs.empty())
        return;
    // record_fill takes the path by value, so the current path survives for a following stroke.
    record_fill(*c, c->path, colour, even_odd);
}

void canvas_stroke_path(const ThemeColour& colour, double width, const Array<double>& dashes)
{
    CanvasState* c = t_canvas;
    // A NaN width fails width > 0.0 and records nothing.
    if (!c || !(width > 0.0) || c->path.verbs.empty())
        return;
    StrokeStyle style = canvas_stroke_style(width, StrokeJoin::round, StrokeCap::round);
    // Entries that are NaN, infinite or not above 0 are dropped: {4, -1, NaN, 2} becomes {4, 2}.
    for (const double d : dashes) {
        if (std::isfinite(d) && d > 0.0)
            style.dashes.push_back(d);
    }
    // Round caps would grow every dash by the width and close the gaps.
    if (!style.dashes.empty())
        style.start_cap = style.end_cap = StrokeCap::butt;
    record_stroke(*c, c->path, colour, std::move(style));
}

void canvas_fill_circle(double cx, double cy, double r, const ThemeColour& colour)
{
    if (CanvasState* c = t_canvas)
        record_fill(*c, circle_path(*c, cx, cy, r), colour, false);
}

void canvas_stroke_circle(double cx, double cy, double r, const ThemeColour& colour, double width)
{
    CanvasState* c = t_canvas;
    if (!c || !(width > 0.0))
        return;
    record_stroke(*c, circle_path(*c, cx, cy, r), colour,
                  canvas_stroke_style(width, StrokeJoin::round, StrokeCap::round));
}

void canvas_fill_rounded_rect(double x, double y, double w, double h, const ThemeColour& colour,
                              double radius)
{
    if (CanvasState* c = t_canvas)
        record_fill(*c, rounded_rect_path(*c, x, y, w, h, radius), colour, false);
}

void canvas_stroke_rounded_rect(double x, double y, double w, double h, const ThemeColour& colour,
                                double width, double radius)
{
    CanvasState* c = t_canvas;
    if (!c || !(width > 0.0))
        return;
    // Miter joins are limited by canvas_miter_limit, set in canvas_stroke_style.
    record_stroke(*c, rounded_rect_path(*c, x, y, w, h, radius), colour,
                  canvas_stroke_style(width, StrokeJoin::miter, StrokeCap::round));
}

void canvas_line(double x1, double y1, double x2, double y2, const ThemeColour& colour,
                 double width)
{
    CanvasState* c = t_canvas;
    if (!c || !(width > 0.0))
        return;
    // The segment builds a path of its own, so the current path is left untouched.
    Path path;
    move_to(path, affine_apply(c->transform, Point{x1, y1}));
    line_to(path, affine_apply(c->transform, Point{x2, y2}));
    record_stroke(*c, std::move(path), colour,
                  canvas_stroke_style(width, StrokeJoin::round, StrokeCap::round));
}

void canvas_clip_rect(double x, double y, double w, double h)
{
    CanvasState* c = t_canvas;
    if (!c)
        return;
    Path path;
    add_rect(path, x, y, w, h);
    map_path(path, c->transform);
    // The depth counts this clip before its PushLayer, so close_clips and canvas_restore can match
    // it. A clip without an earlier canvas_save stays open until the page or the recording ends.
    ++c->clip_depth;
    push(c->commands, PushLayer{Box<Path>{std::move(path)}, Affine{}, 1.0f});
}

void canvas_save()
{
    if (CanvasState* c = t_canvas)
        c->save_stack.push_back(CanvasSave{c->transform, c->clip_depth});
}

void canvas_restore()
{
    CanvasState* c = t_canvas;
    if (!c || c->save_stack.empty())
        return;
    const CanvasSave saved = c->save_stack.back();
    c->save_stack.pop_back();
    c->transform = saved.transform;
    // A save at depth 1 followed by two clips leaves depth 3, so the restore pushes two PopLayers
    // and brings it back to 1.
    close_clips(*c, saved.clip_depth);
}

void canvas_translate(double dx, double dy)
{
    // The translation is composed on the right: translating by (1, 0) and then by (2, 3) moves
    // later points by (3, 3).
    if (CanvasState* c = t_canvas)
        c->transform = affine_multiply(c->transform, affine_translation(dx, dy));
}

void canvas_end_page()
{
    CanvasState* c = t_canvas;
    if (!c || !c->pages)
        return;
    // The page's clips are closed before its commands are moved out, so each page is balanced on
    // its own. The fresh list starts without the reserved room, and the counters go on counting.
    close_clips(*c, 0);
    clear_path(c->path);
    c->pages->push_back(std::move(c->commands));
    c->commands = DisplayList{};
    c->transform = Affine{};
    c->save_stack.clear();
}

}  // namespace quorin
