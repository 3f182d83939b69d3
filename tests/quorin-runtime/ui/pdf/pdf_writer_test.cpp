// write_pdf end to end: documents of display lists written, checked by qpdf,
// read back by the tests' own reader, and the streams inflated and compared
// token by token. The sample page is rendered by poppler and compared with a
// reference picture beside this file.
#include "quorin-runtime/ui/pdf/pdf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/image/image_decode.h"
#include "quorin-runtime/ui/render/text.h"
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

Path square(double x, double y, double side)
{
    Path path;
    add_rect(path, x, y, side, side);
    return path;
}

// The tokens of square(x, y, side) as written for a fill.
std::string square_tokens(int x, int y, int side)
{
    const auto n = [](int v) { return std::to_string(v); };
    return n(x) + " " + n(y) + " m " + n(x + side) + " " + n(y) + " l " + n(x + side) + " " +
           n(y + side) + " l " + n(x) + " " + n(y + side) + " l h";
}

FillPath fill(Path path, Rgba32 colour, Affine transform = {})
{
    return FillPath{std::move(path), transform, colour, false};
}

StrokePath stroke(StrokeStyle style, Affine transform = {})
{
    Path path;
    move_to(path, Point{0, 0});
    line_to(path, Point{10, 0});
    return StrokePath{std::move(style), std::move(path), transform, rgba32(0, 0, 0, 255)};
}

DisplayList list_of(std::vector<DrawCommand> commands)
{
    DisplayList list;
    for (DrawCommand& c : commands)
        push(list, std::move(c));
    return list;
}

PdfDocument document_of(std::vector<DisplayList> pages, std::string title = "")
{
    PdfDocument doc;
    doc.title = std::move(title);
    doc.pages = std::move(pages);
    doc.services = platform_pdf_services();
    return doc;
}

// Writes the document, checks the file, and gives what was read back.
ReadPdf written(PdfDocument doc, std::string* path = nullptr)
{
    return check_pdf(write_pdf(doc), path);
}

// An image of straight RGBA pixels, stored premultiplied as decoded images are.
Box<ImageRecord> image_of(int width, int height, const std::vector<Rgba32>& pixels)
{
    ImageRecord image{double(width), double(height), {}};
    for (const Rgba32 c : pixels) {
        const unsigned a = c >> 24;
        const auto pre = [a](unsigned v) { return uint8_t((v * a + 127) / 255); };
        image.pixels.push_back(pre((c >> 16) & 0xFF));
        image.pixels.push_back(pre((c >> 8) & 0xFF));
        image.pixels.push_back(pre(c & 0xFF));
        image.pixels.push_back(uint8_t(a));
    }
    return Box<ImageRecord>(std::move(image));
}

TEST(PdfWriter, OneEmptyPageNumbersItsObjects)
{
    const ReadPdf pdf = written(document_of({DisplayList{}}));
    ASSERT_EQ(pdf.size, 7);
    EXPECT_EQ(object_tokens(pdf, 1),
              "<< /Font << >> /XObject << >> /ExtGState << >> /Shading << >> >>");
    EXPECT_EQ(object_tokens(pdf, 2), "<< /Type /Catalog /Pages 3 0 R >>");
    EXPECT_EQ(object_tokens(pdf, 3), "<< /Type /Pages /Kids [ 5 0 R ] /Count 1 >>");
    EXPECT_EQ(object_tokens(pdf, 4), "<< /Creator (Quorin) >>");
    EXPECT_EQ(object_tokens(pdf, 5),
              "<< /Type /Page /MediaBox [ 0 0 595.28 841.89 ] /Parent 3 0 R /Contents 6 0 R "
              "/Resources 1 0 R >>");
    EXPECT_THAT(object_tokens(pdf, 6), HasSubstr("/Filter /FlateDecode"));
    EXPECT_EQ(inflate(*pdf.objects.at(6).stream), "1 0 0 -1 0 841.89 cm");
    // The file's order: the page's content, the page, then 3, 2, 4 and 1 last.
    EXPECT_LT(pdf.offsets.at(6), pdf.offsets.at(5));
    EXPECT_LT(pdf.offsets.at(5), pdf.offsets.at(3));
    EXPECT_LT(pdf.offsets.at(3), pdf.offsets.at(2));
    EXPECT_LT(pdf.offsets.at(2), pdf.offsets.at(4));
    EXPECT_LT(pdf.offsets.at(4), pdf.offsets.at(1));
}

