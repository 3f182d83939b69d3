// quorin-runtime/ui/app/timers.h: repeating timers on the UI thread. The event
// loop fires the due ones each time it is about to wait and sleeps until the
// earliest due time; the script mode fires them while its wait moves the virtual
// clock. Every timer repeats until the run's teardown releases the list; no
// builtin stops one.
//
// A timer's next due time counts from its previous one, not from the moment it
// fired, so a timer that fell behind catches up by firing once per pass until
// it is ahead of the clock again; it never fires twice in one pass.
//
// Per thread, with no lock: a timer started on another thread never fires on
// the UI thread.
#pragma once
#include <optional>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/app/tasks/handle_id.h"

namespace quorin {

// A timer's callback answers whether it changed anything a window shows: only
// then are the windows rebuilt and drawn again, so a timer that finds nothing
// to do (the shell's commit of edits, most of the time) costs no frame.
struct Timer {
    double interval = 0.001;   // seconds, at least 0.001
    double due = 0.0;          // the runtime clock's time of the next firing
    Closure<bool()> callback;  // the list keeps its environment alive
    HandleId id = 0;
};

// Appends a timer that first fires `seconds` from now and then every `seconds`,
// and answers its id, drawn from the thread's counter shared with tasks and
// HTTP requests. An interval not above 0.001 (zero, negative, NaN) becomes 0.001.
HandleId start_timer(double seconds, Closure<bool()> callback);

// Fires every timer due at the clock's present time (now >= due), in list
// order, and appends each again with due + interval. The due timers are taken
// out of the list before the first callback runs, so a callback may start
// timers (appended at once, not fired in this pass). True when a callback
// answered that it changed something; an empty callback changes nothing.
bool fire_timers();

// The smallest due time of the list, passing over NaN; nothing for an empty list
// or one whose due times are all NaN.
std::optional<double> earliest_due();

// Moves every timer due at `time` or before to its first due time after it on
// its own grid (due + k · interval for the least whole k that passes `time`),
// without firing it: the firings in between are dropped, and the timer keeps
// its phase. Where `time` is so large that the grid can't be told apart from
// it, the timer is due one interval after `time`, or the next number after it.
// NaN due times stay as they are.
void skip_firings_until(double time);

// Empties the list and releases the timers' closures: the run's teardown.
void release_timers();

}  // namespace quorin
