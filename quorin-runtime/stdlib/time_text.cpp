// quorin-runtime/stdlib/time_text.cpp: the clock and date text over clock_gettime
// and the C library's time-zone rules.
#include "quorin-runtime/stdlib/time_text.h"

#include <cmath>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>

#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/str_ops.h"

namespace quorin {
namespace {

// v (never negative here) with at least `width` digits.
void append_digits(std::string& out, long v, size_t width)
{
    char buf[int_text_capacity];
    const std::string_view digits = int_to_text(v, buf);
    if (digits.size() < width)
        out.append(width - digits.size(), '0');
    out.append(digits);
}

}  // namespace

double time_now()
{
    timespec ts{};
    if (::clock_gettime(CLOCK_REALTIME, &ts) != 0 || ts.tv_sec < 0)
        return 0.0;
    return double(ts.tv_nsec) / 1e9 + double(ts.tv_sec);
}

Str format_time(double t, const Str& pattern, const Str& zone)
{
    if (!trim_white_space(zone.view()).empty())
        return Str();
    if (!std::isfinite(t))
        return Str();
    // Whole seconds by floor, so a time before 1970 falls on the day before.
    // Anything this far out is beyond year 9999 in every zone; the bound keeps
    // the conversion to time_t defined.
    const double whole = std::floor(t);
    if (!(std::fabs(whole) < 1e12))
        return Str();
    const time_t secs = time_t(whole);
    // Read the zone's rules again: localtime_r alone keeps the zone it saw first.
    // Both read and write the C library's zone state. Reports are written on
    // worker threads, two at once at times; the C library locks that state
    // itself, out of ThreadSanitizer's sight, so a lock of our own keeps the
    // calls in an order that the race checks can see too.
    static std::mutex zone_lock;
    std::tm tm{};
    {
        const std::lock_guard<std::mutex> hold(zone_lock);
        ::tzset();
        if (::localtime_r(&secs, &tm) == nullptr)
            return Str();
    }
    const long year = long(tm.tm_year) + 1900;
    if (year < 1 || year > 9999)
        return Str();

    const std::string_view p = pattern.view();
    std::string out;
    out.reserve(p.size() + 8);
    size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter) {
            out += c;
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < p.size() && p[i + run] == c)
            ++run;
        long value = -1;
        size_t width = 2;
        if (c == 'y' && run == 4) {
            value = year;
            width = 4;
        } else if (c == 'M' && run == 2) {
            value = tm.tm_mon + 1;
        } else if (c == 'd' && run == 2) {
            value = tm.tm_mday;
        } else if (c == 'H' && run == 2) {
            value = tm.tm_hour;
        } else if (c == 'm' && run == 2) {
            value = tm.tm_min;
        }
        if (value >= 0)
            append_digits(out, value, width);
        else
            out.append(p.substr(i, run));
        i += run;
    }
    return Str(out);
}

}  // namespace quorin
