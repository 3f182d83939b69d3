// The interactive run from start to end on the fake backend: a normal end,
// and each failure with the one line it leaves on standard error.
#include "quorin-runtime/ui/app/loop/run_event_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/quorin-runtime/ui/app/host_test_support.h"
#include "tests/quorin-runtime/ui/app/loop/loop_test_support.h"

namespace quorin {
namespace {

using loop_test::Desk;
using loop_test::main_system;

// The main window's close button, with no onCloseRequest handler, ends the
// run normally; the windows are closed and the loop's hooks removed.
TEST(RunEventLoop, TheMainWindowsCloseEndsTheRun)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        fake_inject(d.fake, main_system, CloseRequested{});
        testing::internal::CaptureStderr();
        EXPECT_TRUE(run_event_loop(d.host, fake_platform(d.fake)));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(loop_test::calls_starting(d, "exit").size(), 1u);
        for (const auto& [id, w] : d.fake.windows)
            EXPECT_FALSE(w.open) << id;
        EXPECT_EQ(thread_platform(), nullptr);
        EXPECT_FALSE(d.host.pointer_output.redraw);
    });
}

TEST(RunEventLoop, FailuresStopTheRunWithOneLine)
{
    struct Case {
        const char* what;
        PlatformFailure loop_failure;
        PlatformFailure main_refused;
        PlatformFailure run_failure;
        const char* printed;
    };
    const Case cases[] = {
        {"no loop", "cannot connect to the display", std::nullopt, std::nullopt,
         "error: can't open a window: cannot connect to the display\n"},
        // The run's own failure is not printed after the refusal.
        {"main window refused", std::nullopt, "window refused by the fake", "run ended after exit",
         "error: can't open a window: window refused by the fake\n"},
        {"loop failed", std::nullopt, std::nullopt, "the display went away",
         "error: the display went away\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::on_fresh_thread([&] {
            Desk d;
            d.fake.loop_failure = c.loop_failure;
            if (c.main_refused)
                d.fake.window_answers.push_back(c.main_refused);
            d.fake.run_failure = c.run_failure;
            testing::internal::CaptureStderr();
            EXPECT_FALSE(run_event_loop(d.host, fake_platform(d.fake)));
            EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
        });
    }
}

}  // namespace
}  // namespace quorin
