// Picture export: the pixel size and its limits, the format by the name with its
// background, and the emptying of the drawing caches.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"
#include "quorin-runtime/ui/canvas/canvas_view.h"
#include "quorin-runtime/ui/canvas/image_export.h"
#include "quorin-runtime/ui/icons/icon_set.h"
#include "quorin-runtime/ui/image/image_cache.h"
#include "quorin-runtime/ui/image/image_decode.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/svg/render_svg.h"
#include "tests/quorin-runtime/stdlib/test_support.h"
#include "tests/quorin-runtime/ui/image/image_fixtures.h"

namespace quorin {
namespace {

using image_fixtures::file_bytes;
using testing_support::TempFolder;

// Pure red, so a decoded pixel inside the square reads back exactly as (255, 0, 0, 255) in the
// first test.
const ThemeColour red{colour_tag_rgb, ColourRecord{255, 0, 0}};

// The closure's calls, with the size it was given.
struct Calls {
    // `count` shows whether the closure ran once or not at all. `width` and `height` keep the last
    // size it was passed.
    int count = 0;
    double width = 0.0, height = 0.0;
};

// Fills the square (0, 0)–(10, 10) in red and counts its calls.
CanvasDraw red_square(Calls& calls)
{
    // The closure captures `calls` by reference, so each test keeps its `Calls` alive across the
    // export that runs it.
    return make_closure<void(double, double)>([&calls](double w, double h) {
        ++calls.count;
        calls.width = w;
        calls.height = h;
        canvas_fill_rounded_rect(0, 0, 10, 10, red, 0);
    });
}

// Reads four bytes from `at` as a big-endian number, the order in which PNG stores the IHDR sizes;
// bytes 00 00 09 60 give 2400. The cast to uint8_t keeps a high byte from sign-extending, and the
// caller must make sure that `at + 4` bytes exist.
uint32_t big_endian_u32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = v << 8 | uint8_t(bytes[at + i]);
    return v;
}

TEST(ExportImage, RendersTheRecordingScaledIntoAPng)
{
    TempFolder dir;
    const std::string path = dir / "picture.png";
    Calls calls;
    ASSERT_TRUE(export_image(Str(path), 1200, 760, 2, red_square(calls)));
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.width, 1200.0) << "the closure draws in units, not pixels";
    EXPECT_EQ(calls.height, 760.0);

    // A PNG opens with an 8-byte signature, the first chunk's 4-byte length and then "IHDR", so
    // the name sits at 12 and the width and height at 16 and 20. Hence at least 24 bytes are
    // required. At scale 2 the sizes are 1200 × 2 = 2400 and 760 × 2 = 1520.
    const std::string bytes = file_bytes(path);
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(big_endian_u32(bytes, 16), 2400u);
    EXPECT_EQ(big_endian_u32(bytes, 20), 1520u);

    const auto image = decode_image(path);
    ASSERT_TRUE(image);
    // At scale 2 the square from 0 to 10 units covers pixels 0 to 19, so pixel 19 is inside it and
    // pixel 21 lies clear of its edge.
    EXPECT_EQ(image_fixtures::rgba_at(*image, 19, 19), (std::array<int, 4>{255, 0, 0, 255}))
        << "the 10-unit square covers 20 pixels";
    EXPECT_EQ(image_fixtures::rgba_at(*image, 21, 21)[3], 0) << "a PNG's ground is transparent";
}

