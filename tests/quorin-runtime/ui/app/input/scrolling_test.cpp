// The wheel and the scroll bars over a hand-laid Scroll whose bars come from
// the painter's geometry: 200 × 200 with 10 px padding above and below, 540 px
// of content (largest offset 360), its vertical track at (191, 13, 6, 174) and
// a thumb 58 long.
#include "quorin-runtime/ui/app/input/scrolling.h"

#include <gtest/gtest.h>

#include <vector>

#include "quorin-runtime/ui/app/pointer_event.h"
#include "quorin-runtime/ui/controls/widget_geometry.h"
#include "tests/quorin-runtime/ui/app/hand_tree.h"

namespace quorin {
namespace {

using namespace hand_tree;

constexpr ViewId scroll_id = 20, pointer_id = 21, short_id = 30;

struct Fixture {
    HostState host;
    std::vector<PointerEvent> events;

    Fixture()
    {
        ViewNode root = node(ViewKind::root, root_view_id, {0, 0, 400, 300});
        ViewNode& s = add(root, node(ViewKind::scroll, scroll_id, {0, 0, 200, 200}));
        set_padding(s, {.top = 10, .bottom = 10});
        s.scroll_content_height = 540;
        ViewNode& p = add(s, node(ViewKind::view, pointer_id, {20, 20, 50, 50}));
        p.on_pointer = make_closure<void(const PointerEvent&)>(
            [this](const PointerEvent& e) { events.push_back(e); });
        // Content that fits.
        ViewNode& fits = add(root, node(ViewKind::scroll, short_id, {250, 0, 100, 100}));
        fits.scroll_content_height = 80;
        host.window->root = std::move(root);
        host.dirty = false;
    }

    double offset(ViewId id) { return host.window->caches.scroll_offsets[id]; }

    Rect thumb()
    {
        const ViewNode& s = host.window->root->children[0];
        return scrollbar_geometry(s, *host.window).vertical.thumb;
    }
};

TEST(ScrollByWheel, KeepsTheOffsetWithinTheContent)
{
    Fixture f;
    struct Step {
        ViewId view;
        double x, y, dy, offset;
    };
    const Step steps[] = {
        {short_id, 300, 50, 40, 0},       // content that fits stays at 0
        {scroll_id, 100, 150, 300, 300},  // (100, 150) is off the pointer view
        {scroll_id, 100, 150, 100, 360},  // stops at the largest offset
        {scroll_id, 100, 150, 1, 360},   {scroll_id, 100, 150, -50, 310},
        {scroll_id, 100, 150, -1000, 0},
    };
    for (const Step& s : steps) {
        scroll_by_wheel(f.host, s.x, s.y, 0, s.dy, {});
        EXPECT_EQ(f.offset(s.view), s.offset) << "dy " << s.dy;
    }
    EXPECT_FALSE(f.host.dirty);  // scrolling changes no tree
    EXPECT_TRUE(f.events.empty());
}

TEST(ScrollByWheel, APointerViewInsideAScrollTakesTheWheel)
{
    Fixture f;
    scroll_by_wheel(f.host, 30, 40, 2, 40, Modifiers{.alt = 1});
    ASSERT_EQ(f.events.size(), 1u);
    const PointerEvent& e = f.events[0];
    EXPECT_EQ(e.kind, uint32_t(PointerKind::wheel));
    EXPECT_EQ(e.dx, 2.0);
    EXPECT_EQ(e.dy, 40.0);
    EXPECT_EQ(e.button, 0);
    EXPECT_EQ(e.clicks, 0u);
    EXPECT_EQ(e.alt, 1);
    EXPECT_EQ(e.x, 10.0);
    EXPECT_EQ(f.offset(scroll_id), 0.0);
    EXPECT_TRUE(f.host.dirty);
    // Nothing under the point.
    scroll_by_wheel(f.host, 390, 290, 0, 40, {});
    EXPECT_EQ(f.events.size(), 1u);
}

TEST(ScrollBar, APressOnTheTrackCentresTheThumbOnThePointer)
{
    Fixture f;
    const auto hit = scrollbar_hit(f.host, 194, 150);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->view, scroll_id);
    EXPECT_EQ(hit->axis, ScrollAxis::vertical);
    EXPECT_EQ(hit->grab, 29.0);  // half the thumb
    drag_scrollbar(f.host, hit->view, hit->axis, hit->grab, 194, 150);
    EXPECT_DOUBLE_EQ(f.offset(scroll_id), 108.0 / 116.0 * 360.0);
    const Rect thumb = f.thumb();
    EXPECT_DOUBLE_EQ(thumb.y + thumb.height / 2.0, 150.0);
    // Dragging past the end of the track stops at the largest offset.
    drag_scrollbar(f.host, hit->view, hit->axis, hit->grab, 194, 900);
    EXPECT_EQ(f.offset(scroll_id), 360.0);
}

TEST(ScrollBar, APressOnTheThumbDoesNotMoveIt)
{
    Fixture f;
    f.host.window->caches.scroll_offsets[scroll_id] = 180.0;  // thumb at y 71
    const auto hit = scrollbar_hit(f.host, 194, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->grab, 29.0);
    drag_scrollbar(f.host, hit->view, hit->axis, hit->grab, 194, 100);
    EXPECT_EQ(f.offset(scroll_id), 180.0);
    EXPECT_EQ(f.thumb().y, 71.0);
    // Grabbed 3 px above the thumb, the grab lies outside it.
    const auto above = scrollbar_hit(f.host, 194, 68);
    ASSERT_TRUE(above);
    EXPECT_EQ(above->grab, -3.0);
}

TEST(ScrollBar, TheTrackTakesPresses3PxAroundIt)
{
    Fixture f;
    struct Case {
        double x, y;
        bool hit;
    };
    const Case cases[] = {
        {188, 100, true},  {187.9, 100, false}, {199.9, 100, true}, {194, 10, true},
        {194, 9.9, false}, {194, 189.9, true},  {194, 190, false},  {150, 100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrollbar_hit(f.host, c.x, c.y).has_value(), c.hit) << c.x << ", " << c.y;
    // A Scroll whose content fits shows no bar.
    EXPECT_FALSE(scrollbar_hit(f.host, 345, 50));
}

TEST(ScrollBar, DragOfAGoneViewOrAMissingBarDoesNothing)
{
    Fixture f;
    drag_scrollbar(f.host, 4242, ScrollAxis::vertical, 0, 194, 150);
    drag_scrollbar(f.host, short_id, ScrollAxis::vertical, 0, 345, 50);
    drag_scrollbar(f.host, scroll_id, ScrollAxis::horizontal, 0, 100, 100);
    EXPECT_TRUE(f.host.window->caches.scroll_offsets.empty());
    EXPECT_TRUE(f.host.window->caches.horizontal_offsets.empty());
    HostState empty;
    EXPECT_FALSE(scrollbar_hit(empty, 10, 10));
    scroll_by_wheel(empty, 10, 10, 0, 10, {});
}

}  // namespace
}  // namespace quorin
