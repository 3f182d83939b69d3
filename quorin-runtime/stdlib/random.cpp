// quorin-runtime/stdlib/random.cpp: the per-thread xorshift64* generator.
#include "quorin-runtime/stdlib/random.h"

#include <ctime>
#include <string>

#include "quorin-runtime/lib/fatal.h"
#include "quorin-runtime/lib/number_text.h"

namespace quorin {
namespace {

constexpr uint64_t golden_ratio = 0x9e3779b97f4a7c15ull;
constexpr uint64_t xorshift_multiplier = 0x2545F4914F6CDD1Dull;

thread_local uint64_t t_state = 0;
thread_local bool t_seeded = false;

// The clock in nanoseconds since 1970 (wrapping), its lowest bit cleared and
// mixed with the golden ratio, which is odd: the seed is never zero, the one
// state xorshift cannot leave.
uint64_t clock_seed()
{
    timespec ts{};
    if (::clock_gettime(CLOCK_REALTIME, &ts) != 0 || ts.tv_sec < 0)
        return golden_ratio;
    const uint64_t ns = uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
    return (ns & ~uint64_t(1)) ^ golden_ratio;
}

[[noreturn]] void empty_range(int64_t a, int64_t b, const std::source_location& where)
{
    char buf_a[int_text_capacity], buf_b[int_text_capacity];
    std::string message = "can't pick a random number from the empty range ";
    message.append(int_to_text(a, buf_a)).append("..").append(int_to_text(b, buf_b));
    fatal_error(&where, message);
}

}  // namespace

int64_t random_int(int64_t a, int64_t b, std::source_location where)
{
    if (a >= b)
        empty_range(a, b, where);
    if (!t_seeded) {
        t_state = clock_seed();
        t_seeded = true;
    }
    uint64_t s = t_state;
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    t_state = s;
    const uint64_t out = s * xorshift_multiplier;
    // b - a reaches 2^64 - 1, beyond int64_t; 128 bits hold it and the sum.
    using u128 = unsigned __int128;
    using i128 = __int128;
    const u128 range = u128(i128(b) - i128(a));
    return int64_t(i128(a) + i128(out % range));
}

}  // namespace quorin
