// quorin-runtime/ui/canvas/canvas_view.cpp: the cache of Canvas recordings.
#include "quorin-runtime/ui/canvas/canvas_view.h"

#include <utility>

#include "quorin-runtime/ui/canvas/canvas_text.h"

namespace quorin {

CanvasCache& canvas_cache()
{
    thread_local CanvasCache cache;
    return cache;
}

Box<CanvasRecording> draw_canvas_view(ViewId id, const CanvasDraw& draw, bool cache, uint64_t key,
                                      double width, double height)
{
    const bool dark = is_dark();
    // An entry replaced before it was answered again was itself recorded on
    // the view's last paint: the drawing is changing paint after paint.
    bool changing = false;
    if (cache) {
        auto& entries = canvas_cache().entries;
        const auto it = entries.find(id);
        // Sizes compare exactly: a view that moved by a fraction of a pixel is drawn
        // anew, and a NaN size never matches.
        if (it != entries.end() && it->second.key == key && it->second.width == width &&
            it->second.height == height && it->second.dark == dark) {
            it->second.answered = true;
            return it->second.recording;
        }
        changing = it != entries.end() && !it->second.answered;
    }
    // The closure may reach the cache itself (a picture recorded inside a
    // picture), so nothing of the cache is held across the call.
    RecordedCanvas recorded = record_canvas(draw, width, height, false);
    if (cache) {
        ListRaster raster;
        raster.width = width;
        raster.height = height;
        raster.play_first = changing;
        recorded.list->raster = Box<ListRaster>(std::move(raster));
    }
    Box<CanvasRecording> recording(CanvasRecording{std::move(recorded.list), recorded.counters});
    if (cache)
        canvas_cache().entries[id] = CanvasCacheEntry{recording, key, width, height, dark};
    else
        canvas_cache().entries.erase(id);
    return recording;
}

void clear_canvas_caches()
{
    canvas_cache().entries.clear();
    canvas_text_formats().formats.clear();
}

}  // namespace quorin
