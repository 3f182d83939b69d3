// quorin-runtime/ui/image/image_decode.h: picture files into the drawing
// format, and decoded images back into straight pixels for whoever writes them
// out (the PDF export).
//
// Only PNG and JPEG are read, the two formats the program itself writes and
// ships; any other file loads as absent. The format is told by the file's first
// bytes, not by its name.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "quorin-runtime/ui/image_record.h"

namespace quorin {

// The first image of the PNG or JPEG file at `path`, premultiplied and turned
// upright by its EXIF orientation (in a JPEG's APP1 segment or a PNG's eXIf
// chunk). Nothing when the file can't be opened or read whole, is of another
// format, or is larger than image_limits.h allows (the header says so before
// any pixel is decoded). A path that is empty or holds a zero byte names no
// file. This is the decoder that the Markdown view installs for the image cache.
std::optional<ImageRecord> decode_image(std::string_view path);

struct ImagePixels {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight, width · height · 4 bytes, rows without gaps
};

// The image's pixels as straight RGBA, unpremultiplied as render_to_bitmap does
// (to_straight_rgba). Nothing when the record's size is not a whole number of
// pixels within 32 bits, its pixels are fewer than its size needs, or the memory
// can't be had.
std::optional<ImagePixels> image_pixels(const ImageRecord& image);

}  // namespace quorin
