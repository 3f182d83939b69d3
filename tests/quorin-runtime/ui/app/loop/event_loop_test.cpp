// The dispatch on the fake backend: wheel steps, the drawn menus' presses,
// theme and scale changes, the printing of events, keys, dropped files, the
// idle pass's wait and the wake-up of a worker's result, each in the main
// window and the two secondary ones where the case allows it.
#include "quorin-runtime/ui/app/loop/event_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "quorin-runtime/ui/app/host_requests.h"
#include "quorin-runtime/ui/app/loop/run_event_loop.h"
#include "quorin-runtime/ui/app/runtime_clock.h"
#include "quorin-runtime/ui/app/tasks/tasks.h"
#include "quorin-runtime/ui/app/timers.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"
#include "tests/quorin-runtime/ui/app/loop/loop_test_support.h"

namespace quorin {
namespace {

using loop_test::Desk;
using loop_test::main_system;

std::vector<PlatformWindowId> all_windows(const Desk& d)
{
    return {main_system, d.system_of("A"), d.system_of("B")};
}

TEST(EventLoop, WheelStepsBecomeLogicalPixels)
{
    struct Case {
        const char* what;
        double scale;
        WheelInput wheel;
        const char* dy;
    };
    const Case cases[] = {
        {"one line down", 1.0, {WheelUnit::lines, 0.0, 1.0}, "-40"},
        {"a line at any scale", 1.5, {WheelUnit::lines, 0.0, -0.5}, "20"},
        {"30 px at scale 1.5", 1.5, {WheelUnit::pixels, 0.0, 30.0}, "-20"},
        {"pixels at scale 1", 1.0, {WheelUnit::pixels, 0.0, 7.0}, "-7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::on_fresh_thread([&] {
            Desk d;
            d.fake.new_window_scale = c.scale;
            d.start();
            for (const PlatformWindowId w : all_windows(d)) {
                const std::string tag = d.tag_of(w);
                d.log.clear();
                d.move_to(w, "Pad " + tag);
                d.send(w, c.wheel);
                EXPECT_EQ(d.log, tag + " wheel 0 dy=" + c.dy + ";");
            }
        });
    }
}

// A right press on "One" opens its context menu and a right press on the row
// runs "Reset": the menus take both presses, which sync and redraw every
// window, and each release after them is swallowed before it reaches the
// backend or the views.
TEST(EventLoop, MenusSwallowAPressAndItsRelease)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        for (const PlatformWindowId w : all_windows(d)) {
            const std::string tag = d.tag_of(w);
            SCOPED_TRACE(tag);
            d.log.clear();
            d.move_to(w, "One " + tag);
            size_t before = d.call_count();
            d.button(w, MouseButton::right, true);
            ASSERT_TRUE(d.host.window->menus.open);
            EXPECT_EQ(loop_test::windows_redrawn(d.calls_since(before)), 3u);
            before = d.call_count();
            d.button(w, MouseButton::right, false);
            EXPECT_EQ(d.call_count(), before);

            ASSERT_FALSE(d.host.window->menus.panels.empty());
            const Rect row = d.host.window->menus.panels[0].rows.at(0).rect;
            d.move_to_point(w, {row.x + row.width / 2, row.y + row.height / 2});
            before = d.call_count();
            d.button(w, MouseButton::right, true);
            EXPECT_EQ(d.log, "reset " + tag + ";");
            EXPECT_FALSE(d.host.window->menus.open);
            EXPECT_EQ(loop_test::windows_redrawn(d.calls_since(before)), 3u);
            before = d.call_count();
            d.button(w, MouseButton::right, false);
            EXPECT_EQ(d.call_count(), before);
            EXPECT_EQ(d.log, "reset " + tag + ";");
        }
    });
}

