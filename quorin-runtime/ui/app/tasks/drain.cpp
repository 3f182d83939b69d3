// quorin-runtime/ui/app/tasks/drain.cpp: the drain of worker events.
#include "quorin-runtime/ui/app/tasks/drain.h"

#include <string>
#include <utility>

#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/ui/app/tasks/process.h"
#include "quorin-runtime/ui/app/tasks/request_callbacks.h"
#include "quorin-runtime/ui/app/tasks/tasks.h"
#include "quorin-runtime/ui/app/tasks/worker_event.h"

namespace quorin {
namespace {

HttpResponse response_record(const WorkerEvent& event)
{
    HttpResponse r;
    r.status = event.status;
    r.body = Str(utf8_lossy(event.body));
    r.body_bytes = Str(event.body);
    for (const HttpHeader& h : event.headers)
        r.headers.set(str_lower(Str(h.name)), Str(h.value));
    r.error = Str(event.error);
    return r;
}

void deliver_response(WorkerEvent& event)
{
    std::optional<HttpCallback> callback = take_request_callback(event.id);
    if (!callback)
        return;  // the request's callback is gone: nobody waits for this
    (*callback)(response_record(event));
}

}  // namespace

bool drain_worker_events()
{
    std::vector<WorkerEvent> events = take_worker_events();
    for (WorkerEvent& event : events) {
        switch (event.kind) {
        case WorkerEventKind::network_response:
            deliver_response(event);
            break;
        case WorkerEventKind::task_result:
            deliver_task_result(event.id, std::move(event.result));
            break;
        case WorkerEventKind::task_progress:
            deliver_task_progress(event.id);
            break;
        case WorkerEventKind::process_output:
            deliver_process_output(event.id, Str(event.body));
            break;
        case WorkerEventKind::process_exit:
            deliver_process_exit(event.id, event.status);
            break;
        }
    }
    return !events.empty();
}

bool has_pending_work()
{
    return has_pending_tasks() || has_pending_requests() || has_pending_processes();
}

}  // namespace quorin
