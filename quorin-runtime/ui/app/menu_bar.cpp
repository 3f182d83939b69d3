// quorin-runtime/ui/app/menu_bar.cpp: the menu-bar model with the standard items.
#include "quorin-runtime/ui/app/menu_bar.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "quorin-runtime/ui/app/menu_queries.h"

namespace quorin {
namespace {

// The standard items of the roles in order; nothing in the list is a divider.
std::vector<MenuEntry> standard_items(std::initializer_list<std::optional<StandardRole>> roles,
                                      std::span<const Shortcut> taken, const Str& title,
                                      bool native)
{
    std::vector<MenuEntry> out;
    for (const std::optional<StandardRole>& role : roles) {
        // An empty role becomes a divider; the Edit list uses one between redo and cut.
        if (!role) {
            out.push_back(menu_divider());
            continue;
        }
        // Each standard item is built against the taken shortcuts, so a shortcut that the
        // application already uses is left off.
        out.push_back(standard_menu_item(taken, standard_role_label(*role, title, native),
                                         standard_role_shortcut(*role), *role));
    }
    return out;
}

}  // namespace

std::vector<MenuEntry> assemble_menu_model(const ViewNode* bar, const Str& title, bool native)
{
    std::vector<MenuEntry> model;
    if (!bar && !native)
        return model;
    if (bar) {
        model = menu_entries_of(*bar);
        // Only submenus stay at the top level; top-level items and dividers declared in the bar
        // are dropped here.
        std::erase_if(model, [](const MenuEntry& e) { return e.kind != MenuEntryKind::submenu; });
    }
    // Taken before any standard item goes in, so only the application's own
    // shortcuts keep a standard item from having one.
    const std::vector<Shortcut> taken = menu_shortcuts_of(model);
    using R = StandardRole;
    constexpr std::nullopt_t divider = std::nullopt;

    // The Edit items are computed whether or not the menu exists; 1 is the position used when a
    // new Edit menu has to be made.
    find_menu_by_title(
        model, "Edit",
        standard_items({R::undo, R::redo, divider, R::cut, R::copy, R::paste, R::select_all}, taken,
                       title, native),
        1);
    if (!native) {
        MenuEntry& first = model.front();  // Edit at least
        if (first.kind == MenuEntryKind::submenu) {
            // A divider goes in only when the first menu already has entries, so an empty menu
            // does not start with a divider.
            if (!first.entries.empty())
                first.entries.push_back(menu_divider());
            first.entries.push_back(standard_menu_item(taken,
                                                       standard_role_label(R::quit, title, false),
                                                       standard_role_shortcut(R::quit), R::quit));
        }
        return model;
    }

    // The search for Help runs after Edit is in place. When there is no Help menu, help minus
    // begin equals the model's size, so Window goes last. For example, with File, Edit, View and
    // Help, Window goes in at index 3.
    const auto help = std::find_if(model.begin(), model.end(), [](const MenuEntry& e) {
        return e.kind == MenuEntryKind::submenu && e.title == "Help";
    });
    find_menu_by_title(
        model, "Window",
        standard_items({R::minimize, R::zoom, divider, R::close_window}, taken, title, native),
        size_t(help - model.begin()));
    // The application menu is inserted last, at the front, so the positions computed above did not
    // have to count it.
    model.insert(model.begin(),
                 menu_submenu(title, standard_items({R::about, divider, R::hide, R::hide_others,
                                                     R::show_all, divider, R::quit},
                                                    taken, title, native)));
    return model;
}

}  // namespace quorin
