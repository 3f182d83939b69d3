// tests/app/viewport/band_comparison.h: the result bands of a mesh on the
// canvas drawn in the usual (merged) form and in the literal form, rendered at a
// scale and compared pixel by pixel away from the mesh's outer edges, where
// the literal form's strokes of the outer sides differ and the results layer's
// boundary line covers both.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "app/viewport/contour_bands.h"
#include "app/viewport/contour_levels.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "quorin-runtime/ui/rgba32.h"

namespace app::testing_support {

// A mesh's nodes on the canvas with their values.
struct ScreenMesh {
    std::vector<double> x, y, v;
    std::vector<int64_t> tri;
    std::vector<int64_t> edges;  // outer sides: corner, mid-side node, corner
};

// The bands recorded on a canvas of width × height.
inline quorin::RecordedCanvas bands_of(const ScreenMesh& s, const ContourLevels& l,
                                       BandDrawing form, double width = 800, double height = 600)
{
    return quorin::record_canvas(quorin::make_closure<void(double, double)>([&](double, double) {
                                     EXPECT_TRUE(draw_contour_bands(
                                         s.v, s.x, s.y, s.tri, int64_t(s.tri.size() / 6), l, form));
                                 }),
                                 width, height, false);
}

// Marks every pixel of a width × height image whose centre lies within `reach`
// of the segment from (x1, y1) to (x2, y2).
inline void mark_near(std::vector<bool>& near, int64_t width, int64_t height, double x1, double y1,
                      double x2, double y2, double reach)
{
    const int64_t left = std::max<int64_t>(0, int64_t(std::floor(std::min(x1, x2) - reach)));
    const int64_t right =
        std::min<int64_t>(width - 1, int64_t(std::ceil(std::max(x1, x2) + reach)));
    const int64_t top = std::max<int64_t>(0, int64_t(std::floor(std::min(y1, y2) - reach)));
    const int64_t bottom =
        std::min<int64_t>(height - 1, int64_t(std::ceil(std::max(y1, y2) + reach)));
    const double dx = x2 - x1, dy = y2 - y1, length2 = dx * dx + dy * dy;
    for (int64_t py = top; py <= bottom; ++py)
        for (int64_t px = left; px <= right; ++px) {
            const double cx = double(px) + 0.5, cy = double(py) + 0.5;
            const double t = length2 > 0
                                 ? std::clamp(((cx - x1) * dx + (cy - y1) * dy) / length2, 0.0, 1.0)
                                 : 0.0;
            const double ex = x1 + t * dx - cx, ey = y1 + t * dy - cy;
            if (ex * ex + ey * ey <= reach * reach)
                near[size_t(py * width + px)] = true;
        }
}

// The largest difference of a channel between the two forms at a pixel
// farther than 2 px from the mesh's outer edges, and where it is.
struct Difference {
    int largest = 0;
    int64_t x = 0, y = 0;
    int64_t painted = 0;  // pixels not left white
    int64_t over = 0;     // pixels of which a channel differs by more than 3
};

// Both forms on a canvas of width × height rendered at `scale` on white.
inline Difference compare_forms(const ScreenMesh& s, const ContourLevels& l, double width,
                                double height, double scale)
{
    const int64_t w = int64_t(std::ceil(width * scale)), h = int64_t(std::ceil(height * scale));
    const quorin::Affine scaled_up{scale, 0, 0, scale, 0, 0};
    std::vector<uint8_t> images[2];
    int which = 0;
    for (const BandDrawing form : {BandDrawing::fast, BandDrawing::literal}) {
        quorin::DisplayList scaled;
        quorin::push(scaled, quorin::DrawList{bands_of(s, l, form, width, height).list, scaled_up});
        images[which++] =
            quorin::render_to_bitmap(scaled, w, h, quorin::rgba32(255, 255, 255, 255));
    }
    EXPECT_EQ(images[0].size(), size_t(w * h * 4));
    EXPECT_EQ(images[1].size(), size_t(w * h * 4));
    std::vector<bool> near(size_t(w * h), false);
    for (size_t i = 0; i + 2 < s.edges.size(); i += 3)
        for (int half = 0; half < 2; ++half) {
            const size_t a = size_t(s.edges[i + size_t(half)]);
            const size_t b = size_t(s.edges[i + size_t(half) + 1]);
            mark_near(near, w, h, scale * s.x[a], scale * s.y[a], scale * s.x[b], scale * s.y[b],
                      2.0);
        }
    Difference d;
    for (int64_t i = 0; i < w * h && images[0].size() == images[1].size(); ++i) {
        const uint8_t* p = images[0].data() + 4 * i;
        const uint8_t* q = images[1].data() + 4 * i;
        d.painted += p[0] != 255 || p[1] != 255 || p[2] != 255;
        if (near[size_t(i)])
            continue;
        int pixel_diff = 0;
        for (int c = 0; c < 4; ++c) {
            const int diff = std::abs(int(p[c]) - int(q[c]));
            pixel_diff = std::max(pixel_diff, diff);
            if (diff > d.largest) {
                d.largest = diff;
                d.x = i % w;
                d.y = i / w;
            }
        }
        d.over += pixel_diff > 3;
    }
    return d;
}

// Whether the merged bands paint what the literal ones paint, by the measure
// that each scale allows:
// - At twice the canvas's resolution (the picture export, a HiDPI window) every
//   pixel is within 3 of 255, but for one in 10 000 or fewer that cairo
//   rasterises differently:
//   it samples a pixel row at 15 sub-rows when an edge of the path starts or ends
//   within it and integrates it exactly otherwise, so the same edge can differ
//   by 1/15 of the step between two bands' colours (5 where they are 60 apart)
//   when the rest of the path differs.
// - At the canvas's own resolution the 0.6 px strokes are narrower than a
//   pixel, and what the literal drawing strokes besides the limits shows: each
//   piece's round corners and slanted sides reach a fraction of a pixel across
//   a limit, and the inner sides of a band thinner than a pixel fill it out.
//   On the examples' fields about 0.5 % of the painted pixels differ by more
//   than 3, by 12 at most. (Stroking every piece as the literal drawing
//   does brings these within 3 too, at ten times the cost of the bands.)
inline void expect_like_literal(const Difference& d, double scale)
{
    if (scale >= 2) {
        EXPECT_LE(d.largest, 6) << "at (" << d.x << ", " << d.y << ")";
        EXPECT_LE(double(d.over), 1e-4 * double(d.painted)) << "pixels differ by more than 3";
    } else {
        EXPECT_LE(d.largest, 16) << "at (" << d.x << ", " << d.y << ")";
        EXPECT_LE(double(d.over), 0.01 * double(d.painted)) << "pixels differ by more than 3";
    }
}

}  // namespace app::testing_support
