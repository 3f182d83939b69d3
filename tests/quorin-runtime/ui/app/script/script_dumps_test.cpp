// The script's dumps on laid-out trees written by hand: the layout lines with
// their clipping and their numbers, the two outlines of one tree (the dump's
// with frames, the tree's with context menus), and menu entries as text.
#include "quorin-runtime/ui/app/script/script_dumps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/canvas/canvas_view.h"
#include "quorin-runtime/ui/menu/shortcut.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "tests/quorin-runtime/ui/app/hand_tree.h"

namespace quorin {
namespace {

using namespace hand_tree;

TEST(DumpLayout, ClipsToScrollsAndWritesOneDecimal)
{
    // The clip starts as the window's 200 by 100.
    ViewNode root = node(ViewKind::root, root_view_id, {0, 0, 200, 100});
    // The scroll clips its descendants to y 10–60.
    ViewNode& scroll = add(root, node(ViewKind::scroll, 2, {0, 10, 200, 50}));
    // The stack's −30 to 90 is cut to the scroll's 10–60, giving y 10 and height 50.
    ViewNode& stack = add(scroll, node(ViewKind::vstack, 3, {0, -30, 200, 120}));
    // It spans −30 to −10, wholly above the clip, so it is written at the clip's top with height
    // 0.
    add(stack, node(ViewKind::text, 4, {0, -30, 200, 20}));         // scrolled out above
    // 12.25 and 20.25 are written with one decimal and ties going to even: 12.2 and 20.2.
    add(stack, node(ViewKind::text, 5, {12.25, 20.25, 50.5, 20}));  // ties to even
    // Its x of 250 is kept, but its width is clipped to 0 because the window ends at 200.
    add(root, node(ViewKind::button, 6, {250, 0, 40, 20}));         // right of the window
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN x is written as 0.0 and leaves no width.
    add(root, node(ViewKind::view, 7, {nan, 0, 10, 10}));

    std::vector<std::string> lines;
    // One JSON line per node, in pre-order, with its depth; these hand-built nodes carry source
    // −1.
    dump_layout(root, 0, {0, 0, 200, 100}, lines);
    const std::vector<std::string> expected{
        R"({"depth":0,"kind":"Root","x":0.0,"y":0.0,"width":200.0,"height":100.0,"source":-1})",
        R"({"depth":1,"kind":"Scroll","x":0.0,"y":10.0,"width":200.0,"height":50.0,"source":-1})",
        R"({"depth":2,"kind":"VStack","x":0.0,"y":10.0,"width":200.0,"height":50.0,"source":-1})",
        R"({"depth":3,"kind":"Text","x":0.0,"y":10.0,"width":200.0,"height":0.0,"source":-1})",
        R"({"depth":3,"kind":"Text","x":12.2,"y":20.2,"width":50.5,"height":20.0,"source":-1})",
        R"({"depth":1,"kind":"Button","x":250.0,"y":0.0,"width":0.0,"height":20.0,"source":-1})",
        R"({"depth":1,"kind":"View","x":0.0,"y":0.0,"width":0.0,"height":10.0,"source":-1})",
    };
    EXPECT_EQ(lines, expected);
}

// One tree of every labelled kind, with its bindings' values kept here.
struct OutlineTree {
    FakeShaperScope fake{{.advance = 10.0, .line_height = 20.0}};
    Str name{"Ann"};
    bool wet = false;
    double ratio = 1.0;
    WindowState window;

