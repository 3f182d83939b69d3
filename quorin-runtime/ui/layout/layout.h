// quorin-runtime/ui/layout/layout.h: turns a freshly declared view tree into
// rectangles, in two passes. measure_view works bottom-up and chooses each node's
// size for the space its parent offers; place_view works top-down and gives each
// node its bounds and content rectangle. The frame runs both on a window's root
// and then places the popovers itself; painting, hit testing and the script dumps
// read what they leave in the nodes.
//
// The model is that of a stack-based declarative toolkit. Leaves have a content
// size of their own; a stack measures its children that are not flexible along
// its axis first, in declaration order, and shares what is left equally among
// the flexible ones (with none, the run is centred); a node with a maximum on an
// axis is flexible on it and fills what it is offered up to that maximum; padding
// and fixed, minimum and maximum sizes wrap every kind the same way.
//
// Flexibility is always judged against the parent's axis: a Spacer grows along
// its stack and a Divider spans across it, but inside a ZStack neither grows.
//
// Text is laid out through text_layout with the context's format cache, SVG sizes
// come from the drawing services, and a Markdown view's layout from the markdown
// layout hook (an empty layout, 0 high, while none is installed). Sizes handed
// down are never negative; an available size may be +infinity.
#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/layout/text_layout_memo.h"
#include "quorin-runtime/ui/rect.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/view/text_style.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// Pixels scrolled down, per Scroll view; input keeps them, layout only reads them.
using ScrollOffsets = std::unordered_map<ViewId, double>;

// The input method's composition in the focused text field: shown in place of
// the bytes [start, end) of the field's text until it is committed.
struct Composition {
    Str text;
    ViewId view = 0;  // the field it belongs to
    uint64_t start = 0, end = 0;
};

// What one layout pass over one window reads besides the tree. The frame builds
// it; the cache and the offsets belong to the host and must outlive the pass.
struct LayoutContext {
    TextFormatCache& text;                          // the text measuring context
    const ScrollOffsets* scroll_offsets = nullptr;  // none: every offset is 0
    std::optional<Composition> composition = {};
    TextLayoutMemo* memo = nullptr;  // none: every text is laid out anew
};

// The offset by which a placed Scroll moves its children up: the stored one (0
// without one), kept between 0 and the height by which its content overflows
// its content box. An offset past that stays stored as it is.
double applied_scroll_offset(const ViewNode& scroll, const ScrollOffsets* offsets);

// A parent's axis is horizontal inside an HStack, vertical inside a VStack, a
// View or a Scroll, and none inside a Root, a ZStack, a Window or a Popover.
enum class Axis : uint8_t { none, horizontal, vertical };

// Whether the node takes whatever space its parent offers on `axis` (horizontal
// or vertical; none answers false). A fixed size on the axis says no, any
// maximum on it (+infinity included) says yes; otherwise the kind decides, and a
// container without children is never flexible.
bool is_flexible(const ViewNode& node, Axis axis, Axis parent_axis);

// Measures the node in the space offered (either side may be +infinity) with the
// style it inherits, and everything below it. Stores and answers the node's outer
// size; also stores its effective style, content size, text layouts, a field's
// `text_empty`, a Scroll's content height and a Markdown view's layout. The menu
// kinds measure (0, 0) and keep nothing else: the drawn menus lay them out.
Size measure_view(LayoutContext& lc, ViewNode& node, double available_width,
                  double available_height, const TextStyle& inherited);

// Places a measured node in `rect` (normally its measured size at a position the
// parent chose): a rectangle past a maximum shrinks about its centre, one below
// a minimum grows to the right and down. Sets `bounds` and `content_rect`, a
// Picker's `segments`, and places the children; a Text in a vertical stack given
// another width than it measured is wrapped again at that width. Scroll offsets
// are limited to what the content allows here; the stored offsets are not changed.
void place_view(LayoutContext& lc, ViewNode& node, Rect rect);

// The content size of a VStack, an HStack (horizontal) or a View (vertical,
// spacing 8) offered (available_width, available_height), measuring its children
// with `style`.
Size measure_stack(LayoutContext& lc, ViewNode& node, double spacing, bool vertical,
                   double available_width, double available_height, const TextStyle& style);

// Places the children of a VStack, an HStack or a View inside its content
// rectangle: the flexible ones share what the others leave along the axis;
// without any, the run is centred along it.
void arrange_stack(LayoutContext& lc, ViewNode& node, double spacing, CrossAlignment cross,
                   bool vertical, Rect content);

// The text a field shows: `text` with the context's composition spliced in when
// the composition belongs to the field `view` and its range is sound (start not
// above end, end not past the text, both on character boundaries); otherwise
// `text` unchanged.
Str splice_composition(const LayoutContext& lc, ViewId view, const Str& text);

}  // namespace quorin
