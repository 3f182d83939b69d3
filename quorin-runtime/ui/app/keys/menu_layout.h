// quorin-runtime/ui/app/keys/menu_layout.h: where the drawn menus go in the
// current window: the menu bar's titles along the top of the main window, and
// one panel per open level of the open menu, kept inside the window. The
// window's overlays paint what this lays out; the pointer and the keyboard find
// titles, panels and rows by the rectangles it leaves.
//
// The bar's titles and the rows are text at size 13. A row is 22 high (a
// divider 9) and the rows start 5 below the panel's top; a panel is at least
// 160 wide and never wider than the window less 8 (but 60 at least).
#pragma once
#include <string>

#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/menu/shortcut.h"

namespace quorin {

constexpr double menu_bar_height = 26.0;

// Lays out the current window's bar (only the main window's, while it declares
// one and the bar is drawn) and the open menu's panels anew; run after every
// change of the menus and by the frame. Closes the menu when its entries can't
// be found any more (its owner view is gone, or the model lost the bar menu),
// and drops open levels below a row that is no longer a submenu.
void layout_menus(HostState& host);

// A row shows its shortcut as shortcut_text (menu/shortcut.h) gives it.

}  // namespace quorin
