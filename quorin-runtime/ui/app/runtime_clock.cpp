// quorin-runtime/ui/app/runtime_clock.cpp: the per-thread clock over
// CLOCK_MONOTONIC.
#include "quorin-runtime/ui/app/runtime_clock.h"

#include <optional>
#include <time.h>

namespace quorin {
namespace {

struct RuntimeClock {
    std::optional<timespec> start;  // taken at the first real reading
    std::optional<double> virtual_time;
};

RuntimeClock& thread_clock()
{
    thread_local RuntimeClock clock;
    return clock;
}

timespec monotonic_now()
{
    timespec t{};
    // CLOCK_MONOTONIC exists on every Linux and cannot fail with a valid
    // address, so the status carries nothing to act on.
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

}  // namespace

int64_t monotonic_ns()
{
    const timespec t = monotonic_now();
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

double clock_now()
{
    RuntimeClock& c = thread_clock();
    if (c.virtual_time)
        return *c.virtual_time;
    const timespec now = monotonic_now();
    if (!c.start) {
        c.start = now;
        return 0.0;
    }
    // Whole seconds plus nanoseconds, borrowing a second when the nanoseconds
    // of the start are the larger.
    long long secs = static_cast<long long>(now.tv_sec - c.start->tv_sec);
    long nanos = now.tv_nsec - c.start->tv_nsec;
    if (nanos < 0) {
        secs -= 1;
        nanos += 1'000'000'000L;
    }
    return static_cast<double>(secs) + static_cast<double>(nanos) / 1e9;
}

void set_virtual_time(double seconds)
{
    thread_clock().virtual_time = seconds;
}

}  // namespace quorin
