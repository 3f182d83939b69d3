// quorin-runtime/ui/app/menu_state.h: a window's drawn menus as the menu code
// lays them out and the window's overlays paint them: the menu bar's titles,
// the open menu with the path of its open submenus, and one panel per open
// level. Rectangles are in logical pixels of the window.
//
// Records only: the drawn menus fill them and the painter reads them.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/point.h"
#include "quorin-runtime/ui/rect.h"
#include "quorin-runtime/ui/text_layout.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

struct MenuBarTitle {
    Box<TextLayout> layout;
    Rect rect;
};

struct MenuBarLayout {
    std::vector<MenuBarTitle> titles;   // one per top-level entry of the menu model
    double window_width = 0.0;          // the width it was laid out for
    std::optional<size_t> highlighted;  // the title of the open bar menu
};

enum class OpenMenuKind : uint8_t { context_menu = 0, bar_menu = 1 };

// One open level: the menu itself first, then each open submenu.
struct OpenMenuLevel {
    std::optional<size_t> highlighted;  // a row index
};

struct OpenMenu {
    OpenMenuKind kind = OpenMenuKind::bar_menu;
    size_t bar_index = 0;  // a bar menu: its index in the menu model
    ViewId owner = 0;      // a context menu: the view it belongs to
    std::vector<OpenMenuLevel> path;
    Point origin;  // where the first panel opens
};

struct MenuRow {
    Rect rect;
    Box<TextLayout> label;     // absent for a divider
    Box<TextLayout> shortcut;  // absent when the item has none
    bool enabled = true;
    bool marked = false;  // drawn with a check mark
    bool submenu = false;
};

// One open level, laid out anew by every layout of the menus.
struct MenuPanel {
    std::optional<size_t> highlighted;  // a row index
    std::vector<MenuRow> rows;
    Rect rect;
};

struct DrawnMenus {
    std::optional<MenuBarLayout> bar;  // absent while no bar is drawn
    std::optional<OpenMenu> open;
    std::vector<MenuPanel> panels;  // one per level of the open menu's path
};

}  // namespace quorin
