// quorin-runtime/ui/platform/nested_call.h: the guard around calls into the
// window system that run a loop of their own until they return (a modal
// dialog, a clipboard read). Inside such a call the window system keeps
// dispatching: timers tick and input arrives. A backend holds that input,
// the wake-ups, "about to wait" and the frames back until the call returns,
// and answers a request to paint with the last picture. The host's state is
// half-way through a handler then, so the view function must never run
// there: checked in every build, since the check is one thread-local read.
//
// UI thread only.
#pragma once

namespace quorin {

// Marks the UI thread as inside a nested call for its lifetime.
class NestedSystemCall {
  public:
    NestedSystemCall();
    ~NestedSystemCall();
    NestedSystemCall(const NestedSystemCall&) = delete;
    NestedSystemCall& operator=(const NestedSystemCall&) = delete;
};

// Whether the calling thread is inside a nested call now.
bool inside_nested_system_call();

// Called before the view function runs: inside a nested call it prints one
// line to standard error and aborts the process.
void check_view_function_allowed();

}  // namespace quorin
