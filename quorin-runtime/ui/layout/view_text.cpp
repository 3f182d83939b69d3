// quorin-runtime/ui/layout/view_text.cpp: the texts of views as layout lays
// them out, and the composition a text field shows while the input method
// composes.
#include <cstdint>
#include <string_view>

#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/layout/layout_shared.h"
#include "quorin-runtime/ui/render/text.h"

namespace quorin {
namespace {

TextStyleSpec spec_of(const TextStyle& style)
{
    return {.size = style.size, .weight = style.weight, .family = 0, .style = 0};
}

// Whether a character starts at byte i (or i is the end), by the rule of the
// text back end: a well-formed UTF-8 sequence is one character, and each byte of
// an ill-formed one is a character of its own.
bool is_char_boundary(std::string_view s, uint64_t i)
{
    return i <= s.size() && utf8_char_start(s, i) == i;
}

}  // namespace

Box<TextLayout> layout_line(LayoutContext& lc, std::string_view text, const TextStyle& style)
{
    // The width is not used without wrapping.
    return text_layout(lc.text, text, spec_of(style), style.colour, {}, line_spacing_default, 0.0,
                       false, 280.0, text_align_leading);
}

Box<TextLayout> layout_wrapped(LayoutContext& lc, std::string_view text, const TextStyle& style,
                               double width)
{
    return text_layout(lc.text, text, spec_of(style), style.colour, {}, line_spacing_default, 0.0,
                       true, width, text_align_leading);
}

Str splice_composition(const LayoutContext& lc, ViewId view, const Str& text)
{
    if (!lc.composition || lc.composition->view != view)
        return text;
    const Composition& c = *lc.composition;
    const std::string_view t = text.view();
    if (c.start > c.end || c.end > t.size() || !is_char_boundary(t, c.start) ||
        !is_char_boundary(t, c.end))
        return text;
    Str shown(t.substr(0, c.start));
    shown += c.text;
    shown.append(t.substr(c.end));
    return shown;
}

}  // namespace quorin
