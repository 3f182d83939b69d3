// quorin-runtime/ui/layout/layout_shared.h: what the sources of the layout share:
// its fixed gaps, what counts as a bounded size, and how a view's text is laid
// out. Used only inside ui/layout.
#pragma once
#include <limits>
#include <string_view>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/text_layout.h"
#include "quorin-runtime/ui/view/text_style.h"

namespace quorin {

constexpr double view_spacing = 8.0;     // between the children of a View
constexpr double scroll_gap = 8.0;       // between the children of a Scroll
constexpr double popover_margin = 12.0;  // around a popover's content

// Any size but +infinity; a side offered without bound is +infinity.
inline bool is_bounded(double size)
{
    return size != std::numeric_limits<double>::infinity();
}

// The text on one line (only line feeds break it), in the view's style.
Box<TextLayout> layout_line(LayoutContext& lc, std::string_view text, const TextStyle& style);

// The text wrapped at word boundaries within `width`, in the view's style.
Box<TextLayout> layout_wrapped(LayoutContext& lc, std::string_view text, const TextStyle& style,
                               double width);

}  // namespace quorin
