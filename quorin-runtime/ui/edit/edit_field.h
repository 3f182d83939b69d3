// quorin-runtime/ui/edit/edit_field.h: what text editing, its undo history and
// its caret scrolling share: finding a window's TextField by id, its text
// through the field's binding, and where two texts part. Positions are kept on
// character boundaries by utf8_char_start (lib/utf8.h).
//
// A field keeps no copy of its text: every operation reads the application's
// text through the binding (a place closure, which only answers an address)
// and writes the new text back there.
#pragma once
#include <cstdint>
#include <string_view>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/window_state.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// The TextField with the id in the window's tree: null when the window has no
// tree, no view has the id (the first in pre-order wins), or it is of another
// kind.
const ViewNode* find_text_field(const WindowState& window, ViewId view);

// The field's text; empty when its binding is empty or answers no address.
Str read_field_text(const ViewNode& field);

// Puts the text in the field's slot (the old value is released); nothing when
// the binding answers no address.
void write_field_text(const ViewNode& field, const Str& text);

// The byte length of the longest common beginning of the two texts, cut back
// to a whole character of both.
uint64_t common_prefix_length(std::string_view a, std::string_view b);

}  // namespace quorin
