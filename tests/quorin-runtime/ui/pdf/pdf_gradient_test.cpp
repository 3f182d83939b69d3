// Gradients painted straight into a page through write_pdf's test entry: the
// functions and shadings read back, and one gradient rendered by poppler; and
// the display list's gradient commands and blending layers as the content
// writer writes them.
#include "quorin-runtime/ui/pdf/pdf_gradient.h"

#include <cmath>
#include <string>
#include <vector>

#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/pdf/pdf_content.h"
#include "quorin-runtime/ui/stroke_outline.h"
#include "tests/quorin-runtime/ui/pdf/pdf_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorin {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace pdf_reader;

constexpr Rgba32 red = rgba32(255, 0, 0, 255);
constexpr Rgba32 blue = rgba32(0, 0, 255, 255);

Path rectangle(double x, double y, double w, double h)
{
    Path path;
    add_rect(path, x, y, w, h);
    return path;
}

Gradient linear(std::vector<GradientStop> stops, Point start = {0, 0}, Point end = {200, 0})
{
    Gradient g;
    g.start = start;
    g.end = end;
    g.stops = std::move(stops);
    return g;
}

// A 240 × 100 page on which the gradient is painted inside (20, 0)–(220, 100)
// under `matrix`; the file is checked and read back.
ReadPdf painted(const Gradient& gradient, const Affine& matrix = {}, std::string* path = nullptr)
{
    PdfDocument doc;
    doc.page_width = 240, doc.page_height = 100;
    doc.pages = {DisplayList{}};
    doc.services = platform_pdf_services();
    const std::string bytes =
        write_pdf_with_content(doc, [&](PdfWriter& writer, std::vector<ContentLayer>& layers) {
            paint_gradient(writer, layers, rectangle(20, 0, 200, 100), false, gradient, matrix);
        });
    return check_pdf(bytes, path);
}

const std::string flip = "1 0 0 -1 0 100 cm";
const std::string clip = "20 0 m 220 0 l 220 100 l 20 100 l h W n";

std::string type2(const char* c0, const char* c1)
{
    return std::string("<< /FunctionType 2 /Domain [ 0 1 ] /C0 [ ") + c0 + " ] /C1 [ " + c1 +
           " ] /N 1 >>";
}

TEST(PdfGradients, TwoStopsMakeOneInterpolation)
{
    // Page 5, its content 6: the function takes 7 and the shading 8.
    const ReadPdf pdf = painted(linear({{0.0f, red}, {1.0f, blue}}), Affine{2, 0, 0, 2, 10, 0.5});
    EXPECT_EQ(object_tokens(pdf, 7), type2("1 0 0", "0 0 1"));
    EXPECT_EQ(object_tokens(pdf, 8), "<< /ShadingType 2 /Coords [ 0 0 200 0 ] /ColorSpace "
                                     "/DeviceRGB /Function 7 0 R /Extend [ true true ] >>");
    EXPECT_EQ(content_tokens(pdf, 6), flip + " q " + clip + " 2 0 0 2 10 0.5 cm /S0 sh Q");
    EXPECT_THAT(object_tokens(pdf, 1), HasSubstr("/ExtGState << >> /Shading << /S0 8 0 R >>"));
    EXPECT_EQ(pdf.size, 9);
}

TEST(PdfGradients, MoreStopsAreStitched)
{
    // Sorted to (0.2, red), (0.7, blue), then completed at both ends.
    const ReadPdf pdf = painted(linear({{0.7f, blue}, {0.2f, red}}));
    EXPECT_EQ(object_tokens(pdf, 7),
              "<< /FunctionType 3 /Domain [ 0 1 ] /Functions [ 8 0 R 9 0 R 10 0 R ] /Bounds [ 0.2 "
              "0.7 ] /Encode [ 0 1 0 1 0 1 ] >>");
    EXPECT_EQ(object_tokens(pdf, 8), type2("1 0 0", "1 0 0"));
    EXPECT_EQ(object_tokens(pdf, 9), type2("1 0 0", "0 0 1"));
    EXPECT_EQ(object_tokens(pdf, 10), type2("0 0 1", "0 0 1"));
    EXPECT_THAT(object_tokens(pdf, 11), HasSubstr("/Function 7 0 R"));
    // F takes its number first but is written after the functions it joins,
    // and before the shading.
    EXPECT_LT(pdf.offsets.at(8), pdf.offsets.at(9));
    EXPECT_LT(pdf.offsets.at(9), pdf.offsets.at(10));
    EXPECT_LT(pdf.offsets.at(10), pdf.offsets.at(7));
    EXPECT_LT(pdf.offsets.at(7), pdf.offsets.at(11));
}

