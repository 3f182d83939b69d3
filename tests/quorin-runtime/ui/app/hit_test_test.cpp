// The hit walk over a hand-laid tree: edges, overlaps, children outside their
// parents, Pickers, Markdown links and the order of kinds and handlers.
#include "quorin-runtime/ui/app/hit_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/quorin-runtime/ui/app/hand_tree.h"

namespace quorin {
namespace {

using namespace hand_tree;

// Every comparison with NaN is false, so a NaN coordinate can fall inside no rect.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Ids of the views below.
enum : ViewId {
    // Distinct ids for the views that cases name. The Picker's option view uses 53 and has no name
    // here.
    tap_a = 10,
    button_b = 11,
    both_c = 20,
    parent_d = 30,
    outside_e = 31,
    holder_g = 50,
    tap_f = 51,
    picker_p = 52,
    markdown_m = 60,
    slider_s = 70,
    toggle_t = 71,
    field_f = 72,
};

WindowState hit_window()
{
    WindowState w;
    // The root has no handler, so a point that falls only inside the root answers none.
    ViewNode root = node(ViewKind::root, root_view_id, {0, 0, 400, 300});

    ViewNode& a = add(root, node(ViewKind::view, tap_a, {10, 10, 100, 50}));
    on_tap(a);
    // The button lies inside A. At (40, 30) its button kind wins over its own onPointer handler.
    on_pointer(add(a, node(ViewKind::button, button_b, {20, 20, 40, 20})));
    // Overlaps A's lower right corner and comes after it.
    ViewNode& c = add(root, node(ViewKind::view, both_c, {50, 40, 100, 50}));
    on_pointer(c);
    on_tap(c);

    ViewNode& d = add(root, node(ViewKind::view, parent_d, {200, 10, 50, 50}));
    on_tap(d);
    // E lies far outside D (x 200 to 250), yet the case at (305, 205) still hits it, so the walk
    // does not stop at a parent's bounds.
    on_pointer(add(d, node(ViewKind::view, outside_e, {300, 200, 20, 20})));

    // A Picker with a gap between its options, over a small tap view.
    ViewNode& g = add(root, node(ViewKind::view, holder_g, {200, 100, 200, 100}));
    on_pointer(g);
    // F covers x 260 to 280 and y 100 to 110, across the 270 to 280 gap between the options. It
    // comes before the Picker among g's children.
    on_tap(add(g, node(ViewKind::view, tap_f, {260, 100, 20, 10})));
    ViewNode& p = add(g, node(ViewKind::picker, picker_p, {200, 100, 150, 30}));
    // Options cover x 200 to 270 and 280 to 350, so x 290 falls in option 1 and x 275 falls in
    // neither.
    p.segments = {{200, 100, 70, 30}, {280, 100, 70, 30}};
    on_tap(add(p, node(ViewKind::view, 53, {200, 100, 70, 30})));

    ViewNode& m = add(root, node(ViewKind::markdown, markdown_m, {10, 150, 150, 100}));
    // The padding of 10 gives a content rect of (20, 160, 130, 80), which the link rects below are
    // placed against.
    set_padding(m, {.top = 10, .leading = 10, .bottom = 10, .trailing = 10});
    on_tap(m);
    MarkdownLayout links;
    // Link areas are offsets from the content rect. Link 0 covers (20 to 50, 160 to 170), so (25,
    // 165) hits it. Link 1's second rect covers (20 to 70, 180 to 190), so (25, 185) answers index
    // 1, the link's index and not the rect's.
    links.link_areas.push_back({{{0, 0, 30, 10}}, Str("one"), Str("a.md")});
    links.link_areas.push_back({{{40, 0, 30, 10}, {0, 20, 50, 10}}, Str("two"), Str("b.md")});
    m.markdown_layout = Box<MarkdownLayout>(std::move(links));

    // Only the slider has a handler. The toggle and the text field are hit by their kind alone.
    on_pointer(add(root, node(ViewKind::slider, slider_s, {10, 260, 100, 20})));
    add(root, node(ViewKind::toggle, toggle_t, {120, 260, 40, 20}));
    add(root, node(ViewKind::text_field, field_f, {170, 260, 100, 20}));
    w.root = std::move(root);
    return w;
}

TEST(HitTest, AnswersTheTopmostReactingView)
{
    struct Case {
        const char* what;
        double x, y;
        HitKind kind;
        ViewId view;
        uint64_t index;
    };
    // The button covers x 20 to 60 and y 20 to 40. So (20, 20) is inside it, while (60, 25) and
    // (30, 40) fall through to A. At (60, 45) A and C overlap, and C, the later sibling, wins.
    const Case cases[] = {
        {"left and top edges are inside", 20, 20, HitKind::button, button_b, 0},
        {"right edge is outside", 60, 25, HitKind::tap, tap_a, 0},
        {"bottom edge is outside", 30, 40, HitKind::tap, tap_a, 0},
        {"the kind beats onPointer", 40, 30, HitKind::button, button_b, 0},
        {"the later sibling wins", 60, 45, HitKind::pointer, both_c, 0},
        {"onPointer beats onTap", 140, 80, HitKind::pointer, both_c, 0},
        {"a child outside its parent", 305, 205, HitKind::pointer, outside_e, 0},
        {"the parent itself", 210, 20, HitKind::tap, parent_d, 0},
        {"a picker option", 290, 110, HitKind::picker_option, picker_p, 1},
        {"between options: earlier sibling", 275, 105, HitKind::tap, tap_f, 0},
        {"between options: then the parent", 275, 120, HitKind::pointer, holder_g, 0},
        {"a link", 25, 165, HitKind::link, markdown_m, 0},
        {"a link's second line", 25, 185, HitKind::link, markdown_m, 1},
        {"markdown outside its links", 100, 200, HitKind::tap, markdown_m, 0},
        {"a slider", 50, 270, HitKind::slider, slider_s, 0},
        {"a toggle", 130, 270, HitKind::toggle, toggle_t, 0},
        {"a text field", 200, 270, HitKind::text_field, field_f, 0},
        {"nothing reacts", 390, 290, HitKind::none, 0, 0},
        {"NaN x", nan, 20, HitKind::none, 0, 0},
        {"NaN y", 20, nan, HitKind::none, 0, 0},
    };
    const WindowState w = hit_window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HitResult r = hit_test(w, c.x, c.y);
        // Kinds are compared as ints, so a mismatch prints numbers.
        EXPECT_EQ(int(r.kind), int(c.kind));
        // The view and index are checked only when something is hit.
        if (c.kind != HitKind::none) {
            EXPECT_EQ(r.view, c.view);
            EXPECT_EQ(r.index, c.index);
        }
    }
}

TEST(HitTest, WindowWithoutTreeAnswersNone)
{
    // A default window has no root, so the hit walk and the id search both come back empty.
    const WindowState w;
    EXPECT_EQ(hit_test(w, 10, 10).kind, HitKind::none);
    EXPECT_EQ(find_window_view(w, root_view_id), nullptr);
}

TEST(HitTest, FindsViewsByIdInPreOrder)
{
    const WindowState w = hit_window();
    // The root itself is found, at the address of the tree the window holds.
    EXPECT_EQ(find_window_view(w, root_view_id), &*w.root);
    const ViewNode* e = find_window_view(w, outside_e);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->bounds.x, 300);
    EXPECT_EQ(find_window_view(w, 12345), nullptr);
    // A Picker's option views are found too, though hits never reach them.
    EXPECT_NE(find_window_view(w, 53), nullptr);
}

}  // namespace
}  // namespace quorin
