// The menu-bar model: the application's menus with the standard items merged
// in, in the drawn and the native presentation, compared as outlines.
#include "quorin-runtime/ui/app/menu_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "quorin-runtime/ui/app/window_states.h"
#include "tests/quorin-runtime/ui/app/hand_tree.h"

namespace quorin {
namespace {

using namespace hand_tree;

// An item is its label with its shortcut in parentheses, a divider "-", a menu
// its title with its entries in brackets.
std::string outline(const std::vector<MenuEntry>& entries, const char* gap = " ")
{
    // Top-level entries are joined with a space, and each nested level with ", ", because the
    // recursive call passes that gap. For example, File holding Open and Quit gives "File[Open
    // (cmd+o), -, Quit (cmd+q)]".
    std::string s;
    for (const MenuEntry& e : entries) {
        // The gap goes before every entry except the first, so there is never a leading or
        // trailing separator, and an empty list gives "".
        if (!s.empty())
            s += gap;
        switch (e.kind) {
        case MenuEntryKind::divider:
            s += "-";
            break;
        case MenuEntryKind::submenu:
            // Nested submenus recurse with the ", " gap at every depth, so only the top level is
            // space separated.
            s += std::string(e.title.view()) + "[" + outline(e.entries, ", ") + "]";
            break;
        case MenuEntryKind::item:
            s += e.label.view();
            // Modifiers are always written in the order cmd, shift, alt, whatever order they were
            // declared in, so expected strings can be compared exactly. An item without a shortcut
            // shows its label alone.
            if (e.shortcut) {
                s += " (";
                s += e.shortcut->cmd ? "cmd+" : "";
                s += e.shortcut->shift ? "shift+" : "";
                s += e.shortcut->alt ? "alt+" : "";
                s += std::string(e.shortcut->key.view()) + ")";
            }
            break;
        }
    }
    return s;
}

ViewNode item(const char* label, const char* shortcut = "")
{
    // The action is an empty closure, because these cases only need an action to be present. The
    // last field is false, so the item is unchecked.
    ViewNode n = node(ViewKind::menu_item, 0, {});
    n.payload = MenuItemPayload{Str(label), Str(shortcut), make_closure<void()>([] {}), false};
    return n;
}

ViewNode menu(const char* title, std::vector<ViewNode> items)
{
    ViewNode n = node(ViewKind::menu, 0, {});
    n.payload = MenuPayload{Str(title)};
    n.children = std::move(items);
    return n;
}

ViewNode bar(std::vector<ViewNode> children)
{
    // Children are passed through as given, including loose items and dividers, so the cases can
    // check what the assembler drops.
    ViewNode n = node(ViewKind::menu_list, 0, {});
    n.children = std::move(children);
    return n;
}

// A braced initializer list only gives const access to its elements, so they would be copied;
// these helpers move each node into the vector instead.
std::vector<ViewNode> list(ViewNode a)
{
    std::vector<ViewNode> v;
    v.push_back(std::move(a));
    return v;
}

std::vector<ViewNode> list(ViewNode a, ViewNode b)
{
    std::vector<ViewNode> v = list(std::move(a));
    v.push_back(std::move(b));
    return v;
}

// This is the standard Edit menu as both presentations show it. The case where an application item
// claims cmd+z writes the list out in full, because Undo loses its shortcut there.
const std::string edit_items = "Undo (cmd+z), Redo (cmd+shift+z), -, Cut (cmd+x), Copy (cmd+c), "
                               "Paste (cmd+v), Select All (cmd+a)";

TEST(MenuBar, StandardItemsMergeIntoTheApplicationsMenus)
{
    struct Case {
        const char* what;
        std::optional<ViewNode> bar;
        bool native;
        std::string expected;
    };
    // A case whose bar is nullopt passes a null bar, to show what the assembler produces with no
    // declared menus.
    Case cases[] = {
        {"File and Help: Quit ends File, Edit goes second",
         bar(list(menu("File", list(item("Open", "cmd+o"))), menu("Help", list(item("Guide"))))),
         false, "File[Open (cmd+o), -, Quit (cmd+q)] Edit[" + edit_items + "] Help[Guide]"},
        {"an application Edit keeps its items after the standard ones",
         bar(list(menu("Edit", list(item("Find", "cmd+f"), item("Replace"))))), false,
         "Edit[" + edit_items + ", -, Find (cmd+f), Replace, -, Quit (cmd+q)]"},
        {"an application item on cmd+z takes the shortcut from Undo",
         bar(list(menu("Model", list(item("Step back", "cmd+z"))))), false,
         "Model[Step back (cmd+z), -, Quit (cmd+q)] Edit[Undo, Redo (cmd+shift+z), -, Cut "
         "(cmd+x), Copy (cmd+c), Paste (cmd+v), Select All (cmd+a)]"},
        {"a plain MenuItem in the bar is dropped",
         bar(list(item("Loose", "cmd+l"), menu("File", list(item("Open"))))), false,
         "File[Open, -, Quit (cmd+q)] Edit[" + edit_items + "]"},
        {"a bar with no Menu gives one Edit menu with Quit",
         bar(list(item("Loose"), node(ViewKind::menu_divider, 0, {}))), false,
         "Edit[" + edit_items + ", -, Quit (cmd+q)]"},
        {"no bar, drawn: no menus", std::nullopt, false, ""},
        {"native without Help: Window last, the application menu first",
         bar(list(menu("File", list(item("Open"))))), true,
         "Clivo[About Clivo, -, Hide Clivo (cmd+h), Hide Others (cmd+alt+h), Show All, -, Quit "
         "Clivo (cmd+q)] File[Open] Edit[" +
             edit_items + "] Window[Minimize (cmd+m), Zoom, -, Close Window (cmd+w)]"},
        {"native with Help: Window goes before it",
         bar(list(menu("File", list(item("Open"))), menu("Help", list(item("Guide"))))), true,
         "Clivo[About Clivo, -, Hide Clivo (cmd+h), Hide Others (cmd+alt+h), Show All, -, Quit "
         "Clivo (cmd+q)] File[Open] Edit[" +
             edit_items + "] Window[Minimize (cmd+m), Zoom, -, Close Window (cmd+w)] Help[Guide]"},
        {"native without a bar: only the standard menus", std::nullopt, true,
         "Clivo[About Clivo, -, Hide Clivo (cmd+h), Hide Others (cmd+alt+h), Show All, -, Quit "
         "Clivo (cmd+q)] Edit[" +
             edit_items + "] Window[Minimize (cmd+m), Zoom, -, Close Window (cmd+w)]"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        // The name "Clivo" shows up only in the native application menu and its About, Hide and
        // Quit items.
        const ViewNode* b = t.bar ? &*t.bar : nullptr;
        const std::vector<MenuEntry> model = assemble_menu_model(b, Str("Clivo"), t.native);
        EXPECT_EQ(outline(model), t.expected);
        // Each item, one level deep, must have either a standard role or an action, so that
        // choosing any of them does something.
        for (const MenuEntry& m : model)
            for (const MenuEntry& e : m.entries)
                EXPECT_TRUE(e.kind != MenuEntryKind::item || e.standard_role || e.action);
    }
}

// Installing a tree rebuilds the model from the root's bar, or else from the
// first view in tree order that declares one.
TEST(MenuBar, InstallingATreeFindsTheBarAnywhereInTheMainTree)
{
    HostState host;
    ViewTree built;
    built.root = node(ViewKind::root, root_view_id, {});
    // The bar is attached to a child stack rather than the root, so the install has to search the
    // tree to find it.
    ViewNode& inner = add(built.root, node(ViewKind::vstack, 2, {}));
    inner.menu_bar = std::make_unique<ViewNode>(bar(list(menu("File", {}))));
    apply_view_tree(host, std::move(built));
    EXPECT_TRUE(host.has_menu_bar);
    // An empty File menu gets Quit with no divider in front of it, unlike a File menu that already
    // has items, and Edit is added after it.
    EXPECT_EQ(outline(host.menu_model), "File[Quit (cmd+q)] Edit[" + edit_items + "]");
    EXPECT_EQ(host.menu_model[0].entries[0].standard_role, StandardRole::quit);

    // This second tree declares no bar, so installing it must clear the model built from the first
    // tree, while the build counter reaches 2.
    ViewTree plain;
    plain.root = node(ViewKind::root, root_view_id, {});
    apply_view_tree(host, std::move(plain));
    EXPECT_FALSE(host.has_menu_bar);
    EXPECT_TRUE(host.menu_model.empty());
    EXPECT_EQ(host.build_count, 2u);
}

}  // namespace
}  // namespace quorin
