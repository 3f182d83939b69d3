// quorin-runtime/ui/canvas/image_export.h: a drawing saved as a picture file,
// and the emptying of the per-thread drawing caches at shutdown.
#pragma once
#include <optional>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/ui/canvas/canvas.h"

namespace quorin {

// Records the closure on a canvas of width × height units (not paged), renders
// the recording scaled by `scale` into W × H pixels, W = round(width · scale)
// and H = round(height · scale) with halves away from zero, and writes the
// pixels with write_image_file: on opaque white for a JPEG path, on transparent
// black otherwise. False without calling the closure when the scale is not above
// 0 or W or H lies outside 1..16384; false too when the render or the write
// fails, in which case the file is as it was.
bool export_image(const Str& path, double width, double height, double scale,
                  const CanvasDraw& draw);
// The same, saying why the file was not written: the write's own reason
// (replace_file), or WriteFailure::failed for a scale or size out of range or a
// render that failed.
WriteFailure export_image_file(const Str& path, double width, double height, double scale,
                               const CanvasDraw& draw);

// The same drawing, recorded and rendered as export_image renders it for a PNG
// path, as the bytes of a PNG file in memory: no file is written, so callers
// that embed pictures need no temporary file. Nothing, without calling the
// closure, when the scale or the size is out of range as above; nothing too
// when the encoding fails.
std::optional<Str> export_png(double width, double height, double scale, const CanvasDraw& draw);

// Empties the calling thread's drawing caches: the Canvas recordings, the format
// cache of canvas text and the image cache. The pictures of SVG texts stay.
void clear_draw_caches();

}  // namespace quorin
