// The drawn menus on hand-made menu models: where panels go, and what keys and
// the pointer do in an open menu. Text is laid out by the fake shaper, 10 px a
// character, so a label's width is ten times its length.
#include "quorin-runtime/ui/app/keys/drawn_menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorin-runtime/ui/app/keys/key_routing.h"
#include "quorin-runtime/ui/app/keys/menu_layout.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "tests/quorin-runtime/ui/app/hand_tree.h"

namespace quorin {
namespace {

using namespace hand_tree;

// An item that appends its label to `ran` when it runs.
MenuEntry item(const char* label, std::string& ran, const char* shortcut = "", bool enabled = true)
{
    // The action captures `ran` by reference and `label` as a bare pointer, so both must outlive
    // every run of it; every caller here passes a string literal and a local string that lives as
    // long as the Menus it is given to.
    MenuEntry e;
    e.label = Str(label);
    e.shortcut = parse_shortcut(shortcut);
    e.action = make_closure<void()>([&ran, label] { ran += label; });
    e.enabled = enabled;
    return e;
}

// The fake shaper scope is declared before the host, so it is already in force when the
// constructor lays out the menus, and it is destroyed only after the host.
struct Menus {
    FakeShaperScope fake{{.advance = 10.0, .line_height = 20.0}};
    HostState host;

    // Takes ownership of the model and lays out the menus once, so the bar titles exist before any
    // test opens a menu.
    Menus(std::vector<MenuEntry> model, Size window)
    {
        // The root fills the window, so the right and bottom edges the panels are kept inside are
        // the window's own.
        host.window->root = node(ViewKind::root, root_view_id, {0, 0, window.width, window.height});
        host.window_size = window;
        host.has_menu_bar = true;
        host.menu_model = std::move(model);
        // Runs only after the model, the window size and the menu-bar flag are set, since the
        // titles and panels it places depend on all three.
        layout_menus(host);
    }

