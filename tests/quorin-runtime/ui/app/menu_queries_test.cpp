// Menu entries made from declared menu views, their shortcuts, and the search
// for the next entry that can be chosen.
#include "quorin-runtime/ui/app/menu_queries.h"

#include <gtest/gtest.h>

#include "quorin-runtime/ui/app/dump_text.h"
#include <string>

#include "tests/quorin-runtime/ui/app/hand_tree.h"

namespace quorin {
namespace {

using namespace hand_tree;

// The closure holds a reference to runs, so each call adds one to the test's counter, which lives
// longer than the entries.
ViewNode item(const char* label, const char* shortcut, int& runs, bool checked = false)
{
    ViewNode n = node(ViewKind::menu_item, 0, {});
    n.payload = MenuItemPayload{Str(label), Str(shortcut),
                                make_closure<void()>([&runs] { ++runs; }), checked};
    return n;
}

ViewNode menu(const char* title)
{
    ViewNode n = node(ViewKind::menu, 0, {});
    n.payload = MenuPayload{Str(title)};
    return n;
}

TEST(MenuQueries, EntriesFromViews)
{
    int runs = 0;
    ViewNode list = node(ViewKind::menu_list, 0, {});
    ViewNode& file = add(list, menu("File"));
    add(file, item("Open", "cmd+o", runs));
    add(file, node(ViewKind::menu_divider, 0, {}));
    ViewNode& wrapper = add(file, node(ViewKind::vstack, 0, {}));  // passes its children on
    ViewNode& recent = add(wrapper, menu("Recent"));
    add(recent, item("a.clivo", "cmd+shift+1", runs));
    add(file, item("Autosave", "", runs, true));
    add(list, item("Loose", "alt+x", runs));
    add(list, item("Odd", "ctrl+s", runs));  // not a shortcut this system reads

    // The three entries are File, Loose and Odd. The wrapping stack makes no entry of its own, so
    // Recent becomes File's third entry.
    const std::vector<MenuEntry> entries = menu_entries_of(list);
    ASSERT_EQ(entries.size(), 3u);
    const MenuEntry& f = entries[0];
    EXPECT_EQ(f.kind, MenuEntryKind::submenu);
    EXPECT_EQ(f.title, "File");
    EXPECT_TRUE(f.enabled);
    ASSERT_EQ(f.entries.size(), 4u);
    EXPECT_EQ(f.entries[0].label, "Open");
    // Shortcut fields are key, then cmd, shift and alt: "cmd+o" becomes key "o" with only cmd set.
    EXPECT_EQ(f.entries[0].shortcut, (Shortcut{Str("o"), true, false, false}));
    EXPECT_FALSE(f.entries[0].standard_role);
    EXPECT_EQ(f.entries[1].kind, MenuEntryKind::divider);
    EXPECT_EQ(f.entries[2].kind, MenuEntryKind::submenu);
    EXPECT_EQ(f.entries[2].entries.size(), 1u);
    // Autosave's checked flag becomes marked, and its empty shortcut string gives no shortcut at
    // all.
    EXPECT_TRUE(f.entries[3].marked);
    EXPECT_FALSE(f.entries[3].shortcut);
    EXPECT_FALSE(entries[2].shortcut);
    // Running the entry's action runs the view's closure: runs goes from 0 to 1.
    f.entries[0].action();
    EXPECT_EQ(runs, 1);

    // A Menu on its own is one submenu.
    EXPECT_EQ(menu_entries_of(list.children[0]).size(), 1u);

    // Shortcuts are gathered from nested levels too, in tree order: Open's o, then Recent's
    // cmd+shift+1, then Loose's alt+x. Odd's ctrl+s is absent.
    const std::vector<Shortcut> shortcuts = menu_shortcuts_of(entries);
    ASSERT_EQ(shortcuts.size(), 3u);
    EXPECT_EQ(shortcuts[0].key, "o");
    EXPECT_EQ(shortcuts[1], (Shortcut{Str("1"), true, true, false}));
    EXPECT_EQ(shortcuts[2], (Shortcut{Str("x"), false, false, true}));
}

TEST(MenuQueries, NextEnabledEntrySkipsDividersAndDisabledEntries)
{
    // A default entry counts as an enabled item, so entry 0 is choosable. The search goes forward
    // only: from 4 it finds nothing, even though entry 0 is enabled. A start index past the end,
    // or an empty list, also gives nothing.
    std::vector<MenuEntry> entries(5);
    entries[1] = menu_divider();
    entries[2].enabled = false;
    entries[3] = menu_submenu(Str("More"), {});
    entries[4].enabled = false;
    EXPECT_EQ(next_enabled_entry(entries, 0), 0u);
    EXPECT_EQ(next_enabled_entry(entries, 1), 3u);
    EXPECT_EQ(next_enabled_entry(entries, 4), std::nullopt);
    EXPECT_EQ(next_enabled_entry(entries, 9), std::nullopt);
    EXPECT_EQ(next_enabled_entry({}, 0), std::nullopt);
}

TEST(MenuQueries, OutlineOfAnOpenMenu)
{
    MenuEntry open;
    open.label = Str("Open \"x\"");
    open.shortcut = Shortcut{Str("o"), true, true, true};
    MenuEntry recent;
    recent.label = Str("a.clivo");
    recent.marked = true;
    recent.enabled = false;
    MenuEntry closed_sub = menu_submenu(Str("Other"), {recent});
    closed_sub.enabled = false;
    const std::vector<MenuEntry> entries{open, menu_divider(),
                                         menu_submenu(Str("Recent"), {recent}), closed_sub};
    // Two levels are open: the top level highlights index 2 (Recent), and inside Recent index 0 is
    // highlighted. The starting depth of 1 indents the top level by two spaces and the open
    // submenu by four.
    const std::vector<OpenMenuLevel> path{{2}, {0}};
    std::string text;
    menu_outline(entries, path, 1, text);
    // Quotes inside labels are escaped. The disabled "Other" is not on the path, so its entry is
    // not listed.
    EXPECT_EQ(text, "  MenuItem \"Open \\\"x\\\"\" cmd+shift+alt+o\n"
                    "  MenuDivider\n"
                    "  Menu \"Recent\" [selected]\n"
                    "    MenuItem \"a.clivo\" checked disabled [selected]\n"
                    "  Menu \"Other\" disabled\n");
    // A highlighted submenu whose level is not open shows no entries.
    text.clear();
    menu_outline(entries, std::vector<OpenMenuLevel>{{2}}, 0, text);
    EXPECT_EQ(text.find("a.clivo"), std::string::npos);
}

TEST(DumpText, QuotedEscapesWhatIsNotPrintable)
{
    struct Case {
        // string_view lets the NUL case carry an explicit length of 3 instead of stopping at the
        // zero byte.
        std::string_view text, quoted;
    };
    const Case cases[] = {
        {"plain é ü 中", "\"plain é ü 中\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"t\tr\rn\n", "\"t\\tr\\rn\\n\""},
        {std::string_view("z\0z", 3), "\"z\\0z\""},
        {"\x1b\x7f", "\"\\u{1b}\\u{7f}\""},
        {"\u200b\u2028\ue000", "\"\\u{200b}\\u{2028}\\u{e000}\""},
        {"a\xff"
         "b",
         "\"a\xEF\xBF\xBD"
         "b\""},
    };
    // The expected text is streamed into the failure message, so a failing case shows which input
    // it was.
    for (const Case& c : cases)
        EXPECT_EQ(quoted(c.text), c.quoted) << c.quoted;
}

}  // namespace
}  // namespace quorin
