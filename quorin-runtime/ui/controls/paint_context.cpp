// quorin-runtime/ui/controls/paint_context.cpp: the drawing helpers.
#include "quorin-runtime/ui/controls/paint_context.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/path.h"
#include "quorin-runtime/ui/stroke_style.h"

namespace quorin {
namespace {

// The same area with a width and height that are not negative.
Rect normalised(Rect r)
{
    if (r.width < 0.0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0.0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

// At a scale that is no whole number a whole DIP falls between pixels, and a
// line or an edge drawn there is a blurred band: a 1 DIP line at 1.5 covers one
// pixel and half of the next. There rectangles are moved to whole pixels: each
// edge to the nearest pixel edge, so that neighbours still meet, and a side of
// at most 2 DIPs, a line, to a whole number of pixels thick (its size in pixels
// rounded down, at least one), so that lines of one width stay one width. At a
// whole-number scale whole DIPs are whole pixels, and the geometry is drawn as
// laid out.
constexpr double line_side = 2.0;  // DIPs

bool snaps_to_pixels(const PaintContext& ctx)
{
    const double s = ctx.scale;
    return std::isfinite(s) && s > 0.0 && s != std::floor(s);
}

// A whole number of pixels, at least one, for a line's thickness of `dips`.
double line_pixels(double dips, double scale)
{
    return std::max(1.0, std::floor(dips * scale));
}

// One side of a rectangle, from `start` for `size` DIPs of the context, moved
// to whole pixels; answers its start and size in DIPs of the context.
std::pair<double, double> snapped_span(double start, double size, double scale, double offset)
{
    const double from = std::round(scale * (start + offset));
    const double pixels = size > 0.0 && size <= line_side
                              ? line_pixels(size, scale)
                              : std::round(scale * (start + size + offset)) - from;
    return {from / scale - offset, pixels / scale};
}

// The rectangle (normalised) on whole pixels where the context snaps; a
// rectangle with a side that is no number is left as it is.
Rect on_pixels(const PaintContext& ctx, const Rect& r)
{
    if (!snaps_to_pixels(ctx) || !std::isfinite(r.x) || !std::isfinite(r.y) ||
        !std::isfinite(r.width) || !std::isfinite(r.height))
        return r;
    const auto [x, width] = snapped_span(r.x, r.width, ctx.scale, ctx.offset.x);
    const auto [y, height] = snapped_span(r.y, r.height, ctx.scale, ctx.offset.y);
    return Rect{x, y, width, height};
}

Path rounded_rect_path(const Rect& r, double radius)
{
    Path path;
    // add_rounded_rect limits the radius to half the shorter side.
    add_rounded_rect(path, r.x, r.y, r.width, r.height, std::fabs(radius));
    return path;
}

// Miter limit 4, no dashes, round caps and joins.
StrokeStyle round_stroke(double width)
{
    StrokeStyle style;
    style.width = width;
    style.join = StrokeJoin::round;
    style.start_cap = StrokeCap::round;
    style.end_cap = StrokeCap::round;
    style.miter_limit = 4.0;
    return style;
}

}  // namespace

Affine paint_transform(const PaintContext& ctx)
{
    const double s = ctx.scale;
    return Affine{s, 0.0, 0.0, s, s * ctx.offset.x, s * ctx.offset.y};
}

void fill_rounded_rect(PaintContext& ctx, Rect rect, double radius, Rgba32 colour)
{
    push(ctx.list, FillPath{rounded_rect_path(on_pixels(ctx, normalised(rect)), radius),
                            paint_transform(ctx), colour, false});
}

void stroke_rounded_rect(PaintContext& ctx, Rect rect, double radius, double width, Rgba32 colour)
{
    const Rect r = on_pixels(ctx, normalised(rect));
    if (snaps_to_pixels(ctx) && width > 0.0 && std::isfinite(width))
        width = line_pixels(width, ctx.scale) / ctx.scale;
    const double half = width / 2.0;
    const Rect inset{r.x + half, r.y + half, std::max(0.0, r.width - width),
                     std::max(0.0, r.height - width)};
    push(ctx.list, StrokePath{round_stroke(width), rounded_rect_path(inset, radius),
                              paint_transform(ctx), colour});
}

void fill_circle(PaintContext& ctx, double cx, double cy, double r, Rgba32 colour)
{
    Path path;
    add_circle(path, Point{cx, cy}, r);
    push(ctx.list, FillPath{std::move(path), paint_transform(ctx), colour, false});
}

void stroke_circle(PaintContext& ctx, double cx, double cy, double r, double width, Rgba32 colour)
{
    Path path;
    add_circle(path, Point{cx, cy}, r);
    push(ctx.list, StrokePath{round_stroke(width), std::move(path), paint_transform(ctx), colour});
}

void draw_text_layout(PaintContext& ctx, const Box<TextLayout>& layout, double x, double y,
                      std::optional<Rgba32> colour_override)
{
    push(ctx.list, DrawText{std::nullopt, layout,
                            affine_multiply(paint_transform(ctx), affine_translation(x, y)),
                            colour_override});
}

void draw_image_fitted(PaintContext& ctx, Box<Picture> picture, Rect rect)
{
    if (!picture)
        return;
    const Rect r = normalised(rect);
    const Affine fit = picture_fit(*picture, r.x, r.y, r.width, r.height);
    push(ctx.list, DrawPicture{std::move(picture), affine_multiply(paint_transform(ctx), fit)});
}

void push_clip(PaintContext& ctx, Rect rect, double radius)
{
    push(ctx.list, PushLayer{Box<Path>{rounded_rect_path(on_pixels(ctx, normalised(rect)), radius)},
                             paint_transform(ctx), 1.0f});
}

void pop_clip(PaintContext& ctx)
{
    push(ctx.list, PopLayer{});
}

}  // namespace quorin