    // One panel per open level, in order: the first level's panel, then a submenu's.
    const std::vector<MenuPanel>& panels() const { return host.window->menus.panels; }
};

TEST(MenuLayout, PanelSizesAndPlacement)
{
    struct Case {
        const char* what;
        Size window;
        std::vector<const char*> labels;  // "-" a divider, "+..." a submenu
        Point origin;
        std::vector<Rect> panels;  // with the first row highlighted when two are wanted
    };
    // Worked numbers: width is content plus 44 with a floor of 160 (100 gives 160, 200 gives 244),
    // but at most the window less 8 with a floor of 60. Height is 10 of padding plus 22 a row and
    // 9 a divider (22 + 9 + 22 + 10 = 63). A panel that overflows ends 4 px inside the edge (400 −
    // 4 − 160 = 236, 300 − 4 − 63 = 233). A submenu overlaps its parent by 4: 10 + 160 − 4 = 166
    // on the right, 200 − 160 + 4 = 44 on the left.
    const Case cases[] = {
        {"content 100 gives the least width, 160",
         {800, 600},
         {"aaaaaaaaaa"},
         {10, 26},
         {{10, 26, 160, 32}}},
        {"content 200 gives 244",
         {800, 600},
         {"aaaaaaaaaaaaaaaaaaaa"},
         {10, 26},
         {{10, 26, 244, 32}}},
        {"a 200 px window allows 192",
         {200, 600},
         {"aaaaaaaaaaaaaaaaaaaa"},
         {4, 26},
         {{4, 26, 192, 32}}},
        {"a 50 px window still allows 60",
         {50, 600},
         {"aaaaaaaaaaaaaaaaaaaa"},
         {4, 26},
         {{4, 26, 60, 32}}},
        {"rows, a divider and the padding make the height",
         {800, 600},
         {"a", "-", "b"},
         {10, 26},
         {{10, 26, 160, 63}}},
        {"an empty menu", {800, 600}, {}, {10, 26}, {{10, 26, 160, 10}}},
        {"a first panel over the right edge ends 4 px from it",
         {400, 600},
         {"a"},
         {300, 26},
         {{236, 26, 160, 32}}},
        {"a panel over the bottom edge ends 4 px above it",
         {800, 300},
         {"a", "-", "b"},
         {10, 280},
         {{10, 233, 160, 63}}},
        {"a submenu opens on the right, its first row level with its parent's row",
         {800, 600},
         {"+sub"},
         {10, 26},
         {{10, 26, 160, 32}, {166, 26, 160, 32}}},
        {"a submenu that doesn't fit opens on the left, overlapping by 4",
         {400, 600},
         {"+sub"},
         {200, 26},
         {{200, 26, 160, 32}, {44, 26, 160, 32}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string ran;
        std::vector<MenuEntry> entries;
        for (const char* label : c.labels) {
            // A label's first character picks the entry; a submenu's label drops the '+' and holds
            // one item, "inner".
            if (label[0] == '-')
                entries.push_back(menu_divider());
            else if (label[0] == '+')
                entries.push_back(menu_submenu(Str(label + 1), {item("inner", ran)}));
            else
                entries.push_back(item(label, ran));
        }
        // All of the case's entries go into a single bar menu, index 0.
        Menus m({menu_submenu(Str("File"), std::move(entries))}, c.window);
        // The panel opens at the case's origin rather than under a bar title, so origin and window
        // alone decide the placement.
        open_menu(m.host, OpenMenuKind::bar_menu, 0, 0, c.origin.x, c.origin.y);
        // Highlighting row 0 and adding a second level with nothing highlighted opens the submenu
        // on the first row.
        if (c.panels.size() > 1)
            m.host.window->menus.open->path = {OpenMenuLevel{0}, OpenMenuLevel{}};
        // The open state was changed by hand, so the panels must be laid out again before they are
        // read.
        layout_menus(m.host);
        ASSERT_EQ(m.panels().size(), c.panels.size());
        for (size_t i = 0; i < c.panels.size(); ++i)
            EXPECT_EQ(m.panels()[i].rect, c.panels[i]) << "panel " << i;
    }
}

TEST(MenuLayout, BarTitlesAndRows)
{
    std::string ran;
    Menus m({menu_submenu(Str("File"), {item("Open", ran, "cmd+o"), menu_divider()}),
             menu_submenu(Str("Edit"), {})},
            {800, 600});
    const std::vector<MenuBarTitle>& titles = m.host.window->menus.bar->titles;
    ASSERT_EQ(titles.size(), 2u);
    // Each four-letter title is its 40 px label plus 20; the first starts 6 px in, and each later
    // one starts where the one before it ends.
    EXPECT_EQ(titles[0].rect, (Rect{6, 0, 60, 26}));
    EXPECT_EQ(titles[1].rect, (Rect{66, 0, 60, 26}));

    // Edit's panel opens under its own title, at the bar's height of 26, and that title becomes
    // the highlighted one.
    open_bar_menu(m.host, 1);
    EXPECT_EQ(m.panels().at(0).rect.x, 66.0);
    EXPECT_EQ(m.panels().at(0).rect.y, 26.0);
    EXPECT_EQ(m.host.window->menus.bar->highlighted, 1u);

    // Label 40 + gap 28 + "Ctrl+O" 60 = 128, so 172 wide; rows inset by 5.
    open_bar_menu(m.host, 0);
    const MenuPanel& p = m.panels().at(0);
    // 172 is 128 plus the 44 seen above; the height is 5 + 22 + 9 + 5. Rows start 5 px inside the
    // panel at x 11 and are 162 wide, 5 px short of the panel on each side.
    EXPECT_EQ(p.rect, (Rect{6, 26, 172, 41}));
    EXPECT_EQ(p.rows.at(0).rect, (Rect{11, 31, 162, 22}));
    EXPECT_EQ(p.rows.at(1).rect, (Rect{11, 53, 162, 9}));
    // The divider's row carries no label.
    EXPECT_FALSE(p.rows.at(1).label);

    // The native presentation draws no bar.
    m.host.native_menu_bar = true;
    // Laying out again is what drops the bar once the flag is set.
    layout_menus(m.host);
    EXPECT_FALSE(m.host.window->menus.bar);
}

TEST(ShortcutText, ThePlatformsSpelling)
{
    // cmd is always spelled Ctrl, and modifiers come out as Ctrl, Shift, Alt whatever order they
    // were written in. Letters are capitalised, several named keys become single symbols, Space is
    // spelled out, and ',' stays as typed.
    const std::pair<const char*, const char*> cases[] = {
        {"cmd+shift+z", "Ctrl+Shift+Z"},
        {"cmd+enter", "Ctrl+\u21A9"},
        {"cmd+space", "Ctrl+Space"},
        {"alt+shift+up", "Shift+Alt+\u2191"},
        {"cmd+backspace", "Ctrl+\u232B"},
        {"escape", "\u238B"},
        {"cmd+,", "Ctrl+,"},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text);
        // Every text here must parse; a failure stops that case before the text is compared.
        const std::optional<Shortcut> s = parse_shortcut(text);
        ASSERT_TRUE(s);
        EXPECT_EQ(shortcut_text(*s), shown);
    }
}

// ---- Keys and the pointer in an open menu ----

// One thing done to the menus: a key, or the pointer moved or pressed on a bar
// title, on a row of an open level, or at a window point.
struct Step {
    enum Kind { key, ctrl_key, typed, press_title, move_title, press_row, move_row, press_at } kind;
    // The key name for key and ctrl_key steps, the text for typed steps.
    const char* name = "";
    size_t level = 0, row = 0;  // a title's index in `row`
    // Read only by press_at.
    Point at = {};
};

Step key(const char* name)
{
    return {Step::key, name};
}
Step press_row(size_t level, size_t row)
{
    return {Step::press_row, "", level, row};
}

// The open menu as text: the bar index, then each level's highlight ("-" for
// none): "1:2,0". Empty when no menu is open.
std::string open_state(const HostState& host)
{
    // An unset open menu is shown as "", which is how the cases tell a closed menu from one open
    // with nothing highlighted.
    const std::optional<OpenMenu>& open = host.window->menus.open;
    if (!open)
        return "";
    std::string s = std::to_string(open->bar_index) + ":";
    for (size_t i = 0; i < open->path.size(); ++i) {
        if (i > 0)
            s += ",";
        // An example: "1:1,-" is bar menu 1 with row 1 highlighted, and a submenu open with
        // nothing highlighted.
        s += open->path[i].highlighted ? std::to_string(*open->path[i].highlighted) : "-";
    }
    return s;
}

Point centre(const Rect& r)
{
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void run(Menus& m, const Step& s)
{
    const DrawnMenus& menus = m.host.window->menus;
    switch (s.kind) {
    case Step::key:
        menu_navigation_key(m.host, s.name, {});
        return;
    case Step::ctrl_key:
        // Ctrl sets both the ctrl and the control fields, as the Modifiers constants in
        // key_routing_test.cpp do.
        menu_navigation_key(m.host, s.name, Modifiers{.ctrl = 1, .control = 1});
        return;
    case Step::typed:
        // Typed text goes through insert_text, the path for text, not through the key handler.
        insert_text(m.host, Str(s.name));
        return;
    case Step::press_title:
    case Step::move_title: {
        const Point p = centre(menus.bar->titles.at(s.row).rect);
        // false makes this an ordinary press; key_routing_test.cpp passes true for a right press
        // that opens a context menu.
        if (s.kind == Step::press_title)
            menu_pointer_down(m.host, p.x, p.y, false);
        else
            menu_pointer_move(m.host, p.x, p.y);
        return;
    }
    case Step::press_row:
    case Step::move_row: {
        // at() throws when a step names a level or row the layout did not make, so a wrong step
        // fails the case rather than reading past the end.
        const Point p = centre(menus.panels.at(s.level).rows.at(s.row).rect);
        if (s.kind == Step::press_row)
            menu_pointer_down(m.host, p.x, p.y, false);
        else
            menu_pointer_move(m.host, p.x, p.y);
        return;
    }
    case Step::press_at:
        menu_pointer_down(m.host, s.at.x, s.at.y, false);
        return;
    }
}

TEST(DrawnMenus, KeysAndPointerInAnOpenMenu)
{
    struct Case {
        const char* what;
        // Opening leaves no row highlighted, which is why "Enter with nothing highlighted" ends as
        // "0:-".
        size_t bar_menu;  // opened first
        std::vector<Step> steps;
        std::string state;  // open_state afterwards
        std::string ran = "";
    };
    // Worked example: on Edit [C, Sub, disabled E], Down goes to 0, then 1, then skips disabled
    // row 2 and wraps to 0, so the state is "1:0". A hovered disabled row, by contrast, is
    // highlighted ("1:2").
    const Case cases[] = {
        {"Down from the last item wraps past the divider to the first",
         0,
         {key("up"), key("down")},
         "0:0"},
        {"Up with nothing highlighted starts at the last row", 0, {key("up")}, "0:2"},
        {"Down skips the divider", 0, {key("down"), key("down")}, "0:2"},
        {"Down passes over a disabled item", 1, {key("down"), key("down"), key("down")}, "1:0"},
        {"Right on a plain item opens the next bar menu", 0, {key("down"), key("right")}, "1:-"},
        {"Right on the last bar menu opens the first", 2, {key("right")}, "0:-"},
        {"Left on the first bar menu opens the last", 0, {key("left")}, "2:-"},
        {"Right on a submenu opens it at its first item that can be chosen",
         1,
         {key("down"), key("down"), key("right")},
         "1:1,1"},
        {"Left closes the submenu", 1, {key("up"), key("right"), key("left")}, "1:1"},
        {"Escape in a submenu closes only the submenu",
         1,
         {key("down"), key("down"), key("right"), key("escape")},
         "1:1"},
        {"Escape at the first level closes the menu", 1, {key("escape")}, ""},
        {"Enter runs the highlighted item and closes the menu",
         0,
         {key("down"), key("enter")},
         "",
         "A"},
        {"Enter in a submenu runs its item",
         1,
         {key("down"), key("down"), key("right"), key("enter")},
         "",
         "D"},
        {"Enter with nothing highlighted does nothing", 0, {key("enter")}, "0:-"},
        {"with Ctrl a key does nothing", 0, {{Step::ctrl_key, "down"}}, "0:-"},
        {"any other key is used up", 0, {key("a"), key("f5")}, "0:-"},
        {"typed Space runs the highlighted row", 0, {key("down"), {Step::typed, " "}}, "", "A"},
        {"other typed text is dropped", 0, {key("down"), {Step::typed, "x"}}, "0:0"},
        {"a press on a row runs it", 0, {press_row(0, 2)}, "", "B"},
        {"a press on a divider keeps the menu open", 0, {press_row(0, 1)}, "0:-"},
        {"a press on a disabled item keeps the menu open", 1, {press_row(0, 2)}, "1:-"},
        {"a press on a submenu opens it", 1, {press_row(0, 1)}, "1:1,-"},
        {"hovering a submenu opens it at once", 1, {{Step::move_row, "", 0, 1}}, "1:1,-"},
        {"hovering a disabled item highlights it", 1, {{Step::move_row, "", 0, 2}}, "1:2"},
        {"hovering a divider changes nothing", 0, {{Step::move_row, "", 0, 1}}, "0:-"},
        {"a press outside the panels closes the menu",
         0,
         {{Step::press_at, "", 0, 0, {700, 500}}},
         ""},
        {"moving to the next bar title switches menus", 0, {{Step::move_title, "", 0, 1}}, "1:-"},
        {"a press on the open menu's title closes it", 0, {{Step::press_title, "", 0, 0}}, ""},
        {"a press on another title opens its menu", 0, {{Step::press_title, "", 0, 2}}, "2:-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh `ran` and fresh Menus for each case, so actions from one case never show in
        // another.
        std::string ran;
        // File [A, -, B], Edit [C, Sub [disabled X, D], disabled E], View [F].
        Menus m({menu_submenu(Str("File"), {item("A", ran), menu_divider(), item("B", ran)}),
                 menu_submenu(Str("Edit"), {item("C", ran),
                                            menu_submenu(Str("Sub"), {item("X", ran, "", false),
                                                                      item("D", ran)}),
                                            item("E", ran, "", false)}),
                 menu_submenu(Str("View"), {item("F", ran)})},
                {800, 600});
        open_bar_menu(m.host, c.bar_menu);
        for (const Step& s : c.steps)
            run(m, s);
        // The state is read before `ran`, so a case that runs an item must also have closed the
        // menu.
        EXPECT_EQ(open_state(m.host), c.state);
        EXPECT_EQ(ran, c.ran);
    }
}

}  // namespace
}  // namespace quorin