TEST(PdfWriter, TitlesAsLiteralOrUnicodeStrings)
{
    struct Case {
        const char* title;
        const char* written;  // the /Title entry's tokens
    };
    const Case cases[] = {
        {"Dam", "/Title (Dam)"},
        {"\xC3\xA9", "/Title <FEFF00E9>"},
        {"a(b)c\\d", "/Title (a\\(b\\)c\\\\d)"},
        {"\xF0\x9F\x98\x80", "/Title <FEFFD83DDE00>"},  // above U+FFFF: a surrogate pair
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.title);
        std::string path;
        const ReadPdf pdf = written(document_of({DisplayList{}}, t.title), &path);
        EXPECT_EQ(object_tokens(pdf, 4), std::string("<< ") + t.written + " /Creator (Quorin) >>");
        // A reader gives the title back as it was.
        const std::string info = path + ".info.txt";
        ASSERT_EQ(run(std::string(CLIVO_PDFINFO) + " -enc UTF-8 '" + path + "' > '" + info + "'"),
                  0);
        const std::string printed = file_bytes(info);
        const size_t start = printed.find_first_not_of(' ', printed.find("Title:") + 6);
        EXPECT_EQ(printed.substr(start, printed.find('\n', start) - start), t.title);
    }
}

TEST(PdfWriter, FillsSetAGraphicsStatePerOpacity)
{
    const ReadPdf pdf = written(document_of({list_of(
        {fill(square(10, 10, 20), red), fill(square(10, 10, 20), rgba32(255, 0, 0, 128))})}));
    EXPECT_EQ(content_tokens(pdf, 6), "1 0 0 -1 0 841.89 cm q /G0 gs 1 0 0 rg " +
                                          square_tokens(10, 10, 20) + " f Q q /G1 gs 1 0 0 rg " +
                                          square_tokens(10, 10, 20) + " f Q");
    EXPECT_EQ(object_tokens(pdf, 7), "<< /Type /ExtGState /ca 1 /CA 1 >>");
    EXPECT_EQ(object_tokens(pdf, 8), "<< /Type /ExtGState /ca 0.5019608 /CA 1 >>");
    EXPECT_THAT(object_tokens(pdf, 1), HasSubstr("/ExtGState << /G0 7 0 R /G1 8 0 R >>"));
}

TEST(PdfWriter, CommandsThatDrawNothingWriteNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    StrokeStyle zero, negative, not_a_number;
    zero.width = 0.0, negative.width = -1.0, not_a_number.width = nan;
    StrokePath clear_stroke = stroke(StrokeStyle{});
    clear_stroke.colour = rgba32(0, 0, 0, 0);
    const ReadPdf pdf = written(document_of({list_of({
        fill(square(0, 0, 10), rgba32(255, 0, 0, 0)), clear_stroke, stroke(zero), stroke(negative),
        stroke(not_a_number), fill(square(0, 0, 10), red, Affine{1, 0, 0, 1, nan, 0}),
        stroke(StrokeStyle{}, Affine{1, 1, 1, 1, 0, 0}),  // singular
        PopLayer{},                                       // nothing open: ignored
    })}));
    EXPECT_EQ(content_tokens(pdf, 6), "1 0 0 -1 0 841.89 cm");
    EXPECT_EQ(object_tokens(pdf, 1),
              "<< /Font << >> /XObject << >> /ExtGState << >> /Shading << >> >>");
    EXPECT_EQ(pdf.size, 7);
}