    OutlineTree()
    {
        ViewNode root = node(ViewKind::root, root_view_id, {0, 0, 300, 400});
        add(root, node(ViewKind::text, 2, {10.5, 11.5, 100, 20})).payload =
            TextPayload{Str("two\nlines \x1b\x7f")};

        ViewNode& run = add(root, node(ViewKind::button, 3, {0, 20, 60, 20}));
        run.payload = ButtonPayload{Str("Run"), {}};
        // The context menu hangs off the node instead of its children: only the tree's outline
        // writes it, inline after the label.
        run.context_menu = std::make_unique<ViewNode>(node(ViewKind::menu_list, 30, {}));
        // A shortcut is written after the label; Paste's empty shortcut writes nothing.
        add(*run.context_menu, node(ViewKind::menu_item, 31, {})).payload =
            MenuItemPayload{Str("Copy"), Str("cmd+c"), {}, false};
        add(*run.context_menu, node(ViewKind::menu_divider, 32, {}));
        ViewNode& more = add(*run.context_menu, node(ViewKind::menu, 33, {}));
        more.payload = MenuPayload{Str("More")};
        add(more, node(ViewKind::menu_item, 34, {})).payload =
            MenuItemPayload{Str("Paste"), Str(""), {}, false};

        add(root, node(ViewKind::text_field, 4, {0, 40, 100, 20})).payload =
            TextFieldPayload{Str("Name"), make_closure<Str*()>([this] { return &name; })};
        add(root, node(ViewKind::toggle, 5, {0, 60, 100, 20})).payload =
            TogglePayload{Str("Wet"), make_closure<bool*()>([this] { return &wet; })};
        SliderPayload slider;
        slider.value = make_closure<double*()>([this] { return &ratio; });
        add(root, node(ViewKind::slider, 6, {0, 80, 100, 20})).payload = std::move(slider);
        // An icon with a name is written by that name; one with none is written as Svg.
        add(root, node(ViewKind::icon, 7, {0, 100, 16, 16})).payload =
            IconPayload{Str("<svg/>"), "plus"};
        add(root, node(ViewKind::icon, 8, {20, 100, 16, 16})).payload =
            IconPayload{Str("<svg/>"), std::nullopt};

        // No draw closure is written as "(empty)"; the next canvas's closure makes one circle fill
        // and three lines, written as "(1 fill, 3 strokes)".
        add(root, node(ViewKind::canvas, 9, {0, 120, 100, 50})).payload = CanvasPayload{};
        add(root, node(ViewKind::canvas, 10, {0, 170, 100, 50})).payload =
            CanvasPayload{make_closure<void(double, double)>([](double w, double h) {
                              const ThemeColour blue{7, std::nullopt};
                              canvas_fill_circle(w / 2, h / 2, 5, blue);
                              for (int i = 0; i < 3; ++i)
                                  canvas_line(0, i, w, i, blue, 1.0);
                          }),
                          false, 0};

        ViewNode& notes = add(root, node(ViewKind::markdown, 11, {0, 220, 200, 80}));
        MarkdownLayout layout;
        layout.dump_text = Str("Title\nbody");
        // Each link's label is listed in quotes, with inner quotes escaped.
        layout.link_areas.push_back({{{0, 20, 30, 16}}, Str("guide"), Str("guide:water")});
        layout.link_areas.push_back({{{40, 20, 50, 16}}, Str("the \"notes\""), Str("n.md")});
        notes.markdown_layout = Box<MarkdownLayout>(std::move(layout));
        // With no markdown_layout it is written as "" with no links.
        add(root, node(ViewKind::markdown, 12, {0, 300, 200, 0}));  // not measured

        add(root, node(ViewKind::window, 13, {0, 0, 400, 300})).payload =
            WindowPayload{Str("Guide"), {}, 400, 300};

        window.root = std::move(root);
        // The text focus on view 4 and the preedit add `composing "ko" focused` to the TextField.
        window.text_focus = TextFocus{.view = 4};
        window.preedit = Preedit{Str("ko"), std::nullopt};
    }

    ~OutlineTree() { clear_canvas_caches(); }

