// Timers and the runtime clock: the shortest interval, firing order and
// re-arming, catching up after falling behind, the virtual clock, and the ids
// that timers share with tasks.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "quorin-runtime/ui/app/runtime_clock.h"
#include "quorin-runtime/ui/app/timers.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"

namespace quorin {
namespace {

using testing_support::on_fresh_thread;

// A timer whose callback writes its name into the log.
HandleId logging_timer(double seconds, std::vector<std::string>& log, std::string name)
{
    return start_timer(seconds, make_closure<bool()>([&log, name] {
                           log.push_back(name);
                           return true;
                       }));
}

TEST(Timers, AnIntervalNotAboveOneMillisecondBecomesOneMillisecond)
{
    struct Case {
        const char* what;
        double seconds;
        double interval;
    };
    const Case cases[] = {
        {"zero", 0.0, 0.001},           {"negative", -5.0, 0.001},
        {"NaN", std::nan(""), 0.001},   {"exactly the shortest", 0.001, 0.001},
        {"just above", 0.0015, 0.0015},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        on_fresh_thread([&] {
            set_virtual_time(10.0);
            std::vector<std::string> log;
            logging_timer(t.seconds, log, "t");
            ASSERT_TRUE(earliest_due());
            EXPECT_DOUBLE_EQ(*earliest_due(), 10.0 + t.interval);
            EXPECT_FALSE(fire_timers());
            set_virtual_time(10.0 + t.interval);
            EXPECT_TRUE(fire_timers());
            EXPECT_DOUBLE_EQ(*earliest_due(), 10.0 + 2 * t.interval);
            release_timers();
        });
    }
}

TEST(Timers, DueTimersFireInListOrderAndAreReArmedFromTheirDueTime)
{
    on_fresh_thread([] {
        std::vector<std::string> log;
        set_virtual_time(0.0);
        logging_timer(1.0, log, "due at 1.0");
        set_virtual_time(-0.5);
        logging_timer(1.0, log, "due at 0.5");
        set_virtual_time(2.0);
        EXPECT_TRUE(fire_timers());
        EXPECT_EQ(log, (std::vector<std::string>{"due at 1.0", "due at 0.5"}));
        // Re-armed at 2.0 and 1.5 and appended in firing order: the earlier
        // one is due first but stays second in the list.
        EXPECT_DOUBLE_EQ(*earliest_due(), 1.5);
        set_virtual_time(2.0);
        log.clear();
        EXPECT_TRUE(fire_timers());
        EXPECT_EQ(log, (std::vector<std::string>{"due at 1.0", "due at 0.5"}));
        release_timers();
    });
}

TEST(Timers, ATimerThatFellBehindFiresOncePerPassUntilItCatchesUp)
{
    on_fresh_thread([] {
        std::vector<std::string> log;
        set_virtual_time(0.0);
        logging_timer(1.0, log, "t");
        set_virtual_time(4.5);  // due at 1.0: 3.5 intervals behind
        for (int pass = 1; pass <= 4; ++pass) {
            SCOPED_TRACE(pass);
            EXPECT_TRUE(fire_timers());
            EXPECT_EQ(log.size(), size_t(pass));
        }
        EXPECT_FALSE(fire_timers());
        EXPECT_EQ(log.size(), 4u);
        EXPECT_DOUBLE_EQ(*earliest_due(), 5.0);
        release_timers();
    });
}

TEST(Timers, EmptyListsAndNaNDueTimes)
{
    on_fresh_thread([] {
        EXPECT_FALSE(fire_timers());
        EXPECT_FALSE(earliest_due());
        std::vector<std::string> log;
        set_virtual_time(std::nan(""));
        logging_timer(1.0, log, "never due");
        EXPECT_FALSE(earliest_due()) << "a NaN due time is passed over";
        set_virtual_time(3.0);
        logging_timer(2.0, log, "due at 5");
        EXPECT_DOUBLE_EQ(*earliest_due(), 5.0);
        set_virtual_time(1e9);
        EXPECT_TRUE(fire_timers());
        EXPECT_EQ(log, std::vector<std::string>{"due at 5"});
        release_timers();
        EXPECT_FALSE(earliest_due());
    });
}

TEST(Timers, OnTheVirtualClockNothingFiresUntilTheClockMoves)
{
    on_fresh_thread([] {
        std::vector<std::string> log;
        set_virtual_time(0.0);
        logging_timer(0.001, log, "t");
        // Real time passes; the virtual clock does not.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
        while (std::chrono::steady_clock::now() < until)
            EXPECT_FALSE(fire_timers());
        EXPECT_EQ(clock_now(), 0.0);
        set_virtual_time(0.001);
        EXPECT_TRUE(fire_timers());
        EXPECT_EQ(log.size(), 1u);
        release_timers();
    });
}

TEST(Timers, ACallbackStartsATimerThatWaitsForTheNextPass)
{
    on_fresh_thread([] {
        std::vector<std::string> log;
        set_virtual_time(0.0);
        start_timer(1.0, make_closure<bool()>([&log] {
                        log.push_back("outer");
                        if (log.size() == 1)
                            logging_timer(0.5, log, "inner");
                        return true;
                    }));
        set_virtual_time(1.0);
        EXPECT_TRUE(fire_timers());
        EXPECT_EQ(log, std::vector<std::string>{"outer"});
        EXPECT_DOUBLE_EQ(*earliest_due(), 1.5);
        set_virtual_time(2.0);
        EXPECT_TRUE(fire_timers());
        EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "outer"}));
        release_timers();
    });
}

