// quorin-runtime/ui/display_list.h: the one neutral drawing format. Whatever
// decides what is drawn (the widget painter, the canvas, the SVG drawing) writes
// an ordered list of commands; only the renderer and the PDF export play lists.
//
// Order is drawing order: later commands paint over earlier ones. Every command
// carries its own transform, and a command drawn under an enclosing transform E
// is drawn with E·T: its own transform first, the enclosing one after. Lists
// nest: `DrawList` and `DrawPicture` draw another, shared list under their
// transform, so a canvas recording or an icon is recorded once and drawn many
// times without being copied.
//
// Text layouts, images, pictures, nested lists, gradients and layers' clip paths
// are shared through Boxes (a drawing that paints many shapes with one gradient,
// or clips them by one path, holds it once): the count is a plain one, since
// lists are written and played on the UI thread only. Other paths and dash
// lists belong to their command. Every writer pairs each
// `PushLayer` with a later `PopLayer` in the same list; players still ignore a
// `PopLayer` with no open layer and close layers left open at the end.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/affine.h"
#include "quorin-runtime/ui/blend_mode.h"
#include "quorin-runtime/ui/gradient.h"
#include "quorin-runtime/ui/image_record.h"
#include "quorin-runtime/ui/path.h"
#include "quorin-runtime/ui/rgba32.h"
#include "quorin-runtime/ui/stroke_style.h"
#include "quorin-runtime/ui/text_layout.h"

namespace quorin {

struct DisplayList;
struct Picture;

// Fills the path; even_odd selects the even-odd rule, else non-zero winding.
struct FillPath {
    Path path;
    Affine transform;
    Rgba32 colour = 0;
    bool even_odd = false;
};

// Strokes the path; the stroke's width and dashes scale with the transform.
struct StrokePath {
    StrokeStyle style;
    Path path;
    Affine transform;
    Rgba32 colour = 0;
};

// Fills the path with the gradient. The gradient's coordinates are in its own
// space, which `gradient_transform` maps into the path's (the path's own
// transform applies after it); even_odd selects the rule as for FillPath. An
// absent gradient paints nothing, as one without stops.
struct GradientFill {
    Path path;
    Box<Gradient> gradient;
    Affine gradient_transform;
    Affine transform;
    bool even_odd = false;
};

// Strokes the path with the gradient; the stroke scales with the transform, as
// for StrokePath, and the gradient is placed as for GradientFill.
struct GradientStroke {
    StrokeStyle style;
    Path path;
    Box<Gradient> gradient;
    Affine gradient_transform;
    Affine transform;
};

// Opens a layer: everything up to the matching PopLayer is clipped to the clip
// path (under the transform, by the even-odd rule when even_odd is set, else
// the non-zero one) and composited with the opacity and the blend mode. An
// empty clip path clips everything away, and so does an absent one.
struct PushLayer {
    Box<Path> clip;
    Affine transform;
    float opacity = 1.0f;  // 0..1
    bool even_odd = false;
    BlendMode blend = BlendMode::none;
};

// Closes the innermost open layer, whichever list opened it.
struct PopLayer {};

// A halo drawn behind a text: the layout eight times in the halo colour, moved by
// half the width in eight directions (halo_offsets). The width stored is twice
// the displacement; writers store no halo unless the width is above 0.
struct Halo {
    Rgba32 colour = 0;
    double width = 0.0;
};

// Draws the laid-out text with its top-left corner at the transform's origin: in
// the override colour when there is one, else in the layout's default colour and
// its coloured ranges.
struct DrawText {
    std::optional<Halo> halo;
    Box<TextLayout> layout;
    Affine transform;
    std::optional<Rgba32> colour_override;
};

// Draws the image into (0, 0, width, height) under the transform, with linear
// interpolation.
struct DrawImage {
    Box<ImageRecord> image;
    Affine transform;
    float opacity = 1.0f;  // 0..1
};

struct DrawPicture {
    Box<Picture> picture;
    Affine transform;
};

struct DrawList {
    Box<DisplayList> list;
    Affine transform;
};

// The gradient kinds come last, so that the older kinds keep their indices.
using DrawCommand = std::variant<FillPath, StrokePath, PushLayer, PopLayer, DrawText, DrawImage,
                                 DrawPicture, DrawList, GradientFill, GradientStroke>;

// The pixels of a list kept between plays: a cached canvas's drawing, made
// once and painted again for as long as the list is drawn (through DrawList)
// at the same scale and the same fraction of a pixel. The writer sets the
// extent; the player draws the list into the whole pixels that hold it, and
// makes them anew when the list is drawn under another scale or moved by a part
// of a pixel. Where pixels can't serve (a turned or skewed transform, a bitmap
// too large), the list is played as it would be without them. The writer clips
// the list to its extent as it would without pixels (what lies beyond the
// pixels is never drawn): they only spare the work of drawing it again.
// Players that draw no pixels (the PDF export) pass them over.
//
// A drawing that changes frame after frame (a corner dragged) is replaced
// before its pixels are painted a second time, so making them only adds a pass.
// The writer then sets `play_first`: the first draw plays the list straight
// onto the target, and the pixels are made when the list is drawn again, that
// is once the drawing has held for a frame.
struct ListRaster {
    double width = 0.0, height = 0.0;  // the extent kept, in the list's own units
    bool play_first = false;           // the player clears it as it plays the list
    // Written by the player.
    ImageRecord pixels;                     // premultiplied BGRA; empty until first drawn
    double scale_x = 0.0, scale_y = 0.0;    // of the transform they were drawn under
    double offset_x = 0.0, offset_y = 0.0;  // its translation's part of a pixel, 0 ≤ f < 1
    uint64_t draws = 0;                     // times drawn into pixels, for tests and benchmarks
};

struct DisplayList {
    std::vector<DrawCommand> commands;
    Box<ListRaster> raster;  // absent: the list is played every time it is drawn
};

// A recorded drawing with its natural size, in its own units (an icon, an SVG).
struct Picture {
    DisplayList list;
    double width = 0.0, height = 0.0;
};

// Appends a command. Lists only grow while written and are never edited after.
void push(DisplayList& list, DrawCommand command);

// The layer's clip path: an empty one when the layer has none.
const Path& layer_clip(const PushLayer& layer);

// The displacements of the eight halo copies for a stored halo width w, with
// h = w / 2: (−h, 0), (h, 0), (0, −h), (0, h), then (∓0.7h, ∓0.7h) as
// (−, −), (+, −), (−, +), (+, +). The text itself follows at (0, 0).
std::array<Point, 8> halo_offsets(double halo_width);

// The transform that fits the picture into the rectangle (x, y, w, h): scaled by
// k = min(w / pw, h / ph) and centred, where pw and ph are the picture's width
// and height, each taken as at least 1. The writer applies its own scale and
// offset after this one.
Affine picture_fit(const Picture& picture, double x, double y, double w, double h);

}  // namespace quorin