TEST(EventLoop, SystemThemeCountsOnlyWhenFollowed)
{
    struct Case {
        int32_t appearance;
        WindowTheme system;
        bool dark_after;
        bool rebuilt;
    };
    const Case cases[] = {
        {0, WindowTheme::dark, true, true},
        {1, WindowTheme::dark, false, false},
        {2, WindowTheme::light, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appearance);
        testing_support::on_fresh_thread([&] {
            Desk d(c.appearance);
            d.start();
            for (const PlatformWindowId w : all_windows(d)) {
                const uint64_t builds = d.host.build_count;
                d.send(w, ThemeChanged{c.system});
                EXPECT_EQ(is_dark(), c.dark_after);
                EXPECT_EQ(d.host.build_count > builds, c.rebuilt && w == main_system);
            }
        });
    }
}

// A window whose scale changes while it is open (the desktop's text size is
// part of it): each window is laid out anew at its physical size over the new
// scale, its text at the sizes the views ask for, into a picture of its
// physical size, and the pointer reaches the views by their logical places.
TEST(EventLoop, AScaleChangeKeepsTheLayoutLogical)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        const auto pad_size = [&d] {
            const ViewNode& pad = d.host.window->root->children.at(0).children.at(0);
            const FakeLayoutSource* source = fake_layout_source(*pad.layout);
            return source ? source->style.size : 0.0;
        };
        for (const PlatformWindowId w : all_windows(d)) {
            const std::string tag = d.tag_of(w);
            SCOPED_TRACE(tag);
            FakeWindow& fw = d.fake.windows.at(w);
            fw.scale = 1.25;  // as at 120 dpi; the physical size stays 400 x 300
            const uint64_t asked = fw.redraw_requests;
            d.send(w, ScaleChanged{1.25});
            EXPECT_GT(fw.redraw_requests, asked);
            d.send(w, RedrawRequested{});
            EXPECT_EQ(d.host.window_size, (Size{320.0, 240.0}));
            EXPECT_EQ(pad_size(), 14.0);
            EXPECT_EQ(fw.picture_size, (PhysicalSize{400, 300}));
            d.log.clear();
            d.move_to(w, "Pad " + tag);
            d.button(w, MouseButton::left, true);
            d.button(w, MouseButton::left, false);
            EXPECT_EQ(d.log, tag + " down 0;" + tag + " up 0;");
        }
    });
}

TEST(EventLoop, DebugEventsPrintEveryEventButRedraws)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        const PlatformWindowId a = d.system_of("A");
        const WindowEvent key = KeyInput{NamedKey::none, "q", "Q", "Q\n", true, false};
        const WindowEvent drop = FileDropped{"/tmp/a \"b\".clivo"};

        ::setenv("QUORIN_DEBUG_EVENTS", "", 1);
        testing::internal::CaptureStderr();
        d.send(main_system, key);
        d.send(main_system, RedrawRequested{});
        d.send(a, drop);
        d.send(a, RedrawRequested{});
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, "event: " + debug_line(main_system, key) +
                               "\nevent: " + debug_line(a, drop) + "\n");
        EXPECT_NE(printed.find("text: "), std::string::npos) << printed;

        ::unsetenv("QUORIN_DEBUG_EVENTS");
        testing::internal::CaptureStderr();
        d.send(a, key);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    });
}

TEST(EventLoop, OnlyKeyPressesAreRouted)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        for (const PlatformWindowId w : all_windows(d)) {
            const std::string tag = d.tag_of(w);
            d.log.clear();
            d.move_to(w, "Pad " + tag);
            d.send(w, KeyInput{NamedKey::none, "q", "q", "q", false, false});
            d.send(w, KeyInput{NamedKey::escape, "", "", "", false, false});
            EXPECT_EQ(d.log, "");
            d.send(w, KeyInput{NamedKey::none, "q", "q", "q", true, false});
            EXPECT_EQ(d.log, "key " + tag + " q;");
        }
    });
}