TEST(PdfGradients, StopsAreClampedSortedAndCompleted)
{
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        std::vector<GradientStop> stops;
        std::vector<std::string> functions;  // object 7 on, as tokens
    };
    const Case cases[] = {
        {"offsets out of range are clamped and need no end stops",
         {{-0.5f, red}, {1.5f, blue}},
         {type2("1 0 0", "0 0 1")}},
        {"a NaN offset is 0", {{nan, red}, {1.0f, blue}}, {type2("1 0 0", "0 0 1")}},
        {"equal offsets keep their order: a hard edge",
         {{0.5f, blue}, {0.5f, red}},
         {"<< /FunctionType 3 /Domain [ 0 1 ] /Functions [ 8 0 R 9 0 R 10 0 R ] /Bounds [ 0.5 "
          "0.5 ] /Encode [ 0 1 0 1 0 1 ] >>",
          type2("0 0 1", "0 0 1"), type2("0 0 1", "1 0 0"), type2("1 0 0", "1 0 0")}},
        {"-0 sorts before +0 and is not clamped",
         {{0.0f, red}, {-0.0f, blue}},
         {"<< /FunctionType 3 /Domain [ 0 1 ] /Functions [ 8 0 R 9 0 R ] /Bounds [ 0 ] /Encode [ "
          "0 1 0 1 ] >>",
          type2("0 0 1", "1 0 0"), type2("1 0 0", "1 0 0")}},
        {"one stop inside: three stops of its colour",
         {{0.5f, blue}},
         {"<< /FunctionType 3 /Domain [ 0 1 ] /Functions [ 8 0 R 9 0 R ] /Bounds [ 0.5 ] /Encode "
          "[ 0 1 0 1 ] >>",
          type2("0 0 1", "0 0 1"), type2("0 0 1", "0 0 1")}},
        {"one stop at 0: two stops of its colour", {{0.0f, blue}}, {type2("0 0 1", "0 0 1")}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const ReadPdf pdf = painted(linear(t.stops));
        for (size_t i = 0; i < t.functions.size(); ++i)
            EXPECT_EQ(object_tokens(pdf, 7 + int64_t(i)), t.functions[i]) << "object " << 7 + i;
        // The shading comes right after the functions and is the file's last object.
        const int64_t shading = 7 + int64_t(t.functions.size());
        EXPECT_THAT(object_tokens(pdf, shading), HasSubstr("/Function 7 0 R"));
        EXPECT_EQ(pdf.size, shading + 1);
    }
}

TEST(PdfGradients, HalfTransparentStopsAreOpaqueWithNoGraphicsState)
{
    const ReadPdf pdf =
        painted(linear({{0.0f, rgba32(255, 0, 0, 128)}, {1.0f, rgba32(0, 0, 255, 128)}}));
    EXPECT_EQ(object_tokens(pdf, 7), type2("1 0 0", "0 0 1"));
    EXPECT_THAT(content_tokens(pdf, 6), Not(HasSubstr("gs")));
    EXPECT_THAT(object_tokens(pdf, 1), HasSubstr("/ExtGState << >>"));
}

TEST(PdfGradients, RadialFromTheCentreToTheRadius)
{
    Gradient g;
    g.kind = GradientKind::radial;
    g.centre = {50, 60};
    g.radius = 40;
    g.stops = {{0.0f, red}, {1.0f, blue}};
    const ReadPdf pdf = painted(g);
    EXPECT_EQ(object_tokens(pdf, 8), "<< /ShadingType 3 /Coords [ 50 60 0 50 60 40 ] /ColorSpace "
                                     "/DeviceRGB /Function 7 0 R /Extend [ true true ] >>");
}

