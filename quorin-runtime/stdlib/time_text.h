// quorin-runtime/stdlib/time_text.h: the system clock and the date text of a time.
// Times are doubles: seconds since 1970-01-01 00:00:00 UTC, with the fraction of
// a second in the fraction. Neither function keeps state; both may be called
// from any thread.
#pragma once

#include "quorin-runtime/lib/str.h"

namespace quorin {

// The system clock at its finest resolution: whole seconds plus nanoseconds /
// 1e9; 0 when the clock stands before 1970. Two readings in a row never decrease
// unless the clock was set back.
double time_now();

// The time written by the pattern in the local time zone, with the offset
// (daylight saving included) that the zone's rules give for that instant. The
// zone text, without surrounding white space, must be empty, meaning the local
// zone; any other zone text is not a zone known here and gives the empty text.
//
// The pattern is read from left to right; a run of one repeated ASCII letter is
// one field: yyyy the year (four digits), MM the month, dd the day, HH the hour
// (00 to 23), mm the minute, each two digits. Every other character, and every
// other run of letters, is copied unchanged. Seconds are cut off, never rounded:
// 59.999 is still minute 00.
//
// The empty text for a NaN or infinite time, and for one whose local date falls
// outside the years 0001 to 9999.
Str format_time(double t, const Str& pattern, const Str& zone);

}  // namespace quorin
