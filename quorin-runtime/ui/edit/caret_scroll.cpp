// quorin-runtime/ui/edit/caret_scroll.cpp: the focused field's horizontal
// scroll.
#include "quorin-runtime/ui/edit/caret_scroll.h"

#include <algorithm>

#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/ui/controls/widget_geometry.h"
#include "quorin-runtime/ui/edit/edit_field.h"
#include "quorin-runtime/ui/text/caret.h"

namespace quorin {
namespace {

constexpr double field_text_margin = 16.0;  // the text's inset, 8 on each side

}  // namespace

void update_caret_scroll(WindowState& window)
{
    if (!window.text_focus)
        return;
    TextFocus& f = *window.text_focus;
    const ViewNode* field = find_text_field(window, f.view);
    if (field == nullptr) {
        window.text_focus.reset();
        return;
    }
    const Str text = read_field_text(*field);
    f.anchor = utf8_char_start(text.view(), f.anchor);
    f.caret = utf8_char_start(text.view(), f.caret);
    if (!field->layout)
        return;
    const TextLayout& layout = *field->layout;

    const uint64_t selection_start = std::min(f.anchor, f.caret);
    // Where the painter draws the caret, composition included.
    const uint64_t caret = shown_caret(f, window.preedit ? &*window.preedit : nullptr);
    const double x =
        layout.lines.empty() ? 0.0 : caret_x(layout.lines[line_index_at(layout, caret)], caret);

    const CaretCache seen{f.view, selection_start, caret, layout.text_length};
    const bool changed = window.caret_cache != seen;
    window.caret_cache = seen;

    const double w = std::max(field->bounds.width - field_text_margin, 1.0);
    if (changed) {
        if (x - f.scroll_x > w)
            f.scroll_x = x - w;
        else if (f.scroll_x > x)
            f.scroll_x = x;
    }
    f.scroll_x = std::max(std::min(f.scroll_x, std::max(0.0, layout.width - w)), 0.0);
}

}  // namespace quorin
