// The frame over trees declared through the builtins and laid out on the fake
// shaper (every character 8 px wide, every line 20 px high): how often it
// rebuilds and runs passes, appearances and size reports, popover placement,
// and the quit request of a handler.
#include "quorin-runtime/ui/app/frame/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "quorin-runtime/ui/app/frame/window_paint.h"
#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/host_requests.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/canvas/canvas_view.h"
#include "quorin-runtime/ui/platform/nested_call.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"

namespace quorin {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// A host whose view function is the test's, in a 400 × 300 main window.
struct Stage {
    FakeShaperScope fake{{.advance = 8.0, .line_height = 20.0}};
    HostState host;

    template <class F> explicit Stage(F declare, Size window = {400.0, 300.0})
    {
        host.view_function = make_closure<void()>(std::move(declare));
        host.window_size = window;
    }
};

// The first node of the kind, depth first; null when there is none.
const ViewNode* find_kind(const ViewNode& node, ViewKind kind)
{
    if (node.kind == kind)
        return &node;
    for (const ViewNode& child : node.children)
        if (const ViewNode* found = find_kind(child, kind))
            return found;
    return nullptr;
}

TEST(Frame, AViewNewAtEveryRebuildStopsTheRebuildsAtEight)
{
    testing_support::on_fresh_thread([] {
        int builds = 0, appeared = 0;
        Stage s([&] {
            // One more text at each build: the last one, with the handler, has
            // a new place in the tree and so a new id.
            ++builds;
            for (int i = 0; i < builds; ++i)
                Text(Str("t"));
            onAppear([&] { ++appeared; });
        });
        const DisplayList first = paint_window(s.host, 1.0);
        EXPECT_EQ(builds, 8);
        EXPECT_EQ(appeared, 8);
        EXPECT_TRUE(s.host.dirty);
        // The eighth tree is laid out and painted.
        ASSERT_TRUE(s.host.window->root);
        EXPECT_EQ(s.host.window->root->children.size(), 8u);
        EXPECT_EQ(s.host.window->root->bounds.width, 400.0);
        EXPECT_GT(s.host.window->root->children.back().bounds.width, 0.0);
        EXPECT_FALSE(first.commands.empty());

        paint_window(s.host, 1.0);
        EXPECT_EQ(builds, 16);
        EXPECT_TRUE(s.host.dirty);
    });
}

TEST(Frame, AppearanceRunsOncePerAppearance)
{
    testing_support::on_fresh_thread([] {
        bool shown = true;
        int appeared = 0;
        Stage s([&] {
            Text(Str("always"));
            if (shown) {
                Text(Str("sometimes"));
                onAppear([&] { ++appeared; });
            }
        });
        run_frame(s.host);
        // The handler leaves the host dirty: the second rebuild sees the view
        // again and does not call it twice.
        EXPECT_EQ(appeared, 1);
        EXPECT_EQ(s.host.build_count, 2u);
        s.host.dirty = true;
        run_frame(s.host);
        EXPECT_EQ(appeared, 1);
        shown = false;
        s.host.dirty = true;
        run_frame(s.host);
        shown = true;
        s.host.dirty = true;
        run_frame(s.host);
        EXPECT_EQ(appeared, 2);
    });
}

// Inside a nested window-system call (a modal dialog, a clipboard read) the
// view function must not run: the process stops with one line. Outside it, the
// same frame runs.
TEST(FrameDeathTest, AFrameInsideANestedSystemCallAborts)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    auto frame_inside = [] {
        testing_support::on_fresh_thread([] {
            Stage s([] { Text(Str("view")); });
            s.host.dirty = true;
            const NestedSystemCall nested;
            run_frame(s.host);
        });
    };
    EXPECT_DEATH(frame_inside(),
                 "^fatal: the view function ran inside a nested window-system loop\n$");
    testing_support::on_fresh_thread([] {
        Stage s([] { Text(Str("view")); });
        {
            const NestedSystemCall nested;
        }
        run_frame(s.host);
        EXPECT_EQ(s.host.build_count, 1u);
    });
}

