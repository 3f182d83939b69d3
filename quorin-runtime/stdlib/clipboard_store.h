// quorin-runtime/stdlib/clipboard_store.h: the text that copy and cut keep while
// the program runs without the system clipboard (its script mode, where no window
// exists). The host's text editing decides when to use it.
//
// Each thread has its own store, empty when the thread starts and freed when it
// ends; another thread never sees what this one kept.
#pragma once

#include "quorin-runtime/lib/str.h"

namespace quorin {

// Replaces the calling thread's kept text with a copy of the bytes; the empty
// text empties it.
void keep_clipboard_text(const Str& bytes);

// A new string holding the calling thread's kept text; empty when none was kept.
Str kept_clipboard_text();

}  // namespace quorin
