// quorin-runtime/ui/render/renderer.h: plays display lists into cairo image
// surfaces: a window's surface when the window is painted, or an off-screen one
// for image export and snapshots (render_to_bitmap). Both are the same kind of
// target, so window painting and snapshots share this code. What is drawn is
// decided by the list alone; this module only maps each command onto cairo.
//
// The lists' writers expect the screen to draw as follows, and where cairo
// would draw otherwise the player makes up the difference:
// - A path that does not begin with MoveTo draws nothing (cairo would take a
//   first LineTo as a move); after a ClosePath the next segment starts where
//   the closed subpath began. A MoveTo leaves the figure before it open.
// - Fills and clips are mapped to device pixels here and drawn under cairo's
//   identity matrix. Strokes, text and images are drawn under the command's
//   matrix, so widths, dashes and glyphs scale with it. Dashes are lengths in
//   the path's units. One cap serves both ends and the dashes: the end cap
//   (every writer sets both alike). Miter joins turn to bevels past the limit.
// - Images have hard edges: bilinear filtering with the edge pixels padded
//   outwards, clipped to the image's rectangle.
// - Gradients pad beyond their ends (as the PDF's shadings extend), with the
//   stops' offsets clamped into 0..1. A layer with an opacity below 1 or a
//   blend mode other than none and normal is a group, composited with cairo's
//   operator of that mode.
// - One stack of layers serves a whole play, nested lists included: a PopLayer
//   with no layer open is ignored, and layers still open when the top list ends
//   are closed. A clip path that cannot be built still opens its layer, without
//   a clip; an empty clip path hides everything inside the layer.
// - A command that cannot be drawn is skipped silently. cairo keeps an error
//   for good: one matrix it cannot invert, or one bad dash pattern, and every
//   later command of the play would draw nothing. So a stroke, text or image
//   under a matrix that is not finite or not invertible is skipped, a dash
//   pattern cairo would refuse strokes solid, and a path with a coordinate that
//   is not finite draws nothing.
// - A run of fills of one colour, one after the other, made only of small
//   polygons (at most 64 px a side, 256 to a fill; small_fills.h), is painted
//   through one coverage mask made here once it holds 8 polygons or more:
//   cairo sets up each fill anew, which for thousands of marks of a few pixels
//   costs far more than their pixels. The mask samples each pixel row along
//   cairo's 15 lines; only where cairo takes a row that no corner of the fill
//   enters by its area at once do the two differ, by a few levels along long
//   edges. Fills by the even-odd rule stay cairo's.
// Antialiasing is grayscale, curves are flattened within 0.1 px.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/image_record.h"
#include "quorin-runtime/ui/rgba32.h"

typedef struct _cairo_surface cairo_surface_t;

namespace quorin {

// The largest side of a surface that cairo accepts, in pixels.
constexpr int64_t max_render_side = 32767;

struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const;
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// A surface to draw into: cairo's ARGB32, which on a little-endian machine is
// premultiplied B, G, R, A bytes with a stride of width · 4, rows top to bottom.
struct RenderTarget {
    SurfacePtr surface;  // null when none could be made
    int64_t width = 0, height = 0;
};

// An image wrapped for cairo. The record is held so that its identity, and the
// pixels that the surface reads without copying, stay alive.
struct CachedBitmap {
    Box<ImageRecord> image;
    SurfacePtr surface;  // declared after the image, so it goes first
};

// What is kept between plays into one target. cairo has no brushes (a colour is
// set per command), so this holds only the images, each wrapped once, keyed by
// the record's identity; entries are never removed. A window keeps one for the
// life of its target; render_to_bitmap makes its own for each call.
struct RenderCaches {
    std::unordered_map<const BoxObject*, CachedBitmap> bitmaps;
};

// A new, transparent target. No surface when a side is outside
// 1..max_render_side or the memory can't be had.
RenderTarget create_render_target(int64_t width, int64_t height);

// Gives the target a new, transparent surface of the size, a side of 0 or less
// becoming 1. When the new surface can't be made the target keeps its old one.
void resize_render_target(RenderTarget& target, int64_t width, int64_t height);

// Sets every pixel of the target to the colour (not blended with what was there).
void clear_render_target(RenderTarget& target, Rgba32 colour);

// Plays the list into the target over what it holds, with the identity as the
// enclosing transform. Commands that can't be drawn are skipped; nothing is
// reported. A target without a surface draws nothing.
void render_display_list(const DisplayList& list, RenderTarget& target, RenderCaches& caches);

// Renders the list off screen onto a transparent surface, or onto the
// background colour when one is given, and returns straight (not premultiplied)
// RGBA bytes, 4 a pixel, rows top to bottom without gaps. Empty on any failure:
// a side outside 1..max_render_side, memory that can't be had, or cairo failing
// while it draws.
std::vector<uint8_t> render_to_bitmap(const DisplayList& list, int64_t width, int64_t height,
                                      std::optional<Rgba32> background);

}  // namespace quorin
