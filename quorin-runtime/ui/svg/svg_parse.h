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
#pragma once
#include <optional>
#include <string_view>

#include "quorin-runtime/ui/svg/svg_tree.h"

namespace quorin {

// The document, or nothing when the text is not well-formed XML, its root is not
// an svg element, or its size is not above 0. The natural size is the root's
// width and height (100% by default, meaning the view box's size; 100 when there
// is no view box); the view box maps into it centred and scaled to fit
// (xMidYMid meet), and that mapping is part of every path's transform.
std::optional<SvgDocument> parse_svg(std::string_view text);

}  // namespace quorin
