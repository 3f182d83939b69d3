// quorin-runtime/ui/app/keys/drawn_menus.h: the menus the host draws inside the
// window, since the window has no native menu bar: opening and closing them,
// the pointer and the keys while one is open, the menu shortcuts while none is,
// and running the chosen item, the standard commands included.
//
// Two kinds open: a bar menu (the main window's menu bar) and a view's context
// menu. Everything acts on the current window. The open path keeps row indices,
// so it survives rebuilds of the model; layout_menus (menu_layout.h) lays the
// menus out again after every change here. Running an item calls application
// code, which may make another window current and rebuild trees: nothing here
// holds a WindowState or a view across such a call.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/app/menu_state.h"
#include "quorin-runtime/ui/app/modifiers.h"
#include "quorin-runtime/ui/menu/menu_model.h"

namespace quorin {

// Opens a menu with one level and no highlight, its first panel at (x, y):
// `bar_index` names a bar menu's place in the model, `owner` a context menu's
// view (the other is ignored). Clears the text focus and the shown tooltip,
// which stays hidden until the pointer moves to another view.
void open_menu(HostState& host, OpenMenuKind kind, size_t bar_index, ViewId owner, double x,
               double y);

// Opens the bar menu at `index` under its title (at x 0 without one).
void open_bar_menu(HostState& host, size_t index);

// Closes the open menu, if any, and lays the menus out again.
void close_menu(HostState& host);

// The entries shown at `level` of an open path over the menu's own `items`:
// those items at level 0, else the entries of the submenu highlighted one level
// up. None when that row is not a submenu.
std::optional<std::span<const MenuEntry>>
level_entries(std::span<const MenuEntry> items, std::span<const OpenMenuLevel> path, size_t level);

// The open menu's entries: a bar menu's from the model (none when the model has
// no submenu at its index), a context menu's made from its owner's context
// menu (none when the owner is gone or has none). None while no menu is open.
std::optional<std::vector<MenuEntry>> open_menu_items(const HostState& host);

// The pointer moved to the window point (x, y) while a menu is open: onto
// another bar title it switches bar menus; onto a row it highlights the row,
// closing deeper levels and opening an enabled submenu at once.
void menu_pointer_move(HostState& host, double x, double y);

// A left or right press at (x, y); true when the menus used it up: a bar title
// opens or closes its menu, a row of an open menu is chosen, a press outside
// the panels closes the menu, a press outside the open popovers dismisses them,
// and a right press on a view with a context menu opens that.
bool menu_pointer_down(HostState& host, double x, double y, bool right_button);

// A key (or " " typed, as "space") while a menu is open: Up and Down move the
// highlight over the rows that can be chosen, wrapping; Right opens a submenu
// or the next bar menu, Left closes a submenu or opens the previous bar menu;
// Enter and Space choose the highlighted row; Escape closes a level. Every key
// is used up; with Ctrl held it does nothing. False only while no menu is open.
bool menu_navigation_key(HostState& host, std::string_view name, Modifiers modifiers);

// The menu shortcuts while no menu is open: the first item of the model whose
// shortcut is the key runs when it is Hide, Hide Others, Quit, Minimize or
// Close Window, or an application item (except for the edit keys while a field
// has the text focus: those go to the field). Escape with no text focus and no
// Ctrl dismisses the innermost open popover. True when the key was used up;
// else the key goes on as a key command.
bool menu_shortcut_key(HostState& host, std::string_view name, Modifiers modifiers);

// The item that menu_shortcut_key would run for the key; none when no item has
// the shortcut or the first that has it leaves the key to the views.
std::optional<MenuEntry> shortcut_item_to_run(const HostState& host, std::string_view name,
                                              Modifiers modifiers);

// Chooses the entry that the row indices lead to from the open menu: an enabled
// submenu opens, an enabled item closes the menu and runs; a divider, anything
// disabled or a path that leads nowhere does nothing.
void activate_menu_path(HostState& host, std::span<const size_t> path);

// Which shortcuts of application items go to a focused field as edit keys:
// every one of Ctrl with a, c, v, x or z (a chosen row of the drawn menus), or
// only those without Shift (the script's `menu` command, which runs an item
// such as Redo with Ctrl+Shift+Z itself).
enum class FieldEditShortcuts : uint8_t { with_shift, unshifted };

// Runs an item: its standard command, or the edit key its shortcut names when a
// field has the text focus, or its action (then dirty); then the windows'
// close and quit requests.
void activate_menu_item(HostState& host, const MenuEntry& item,
                        FieldEditShortcuts to_field = FieldEditShortcuts::with_shift);

// Quit closes the main window as its close button does; Undo, Redo, Cut, Copy,
// Paste and Select All are the edit keys with Ctrl; Close Window closes the
// current window; the others are left in `window_commands` for the OS window.
void run_standard_command(HostState& host, StandardRole role);

}  // namespace quorin