TEST(PdfGradients, PaintsThatWriteNothing)
{
    struct Case {
        const char* what;
        Gradient gradient;
        Affine matrix;
    };
    const Case cases[] = {
        {"no stop", linear({}), Affine{}},
        {"a singular matrix", linear({{0.0f, red}}), Affine{1, 1, 1, 1, 0, 0}},
        {"a matrix that is not finite", linear({{0.0f, red}}), Affine{1, 0, 0, 1, std::nan(""), 0}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const ReadPdf pdf = painted(t.gradient, t.matrix);
        EXPECT_EQ(content_tokens(pdf, 6), flip);
        EXPECT_THAT(object_tokens(pdf, 1), HasSubstr("/Shading << >>"));
        EXPECT_EQ(pdf.size, 7);  // no number taken
    }
}

TEST(PdfGradients, ShadingsAreNamedInTurnAndNotShared)
{
    PdfDocument doc;
    doc.pages = {DisplayList{}};
    doc.services = platform_pdf_services();
    const Gradient g = linear({{0.0f, red}, {1.0f, blue}});
    const ReadPdf pdf = check_pdf(
        write_pdf_with_content(doc, [&](PdfWriter& writer, std::vector<ContentLayer>& layers) {
            paint_gradient(writer, layers, rectangle(0, 0, 10, 10), true, g, Affine{});
            paint_gradient(writer, layers, rectangle(0, 0, 10, 10), false, g, Affine{});
        }));
    EXPECT_THAT(object_tokens(pdf, 1), HasSubstr("/Shading << /S0 8 0 R /S1 10 0 R >>"));
    EXPECT_EQ(object_tokens(pdf, 9), object_tokens(pdf, 7));
    const std::string content = content_tokens(pdf, 6);
    EXPECT_THAT(content, HasSubstr("h W* n 1 0 0 1 0 0 cm /S0 sh Q"));
    EXPECT_THAT(content, HasSubstr("h W n 1 0 0 1 0 0 cm /S1 sh Q"));
}

TEST(PdfGradients, RenderedRedToBlue)
{
    std::string path;
    painted(linear({{0.0f, red}, {1.0f, blue}}, {20, 50}, {220, 50}), Affine{}, &path);
    const ImagePixels page = rendered(path);
    ASSERT_EQ(page.width, 240u);
    ASSERT_EQ(page.height, 100u);
    const auto near = [](Rgb got, Rgb want) {
        return std::abs(got.r - want.r) <= 4 && std::abs(got.g - want.g) <= 4 &&
               std::abs(got.b - want.b) <= 4;
    };
    const auto show = [](Rgb c) {
        return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
    };
    // Columns 2 inside each side of the rectangle (20 to 220), and its middle.
    const Rgb left = pixel_at(page, 22, 50), middle = pixel_at(page, 120, 50),
              right = pixel_at(page, 217, 50);
    EXPECT_TRUE(near(left, {255, 0, 0})) << show(left);
    EXPECT_TRUE(near(middle, {128, 0, 128})) << show(middle);
    EXPECT_TRUE(near(right, {0, 0, 255})) << show(right);
    // Outside the clip the page stays white.
    EXPECT_TRUE(near(pixel_at(page, 10, 50), {255, 255, 255}));
    EXPECT_TRUE(near(pixel_at(page, 230, 50), {255, 255, 255}));
}

// A 240 × 100 page of the commands, checked and read back.
ReadPdf written_page(std::vector<DrawCommand> commands)
{
    PdfDocument doc;
    doc.page_width = 240, doc.page_height = 100;
    doc.pages = {DisplayList{std::move(commands), {}}};
    doc.services = platform_pdf_services();
    return check_pdf(write_pdf(doc));
}

TEST(PdfGradients, GradientCommandsPaintThroughTheirPath)
{
    // A fill: its path mapped to the page, the shading under the command's
    // transform after the gradient's.
    const Gradient g = linear({{0.0f, red}, {1.0f, blue}}, {0, 0}, {10, 0});
    const ReadPdf fill =
        written_page({GradientFill{rectangle(0, 0, 10, 10), Box<Gradient>{g}, affine_scale(2, 1),
                                   affine_translation(5, 0), true}});
    EXPECT_EQ(content_tokens(fill, 6),
              flip + " q 5 0 m 15 0 l 15 10 l 5 10 l h W* n 2 0 0 1 5 0 cm /S0 sh Q");

    // A stroke: its outline, a quadrilateral of the segment 2 wide scaled by 3
    // on the page, clipped by the non-zero rule.
    StrokeStyle style;
    style.width = 2;
    Path line;
    move_to(line, {0, 5});
    line_to(line, {10, 5});
    const ReadPdf stroke =
        written_page({GradientStroke{style, line, Box<Gradient>{g}, {}, affine_scale(3, 3)}});
    EXPECT_EQ(content_tokens(stroke, 6),
              flip + " q 0 12 m 30 12 l 30 18 l 0 18 l h W n 3 0 0 3 0 0 cm /S0 sh Q");

    // Without stops nothing is written, and no object made.
    Gradient none = g;
    none.stops.clear();
    const ReadPdf nothing =
        written_page({GradientFill{rectangle(0, 0, 10, 10), Box<Gradient>{none}, {}, {}, false},
                      GradientStroke{style, line, Box<Gradient>{none}, {}, {}}});
    EXPECT_EQ(content_tokens(nothing, 6), flip);
}

// A round dot of the stroke's width at (x, y).
Path dot_at(double x, double y)
{
    Path dot;
    move_to(dot, {x, y});
    line_to(dot, {x, y});
    return dot;
}

StrokeStyle round_style(double width)
{
    StrokeStyle style;
    style.width = width;
    style.start_cap = style.end_cap = StrokeCap::round;
    return style;
}

size_t count_of(const std::string& text, const std::string& word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

TEST(PdfGradients, GradientStrokeOutlinesAreAsFineAsThePageNeeds)
{
    // A dot 10 wide on the page, however it got that size: a polygon of 23
    // corners, within 0.05 of the circle on the page. At 0.05 in the stroke's
    // own units the small one had 8 corners (5 off the circle on the page) and
    // the large one 1 024.
    const Gradient g = linear({{0.0f, red}, {1.0f, blue}});
    struct Case {
        const char* what;
        double width, scale;
    } const cases[] = {
        {"at its own size", 10, 1},
        {"0.1 wide drawn a hundred times larger", 0.1, 100},
        {"10 000 wide drawn a thousand times smaller", 1e4, 1e-3},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const ReadPdf pdf = written_page({GradientStroke{round_style(t.width),
                                                         dot_at(50 / t.scale, 50 / t.scale),
                                                         Box<Gradient>{g},
                                                         {},
                                                         affine_scale(t.scale, t.scale)}});
        const std::string content = content_tokens(pdf, 6);
        EXPECT_EQ(count_of(content, " m "), 1u);
        EXPECT_EQ(count_of(content, " l "), 22u);
    }
}

TEST(PdfGradients, GradientStrokeOutlinesShareOneBoundInADocument)
{
    // With room for 30 points left in the document, the first dot's 23
    // corners fit and the second's don't: many strokes can't multiply the
    // bound of one.
    const Gradient g = linear({{0.0f, red}, {1.0f, blue}});
    DisplayList list;
    push(list, GradientStroke{round_style(10), dot_at(50, 50), Box<Gradient>{g}, {}, {}});
    push(list, GradientStroke{round_style(10), dot_at(150, 50), Box<Gradient>{g}, {}, {}});
    PdfDocument doc;
    doc.page_width = 240, doc.page_height = 100;
    doc.pages = {DisplayList{}};
    doc.services = platform_pdf_services();
    int64_t left = -1;
    const ReadPdf pdf = check_pdf(
        write_pdf_with_content(doc, [&](PdfWriter& writer, std::vector<ContentLayer>& layers) {
            EXPECT_EQ(writer.outline_points_left, max_stroke_points);
            writer.outline_points_left = 30;
            write_content(writer, layers, list, Affine{});
            left = writer.outline_points_left;
        }));
    EXPECT_EQ(left, 7);
    const std::string content = content_tokens(pdf, 6);
    EXPECT_EQ(count_of(content, " l "), 22u);
    EXPECT_EQ(count_of(content, " sh "), 1u);
}

TEST(PdfGradients, LayersClipByTheirRuleAndBlendAsGroups)
{
    Path rings = rectangle(0, 0, 20, 20);
    add_rect(rings, 5, 5, 10, 10);
    const FillPath red_square{rectangle(0, 0, 20, 20), Affine{}, red, false};
    // Opaque and without a mode: a clip level in the page, by "W*".
    const ReadPdf clip =
        written_page({PushLayer{Box<Path>{rings}, {}, 1.0f, true}, red_square, PopLayer{}});
    EXPECT_THAT(content_tokens(clip, 6), HasSubstr(" h W* n q /G0 gs"));
    // A blend mode makes a group even at opacity 1, painted through a state
    // with /BM, clipped by the layer's rule.
    const ReadPdf blend = written_page(
        {PushLayer{Box<Path>{rings}, {}, 1.0f, true, BlendMode::multiply}, red_square, PopLayer{}});
    EXPECT_THAT(content_tokens(blend, 6), HasSubstr(" h W* n /G1 gs /X0 Do Q"));
    EXPECT_EQ(object_tokens(blend, 9), "<< /Type /ExtGState /ca 1 /CA 1 /BM /Multiply >>");
    // Normal blends as no mode does.
    const ReadPdf normal = written_page(
        {PushLayer{Box<Path>{rings}, {}, 1.0f, false, BlendMode::normal}, red_square, PopLayer{}});
    EXPECT_THAT(content_tokens(normal, 6), HasSubstr(" h W n q /G0 gs"));
}

}  // namespace
}  // namespace quorin
