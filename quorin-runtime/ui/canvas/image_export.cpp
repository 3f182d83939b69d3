// quorin-runtime/ui/canvas/image_export.cpp: picture export.
#include "quorin-runtime/ui/canvas/image_export.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "quorin-runtime/ui/canvas/canvas_view.h"
#include "quorin-runtime/ui/image/image_cache.h"
#include "quorin-runtime/ui/image/image_codecs.h"
#include "quorin-runtime/ui/image/image_limits.h"
#include "quorin-runtime/ui/image/image_write.h"
#include "quorin-runtime/ui/render/renderer.h"

namespace quorin {

namespace {

// The pixels of a rendered drawing: its size in pixels and the RGBA bytes that render_to_bitmap
// gave.
struct Rendered {
    int64_t width = 0, height = 0;  // px
    std::vector<uint8_t> rgba;
};

// The drawing recorded and rendered at the scale; nothing, without calling the
// closure, for a scale not above 0 or a side outside 1..max_image_side.
std::optional<Rendered> render_drawing(double width, double height, double scale,
                                       const CanvasDraw& draw, std::optional<Rgba32> background)
{
    // A zero, negative or NaN scale fails this test, so the closure is never recorded.
    if (!(scale > 0.0))
        return std::nullopt;
    // std::round takes halves away from zero; a NaN fails both tests.
    const double w = std::round(width * scale), h = std::round(height * scale);
    // For example, a width of 100.4 at scale 2 rounds to 201 pixels and passes; a width of 0.2 at
    // scale 2 rounds to 0 and fails.
    const auto in_range = [](double side) { return side >= 1.0 && side <= double(max_image_side); };
    if (!in_range(w) || !in_range(h))
        return std::nullopt;
    // The drawing is recorded at its logical size, then drawn once through a scaling transform, so
    // units become pixels: 100 units at scale 2 fill 200 pixels.
    const RecordedCanvas recorded = record_canvas(draw, width, height, false);
    DisplayList scaled;
    push(scaled, DrawList{recorded.list, affine_scale(scale, scale)});
    return Rendered{int64_t(w), int64_t(h),
                    render_to_bitmap(scaled, int64_t(w), int64_t(h), background)};
}

}  // namespace

WriteFailure export_image_file(const Str& path, double width, double height, double scale,
                               const CanvasDraw& draw)
{
    const bool jpeg = is_jpeg_path(path);
    // A JPEG path is rendered over opaque white; any other path is rendered with no background.
    const std::optional<Rendered> r = render_drawing(
        width, height, scale, draw, jpeg ? std::optional<Rgba32>(0xffffffffu) : std::nullopt);
    // Neither the render nor the write happened, so the file stays as it was.
    if (!r)
        return WriteFailure::failed;
    return replace_image_file(path, r->width, r->height, r->rgba);
}

bool export_image(const Str& path, double width, double height, double scale,
                  const CanvasDraw& draw)
{
    // Any reason other than WriteFailure::none counts as failure.
    return export_image_file(path, width, height, scale, draw) == WriteFailure::none;
}

std::optional<Str> export_png(double width, double height, double scale, const CanvasDraw& draw)
{
    const std::optional<Rendered> r = render_drawing(width, height, scale, draw, std::nullopt);
    if (!r)
        return std::nullopt;
    return encode_png(r->width, r->height, r->rgba);
}

void clear_draw_caches()
{
    // Empties the Canvas recordings and canvas text formats first, then the image cache.
    clear_canvas_caches();
    clear_image_cache();
}

}  // namespace quorin
