// quorin-runtime/ui/image/image_limits.h: how large an image the toolkit takes
// in, and how its memory is counted. A picture file comes from outside: its
// header is read first, and an image past these limits is never decoded, so a
// crafted header cannot make the program ask for more memory than it has.
#pragma once
#include <cmath>
#include <cstdint>

namespace quorin {

// The largest side of a decoded or exported image, in pixels.
constexpr int64_t max_image_side = 16384;
// The image cache trims itself above this many bytes of decoded pixels; no
// single image may be larger than the whole budget.
constexpr uint64_t image_cache_budget = 268435456;  // 256 MiB
// ... and trims down to at most this many.
constexpr uint64_t image_cache_trim_target = 201326592;  // 192 MiB

// Whether an image of the size may be decoded: each side 1..max_image_side and
// its pixels, 4 bytes each, within the cache's budget.
inline bool is_decodable_size(uint64_t width, uint64_t height)
{
    return width >= 1 && height >= 1 && width <= uint64_t(max_image_side) &&
           height <= uint64_t(max_image_side) && width * height * 4 <= image_cache_budget;
}

// Whether `bytes` hold the pixels of a width × height image, 4 bytes each; false
// for a side below 1. Divides rather than multiplies, so nothing can wrap.
inline bool holds_pixels(uint64_t bytes, int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && bytes / 4 / uint64_t(width) >= uint64_t(height);
}

// A size in pixels as an unsigned count: a NaN or negative size counts 0, one
// beyond the type's range its largest value.
inline uint64_t saturating_count(double size)
{
    if (!(size > 0.0))
        return 0;
    if (size >= 18446744073709551616.0)  // 2^64
        return UINT64_MAX;
    return uint64_t(size);
}

// a · b, or UINT64_MAX when the product would not fit.
inline uint64_t saturating_product(uint64_t a, uint64_t b)
{
    return a != 0 && b > UINT64_MAX / a ? UINT64_MAX : a * b;
}

// a + b, or UINT64_MAX when the sum would not fit.
inline uint64_t saturating_sum(uint64_t a, uint64_t b)
{
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}

// What an image of the size (in pixels, as an ImageRecord holds it) counts in
// the cache: width · height · 4 bytes, in 64 bits and saturating, so that no
// size, however wrong, can wrap the count.
inline uint64_t image_byte_count(double width, double height)
{
    return saturating_product(saturating_product(saturating_count(width), saturating_count(height)),
                              4);
}

}  // namespace quorin
