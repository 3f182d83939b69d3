// quorin-runtime/ui/app/tasks/worker_event.h: the queue through which worker
// threads hand their results to the UI thread. Workers never call application
// code: a background task's progress and result, an HTTP response, and a
// program's output lines and exit are each
// packed into a WorkerEvent and posted here; the UI thread drains the queue
// (drain.h) and calls the callbacks stored under the events' ids.
//
// An event holds only plain byte buffers and a JSON tree, never a counted
// runtime value, so it may be built on any thread; the drain turns it into
// runtime values on the UI thread.
//
// The queue and the waker each have a lock of their own, never held together:
// a poster appends and unlocks before it wakes the loop. Both live for the
// whole process and are never destroyed, so a detached worker that posts while
// the process ends finds them intact.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/ui/app/tasks/handle_id.h"

namespace quorin {

struct HttpHeader {
    std::string name;  // bytes as received
    std::string value;
};

enum class WorkerEventKind {
    network_response,  // an HTTP request's outcome
    task_result,       // a background task's result
    task_progress,     // a task reported progress; the report waits in the task table
    process_output,    // a line of a program's output, in `body`
    process_exit,      // a program's exit code, in `status`
};

struct WorkerEvent {
    WorkerEventKind kind = WorkerEventKind::task_progress;
    HandleId id = 0;
    // network response
    int64_t status = 0;               // 0 when no reply arrived
    std::vector<HttpHeader> headers;  // the reply's headers in the order received
    std::string body;                 // the body's bytes
    std::string error;                // empty when the request succeeded
    // task result
    JsonRoot result;
};

// Wakes the UI thread's event loop once; false when the loop could not be
// woken (it has ended). Called from any thread.
using LoopWaker = std::function<bool()>;

// Stores the waker that later posts use; an empty one removes it. The
// interactive event loop stores its waker when it is created; in the script mode
// there is none, and posting only queues.
void set_loop_waker(LoopWaker waker);

// Any thread: appends the event to the queue, then wakes the loop through the
// waker when one is stored. One wake per event; a failed wake is ignored, since
// the next drain finds the event all the same.
void post_worker_event(WorkerEvent event);

// The UI thread: the whole queue in posting order, leaving it empty. Events
// posted from now on wait for the next call.
std::vector<WorkerEvent> take_worker_events();

}  // namespace quorin
