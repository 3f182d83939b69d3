// Random integers: ranges, the fatal empty range, and one generator per thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <thread>

#include "quorin-runtime/stdlib/random.h"

namespace quorin {
namespace {

TEST(RandomInt, StaysInsideTheRange)
{
    struct Case {
        const char* what;
        int64_t a, b;
        size_t distinct;  // how many values the draws must reach
    };
    const Case cases[] = {
        {"hexadecimal digits", 0, 16, 16},
        {"one value", 5, 6, 1},
        {"negative bounds", -3, -1, 2},
        {"across zero", -2, 3, 5},
        {"the top of the integers", INT64_MAX - 2, INT64_MAX, 2},
        {"the bottom of the integers", INT64_MIN, INT64_MIN + 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<int64_t> seen;
        // 2000 draws miss one of 16 values with a chance below 1e-50.
        for (int i = 0; i < 2000; ++i) {
            const int64_t r = random_int(c.a, c.b);
            ASSERT_GE(r, c.a);
            ASSERT_LT(r, c.b);
            seen.insert(r);
        }
        EXPECT_EQ(seen.size(), c.distinct);
    }
}

TEST(RandomInt, WholeRangeOfIntegers)
{
    std::set<int64_t> seen;
    bool negative = false, positive = false;
    for (int i = 0; i < 64; ++i) {
        const int64_t r = random_int(INT64_MIN, INT64_MAX);
        ASSERT_LT(r, INT64_MAX);
        negative |= r < 0;
        positive |= r > 0;
        seen.insert(r);
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_EQ(seen.size(), 64u);
}

TEST(RandomIntDeathTest, EmptyRangeIsFatal)
{
    struct Case {
        int64_t a, b;
        const char* message;
    };
    const Case cases[] = {
        {3, 3, "can't pick a random number from the empty range 3..3"},
        {5, -7, "can't pick a random number from the empty range 5..-7"},
        {INT64_MAX, INT64_MIN,
         "can't pick a random number from the empty range "
         "9223372036854775807..-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::source_location here = std::source_location::current();
        const std::string expected = std::string("^error: ") + c.message + "\n --> " +
                                     here.file_name() + ":" + std::to_string(here.line()) + ":" +
                                     std::to_string(here.column()) + "\n$";
        EXPECT_EXIT(random_int(c.a, c.b, here), testing::ExitedWithCode(101), expected);
    }
}

// The inverse of xorshift64*'s odd multiplier modulo 2^64, by Newton's iteration
// (each step doubles the number of correct low bits).
uint64_t inverse_multiplier()
{
    const uint64_t m = 0x2545F4914F6CDD1Dull;
    uint64_t x = m;  // correct to 3 bits, since m * m = 1 mod 8 for odd m
    for (int i = 0; i < 5; ++i)
        x *= 2 - m * x;
    return x;
}

uint64_t xorshift(uint64_t s)
{
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    return s;
}

// One draw over the whole range, turned back into the generator's state:
// r - INT64_MIN is the output (mod 2^64 - 1, equal unless the output is the
// largest value), and output / multiplier the state.
uint64_t draw_state()
{
    static const uint64_t inverse = inverse_multiplier();
    const uint64_t out = uint64_t(random_int(INT64_MIN, INT64_MAX)) - uint64_t(INT64_MIN);
    return out * inverse;
}

TEST(RandomInt, EachThreadFollowsItsOwnSequence)
{
    // Two threads draw in strict turns, so a generator shared between them would
    // show in each thread's states as a skipped step.
    constexpr int draws = 2000;
    std::atomic<int> turn{0};
    int broken[2] = {-1, -1};
    const auto body = [&](int me) {
        uint64_t previous = 0;
        int count = 0;
        for (int i = 0; i < draws; ++i) {
            while (turn.load() % 2 != me)
                std::this_thread::yield();
            const uint64_t state = draw_state();
            if (i > 0 && state != xorshift(previous))
                ++count;
            previous = state;
            turn.fetch_add(1);
        }
        broken[me] = count;
    };
    std::thread first(body, 0), second(body, 1);
    first.join();
    second.join();
    EXPECT_EQ(broken[0], 0);
    EXPECT_EQ(broken[1], 0);
}

}  // namespace
}  // namespace quorin
