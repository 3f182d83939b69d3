// quorin-runtime/ui/app/shell_open.h: opening a file or a URL with the desktop's
// default handler, the one way the runtime hands a target to another program.
//
// The target is outside input (a clicked link, a chosen file), so it reaches the
// opener as one element of an argument vector and is never read by a shell: a
// blank, a ";" or a "$(...)" in it stays part of the one argument.
#pragma once

#include "quorin-runtime/lib/str.h"

namespace quorin {

// In the script mode (UiThreadState::script_mode) writes "(open ", the target,
// ")" and a line feed to standard output and answers true. Otherwise starts
// xdg-open, found on PATH, with the target as its one argument, and answers
// whether it started; a target holding a zero byte, which no argument can carry
// whole, starts nothing and answers false. The opener is not waited for (it may
// run as long as the browser it starts): a thread of its own reaps it.
bool shell_open(const Str& target);

}  // namespace quorin
