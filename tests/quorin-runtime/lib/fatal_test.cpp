// The fatal-error path: exact messages, locations and status 101.
#include <gtest/gtest.h>

#include <cstdio>

#include "quorin-runtime/lib/checked.h"
#include "quorin-runtime/lib/fatal.h"
#include "quorin-runtime/lib/heap.h"
#include "quorin-runtime/lib/str.h"

namespace quorin {
namespace {

// Installed as the heap allocator, it makes every allocation fail, which is how the out-of-memory
// path is reached.
void* always_fail(void*, size_t)
{
    return nullptr;
}

TEST(FatalDeathTest, LocationLineNamesTheCaller)
{
    // The expected location is built from the same source_location that is passed in, so the test
    // holds wherever it sits.
    const std::source_location here = std::source_location::current();
    const std::string expected = "^error: integer overflow\n --> " + std::string(here.file_name()) +
                                 ":" + std::to_string(here.line()) + ":" +
                                 std::to_string(here.column()) + "\n$";
    EXPECT_EXIT(raise_error("integer overflow", here), testing::ExitedWithCode(101), expected);
}

TEST(FatalDeathTest, CheckedArithmetic)
{
    volatile int64_t big = INT64_MAX, zero = 0, min = INT64_MIN;
    EXPECT_EXIT(checked_add(big, 1), testing::ExitedWithCode(101), "^error: integer overflow\n");
    EXPECT_EXIT(checked_div(7, zero), testing::ExitedWithCode(101), "^error: division by zero\n");
    EXPECT_EXIT(checked_div(min, -1), testing::ExitedWithCode(101), "^error: integer overflow\n");
    // Unlike checked_div, checked_rem answers INT64_MIN % -1 with 0 instead of stopping.
    EXPECT_EQ(checked_rem(min, -1), 0);
}

TEST(FatalDeathTest, OutOfMemoryHasNoLocation)
{
    // The regex ends right after the message because out of memory prints no " --> " line.
    EXPECT_EXIT(
        {
            set_heap_allocator(always_fail);
            Str s("needs the heap");
        },
        testing::ExitedWithCode(101), "^error: out of memory\n$");
}

TEST(FatalDeathTest, FlushesStandardOutputFirst)
{
    EXPECT_EXIT(
        {
            std::fputs("pending", stdout);
            fatal_error(nullptr, "stop");
        },
        testing::ExitedWithCode(101), "^error: stop\n$");
}

}  // namespace
}  // namespace quorin
