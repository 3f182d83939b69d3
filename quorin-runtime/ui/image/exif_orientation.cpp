// quorin-runtime/ui/image/exif_orientation.cpp: the orientation tag of an EXIF
// block, and turning pixels upright by it.
#include "quorin-runtime/ui/image/exif_orientation.h"

#include <cstring>
#include <new>

namespace quorin {
namespace {

constexpr uint16_t orientation_tag = 274;
constexpr uint16_t tiff_short = 3;

// Reads the TIFF block's numbers in its own byte order; every read is checked
// against the block's length.
struct TiffReader {
    std::span<const uint8_t> bytes;
    bool big_endian = false;

    std::optional<uint16_t> u16(uint64_t at) const
    {
        if (at > bytes.size() || bytes.size() - at < 2)
            return std::nullopt;
        const uint8_t* p = bytes.data() + at;
        return big_endian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
    }
    std::optional<uint32_t> u32(uint64_t at) const
    {
        const auto hi = u16(big_endian ? at : at + 2);
        const auto lo = u16(big_endian ? at + 2 : at);
        if (!hi || !lo)
            return std::nullopt;
        return uint32_t(*hi) << 16 | *lo;
    }
};

}  // namespace

std::optional<uint16_t> exif_orientation(std::span<const uint8_t> tiff)
{
    if (tiff.size() < 8)
        return std::nullopt;
    TiffReader r{tiff};
    if (tiff[0] == 'M' && tiff[1] == 'M')
        r.big_endian = true;
    else if (!(tiff[0] == 'I' && tiff[1] == 'I'))
        return std::nullopt;
    if (r.u16(2) != 42)
        return std::nullopt;
    const auto ifd = r.u32(4);
    if (!ifd)
        return std::nullopt;
    const auto count = r.u16(*ifd);
    if (!count)
        return std::nullopt;
    // Offsets are 32 bits and counts 16, so 64-bit sums cannot wrap; the reader
    // refuses any entry that reaches past the block.
    for (uint64_t i = 0; i < *count; ++i) {
        const uint64_t entry = uint64_t(*ifd) + 2 + 12 * i;
        const auto tag = r.u16(entry);
        const auto type = r.u16(entry + 2);
        const auto values = r.u32(entry + 4);
        if (!tag || !type || !values)
            return std::nullopt;
        if (*tag != orientation_tag)
            continue;
        // One SHORT sits in the first two bytes of the entry's value field.
        if (*type != tiff_short || *values != 1)
            return std::nullopt;
        return r.u16(entry + 8);
    }
    return std::nullopt;
}

std::optional<std::span<const uint8_t>> exif_block_of_app1(std::span<const uint8_t> segment)
{
    static constexpr uint8_t exif_header[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (segment.size() < sizeof exif_header ||
        std::memcmp(segment.data(), exif_header, sizeof exif_header) != 0)
        return std::nullopt;
    return segment.subspan(sizeof exif_header);
}

namespace {

// Where each orientation reads the stored pixels: the stored pixel of the upright
// top-left corner (0 or the last column, 0 or the last row), and the stored
// step, as (columns, rows), for one pixel right and one pixel down upright.
struct OrientationWalk {
    bool last_column, last_row;
    int64_t right_dx, right_dy, down_dx, down_dy;
};
constexpr OrientationWalk orientation_walks[] = {
    /* 1 */ {false, false, 1, 0, 0, 1},
    /* 2 mirror left-right */ {true, false, -1, 0, 0, 1},
    /* 3 turn 180° */ {true, true, -1, 0, 0, -1},
    /* 4 mirror top-bottom */ {false, true, 1, 0, 0, -1},
    /* 5 transpose */ {false, false, 0, 1, 1, 0},
    /* 6 turn 90° clockwise */ {false, true, 0, -1, 1, 0},
    /* 7 transverse */ {true, true, 0, -1, -1, 0},
    /* 8 turn 90° counter-clockwise */ {true, false, 0, 1, -1, 0},
};

}  // namespace

bool orient_pixels(uint16_t orientation, int64_t& width, int64_t& height,
                   std::vector<uint8_t>& pixels)
{
    if (orientation < 2 || orientation > 8)
        return true;
    const OrientationWalk& walk = orientation_walks[orientation - 1];
    const int64_t w = width, h = height;
    const bool turned = orientation >= 5;
    const int64_t out_w = turned ? h : w, out_h = turned ? w : h;
    std::vector<uint8_t> out;
    try {
        out.resize(pixels.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    // In pixels of the stored image, rows of w pixels.
    const int64_t right = walk.right_dy * w + walk.right_dx;
    const int64_t down = walk.down_dy * w + walk.down_dx;
    int64_t row_start = (walk.last_row ? h - 1 : 0) * w + (walk.last_column ? w - 1 : 0);
    const uint8_t* src = pixels.data();
    uint8_t* dst = out.data();
    for (int64_t y = 0; y < out_h; ++y, row_start += down) {
        int64_t at = row_start;
        for (int64_t x = 0; x < out_w; ++x, at += right, dst += 4)
            std::memcpy(dst, src + at * 4, 4);
    }
    pixels.swap(out);
    width = out_w;
    height = out_h;
    return true;
}

}  // namespace quorin
