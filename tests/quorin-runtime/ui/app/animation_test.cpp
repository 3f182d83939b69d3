// View animations: knob slides on the virtual clock, the disabled store, a
// resize ending a slide, a Toggle leaving the tree and coming back, the scroll
// shift of a Scroll's children, and pruning by stamp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "quorin-runtime/ui/app/animation.h"
#include "quorin-runtime/ui/app/runtime_clock.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/view/view_builder.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"

namespace quorin {
namespace {

using testing_support::on_fresh_thread;

struct Settings {
    bool wrap = false;
    bool shown = true;  // whether the Toggle is declared
};

// A VStack holding a label and, while shown, the Toggle bound to `wrap`.
ViewTree declare(Settings& s)
{
    return build_view_tree(make_closure<void()>([&s] {
        open_stack(0, 8, 1);
        Text("Options"_s);
        if (s.shown)
            Toggle("Wrap lines"_s, [&s]() -> bool& { return s.wrap; });
        end();
    }));
}

const ViewNode& the_toggle(const ViewTree& tree)
{
    return tree.root.children.at(0).children.at(1);
}

constexpr Size window{800.0, 600.0};

// One frame as the frame runs it: a new tree, then the pass at `now`.
ViewTree frame_at(AnimationStore& store, Settings& s, double now, Size size = window)
{
    ViewTree tree = declare(s);
    set_virtual_time(now);
    run_animation_pass(store, tree.root, size, {});
    return tree;
}

// An enabled store whose first frame, at `first`, shows the Toggle off, and
// whose next frame, at `on`, shows it turned on: the slide starts there.
ViewId turn_on(AnimationStore& store, Settings& s, double first, double on)
{
    store.enabled = true;
    frame_at(store, s, first);
    s.wrap = true;
    return the_toggle(frame_at(store, s, on)).id;
}

TEST(ViewAnimations, WithAnimationsOffAToggleShowsItsNewPositionAtOnce)
{
    on_fresh_thread([] {
        AnimationStore store;
        EXPECT_FALSE(store.enabled);
        Settings s;
        frame_at(store, s, 0.0);
        s.wrap = true;
        const ViewTree tree = frame_at(store, s, 0.01);
        const ViewNode& toggle = the_toggle(tree);
        EXPECT_TRUE(store.views.empty());
        EXPECT_TRUE(store.knobs.empty());
        EXPECT_FALSE(store.animating);
        EXPECT_EQ(shown_knob_position(store, toggle), 1.0);
    });
}

TEST(ViewAnimations, ADisabledStoreIsEmptied)
{
    on_fresh_thread([] {
        AnimationStore store;
        store.enabled = true;
        Settings s;
        frame_at(store, s, 0.0);
        EXPECT_FALSE(store.views.empty());
        EXPECT_EQ(store.knobs.size(), 1u);
        store.enabled = false;
        frame_at(store, s, 0.1);
        EXPECT_TRUE(store.views.empty());
        EXPECT_TRUE(store.knobs.empty());
    });
}

TEST(ViewAnimations, AKnobSlidesForFifteenHundredthsOfASecond)
{
    on_fresh_thread([] {
        AnimationStore store;
        Settings s;
        const ViewId id = turn_on(store, s, 1.0, 1.3);
        EXPECT_EQ(store.knobs.at(id).current, 0.0);
        EXPECT_TRUE(store.animating);

        struct Case {
            const char* what;
            double now;
            double knob;
            bool animating;
        };
        const Case cases[] = {
            // (1.375 - 1.3) / 0.15 is 0.4999999999999997 in doubles; 4p³ is
            // within 1e-12 of 0.5.
            {"halfway", 1.375, 0.5, true},
            {"a third of the way", 1.35, 4.0 / 27.0, true},
            // 1.45 - 1.3 is a hair below 0.15 in doubles: the knob is at 1.0
            // within rounding, and one more frame finishes the slide.
            {"0.15 s after the start", 1.3 + 0.15, 1.0, true},
            {"past the end", 1.46, 1.0, false},
            {"long after", 2.0, 1.0, false},
        };
        for (const Case& t : cases) {
            SCOPED_TRACE(t.what);
            frame_at(store, s, t.now);
            EXPECT_NEAR(store.knobs.at(id).current, t.knob, 1e-12);
            EXPECT_EQ(store.animating, t.animating);
        }
    });
}

TEST(ViewAnimations, ATurnBackSlidesFromWhereTheKnobIs)
{
    on_fresh_thread([] {
        AnimationStore store;
        Settings s;
        const ViewId id = turn_on(store, s, 0.0, 1.0);
        // p = 0.8: 1 - (2 - 1.6)³ / 2 = 0.968.
        frame_at(store, s, 1.12);
        EXPECT_NEAR(store.knobs.at(id).current, 0.968, 1e-12);
        // Turned off again at p = 0.8: the slide back starts from there.
        s.wrap = false;
        frame_at(store, s, 1.12);
        EXPECT_NEAR(store.knobs.at(id).from, 0.968, 1e-12);
        frame_at(store, s, 1.12 + 0.075);
        EXPECT_NEAR(store.knobs.at(id).current, 0.968 * 0.5, 1e-9);
    });
}

TEST(ViewAnimations, AResizeEndsASlide)
{
    on_fresh_thread([] {
        AnimationStore store;
        Settings s;
        const ViewId id = turn_on(store, s, 0.0, 1.0);
        frame_at(store, s, 1.03);
        EXPECT_LT(store.knobs.at(id).current, 0.5);
        EXPECT_TRUE(store.animating);
        frame_at(store, s, 1.04, Size{801.0, 600.0});
        EXPECT_EQ(store.knobs.at(id).current, 1.0);
        EXPECT_FALSE(store.animating);
        EXPECT_EQ(store.last_size, (Size{801.0, 600.0}));
    });
}

TEST(ViewAnimations, AToggleThatComesBackStartsAtItsValueWithoutSliding)
{
    on_fresh_thread([] {
        AnimationStore store;
        store.enabled = true;
        Settings s;
        s.wrap = true;
        const ViewId id = the_toggle(frame_at(store, s, 0.0)).id;
        EXPECT_EQ(store.knobs.at(id).current, 1.0);

        s.shown = false;
        frame_at(store, s, 1.0);
        EXPECT_FALSE(store.knobs.contains(id));
        EXPECT_FALSE(store.views.contains(id));

        s.wrap = false;
        s.shown = true;
        ViewTree back = frame_at(store, s, 1.01);
        ASSERT_EQ(the_toggle(back).id, id);
        for (const double now : {1.01, 1.085, 1.2}) {
            SCOPED_TRACE(now);
            frame_at(store, s, now);
            EXPECT_EQ(store.knobs.at(id).from, 0.0);
            EXPECT_EQ(store.knobs.at(id).current, 0.0);
        }
        EXPECT_FALSE(store.animating);
    });
}

TEST(ViewAnimations, AScrollShiftsItsChildrenByItsClampedOffset)
{
    // A Scroll 100 high with padding 10 and 5 and content 300 high: its content
    // overflows by 300 - 85 = 215. Inside it a stack holding a Text.
    auto tree = [] {
        ViewNode text;
        text.kind = ViewKind::text;
        text.id = 40;
        text.bounds = {20.0, 50.0, 60.0, 16.0};
        text.background = ViewFill{0xFF00FF00u, 3.0};
        ViewNode stack;
        stack.kind = ViewKind::vstack;
        stack.id = 30;
        stack.bounds = {10.0, 40.0, 80.0, 300.0};
        stack.children.push_back(std::move(text));
        ViewNode scroll;
        scroll.kind = ViewKind::scroll;
        scroll.id = 20;
        scroll.bounds = {0.0, 30.0, 100.0, 100.0};
        scroll.padding.top = 10.0;
        scroll.padding.bottom = 5.0;
        scroll.scroll_content_height = 300.0;
        scroll.children.push_back(std::move(stack));
        ViewNode root;
        root.kind = ViewKind::root;
        root.id = root_view_id;
        root.children.push_back(std::move(scroll));
        return root;
    }();
    struct Case {
        const char* what;
        std::optional<double> offset;
        double shift;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"no offset kept", std::nullopt, 0.0},
        {"within the overflow", 120.0, 120.0},
        {"past the overflow", 250.0, 215.0},
        {"negative", -5.0, 0.0},
        {"NaN", nan, 0.0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        on_fresh_thread([&] {
            set_virtual_time(0.0);
            AnimationStore store;
            store.enabled = true;
            ViewMap<double> offsets;
            if (t.offset)
                offsets[20] = *t.offset;
            run_animation_pass(store, tree, window, offsets);
            EXPECT_EQ(store.views.at(20).scroll_shift, 0.0) << "the Scroll itself";
            EXPECT_EQ(store.views.at(20).y, 30.0);
            const ViewAnimation& stack = store.views.at(30);
            EXPECT_EQ(stack.scroll_shift, t.shift);
            EXPECT_EQ(stack.y, 40.0 + t.shift);
            const ViewAnimation& text = store.views.at(40);
            EXPECT_EQ(text.scroll_shift, t.shift);
            EXPECT_EQ(text.y, 50.0 + t.shift);
            EXPECT_EQ(text.x, 20.0);
            EXPECT_EQ(text.width, 60.0);
            EXPECT_EQ(text.height, 16.0);
            EXPECT_EQ(text.opacity, 1.0);
            ASSERT_TRUE(text.background);
            EXPECT_EQ(text.background->colour, 0xFF00FF00u);
            EXPECT_EQ(text.background->radius, 3.0);
            EXPECT_FALSE(stack.background);
            EXPECT_EQ(text.stamp, store.frame_counter);
        });
    }
}

TEST(ViewAnimations, ViewsThatLeaveTheTreeLoseTheirEntries)
{
    on_fresh_thread([] {
        AnimationStore store;
        store.enabled = true;
        Settings s;
        ViewTree first = frame_at(store, s, 0.0);
        EXPECT_EQ(store.frame_counter, 1u);
        EXPECT_EQ(store.views.size(), 4u);  // root, stack, text, toggle
        s.shown = false;
        frame_at(store, s, 0.5);
        EXPECT_EQ(store.frame_counter, 2u);
        EXPECT_EQ(store.views.size(), 3u);
        EXPECT_FALSE(store.views.contains(the_toggle(first).id));
        for (const auto& [id, a] : store.views)
            EXPECT_EQ(a.stamp, 2u);
    });
}

}  // namespace
}  // namespace quorin