TEST(Timers, APassAnswersWhetherACallbackChangedSomething)
{
    on_fresh_thread([] {
        set_virtual_time(0.0);
        int idle = 0, busy = 0;
        bool busy_changes = false;
        start_timer(1.0, make_closure<bool()>([&idle] {
                        ++idle;
                        return false;
                    }));
        start_timer(1.0, make_closure<bool()>([&busy, &busy_changes] {
                        ++busy;
                        return busy_changes;
                    }));
        start_timer(1.0, Closure<bool()>{});
        // Due and fired, re-armed, but nothing changed: no rebuild is asked for.
        set_virtual_time(1.0);
        EXPECT_FALSE(fire_timers());
        EXPECT_EQ(idle, 1);
        EXPECT_EQ(busy, 1);
        EXPECT_DOUBLE_EQ(*earliest_due(), 2.0);
        busy_changes = true;
        set_virtual_time(2.0);
        EXPECT_TRUE(fire_timers());
        EXPECT_EQ(idle, 2);
        EXPECT_EQ(busy, 2);
        release_timers();
    });
}

TEST(Timers, TheReleaseDropsTheClosures)
{
    on_fresh_thread([] {
        auto alive = std::make_shared<int>(0);
        start_timer(1.0, make_closure<bool()>([alive] { return false; }));
        EXPECT_EQ(alive.use_count(), 2);
        release_timers();
        EXPECT_EQ(alive.use_count(), 1);
    });
}

TEST(HandleIds, AThreadsFirstIdIsOneAndTimersShareTheCounter)
{
    HandleId first = 0, second = 0, next = 0;
    on_fresh_thread([&] {
        first = start_timer(1.0, Closure<bool()>{});
        second = start_timer(1.0, Closure<bool()>{});
        next = next_handle_id();
        release_timers();
    });
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(next, 3u);
}

TEST(RuntimeClock, TheRealClockStartsAtItsFirstReadingAndNeverGoesBack)
{
    on_fresh_thread([] {
        EXPECT_EQ(clock_now(), 0.0);
        double last = 0.0;
        for (int i = 0; i < 1000; ++i) {
            const double now = clock_now();
            EXPECT_GE(now, last);
            last = now;
        }
        // A generous bound: the loop above takes microseconds.
        EXPECT_LT(last, 60.0);
        set_virtual_time(7.25);
        EXPECT_EQ(clock_now(), 7.25);
        EXPECT_EQ(clock_now(), 7.25);
    });
}

}  // namespace
}  // namespace quorin
