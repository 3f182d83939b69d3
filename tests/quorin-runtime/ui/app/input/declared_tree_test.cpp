// The wheel, the bar and a Slider over a tree declared through the builtins and
// laid out on the fake shaper, so that the offsets they move and the geometry
// the painter draws from agree.
#include <gtest/gtest.h>

#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/input/scrolling.h"
#include "quorin-runtime/ui/app/input/sliders.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/controls/widget_geometry.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {
namespace {

double slider_value = 0.0;

// A 400 × 300 window: a Scroll 200 high with 10 px padding around a 200 px
// Slider (step 0.1) and a text 800 high.
void lay_out(HostState& host)
{
    const FakeShaper shaper{.advance = 8.0, .line_height = 20.0};
    FakeShaperScope fake(shaper);
    ViewTree tree = build_view_tree(make_closure<void()>([] {
        open_stack(3, 0, 0);
        Slider([]() -> double& { return slider_value; }, 0, 1, 0.1);
        frame({.width = 200.0});
        Text(Str("long"));
        frame({.height = 800.0});
        end();
        frame({.height = 200.0});
        padding(10, 10, 10, 10);
    }));
    TextFormatCache cache;
    LayoutContext lc{.text = cache, .scroll_offsets = &host.window->caches.scroll_offsets};
    measure_view(lc, tree.root, 400, 300, TextStyle{});
    place_view(lc, tree.root, {0, 0, 400, 300});
    host.window->root = std::move(tree.root);
}

const ViewNode& first_of_kind(const ViewNode& n, ViewKind kind)
{
    if (n.kind == kind)
        return n;
    for (const ViewNode& child : n.children) {
        const ViewNode& found = first_of_kind(child, kind);
        if (found.kind == kind)
            return found;
    }
    return n;
}

TEST(DeclaredTree, WheelBarAndSliderAgreeWithThePainter)
{
    HostState host;
    lay_out(host);
    const ViewNode& scroll = first_of_kind(*host.window->root, ViewKind::scroll);
    const ViewNode& slider = first_of_kind(*host.window->root, ViewKind::slider);
    ASSERT_EQ(scroll.kind, ViewKind::scroll);
    ASSERT_EQ(slider.kind, ViewKind::slider);

    // The Slider under the pointer, 70 % along its track.
    const Rect b = slider.bounds;
    const double x = b.x + 9 + 0.7 * (b.width - 18);
    const double y = b.y + b.height / 2;
    const HitResult hit = hit_test(*host.window, x, y);
    ASSERT_EQ(hit.kind, HitKind::slider);
    slider_value_at(host, hit.view, x);
    EXPECT_EQ(slider_value, 0.7);

    // Scrolled past the end, the offset is the bar's largest, and the thumb sits
    // at the end of its track.
    const ViewId scroll_id = scroll.id;
    const Rect sb = scroll.bounds;
    scroll_by_wheel(host, sb.x + 50, sb.y + 150, 0, 5000, {});
    const ScrollBarGeometry g = scrollbar_geometry(scroll, *host.window);
    ASSERT_TRUE(g.vertical.present);
    const double end = host.window->caches.scroll_offsets[scroll_id];
    EXPECT_GT(end, 0.0);
    EXPECT_EQ(end, g.vertical.max_offset);
    EXPECT_EQ(g.vertical.thumb.y + g.vertical.thumb.height,
              g.vertical.track.y + g.vertical.track.height);

    // A press at the top of the track brings it back to the top.
    const auto bar = scrollbar_hit(host, g.vertical.track.x + 1, g.vertical.track.y);
    ASSERT_TRUE(bar);
    drag_scrollbar(host, bar->view, bar->axis, bar->grab, g.vertical.track.x + 1,
                   g.vertical.track.y);
    EXPECT_EQ(host.window->caches.scroll_offsets[scroll_id], 0.0);
}

}  // namespace
}  // namespace quorin