TEST(PdfWriter, PathsInPageSpace)
{
    Path quad;
    move_to(quad, Point{0, 0});
    quad_to(quad, Point{3, 3}, Point{6, 0});
    Path after_close;  // a quadratic after a close starts where the subpath began
    move_to(after_close, Point{1, 1});
    line_to(after_close, Point{4, 1});
    close_path(after_close);
    quad_to(after_close, Point{4, 4}, Point{7, 1});
    Path curve;
    move_to(curve, Point{0, 0});
    curve_to(curve, Point{1, 2}, Point{3, 4}, Point{5, 6});
    const ReadPdf pdf = written(document_of({list_of({
        fill(quad, red),
        fill(after_close, red),
        fill(curve, red, Affine{2, 0, 0, 2, 10, 0.1}),
    })}));
    const std::string content = content_tokens(pdf, 6);
    EXPECT_THAT(content, HasSubstr("rg 0 0 m 2 2 4 2 6 0 c f"));
    EXPECT_THAT(content, HasSubstr("rg 1 1 m 4 1 l h 3 3 5 3 7 1 c f"));
    EXPECT_THAT(content, HasSubstr("rg 10 0.1 m 12 4.1 16 8.1 20 12.1 c f"));
}

TEST(PdfWriter, StrokesUnderTheirTransform)
{
    StrokeStyle scaled;
    scaled.width = 3.0;
    const ReadPdf pdf = written(document_of({list_of({stroke(scaled, Affine{2, 0, 0, 2, 0, 0})})}));
    EXPECT_EQ(content_tokens(pdf, 6),
              "1 0 0 -1 0 841.89 cm q /G0 gs 2 0 0 2 0 0 cm 3 w 0 J 0 j 4 M 0 0 0 RG 0 0 m 10 0 l "
              "S Q");
}

