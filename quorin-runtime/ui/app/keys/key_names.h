// quorin-runtime/ui/app/keys/key_names.h: what the keyboard's events become
// before they are routed: the modifier flags held, and the name of a pressed
// key. Named keys have fixed names; any other key is named by the character it
// gives, in small letters, so that Shift+A and Ctrl+A are both "a".
#pragma once
#include <optional>
#include <string>

#include "quorin-runtime/ui/app/modifiers.h"
#include "quorin-runtime/ui/platform/platform_event.h"

namespace quorin {

// All four flags from the keyboard's state: the Control key sets both ctrl and
// control; the logo key counts for nothing.
Modifiers keyboard_modifiers(const ModifiersChanged& state);

// The key's name: a named key's own ("enter", "pageup", "f5"; none for the
// modifier keys, F13 and above and the like); otherwise the character the key
// gives without modifiers, else the one it gives with them, in small letters;
// otherwise none. A key without a name is not routed.
std::optional<std::string> key_name(const KeyInput& key);

}  // namespace quorin
