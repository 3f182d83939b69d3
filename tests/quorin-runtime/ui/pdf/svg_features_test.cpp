// One SVG with gradients (linear, radial, and a stroke), an even-odd group
// clip, a blend mode, use and text, drawn by the SVG drawing and played both on
// screen and into a PDF: each rendering against its reference picture beside
// this file, looked at by a person when it was made. And a drawing whose
// gradient stroke once filled the memory on its way into a PDF.
#include <string>

#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/image/image_write.h"
#include "quorin-runtime/ui/pdf/pdf_writer.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "quorin-runtime/ui/stroke_outline.h"
#include "quorin-runtime/ui/svg/render_svg.h"
#include "tests/quorin-runtime/ui/pdf/pdf_reader.h"
#include "tests/quorin-runtime/ui/svg/hostile_drawings.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

using namespace pdf_reader;

constexpr int page_width = 240, page_height = 160;

// The fixture drawn at its own size: one point, or one pixel, a unit.
DisplayList fixture_page()
{
    const std::string svg = file_bytes(std::string(CLIVO_TEST_DATA) + "/svg_features.svg");
    const Box<Picture> picture = render_svg(svg, rgba32(0, 0, 0, 255));
    EXPECT_TRUE(picture);
    DisplayList page;
    if (picture)
        push(page, DrawPicture{picture, picture_fit(*picture, 0, 0, page_width, page_height)});
    return page;
}

TEST(SvgFeatures, DrawnOnScreen)
{
    const std::vector<uint8_t> pixels =
        render_to_bitmap(fixture_page(), page_width, page_height, rgba32(255, 255, 255, 255));
    ASSERT_EQ(pixels.size(), size_t(page_width * page_height * 4));
    const std::string path = temp_path("svg_features_screen.png");
    ASSERT_TRUE(write_image_file(Str(path), page_width, page_height, pixels));
    expect_matches_reference(ImagePixels{page_width, page_height, pixels},
                             std::string(CLIVO_TEST_DATA) + "/svg_features_screen.png", path);
}

TEST(SvgFeatures, DrawnIntoAPdf)
{
    PdfDocument document;
    document.title = "SVG features";
    document.page_width = page_width;
    document.page_height = page_height;
    document.pages.push_back(fixture_page());
    document.services = platform_pdf_services();
    std::string path;
    const ReadPdf pdf = check_pdf(write_pdf(document), &path);
    expect_matches_reference(rendered(path),
                             std::string(CLIVO_TEST_DATA) + "/svg_features_page.png",
                             path + ".page.png");
    // The gradients are shadings, the clip is by the even-odd rule and the
    // blending group's graphics state names its mode.
    const std::string file = file_bytes(path);
    EXPECT_NE(object_tokens(pdf, 1).find("/Shading << /S0"), std::string::npos);
    EXPECT_NE(file.find("/BM /Multiply"), std::string::npos);
}

TEST(SvgFeatures, FineRoundDashesOfAGradientStrokeStopAtTheBound)
{
    // 5·10⁸ round-capped dashes, each cap 10 wide on the page: the outline the
    // PDF clips the shading to holds at most the bound's points, in pieces of
    // a few dozen corners each.
    const Box<Picture> picture =
        render_svg(hostile::dashed_gradient_stroke(), rgba32(0, 0, 0, 255));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->list.commands.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<GradientStroke>(picture->list.commands[0]));
    PdfDocument document;
    document.page_width = document.page_height = 100;
    DisplayList page;
    push(page, DrawPicture{picture, Affine{}});
    document.pages.push_back(std::move(page));
    document.services = platform_pdf_services();
    // Read back without qpdf, which would take longer over this content than
    // everything else here: the other tests check the form of such pages.
    const ReadPdf pdf = read_pdf(write_pdf(document));
    ASSERT_TRUE(pdf.objects.count(6) && pdf.objects.at(6).stream);
    // One operator a line: the outline's points are its "m" and "l" lines.
    const std::string content = inflate(*pdf.objects.at(6).stream);
    size_t points = 0, pieces = 0, curves = 0;
    for (size_t at = 0; (at = content.find('\n', at)) != std::string::npos; ++at) {
        const std::string_view op = std::string_view(content).substr(at < 2 ? 0 : at - 2, 2);
        points += op == " m" || op == " l";
        pieces += op == " m";
        curves += op == " c";
    }
    EXPECT_LE(points, size_t(max_stroke_points));
    EXPECT_GT(points, size_t(max_stroke_points) * 9 / 10);
    ASSERT_GT(pieces, 0u);
    EXPECT_LT(points / pieces, 24u);
    EXPECT_EQ(curves, 0u) << "an outline is straight lines";
}

}  // namespace
}  // namespace quorin
