// quorin-runtime/ui/app/runtime_clock.h: the runtime clock of a UI thread, which
// timers, tooltips, view animations and the event loop's wait all read. It
// counts seconds from its own first reading, so the first reading is about 0.
// The script mode makes it virtual: it then stands still except when the
// script's wait moves it, which keeps scripted runs independent of the machine.
//
// Per thread, with no lock: another thread has a clock of its own.
#pragma once
#include <cstdint>

namespace quorin {

// Seconds on the calling thread's clock: the virtual time once one is set;
// otherwise the monotonic time elapsed since the thread's first reading.
double clock_now();

// Makes the calling thread's clock virtual, showing `seconds` (any value, NaN
// included) until the next call; it never becomes real again.
void set_virtual_time(double seconds);

// The machine's monotonic time in whole nanoseconds, never virtual: for
// intervals that must compare exactly, such as the time between two presses.
int64_t monotonic_ns();

}  // namespace quorin
