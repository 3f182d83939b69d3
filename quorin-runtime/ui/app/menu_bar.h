// quorin-runtime/ui/app/menu_bar.h: the main window's menu-bar model, made
// after every rebuild from the menu bar the application declares, with the
// host's standard items added: the Edit commands and Quit in the drawn menus,
// and in the native presentation (the script mode only) the Edit commands, a
// Window menu and the application menu.
#pragma once
#include <vector>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/menu/menu_model.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// The model of the menu bar `bar` (a MenuList; null when the tree declares
// none). Only the bar's Menu children count; an item or divider at the top
// level is dropped. The standard Edit items merge into the application's
// "Edit" menu, or make one at the second place. A standard shortcut that an
// item of the application's menus already uses is left off the standard item.
//
// Drawn (`native` false): without a bar the model is empty; else the first
// menu gets a divider (when it has entries) and "Quit". Native: the Window menu
// goes before the first "Help" menu, else last, and the application menu,
// titled `title`, goes first; a missing bar gives only the standard menus.
std::vector<MenuEntry> assemble_menu_model(const ViewNode* bar, const Str& title, bool native);

}  // namespace quorin
