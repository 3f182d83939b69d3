// quorin-runtime/ui/controls/paint_context.h: what one paint of a view tree
// writes into, and the drawing helpers through which the painter appends its
// commands. Geometry is in device-independent pixels (DIPs) of the window; each
// command carries the transform that moves it by the context's offset and then
// scales it to pixels: (scale, 0, 0, scale, scale · offset.x, scale · offset.y).
//
// The helpers append one command each. Rectangles with a negative width or
// height are normalised first (the edges swap), and curves become cubic
// Béziers within 0.1 DIP of the exact outline. At a scale that is no whole
// number (a desktop's 125 % or 150 %), the rectangles of fills, strokes and
// clips are moved to whole pixels: each edge to the nearest pixel edge, a side
// of at most 2 DIPs and a stroke's width to a whole number of pixels (rounded
// down, at least one), so that lines stay sharp and of one width.
#pragma once
#include <optional>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/affine.h"
#include "quorin-runtime/ui/app/window_state.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/point.h"
#include "quorin-runtime/ui/rect.h"
#include "quorin-runtime/ui/rgba32.h"
#include "quorin-runtime/ui/text_layout.h"

namespace quorin {

// Owned by the caller for the duration of one paint. The painter reads the
// window's state and never changes it.
struct PaintContext {
    std::optional<Rect> visible;  // the viewport of the innermost enclosing Scroll; none at the top
    DisplayList& list;            // commands are appended in order
    const WindowState& window;
    double scale = 1.0;  // DIPs to pixels
    Point offset;        // DIPs added to coordinates before scaling
};

// The context's transform: (s, 0, 0, s, s · offset.x, s · offset.y).
Affine paint_transform(const PaintContext& ctx);

// A FillPath (non-zero rule) of the rectangle with corners of radius |radius|,
// limited to half the shorter side.
void fill_rounded_rect(PaintContext& ctx, Rect rect, double radius, Rgba32 colour);

// A StrokePath that stays inside the rectangle: the outline is inset by
// width / 2 on every side (its size never below 0) and its corners are limited
// as above. Miter limit 4, no dashes, round caps and joins.
void stroke_rounded_rect(PaintContext& ctx, Rect rect, double radius, double width, Rgba32 colour);

// A FillPath of the circle (a radius not above 0 fills nothing).
void fill_circle(PaintContext& ctx, double cx, double cy, double r, Rgba32 colour);

// A StrokePath of the circle, centred on its outline, styled as above.
void stroke_circle(PaintContext& ctx, double cx, double cy, double r, double width, Rgba32 colour);

// A DrawText sharing the layout, its top-left corner at (x, y), without halo; the
// override, when given, replaces the layout's own colours.
void draw_text_layout(PaintContext& ctx, const Box<TextLayout>& layout, double x, double y,
                      std::optional<Rgba32> colour_override);

// A DrawPicture that takes over the picture: scaled by
// k = min(w / max(pw, 1), h / max(ph, 1)) from its natural size (pw, ph) and
// centred in the rectangle. An empty box draws nothing.
void draw_image_fitted(PaintContext& ctx, Box<Picture> picture, Rect rect);

// A PushLayer with the rounded rectangle as its mask and opacity 1; close it with
// pop_clip.
void push_clip(PaintContext& ctx, Rect rect, double radius);
void pop_clip(PaintContext& ctx);

}  // namespace quorin
