// quorin-runtime/ui/render/glyph_outlines.h: a text layout's glyphs as
// outlines, for a drawing that treats text as shapes (the SVG drawing fills and
// strokes text like any other path, with gradients too). The glyphs are read
// from the runs that the renderer draws (layout_runs.h), so the outlines sit
// where the screen puts the glyphs.
#pragma once

#include "quorin-runtime/ui/path.h"
#include "quorin-runtime/ui/text_layout.h"

namespace quorin {

// Every glyph the layout draws, as one path in the layout's own coordinates
// (the top-left corner at (0, 0), y downwards), each glyph's contours as closed
// subpaths. A character that no font has (drawn on screen as a box) gives no
// outline. Empty for a layout that Pango did not make (the empty-line layout,
// the fake shaper's).
Path layout_outline(const TextLayout& layout);

}  // namespace quorin