TEST(Frame, QuitFromAnAppearanceEndsTheRunWithinTheFrame)
{
    testing_support::on_fresh_thread([] {
        Stage s([] {
            Text(Str("bye"));
            onAppear([] { quit_app(); });
        });
        run_frame(s.host);
        EXPECT_TRUE(s.host.exit_requested);
    });
}

TEST(Frame, ASizeHandlerThatAlwaysChangesTheLayoutStopsAfterFourPasses)
{
    testing_support::on_fresh_thread([] {
        double width = 100.0;
        std::vector<double> told;
        Stage s([&] {
            Text(Str("grow"));
            frame({.width = width, .height = 20.0});
            onSizeChange([&](double w, double) {
                told.push_back(w);
                width += 10.0;
            });
        });
        run_frame(s.host);
        EXPECT_EQ(told, (std::vector<double>{100.0, 110.0, 120.0, 130.0}));
        EXPECT_EQ(s.host.build_count, 4u);
        EXPECT_TRUE(s.host.dirty);
    });
}

TEST(Frame, ASizeIsReportedOnlyWhenItChanges)
{
    testing_support::on_fresh_thread([] {
        double width = 100.0;
        std::vector<std::string> told;
        Stage s([&] {
            Text(Str("box"));
            frame({.width = width, .height = 30.0});
            padding(2.0, 3.0, 4.0, 5.0);
            onSizeChange([&](double w, double h) {
                told.push_back(std::to_string(int(w * 100)) + "x" + std::to_string(int(h)));
            });
        });
        run_frame(s.host);
        // The content size: the frame less the padding on each side.
        EXPECT_EQ(told, (std::vector<std::string>{"9200x24"}));
        s.host.dirty = true;
        run_frame(s.host);
        EXPECT_EQ(told.size(), 1u) << "rebuilt at the same size";
        width = 100.25;
        s.host.dirty = true;
        run_frame(s.host);
        EXPECT_EQ(told, (std::vector<std::string>{"9200x24", "9225x24"}));
    });
}

// A Scroll 100 high over 20 texts of 20 px with gaps of 8: 552 of content. It
// reports its offset as layout applied it and its visible height, when either
// changed; what its handler changes is declared within the same frame.
TEST(Frame, AScrollReportsItsOffsetWhenItChanges)
{
    testing_support::on_fresh_thread([] {
        std::vector<std::string> told;
        double shown = -1.0;
        Stage s([&] {
            open_stack(3, 0.0, 0);
            for (int i = 0; i < 20; ++i)
                Text(Str("t"));
            end();
            frame({.height = 100.0});
            onScroll([&](double offset, double visible) {
                told.push_back(std::to_string(int(offset)) + "/" + std::to_string(int(visible)));
                shown = offset;
            });
            Text(Str("at " + std::to_string(int(shown))));
        });
        run_frame(s.host);
        EXPECT_EQ(told, (std::vector<std::string>{"0/100"}));
        const ViewNode& scroll = *find_kind(*s.host.window->root, ViewKind::scroll);
        const ViewId id = scroll.id;
        EXPECT_EQ(s.host.window->root->children.at(1).kind, ViewKind::text);

        s.host.dirty = true;
        run_frame(s.host);
        EXPECT_EQ(told.size(), 1u) << "rebuilt where it was";
        s.host.window->caches.scroll_offsets[id] = 50.0;
        run_frame(s.host);
        s.host.window->caches.scroll_offsets[id] = 1e6;  // past the end: what layout applies
        run_frame(s.host);
        EXPECT_EQ(told, (std::vector<std::string>{"0/100", "50/100", "452/100"}));
        const TextPayload& text =
            std::get<TextPayload>(s.host.window->root->children.at(1).payload);
        EXPECT_EQ(text.text.view(), "at 452") << "declared anew in the same frame";
    });
}

TEST(Frame, ASizeThatStaysNotANumberIsReportedOnce)
{
    testing_support::on_fresh_thread([] {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        int told = 0;
        double last_width = 0.0;
        Stage s(
            [&] {
                Text(Str("wide"));
                frame({.max_width = inf, .max_height = inf});
                onSizeChange([&](double w, double) {
                    ++told;
                    last_width = w;
                });
            },
            {nan, 300.0});
        run_frame(s.host);
        ASSERT_EQ(told, 1);
        ASSERT_TRUE(std::isnan(last_width));
        s.host.dirty = true;
        run_frame(s.host);
        EXPECT_EQ(told, 1);
        s.host.window_size = {400.0, 300.0};
        run_frame(s.host);
        EXPECT_EQ(told, 2);
        EXPECT_EQ(last_width, 400.0);
    });
}

