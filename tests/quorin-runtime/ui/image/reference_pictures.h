// Renderings compared with reference pictures, for the tests that keep a
// picture beside them, looked at by a person when it was made: pixels read
// back, and how far two pictures of one size are apart.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "quorin-runtime/ui/image/image_decode.h"

#include <gtest/gtest.h>

namespace quorin::reference_pictures {

struct Rgb {
    int r, g, b;
};

// The pixel's colour; (-1, -1, -1) outside the picture.
inline Rgb pixel_at(const ImagePixels& p, uint32_t x, uint32_t y)
{
    if (x >= p.width || y >= p.height)
        return {-1, -1, -1};
    const uint8_t* q = &p.rgba[(size_t(y) * p.width + x) * 4];
    return {q[0], q[1], q[2]};
}

// How far apart two pictures of one size are: the mean absolute difference of
// each channel, and the share of pixels with a channel more than `far` apart.
struct PictureDifference {
    double mean[3] = {0, 0, 0};
    double far_share = 0;
};

inline PictureDifference picture_difference(const ImagePixels& a, const ImagePixels& b, int far)
{
    PictureDifference out;
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    if (a.width != b.width || a.height != b.height || a.width == 0 || a.height == 0) {
        out.far_share = 1;
        return out;
    }
    int64_t far_apart = 0;
    for (uint32_t y = 0; y < a.height; ++y) {
        for (uint32_t x = 0; x < a.width; ++x) {
            const Rgb p = pixel_at(a, x, y), q = pixel_at(b, x, y);
            const int d[3] = {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)};
            for (int c = 0; c < 3; ++c)
                out.mean[c] += d[c];
            far_apart += d[0] > far || d[1] > far || d[2] > far;
        }
    }
    const double pixels = double(a.width) * a.height;
    for (double& m : out.mean)
        m /= pixels;
    out.far_share = double(far_apart) / pixels;
    return out;
}

// Compares a rendering with the reference picture of the same size. Readers
// antialias edges in their own way: a mean difference of at most 1 a channel
// and at most 0.5 % of the pixels more than 32 apart are allowed, a missing or
// moved shape is not.
inline void expect_matches_reference(const ImagePixels& page, const std::string& reference_path,
                                     const std::string& rendering_path)
{
    const std::optional<ImageRecord> decoded = decode_image(reference_path);
    ASSERT_TRUE(decoded) << "no reference; this rendering is at " << rendering_path;
    const std::optional<ImagePixels> reference = image_pixels(*decoded);
    ASSERT_TRUE(reference);
    const PictureDifference difference = picture_difference(page, *reference, 32);
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(difference.mean[c], 1.0)
            << "channel " << c << "; rendering at " << rendering_path;
    EXPECT_LE(difference.far_share, 0.005) << "rendering at " << rendering_path;
}

}  // namespace quorin::reference_pictures
