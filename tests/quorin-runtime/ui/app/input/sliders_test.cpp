// A Slider's value from the pointer and from arrow steps, on hand-laid Sliders
// bound to a value of the test's own.
#include "quorin-runtime/ui/app/input/sliders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/quorin-runtime/ui/app/hand_tree.h"

namespace quorin {
namespace {

using namespace hand_tree;

constexpr ViewId slider_id = 40;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct Fixture {
    HostState host;
    double value = 0.0;
    int changes = 0;

    // A Slider at x 10 whose track (content width − 18) is 200 px long.
    explicit Fixture(double minimum, double maximum, double step, double width = 218,
                     ViewPadding padding = {})
    {
        ViewNode root = node(ViewKind::root, root_view_id, {0, 0, 400, 300});
        ViewNode& s = add(root, node(ViewKind::slider, slider_id, {10, 0, width, 20}));
        set_padding(s, padding);
        s.payload = SliderPayload{make_closure<double*()>([this] { return &value; }), minimum,
                                  maximum, step, make_closure<void()>([this] { ++changes; })};
        add(root, node(ViewKind::view, 41, {0, 100, 50, 50}));
        host.window->root = std::move(root);
        host.dirty = false;
    }
};

TEST(SliderValueAt, FollowsTheTrackAndTheStep)
{
    struct Case {
        const char* what;
        double minimum, maximum, step, x, value;
    };
    // The track's start is at x 19 (10 + half the thumb), its end at 219.
    const Case cases[] = {
        {"60 % with step 0.25", 0, 1, 0.25, 139, 0.5},
        {"a half step rounds away from the minimum", 0, 1, 0.25, 144, 0.75},
        {"before the start", 0, 1, 0.25, 0, 0},
        {"past the end", 0, 1, 0.25, 400, 1},
        {"no step", 0, 1, 0, 69, 0.25},
        {"rounded to 9 decimals", 0, 1, 0.1, 79, 0.3},
        {"a step that overshoots is clamped", 0, 1, 0.4, 219, 1},
        {"an offset range", -5, 5, 1, 119, 0},
        {"NaN x gives the minimum", 2, 3, 0, nan, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(c.minimum, c.maximum, c.step);
        f.value = 0.123;
        slider_value_at(f.host, slider_id, c.x);
        EXPECT_EQ(f.value, c.value);
        EXPECT_EQ(f.changes, 1);
        EXPECT_TRUE(f.host.dirty);
    }
}

TEST(SliderValueAt, RunsTheChangeClosureOnlyOnAChange)
{
    Fixture f(0, 1, 0.25);
    f.value = 0.5;
    slider_value_at(f.host, slider_id, 139);
    EXPECT_EQ(f.value, 0.5);
    EXPECT_EQ(f.changes, 0);
    EXPECT_TRUE(f.host.dirty);
    f.value = nan;  // NaN differs from everything
    slider_value_at(f.host, slider_id, 139);
    EXPECT_EQ(f.changes, 1);
}

TEST(SliderValueAt, ContentUnder19PxDividesBy1)
{
    // Content 15 wide: the track would be −3 long.
    Fixture f(0, 1, 0, 15);
    slider_value_at(f.host, slider_id, 10 + 9 + 0.5);
    EXPECT_EQ(f.value, 0.5);
    // Padding narrows the content: 238 − 10 − 10 leaves the 200 px track, from x 29.
    Fixture padded(0, 1, 0, 238, {.leading = 10, .trailing = 10});
    slider_value_at(padded.host, slider_id, 29 + 150);
    EXPECT_EQ(padded.value, 0.75);
}

TEST(StepSlider, StepsByTheStepOrATwentiethAndStopsAtTheBounds)
{
    Fixture f(0, 10, 0);
    f.value = 9.8;
    struct Step {
        double direction, value;
        int changes;
    };
    const Step steps[] = {{+1, 10, 1}, {+1, 10, 1}, {-1, 9.5, 2}, {-1, 9, 3}};
    for (const Step& s : steps) {
        EXPECT_TRUE(step_slider(f.host, slider_id, s.direction));
        EXPECT_EQ(f.value, s.value);
        EXPECT_EQ(f.changes, s.changes);
    }
    Fixture stepped(0, 1, 0.3);
    stepped.value = 0.05;  // off the grid, and it stays off it
    EXPECT_TRUE(step_slider(stepped.host, slider_id, +1));
    EXPECT_EQ(stepped.value, 0.35);
    stepped.value = 0;
    EXPECT_TRUE(step_slider(stepped.host, slider_id, -1));
    EXPECT_EQ(stepped.value, 0);
    EXPECT_EQ(stepped.changes, 1);
}

TEST(Sliders, OtherViewsAreLeftAlone)
{
    Fixture f(0, 1, 0);
    for (const ViewId id : {ViewId(41), ViewId(4242)}) {
        EXPECT_FALSE(step_slider(f.host, id, 1));
        slider_value_at(f.host, id, 100);
    }
    EXPECT_EQ(f.value, 0);
    EXPECT_FALSE(f.host.dirty);
}

}  // namespace
}  // namespace quorin
