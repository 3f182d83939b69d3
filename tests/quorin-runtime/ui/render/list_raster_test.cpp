// A nested list that keeps its pixels (a cached canvas's drawing): painted from
// them, it looks as the list played afresh does; the pixels are drawn once and
// kept while the list is drawn at the same scale and fraction of a pixel, and
// drawn again otherwise; under a turned transform the list is played.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/render/renderer.h"

namespace quorin {
namespace {

constexpr Rgba32 white = rgba32(255, 255, 255, 255);

// A drawing of 100 × 60 units that reaches beyond its extent: a translucent
// fill, a round-capped stroke at a slant and a disc cut by the right edge.
Box<DisplayList> drawing(bool keeps_pixels)
{
    DisplayList list;
    Path square;
    add_rect(square, 10.25, 5.5, 50, 30);
    push(list, FillPath{square, Affine{}, rgba32(40, 120, 200, 160), false});
    Path slant;
    move_to(slant, {5, 55});
    line_to(slant, {95, 8});
    StrokeStyle style;
    style.width = 3.5;
    style.start_cap = style.end_cap = StrokeCap::round;
    push(list, StrokePath{style, slant, Affine{}, rgba32(200, 60, 30, 255)});
    Path disc;
    add_circle(disc, {98, 40}, 12);
    push(list, FillPath{disc, Affine{}, rgba32(20, 150, 60, 230), false});
    if (keeps_pixels) {
        ListRaster raster;
        raster.width = 100;
        raster.height = 60;
        list.raster = Box<ListRaster>(std::move(raster));
    }
    return Box<DisplayList>(std::move(list));
}

// The list drawn under `t`, clipped to its extent as the painter clips a
// canvas, into a window-like target on white; straight RGBA bytes.
std::vector<uint8_t> window_with(const Box<DisplayList>& list, const Affine& t)
{
    DisplayList window;
    Path clip;
    add_rect(clip, t.e, t.f, 100 * t.a, 60 * t.d);
    push(window, PushLayer{Box<Path>{clip}, Affine{}, 1.0f});
    push(window, DrawList{list, t});
    push(window, PopLayer{});
    return render_to_bitmap(window, 300, 200, white);
}

// The largest difference of a channel, over the pixels that the rectangle
// (x, y, w, h) covers wholly or not at all when one is given: where a clip's
// edge cuts a pixel, commands played one by one through it each let a part of
// what lies under them show, while pixels laid over the window at once let it
// show once.
int largest_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                       const Affine* extent = nullptr)
{
    if (a.size() != b.size())
        return 255;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double x = double((i / 4) % 300), y = double((i / 4) / 300);
        if (extent != nullptr) {
            const double x0 = extent->e, y0 = extent->f;
            const double x1 = x0 + 100 * extent->a, y1 = y0 + 60 * extent->d;
            const bool cut_x = (x < x0 && x + 1 > x0) || (x < x1 && x + 1 > x1);
            const bool cut_y = (y < y0 && y + 1 > y0) || (y < y1 && y + 1 > y1);
            if (cut_x || cut_y)
                continue;
        }
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    }
    return largest;
}

TEST(ListRaster, KeptPixelsPaintWhatThePlayPaints)
{
    const Affine transforms[] = {
        affine_translation(20, 30),
        Affine{1, 0, 0, 1, 20.3, 30.7},
        Affine{2, 0, 0, 2, 11.5, 7.25},
        Affine{1.25, 0, 0, 1.25, 0.5, 0.5},
    };
    for (const Affine& t : transforms) {
        SCOPED_TRACE(std::to_string(t.a) + " at " + std::to_string(t.e) + ", " +
                     std::to_string(t.f));
        const Box<DisplayList> kept = drawing(true);
        const std::vector<uint8_t> played = window_with(drawing(false), t);
        const std::vector<uint8_t> painted = window_with(kept, t);
        ASSERT_EQ(played.size(), size_t(300 * 200 * 4));
        // Drawn onto transparent pixels and laid over the window, rather than
        // straight onto it: the same colours but for rounding, away from the
        // pixels that the clip's edge cuts.
        EXPECT_LE(largest_difference(played, painted, &t), 1);
        EXPECT_EQ(kept->raster->draws, 1u);
    }
}

TEST(ListRaster, DrawnOnceWhileTheScaleAndThePartOfAPixelStay)
{
    const Box<DisplayList> list = drawing(true);
    const ListRaster& r = *list->raster;
    struct Step {
        const char* what;
        Affine t;
        uint64_t draws;
    } const steps[] = {
        {"the first drawing", Affine{1, 0, 0, 1, 20.5, 30}, 1},
        {"again, unchanged", Affine{1, 0, 0, 1, 20.5, 30}, 1},
        {"moved by whole pixels", Affine{1, 0, 0, 1, 41.5, 12}, 1},
        {"moved by part of a pixel", Affine{1, 0, 0, 1, 41.75, 12}, 2},
        {"at another scale", Affine{2, 0, 0, 2, 41.75, 12}, 3},
        {"turned: the list is played", Affine{0, 1, -1, 0, 150, 20}, 3},
        {"back at scale 2", Affine{2, 0, 0, 2, 3.75, 1}, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        window_with(list, s.t);
        EXPECT_EQ(r.draws, s.draws);
    }
    EXPECT_EQ(r.pixels.width, std::ceil(0.75 + 200));
    EXPECT_EQ(r.pixels.height, 120);
}

TEST(ListRaster, PaintsThePixelsItKeeps)
{
    // Pixels altered after they were drawn show in the next paint: they are
    // what is painted, not the list.
    const Box<DisplayList> list = drawing(true);
    const Affine t = affine_translation(20, 30);
    window_with(list, t);
    ImageRecord& pixels = list->raster->pixels;
    for (size_t i = 0; i < pixels.pixels.size(); i += 4) {
        pixels.pixels[i] = 0;  // opaque black
        pixels.pixels[i + 1] = 0;
        pixels.pixels[i + 2] = 0;
        pixels.pixels[i + 3] = 255;
    }
    const std::vector<uint8_t> painted = window_with(list, t);
    const uint8_t* inside = painted.data() + 4 * (31 * 300 + 21);
    EXPECT_EQ(inside[0] + inside[1] + inside[2], 0);
    const uint8_t* outside = painted.data() + 4 * (31 * 300 + 130);  // beyond the extent
    EXPECT_EQ(outside[0] + outside[1] + outside[2], 3 * 255);
}

TEST(ListRaster, AnExtentTooLargeForABitmapPlaysTheList)
{
    const Box<DisplayList> list = drawing(true);
    list->raster->width = 1e6;
    const std::vector<uint8_t> painted = window_with(list, affine_translation(20, 30));
    EXPECT_EQ(list->raster->draws, 0u);
    EXPECT_TRUE(list->raster->pixels.pixels.empty());
    EXPECT_LE(largest_difference(painted, window_with(drawing(false), affine_translation(20, 30))),
              0);
}

}  // namespace
}  // namespace quorin
