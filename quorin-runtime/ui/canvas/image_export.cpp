// quorin-runtime/ui/canvas/image_export.cpp: picture export.
#include "quorin-runtime/ui/canvas/image_export.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "quorin-runtime/ui/canvas/canvas_view.h"
#include "quorin-runtime/ui/image/image_cache.h"
#include "quorin-runtime/ui/image/image_limits.h"
#include "quorin-runtime/ui/image/image_write.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "quorin-runtime/ui/ui_thread_state.h"

namespace quorin {

bool export_image(const Str& path, double width, double height, double scale,
                  const CanvasDraw& draw)
{
    if (!(scale > 0.0))
        return false;
    // std::round takes halves away from zero; a NaN fails both tests.
    const double w = std::round(width * scale), h = std::round(height * scale);
    const auto in_range = [](double side) { return side >= 1.0 && side <= double(max_image_side); };
    if (!in_range(w) || !in_range(h))
        return false;
    // A file's text is the size the drawing asks for, whatever the desktop's
    // font resolution.
    const TextScaleScope unscaled(1.0);
    const RecordedCanvas recorded = record_canvas(draw, width, height, false);
    DisplayList scaled;
    push(scaled, DrawList{recorded.list, affine_scale(scale, scale)});
    const bool jpeg = is_jpeg_path(path);
    const std::vector<uint8_t> pixels = render_to_bitmap(
        scaled, int64_t(w), int64_t(h), jpeg ? std::optional<Rgba32>(0xffffffffu) : std::nullopt);
    return write_image_file(path, int64_t(w), int64_t(h), pixels);
}

void clear_draw_caches()
{
    clear_canvas_caches();
    clear_image_cache();
}

}  // namespace quorin
