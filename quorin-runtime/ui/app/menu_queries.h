// quorin-runtime/ui/app/menu_queries.h: menus as the application declares them
// in views, turned into the menu model, and the searches over a model's entry
// lists that the menu bar's assembly and the drawn menus' keyboard use.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quorin-runtime/ui/app/menu_state.h"
#include "quorin-runtime/ui/menu/menu_model.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// The entries a view subtree declares, in order: a MenuItem is an enabled item
// (its label, its shortcut text parsed, no standard role, its action, its check
// mark), a MenuDivider a divider, a Menu an enabled submenu with its title and
// the entries of its children; any other view (a MenuList) gives the entries of
// its children.
std::vector<MenuEntry> menu_entries_of(const ViewNode& node);

// Every item's shortcut, depth first, submenus flattened, dividers skipped.
std::vector<Shortcut> menu_shortcuts_of(std::span<const MenuEntry> entries);

// The position of the first entry at or after `from` that can be chosen (an
// enabled item or an enabled submenu); nothing when none follows. No wrapping.
std::optional<size_t> next_enabled_entry(std::span<const MenuEntry> entries, size_t from);

// Appends the outline of an open menu for the script's dump: a line per entry
// (2 spaces per level of `depth`, the entry's line, " [selected]" on the
// highlighted entry of its level, a line break). `path` holds the open levels,
// the menu's own first, their highlights being entry positions; below a
// highlighted submenu whose level is open come its entries, one level deeper.
void menu_outline(std::span<const MenuEntry> entries, std::span<const OpenMenuLevel> path,
                  size_t depth, std::string& text);

}  // namespace quorin
