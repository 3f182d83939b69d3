// One SVG with gradients (linear, radial, and a stroke), an even-odd group
// clip, a blend mode, use and text, drawn by the SVG drawing and played both on
// screen and into a PDF: each rendering against its reference picture beside
// this file, looked at by a person when it was made.
#include <string>

#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/image/image_write.h"
#include "quorin-runtime/ui/pdf/pdf_writer.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "quorin-runtime/ui/svg/render_svg.h"
#include "tests/quorin-runtime/ui/pdf/pdf_reader.h"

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

}  // namespace
}  // namespace quorin