TEST(PdfWriter, StrokeJoinsCapsAndDashes)
{
    struct Case {
        const char* what;
        StrokeJoin join;
        StrokeCap cap;
        std::vector<double> dashes;
        const char* expected;
    };
    const Case cases[] = {
        {"round join, square caps, dashes",
         StrokeJoin::round,
         StrokeCap::square,
         {4, 2},
         "1 w 2 J 1 j 4 M [ 4 2 ] 0 d"},
        {"bevel join, round caps", StrokeJoin::bevel, StrokeCap::round, {}, "1 w 1 J 2 j 4 M 0"},
        {"miter join, butt caps", StrokeJoin::miter, StrokeCap::butt, {}, "1 w 0 J 0 j 4 M 0"},
        // Dashes a reader refuses are stroked solid, as on screen.
        {"all-zero dashes", StrokeJoin::miter, StrokeCap::butt, {0, 0}, "1 w 0 J 0 j 4 M 0"},
        {"negative dash", StrokeJoin::miter, StrokeCap::butt, {4, -2}, "1 w 0 J 0 j 4 M 0"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        StrokeStyle style;
        style.join = t.join;
        style.start_cap = style.end_cap = t.cap;
        style.dashes = t.dashes;
        const ReadPdf pdf = written(document_of({list_of({stroke(style)})}));
        EXPECT_THAT(content_tokens(pdf, 6), HasSubstr(t.expected));
    }
}

TEST(PdfWriter, OpaqueLayerIsAClipAndAHalfLayerAGroup)
{
    const auto layer = [](float opacity) {
        return list_of({PushLayer{Box<Path>{square(0, 0, 50)}, Affine{}, opacity},
                        fill(square(10, 10, 20), red), PopLayer{}});
    };
    const ReadPdf clip = written(document_of({layer(1.0f)}));
    EXPECT_EQ(content_tokens(clip, 6), "1 0 0 -1 0 841.89 cm q " + square_tokens(0, 0, 50) +
                                           " W n q /G0 gs 1 0 0 rg " + square_tokens(10, 10, 20) +
                                           " f Q Q");
    EXPECT_THAT(object_tokens(clip, 1), HasSubstr("/XObject << >>"));

    // The fill goes into form X0 (G0 is taken while it is written, the form
    // after it, then the group's own state).
    const ReadPdf group = written(document_of({layer(0.5f)}));
    EXPECT_EQ(content_tokens(group, 8), "q /G0 gs 1 0 0 rg " + square_tokens(10, 10, 20) + " f Q");
    EXPECT_EQ(object_tokens(group, 8),
              "<< /Type /XObject /Subtype /Form /Filter /FlateDecode /BBox [ -100000 -100000 "
              "100000 100000 ] /Resources 1 0 R /Group << /Type /Group /S /Transparency /I false "
              "/K false >> /Length " +
                  std::to_string(group.objects.at(8).stream->size()) + " >>");
    EXPECT_EQ(object_tokens(group, 9), "<< /Type /ExtGState /ca 0.5 /CA 0.5 >>");
    EXPECT_EQ(content_tokens(group, 6),
              "1 0 0 -1 0 841.89 cm q " + square_tokens(0, 0, 50) + " W n /G1 gs /X0 Do Q");
    EXPECT_THAT(object_tokens(group, 1), HasSubstr("/XObject << /X0 8 0 R >>"));
}

TEST(PdfWriter, LayerUnderANonFiniteTransformOpensWithoutAClip)
{
    // As on screen: the layer still opens, so that its PopLayer closes it and
    // not the layer around it.
    const Affine broken{std::nan(""), 0, 0, 1, 0, 0};
    const ReadPdf pdf = written(document_of({list_of({
        PushLayer{Box<Path>{square(0, 0, 50)}, Affine{}, 1.0f},
        PushLayer{Box<Path>{square(0, 0, 50)}, broken, 1.0f},
        PushLayer{Box<Path>{square(0, 0, 50)}, broken, 0.5f},
        fill(square(10, 10, 20), red),
        PopLayer{},
        PopLayer{},
        fill(square(10, 10, 20), blue),
        PopLayer{},
    })}));
    EXPECT_EQ(content_tokens(pdf, 6), "1 0 0 -1 0 841.89 cm q " + square_tokens(0, 0, 50) +
                                          " W n q q /G1 gs /X0 Do Q Q q /G0 gs 0 0 1 rg " +
                                          square_tokens(10, 10, 20) + " f Q Q");
}

TEST(PdfWriter, GroupLeftOpenIsPaintedBeforeThePageCloses)
{
    const ReadPdf pdf = written(document_of({list_of({
        PushLayer{Box<Path>{square(0, 0, 50)}, Affine{}, 0.5f},
        fill(square(10, 10, 20), red),
    })}));
    EXPECT_THAT(content_tokens(pdf, 6), HasSubstr("W n /G1 gs /X0 Do Q"));
}

TEST(PdfWriter, NestedListsShareTheLayerStack)
{
    // A group opened in a nested list and closed by the outer one, under the
    // nested list's transform.
    auto inner = Box<DisplayList>(list_of({
        PushLayer{Box<Path>{square(0, 0, 10)}, Affine{}, 0.5f},
        fill(square(0, 0, 10), red),
    }));
    const ReadPdf pdf = written(document_of({list_of({
        DrawList{inner, affine_translation(100, 0)},
        PopLayer{},
        fill(square(0, 0, 10), blue),
    })}));
    EXPECT_EQ(content_tokens(pdf, 8), "q /G0 gs 1 0 0 rg " + square_tokens(100, 0, 10) + " f Q");
    EXPECT_EQ(content_tokens(pdf, 6), "1 0 0 -1 0 841.89 cm q " + square_tokens(100, 0, 10) +
                                          " W n /G1 gs /X0 Do Q q /G0 gs 0 0 1 rg " +
                                          square_tokens(0, 0, 10) + " f Q");
}

TEST(PdfWriter, ImagesWithAndWithoutTransparency)
{
    // A 2 × 1 image with one transparent pixel, then a half-opaque group: the
    // image takes a number and its mask the next, the mask is written first.
    const Box<ImageRecord> holed = image_of(2, 1, {red, rgba32(0, 0, 0, 0)});
    const ReadPdf pdf = written(document_of({list_of({
        DrawImage{holed, affine_scale(10, 10), 1.0f},
        PushLayer{Box<Path>{square(0, 0, 50)}, Affine{}, 0.5f},
        PopLayer{},
    })}));
    EXPECT_EQ(object_tokens(pdf, 7),
              "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 /Filter "
              "/FlateDecode /ColorSpace /DeviceRGB /SMask 8 0 R /Length " +
                  std::to_string(pdf.objects.at(7).stream->size()) + " >>");
    EXPECT_THAT(object_tokens(pdf, 8), HasSubstr("/Width 2 /Height 1 /BitsPerComponent 8 "
                                                 "/Filter /FlateDecode /ColorSpace /DeviceGray"));
    EXPECT_LT(pdf.offsets.at(8), pdf.offsets.at(7));
    EXPECT_EQ(inflate(*pdf.objects.at(7).stream), std::string("\xFF\0\0\0\0\0", 6));
    EXPECT_EQ(inflate(*pdf.objects.at(8).stream), std::string("\xFF\0", 2));
    EXPECT_THAT(object_tokens(pdf, 1), HasSubstr("/XObject << /I0 7 0 R /X1 10 0 R >>"));
    // The image fills (0, 0)–(w, h) of its own space, upright.
    EXPECT_THAT(content_tokens(pdf, 6), HasSubstr("q /G0 gs 20 0 0 -10 0 10 cm /I0 Do Q"));

    // An opaque image on three pages is written once, without a mask.
    const Box<ImageRecord> opaque = image_of(1, 1, {blue});
    std::vector<DisplayList> pages;
    for (int i = 0; i < 3; ++i)
        pages.push_back(list_of({DrawImage{opaque, Affine{}, 1.0f}}));
    const ReadPdf three = written(document_of(std::move(pages)));
    int images = 0;
    for (const auto& [number, object] : three.objects) {
        images += object.text.find("/Subtype /Image") != std::string::npos;
        EXPECT_THAT(object.text, Not(HasSubstr("/SMask")));
    }
    EXPECT_EQ(images, 1);
    EXPECT_EQ(object_tokens(three, 3), "<< /Type /Pages /Kids [ 5 0 R 9 0 R 11 0 R ] /Count 3 >>");
    for (const int content : {6, 10, 12})
        EXPECT_THAT(content_tokens(three, content), HasSubstr("/I0 Do"));
}

TEST(PdfWriter, ImageWhosePixelsCantBeHadIsLeftOut)
{
    Box<ImageRecord> broken(ImageRecord{4.0, 4.0, {}});  // no pixels
    const ReadPdf pdf = written(document_of({list_of({
        DrawImage{broken, Affine{}, 1.0f},
        fill(square(0, 0, 10), red),
    })}));
    EXPECT_EQ(content_tokens(pdf, 6),
              "1 0 0 -1 0 841.89 cm q /G0 gs 1 0 0 rg " + square_tokens(0, 0, 10) + " f Q");
}

TEST(PdfWriter, PagesShareStatesThroughTheResources)
{
    // Page 1 needs a state of its own (object 7), so page 2 is object 8.
    const auto page = [] { return list_of({fill(square(0, 0, 10), red)}); };
    const ReadPdf pdf = written(document_of({page(), page()}));
    EXPECT_EQ(object_tokens(pdf, 3), "<< /Type /Pages /Kids [ 5 0 R 8 0 R ] /Count 2 >>");
    EXPECT_THAT(object_tokens(pdf, 1), HasSubstr("/ExtGState << /G0 7 0 R >>"));
    EXPECT_THAT(content_tokens(pdf, 6), HasSubstr("/G0 gs"));
    EXPECT_THAT(content_tokens(pdf, 9), HasSubstr("/G0 gs"));

    const ReadPdf none = written(document_of({}));
    EXPECT_EQ(object_tokens(none, 3), "<< /Type /Pages /Kids [ ] /Count 0 >>");
}

TEST(PdfWriter, EmptyClipHidesWhatItHolds)
{
    // "W n" with no path would clip nothing in a reader; the page must show
    // no pixel of the fill, as the screen shows none.
    for (const float opacity : {1.0f, 0.5f}) {
        SCOPED_TRACE(opacity);
        PdfDocument doc = document_of({list_of({
            PushLayer{Box<Path>{Path{}}, Affine{}, opacity},
            fill(square(0, 0, 100), red),
            PopLayer{},
        })});
        doc.page_width = doc.page_height = 100;
        std::string path;
        const ReadPdf pdf = written(std::move(doc), &path);
        EXPECT_THAT(content_tokens(pdf, 6), HasSubstr("q 0 0 0 0 re W n"));
        const ImagePixels page = rendered(path);
        ASSERT_EQ(page.width, 100u);
        int shown = 0;
        for (uint32_t y = 0; y < page.height; ++y)
            for (uint32_t x = 0; x < page.width; ++x)
                shown += pixel_at(page, x, y).g < 250;
        EXPECT_EQ(shown, 0);
    }
}

TEST(PdfWriter, NumbersAsPlainDecimals)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {841.89, "841.89"},  {128.0 / 255.0, "0.5019608"},
        {2.0, "2"},          {-0.0, "0"},
        {-1e-50, "0"},  // a negative zero once rounded
        {1e-7, "0.0000001"}, {-12.5, "-12.5"},
        {std::nan(""), "0"}, {std::numeric_limits<double>::infinity(), "0"},
        {1e39, "0"},  // beyond the floats
    };
    for (const Case& t : cases)
        EXPECT_EQ(pdf_real(t.value), t.text) << t.value;
}

