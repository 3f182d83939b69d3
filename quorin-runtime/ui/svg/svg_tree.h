// quorin-runtime/ui/svg/svg_tree.h: an SVG document as the drawing walks it: a
// tree of groups and paths with absolute transforms and resolved paints. The
// parser (svg_parse.h) has already turned every shape and every text into
// paths, applied the styles and their inheritance, followed gradient, clip and
// use references, and dropped what is not drawn (hidden subtrees, images,
// definitions).
//
// A gradient's stops and a clip's outline are read once and shared (Box) by
// every path and group that refers to them, and the display list recorded from
// the tree shares them in turn: a drawing that paints many shapes with one
// gradient holds its stops once.
//
// Points and transform coefficients are rounded to single precision, as the
// graphics interfaces that play the drawing take them.
#pragma once
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/affine.h"
#include "quorin-runtime/ui/blend_mode.h"
#include "quorin-runtime/ui/gradient.h"
#include "quorin-runtime/ui/path.h"

namespace quorin {

struct SvgColour {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const SvgColour&) const = default;
};

// A linear gradient from its start to its end, or a radial one around its
// centre, as the display list draws it: stops with offsets in 0..1, never
// decreasing, each with its colour and its stop opacity as the colour's alpha
// (round(opacity · 255)). With bounding-box units its coordinates are fractions
// of the bounding box of the path it paints (the box's corner at (0, 0), the
// opposite one at (1, 1)), so one gradient placed on two paths lands apart;
// else user units of the path. `transform` (gradientTransform) applies first.
// A gradient without stops paints nothing. The focal point of a radial
// gradient is not kept (it is drawn from its centre), nor a spread method
// other than pad.
struct SvgGradient {
    Box<Gradient> gradient;  // never absent
    bool bounding_box_units = true;
    Affine transform;
};

// A pattern paints nothing.
struct SvgPattern {};

using SvgPaint = std::variant<SvgColour, SvgGradient, SvgPattern>;

struct SvgFill {
    SvgPaint paint;
    float opacity = 1.0f;  // 0..1
    bool even_odd = false;
};

enum class SvgLineCap : uint8_t { butt, round, square };
enum class SvgLineJoin : uint8_t { miter, miter_clip, round, bevel };

// Lengths are in the path's own units: the transform scales them.
struct SvgStroke {
    SvgPaint paint;
    float opacity = 1.0f;  // 0..1
    float width = 1.0f;    // above 0
    float miter_limit = 4.0f;
    SvgLineCap cap = SvgLineCap::butt;
    SvgLineJoin join = SvgLineJoin::miter;
    std::optional<std::vector<float>> dashes;  // an even count, not all zero, none negative
    float dash_offset = 0.0f;
};

struct SvgPathNode {
    bool visible = true;
    Path path;         // never empty; the first element is a move
    Affine transform;  // the absolute transform: the root's view box mapping included
    bool stroke_first = false;
    std::optional<SvgFill> fill;
    std::optional<SvgStroke> stroke;
};

struct SvgNode;

// What a group is clipped to: the outlines of a clipPath's shapes, in the
// coordinates that `transform` maps to the document's, by one rule.
struct SvgClip {
    Box<Path> path;  // never absent; may be empty: then everything is clipped away
    Affine transform;
    bool even_odd = false;
};

// Drawn as a layer when it has an opacity below 1, a clip or a blend mode
// (mix-blend-mode); its children otherwise draw as if they were its parent's.
struct SvgGroup {
    float opacity = 1.0f;  // 0..1
    std::optional<SvgClip> clip;
    BlendMode blend = BlendMode::none;
    std::vector<SvgNode> children;  // in document order
};

struct SvgNode {
    std::variant<SvgGroup, SvgPathNode> value;
};

struct SvgDocument {
    double width = 0.0, height = 0.0;  // the natural size, both above 0
    SvgGroup root;
};

}  // namespace quorin
