// quorin-runtime/ui/app/keys/menu_layout.cpp: the bar's titles, the panels and
// their rows, and the shortcut texts the rows show.
#include "quorin-runtime/ui/app/keys/menu_layout.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/ui/app/keys/drawn_menus.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/theme.h"

namespace quorin {
namespace {

constexpr double menu_text_size = 13.0;
constexpr double bar_first_x = 6.0;
constexpr double bar_title_padding = 20.0;  // added to a title's text width
constexpr double panel_padding = 5.0;       // above the first row, below the last, at the sides
constexpr double row_height = 22.0;
constexpr double divider_height = 9.0;
constexpr double shortcut_gap = 28.0;        // between a label and its shortcut
constexpr double submenu_arrow_room = 24.0;  // after a submenu's title
constexpr double panel_extra_width = 44.0;   // beyond the widest content
constexpr double panel_min_width = 160.0;
constexpr double window_margin = 4.0;
constexpr double submenu_overlap = 4.0;  // a submenu covers this much of its parent
constexpr Rgba32 dimmed_text = 0xFF938E8E;

// The menus keep their text formats apart from the views', on the UI thread.
TextFormatCache& menu_text_formats()
{
    thread_local TextFormatCache formats;
    return formats;
}

Box<TextLayout> menu_text(std::string_view text, Rgba32 colour)
{
    return text_layout(menu_text_formats(), text, TextStyleSpec{.size = menu_text_size},
                       {.colour = colour});
}

std::optional<MenuBarLayout> lay_out_bar(const HostState& host)
{
    if (host.current_window != 0 || !host.has_menu_bar || host.native_menu_bar)
        return std::nullopt;
    MenuBarLayout bar;
    bar.window_width = host.window_size.width;
    const Rgba32 colour = theme_colour(ThemeEntry::text);
    double x = bar_first_x;
    for (const MenuEntry& e : host.menu_model) {
        Box<TextLayout> layout =
            menu_text(e.kind == MenuEntryKind::submenu ? e.title.view() : e.label.view(), colour);
        const double width = layout->width + bar_title_padding;
        bar.titles.push_back({std::move(layout), Rect{x, 0.0, width, menu_bar_height}});
        x += width;
    }
    return bar;
}

// The panel of one level at `origin`, its rows placed; `parent` is the level
// above, for a submenu.
MenuPanel lay_out_panel(std::span<const MenuEntry> entries, Point origin, const MenuPanel* parent,
                        Size window)
{
    const Rgba32 text_colour = theme_colour(ThemeEntry::text);
    MenuPanel panel;
    double y = panel_padding;
    double widest = 0.0;
    for (const MenuEntry& e : entries) {
        MenuRow row;
        row.enabled = e.enabled;
        row.marked = e.marked;
        const Rgba32 colour = e.enabled ? text_colour : dimmed_text;
        double height = row_height;
        switch (e.kind) {
        case MenuEntryKind::divider:
            height = divider_height;
            break;
        case MenuEntryKind::item: {
            row.label = menu_text(e.label.view(), colour);
            double content = row.label->width;
            if (e.shortcut) {
                row.shortcut = menu_text(shortcut_text(*e.shortcut), dimmed_text);
                content += shortcut_gap + row.shortcut->width;
            }
            widest = std::max(widest, content);
            break;
        }
        case MenuEntryKind::submenu:
            row.submenu = true;
            row.label = menu_text(e.title.view(), colour);
            widest = std::max(widest, row.label->width + submenu_arrow_room);
            break;
        }
        row.rect = Rect{0.0, y, 0.0, height};
        y += height;
        panel.rows.push_back(std::move(row));
    }

    const double width = std::min(std::max(widest + panel_extra_width, panel_min_width),
                                  std::max(window.width - 2 * window_margin, 60.0));
    const double height = y + panel_padding;
    double x = origin.x;
    if (x + width > window.width - window_margin) {
        x = window.width - width - window_margin;
        if (parent) {
            // A submenu that doesn't fit on the right opens on the parent's left.
            x = parent->rect.x - width + submenu_overlap;
            if (x < window_margin)
                x = window.width - width - window_margin;
        }
    }
    x = std::max(x, window_margin);
    double top = origin.y;
    if (top + height > window.height - window_margin)
        top = window.height - height - window_margin;
    top = std::max(top, window_margin);

    panel.rect = Rect{x, top, width, height};
    for (MenuRow& row : panel.rows)
        row.rect =
            Rect{x + panel_padding, row.rect.y + top, width - 2 * panel_padding, row.rect.height};
    return panel;
}

}  // namespace

void layout_menus(HostState& host)
{
    DrawnMenus& menus = host.window->menus;
    menus.panels.clear();
    menus.bar = lay_out_bar(host);
    if (!menus.open)
        return;
    const std::optional<std::vector<MenuEntry>> items = open_menu_items(host);
    if (!items) {
        menus.open.reset();
        return;
    }
    OpenMenu& open = *menus.open;
    if (menus.bar && open.kind == OpenMenuKind::bar_menu)
        menus.bar->highlighted = open.bar_index;

    std::span<const MenuEntry> entries = *items;
    Point origin = open.origin;
    size_t level = 0;
    for (; level < open.path.size(); ++level) {
        if (level > 0) {
            const std::optional<size_t> above = open.path[level - 1].highlighted;
            if (!above || *above >= entries.size() ||
                entries[*above].kind != MenuEntryKind::submenu)
                break;
            entries = entries[*above].entries;
        }
        const MenuPanel* parent = level > 0 ? &menus.panels.back() : nullptr;
        MenuPanel panel = lay_out_panel(entries, origin, parent, host.window_size);
        const std::optional<size_t> highlighted = open.path[level].highlighted;
        if (highlighted && *highlighted < panel.rows.size()) {
            panel.highlighted = highlighted;
            origin = Point{panel.rect.x + panel.rect.width - submenu_overlap,
                           panel.rows[*highlighted].rect.y - panel_padding};
        }
        menus.panels.push_back(std::move(panel));
    }
    // Levels below a row that is no longer a submenu are closed.
    open.path.resize(level);
}

}  // namespace quorin
