// quorin-runtime/ui/app/script/script_run.cpp: the command loop, finding views
// and menu rows by label, and choosing menu items by their titles.
#include "quorin-runtime/ui/app/script/script_run.h"

#include <cstdio>
#include <vector>

#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/keys/drawn_menus.h"
#include "quorin-runtime/ui/app/runtime_clock.h"
#include "quorin-runtime/ui/app/view_queries.h"

namespace quorin {
namespace {

// The text a script names an entry by: an item's label or a submenu's title.
// A divider has none.
std::optional<std::string_view> entry_title(const MenuEntry& entry)
{
    switch (entry.kind) {
    case MenuEntryKind::item:
        return entry.label.view();
    case MenuEntryKind::submenu:
        return entry.title.view();
    case MenuEntryKind::divider:
        break;
    }
    return std::nullopt;
}

Point centre_of(const Rect& r)
{
    return {r.x + r.width * 0.5, r.y + r.height * 0.5};
}

// A row of the open drawn menu, its deepest open level first.
std::optional<Point> open_menu_row(const HostState& host, std::string_view label)
{
    const WindowState& w = *host.window;
    if (!w.menus.open)
        return std::nullopt;
    const std::optional<std::vector<MenuEntry>> items = open_menu_items(host);
    if (!items)
        return std::nullopt;
    for (size_t level = w.menus.panels.size(); level-- > 0;) {
        const auto entries = level_entries(*items, w.menus.open->path, level);
        if (!entries)
            continue;
        const std::vector<MenuRow>& rows = w.menus.panels[level].rows;
        for (size_t i = 0; i < entries->size() && i < rows.size(); ++i) {
            if (entry_title((*entries)[i]) == label)
                return centre_of(rows[i].rect);
        }
    }
    return std::nullopt;
}

// A title of the drawn menu bar, while one is laid out.
std::optional<Point> bar_title(const HostState& host, std::string_view label)
{
    const std::optional<MenuBarLayout>& bar = host.window->menus.bar;
    if (!bar)
        return std::nullopt;
    for (size_t i = 0; i < host.menu_model.size() && i < bar->titles.size(); ++i) {
        if (entry_title(host.menu_model[i]) == label)
            return centre_of(bar->titles[i].rect);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Point> find_view_by_label(const HostState& host, std::string_view label)
{
    if (const auto row = open_menu_row(host, label))
        return row;
    if (const auto title = bar_title(host, label))
        return title;
    const std::optional<ViewNode>& root = host.window->root;
    if (!root)
        return std::nullopt;
    const std::vector<const ViewNode*> popovers = popover_layers(*root);
    for (auto it = popovers.rbegin(); it != popovers.rend(); ++it) {
        if (const auto found = label_centre(**it, label))
            return found;
    }
    return label_centre(*root, label);
}

std::optional<Point> script_point(const HostState& host, std::string_view args)
{
    if (const std::optional<std::string_view> label = leading_label(args))
        return find_view_by_label(host, *label);
    const std::vector<double> numbers = script_numbers(args);
    if (numbers.size() < 2)
        return std::nullopt;
    return Point{numbers[0], numbers[1]};
}

std::optional<std::string> run_menu_path(HostState& host, std::span<const std::string_view> titles)
{
    if (titles.empty())
        return "name a menu, then an item in it";
    // Copied: the chosen item's action may rebuild the model it came from.
    std::vector<MenuEntry> entries = host.menu_model;
    for (size_t i = 0; i < titles.size(); ++i) {
        const MenuEntry* found = nullptr;
        for (const MenuEntry& e : entries) {
            if (entry_title(e) == titles[i]) {
                found = &e;
                break;
            }
        }
        if (found == nullptr) {
            std::string error = "no menu item ";
            for (size_t j = 0; j <= i; ++j) {
                if (j > 0)
                    error += " > ";
                error += titles[j];
            }
            return error;
        }
        if (i + 1 == titles.size()) {
            if (found->enabled) {
                const MenuEntry chosen = *found;
                activate_menu_item(host, chosen, FieldEditShortcuts::unshifted);
            }
            return std::nullopt;
        }
        if (found->kind != MenuEntryKind::submenu)
            return std::string(titles[i]) + " has no items";
        std::vector<MenuEntry> inner = found->entries;
        entries = std::move(inner);
    }
    return std::nullopt;
}

int32_t run_script(HostState& host, std::string_view script)
{
    set_virtual_time(0.0);
    const std::vector<ScriptCommand> commands = split_script(script);
    ScriptRun run{host, {}, {}, {}};
    for (const ScriptCommand& command : commands) {
        const ScriptCommandFunction f = find_script_command(command.word());
        for (uint64_t i = 0; i < command.count; ++i) {
            run_frame(host);
            if (host.exit_requested)
                return 0;
            ScriptFailure failure =
                f ? f(run, command)
                  : ScriptFailure("script: unknown command `" + std::string(command.word()) + "`");
            if (failure) {
                *failure += '\n';
                std::fflush(stdout);
                std::fwrite(failure->data(), 1, failure->size(), stderr);
                std::fflush(stderr);
                return 2;
            }
        }
    }
    return 0;
}

}  // namespace quorin
