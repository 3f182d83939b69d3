// quorin-runtime/ui/app/frame/frame.h: brings every window of the host up to
// date before anything is painted or hit-tested. The frame rebuilds the view
// trees while the host is dirty, tells views that appeared, lays every window
// out, places the popovers, tells views whose content size changed, and then
// keeps the per-window state that survives rebuilds in line with the new trees
// (the pressed control, the caret, the drawn menus, the animations).
//
// Handlers may call any builtin and leave the host dirty; the frame gives them
// a bounded number of chances to settle: at most 4 passes of at most 8 rebuilds
// each. A host still dirty after that is rebuilt again by the next frame.
//
// UI thread only. Handlers are called while no tree is being walked.
#pragma once

#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/layout/text_layout_memo.h"
#include "quorin-runtime/ui/render/text.h"

namespace quorin {

// Rebuilds at most this many times per pass, and runs at most this many passes.
constexpr int frame_rebuilds_per_pass = 8;
constexpr int frame_passes = 4;

// The whole frame, over every window; the window current when it began is
// current again when it returns (the main window when that one is gone).
void run_frame(HostState& host);

// The text formats of the views' layout, kept for all windows of the thread.
TextFormatCache& frame_text_formats();

// The views' text layouts, kept from each frame for the next on the thread.
TextLayoutMemo& frame_text_memo();

}  // namespace quorin
