// quorin-runtime/ui/svg/svg_parse.h: SVG text to the tree that the drawing walks.
//
// The subset is what icons and small drawings use: the elements svg (nested
// ones too, each a viewport of its own), g, a, path, line, circle, ellipse, rect,
// polyline, polygon, text with its tspans (laid out by the toolkit's text layout
// and kept as glyph outlines), use (symbols too); linear and radial gradients
// with their stops, units and transforms; clip paths in user units;
// mix-blend-mode; transforms; presentation attributes and style declarations
// with their inheritance. Images, patterns (as content), masks, markers and
// style sheets are not drawn; a radial gradient is drawn from its centre, not
// its focal point, and every gradient pads.
//
// The text is parsed in memory only: no DTD is read and no entity but XML's own
// five and character references is expanded; only references to ids in the same
// document (url(#id), href="#id") are followed, and nothing that an image or an
// external reference names is ever loaded.
//
// A short text can stand for any amount of drawing: use elements that refer to
// groups of uses multiply what they refer to, also what draws nothing, and a
// gradient or clip named by many shapes is drawn again for each. So the walk
// is bounded twice, and past either bound it stops, and what it made so far is
// drawn (as a use that leads back to itself is left out, silently):
// - `max_svg_elements` elements read: each element walked, each use's
//   expansion of a symbol, each tspan, and each gradient element, stop and
//   clip shape read (a gradient or clip is read once for each viewport it is
//   named in and then shared, so it counts once there);
// - `max_svg_points` points drawn: each path's and glyph outline's points
//   (read, whether or not they draw), a gradient's stops for each shape it
//   paints, a clip's points for each group it clips, and a text's bytes for
//   each time it is laid out. A path that doesn't fit in what is left is left
//   out; a clip that doesn't fit ends the walk before what it clips.
#pragma once
#include <optional>
#include <string_view>

#include "quorin-runtime/ui/svg/svg_tree.h"

namespace quorin {

// Elements read for one document, at most; each path is one, so no document
// holds more paths. An icon reads a few dozen.
constexpr long max_svg_elements = 100'000;
// Points drawn for one document, at most: the PDF export writes each point and
// each stop of each gradient paint as text, and a quarter of a million of them
// take it a few tenths of a second.
constexpr long max_svg_points = 250'000;

// The document, or nothing when the text is not well-formed XML, its root is not
// an svg element, or its size is not above 0. The natural size is the root's
// width and height (100% by default, meaning the view box's size; 100 when there
// is no view box); the view box maps into it centred and scaled to fit
// (xMidYMid meet), and that mapping is part of every path's transform.
std::optional<SvgDocument> parse_svg(std::string_view text);

}  // namespace quorin
