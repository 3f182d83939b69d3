// The guarded main: a stack overflow on the main thread or a guarded thread
// prints the two-line message and exits with 101; other faults are not ours.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/mman.h>

#include "quorin-runtime/stack_guard/guarded_main.h"

namespace quorin {
namespace {

const char* const overflow_text =
    "^error: stack overflow: too many function calls inside each other\n"
    " = help: a function that calls itself needs a case where it stops calling itself, "
    "like `if n == 0 \\{ return 1 \\}`\n$";

// Deep enough to exhaust any stack; the buffer keeps each frame large and the
// use after the call keeps the recursion from becoming a loop.
[[gnu::noinline]] int64_t recurse(int64_t n)
{
    volatile char frame[2048];
    frame[0] = char(n);
    if (n == -1)
        return 0;
    return recurse(n + 1) + frame[0];
}

int overflow_entry()
{
    return int(recurse(0));
}

// A fault far from any stack: a write to a page that allows no access.
int protected_write_entry()
{
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
    return 0;
}

int normal_entry()
{
    return 42;
}

TEST(GuardedMain, ReturnsTheEntrysValue)
{
    EXPECT_EQ(run_guarded_main(normal_entry), 42);
}

TEST(GuardedMainDeathTest, OverflowOnTheMainThread)
{
    EXPECT_EXIT(run_guarded_main(overflow_entry), testing::ExitedWithCode(101), overflow_text);
}

TEST(GuardedMainDeathTest, OverflowOnAGuardedThread)
{
    EXPECT_EXIT(
        {
            std::thread t = start_guarded_thread([] { recurse(0); });
            t.join();
        },
        testing::ExitedWithCode(101), overflow_text);
}

TEST(GuardedMainDeathTest, OtherFaultsTakeTheirNormalCourse)
{
    EXPECT_EXIT(run_guarded_main(protected_write_entry), testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
}  // namespace quorin
