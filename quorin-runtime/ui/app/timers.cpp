// quorin-runtime/ui/app/timers.cpp: the per-thread timer list.
#include "quorin-runtime/ui/app/timers.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "quorin-runtime/ui/app/runtime_clock.h"

namespace quorin {
namespace {

constexpr double shortest_interval = 0.001;

// In insertion order: new and re-armed timers go at the end.
std::vector<Timer>& thread_timers()
{
    thread_local std::vector<Timer> timers;
    return timers;
}

}  // namespace

HandleId start_timer(double seconds, Closure<bool()> callback)
{
    const HandleId id = next_handle_id();
    // Written as a test for "above" so that NaN also takes the shortest interval.
    const double interval = seconds > shortest_interval ? seconds : shortest_interval;
    thread_timers().push_back(Timer{interval, clock_now() + interval, std::move(callback), id});
    return id;
}

bool fire_timers()
{
    const double now = clock_now();
    std::vector<Timer> all = std::exchange(thread_timers(), {});
    std::vector<Timer> due;
    for (Timer& t : all) {
        if (now >= t.due)
            due.push_back(std::move(t));
        else
            thread_timers().push_back(std::move(t));
    }
    bool changed = false;
    for (Timer& t : due) {
        if (t.callback && t.callback())
            changed = true;
        t.due += t.interval;
        thread_timers().push_back(std::move(t));
    }
    return changed;
}

std::optional<double> earliest_due()
{
    std::optional<double> earliest;
    for (const Timer& t : thread_timers()) {
        if (std::isnan(t.due))
            continue;
        if (!earliest || t.due < *earliest)
            earliest = t.due;
    }
    return earliest;
}

void skip_firings_until(double time)
{
    for (Timer& t : thread_timers()) {
        if (!(t.due <= time))  // not due, or NaN
            continue;
        double next = t.due + (std::floor((time - t.due) / t.interval) + 1.0) * t.interval;
        if (!(next > time))
            next = time + t.interval;
        if (!(next > time))
            next = std::nextafter(time, std::numeric_limits<double>::infinity());
        t.due = next;
    }
}

void release_timers()
{
    // The list is empty before the first closure is released.
    std::vector<Timer> all = std::exchange(thread_timers(), {});
    all.clear();
}

}  // namespace quorin
