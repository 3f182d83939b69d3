// The script's wait: background work delivered with a frame after it, and the
// virtual clock moved over the timers due on the way.
#include "quorin-runtime/ui/app/script/script_outputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/runtime_clock.h"
#include "quorin-runtime/ui/app/tasks/drain.h"
#include "quorin-runtime/ui/app/tasks/tasks.h"
#include "quorin-runtime/ui/app/timers.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"

namespace quorin {
namespace {

JsonRoot slow_work(JsonRoot argument, HandleId)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return argument;
}

TEST(ScriptWait, DeliversBackgroundWorkWithAFrameAfterIt)
{
    testing_support::on_fresh_thread([] {
        FakeShaperScope fake;
        HostState host;
        host.window_size = {200.0, 100.0};
        bool done = false;
        host.view_function = make_closure<void()>([&done] { Text(Str(done ? "done" : "busy")); });
        set_virtual_time(0.0);
        run_frame(host);
        spawn_task(
            slow_work, json_new_object(),
            make_closure<void(HandleId, JsonRoot)>([&done](HandleId, JsonRoot) { done = true; }));
        const uint64_t builds = host.build_count;
        script_wait(host, "");
        EXPECT_TRUE(done);
        EXPECT_FALSE(has_pending_work());
        // The frame after the delivery rebuilt the tree with the new text.
        EXPECT_GT(host.build_count, builds);
        EXPECT_FALSE(host.dirty);
        EXPECT_EQ(clock_now(), 0.0);
    });
}

TEST(ScriptWait, FiresTimersInDueOrderAndEndsAtTheTarget)
{
    testing_support::on_fresh_thread([] {
        FakeShaperScope fake;
        HostState host;
        host.view_function = make_closure<void()>([] { Text(Str("t")); });
        set_virtual_time(0.0);
        std::vector<double> fired;
        start_timer(0.7, make_closure<bool()>([&fired] {
                        fired.push_back(clock_now());
                        return true;
                    }));
        start_timer(1.0, make_closure<bool()>([&fired] {
                        fired.push_back(-clock_now());
                        return true;
                    }));

        script_wait(host, "2");
        EXPECT_EQ(fired, (std::vector<double>{0.7, -1.0, 1.4, -2.0}));
        EXPECT_EQ(clock_now(), 2.0);
        EXPECT_NEAR(*earliest_due(), 2.1, 1e-12);

        // No usable duration moves nothing, and nothing fires.
        for (const char* none : {"-5", "nan", "inf", "-inf", "x", ""})
            script_wait(host, none);
        EXPECT_EQ(clock_now(), 2.0);
        EXPECT_EQ(fired.size(), 4u);
        release_timers();
    });
}

// A wait of thousands of years: the early firings run in order, then the rest
// is slept through, and the clock still ends exactly at the target with each
// timer due after it on its own grid. The CTest timeout catches a wait that
// fires its way through.
TEST(ScriptWait, AnEndlessWaitEnds)
{
    testing_support::on_fresh_thread([] {
        FakeShaperScope fake;
        HostState host;
        host.view_function = make_closure<void()>([] { Text(Str("t")); });
        set_virtual_time(0.0);
        std::vector<double> fast, slow;
        start_timer(0.7, make_closure<bool()>([&fast] {
                        fast.push_back(clock_now());
                        return false;
                    }));
        start_timer(1e9, make_closure<bool()>([&slow] {
                        slow.push_back(clock_now());
                        return false;
                    }));

        script_wait(host, "99999999999");
        EXPECT_EQ(clock_now(), 99999999999.0);
        ASSERT_GE(fast.size(), 3u);
        EXPECT_EQ(fast[0], 0.7);
        EXPECT_EQ(fast[1], 1.4);
        EXPECT_TRUE(std::is_sorted(fast.begin(), fast.end()));
        EXPECT_LT(fast.size(), 2000u);
        EXPECT_TRUE(slow.empty()) << "its first firing lies past the passes run";
        const double due = *earliest_due();
        EXPECT_GT(due, 99999999999.0);
        EXPECT_LE(due, 99999999999.0 + 0.7);

        // Far past where an interval still moves the clock: the timers are due
        // just after the target, and a short wait from there fires them.
        script_wait(host, "1e300");
        EXPECT_EQ(clock_now(), 1e300);
        EXPECT_GT(*earliest_due(), 1e300);
        const size_t before = fast.size();
        script_wait(host, "1e290");
        EXPECT_GT(fast.size(), before);
        release_timers();
    });
}

// Two waits whose sum passes the largest double: the clock stops at the
// largest finite time and the timers are skipped past it, where no later wait
// fires them. The CTest timeout catches a wait that spins.
TEST(ScriptWait, WaitsPastTheLargestTimeEnd)
{
    for (const char* each : {"1e308", "9e307"}) {
        SCOPED_TRACE(each);
        testing_support::on_fresh_thread([each] {
            const double largest = std::numeric_limits<double>::max();
            FakeShaperScope fake;
            HostState host;
            host.view_function = make_closure<void()>([] { Text(Str("t")); });
            set_virtual_time(0.0);
            int fired = 0;
            start_timer(0.7, make_closure<bool()>([&fired] {
                            ++fired;
                            return false;
                        }));
            script_wait(host, each);
            script_wait(host, each);
            EXPECT_EQ(clock_now(), largest);
            const int after = fired;
            EXPECT_GT(after, 0);
            EXPECT_GT(*earliest_due(), largest);
            script_wait(host, "1");
            script_wait(host, each);
            EXPECT_EQ(clock_now(), largest);
            EXPECT_EQ(fired, after);
            release_timers();
        });
    }
}

}  // namespace
}  // namespace quorin