// Whether every number among the tokens lies within ±32767.
bool numbers_in_range(const std::string& tokens)
{
    size_t at = 0;
    while (at < tokens.size()) {
        const size_t end = std::min(tokens.find(' ', at), tokens.size());
        const std::string token = tokens.substr(at, end - at);
        char* stop = nullptr;
        const double v = std::strtod(token.c_str(), &stop);
        if (!token.empty() && stop == token.c_str() + token.size() && std::fabs(v) > 32767)
            return false;
        at = end + 1;
    }
    return true;
}

TEST(PdfWriter, GeometryFarOutsideThePageKeepsItsNumbersInRangeAndDrawsWhatShows)
{
    // A disc of radius 1e7 whose edge passes through (120, 50): on the page,
    // everything right of x = 120. A band from x = -1e9 to 1e9 over y 20..40,
    // a stroke from x = -1e30 to 1e30 along y = 70, all inside a clip that
    // reaches 1e12 out; a stroke along y = 90 drawn from enormous numbers
    // scaled down; and a text and an image far off the page.
    Path disc;
    add_circle(disc, {120 + 1e7, 50}, 1e7);
    Path band;
    add_rect(band, -1e9, 20, 2e9, 20);
    Path line;
    move_to(line, {-1e30, 70});
    line_to(line, {1e30, 70});
    StrokeStyle style;
    style.width = 4;
    StrokeStyle thick;
    thick.width = 4e20;
    Path scaled_line;
    move_to(scaled_line, {0, 90e20});
    line_to(scaled_line, {240e20, 90e20});
    Path everything;
    add_rect(everything, -1e12, -1e12, 2e12, 2e12);
    TextFormatCache formats;
    const Box<TextLayout> far_text = text_layout(formats, "far", TextStyleSpec{}, {.colour = blue});
    PdfDocument doc = document_of({list_of({
        PushLayer{Box<Path>{everything}, Affine{}, 1.0f},
        fill(disc, rgba32(0, 160, 0, 255)),
        fill(band, red),
        StrokePath{style, line, Affine{}, blue},
        // A line whose own numbers are out of range while the page's are not:
        // y = 90 and 4 wide once its transform scales it down.
        StrokePath{thick, scaled_line, affine_scale(1e-20, 1e-20), blue},
        DrawText{std::nullopt, far_text, affine_translation(1e30, 10), std::nullopt},
        DrawImage{image_of(1, 1, {red}), affine_translation(-1e20, 0), 1.0f},
        PopLayer{},
    })});
    doc.page_width = 240;
    doc.page_height = 100;
    std::string path;
    const ReadPdf pdf = written(std::move(doc), &path);
    const std::string content = content_tokens(pdf, 6);
    EXPECT_TRUE(numbers_in_range(content)) << content;
    EXPECT_THAT(content, Not(HasSubstr(" Tj")));
    EXPECT_THAT(content, Not(HasSubstr(" Do")));

    const ImagePixels page = rendered(path);
    const auto is = [&](uint32_t x, uint32_t y, Rgb want) {
        const Rgb got = pixel_at(page, x, y);
        return std::abs(got.r - want.r) <= 8 && std::abs(got.g - want.g) <= 8 &&
               std::abs(got.b - want.b) <= 8;
    };
    EXPECT_TRUE(is(60, 55, {255, 255, 255}));
    EXPECT_TRUE(is(180, 55, {0, 160, 0}));
    EXPECT_TRUE(is(60, 30, {255, 0, 0}));
    EXPECT_TRUE(is(180, 30, {255, 0, 0}));
    EXPECT_TRUE(is(60, 70, {0, 0, 255}));
    EXPECT_TRUE(is(180, 70, {0, 0, 255}));
    EXPECT_TRUE(is(60, 90, {0, 0, 255}));
    EXPECT_TRUE(is(60, 94, {255, 255, 255}));
}

