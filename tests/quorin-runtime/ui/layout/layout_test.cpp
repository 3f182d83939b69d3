// Layout over trees declared through the builtins, with the fake shaper: every
// character 8 px wide and every line 20 px high, so that the figures are exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/view/markdown_layout.h"
#include "quorin-runtime/ui/view/view_builder.h"
#include "tests/quorin-runtime/ui/builtins/builtins_test_support.h"

namespace quorin {

// Found by argument-dependent lookup when a comparison fails.
void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

// Gives failing comparisons of Size values a readable "(width, height)" in place of raw bytes, as
// the Rect overload above does.
void PrintTo(const Size& s, std::ostream* os)
{
    *os << "(" << s.width << ", " << s.height << ")";
}

namespace {

// A window side equal to inf means the side is unbounded; lay_out tests for exactly this value.
constexpr double inf = std::numeric_limits<double>::infinity();
// Every figure in the cases rests on these two numbers: a text of n characters is 8n wide and each
// line is 20 high, so "abcd" is 32 x 20.
const FakeShaper shaper{.advance = 8.0, .line_height = 20.0};

using testing_support::build;

// Lays the root out in a window; on an unbounded side the root is placed at its
// measured size.
void lay_out(LayoutContext& lc, ViewNode& root, Size window)
{
    // Measuring must come first: the placement below reads root.measured_size for any unbounded
    // side, and that value is only set by measure_view.
    measure_view(lc, root, window.width, window.height, TextStyle{});
    place_view(lc, root,
               {0.0, 0.0, window.width == inf ? root.measured_size.width : window.width,
                window.height == inf ? root.measured_size.height : window.height});
}

// Walks the whole tree and gives every Scroll node the same offset, keyed by its id; other kinds
// only recurse into their children.
void store_scroll_offsets(const ViewNode& node, double offset, ScrollOffsets& offsets)
{
    if (node.kind == ViewKind::scroll)
        offsets[node.id] = offset;
    for (const ViewNode& child : node.children)
        store_scroll_offsets(child, offset, offsets);
}

// The field's binding is a captureless lambda that must return a reference that outlives build, so
// the text lives in a function-local static that every case shares. A test that needs it empty
// sets it first.
Str& field_text()
{
    static Str text;
    return text;
}

// Static for the same reason as field_text: the Picker's captureless binding returns a reference
// to it after build has returned.
int32_t& picker_choice()
{
    static int32_t choice = 0;
    return choice;
}

// 192 px fits a width of 200 but not 180, which is 200 less 10 + 10 of padding. This is why the
// padded case wraps and the unbounded HStack case does not.
const char* const long_sentence = "aaaa bbbb cccc dddd eeee";  // 24 characters, 192 px

// The value is static so that the binding's reference stays valid. Two cases declare this same
// view in windows of 1000 and 10: it measures 160 and 60 wide, and 22 high in both.
void slider()
{
    static double value = 0.5;
    Slider([]() -> double& { return value; }, 0, 1, 0);
}

// 316 px of content (three texts of 100 and two gaps) in a Scroll 150 high.
void scroll_of_three_texts()
{
    // Kind 3 is the Scroll, as the cases that use it show. Its content is checked at 316: three
    // children of 100 and two gaps of 8, although the spacing passed here is 0.
    open_stack(3, 0, 1);
    for (const char* t : {"a", "b", "c"}) {
        Text(Str(t));
        frame({.height = 100.0});
    }
    end();
    // A modifier after end() applies to the closed stack. The Scroll is 150 high, centred at (400
    // − 150) / 2 = 125. Its excess is 316 − 150 = 166, so an offset of 1000 is clamped to 166. The
    // children then start at −166, −166 + 108 = −58 and 50. A negative offset counts as 0, which
    // puts them at 0, 108 and 216.
    frame({.height = 150.0});
}

// The path picks one node: {0, 1} is the second child of the root's first child. Both `at` and
// `measured` are checked only when set. `at` is compared after taking off the parent's content
// origin, while `measured` is compared as it is.
struct Expect {
    std::vector<size_t> path;  // child indices from the root
    std::optional<Rect> at;    // bounds, from the parent's content origin
    std::optional<Size> measured = {};
};

// declare is a plain function pointer, so every case's lambda must be captureless. scroll_offset,
// when set, goes into the offsets before layout. check, when set, runs after the expects with the
// same context and root.
struct Case {
    const char* what;
    void (*declare)();
    Size window;
    std::vector<Expect> expects;
    std::optional<double> scroll_offset = {};  // stored for every Scroll
    void (*check)(LayoutContext&, ViewNode& root) = nullptr;
};

TEST(Layout, MeasuresAndPlacesByKind)
{
    FakeShaperScope fake(shaper);
    const Case cases[] = {
        {"a VStack framed 300 high centres three texts 20 high",
         [] {
             open_stack(0, 0, 1);
             Text(Str("a"));
             Text(Str("b"));
             Text(Str("c"));
             end();
             // The frame makes the VStack 300 high in a 400 window, so it sits at y = 50 and x =
             // (400 − 8) / 2 = 196. Its three texts take 60 px, and alignment 1 centres them from
             // (300 − 60) / 2 = 120.
             frame({.height = 300.0});
         },
         {400, 400},
         {{{0}, Rect{196, 50, 8, 300}},
          {{0, 0}, Rect{0, 120, 8, 20}},
          {{0, 1}, Rect{0, 140, 8, 20}},
          {{0, 2}, Rect{0, 160, 8, 20}}}},
        {"a Spacer after the texts takes the rest and moves them to the top",
         [] {
             open_stack(0, 0, 1);
             Text(Str("a"));
             Text(Str("b"));
             Text(Str("c"));
             // The Spacer takes the 300 − 60 = 240 left over, from y 60. It is 0 wide, so centring
             // it across the 8 px stack gives x 4.
             Spacer();
             end();
             frame({.height = 300.0});
         },
         {400, 400},
         {{{0, 0}, Rect{0, 0, 8, 20}},
          {{0, 1}, Rect{0, 20, 8, 20}},
          {{0, 2}, Rect{0, 40, 8, 20}},
          {{0, 3}, Rect{4, 60, 0, 240}}}},
        {"two Spacers around a text in an HStack 300 wide share (300 - 32 - 2 x 10) / 2",
         [] {
             // Kind 1 is the HStack with 10 px between children. Each Spacer gets (300 − 32 − 20)
             // / 2 = 124. The text then starts at 124 + 10 = 134 and the second Spacer at 134 + 32
             // + 10 = 176. The Spacers are 0 high, centred at 10 in the 20 px row.
             open_stack(1, 10, 1);
             Spacer();
             Text(Str("abcd"));
             Spacer();
             end();
             frame({.width = 300.0});
         },
         {400, 400},
         {{{0, 0}, Rect{0, 10, 124, 0}},
          {{0, 1}, Rect{134, 0, 32, 20}},
          {{0, 2}, Rect{176, 10, 124, 0}}}},
        {"a Divider spans its VStack and is 1 high; the stack fills the width",
         [] {
             open_stack(0, 0, 1);
             // The stack fills the 400 width because of the Divider and is 20 + 1 = 21 high,
             // centred at (400 − 21) / 2 = 189.5. The 80 px text is centred at (400 − 80) / 2 =
             // 160.
             Text(Str("abcdefghij"));
             Divider();
             end();
         },
         {400, 400},
         {{{0}, Rect{0, 189.5, 400, 21}},
          {{0, 0}, Rect{160, 0, 80, 20}},
          {{0, 1}, Rect{0, 20, 400, 1}}}},
        {"a Divider in a ZStack is 1 x 1 plus its padding",
         [] {
             open_stack(2, 0, 1);
             Divider();
             // From 1 x 1 to 9 x 7: the second and fourth arguments (3 + 5) add to the width, and
             // the first and third (2 + 4) add to the height.
             padding(2, 3, 4, 5);
             end();
         },
         {400, 400},
         {{{0, 0}, Rect{0, 0, 9, 7}, Size{9, 7}}}},
        {"a ZStack puts its children at its alignment (bottom-trailing)",
         [] {
             // With alignment 8 the 8 x 20 "b" sits in the 100 x 50 frame at x 100 − 8 = 92 and y
             // 50 − 20 = 30.
             open_stack(2, 0, 8);
             Text(Str("a"));
             frame({.width = 100.0, .height = 50.0});
             Text(Str("b"));
             end();
         },
         {400, 400},
         {{{0, 0}, Rect{0, 0, 100, 50}}, {{0, 1}, Rect{92, 30, 8, 20}}}},
        {"a VStack aligned trailing puts narrower children at its end",
         [] {
             // Alignment 2 ends each row at the stack's width of 32, so "a" starts at 32 − 8 = 24.
             open_stack(0, 0, 2);
             Text(Str("abcd"));
             Text(Str("a"));
             end();
         },
         {400, 400},
         {{{0, 0}, Rect{0, 0, 32, 20}}, {{0, 1}, Rect{24, 20, 8, 20}}}},
        {"a maximum width of +infinity in a VStack offered 400 takes 400, and so does the stack",
         [] {
             open_stack(0, 0, 1);
             Text(Str("ab"));
             // An infinite maximum takes the whole 400 offered, and the stack follows. The 20 px
             // row is centred in the window at (400 − 20) / 2 = 190.
             frame({.max_width = inf});
             end();
         },
         {400, 400},
         {{{0}, Rect{0, 190, 400, 20}, Size{400, 20}},
          {{0, 0}, Rect{0, 0, 400, 20}, Size{400, 20}}}},
        {"a maximum width of 100 offered 300 measures 100 and is centred",
         [] {
             open_stack(0, 0, 1);
             Text(Str("ab"));
             // The text frame measures min(300, 100) = 100 and is centred in the 300 px stack at
             // (300 − 100) / 2 = 100.
             frame({.max_width = 100.0});
             end();
             frame({.width = 300.0});
         },
         {400, 400},
         {{{0, 0}, Rect{100, 0, 100, 20}, Size{100, 20}}}},
        {"a View puts 8 px between its children",
         [] {
             bool is_new = false;
             // Two 20 px texts and one 8 px gap give the 48 high measured below.
             View(7, nullptr, 0, is_new);
             Text(Str("a"));
             Text(Str("b"));
             end();
         },
         {400, 400},
         {{{0}, std::nullopt, Size{8, 48}},
          {{0, 0}, Rect{0, 0, 8, 20}},
          {{0, 1}, Rect{0, 28, 8, 20}}}},
        {"a Scroll applies an offset past the excess as the excess",
         scroll_of_three_texts,
         {400, 400},
         {{{0}, Rect{0, 125, 400, 150}},
          {{0, 0}, Rect{0, -166, 8, 100}},
          {{0, 1}, Rect{0, -58, 8, 100}},
          {{0, 2}, Rect{0, 50, 8, 100}}},
         1000.0,
         [](LayoutContext&, ViewNode& root) {
             // Three children of 100 and two gaps of 8.
             EXPECT_EQ(root.children[0].scroll_content_height, 316.0);
         }},
        {"a Scroll applies a negative offset as 0",
         scroll_of_three_texts,
         {400, 400},
         {{{0, 0}, Rect{0, 0, 8, 100}}, {{0, 2}, Rect{0, 216, 8, 100}}},
         -5.0},
        {"a long Text in a VStack 200 wide wraps at 200 less its padding",
         [] {
             open_stack(0, 0, 1);
             Text(Str(long_sentence));
             // Wrapping at 180 leaves "aaaa bbbb cccc dddd" on the first line, 152 px. With 20 of
             // padding that makes 172, centred in 200 at (200 − 172) / 2 = 14. Two lines of 20
             // make it 40 high.
             padding(0, 10, 0, 10);
             end();
             frame({.width = 200.0});
         },
         {400, 400},
         {{{0, 0}, Rect{14, 0, 172, 40}}},
         std::nullopt,
         [](LayoutContext&, ViewNode& root) {
             const TextLayout& text = *root.children[0].children[0].layout;
             ASSERT_EQ(text.lines.size(), 2u);  // 192 px fit 200 but not 180
             EXPECT_EQ(text.lines[1].start, 20u);
         }},
        {"a long Text in an HStack offered +infinity stays on one line",
         [] {
             // An HStack offered +infinity passes no wrap width, so all 24 characters stay on one
             // line at 192 x 20.
             open_stack(1, 0, 1);
             Text(Str(long_sentence));
             end();
         },
         {inf, 400},
         {{{0, 0}, Rect{0, 0, 192, 20}, Size{192, 20}}}},
        {"an Icon at font size 20 is round(20 x 1.15) square",
         [] {
             // round(20 x 1.15) = 23, and the square is centred in the window at (400 − 23) / 2 =
             // 188.5.
             Icon(0);
             font(20.0, std::nullopt);
         },
         {400, 400},
         {{{0}, Rect{188.5, 188.5, 23, 23}, Size{23, 23}}}},
        {"an Svg keeps its own size, scaled when a side is fixed; one that doesn't parse is 16 x "
         "16",
         [] {
             open_stack(0, 0, 1);
             // The first Svg keeps its 24 x 12. The second is framed 48 wide and keeps the 2:1
             // ratio, so it becomes 48 x 24.
             Svg(Str(R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="12"/>)"));
             Svg(Str(R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="12"/>)"));
             frame({.width = 48.0});
             Svg(Str("not a drawing"));
             end();
         },
         {400, 400},
         {{{0, 0}, std::nullopt, Size{24, 12}},
          {{0, 1}, std::nullopt, Size{48, 24}},
          {{0, 2}, std::nullopt, Size{16, 16}}}},
        {"a Slider offered 1000 measures 160 wide",
         slider,
         {1000, 400},
         {{{0}, std::nullopt, Size{160, 22}}}},
        {"a Slider offered 10 measures 60 wide",
         slider,
         {10, 400},
         {{{0}, std::nullopt, Size{60, 22}}}},
        {"a Picker of options 30 and 40 by 16 is 122 x 30 with segments from 2 px inside",
         [] {
             // With option frames of 30 and 40, the segments are 54 and 64 wide, each option plus
             // 24. 54 + 64 + 2 + 2 = 122. Each option is centred in its segment: 2 + (54 − 30) / 2
             // = 14 and 2 + 54 + (64 − 40) / 2 = 68, with y at (30 − 16) / 2 = 7.
             Picker([]() -> int32_t& { return picker_choice(); });
             Text(Str("a"));
             frame({.width = 30.0, .height = 16.0});
             tag(int32_t{0});
             Text(Str("b"));
             frame({.width = 40.0, .height = 16.0});
             tag(int32_t{1});
             end();
         },
         {400, 400},
         {{{0}, Rect{139, 185, 122, 30}, Size{122, 30}},
          {{0, 0}, Rect{14, 7, 30, 16}},
          {{0, 1}, Rect{68, 7, 40, 16}}},
         std::nullopt,
         [](LayoutContext&, ViewNode& root) {
             // Segments are in window coordinates, unlike the expects above. 141 = 139 + 2, 195 =
             // 141 + 54, and the height is 26 = 30 − 2 − 2.
             const ViewNode& picker = root.children[0];
             ASSERT_EQ(picker.segments.size(), 2u);
             EXPECT_EQ(picker.segments[0], (Rect{141, 187, 54, 26}));
             EXPECT_EQ(picker.segments[1], (Rect{195, 187, 64, 26}));
         }},
        {"a Canvas in a Scroll is 150 high and as wide as the scroll",
         [] {
             // Within the Scroll the Canvas takes the full 400 width and a height of 150.
             open_stack(3, 0, 1);
             Canvas([](double, double) {});
             end();
         },
         {400, 400},
         {{{0, 0}, Rect{0, 0, 400, 150}, Size{400, 150}}}},
        {"a Canvas in an HStack offered +infinity is offered 0 and is 0 wide",
         [] {
             // Offered +infinity along the HStack, the Canvas gets 0, so the stack is only the 16
             // px of "ab" wide. Both take the window's 400 as their height.
             open_stack(1, 0, 1);
             Canvas([](double, double) {});
             Text(Str("ab"));
             end();
         },
         {inf, 400},
         {{{0}, std::nullopt, Size{16, 400}}, {{0, 0}, std::nullopt, Size{0, 400}}}},
        {"an empty TextField with a short label offered 500 is 120 wide plus padding",
         [] {
             // The label "Name" lays out 4 x 8 = 32 wide. The empty field measures 120 plus 5 + 5
             // of padding, which gives 130. Offered only 40, it still measures 60.
             TextField(Str("Name"), []() -> Str& { return field_text(); });
             padding(0, 5, 0, 5);
         },
         {500, 400},
         {{{0}, std::nullopt, Size{130, 32}}},
         std::nullopt,
         [](LayoutContext&, ViewNode& root) {
             const ViewNode& field = root.children[0];
             EXPECT_TRUE(field.text_empty);
             EXPECT_EQ(field.label_layout->width, 32.0);
         }},
        {"an empty TextField offered 40 is 60 wide",
         [] { TextField(Str("Name"), []() -> Str& { return field_text(); }); },
         {40, 400},
         {{{0}, std::nullopt, Size{60, 32}}}},
        {"a Button, a Toggle and a Toggle without a label",
         [] {
             open_stack(0, 0, 1);
             // A Button labelled "ab" (16 px) measures 44 x 32. A Toggle with the same label
             // measures 62 x 22, and one with no label measures 38 x 22, so the label adds 24.
             Button(Str("ab"), [] {});
             Toggle(Str("ab"), []() -> bool& {
                 static bool on = false;
                 return on;
             });
             Toggle(Str(""), []() -> bool& {
                 static bool on = false;
                 return on;
             });
             end();
         },
         {400, 400},
         {{{0, 0}, std::nullopt, Size{44, 32}},
          {{0, 1}, std::nullopt, Size{62, 22}},
          {{0, 2}, std::nullopt, Size{38, 22}}}},
        {"menu kinds measure (0, 0)",
         [] {
             // Three root children follow: the item, the Menu (which holds the Save item) and the
             // divider, and each measures (0, 0).
             MenuItem(Str("Open"), Str("cmd+o"), false, [] {});
             Menu(Str("File"));
             MenuItem(Str("Save"), Str("cmd+s"), false, [] {});
             end();
             MenuDivider();
         },
         {400, 400},
         {{{0}, std::nullopt, Size{0, 0}},
          {{1}, std::nullopt, Size{0, 0}},
          {{2}, std::nullopt, Size{0, 0}}}},
        {"a popover holds its content 12 px inside",
         [] {
             Text(Str("anchor"));
             static bool shown = true;
             // Popover returns true while `shown` is set. Only then is its content declared and
             // closed with end_popover. The popover becomes the root's second child.
             if (Popover([]() -> bool& { return shown; }, 0)) {
                 Text(Str("ab"));
                 end_popover();
             }
         },
         {400, 400},
         {},
         std::nullopt,
         [](LayoutContext& lc, ViewNode& root) {
             // The frame measures and places popovers itself.
             ASSERT_EQ(root.children.size(), 2u);
             ViewNode& popover = root.children[1];
             ASSERT_EQ(popover.kind, ViewKind::popover);
             // The 16 x 20 "ab" plus 12 on every side gives 40 x 44. Placed at (100, 50), the
             // content sits at (112, 62).
             EXPECT_EQ(measure_view(lc, popover, 280, 480, root.style), (Size{40, 44}));
             place_view(lc, popover, {100, 50, 40, 44});
             EXPECT_EQ(popover.children[0].bounds, (Rect{112, 62, 16, 20}));
         }},
    };
    // Each case gets its own tree, cache and offsets, so no layout state carries from one case to
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewTree tree = build([&c] { c.declare(); });
        TextFormatCache cache;
        ScrollOffsets offsets;
        // The offsets must be stored before lay_out, because layout reads them through
        // lc.scroll_offsets. The map outlives lc within this iteration.
        if (c.scroll_offset)
            store_scroll_offsets(tree.root, *c.scroll_offset, offsets);
        LayoutContext lc{.text = cache, .scroll_offsets = &offsets};
        lay_out(lc, tree.root, c.window);
        for (const Expect& e : c.expects) {
            const ViewNode* parent = nullptr;
            const ViewNode* node = &tree.root;
            // ASSERT_LT returns from the whole test on an index out of range, so later cases are
            // not run.
            for (size_t i : e.path) {
                ASSERT_LT(i, node->children.size());
                parent = node;
                node = &node->children[i];
            }
            if (e.at) {
                const Rect& b = node->bounds;
                // Node bounds are absolute. Subtracting the parent's content origin gives the
                // parent-relative rectangle that the expects are written in.
                EXPECT_EQ((Rect{b.x - parent->content_rect.x, b.y - parent->content_rect.y, b.width,
                                b.height}),
                          *e.at)
                    << "child " << e.path.back() << " of a " << view_kind_name(*parent);
            }
            if (e.measured) {
                EXPECT_EQ(node->measured_size, *e.measured)
                    << "child " << e.path.back() << " of a " << view_kind_name(*parent);
            }
        }
        if (c.check)
            c.check(lc, tree.root);
    }
}

// The splice replaces the composition's byte range only when the range is sound;
// otherwise the field shows its own text.
TEST(Layout, CompositionSplicesOnlyASoundRange)
{
    // The text is 6 bytes long: h at 0, é at 1 and 2, then l, l, o at 3 to 5. The composition
    // below is for view 5. Rows that target another view, reverse the range, reach past byte 6 or
    // cut é in half all show the text unchanged.
    const Str text("h\xC3\xA9llo");  // "héllo": é is bytes 1 and 2
    struct Row {
        const char* what;
        ViewId view;
        uint64_t start, end;
        const char* shown;
    };
    const Row rows[] = {
        {"a range inside the text", 5, 3, 5, "h\xC3\xA9[ab]o"},
        {"an empty range inserts", 5, 6, 6, "h\xC3\xA9llo[ab]"},
        {"the whole text", 5, 0, 6, "[ab]"},
        {"another field's composition", 6, 3, 5, "h\xC3\xA9llo"},
        {"start above end", 5, 4, 3, "h\xC3\xA9llo"},
        {"end past the text", 5, 3, 7, "h\xC3\xA9llo"},
        {"start inside a character", 5, 2, 4, "h\xC3\xA9llo"},
        {"end inside a character", 5, 0, 2, "h\xC3\xA9llo"},
    };
    TextFormatCache cache;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const LayoutContext lc{.text = cache,
                               .composition = Composition{Str("[ab]"), 5, r.start, r.end}};
        EXPECT_EQ(splice_composition(lc, r.view, text).view(), std::string_view(r.shown));
    }
    // With no composition at all, the text is returned as it is.
    const LayoutContext none{.text = cache};
    EXPECT_EQ(splice_composition(none, 5, text).view(), "h\xC3\xA9llo");
}

// A field measures what it shows: its text with the composition in place.
TEST(Layout, AFieldMeasuresItsComposition)
{
    FakeShaperScope fake(shaper);
    // The static is shared with MeasuresAndPlacesByKind, so it is reset here to make the bound
    // text empty.
    field_text() = Str("");
    ViewTree tree = build([] { TextField(Str("N"), []() -> Str& { return field_text(); }); });
    TextFormatCache cache;
    ViewNode& field = tree.root.children[0];
    // The composition targets the field by the id it got from build. An empty range at 0 inserts
    // all 20 characters.
    LayoutContext lc{.text = cache,
                     .composition = Composition{Str(std::string(20, 'x')), field.id, 0, 0}};
    measure_view(lc, tree.root, 500, 400, TextStyle{});
    // The bound text is empty, but what the field measures is the spliced text, so text_empty is
    // false. Its layout is 20 x 8 = 160 wide.
    EXPECT_FALSE(field.text_empty);
    EXPECT_EQ(field.layout->width, 160.0);
    EXPECT_EQ(field.measured_size, (Size{176, 32}));
}

// The hook's height is the text's bytes times the style size, plus a hundredth of the width, so
// the cases can be worked by hand. "# Title" at size 10 gives 70 + 480 / 100 = 74.8 unbounded, and
// 70 + 3 = 73 at width 300.
Box<MarkdownLayout> fake_markdown(TextFormatCache&, std::string_view text, std::string_view,
                                  double width, const TextStyle& style)
{
    MarkdownLayout m;
    m.height = double(text.size()) * style.size + width / 100.0;
    return Box<MarkdownLayout>(std::move(m));
}

// The markdown layout hook is set once for the process, so the case without it
// comes first, in the same test.
TEST(Layout, MarkdownIs480WideWhenUnboundedAndAsHighAsItsLayout)
{
    ViewTree tree = build([] {
        if (ViewBuilder* b = active_view_builder())
            add_leaf_view(*b, ViewKind::markdown,
                          MarkdownViewPayload{{}, Str("/guide"), Str("# Title")});
    });
    ViewNode& markdown = tree.root.children[0];
    // The size 10 that the fake hook multiplies by comes from this node's font_size, since
    // TextStyle{} is what is passed in.
    markdown.font_size = 10.0;
    TextFormatCache cache;
    LayoutContext lc{.text = cache};
    // Without a hook, an unbounded width measures 480 with a height of 0. The node still gets a
    // markdown_layout.
    EXPECT_EQ(measure_view(lc, markdown, inf, 400, TextStyle{}), (Size{480, 0}));
    ASSERT_TRUE(markdown.markdown_layout);

    // Installing returns true here; it is the first and only install in this process.
    ASSERT_TRUE(install_markdown_layout_hook(fake_markdown));
    // The fake's height is 7 bytes at size 10 plus a hundredth of the width.
    const Size unbounded = measure_view(lc, markdown, inf, 400, TextStyle{});
    EXPECT_EQ(unbounded.width, 480.0);
    EXPECT_DOUBLE_EQ(unbounded.height, 74.8);
    EXPECT_EQ(markdown.markdown_layout->height, unbounded.height);
    EXPECT_DOUBLE_EQ(measure_view(lc, markdown, 300, 400, TextStyle{}).height, 73.0);
}

// Flexibility is judged against the parent's axis.
TEST(Layout, FlexibilityDependsOnTheParentsAxis)
{
    ViewTree tree = build([] {
        Spacer();
        Divider();
        open_stack(0, 0, 1);
        end();
        open_stack(3, 0, 1);
        end();
        Text(Str("a"));
        frame({.max_height = 10.0});
        Text(Str("b"));
        frame({.height = 5.0, .max_height = 10.0});
    });
    // The children are, in order: Spacer, Divider, empty VStack, empty Scroll, a Text with a
    // maximum height, and a Text with both a fixed and a maximum height.
    const auto& c = tree.root.children;
    struct Row {
        const char* what;
        const ViewNode& node;
        Axis axis, parent;
        bool flexible;
    };
    const Row rows[] = {
        {"a spacer along a VStack", c[0], Axis::vertical, Axis::vertical, true},
        {"a spacer across a VStack", c[0], Axis::horizontal, Axis::vertical, false},
        {"a spacer in a ZStack", c[0], Axis::vertical, Axis::none, false},
        {"a divider across an HStack", c[1], Axis::vertical, Axis::horizontal, true},
        {"a divider along an HStack", c[1], Axis::horizontal, Axis::horizontal, false},
        {"a divider in a ZStack", c[1], Axis::horizontal, Axis::none, false},
        {"an empty VStack", c[2], Axis::vertical, Axis::none, false},
        {"an empty Scroll", c[3], Axis::vertical, Axis::vertical, false},
        {"a maximum height", c[4], Axis::vertical, Axis::horizontal, true},
        {"a maximum height, not on the other axis", c[4], Axis::horizontal, Axis::vertical, false},
        {"a fixed height wins over a maximum", c[5], Axis::vertical, Axis::none, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The arguments are the node, the axis asked about and the parent's axis; Axis::none
        // stands for a ZStack parent.
        EXPECT_EQ(is_flexible(r.node, r.axis, r.parent), r.flexible);
    }
}

}  // namespace
}  // namespace quorin
