// Display lists played into cairo surfaces and read back as straight RGBA.
// Pixels well inside a shape are compared exactly. Shapes here lie on whole
// pixels, so their edges are exact too; where an edge falls inside a pixel
// (glyphs, strokes' ends) the test only looks away from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "quorin-runtime/ui/render/text.h"

#include <cairo.h>

namespace quorin {
namespace {

using Pixel = std::array<int, 4>;  // R, G, B, A, straight

constexpr Rgba32 red = rgba32(255, 0, 0, 255);
constexpr Rgba32 green = rgba32(0, 255, 0, 255);
constexpr Rgba32 blue = rgba32(0, 0, 255, 255);
constexpr Rgba32 black = rgba32(0, 0, 0, 255);
constexpr Pixel clear_px{0, 0, 0, 0};
constexpr Pixel red_px{255, 0, 0, 255};
constexpr Pixel green_px{0, 255, 0, 255};
constexpr Pixel blue_px{0, 0, 255, 255};
constexpr Pixel black_px{0, 0, 0, 255};
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct Bitmap {
    int64_t width = 0, height = 0;
    std::vector<uint8_t> bytes;

    Pixel at(int64_t x, int64_t y) const
    {
        const uint8_t* p = bytes.data() + (y * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

Bitmap render(const DisplayList& list, int64_t width, int64_t height,
              std::optional<Rgba32> background = std::nullopt)
{
    Bitmap b{width, height, render_to_bitmap(list, width, height, background)};
    EXPECT_EQ(b.bytes.size(), size_t(width * height * 4));
    return b;
}

// Every pixel of the rectangle [x0, x1) × [y0, y1) equals `expected`.
void expect_block(const Bitmap& b, int64_t x0, int64_t y0, int64_t x1, int64_t y1, Pixel expected)
{
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x)
            if (b.at(x, y) != expected) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is (" << b.at(x, y)[0] << ", "
                              << b.at(x, y)[1] << ", " << b.at(x, y)[2] << ", " << b.at(x, y)[3]
                              << ")";
                return;
            }
}

bool is_blank(const Bitmap& b)
{
    for (const uint8_t v : b.bytes)
        if (v != 0)
            return false;
    return true;
}

Path rect_path(double x, double y, double w, double h)
{
    Path p;
    add_rect(p, x, y, w, h);
    return p;
}

FillPath fill_rect(double x, double y, double w, double h, Rgba32 colour)
{
    return FillPath{rect_path(x, y, w, h), Affine{}, colour, false};
}

PushLayer clip_layer(Path clip, const Affine& transform = {}, float opacity = 1.0f)
{
    return PushLayer{Box<Path>{std::move(clip)}, transform, opacity};
}

PushLayer clip_rect(double x, double y, double w, double h, float opacity = 1.0f)
{
    return clip_layer(rect_path(x, y, w, h), Affine{}, opacity);
}

DisplayList list_of(std::vector<DrawCommand> commands)
{
    return DisplayList{std::move(commands), {}};
}

Path horizontal_line(double x0, double x1, double y)
{
    Path p;
    move_to(p, {x0, y});
    line_to(p, {x1, y});
    return p;
}

StrokeStyle butt_style(double width, std::vector<double> dashes = {}, double offset = 0.0)
{
    StrokeStyle s;
    s.width = width;
    s.start_cap = s.end_cap = StrokeCap::butt;
    s.dashes = std::move(dashes);
    s.dash_offset = offset;
    return s;
}

// An image of whole pixels from premultiplied B, G, R, A bytes.
Box<ImageRecord> image_of(double width, double height, std::vector<uint8_t> bgra)
{
    return Box<ImageRecord>(ImageRecord{width, height, std::move(bgra)});
}

Box<ImageRecord> solid_image(int width, int height, Pixel opaque)
{
    std::vector<uint8_t> bgra;
    for (int i = 0; i < width * height; ++i)
        bgra.insert(bgra.end(), {uint8_t(opaque[2]), uint8_t(opaque[1]), uint8_t(opaque[0]), 255});
    return image_of(width, height, std::move(bgra));
}

TEST(Renderer, PremultipliedPixelsComeBackStraight)
{
    // Drawn 1:1 from an image, the premultiplied bytes reach the surface as
    // they are; only the read-back converts them.
    struct Case {
        const char* what;
        std::array<uint8_t, 4> bgra;
        Pixel rgba;
    } const cases[] = {
        {"half alpha", {64, 32, 16, 128}, {32, 64, 128, 128}},
        {"opaque: only reordered", {10, 20, 30, 255}, {30, 20, 10, 255}},
        {"transparent", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"alpha 1", {1, 0, 1, 1}, {255, 0, 255, 1}},
        {"a channel above alpha is capped", {200, 0, 0, 100}, {0, 0, 255, 100}},
        {"rounded to nearest", {1, 2, 3, 3}, {255, 170, 85, 3}},
    };
    std::vector<uint8_t> bgra;
    for (const Case& t : cases)
        bgra.insert(bgra.end(), t.bgra.begin(), t.bgra.end());
    const int64_t n = int64_t(std::size(cases));
    const Bitmap b =
        render(list_of({DrawImage{image_of(double(n), 1, bgra), Affine{}, 1.0f}}), n, 1);
    ASSERT_FALSE(b.bytes.empty());
    for (int64_t i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(b.at(i, 0), cases[i].rgba);
    }
}

TEST(Renderer, EmptyListGivesTheBackgroundOrNothing)
{
    const Bitmap none = render({}, 7, 5);
    EXPECT_TRUE(is_blank(none));
    const Bitmap white = render({}, 7, 5, 0xFFFFFFFF);
    for (const uint8_t v : white.bytes)
        ASSERT_EQ(v, 255);
    // The background replaces the surface's pixels; it isn't blended onto them.
    const Bitmap half = render({}, 2, 2, rgba32(255, 0, 0, 128));
    expect_block(half, 0, 0, 2, 2, {255, 0, 0, 128});
}

TEST(Renderer, SizesCairoRefusesGiveNoBitmap)
{
    const std::pair<int64_t, int64_t> refused[] = {
        {0, 10}, {10, 0}, {-1, 4}, {max_render_side + 1, 1}, {1, max_render_side + 1}};
    for (const auto& [w, h] : refused) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        EXPECT_TRUE(render_to_bitmap({}, w, h, std::nullopt).empty());
        EXPECT_FALSE(create_render_target(w, h).surface);
    }
    EXPECT_EQ(render_to_bitmap({}, 1, 1, std::nullopt).size(), 4u);
}

TEST(Renderer, ResizingGivesANewSurfaceAtLeastOnePixelASide)
{
    RenderTarget target = create_render_target(4, 3);
    ASSERT_TRUE(target.surface);
    clear_render_target(target, red);
    resize_render_target(target, 0, 0);
    ASSERT_TRUE(target.surface);
    EXPECT_EQ(target.width, 1);
    EXPECT_EQ(target.height, 1);
    EXPECT_EQ(cairo_image_surface_get_width(target.surface.get()), 1);
    EXPECT_EQ(cairo_image_surface_get_height(target.surface.get()), 1);
    // New, so transparent again.
    EXPECT_EQ(
        *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(target.surface.get())), 0u);

    // A size cairo refuses leaves the target as it was.
    resize_render_target(target, max_render_side + 1, 5);
    EXPECT_EQ(target.width, 1);
    EXPECT_TRUE(target.surface);
}

TEST(Renderer, LayersLeftOpenEndWithThePlay)
{
    RenderTarget target = create_render_target(10, 10);
    ASSERT_TRUE(target.surface);
    RenderCaches caches;
    // Two layers pushed, one popped: the inner clip ends, the outer one still
    // holds for the rest of this play only.
    render_display_list(list_of({clip_rect(0, 0, 6, 6), clip_rect(0, 0, 3, 3), PopLayer{},
                                 fill_rect(0, 0, 10, 10, red)}),
                        target, caches);
    // A second play into the same target starts with no layer: unclipped.
    render_display_list(list_of({fill_rect(0, 0, 10, 10, blue)}), target, caches);
    const uint32_t* px =
        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(target.surface.get()));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(px[i], 0xFF0000FFu) << "pixel " << i;  // opaque blue as 0xAARRGGBB
}

TEST(Renderer, LayersAndTheirClips)
{
    const Path empty;
    Path starts_with_line = rect_path(2, 2, 4, 4);
    starts_with_line.verbs.front() = PathVerb::line_to;
    struct Case {
        const char* what;
        DisplayList list;
        std::array<int64_t, 4> shown;  // x0, y0, x1, y1: where the red fill shows
        int alpha;                     // its alpha there; elsewhere nothing
    } const cases[] = {
        {"a PopLayer first is ignored",
         list_of({PopLayer{}, fill_rect(0, 0, 10, 10, red)}),
         {0, 0, 10, 10},
         255},
        {"a clip rectangle",
         list_of({clip_rect(2, 3, 4, 5), fill_rect(0, 0, 10, 10, red), PopLayer{}}),
         {2, 3, 6, 8},
         255},
        {"clips nest; the pop ends only the inner one",
         list_of({clip_rect(0, 0, 6, 6), clip_rect(3, 3, 7, 7), PopLayer{},
                  fill_rect(0, 0, 10, 10, red), PopLayer{}}),
         {0, 0, 6, 6},
         255},
        {"an empty clip hides its content",
         list_of({clip_layer(empty), fill_rect(0, 0, 10, 10, red), PopLayer{}}),
         {0, 0, 0, 0},
         255},
        {"an empty clip at half opacity hides its content too",
         list_of({clip_layer(empty, {}, 0.5f), fill_rect(0, 0, 10, 10, red), PopLayer{}}),
         {0, 0, 0, 0},
         255},
        {"a clip that makes no geometry opens a layer without one",
         list_of({clip_layer(starts_with_line), fill_rect(0, 0, 10, 10, red), PopLayer{}}),
         {0, 0, 10, 10},
         255},
        {"a clip is mapped by its transform",
         list_of({clip_layer(rect_path(1, 1, 2, 2), affine_scale(2, 2)),
                  fill_rect(0, 0, 10, 10, red), PopLayer{}}),
         {2, 2, 6, 6},
         255},
        {"an opacity layer is painted at its opacity",
         list_of({clip_rect(0, 0, 4, 10, 0.5f), fill_rect(0, 0, 10, 10, red), PopLayer{}}),
         {0, 0, 4, 10},
         128},
        {"an opacity layer left open is still painted",
         list_of({clip_rect(0, 0, 4, 10, 0.5f), fill_rect(0, 0, 10, 10, red)}),
         {0, 0, 4, 10},
         128},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Bitmap b = render(t.list, 10, 10);
        const auto [x0, y0, x1, y1] = t.shown;
        for (int64_t y = 0; y < 10; ++y)
            for (int64_t x = 0; x < 10; ++x) {
                const Pixel got = b.at(x, y);
                if (!(x >= x0 && x < x1 && y >= y0 && y < y1)) {
                    ASSERT_EQ(got, clear_px) << x << ", " << y;
                    continue;
                }
                ASSERT_EQ(got[0], 255) << x << ", " << y;
                ASSERT_EQ(got[1], 0) << x << ", " << y;
                // Half of 255 may round either way inside cairo.
                ASSERT_NEAR(got[3], t.alpha, t.alpha == 255 ? 0 : 1) << x << ", " << y;
            }
    }
}

TEST(Renderer, PathsThatDoNotStartWithMoveToDrawNothing)
{
    for (const PathVerb first :
         {PathVerb::line_to, PathVerb::quad_to, PathVerb::curve_to, PathVerb::close_path}) {
        SCOPED_TRACE(int(first));
        Path p;
        // The first element's points: its control points (0, 10) and (10, 10)
        // as far as it has any, then its end (0, 0).
        p.verbs.push_back(first);
        const Point points[3] = {{0, 10}, {10, 10}, {0, 0}};
        const int count = verb_points(first);
        for (int k = 0; k < count; ++k)
            p.points.push_back(k + 1 == count ? points[2] : points[k]);
        line_to(p, {10, 0});
        line_to(p, {10, 10});
        line_to(p, {0, 10});
        close_path(p);
        const Bitmap b = render(list_of({FillPath{p, Affine{}, red, false},
                                         StrokePath{butt_style(4), p, Affine{}, red}}),
                                12, 12);
        EXPECT_TRUE(is_blank(b));
        // The play goes on after it.
        const Bitmap after = render(
            list_of({FillPath{p, Affine{}, red, false}, fill_rect(0, 0, 2, 2, blue)}), 12, 12);
        EXPECT_EQ(after.at(1, 1), blue_px);
        EXPECT_EQ(after.at(5, 5), clear_px);
    }
}

TEST(Renderer, FiguresOpenAndClose)
{
    // After a ClosePath the next segment starts where the closed subpath
    // began; a MoveTo starts a new figure; a quadratic is traced exactly.
    Path p;
    move_to(p, {0, 0});
    line_to(p, {4, 0});
    line_to(p, {4, 4});
    close_path(p);
    line_to(p, {0, 4});  // the triangle (0,0) (4,4) (0,4), from the start point
    line_to(p, {4, 4});
    move_to(p, {10, 0});  // a second figure, left open: a fill closes it
    line_to(p, {16, 0});
    quad_to(p, {16, 6}, {10, 6});
    const Bitmap b = render(list_of({FillPath{p, Affine{}, red, false}}), 20, 8);
    expect_block(b, 0, 0, 4, 4, red_px);    // both triangles make the square
    expect_block(b, 10, 0, 12, 5, red_px);  // inside the quadratic's figure
    expect_block(b, 4, 0, 10, 8, clear_px);
    expect_block(b, 0, 4, 4, 8, clear_px);
}

TEST(Renderer, ADrawListScaledByTwoFillsTwiceTheSquare)
{
    const Box<DisplayList> square(list_of({fill_rect(0, 0, 10, 10, red)}));
    const Bitmap b = render(list_of({DrawList{square, affine_scale(2, 2)}}), 24, 24);
    expect_block(b, 0, 0, 20, 20, red_px);
    expect_block(b, 20, 0, 24, 24, clear_px);
    expect_block(b, 0, 20, 24, 24, clear_px);

    // Transforms compose: the command's own first, then the enclosing ones.
    const Box<DisplayList> moved(
        list_of({FillPath{rect_path(0, 0, 2, 2), affine_translation(1, 1), blue, false}}));
    const Box<DisplayList> outer(list_of({DrawList{moved, affine_scale(2, 2)}}));
    const Bitmap c = render(list_of({DrawList{outer, affine_translation(3, 0)}}), 12, 12);
    expect_block(c, 5, 2, 9, 6, blue_px);
    EXPECT_EQ(c.at(4, 2), clear_px);
    EXPECT_EQ(c.at(9, 2), clear_px);
    EXPECT_EQ(c.at(5, 6), clear_px);
}

TEST(Renderer, FillRules)
{
    Path rings = rect_path(0, 0, 20, 20);
    add_rect(rings, 5, 5, 10, 10);  // the same turning: winding 2 inside it
    const Bitmap even_odd = render(list_of({FillPath{rings, Affine{}, red, true}}), 20, 20);
    const Bitmap winding = render(list_of({FillPath{rings, Affine{}, red, false}}), 20, 20);
    expect_block(even_odd, 0, 0, 20, 5, red_px);
    expect_block(even_odd, 5, 5, 15, 15, clear_px);
    expect_block(winding, 0, 0, 20, 20, red_px);
}

TEST(Renderer, DashesAreInThePathsUnitsAndScaleWithTheTransform)
{
    // A line 2 wide with the dashes [5, 5], drawn at scale 2: 4 px wide, with
    // 10 px dashes and gaps (were the dashes measured in stroke widths, they
    // would come out 20 px). The offset is in the path's units as well.
    struct Case {
        const char* what;
        std::vector<double> dashes;
        double offset;
        std::vector<std::pair<int, int>> on;  // device columns [from, to) that are inked
    } const cases[] = {
        {"no offset", {5, 5}, 0.0, {{0, 10}, {20, 30}, {40, 50}, {60, 70}}},
        {"offset 2.5", {5, 5}, 2.5, {{0, 5}, {15, 25}, {35, 45}, {55, 65}}},
        {"odd count repeats", {5}, 0.0, {{0, 10}, {20, 30}, {40, 50}, {60, 70}}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Bitmap b =
            render(list_of({StrokePath{butt_style(2, t.dashes, t.offset), horizontal_line(0, 40, 5),
                                       affine_scale(2, 2), red}}),
                   80, 16);
        // The stroke covers rows 8 to 11; row 7 and 12 stay clear.
        expect_block(b, 0, 7, 80, 8, clear_px);
        expect_block(b, 0, 12, 80, 13, clear_px);
        int from = 0;
        for (const auto& [on_from, on_to] : t.on) {
            expect_block(b, from + 1, 8, on_from - 1, 12, clear_px);
            expect_block(b, on_from + 1, 8, on_to - 1, 12, red_px);
            from = on_to;
        }
    }
}

TEST(Renderer, OneCapServesBothEnds)
{
    // cairo has one cap for both ends: the end cap, which every writer sets
    // like the start cap.
    struct Case {
        StrokeCap start, end;
        bool capped;
    } const cases[] = {
        {StrokeCap::butt, StrokeCap::square, true},
        {StrokeCap::square, StrokeCap::butt, false},
        {StrokeCap::round, StrokeCap::round, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(int(t.end));
        StrokeStyle style = butt_style(6);
        style.start_cap = t.start;
        style.end_cap = t.end;
        const Bitmap b = render(
            list_of({StrokePath{style, horizontal_line(10, 30, 10), Affine{}, red}}), 40, 20);
        expect_block(b, 10, 8, 30, 12, red_px);
        EXPECT_EQ(b.at(8, 10), t.capped ? red_px : clear_px);
        EXPECT_EQ(b.at(31, 10), t.capped ? red_px : clear_px);
    }
}

// A picture as an icon draws it: a stroke and an image.
Box<Picture> icon_picture()
{
    Picture p;
    p.width = p.height = 24;
    push(p.list, StrokePath{butt_style(2), horizontal_line(2, 22, 12), Affine{}, red});
    push(p.list, DrawImage{solid_image(4, 4, green_px), affine_translation(10, 10), 1.0f});
    return Box<Picture>(std::move(p));
}

TEST(Renderer, CommandsThatCannotBeDrawnLeaveThePlayGoing)
{
    // Each command below can't be drawn; were it to put cairo into its
    // lasting error state, the fill after it would draw nothing.
    FakeShaperScope no_pango{{.advance = 8.0, .line_height = 20.0}};
    TextFormatCache formats;
    const Box<TextLayout> unshaped = text_layout(formats, "ab", {}, {.colour = black});
    const Box<Picture> icon = icon_picture();
    Path nan_point = rect_path(0, 0, 4, 4);
    nan_point.points[2].x = nan;  // the second line's end
    const Affine singular{1, 2, 2, 4, 0, 0};
    const Affine huge{1e200, 0, 0, 1e200, 0, 0};
    const Affine not_finite{nan, 0, 0, 1, 0, 0};
    struct Case {
        const char* what;
        DrawCommand command;
    } const cases[] = {
        {"an icon fitted into a zero-width rectangle",
         DrawPicture{icon, picture_fit(*icon, 5, 5, 0, 48)}},
        {"a stroke under a singular matrix",
         StrokePath{butt_style(2), horizontal_line(0, 10, 5), singular, red}},
        {"a stroke under a matrix whose determinant overflows",
         StrokePath{butt_style(2), horizontal_line(0, 10, 5), huge, red}},
        {"a stroke under a NaN matrix",
         StrokePath{butt_style(2), horizontal_line(0, 10, 5), not_finite, red}},
        {"an image under a NaN matrix", DrawImage{solid_image(2, 2, red_px), not_finite, 1.0f}},
        {"an image without enough pixels", DrawImage{image_of(4, 4, {0, 0, 255, 255}), {}, 1.0f}},
        {"an image of a fractional size", DrawImage{image_of(1.5, 1, {0, 0, 255, 255}), {}, 1.0f}},
        {"a text under a matrix with a NaN angle",
         DrawText{Halo{red, 2.0}, unshaped, not_finite, red}},
        {"a text without a Pango layout", DrawText{Halo{red, 2.0}, unshaped, {}, red}},
        {"a fill with a NaN point", FillPath{nan_point, Affine{}, red, false}},
        {"a fill under a NaN matrix", FillPath{rect_path(0, 0, 4, 4), not_finite, red, false}},
        {"a stroke with the dashes [0, 0]",
         StrokePath{butt_style(2, {0, 0}), horizontal_line(0, 0, 5), Affine{}, red}},
        {"a stroke of width 0", StrokePath{butt_style(0), horizontal_line(0, 10, 5), {}, red}},
        {"a stroke of NaN width", StrokePath{butt_style(nan), horizontal_line(0, 10, 5), {}, red}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Bitmap b = render(list_of({t.command, fill_rect(0, 0, 2, 2, blue)}), 12, 12);
        expect_block(b, 0, 0, 2, 2, blue_px);
        // The command itself drew nothing.
        expect_block(b, 2, 0, 12, 12, clear_px);
        expect_block(b, 0, 2, 2, 12, clear_px);
    }
}

TEST(Renderer, DashesCairoWouldRefuseStrokeSolid)
{
    const std::vector<double> refused[] = {{-1, 2}, {2, nan}, {0, 0}};
    for (const std::vector<double>& dashes : refused) {
        SCOPED_TRACE(dashes[0]);
        const Bitmap b = render(
            list_of({StrokePath{butt_style(4, dashes), horizontal_line(0, 40, 4), Affine{}, red},
                     fill_rect(0, 10, 2, 2, blue)}),
            40, 12);
        expect_block(b, 0, 2, 40, 6, red_px);
        expect_block(b, 0, 10, 2, 12, blue_px);
    }
    // A NaN offset too.
    const Bitmap b = render(
        list_of({StrokePath{butt_style(4, {5, 5}, nan), horizontal_line(0, 40, 4), Affine{}, red}}),
        40, 8);
    expect_block(b, 0, 2, 40, 6, red_px);
}

TEST(Renderer, ImagesHaveHardEdgesAndAreWrappedOncePerTarget)
{
    // Four pixels of four colours drawn at scale 4 from (2, 2). The padded edges
    // keep the outer pixels whole; bilinear filtering blends only between them.
    std::vector<uint8_t> bgra = {0,   0, 255, 255, 0, 255, 0, 255,   // red, green
                                 255, 0, 0,   255, 0, 0,   0, 255};  // blue, black
    const Box<ImageRecord> image = image_of(2, 2, bgra);
    const Affine placed{4, 0, 0, 4, 2, 2};
    const Bitmap b = render(list_of({DrawImage{image, placed, 1.0f}}), 12, 12);
    EXPECT_EQ(b.at(2, 2), red_px);
    EXPECT_EQ(b.at(3, 2), red_px);
    EXPECT_EQ(b.at(9, 2), green_px);
    EXPECT_EQ(b.at(2, 9), blue_px);
    EXPECT_EQ(b.at(9, 9), black_px);
    expect_block(b, 0, 0, 12, 2, clear_px);
    expect_block(b, 10, 0, 12, 12, clear_px);
    const Pixel mid = b.at(5, 2);  // between red and green
    EXPECT_GT(mid[0], 0);
    EXPECT_GT(mid[1], 0);
    EXPECT_EQ(mid[3], 255);

    // The opacity multiplies the image's alpha.
    const Bitmap half = render(list_of({DrawImage{image, placed, 0.5f}}), 12, 12);
    EXPECT_NEAR(half.at(2, 2)[3], 128, 1);
    EXPECT_EQ(half.at(2, 2)[0], 255);

    RenderTarget target = create_render_target(12, 12);
    RenderCaches caches;
    const DisplayList twice = list_of({DrawImage{image, placed, 1.0f}, DrawImage{image, {}, 1.0f}});
    render_display_list(twice, target, caches);
    render_display_list(twice, target, caches);
    EXPECT_EQ(caches.bitmaps.size(), 1u);
    render_display_list(list_of({DrawImage{solid_image(1, 1, red_px), {}, 1.0f}}), target, caches);
    EXPECT_EQ(caches.bitmaps.size(), 2u);
}

// ---- Text, laid out by Pango with the pinned fonts ----

TextFormatCache& formats()
{
    static TextFormatCache cache;
    return cache;
}

// The columns of each character of a one-line layout drawn at x = left,
// narrowed by a pixel on each side so that a neighbour's antialiased edge is
// not counted.
std::vector<std::pair<int64_t, int64_t>> character_columns(const TextLayout& layout, double left)
{
    const std::vector<CaretStop>& stops = layout.lines.at(0).stops;
    std::vector<std::pair<int64_t, int64_t>> columns;
    for (size_t i = 0; i < stops.size(); ++i) {
        const double x0 = left + stops[i].x;
        const double x1 = left + (i + 1 < stops.size() ? stops[i + 1].x : layout.lines[0].width);
        columns.push_back({int64_t(std::ceil(x0)) + 1, int64_t(std::floor(x1)) - 1});
    }
    return columns;
}

TEST(Renderer, TextTakesTheOverrideElseItsRangesElseItsColour)
{
    // Ranges over bytes 0..3 in red and 2..4 in blue: the later one colours
    // the overlap. The fifth character is in no range.
    const std::vector<TextRun> runs = {
        TextRun{40.0, 400.f, 0, 2, 0, 3, red},
        TextRun{40.0, 400.f, 0, 2, 2, 4, blue},
    };
    const Box<TextLayout> layout =
        text_layout(formats(), "HHHHH", {40.0, 400.f, 0, 0}, {.colour = green, .runs = runs});
    ASSERT_EQ(layout->lines.size(), 1u);
    ASSERT_EQ(layout->lines[0].stops.size(), 5u);
    const int64_t w = int64_t(std::ceil(layout->width)) + 8;
    const int64_t h = int64_t(std::ceil(layout->height)) + 8;

    struct Case {
        const char* what;
        std::optional<Rgba32> override_colour;
        std::array<Pixel, 5> expected;
    } const cases[] = {
        {"own colours", std::nullopt, {red_px, red_px, blue_px, blue_px, green_px}},
        {"override", black, {black_px, black_px, black_px, black_px, black_px}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Bitmap b = render(
            list_of({DrawText{std::nullopt, layout, affine_translation(4, 4), t.override_colour}}),
            w, h);
        const auto columns = character_columns(*layout, 4.0);
        for (size_t i = 0; i < columns.size(); ++i) {
            SCOPED_TRACE(i);
            const Pixel want = t.expected[i];
            int inked = 0;
            for (int64_t y = 0; y < h; ++y)
                for (int64_t x = columns[i].first; x < columns[i].second; ++x) {
                    const Pixel got = b.at(x, y);
                    if (got[3] == 0)
                        continue;
                    // Straight colour is the run's exactly, whatever the coverage.
                    ASSERT_EQ((Pixel{got[0], got[1], got[2], 255}), want) << x << ", " << y;
                    inked += got[3] == 255;
                }
            EXPECT_GT(inked, 20) << "the glyph's stems are drawn";
        }
    }
}

TEST(Renderer, AHaloLiesJustOutsideTheGlyphs)
{
    const Box<TextLayout> layout =
        text_layout(formats(), "H", {40.0, 400.f, 0, 0}, {.colour = blue});
    const int64_t w = int64_t(std::ceil(layout->width)) + 20;
    const int64_t h = int64_t(std::ceil(layout->height)) + 20;
    const Affine at = affine_translation(10, 10);
    const Bitmap plain = render(list_of({DrawText{std::nullopt, layout, at, std::nullopt}}), w, h);
    // Halo width 6: copies moved by 3 px around the text.
    const Bitmap haloed =
        render(list_of({DrawText{Halo{red, 6.0}, layout, at, std::nullopt}}), w, h);

    // Distance in pixels (Chebyshev) from each pixel to the nearest inked one.
    const auto near_ink = [&](int64_t x, int64_t y, int64_t r) {
        for (int64_t v = std::max<int64_t>(0, y - r); v <= std::min(h - 1, y + r); ++v)
            for (int64_t u = std::max<int64_t>(0, x - r); u <= std::min(w - 1, x + r); ++u)
                if (plain.at(u, v)[3] != 0)
                    return true;
        return false;
    };
    int outside = 0;
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            const Pixel p = plain.at(x, y);
            const Pixel q = haloed.at(x, y);
            if (p[3] == 255) {
                ASSERT_EQ(q, blue_px) << "the text lies over its halo: " << x << ", " << y;
            } else if (p[3] == 0 && near_ink(x, y, 1)) {
                // Just outside the glyph: the halo alone, in its colour.
                ASSERT_EQ((Pixel{q[0], q[1], q[2]}), (Pixel{255, 0, 0})) << x << ", " << y;
                ASSERT_GT(q[3], 0) << x << ", " << y;
                ++outside;
            } else if (!near_ink(x, y, 5)) {
                ASSERT_EQ(q, clear_px) << "far from the glyph: " << x << ", " << y;
            }
        }
    EXPECT_GT(outside, 50);
}

TEST(Renderer, TextIsDrawnUnderItsTransform)
{
    // The same text at scale 2 covers twice the width and height of ink.
    const Box<TextLayout> layout =
        text_layout(formats(), "H", {20.0, 400.f, 0, 0}, {.colour = black});
    const auto ink_box = [](const Bitmap& b) {
        int64_t x0 = b.width, x1 = -1, y0 = b.height, y1 = -1;
        for (int64_t y = 0; y < b.height; ++y)
            for (int64_t x = 0; x < b.width; ++x)
                if (b.at(x, y)[3] > 128) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        return std::array<int64_t, 4>{x0, y0, x1 + 1, y1 + 1};
    };
    const auto one = ink_box(render(
        list_of({DrawText{std::nullopt, layout, affine_translation(5, 5), std::nullopt}}), 80, 80));
    const auto two = ink_box(render(
        list_of({DrawText{std::nullopt, layout, Affine{2, 0, 0, 2, 5, 5}, std::nullopt}}), 80, 80));
    ASSERT_LT(one[0], one[2]);
    EXPECT_NEAR(double(two[2] - two[0]), 2.0 * double(one[2] - one[0]), 2.0);
    EXPECT_NEAR(double(two[3] - two[1]), 2.0 * double(one[3] - one[1]), 2.0);
    EXPECT_NEAR(double(two[0] - 5), 2.0 * double(one[0] - 5), 2.0);
}

}  // namespace
}  // namespace quorin

namespace quorin {
namespace {

Gradient red_to_blue(Point start, Point end)
{
    Gradient g;
    g.start = start;
    g.end = end;
    g.stops = {{0.0f, red}, {1.0f, blue}};
    return g;
}

bool near(Pixel got, Pixel want, int tolerance = 3)
{
    for (int c = 0; c < 4; ++c)
        if (std::abs(got[c] - want[c]) > tolerance)
            return false;
    return true;
}

TEST(Renderer, GradientFillsRunAlongTheirLineAndPad)
{
    // The gradient runs over x = 10..30 in its own space, which the gradient
    // transform doubles and the command's transform moves right by 10: on the
    // page from x = 30 to x = 70. Beyond its ends it keeps the end colours.
    const GradientFill fill{rect_path(-10, 0, 90, 4), Box<Gradient>{red_to_blue({10, 0}, {30, 0})},
                            affine_scale(2, 2), affine_translation(10, 0), false};
    const Bitmap b = render(list_of({fill}), 100, 4);
    EXPECT_TRUE(near(b.at(5, 2), red_px));
    EXPECT_TRUE(near(b.at(28, 2), red_px, 8));
    EXPECT_TRUE(near(b.at(50, 2), {128, 0, 127, 255}, 4));
    EXPECT_TRUE(near(b.at(80, 2), blue_px));
    EXPECT_EQ(b.at(95, 2), clear_px);  // outside the path

    // A radial gradient: red at its centre, blue from its radius on.
    Gradient radial;
    radial.kind = GradientKind::radial;
    radial.centre = {20, 20};
    radial.radius = 10;
    radial.stops = {{0.0f, red}, {1.0f, blue}};
    const Bitmap r = render(
        list_of({GradientFill{rect_path(0, 0, 40, 40), Box<Gradient>{radial}, {}, {}, false}}), 40,
        40);
    EXPECT_TRUE(near(r.at(20, 20), red_px, 30));
    EXPECT_TRUE(near(r.at(2, 2), blue_px));

    // Without stops, or under a matrix that can't be inverted, nothing.
    Gradient none = red_to_blue({0, 0}, {10, 0});
    none.stops.clear();
    const Bitmap n =
        render(list_of({GradientFill{rect_path(0, 0, 10, 10), Box<Gradient>{none}, {}, {}, false},
                        GradientFill{rect_path(0, 0, 10, 10),
                                     Box<Gradient>{red_to_blue({0, 0}, {10, 0})},
                                     affine_scale(0, 1),
                                     {},
                                     false},
                        fill_rect(0, 0, 2, 2, green)}),
               10, 10);
    EXPECT_EQ(n.at(5, 5), clear_px);
    EXPECT_EQ(n.at(1, 1), green_px);  // and the play goes on
}

TEST(Renderer, GradientStrokesScaleWithTheirTransform)
{
    // A stroke 2 wide in its own units, drawn at scale 2: 4 px on the page,
    // coloured along x by the gradient placed in the stroke's own space.
    const GradientStroke s{butt_style(2),
                           horizontal_line(0, 50, 5),
                           Box<Gradient>{red_to_blue({0, 0}, {50, 0})},
                           {},
                           affine_scale(2, 2)};
    const Bitmap b = render(list_of({s}), 100, 20);
    EXPECT_TRUE(near(b.at(2, 10), red_px, 12));
    EXPECT_TRUE(near(b.at(97, 10), blue_px, 12));
    EXPECT_EQ(b.at(50, 7), clear_px);
    EXPECT_EQ(b.at(50, 12), clear_px);
    EXPECT_NE(b.at(50, 9), clear_px);
}

TEST(Renderer, LayersClipByTheirRuleAndBlendByTheirMode)
{
    Path rings = rect_path(0, 0, 20, 20);
    add_rect(rings, 5, 5, 10, 10);
    PushLayer even_odd{Box<Path>{rings}, {}, 1.0f, true};
    const Bitmap e = render(list_of({even_odd, fill_rect(0, 0, 20, 20, red), PopLayer{}}), 20, 20);
    expect_block(e, 0, 0, 20, 5, red_px);
    expect_block(e, 5, 5, 15, 15, clear_px);

    // Multiply: cyan over yellow gives green where they meet; the layer's
    // content elsewhere stays as it is over white.
    const Rgba32 cyan = rgba32(0, 255, 255, 255), yellow = rgba32(255, 255, 0, 255);
    PushLayer multiply{Box<Path>{rect_path(0, 0, 20, 10)}, {}, 1.0f, false, BlendMode::multiply};
    const Bitmap m = render(list_of({fill_rect(0, 0, 10, 10, yellow), multiply,
                                     fill_rect(5, 0, 15, 10, cyan), PopLayer{}}),
                            20, 10, rgba32(255, 255, 255, 255));
    expect_block(m, 0, 0, 5, 10, {255, 255, 0, 255});
    expect_block(m, 5, 0, 10, 10, {0, 255, 0, 255});
    expect_block(m, 10, 0, 20, 10, {0, 255, 255, 255});
}

}  // namespace
}  // namespace quorin
