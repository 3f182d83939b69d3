// quorin-runtime/ui/app/menu_queries.cpp: menu entries from views, and the
// searches over them.
#include "quorin-runtime/ui/app/menu_queries.h"

#include <cstdint>

#include "quorin-runtime/ui/app/dump_text.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {
namespace {

// Declared ahead so that the children helper and the per-node function can call each other
// recursively.
void append_entries_of(const ViewNode& node, std::vector<MenuEntry>& out);

void append_children_entries(const ViewNode& node, std::vector<MenuEntry>& out)
{
    // Only visible children are walked; a hidden child and its subtree add no entries.
    for (const ViewNode& child : visible_children(node))
        append_entries_of(child, out);
}

void append_entries_of(const ViewNode& node, std::vector<MenuEntry>& out)
{
    switch (node.kind) {
    case ViewKind::menu_item: {
        const auto& item = std::get<MenuItemPayload>(node.payload);
        MenuEntry e;
        e.label = item.label;
        // The shortcut is stored as parsed from the item's text rather than as the raw text.
        e.shortcut = parse_shortcut(item.shortcut.view());
        e.action = item.action;
        e.marked = item.checked;
        out.push_back(std::move(e));
        return;
    }
    case ViewKind::menu_divider:
        out.push_back(menu_divider());
        return;
    case ViewKind::menu: {
        std::vector<MenuEntry> entries;
        append_children_entries(node, entries);
        // The submenu's entries are collected into a vector of their own, so nesting in the views
        // becomes nesting in the model.
        out.push_back(menu_submenu(std::get<MenuPayload>(node.payload).title, std::move(entries)));
        return;
    }
    default:
        // Any other view adds its children's entries at the same level as itself.
        append_children_entries(node, out);
        return;
    }
}

void append_shortcuts(std::span<const MenuEntry> entries, std::vector<Shortcut>& out)
{
    for (const MenuEntry& e : entries) {
        // Submenus are searched before the entries that follow them, which gives the depth-first
        // order.
        if (e.kind == MenuEntryKind::submenu)
            append_shortcuts(e.entries, out);
        else if (e.kind == MenuEntryKind::item && e.shortcut)
            out.push_back(*e.shortcut);
    }
}

}  // namespace

void menu_outline(std::span<const MenuEntry> entries, std::span<const OpenMenuLevel> path,
                  size_t depth, std::string& text)
{
    // No entry sits at the largest size_t.
    const size_t highlighted =
        path.empty() ? SIZE_MAX : path.front().highlighted.value_or(SIZE_MAX);
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool selected = highlighted == i;
        text.append(2 * depth, ' ');
        text += menu_entry_line(entries[i]);
        text += selected ? " [selected]\n" : "\n";
        // The outline descends only into the selected submenu, and only when the path holds a
        // deeper level. For example, a path of [2, 0] marks entry 2 and lists its entries one
        // level deeper, with entry 0 marked.
        if (selected && entries[i].kind == MenuEntryKind::submenu && path.size() > 1)
            menu_outline(entries[i].entries, path.subspan(1), depth + 1, text);
    }
}

std::vector<MenuEntry> menu_entries_of(const ViewNode& node)
{
    std::vector<MenuEntry> out;
    append_entries_of(node, out);
    return out;
}

std::vector<Shortcut> menu_shortcuts_of(std::span<const MenuEntry> entries)
{
    std::vector<Shortcut> out;
    append_shortcuts(entries, out);
    return out;
}

std::optional<size_t> next_enabled_entry(std::span<const MenuEntry> entries, size_t from)
{
    for (size_t i = from; i < entries.size(); ++i) {
        // Dividers and disabled entries are skipped. A `from` at or past the end returns nothing.
        if (entries[i].kind != MenuEntryKind::divider && entries[i].enabled)
            return i;
    }
    return std::nullopt;
}

}  // namespace quorin