// A 100 × 20 anchor at the top or the bottom of a window, centred across it,
// with a popover of a 100-wide text of the given height.
struct PopoverCase {
    const char* what;
    bool anchor_at_bottom;
    int32_t placement;
    double content_height;
    Size window;
    // Where the popover goes, given its size (pw, ph) and the anchor's rectangle.
    double (*want_y)(double ph, Rect anchor, Size window);
};

TEST(Frame, PopoversSitBesideTheirAnchorAndStayInside)
{
    const PopoverCase cases[] = {
        {"below, near the bottom, fits above: flips",
         true,
         1,
         40.0,
         {400, 300},
         [](double ph, Rect a, Size) { return a.y - 6.0 - ph; }},
        {"below, fits on neither side: stays below, pushed up",
         true,
         1,
         270.0,
         {400, 300},
         [](double ph, Rect, Size w) { return std::max(w.height - ph - 4.0, 4.0); }},
        {"above, near the top, fits below: flips",
         false,
         0,
         40.0,
         {400, 300},
         [](double, Rect a, Size) { return a.y + a.height + 6.0; }},
        {"above, fits: stays above",
         true,
         0,
         40.0,
         {400, 300},
         [](double ph, Rect a, Size) { return a.y - 6.0 - ph; }},
    };
    for (const PopoverCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::on_fresh_thread([&c] {
            bool shown = true;
            Stage s(
                [&] {
                    open_stack(0, 0.0, 1);
                    if (c.anchor_at_bottom)
                        Spacer();
                    Text(Str("anchor"));
                    frame({.width = 100.0, .height = 20.0});
                    if (Popover([&]() -> bool& { return shown; }, c.placement)) {
                        Text(Str("inside"));
                        frame({.width = 100.0, .height = c.content_height});
                        end_popover();
                    }
                    if (!c.anchor_at_bottom)
                        Spacer();
                    end();
                    frame({.max_width = inf, .max_height = inf});
                },
                c.window);
            run_frame(s.host);
            const ViewNode& root = *s.host.window->root;
            const ViewNode* pop = find_kind(root, ViewKind::popover);
            ASSERT_NE(pop, nullptr);
            const ViewNode* anchor =
                find_view_by_id(root, std::get<PopoverPayload>(pop->payload).anchor);
            ASSERT_NE(anchor, nullptr);
            const Rect a = anchor->bounds;
            const Rect p = pop->bounds;
            EXPECT_GT(p.height, c.content_height);
            EXPECT_DOUBLE_EQ(p.y, c.want_y(p.height, a, c.window));
            EXPECT_DOUBLE_EQ(p.x, a.x + (a.width - p.width) * 0.5);
        });
    }
}

TEST(Frame, APopoverWithoutItsAnchorIsNotPlaced)
{
    testing_support::on_fresh_thread([] {
        bool shown = true;
        Stage s([&] {
            Text(Str("anchor"));
            if (Popover([&]() -> bool& { return shown; }, 1)) {
                Text(Str("inside"));
                end_popover();
            }
        });
        run_frame(s.host);
        const uint64_t builds = s.host.build_count;
        ViewNode& root = *s.host.window->root;
        ViewNode& pop = root.children.back();
        ASSERT_EQ(pop.kind, ViewKind::popover);
        EXPECT_GT(pop.bounds.height, 0.0);
        // The anchor leaves the tree without a rebuild; the next layout must
        // leave the popover where it is and its content unmeasured.
        std::get<PopoverPayload>(pop.payload).anchor = 0xdead;
        pop.bounds = Rect{-1.0, -1.0, 0.0, 0.0};
        pop.measured_size = Size{};
        s.host.dirty = false;
        run_frame(s.host);
        EXPECT_EQ(s.host.build_count, builds) << "no rebuild";
        EXPECT_EQ(pop.bounds.x, -1.0);
        EXPECT_EQ(pop.measured_size.width, 0.0);
    });
}

