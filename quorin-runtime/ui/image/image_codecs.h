// quorin-runtime/ui/image/image_codecs.h: PNG through libpng and JPEG through
// libjpeg-turbo, the two file formats the program reads and writes. Decoding
// reads the header first and stops at an image past the limits of
// image_limits.h; encoding goes into memory, so that nothing is written to a
// file until the whole picture is encoded. The libraries' messages are never
// printed: every failure is a value.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "quorin-runtime/lib/str.h"

namespace quorin {

// An image as stored in its file, before it is turned upright.
struct DecodedImage {
    int64_t width = 0, height = 0;
    std::vector<uint8_t> pixels;  // premultiplied BGRA, rows without gaps
    uint16_t orientation = 1;     // from the file's EXIF block; 1 without one
};

// The PNG on `file`, whose 8 signature bytes have been read already: palette and
// low bit depths expanded, 16 bits cut to 8, gray turned to colour, an alpha
// channel added where there is none, then premultiplied as (c · a + 127) / 255.
// The orientation comes from an eXIf chunk before the image data. Nothing when
// the file is not a PNG that libpng reads whole, or its size is past the limits.
std::optional<DecodedImage> read_png(std::FILE* file);

// The JPEG on `file` from its start, as opaque BGRA. The orientation comes from
// the first APP1 segment that holds an EXIF block. Nothing when libjpeg can't
// decode it (a CMYK JPEG included) or its size is past the limits.
std::optional<DecodedImage> read_jpeg(std::FILE* file);

// The bytes of a PNG file of straight RGBA pixels (at least width · height · 4
// bytes, rows without gaps): 8 bits a channel with alpha, not interlaced,
// libpng's default filters and compression. Nothing when libpng refuses.
std::optional<Str> encode_png(int64_t width, int64_t height, std::span<const uint8_t> rgba);

// The bytes of a JPEG file of the same pixels with the alpha dropped: colour at
// quality 90, libjpeg's default chroma subsampling. Nothing when libjpeg refuses
// (a side above 65500, for one).
std::optional<Str> encode_jpeg(int64_t width, int64_t height, std::span<const uint8_t> rgba);

}  // namespace quorin
