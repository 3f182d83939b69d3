// quorin-runtime/ui/canvas/canvas_view.h: the recordings of Canvas views and the
// per-thread cache that keeps them between frames. The painter asks for a
// view's recording with the view's size each time it paints; a cached view is
// recorded again only when its key, its size or the theme changed, so an
// unchanged picture costs nothing to repaint. A recording is in the view's
// logical pixels, so one serves the window at any scale; the pixels it keeps
// are made again under another scale (ListRaster). The frame drops the
// entries of views that left the tree; clear_canvas_caches empties everything
// at shutdown.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// A Canvas view's drawing, shared by the cache, the window lists that draw it
// and exports. A cached view's list also keeps its pixels (its `raster`, whose
// extent is the view's size), which the player fills the first time the window
// draws it (the second, while the view changes paint after paint) and then
// paints as they are: an unchanged picture costs a copy of its pixels, not a
// play of its commands. They go with the recording, when its cache entry is
// replaced or dropped.
struct CanvasRecording {
    Box<DisplayList> list;
    CanvasCounters counters;
};

struct CanvasCacheEntry {
    Box<CanvasRecording> recording;
    uint64_t key = 0;
    double width = 0.0, height = 0.0;
    bool dark = false;      // the theme the recording was made in
    bool answered = false;  // answered again since it was recorded
};

struct CanvasCache {
    std::unordered_map<ViewId, CanvasCacheEntry> entries;
};

// The calling thread's cache of Canvas recordings.
CanvasCache& canvas_cache();

// The recording of the view's draw closure at the given size. With `cache` set,
// an entry of the view with the same key, exactly the same width and height and
// the theme now in force is answered as it is (the very same recording);
// otherwise the closure is recorded (not paged) and the entry made or replaced.
// A recording that replaces an entry never answered again (the view changed on
// its last paint too) asks the player to play its list the first time rather
// than keep its pixels (ListRaster's `play_first`).
// Without `cache`, the closure is recorded and any entry of the view removed.
Box<CanvasRecording> draw_canvas_view(ViewId id, const CanvasDraw& draw, bool cache, uint64_t key,
                                      double width, double height);

// Empties the calling thread's Canvas recordings and the format cache of canvas
// text.
void clear_canvas_caches();

}  // namespace quorin