TEST(Frame, TextLayoutsAreKeptOnlyWhileTheyMatch)
{
    testing_support::on_fresh_thread([] {
        Stage s([] { Text(Str("kept")); });
        run_frame(s.host);
        const Box<TextLayout> first = s.host.window->root->children.at(0).layout;
        s.host.dirty = true;
        run_frame(s.host);
        EXPECT_EQ(&*s.host.window->root->children.at(0).layout, &*first) << "the same text again";
        // Another colour is another layout.
        set_dark(!is_dark());
        s.host.dirty = true;
        run_frame(s.host);
        const TextLayout& dark = *s.host.window->root->children.at(0).layout;
        EXPECT_NE(&dark, &*first);
        EXPECT_EQ(dark.colour, theme_colour(ThemeEntry::text));
    });
}

TEST(Frame, ARecordingGoesWithItsCanvas)
{
    testing_support::on_fresh_thread([] {
        bool with_canvas = true;
        Stage s([&] {
            Text(Str("above"));
            if (with_canvas) {
                Canvas([](double, double) {}, true, 7);
                frame({.width = 50.0, .height = 50.0});
            }
        });
        paint_window(s.host, 1.0);
        const ViewNode* canvas = find_kind(*s.host.window->root, ViewKind::canvas);
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(canvas_cache().entries.contains(canvas->id));
        with_canvas = false;
        s.host.dirty = true;
        run_frame(s.host);
        EXPECT_TRUE(canvas_cache().entries.empty());
    });
}

TEST(Frame, UpkeepAndOpenFiles)
{
    testing_support::on_fresh_thread([] {
        bool with_slider = true;
        double level = 0.5;
        std::string opened;
        Stage s([&] {
            Text(Str(opened.empty() ? "none" : opened));
            onOpenFile([&](const Str& path) { opened = path.std_string(); });
            if (with_slider)
                Slider([&]() -> double& { return level; }, 0.0, 1.0, 0.0);
        });
        run_frame(s.host);
        const ViewNode* slider = find_kind(*s.host.window->root, ViewKind::slider);
        ASSERT_NE(slider, nullptr);
        s.host.window->pressed_control = slider->id;

        // The control stays while its view does, and goes with it.
        s.host.dirty = true;
        run_frame(s.host);
        EXPECT_TRUE(s.host.window->pressed_control);
        with_slider = false;
        s.host.dirty = true;
        run_frame(s.host);
        EXPECT_FALSE(s.host.window->pressed_control);

        // A delivered file is rebuilt and laid out within the same frame.
        s.host.pending_open_files.push_back(Str("/tmp/dam.clv"));
        run_frame(s.host);
        EXPECT_EQ(opened, "/tmp/dam.clv");
        EXPECT_TRUE(s.host.pending_open_files.empty());
        EXPECT_FALSE(s.host.dirty);
        EXPECT_EQ(layout_text(*s.host.window->root->children.at(0).layout), "/tmp/dam.clv");
    });
}

TEST(Frame, ASecondWindowIsLaidOutAtItsOwnSizeAndTheCurrentOneStays)
{
    testing_support::on_fresh_thread([] {
        bool open = true;
        std::vector<std::string> sizes;
        Stage s([&] {
            Text(Str("main"));
            if (Window(
                    Str("Side"), [&]() -> bool& { return open; }, 200, 100)) {
                Text(Str("side"));
                frame({.max_width = inf, .max_height = inf});
                onSizeChange([&](double w, double h) {
                    sizes.push_back(std::to_string(int(w)) + "x" + std::to_string(int(h)));
                });
                end_window();
            }
        });
        run_frame(s.host);
        EXPECT_EQ(s.host.current_window, 0u);
        EXPECT_EQ(sizes, (std::vector<std::string>{"200x100"}));
        // Closed from its open binding: the window and its size entry go.
        open = false;
        s.host.dirty = true;
        run_frame(s.host);
        EXPECT_TRUE(s.host.other_windows.empty());
        EXPECT_TRUE(s.host.reported_sizes.empty());
    });
}

}  // namespace
}  // namespace quorin
