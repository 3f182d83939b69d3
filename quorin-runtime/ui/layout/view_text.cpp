// quorin-runtime/ui/layout/view_text.cpp: the texts of views as layout lays
// them out, and the composition a text field shows while the input method
// composes.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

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

// A view's text laid out, through the context's memo when it has one. The
// width is not used without wrapping.
Box<TextLayout> view_text_layout(LayoutContext& lc, std::string_view text, const TextStyle& style,
                                 bool wrap, double width)
{
    if (lc.memo == nullptr)
        return text_layout(lc.text, text, spec_of(style),
                           {.colour = style.colour, .wrap = wrap, .max_width = width});
    TextLayoutKey key{std::string(text),
                      std::bit_cast<uint64_t>(style.size),
                      std::bit_cast<uint32_t>(style.weight),
                      style.colour,
                      wrap,
                      wrap ? std::bit_cast<uint64_t>(width) : 0};
    if (Box<TextLayout> kept = find_text_layout(*lc.memo, key))
        return kept;
    Box<TextLayout> made = text_layout(lc.text, text, spec_of(style),
                                       {.colour = style.colour, .wrap = wrap, .max_width = width});
    lc.memo->current.emplace(std::move(key), made);
    return made;
}

}  // namespace

Box<TextLayout> layout_line(LayoutContext& lc, std::string_view text, const TextStyle& style)
{
    return view_text_layout(lc, text, style, false, 280.0);
}

Box<TextLayout> layout_wrapped(LayoutContext& lc, std::string_view text, const TextStyle& style,
                               double width)
{
    return view_text_layout(lc, text, style, true, width);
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
