// quorin-runtime/ui/ui_thread_state.h: the runtime's per-thread state of the user
// interface, one block per thread, made with its defaults on the thread's first
// use. Nothing in it is shared with another thread, so nothing in it is locked.
//
// The thread's private clipboard text belongs to this state too, but it is kept
// where the runtime's text builtins keep it (keep_clipboard_text and
// kept_clipboard_text in quorin-runtime/stdlib/clipboard_store.h), not copied here.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/rect.h"

namespace quorin {

struct UiThreadState {
    // The host's requests, left by builtins that the application may call at any
    // time and carried out by the host (quorin-runtime/ui/app/host_requests.h).
    // A builtin called on another thread writes that thread's own block, which no
    // host reads.
    uint64_t current_window_id = 0;        // the window whose callback runs; 0 the main one
    std::vector<uint64_t> close_requests;  // window ids, in the order asked
    bool quit_request = false;
    std::optional<Str> pending_title;  // the main window's next title
    Size min_window_size;              // the main window's smallest size; 0: none

    bool dark = false;  // the dark theme is in force; the light one at first

    // The host on this thread runs a script rather than windows: file dialogs
    // take the script's answers instead of showing anything. Only the host's
    // choice of mode sets it, never the environment alone.
    bool script_mode = false;
};

// The calling thread's block.
UiThreadState& ui_thread_state();

}  // namespace quorin