TEST(ExportImage, RefusesSizesOutsideTheLimitsWithoutDrawing)
{
    TempFolder dir;
    const double nan = std::nan("");
    struct Case {
        const char* what;
        double width, height, scale;
        bool written;
    };
    // The scale must be a positive number, and each side, rounded to pixels, must be from 1 to
    // 16384. For example, 8192 × 2 = 16384 passes, 8193 × 2 = 16386 fails, 0.3 rounds to 0 and
    // fails, and 0.5 rounds to 1 and passes.
    const Case cases[] = {
        {"scale 0", 100, 100, 0, false},
        {"a negative scale", 100, 100, -1, false},
        {"a NaN scale", 100, 100, nan, false},
        {"width 0.3 rounds to 0 pixels", 0.3, 100, 1, false},
        {"width 8193 at scale 2 is 16386 pixels", 8193, 100, 2, false},
        {"height 8193 at scale 2", 100, 8193, 2, false},
        {"a NaN width", nan, 100, 1, false},
        {"width 0.5 rounds away from zero, to 1 pixel", 0.5, 1, 1, true},
        {"16384 pixels is the largest side", 8192, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir / "p.png";
        // Removing the file first makes the existence check show this case's result, not a file
        // left by an earlier case.
        std::filesystem::remove(path);
        Calls calls;
        EXPECT_EQ(export_image(Str(path), c.width, c.height, c.scale, red_square(calls)),
                  c.written);
        EXPECT_EQ(calls.count, c.written ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(path), c.written);

        // The same limits hold for the picture made in memory.
        Calls in_memory;
        EXPECT_EQ(export_png(c.width, c.height, c.scale, red_square(in_memory)).has_value(),
                  c.written);
        EXPECT_EQ(in_memory.count, c.written ? 1 : 0);
    }
}

TEST(ExportImage, APngInMemoryHoldsTheBytesOfThePngFile)
{
    TempFolder dir;
    const std::string path = dir / "picture.png";
    Calls calls;
    ASSERT_TRUE(export_image(Str(path), 300, 200, 2, red_square(calls)));
    // The same `Calls` is reused, so the count of 2 proves that each export ran the closure once.
    const std::optional<Str> png = export_png(300, 200, 2, red_square(calls));
    ASSERT_TRUE(png);
    EXPECT_EQ(calls.count, 2);
    EXPECT_EQ(png->std_string(), file_bytes(path));
    // Nothing was written beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(ExportImage, TheNameChoosesJpegOnWhiteOrPng)
{
    TempFolder dir;
    struct Case {
        const char* name;
        bool jpeg;
    };
    // The extension is matched without regard to case ("X.JPG"), and both jpg and jpeg choose
    // JPEG. A name without an extension falls back to PNG.
    for (const Case& c : {Case{"X.JPG", true}, Case{"x.jpeg", true}, Case{"x.png", false},
                          Case{"no-extension", false}}) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        Calls calls;
        ASSERT_TRUE(export_image(Str(path), 40, 30, 1, red_square(calls)));
        const std::string bytes = file_bytes(path);
        // Eight bytes are needed for the PNG signature; the JPEG check needs only two.
        ASSERT_GE(bytes.size(), 8u);
        if (c.jpeg)
            EXPECT_EQ(bytes.substr(0, 2), "\xff\xd8");
        else
            EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
        const auto image = decode_image(path);
        ASSERT_TRUE(image);
        // (39, 29) is the bottom-right pixel of the 40 × 30 picture, outside the 10 × 10 square. A
        // JPEG ground is white, so each channel, alpha included, is allowed to sit a little below
        // 255. A PNG ground stays transparent.
        const auto corner = image_fixtures::rgba_at(*image, 39, 29);
        if (c.jpeg) {
            for (int channel = 0; channel < 4; ++channel)
                EXPECT_GE(corner[size_t(channel)], 250) << "channel " << channel;
        } else {
            EXPECT_EQ(corner[3], 0);
        }
    }
}

TEST(ClearDrawCaches, EmptiesTheCanvasAndImageCachesButNotSvg)
{
    // The fake shaper lets `canvas_text` lay out its text, which puts entries in both the canvas
    // cache and the text-format cache.
    FakeShaperScope fake({.advance = 8.0, .line_height = 20.0});
    const CanvasDraw draw = make_closure<void(double, double)>(
        [](double, double) { canvas_text(Str("a"), 0, 0, 12, red, 0, 0, 0, red, 0); });
    draw_canvas_view(ViewId(1), draw, true, 1, 100, 100);
    // The image cache is filled by hand, and `uses` is set to a nonzero value so that the reset
    // can be seen.
    image_cache().entries["a.png"] = ImageCacheEntry{};
    image_cache().uses = 5;
    ASSERT_TRUE(render_svg(icon_set()[0].svg, 0xff000000u));
    // The SVG cache's size is taken after rendering, because clearing must leave that size
    // unchanged.
    const size_t svg_pictures = svg_cache_size();
    ASSERT_FALSE(canvas_cache().entries.empty());
    ASSERT_FALSE(canvas_text_formats().formats.empty());

    clear_draw_caches();
    EXPECT_TRUE(canvas_cache().entries.empty());
    EXPECT_TRUE(canvas_text_formats().formats.empty());
    EXPECT_TRUE(image_cache().entries.empty());
    EXPECT_EQ(image_cache().uses, 0u);
    EXPECT_EQ(svg_cache_size(), svg_pictures);
}

}  // namespace
}  // namespace quorin
