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
    push(ctx.list, FillPath{rounded_rect_path(normalised(rect), radius), paint_transform(ctx),
                            colour, false});
}

void stroke_rounded_rect(PaintContext& ctx, Rect rect, double radius, double width, Rgba32 colour)
{
    const Rect r = normalised(rect);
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
    push(ctx.list, PushLayer{Box<Path>{rounded_rect_path(normalised(rect), radius)},
                             paint_transform(ctx), 1.0f});
}

void pop_clip(PaintContext& ctx)
{
    push(ctx.list, PopLayer{});
}

}  // namespace quorin
