// quorin-runtime/ui/app/tasks/process.h: running an outside program and reading
// its output line by line. The program runs as a child process with an argument
// vector, never through a shell; a detached reader thread cuts its standard
// output into lines and posts each, then the exit, as worker events. The drain
// hands them to the program's callbacks on the UI thread in posting order.
//
// The child gets standard input from /dev/null, standard output into the pipe
// and the parent's standard error; every other descriptor of the parent is
// closed in it, and it inherits the environment.
#pragma once
#include <cstdint>

#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/tasks/handle_id.h"

namespace quorin {

// One line of output, without its line feed; invalid UTF-8 becomes U+FFFD.
using ProcessOutput = Closure<void(Str line)>;
// The exit: the program's exit status, or 128 + the signal that ended it.
using ProcessExit = Closure<void(int64_t code)>;

// UI thread. Starts `program` (a path used as given: no search of PATH) with
// argv = the program, then each argument as one entry, and returns its id at
// once. A program that can't be started gives one output line "error: can't
// start <program>: <the system's reason>", then the exit 127. Every callback
// runs from a later drain, never from inside this call. A reader thread that
// can't be started ends the program.
HandleId run_program(const Str& program, const Array<Str>& arguments, ProcessOutput output,
                     ProcessExit exit);

// UI thread, from the drain: a line goes to the program's output callback.
void deliver_process_output(HandleId id, Str line);
// UI thread, from the drain: the entry leaves the table, its exit callback gets
// the code, and then both callbacks are released.
void deliver_process_exit(HandleId id, int64_t code);

// UI thread: whether a program started by this thread has not had its exit
// delivered yet.
bool has_pending_processes();

}  // namespace quorin
