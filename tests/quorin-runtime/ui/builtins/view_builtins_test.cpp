// The container, leaf and detached-node builtins: what each declares, the values
// they repair, what they do outside a build, and the registration of the SVG and
// icon services.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "quorin-runtime/ui/builtins/modifier_builtins.h"
#include "quorin-runtime/ui/builtins/view_builtins.h"
#include "quorin-runtime/ui/icons/icon_set.h"
#include "quorin-runtime/ui/view/drawing_services.h"
#include "quorin-runtime/ui/view/view_state.h"
#include "tests/quorin-runtime/ui/builtins/builtins_test_support.h"

namespace quorin {
namespace {

using testing_support::build;
using testing_support::holders;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The only node a build declares in the root.
template <class F> ViewNode only_child(F declare)
{
    ViewTree tree = build(std::move(declare));
    EXPECT_EQ(tree.root.children.size(), 1u);
    return tree.root.children.empty() ? ViewNode{} : std::move(tree.root.children[0]);
}

FlagBinding flag_binding(bool& flag, int& reads)
{
    return make_closure<bool*()>([&flag, &reads] {
        ++reads;
        return &flag;
    });
}

TEST(ViewBuiltins, EdgeCases)
{
    struct Case {
        const char* what;
        std::function<void()> check;
    } const cases[] = {
        {"open_stack(7, 8, 1) opens a Scroll",
         [] {
             const ViewNode n = only_child([] {
                 open_stack(7, 8, 1);
                 end();
             });
             EXPECT_EQ(n.kind, ViewKind::scroll);
             EXPECT_EQ(std::get<StackPayload>(n.payload).spacing, 8.0);
         }},
        {"open_stack(2, 99, 5) opens a ZStack with alignment 5",
         [] {
             const ViewNode n = only_child([] {
                 open_stack(2, 99, 5);
                 end();
             });
             EXPECT_EQ(n.kind, ViewKind::zstack);
             EXPECT_EQ(std::get<ZStackPayload>(n.payload).alignment, Alignment::top_leading);
         }},
        {"open_stack(1, 4, -3) clamps to 0 and stores start",
         [] {
             const ViewNode n = only_child([] {
                 open_stack(1, 4, -3);
                 end();
             });
             EXPECT_EQ(n.kind, ViewKind::hstack);
             EXPECT_EQ(std::get<StackPayload>(n.payload).spacing, 4.0);
             EXPECT_EQ(std::get<StackPayload>(n.payload).cross_alignment, CrossAlignment::start);
         }},
        {"open_stack(0, 4, 12) clamps to 8 and stores end",
         [] {
             const ViewNode n = only_child([] {
                 open_stack(0, 4, 12);
                 end();
             });
             EXPECT_EQ(n.kind, ViewKind::vstack);
             EXPECT_EQ(std::get<StackPayload>(n.payload).cross_alignment, CrossAlignment::end);
         }},
        {"Icon(107) and Icon(-1) declare nothing; Icon(106) declares the last icon",
         [] {
             const ViewTree t = build([] {
                 Icon(107);
                 Icon(-1);
                 Icon(106);
             });
             ASSERT_EQ(t.root.children.size(), 1u);
             const ViewNode& n = t.root.children[0];
             EXPECT_EQ(n.kind, ViewKind::icon);
             EXPECT_EQ(view_kind_name(n), "Icon");
             const auto& icon = std::get<IconPayload>(n.payload);
             EXPECT_EQ(icon.icon_name, "comment");
             EXPECT_EQ(icon.svg.view(), icon_set()[106].svg);
         }},
        {"an Icon declared twice shares one copy of its drawing",
         [] {
             const ViewTree t = build([] {
                 Icon(10);
                 Icon(10);
             });
             ASSERT_EQ(t.root.children.size(), 2u);
             EXPECT_EQ(std::get<IconPayload>(t.root.children[0].payload).svg.raw(),
                       std::get<IconPayload>(t.root.children[1].payload).svg.raw());
         }},
        {"Icon by name declares the icon of that index, with its name",
         [] {
             EXPECT_EQ(icon_index("file"), 0);
             EXPECT_EQ(icon_index("comment"), 106);
             const ViewTree t = build([] { Icon("chevronDown"); });
             ASSERT_EQ(t.root.children.size(), 1u);
             const auto& icon = std::get<IconPayload>(t.root.children[0].payload);
             EXPECT_EQ(icon.icon_name, "chevronDown");
             EXPECT_EQ(icon.svg.view(), icon_set()[size_t(icon_index("chevronDown"))].svg);
         }},
        {"Svg keeps its text and has no icon name",
         [] {
             const Str text("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='2'/>");
             const ViewNode n = only_child([&] { Svg(text); });
             EXPECT_EQ(view_kind_name(n), "Svg");
             EXPECT_EQ(std::get<IconPayload>(n.payload).svg.raw(), text.raw());
         }},
        {"Slider (5, 1) becomes (1, 5)",
         [] {
             const ViewNode n = only_child([] { Slider({}, 5, 1, 0.5, {}); });
             const auto& s = std::get<SliderPayload>(n.payload);
             EXPECT_EQ(s.minimum, 1.0);
             EXPECT_EQ(s.maximum, 5.0);
             EXPECT_EQ(s.step, 0.5);
             EXPECT_FALSE(s.changed);
         }},
        {"Slider (2, NaN) becomes (2, 3), and a minimum that is not finite 0",
         [] {
             const ViewTree t = build([] {
                 Slider({}, 2, nan, 0, {});
                 Slider({}, -inf, 4, 0, {});
             });
             const auto& a = std::get<SliderPayload>(t.root.children.at(0).payload);
             EXPECT_EQ(a.minimum, 2.0);
             EXPECT_EQ(a.maximum, 3.0);
             const auto& b = std::get<SliderPayload>(t.root.children.at(1).payload);
             EXPECT_EQ(b.minimum, 0.0);
             EXPECT_EQ(b.maximum, 4.0);
         }},
        {"a Slider step of -1, NaN or +inf becomes 0",
         [] {
             const ViewTree t = build([] {
                 Slider({}, 0, 1, -1, {});
                 Slider({}, 0, 1, nan, {});
                 Slider({}, 0, 1, inf, {});
             });
             for (const ViewNode& n : t.root.children)
                 EXPECT_EQ(std::get<SliderPayload>(n.payload).step, 0.0);
         }},
        {"a Popover with no child answers false, after reading its binding",
         [] {
             bool shown = true;
             int reads = 0;
             bool answer = true;
             const ViewTree t = build([&] {
                 open_stack(0, 0, 1);
                 answer = Popover(flag_binding(shown, reads), 0);
                 end();
             });
             EXPECT_FALSE(answer);
             EXPECT_EQ(reads, 1);
             EXPECT_EQ(t.root.children.size(), 1u);  // the stack only, no popover
         }},
        {"a Popover on a child opens, anchored to it, with the placement clamped",
         [] {
             bool shown = true;
             int reads = 0;
             bool answer = false;
             ViewTree t = build([&] {
                 Text(Str("field"));
                 answer = Popover(flag_binding(shown, reads), 9);
                 if (answer) {
                     Text(Str("inside"));
                     end_popover();
                 }
             });
             EXPECT_TRUE(answer);
             ASSERT_EQ(t.root.children.size(), 2u);
             const ViewNode& p = t.root.children[1];
             EXPECT_EQ(p.kind, ViewKind::popover);
             EXPECT_EQ(std::get<PopoverPayload>(p.payload).anchor, t.root.children[0].id);
             EXPECT_EQ(std::get<PopoverPayload>(p.payload).placement, 3);
             EXPECT_EQ(p.children.size(), 1u);
         }},
        {"a Popover whose flag is false answers false",
         [] {
             bool shown = false;
             int reads = 0;
             bool answer = true;
             const ViewTree t = build([&] {
                 Text(Str("field"));
                 answer = Popover(flag_binding(shown, reads), 0);
             });
             EXPECT_FALSE(answer);
             EXPECT_EQ(reads, 1);
             EXPECT_EQ(t.root.children.size(), 1u);
         }},
        {"Window(0.5, NaN) gives 1 x 1; an infinite side stays",
         [] {
             bool open = true;
             int reads = 0;
             const ViewTree t = build([&] {
                 if (Window(Str("a"), flag_binding(open, reads), 0.5, nan))
                     end_window();
                 if (Window(Str("b"), flag_binding(open, reads), 400, inf))
                     end_window();
             });
             ASSERT_EQ(t.windows.size(), 2u);
             const auto& a = std::get<WindowPayload>(t.windows[0].payload);
             EXPECT_EQ(a.width, 1.0);
             EXPECT_EQ(a.height, 1.0);
             EXPECT_EQ(a.title, "a");
             const auto& b = std::get<WindowPayload>(t.windows[1].payload);
             EXPECT_EQ(b.width, 400.0);
             EXPECT_EQ(b.height, inf);
         }},
        {"a Window whose flag is false still moves the counter",
         [] {
             bool closed = false, open = true;
             int reads = 0;
             bool first = true;
             const ViewTree t = build([&] {
                 first = Window(Str("first"), flag_binding(closed, reads), 400, 380);
                 if (Window(Str("second"), flag_binding(open, reads), 980, 720)) {
                     Text(Str("guide"));
                     end_window();
                 }
             });
             EXPECT_FALSE(first);
             EXPECT_EQ(reads, 2);
             ASSERT_EQ(t.windows.size(), 1u);
             EXPECT_EQ(t.windows[0].id, window_view_id(2));
             EXPECT_EQ(t.windows[0].children.size(), 1u);
         }},
        {"View opens a container and answers its state; without a type, nothing",
         [] {
             bool is_new = false;
             void* state = nullptr;
             void* none = &is_new;
             const ViewTree t = build([&] {
                 state = View(7, descriptor_of<int64_t>(), 1, is_new);
                 end();
                 bool flag = true;
                 none = View(8, nullptr, 1, flag);
                 EXPECT_FALSE(flag);
                 end();
             });
             EXPECT_TRUE(is_new);
             EXPECT_NE(state, nullptr);
             EXPECT_EQ(none, nullptr);
             ASSERT_EQ(t.root.children.size(), 2u);
             EXPECT_EQ(t.root.children[0].kind, ViewKind::view);
             clear_view_states();
         }},
        {"leaves carry their payloads; Picker and Menu open containers",
         [] {
             const ViewTree t = build([] {
                 Picker({});
                 Text(Str("A"));
                 end();
                 Button(Str("Run"), {});
                 TextField(Str("Name"), {});
                 Toggle(Str("On"), {});
                 Spacer();
                 Divider();
                 Canvas({}, true, 42);
                 MenuList(1);
                 Menu(Str("File"));
                 MenuItem(Str("Open"), Str("cmd+o"), true, {});
                 MenuDivider();
                 end();
                 end_menu_list(1);
             });
             const std::vector<ViewNode>& c = t.root.children;
             ASSERT_EQ(c.size(), 7u);
             EXPECT_EQ(c[0].kind, ViewKind::picker);
             EXPECT_EQ(c[0].children.size(), 1u);
             EXPECT_EQ(std::get<ButtonPayload>(c[1].payload).label, "Run");
             EXPECT_EQ(std::get<TextFieldPayload>(c[2].payload).label, "Name");
             EXPECT_EQ(std::get<TogglePayload>(c[3].payload).label, "On");
             EXPECT_EQ(c[4].kind, ViewKind::spacer);
             EXPECT_EQ(c[5].kind, ViewKind::divider);
             const auto& canvas = std::get<CanvasPayload>(c[6].payload);
             EXPECT_TRUE(canvas.cache);
             EXPECT_EQ(canvas.cache_key, 42u);
             ASSERT_TRUE(c[6].menu_bar);
             const ViewNode& menu = c[6].menu_bar->children.at(0);
             EXPECT_EQ(std::get<MenuPayload>(menu.payload).title, "File");
             ASSERT_EQ(menu.children.size(), 2u);
             const auto& item = std::get<MenuItemPayload>(menu.children[0].payload);
             EXPECT_EQ(item.label, "Open");
             EXPECT_EQ(item.shortcut, "cmd+o");
             EXPECT_TRUE(item.checked);
             EXPECT_EQ(menu.children[1].kind, ViewKind::menu_divider);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check();
    }
}

// A VStack keeps the horizontal part of the alignment, an HStack the vertical
// part with leading as top and trailing as bottom; a Scroll stacks as a VStack.
TEST(ViewBuiltins, CrossAlignmentOfEveryAlignment)
{
    constexpr auto s = CrossAlignment::start, c = CrossAlignment::centre, e = CrossAlignment::end;
    const CrossAlignment vstack[] = {s, c, e, c, c, s, e, s, e};
    const CrossAlignment hstack[] = {s, c, e, s, e, s, s, e, e};
    for (int32_t a = 0; a <= 8; ++a) {
        SCOPED_TRACE(a);
        const ViewTree t = build([a] {
            for (int32_t kind : {0, 1, 3}) {
                open_stack(kind, 0, a);
                end();
            }
        });
        ASSERT_EQ(t.root.children.size(), 3u);
        EXPECT_EQ(std::get<StackPayload>(t.root.children[0].payload).cross_alignment, vstack[a]);
        EXPECT_EQ(std::get<StackPayload>(t.root.children[1].payload).cross_alignment, hstack[a]);
        EXPECT_EQ(std::get<StackPayload>(t.root.children[2].payload).cross_alignment, vstack[a]);
    }
}

// A list that declares only some rows: the places it skips keep the ids of the
// rows after them, and the focus tells it which row to keep.
TEST(ViewBuiltins, SkippedPlacesKeepTheRowsIds)
{
    const auto row = [](int64_t i) {
        open_stack(1, 0.0, 0);
        Text(Str("row " + std::to_string(i)));
        end();
        tag(&i, descriptor_of<int64_t>());
    };
    const ViewNode all = only_child([&] {
        open_stack(0, 0.0, 0);
        for (int64_t i = 0; i < 10; ++i)
            row(i);
        end();
    });
    // Rows 6 and 7 after a stand-in in place 0 and places 1 to 5 skipped; the
    // counts that skip nothing change nothing.
    const ViewNode some = only_child([&] {
        open_stack(0, 0.0, 0);
        Spacer();
        skip_views(0);
        skip_views(-3);
        skip_views(5);
        row(6);
        row(7);
        end();
    });
    ASSERT_EQ(some.children.size(), 3u);
    EXPECT_EQ(some.children[1].id, all.children.at(6).id);
    EXPECT_EQ(some.children[2].id, all.children.at(7).id);
    EXPECT_EQ(some.children[1].children.at(0).id, all.children.at(6).children.at(0).id);
    skip_views(4);  // outside a build: nothing to skip, and nothing breaks

    // The focus on row 7's text, as the tree had it: found from the list it
    // is in, not from another container, nor without a path.
    FocusPath path;
    for (const ViewNode* n : {&all, &all.children.at(7), &all.children.at(7).children.at(0)})
        path.push_back(
            {n->id, n == &all.children.at(7) ? std::optional<int64_t>(7) : std::nullopt});
    std::optional<int64_t> in_list, elsewhere, without;
    build_view_tree(make_closure<void()>([&] {
                        open_stack(0, 0.0, 0);
                        in_list = focused_child_tag();
                        end();
                        open_stack(0, 0.0, 0);
                        elsewhere = focused_child_tag();
                        end();
                    }),
                    {FocusPath{{1, std::nullopt}, path[0], path[1], path[2]}});
    build([&] {
        open_stack(0, 0.0, 0);
        without = focused_child_tag();
        end();
    });
    EXPECT_EQ(in_list, 7);
    EXPECT_EQ(elsewhere, std::nullopt);
    EXPECT_EQ(without, std::nullopt);
    EXPECT_EQ(focused_child_tag(), std::nullopt);
}

// Outside a build every builtin declares nothing, answers false and lets go of
// what it was given; View still answers a state.
TEST(ViewBuiltins, OutsideABuildNothingIsKept)
{
    ASSERT_EQ(active_view_builder(), nullptr);
    int calls = 0;
    bool flag = true;
    double number = 0;
    Str text("kept by the caller");
    const Closure<void()> action = make_closure<void()>([&calls] { ++calls; });
    const FlagBinding binding = make_closure<bool*()>([&flag] { return &flag; });
    const NumberBinding number_binding = make_closure<double*()>([&number] { return &number; });
    const TextBinding text_binding = make_closure<Str*()>([&text] { return &text; });
    const SelectionBinding selection = make_closure<void*()>([&number] { return &number; });
    const Closure<void(double, double)> draw =
        make_closure<void(double, double)>([&calls](double, double) { ++calls; });

    open_stack(0, 8, 1);
    Picker(selection);
    Menu(text);
    end();
    Text(text);
    Button(text, action);
    TextField(text, text_binding);
    Toggle(text, binding);
    Slider(number_binding, 0, 1, 0, action);
    Spacer();
    Divider();
    Icon(3);
    Svg(text);
    Canvas(draw, false, 0);
    MenuItem(text, text, false, action);
    MenuDivider();
    MenuList(0);
    end_menu_list(0);
    EXPECT_FALSE(Popover(binding, 0));
    EXPECT_FALSE(Window(text, binding, 400, 380));
    end_popover();
    end_window();

    bool is_new = false;
    auto* state = static_cast<int64_t*>(View(1, descriptor_of<int64_t>(), 5, is_new));
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(is_new);
    clear_view_states();

    EXPECT_EQ(holders(action), 1);
    EXPECT_EQ(holders(binding), 1);
    EXPECT_EQ(holders(number_binding), 1);
    EXPECT_EQ(holders(text_binding), 1);
    EXPECT_EQ(holders(selection), 1);
    EXPECT_EQ(holders(draw), 1);
    EXPECT_EQ(text.raw()->h.count, 1);
    EXPECT_EQ(calls, 0);
}

// What a built tree holds goes back to the caller when the tree is dropped.
TEST(ViewBuiltins, ATreeLetsGoOfItsClosuresWhenDropped)
{
    bool flag = true;
    const Closure<void()> action = make_closure<void()>([&flag] { flag = !flag; });
    const FlagBinding binding = make_closure<bool*()>([&flag] { return &flag; });
    {
        const ViewTree t = build([&] {
            Button(Str("Run"), action);
            if (Popover(binding, 1)) {
                MenuItem(Str("a"), Str(""), false, action);
                end_popover();
            }
            if (Window(Str("w"), binding, 10, 10))
                end_window();
        });
        EXPECT_EQ(holders(action), 3);
        EXPECT_EQ(holders(binding), 3);
    }
    EXPECT_EQ(holders(action), 1);
    EXPECT_EQ(holders(binding), 1);
}

// The slots start empty in a new process; the first Svg fills the SVG slots, the
// first Icon or MenuItem the icon lookup too. Each case runs in a process of
// its own, so no earlier test has filled them.
TEST(ViewBuiltinsDeathTest, FirstSvgIconOrMenuItemRegistersTheServices)
{
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='12'/>";
    auto fail = [](const char* why) {
        std::fprintf(stderr, "%s\n", why);
        std::fflush(stderr);
        std::_Exit(1);
    };
    EXPECT_EXIT(
        {
            if (svg_size(svg) || svg_picture(svg, 0xFF000000) || lookup_icon("check"))
                fail("a slot was filled before any call");
            Svg(Str("<svg/>"));  // outside a build: still the first call
            const std::optional<Size> size = svg_size(svg);
            if (!size || size->width != 30 || size->height != 12 || !svg_picture(svg, 0))
                fail("Svg did not fill the SVG slots");
            if (lookup_icon("check"))
                fail("Svg filled the icon lookup");
            if (install_svg_size_service([](std::string_view) { return std::optional<Size>(); }))
                fail("a second service replaced the first");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    for (const auto& first : std::vector<std::function<void()>>{
             [] { Icon(10); }, [] { MenuItem(Str("a"), Str(""), false, {}); }}) {
        EXPECT_EXIT(
            {
                first();
                if (lookup_icon("check") != icon_set()[10].svg || !svg_size(svg))
                    fail("the services were not registered");
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST(ViewBuiltinsDeathTest, AnIconNameNoIconHasNamesTheCaller)
{
    // Names are matched byte for byte: the table says "chevronDown".
    EXPECT_EXIT(icon_index("chevron-down"), testing::ExitedWithCode(101),
                "^error: no built-in icon is named chevron-down\n --> .*view_builtins_test\\.cpp:");
    EXPECT_EXIT(build([] { Icon("Warning"); }), testing::ExitedWithCode(101),
                "^error: no built-in icon is named Warning\n --> .*view_builtins_test\\.cpp:");
}

TEST(ViewBuiltinsDeathTest, UnbalancedEndNamesTheCaller)
{
    EXPECT_EXIT(build([] { end(); }), testing::ExitedWithCode(101),
                "^error: no open view\n --> .*view_builtins_test\\.cpp:");
    EXPECT_EXIT(build([] { end_window(); }), testing::ExitedWithCode(101),
                "^error: no open view\n --> .*view_builtins_test\\.cpp:");
}

}  // namespace
}  // namespace quorin