// The sample page: an opaque red square, a half-opaque blue group over white,
// a circle clipped to its left half, a 4 × 2 image with a transparent column
// drawn 25 times its size, a dashed stroke under scale 2, and a nested list.
DisplayList sample_page()
{
    const Rgba32 green = rgba32(0, 160, 0, 255);
    const Rgba32 clear = rgba32(0, 0, 0, 0);
    const Box<ImageRecord> image = image_of(4, 2,
                                            {red, green, clear, blue,  // top row
                                             blue, red, clear, green});
    Path circle;
    add_circle(circle, Point{130, 30}, 18);
    Path clip_left;
    add_rect(clip_left, 100, 0, 30, 60);
    StrokeStyle dashed;
    dashed.width = 2.0;
    dashed.dashes = {4, 2};
    Path line;
    move_to(line, Point{0, 0});
    line_to(line, Point{35, 0});
    auto nested = Box<DisplayList>(list_of({
        fill(square(0, 0, 30), rgba32(200, 0, 200, 255)),
        StrokePath{StrokeStyle{}, square(5, 5, 20), Affine{}, rgba32(0, 0, 0, 255)},
    }));
    return list_of({
        fill(square(10, 10, 40), red),
        PushLayer{Box<Path>{square(60, 10, 40)}, Affine{}, 0.5f},
        fill(square(60, 10, 40), blue),
        PopLayer{},
        PushLayer{Box<Path>{clip_left}, Affine{}, 1.0f},
        fill(circle, green),
        PopLayer{},
        DrawImage{image, Affine{25, 0, 0, 25, 10, 70}, 1.0f},
        StrokePath{dashed, line, Affine{2, 0, 0, 2, 120, 70}, rgba32(0, 0, 0, 255)},
        DrawList{nested, affine_translation(140, 90)},
    });
}