    // With frames true, each line ends in its rounded frame and context menus are left out; with
    // false, it is the reverse.
    std::string outline(bool frames) const
    {
        std::string text;
        // Indents two spaces per depth, starting from 0 at the root.
        dump_tree(*window.root, 0, text, frames, window);
        return text;
    }
};

TEST(DumpTree, TheTreeShowsContextMenusAndNoFrames)
{
    const OutlineTree t;
    EXPECT_EQ(t.outline(false),
              "Root\n"
              "  Text \"two\\nlines \\u{1b}\\u{7f}\"\n"
              "  Button \"Run\" contextMenu [MenuItem \"Copy\" cmd+c, MenuDivider, "
              "Menu \"More\" [MenuItem \"Paste\"]]\n"
              "  TextField \"Name\" = \"Ann\" composing \"ko\" focused\n"
              "  Toggle \"Wet\" = false\n"
              "  Slider = 1\n"
              "  Icon plus\n"
              "  Svg\n"
              "  Canvas (empty)\n"
              "  Canvas (1 fill, 3 strokes)\n"
              "  Markdown \"Title\\nbody\" links [\"guide\", \"the \\\"notes\\\"\"]\n"
              "  Markdown \"\" links []\n"
              "  Window \"Guide\"\n");
}

TEST(DumpTree, TheDumpShowsFramesAndNoContextMenus)
{
    const OutlineTree t;
    const std::string dump = t.outline(true);
    EXPECT_EQ(dump.find("contextMenu"), std::string::npos);
    // Frames have no decimals, rounded ties to even.
    EXPECT_NE(dump.find("  Text \"two\\nlines \\u{1b}\\u{7f}\" [10,12 100x20]\n"),
              std::string::npos);
    EXPECT_NE(dump.find("  Button \"Run\" [0,20 60x20]\n"), std::string::npos);
    EXPECT_NE(dump.find("  Canvas (1 fill, 3 strokes) [0,170 100x50]\n"), std::string::npos);
    // 13 lines: the root and its twelve children, with no lines for the context menu.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 13);
}

TEST(DumpTree, WithoutATextFocusThePressedControlIsFocused)
{
    OutlineTree t;
    // With no text focus, the pressed control (the slider, id 6) is the one marked focused, and
    // its value is written as 0.25.
    t.window.text_focus.reset();
    t.window.pressed_control = 6;
    t.ratio = 0.25;
    const std::string tree = t.outline(false);
    EXPECT_NE(tree.find("  TextField \"Name\" = \"Ann\"\n"), std::string::npos);
    EXPECT_NE(tree.find("  Slider = 0.25 focused\n"), std::string::npos);
}

// Builds a menu entry directly, with the shortcut parsed from its text.
MenuEntry item(const char* label, const char* shortcut, bool marked, bool enabled)
{
    MenuEntry e;
    e.label = Str(label);
    e.shortcut = parse_shortcut(shortcut);
    e.marked = marked;
    e.enabled = enabled;
    return e;
}

// No view tree makes a disabled submenu, so the list is built by hand.
TEST(MenuEntriesText, InlineAndAsLines)
{
    // A disabled submenu writes "disabled" after its label, before its entries.
    MenuEntry recent =
        menu_submenu(Str("Recent"), {item("a.clivo", "", true, true), menu_divider()});
    recent.enabled = false;
    const std::vector<MenuEntry> entries{item("Quit", "cmd+q", false, true), recent,
                                         item("Grid", "cmd+shift+alt+g", true, false)};
    // Inline, entries are joined by ", " and a submenu's entries go in brackets; marked is written
    // as "checked".
    EXPECT_EQ(menu_entries_inline(entries),
              "MenuItem \"Quit\" cmd+q, Menu \"Recent\" disabled [MenuItem \"a.clivo\" checked, "
              "MenuDivider], MenuItem \"Grid\" cmd+shift+alt+g checked disabled");
    std::string text;
    // As lines, depth 1 indents two spaces, and a submenu's entries go one level deeper.
    write_menu_entries(entries, 1, text);
    EXPECT_EQ(text, "  MenuItem \"Quit\" cmd+q\n"
                    "  Menu \"Recent\" disabled\n"
                    "    MenuItem \"a.clivo\" checked\n"
                    "    MenuDivider\n"
                    "  MenuItem \"Grid\" cmd+shift+alt+g checked disabled\n");
}

}  // namespace
}  // namespace quorin