// A key, a wheel step or a button hides a shown tooltip (with a redraw) and
// keeps it from showing until the pointer moves on; nothing to show stays so.
// The pointer leaving the window leaves nothing to show.
TEST(EventLoop, InputHidesTheTooltip)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        const WindowEvent inputs[] = {KeyInput{NamedKey::escape, "", "", "", false, false},
                                      WheelInput{WheelUnit::lines, 0.0, 0.0},
                                      ButtonInput{MouseButton::other, true}};
        for (const PlatformWindowId w : all_windows(d)) {
            d.move_to(w, "Name");
            for (const WindowEvent& input : inputs) {
                WindowState& state = *d.host.window;
                state.tooltip_phase = TooltipPhase::waiting;
                state.shown_tooltip = ShownTooltip{Str("tip"), {}, {}, {}};
                const uint64_t asked = d.fake.windows.at(w).redraw_requests;
                d.send(w, input);
                EXPECT_EQ(d.host.window->tooltip_phase, TooltipPhase::shown);
                EXPECT_FALSE(d.host.window->shown_tooltip);
                EXPECT_GT(d.fake.windows.at(w).redraw_requests, asked);
                d.host.window->tooltip_phase = TooltipPhase::none;
                d.send(w, input);
                EXPECT_EQ(d.host.window->tooltip_phase, TooltipPhase::none);
            }
            d.host.window->tooltip_phase = TooltipPhase::waiting;
            d.send(w, PointerLeft{});
            EXPECT_EQ(d.host.window->tooltip_phase, TooltipPhase::none);
        }
    });
}

TEST(EventLoop, DroppedFilesAreIgnored)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        for (const PlatformWindowId w : all_windows(d)) {
            const size_t before = d.call_count();
            d.send(w, FileDropped{"/tmp/slope.clivo"});
            EXPECT_TRUE(d.calls_since(before).empty()) << d.tag_of(w);
        }
        EXPECT_EQ(d.log, "");
        EXPECT_TRUE(d.host.pending_open_files.empty());
    });
}

// The wait after an idle pass: without limit, until the earliest timer, or
// until 0.6 s after the pointer came to rest on a view with a tooltip.
TEST(EventLoop, IdleWaitsForTheEarliestTimerOrTheTooltip)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        using std::chrono::duration;
        const auto wait_of = [&d] {
            EXPECT_TRUE(d.fake.control_flow.wait_until);
            return duration<double>(d.fake.control_flow.deadline - std::chrono::steady_clock::now())
                .count();
        };

        d.idle();
        EXPECT_FALSE(d.fake.control_flow.wait_until);
        EXPECT_EQ(d.fake.calls.back(), "set_control_flow wait");

        int fired = 0;
        start_timer(30.0, make_closure<bool()>([&fired] { return ++fired > 0; }));
        d.idle();
        EXPECT_NEAR(wait_of(), 30.0, 1.0);

        WindowState& w = *d.host.window;
        w.tooltip_phase = TooltipPhase::waiting;
        w.tooltip_since = clock_now();
        d.idle();
        EXPECT_NEAR(wait_of(), 0.6, 0.5);
        EXPECT_EQ(fired, 0);
    });
}

JsonRoot echo_later(JsonRoot argument, HandleId)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return argument;
}

// A worker's result wakes the waiting loop; its completion runs on the UI
// thread and quits, which ends the run normally.
TEST(EventLoop, WorkerResultWakesTheLoop)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.fake.wait_for_wake_ups = true;
        const std::thread::id ui = std::this_thread::get_id();
        std::thread::id ran_on;
        spawn_task(echo_later, JsonRoot{},
                   make_closure<void(HandleId, JsonRoot)>([&](HandleId, JsonRoot) {
                       ran_on = std::this_thread::get_id();
                       quit_app();
                   }));
        testing::internal::CaptureStderr();
        EXPECT_TRUE(run_event_loop(d.host, fake_platform(d.fake)));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(ran_on, ui);
        EXPECT_EQ(loop_test::calls_starting(d, "exit").size(), 1u);
        EXPECT_FALSE(has_pending_tasks());
    });
}

}  // namespace
}  // namespace quorin