TEST(PdfWriter, SamplePageMatchesItsReference)
{
    PdfDocument doc = document_of({sample_page()}, "Sample");
    doc.page_width = 200, doc.page_height = 140;
    std::string path;
    written(std::move(doc), &path);
    const ImagePixels page = rendered(path);
    ASSERT_EQ(page.width, 200u);
    ASSERT_EQ(page.height, 140u);

    const auto near = [](Rgb got, Rgb want, int tolerance) {
        return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
               std::abs(got.b - want.b) <= tolerance;
    };
    EXPECT_TRUE(near(pixel_at(page, 30, 30), {255, 0, 0}, 0));       // the square's centre
    EXPECT_TRUE(near(pixel_at(page, 80, 30), {128, 128, 255}, 3));   // the group over white
    EXPECT_TRUE(near(pixel_at(page, 120, 30), {0, 160, 0}, 3));      // the circle's left half
    EXPECT_TRUE(near(pixel_at(page, 140, 30), {255, 255, 255}, 0));  // its clipped-off half
    EXPECT_TRUE(near(pixel_at(page, 72, 82), {255, 255, 255}, 0));   // the transparent column

    expect_matches_reference(page, std::string(CLIVO_TEST_DATA) + "/sample_page.png",
                             path + ".page.png");
}

}  // namespace
}  // namespace quorin
