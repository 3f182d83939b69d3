// quorin-runtime/ui/render/pango_text.h: text laid out by Pango, and what the
// renderer and the glyph recorder need to draw it the way the plain data says.
//
// The TextLayout's own lines and stops are what every caller reads. The Pango
// layout stays inside it for drawing only, with each line's origin: the layout's
// lines are drawn one by one at those origins, never with the layout's own
// alignment, because the alignment is ours (text.h).
//
// Pango 1.50 differs from what the layout promises in five places, each undone
// here: a line break belongs to no Pango line and has no cluster (we add its
// stop); Pango's line width counts trailing white space (we compute the width
// without it); the space at which a line wraps is given no advance (we shape it
// again); a word broken for lack of room gets a hyphen (we switch that off);
// and a paragraph whose first strong character is right-to-left would be set
// flush right (we keep every paragraph left to right).
//
// Pango also shapes what is left of a word again at each place where it cuts
// a word that fits no line, which is quadratic in the word's length; a long run
// without a break opportunity reaches it in short items instead, so that a
// name of 50 000 letters wraps in one pass (pango_text.cpp).
#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/text_layout.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutLine PangoLayoutLine;

namespace quorin {

struct PangoTextLine {
    PangoLayoutLine* line = nullptr;  // the layout's own line, the same index
    double x = 0.0;                   // where the line's left end is drawn
    double baseline = 0.0;            // from the layout's top
};

// The back-end object of a layout that Pango made.
struct PangoText {
    PangoLayout* layout = nullptr;  // owned: one reference
    std::vector<PangoTextLine> lines;
};

// The Pango side of a layout; null for a layout that Pango didn't make (the
// empty-line layout, or the fake shaper's).
const PangoText* pango_text(const TextLayout& layout);

// text_layout through Pango (see text.h), on the thread's graphics factories.
TextLayout pango_text_layout(TextFormatCache& cache, std::string_view text,
                             const TextStyleSpec& style, const TextLayoutOptions& options);

// text_order_stops (text.h) of a layout that Pango made; nothing for another.
void pango_text_order_stops(const TextLayout& layout, std::vector<TextOrderStop>& out);

}  // namespace quorin
