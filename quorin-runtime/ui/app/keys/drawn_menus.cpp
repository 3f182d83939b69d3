// quorin-runtime/ui/app/keys/drawn_menus.cpp: opening, the pointer and the keys
// in the drawn menus, the menu shortcuts and running what was chosen.
//
// Index: opening and closing; the entries of each level; pointer; keys;
// shortcuts; running items.
#include "quorin-runtime/ui/app/keys/drawn_menus.h"

#include <algorithm>

#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/keys/key_routing.h"
#include "quorin-runtime/ui/app/keys/menu_layout.h"
#include "quorin-runtime/ui/app/menu_queries.h"
#include "quorin-runtime/ui/app/view_queries.h"
#include "quorin-runtime/ui/app/window_states.h"

namespace quorin {
namespace {

// Up and Down may land only on rows that pass this: dividers and disabled entries never do, while
// enabled submenus do.
bool selectable(const MenuEntry& e)
{
    return e.kind != MenuEntryKind::divider && e.enabled;
}

// The bar title under the point.
std::optional<size_t> bar_title_at(const DrawnMenus& menus, double x, double y)
{
    // Without a laid-out bar there are no titles to hit.
    if (!menus.bar)
        return std::nullopt;
    const std::vector<MenuBarTitle>& titles = menus.bar->titles;
    // Titles are tried in order, and the first whose rect holds the point wins.
    for (size_t i = 0; i < titles.size(); ++i) {
        if (rect_contains(titles[i].rect, x, y))
            return i;
    }
    return std::nullopt;
}

// `level` indexes menus.panels and `row` indexes that panel's rows; the level doubles as a depth
// into the open path.
struct RowAt {
    size_t level = 0, row = 0;
};

// The deepest panel with rows that holds the point, and its row whose vertical
// extent holds y. Nothing when the point is on no panel; `row` absent when it
// is on a panel's edge.
std::optional<std::optional<RowAt>> row_at(const DrawnMenus& menus, double x, double y)
{
    // Walks from the last panel back to the first, so a submenu panel drawn over its parent takes
    // the point; the `level-- > 0` form also ends cleanly on an empty list.
    for (size_t level = menus.panels.size(); level-- > 0;) {
        const MenuPanel& panel = menus.panels[level];
        // A panel with no rows never takes the point, which then falls through to the panel
        // beneath.
        if (panel.rows.empty() || !rect_contains(panel.rect, x, y))
            continue;
        for (size_t i = 0; i < panel.rows.size(); ++i) {
            const Rect& r = panel.rows[i].rect;
            // Only the vertical extent is checked, since x already lies in the panel; the range is
            // half-open, so a y on a row's bottom edge belongs to the next row.
            if (y >= r.y && y < r.y + r.height)
                return std::optional<RowAt>(RowAt{level, i});
        }
        // Inside a panel but between rows: the outer optional is set and the inner one is empty.
        // menu_pointer_move then ignores the point, while menu_pointer_down closes the menu.
        return std::optional<RowAt>();
    }
    return std::nullopt;
}

// Sets each popover's presented flag to false, the innermost first. The
// bindings are held apart from the tree, which their writes don't touch.
bool dismiss_popovers(std::vector<FlagBinding> presented)
{
    bool any = false;
    // Callers pass bindings outer to inner, so walking backwards clears the innermost first. Empty
    // bindings, and bindings that yield no flag, count for nothing.
    for (size_t i = presented.size(); i-- > 0;) {
        if (!presented[i])
            continue;
        if (bool* flag = presented[i]()) {
            *flag = false;
            any = true;
        }
    }
    return any;
}

FlagBinding presented_binding(const ViewNode& popover)
{
    // Returns a copy of the binding, so the caller can hold it apart from the node.
    return std::get<PopoverPayload>(popover.payload).presented;
}

// ---- Shortcuts ----

// Hide, Hide Others, Quit, Minimize and Close Window run from their shortcut;
// the edit commands, About, Show All and Zoom leave the key to the views.
bool standard_shortcut_runs(StandardRole role)
{
    // Any role not listed here, including `count`, leaves the key to the views.
    switch (role) {
    case StandardRole::hide:
    case StandardRole::hide_others:
    case StandardRole::quit:
    case StandardRole::minimize:
    case StandardRole::close_window:
        return true;
    default:
        return false;
    }
}

}  // namespace

// ---- The entries of each level ----

std::optional<std::span<const MenuEntry>>
level_entries(std::span<const MenuEntry> items, std::span<const OpenMenuLevel> path, size_t level)
{
    std::span<const MenuEntry> entries = items;
    // Descends one submenu per level. For example, path [{2}, {0}, {}] at level 2 gives
    // items[2].entries[0].entries. A level beyond the path's end stops at the deepest level that
    // the path reaches.
    for (size_t i = 0; i < level && i < path.size(); ++i) {
        const std::optional<size_t> h = path[i].highlighted;
        // A level with no highlight, an index made stale by a rebuilt model, or a row that is not
        // a submenu leaves nothing to show.
        if (!h || *h >= entries.size() || entries[*h].kind != MenuEntryKind::submenu)
            return std::nullopt;
        entries = entries[*h].entries;
    }
    return entries;
}

// ---- Opening and closing ----

void open_menu(HostState& host, OpenMenuKind kind, size_t bar_index, ViewId owner, double x,
               double y)
{
    WindowState& w = *host.window;
    // A single empty level means one panel with nothing highlighted; the point becomes the first
    // panel's corner.
    w.menus.open = OpenMenu{kind, bar_index, owner, {OpenMenuLevel{}}, Point{x, y}};
    // Keys go to the menu from here on, so no field keeps the caret.
    w.text_focus.reset();
    w.shown_tooltip.reset();
    // The phase is moved to `shown` while the tooltip itself is cleared, which keeps a pending or
    // visible tooltip from being shown again over the menu.
    if (w.tooltip_phase != TooltipPhase::none)
        w.tooltip_phase = TooltipPhase::shown;
    layout_menus(host);
}

void open_bar_menu(HostState& host, size_t index)
{
    const std::optional<MenuBarLayout>& bar = host.window->menus.bar;
    // The menu drops from its title's left edge to just below the bar. An index past the titles,
    // or no bar at all, puts it at x 0.
    const double x = bar && index < bar->titles.size() ? bar->titles[index].rect.x : 0.0;
    open_menu(host, OpenMenuKind::bar_menu, index, 0, x, menu_bar_height);
}

void close_menu(HostState& host)
{
    // The panels go away only because the layout runs again after the reset.
    host.window->menus.open.reset();
    layout_menus(host);
}

std::optional<std::vector<MenuEntry>> open_menu_items(const HostState& host)
{
    const WindowState& w = *host.window;
    if (!w.menus.open)
        return std::nullopt;
    const OpenMenu& open = *w.menus.open;
    // A bar menu has items only when the model holds a submenu at bar_index; its entries are
    // returned as a copy.
    if (open.kind == OpenMenuKind::bar_menu) {
        if (open.bar_index >= host.menu_model.size() ||
            host.menu_model[open.bar_index].kind != MenuEntryKind::submenu)
            return std::nullopt;
        return host.menu_model[open.bar_index].entries;
    }
    // The owner is looked up by id each time, so once a rebuild drops it the menu has no items.
    const ViewNode* owner = find_window_view(w, open.owner);
    if (owner == nullptr || !owner->context_menu)
        return std::nullopt;
    return menu_entries_of(*owner->context_menu);
}

// ---- Pointer ----

void menu_pointer_move(HostState& host, double x, double y)
{
    DrawnMenus& menus = host.window->menus;
    if (!menus.open)
        return;
    // Over another title, an open bar menu switches to that menu. A context menu instead falls
    // through to the row check.
    if (const std::optional<size_t> title = bar_title_at(menus, x, y)) {
        if (menus.open->kind == OpenMenuKind::bar_menu) {
            // Moving within the current title's own rect changes nothing.
            if (menus.open->bar_index != *title)
                open_bar_menu(host, *title);
            return;
        }
    }
    const std::optional<std::optional<RowAt>> at = row_at(menus, x, y);
    // Off every panel, or on a panel's edge, the highlight stays as it was.
    if (!at || !*at)
        return;
    const std::optional<std::vector<MenuEntry>> items = open_menu_items(host);
    if (!items)
        return;
    std::vector<OpenMenuLevel>& path = menus.open->path;
    const std::optional<std::span<const MenuEntry>> entries =
        level_entries(*items, path, (*at)->level);
    // A row beyond the level's entries (a stale path) is ignored.
    if (!entries || (*at)->row >= entries->size())
        return;
    const MenuEntry& e = (*entries)[(*at)->row];
    // Dividers never take the highlight, but disabled items do, so they can be seen while they
    // cannot be chosen.
    if (e.kind == MenuEntryKind::divider)
        return;
    // Drops every level deeper than the hovered one. For example, a 3-level path hovered at level
    // 0 shrinks to 1 level before its highlight is set.
    path.resize((*at)->level + 1);
    path.back().highlighted = (*at)->row;
    // An enabled submenu opens at once as an empty level; a disabled one is only highlighted.
    if (e.kind == MenuEntryKind::submenu && e.enabled)
        path.push_back(OpenMenuLevel{});
    layout_menus(host);
}

bool menu_pointer_down(HostState& host, double x, double y, bool right_button)
{
    WindowState& w = *host.window;
    // A title press works whether or not a menu is open; pressing the open menu's own title closes
    // it.
    if (const std::optional<size_t> title = bar_title_at(w.menus, x, y)) {
        const std::optional<OpenMenu>& open = w.menus.open;
        if (open && open->kind == OpenMenuKind::bar_menu && open->bar_index == *title)
            close_menu(host);
        else
            open_bar_menu(host, *title);
        return true;
    }
    if (w.menus.open) {
        const std::optional<std::optional<RowAt>> at = row_at(w.menus, x, y);
        if (at && *at) {
            // The index path is made of the highlights of the levels above the hit level, then the
            // hit row. For example, a hit at level 1, row 3, with level 0 highlighting 2, gives
            // [2, 3]. A missing highlight becomes 0.
            std::vector<size_t> path;
            for (size_t level = 0; level < (*at)->level; ++level)
                path.push_back(w.menus.open->path[level].highlighted.value_or(0));
            path.push_back((*at)->row);
            activate_menu_path(host, path);
        } else {
            // A press off every row, including a panel's edge, closes the menu; either way the
            // press is used up.
            close_menu(host);
        }
        return true;
    }
    if (!w.root)
        return false;

    // The popovers above the topmost one that holds the point, all of them
    // when none does, are dismissed.
    const std::vector<const ViewNode*> layers = popover_layers(*w.root);
    // Popovers from the topmost down are collected until one holds the point. For example, layers
    // [A, B, C] with the point in A give [C, B]; reversed, this is [B, C], so C is cleared first.
    std::vector<FlagBinding> above;
    for (size_t i = layers.size(); i-- > 0;) {
        if (rect_contains(layers[i]->bounds, x, y))
            break;
        above.push_back(presented_binding(*layers[i]));
    }
    std::reverse(above.begin(), above.end());
    // The press is used up, and the focus dropped, only when some flag was actually cleared.
    if (dismiss_popovers(std::move(above))) {
        host.window->text_focus.reset();
        host.dirty = true;
        return true;
    }

    // A context menu opens only for a right press that no popover took.
    if (right_button) {
        const std::optional<ContextTarget> target = context_target_at(*w.root, x, y);
        if (target && target->has_menu) {
            // For a context menu the bar index 0 is ignored; the owner's id identifies the menu.
            open_menu(host, OpenMenuKind::context_menu, 0, target->view, x, y);
            return true;
        }
    }
    return false;
}

// ---- Keys ----

bool menu_navigation_key(HostState& host, std::string_view name, Modifiers modifiers)
{
    DrawnMenus& menus = host.window->menus;
    if (!menus.open)
        return false;
    // While a menu is open, keys with Ctrl are swallowed without acting.
    if (modifiers.ctrl)
        return true;
    const std::optional<std::vector<MenuEntry>> items = open_menu_items(host);
    // The owner is gone or the model changed so that the menu has no items: the menu closes and
    // the key is still used up.
    if (!items) {
        close_menu(host);
        return true;
    }
    OpenMenu& open = *menus.open;
    // The path holds at least one level while a menu is open: open_menu starts it with one, pops
    // stop at one, and activation pushes, so `size() - 1` cannot wrap.
    const size_t deepest = open.path.size() - 1;
    const std::span<const MenuEntry> entries =
        level_entries(*items, open.path, deepest).value_or(std::span<const MenuEntry>());
    const std::optional<size_t> highlighted = open.path[deepest].highlighted;
    const size_t bar_menus = host.menu_model.size();
    // Left and Right move between bar menus only when the model has menus, which keeps the `%
    // bar_menus` below from dividing by zero.
    const bool on_bar = open.kind == OpenMenuKind::bar_menu && bar_menus > 0;

    if (name == "down" || name == "up") {
        const size_t n = entries.size();
        const bool down = name == "down";
        // From the row after (before) the highlighted one, or from the first
        // (last) row, round the menu once.
        size_t i =
            highlighted ? (down ? *highlighted + 1 : *highlighted + n - 1) : (down ? 0 : n - 1);
        // At most n rows are tried; when none can be chosen, the highlight stays.
        for (size_t k = 0; k < n; ++k, i = down ? i + 1 : i + n - 1) {
            if (selectable(entries[i % n])) {
                open.path[deepest].highlighted = i % n;
                break;
            }
        }
    } else if (name == "right") {
        if (highlighted && *highlighted < entries.size() &&
            entries[*highlighted].kind == MenuEntryKind::submenu && entries[*highlighted].enabled) {
            // The new level starts on the entry that next_enabled_entry picks from index 0.
            open.path.push_back(
                OpenMenuLevel{next_enabled_entry(entries[*highlighted].entries, 0)});
        } else if (on_bar) {
            // From the last bar menu, Right wraps to the first.
            open_bar_menu(host, (open.bar_index + 1) % bar_menus);
        }
    } else if (name == "left") {
        // Left first closes a submenu level; only at the top level of a bar menu does it move to
        // the previous menu, wrapping from the first to the last.
        if (open.path.size() > 1)
            open.path.pop_back();
        else if (on_bar)
            open_bar_menu(host, (open.bar_index + bar_menus - 1) % bar_menus);
    } else if (name == "enter" || name == "space") {
        // Only a highlight at the deepest level is chosen; the levels above supply their
        // highlights (0 when missing) as the path.
        if (highlighted) {
            std::vector<size_t> path;
            for (const OpenMenuLevel& level : open.path)
                path.push_back(level.highlighted.value_or(0));
            activate_menu_path(host, path);
        }
    } else if (name == "escape") {
        // Escape pops one level at a time, and closes the whole menu from the top level.
        if (open.path.size() > 1)
            open.path.pop_back();
        else
            menus.open.reset();
    }
    // Layout runs after every key, even when the key changed nothing.
    layout_menus(host);
    return true;
}

// ---- Shortcuts ----

std::optional<MenuEntry> shortcut_item_to_run(const HostState& host, std::string_view name,
                                              Modifiers modifiers)
{
    // Top-level entries are searched in model order, and the first match decides: when it leaves
    // the key to the views, later matches are not tried.
    for (const MenuEntry& e : host.menu_model) {
        std::optional<MenuEntry> item =
            find_shortcut_item(e, name, modifiers.ctrl, modifiers.shift, modifiers.alt);
        if (!item)
            continue;
        // A standard item runs by its role; an application item runs unless the key is an edit key
        // while a field has the text focus.
        const bool runs = item->standard_role ? standard_shortcut_runs(*item->standard_role)
                                              : !is_edit_key(host, name, modifiers);
        return runs ? std::move(item) : std::nullopt;
    }
    return std::nullopt;
}

bool menu_shortcut_key(HostState& host, std::string_view name, Modifiers modifiers)
{
    if (const std::optional<MenuEntry> item = shortcut_item_to_run(host, name, modifiers)) {
        if (item->standard_role) {
            run_standard_command(host, *item->standard_role);
        } else {
            // An item without an action still marks the host dirty and applies the window
            // requests.
            if (item->action)
                item->action();
            host.dirty = true;
            apply_window_requests(host);
        }
        return true;
    }
    WindowState& w = *host.window;
    // Escape takes down only the topmost popover, one per press.
    if (name == "escape" && !w.text_focus && !modifiers.ctrl && w.root) {
        const std::vector<const ViewNode*> layers = popover_layers(*w.root);
        if (!layers.empty()) {
            dismiss_popovers({presented_binding(*layers.back())});
            host.dirty = true;
            return true;
        }
    }
    return false;
}

// ---- Running items ----

void activate_menu_path(HostState& host, std::span<const size_t> path)
{
    const std::optional<std::vector<MenuEntry>> items = open_menu_items(host);
    if (!items || path.empty())
        return;
    std::span<const MenuEntry> entries = *items;
    const MenuEntry* entry = nullptr;
    // Each step after the first needs the previous entry to be a submenu. For example, [1, 0]
    // needs items[1] to be a submenu and then picks its entry 0; any index out of range ends the
    // walk with nothing done.
    for (const size_t index : path) {
        if (entry && entry->kind != MenuEntryKind::submenu)
            return;
        if (entry)
            entries = entry->entries;
        if (index >= entries.size())
            return;
        entry = &entries[index];
    }
    // The loop ran at least once, since the path is not empty, so `entry` is set here.
    if (!entry->enabled || entry->kind == MenuEntryKind::divider)
        return;
    if (entry->kind == MenuEntryKind::submenu) {
        // The menu is open here, because open_menu_items returned items. The open path becomes the
        // chosen indices as highlights, plus a new empty level for the submenu.
        std::vector<OpenMenuLevel>& open_path = host.window->menus.open->path;
        open_path.clear();
        for (const size_t index : path)
            open_path.push_back(OpenMenuLevel{index});
        open_path.push_back(OpenMenuLevel{});
        layout_menus(host);
        return;
    }
    const MenuEntry item = *entry;  // the entries go with the menu
    // The menu closes before the item runs, so application code finds no open menu.
    close_menu(host);
    activate_menu_item(host, item);
}

void activate_menu_item(HostState& host, const MenuEntry& item, FieldEditShortcuts to_field)
{
    // The shortcut's Cmd flag fills both ctrl and control. With `unshifted`, a shortcut that holds
    // Shift never goes to the field.
    const auto to_the_field = [&](const Shortcut& s) {
        return (to_field == FieldEditShortcuts::with_shift || !s.shift) &&
               is_edit_key(host, s.key.view(), Modifiers{s.shift, s.alt, s.cmd, s.cmd});
    };
    if (item.standard_role) {
        run_standard_command(host, *item.standard_role);
    } else if (item.shortcut && to_the_field(*item.shortcut)) {
        // The field receives the shortcut's key with Ctrl and its Shift; Alt is dropped.
        key_command(host, item.shortcut->key.view(), Modifiers{item.shortcut->shift, 0, 1, 1});
    } else {
        if (item.action)
            item.action();
        host.dirty = true;
    }
    // Close and quit requests are applied after every kind of item.
    apply_window_requests(host);
}

void run_standard_command(HostState& host, StandardRole role)
{
    // The flags are in the order shift, alt, ctrl, control, as keyboard_modifiers builds them.
    constexpr Modifiers ctrl{0, 0, 1, 1};
    constexpr Modifiers ctrl_shift{1, 0, 1, 1};
    switch (role) {
    case StandardRole::quit: {
        // The close request is made with window 0 current, and then the previous window is made
        // current again. When that switch fails, window 0 stays current.
        const uint64_t previous = host.current_window;
        switch_window(host, 0);
        request_close(host);
        if (!switch_window(host, previous))
            switch_window(host, 0);
        return;
    }
    case StandardRole::close_window:
        request_close(host);
        return;
    case StandardRole::undo:
        key_command(host, "z", ctrl);
        return;
    case StandardRole::redo:
        key_command(host, "z", ctrl_shift);
        return;
    case StandardRole::cut:
        key_command(host, "x", ctrl);
        return;
    case StandardRole::copy:
        key_command(host, "c", ctrl);
        return;
    case StandardRole::paste:
        key_command(host, "v", ctrl);
        return;
    case StandardRole::select_all:
        key_command(host, "a", ctrl);
        return;
    case StandardRole::about:
    case StandardRole::hide:
    case StandardRole::hide_others:
    case StandardRole::show_all:
    case StandardRole::minimize:
    case StandardRole::zoom:
        // These roles are queued by their numeric value for the OS window to carry out.
        host.window_commands.push_back(uint8_t(role));
        return;
    // `count` is not a role and does nothing.
    case StandardRole::count:
        return;
    }
}

}  // namespace quorin
