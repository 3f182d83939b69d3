// quorin-runtime/ui/image/image_write.h: rendered pixels into a PNG or JPEG
// file. The picture is encoded in memory first and then written as the runtime
// writes every file (a new file beside the target, flushed, renamed over it), so
// a failed export never destroys the picture the file held before.
#pragma once
#include <cstdint>
#include <span>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/stdlib/files.h"

namespace quorin {

// Whether the path names a JPEG file: it ends with ".jpg" or ".jpeg" in any
// letter case. Every other path is written as PNG.
bool is_jpeg_path(const Str& path);

// Writes straight RGBA pixels (rows top to bottom without gaps) as a JPEG at
// quality 90 with the alpha dropped, or as a PNG with the alpha, by
// is_jpeg_path. False, with the file as it was, when there are fewer than
// width · height · 4 bytes, a side is below 1 or past what the format holds,
// encoding fails, or the file can't be written. Nothing is printed.
bool write_image_file(const Str& path, int64_t width, int64_t height,
                      std::span<const uint8_t> rgba);
// The same, saying why the file was not written: the write's own reason
// (replace_file), or WriteFailure::failed for pixels that make no picture.
WriteFailure replace_image_file(const Str& path, int64_t width, int64_t height,
                                std::span<const uint8_t> rgba);

}  // namespace quorin
