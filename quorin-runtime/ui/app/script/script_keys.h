// quorin-runtime/ui/app/script/script_keys.h: the key events that `key` and
// `type` send, worked out from their text alone, as a US keyboard would give
// them: a shifted digit or punctuation key types its shifted character, and a
// capital letter is its small letter with Shift.
//
// Plain text work with no host; the commands route the events (script_input.h).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "quorin-runtime/ui/app/modifiers.h"

namespace quorin {

// One key event: the key's name, the text it types (empty for keys that type
// nothing), the modifiers and whether it is an auto-repeat.
struct ScriptKey {
    std::string name;
    std::string text;
    Modifiers modifiers;
    bool repeat = false;
};

// `key [M+…+]NAME`: the last "+" piece is the name, the others modifiers
// ("alt", "cmd" or "ctrl", "shift", "control", "repeat"; others ignored). The
// text is " " for "space"; a single character itself without Shift, and with
// Shift its US shifted form, else its full Unicode upper case; empty for any
// other name.
ScriptKey script_key(std::string_view args);

// `type` with no field focused: one event per character, the character as its
// text. A space is the key "space"; an upper-case character is its lower case
// with Shift; a US shifted character is its unshifted key with Shift; any other
// character is its own key. Each byte of an ill-formed sequence is a character.
std::vector<ScriptKey> typed_keys(std::string_view text);

}  // namespace quorin
