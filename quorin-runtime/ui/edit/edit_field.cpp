// quorin-runtime/ui/edit/edit_field.cpp: the field lookup, its binding and
// character boundaries.
#include "quorin-runtime/ui/edit/edit_field.h"

#include <algorithm>

#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/ui/app/hit_test.h"

namespace quorin {

const ViewNode* find_text_field(const WindowState& window, ViewId view)
{
    const ViewNode* node = find_window_view(window, view);
    return node != nullptr && node->kind == ViewKind::text_field ? node : nullptr;
}

Str read_field_text(const ViewNode& field)
{
    const auto* p = std::get_if<TextFieldPayload>(&field.payload);
    if (p == nullptr || !p->text)
        return Str();
    const Str* text = p->text();
    return text != nullptr ? *text : Str();
}

void write_field_text(const ViewNode& field, const Str& text)
{
    const auto* p = std::get_if<TextFieldPayload>(&field.payload);
    if (p == nullptr || !p->text)
        return;
    if (Str* slot = p->text())
        *slot = text;
}

uint64_t common_prefix_length(std::string_view a, std::string_view b)
{
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const uint64_t n = uint64_t(ia - a.begin());
    // Where both texts go on, a character that differs in its later bytes must
    // not count half.
    return std::min(utf8_char_start(a, n), utf8_char_start(b, n));
}

}  // namespace quorin
