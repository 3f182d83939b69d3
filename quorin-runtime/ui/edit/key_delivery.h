// quorin-runtime/ui/edit/key_delivery.h: where typed text goes when no text
// field takes it. The keyboard routing and the drawn menus answer these; text
// editing only hands them what insert_text does not insert.
#pragma once
#include <cstdint>
#include <string_view>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/host_state.h"

namespace quorin {

// Hands a key name or typed text to an onKey handler (the key target's, else
// the root's, else the first in tree order); true when one took it.
bool deliver_key_text(HostState& host, const Str& text);

// A key while a drawn menu is open, with the modifier word (shift at bit 0,
// alt at bit 8, ctrl at bit 16, control at bit 24); true when the menu used it.
bool menu_navigation_key(HostState& host, std::string_view name, uint32_t modifiers);

}  // namespace quorin
