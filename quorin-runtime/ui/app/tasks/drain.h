// quorin-runtime/ui/app/tasks/drain.h: delivering worker events on the UI
// thread. The event loop drains on each wake-up and before it waits; the script
// mode and the command-line tools drain by polling.
#pragma once

namespace quorin {

// UI thread. Takes the whole queue, then delivers each event in posting order
// with no lock held: a network response goes to its request's callback (see
// HttpResponse), which is then released; a task's progress and result go
// through deliver_task_progress and deliver_task_result, a program's output
// and exit through deliver_process_output and deliver_process_exit. Events whose id has no
// callback are dropped. Events posted meanwhile, by a callback too, wait for
// the next call. True when the queue held at least one event.
bool drain_worker_events();

// UI thread: whether work started by this thread may still produce events: a
// task whose result has not been delivered, a request whose response has not,
// or a program whose exit has not.
bool has_pending_work();

}  // namespace quorin
