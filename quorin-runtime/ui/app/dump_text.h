// quorin-runtime/ui/app/dump_text.h: the pieces of text that the script's
// outlines print: a text between quotes with its unprintable characters
// escaped, and one menu entry's line.
#pragma once
#include <string>
#include <string_view>

#include "quorin-runtime/ui/menu/menu_model.h"

namespace quorin {

// The text between double quotes. A double quote and a backslash get a
// backslash before them; tab, carriage return, line feed and NUL are written
// \t, \r, \n and \0; any other character that is not printable (general
// category Cc, Cf, Cs, Co, Cn, Zl or Zp) is written \u{hex}, in lower case.
// Each ill-formed piece of UTF-8 is written as U+FFFD.
std::string quoted(std::string_view text);

// An entry as the menu listings write it, without indentation or line break:
// MenuDivider; Menu "title", then " disabled"; MenuItem "label", then the
// shortcut (" cmd+shift+alt+key", each modifier only when set), " checked"
// and " disabled".
std::string menu_entry_line(const MenuEntry& entry);

}  // namespace quorin
