// quorin-runtime/ui/menu/shortcut.h: a menu item's keyboard shortcut and its
// text form, as applications write it ("cmd+shift+z", "⌘⇧Z", "cmd++"). Which
// key press matches which item is in menu_model.h.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "quorin-runtime/lib/str.h"

namespace quorin {

struct Shortcut {
    // Lower case: one character, or one of the key names "up", "down", "left",
    // "right", "home", "end", "tab", "enter", "space", "escape", "delete" and
    // "backspace".
    Str key;
    bool cmd = false;  // the command modifier, which is the Ctrl key here
    bool shift = false;
    bool alt = false;

    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// The shortcut that `text` describes: the symbols ⌘ ⇧ ⌥ at its start, then
// modifier words and the key joined by "+" ("cmd" or "command", "shift", "alt",
// "opt" or "option"; any case, blanks around each part allowed); "++" at the end
// is the key "+". Nothing when the text is empty, names no key, or holds a word
// that is neither a modifier nor a key ("ctrl+s", "cmd+F1", "shift+").
std::optional<Shortcut> parse_shortcut(std::string_view text);

// How the menus show a shortcut: "Ctrl+", "Shift+", "Alt+" for the modifiers in
// that order, then the key: an arrow or symbol for the keys that have one,
// "Space", or the key in capitals ("cmd+shift+z" shows "Ctrl+Shift+Z"). Other
// texts that name a shortcut use it too, so that they say what the menus say.
std::string shortcut_text(const Shortcut& shortcut);

}  // namespace quorin
