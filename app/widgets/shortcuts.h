// app/widgets/shortcuts.h: the keyboard shortcuts that texts outside the menus
// name (the toolbar's tooltips, the guide), and how those texts show them. The
// menus declare their items with the same shortcut texts, and the labels come
// from the runtime's function that the drawn menus show them with, so a tooltip
// or a page always names the key that the menu lists.
#pragma once
#include <string_view>

#include "quorin-runtime/lib/str.h"

namespace app {

// The shortcut texts of the menu items they belong to, as the host parses them
// ("cmd" is the Ctrl key here).
constexpr std::string_view run_shortcut = "cmd+r";   // Analysis › Run
constexpr std::string_view fit_shortcut = "cmd+0";   // View › Fit
constexpr std::string_view undo_shortcut = "cmd+z";  // Edit › Undo Model Change

// A shortcut text as the menus show it: "cmd+r" gives "Ctrl+R". A text that
// names no key gives the empty text.
quorin::Str shortcut_label(std::string_view shortcut);

// `text` with every "{run}", "{fit}" and "{undo}" replaced by the label of that
// command's shortcut ("Ctrl+R", "Ctrl+0", "Ctrl+Z"); any other text is kept as
// it is. For texts written once, such as the guide's pages.
quorin::Str with_shortcut_labels(std::string_view text);

}  // namespace app
