// export_pdf end to end: drawings recorded through the canvas builtins into
// files, each file checked by qpdf and read back; and a drawing without text
// rendered both through the picture export and through the PDF and poppler.
#include "quorin-runtime/ui/pdf/pdf_export.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/ui/canvas/image_export.h"
#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/theme.h"
#include "tests/quorin-runtime/ui/pdf/pdf_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorin {
namespace {

using ::testing::HasSubstr;
using namespace pdf_reader;

ThemeColour rgb(int64_t r, int64_t g, int64_t b)
{
    return ThemeColour{colour_tag_rgb, ColourRecord{r, g, b, 1.0}};
}

// A closure over state of its own, so that it has an environment to count.
struct DrawProbe {
    int calls = 0;
    double width = 0, height = 0;
};

template <class F> CanvasDraw probed(DrawProbe* probe, F draw)
{
    return make_closure<void(double, double)>([probe, draw](double w, double h) {
        ++probe->calls;
        probe->width = w, probe->height = h;
        draw();
    });
}

int64_t holders(const CanvasDraw& draw)
{
    return reinterpret_cast<const HeapObject*>(draw.environment())->count;
}

// The content streams of the document's pages in page order, as tokens.
std::vector<std::string> page_contents(const ReadPdf& pdf)
{
    std::vector<std::string> out;
    const std::string tree = object_tokens(pdf, 3);
    const size_t open = tree.find("[ "), close = tree.find(" ]");
    if (open == std::string::npos || close == std::string::npos)
        return out;
    std::istringstream kids(tree.substr(open + 2, close - open - 2));
    int64_t number = 0;
    std::string generation, r;
    while (kids >> number >> generation >> r)
        out.push_back(content_tokens(pdf, integer_after(object_tokens(pdf, number), "/Contents")));
    EXPECT_EQ(integer_after(tree, "/Count"), int64_t(out.size()));
    return out;
}

// Exports into a fresh file of the test's own; the file, when there is one, is
// checked and read back.
struct Exported {
    bool written = false;
    bool exists = false;
    ReadPdf pdf;
    std::vector<std::string> pages;
};

Exported exported(double width, double height, const CanvasDraw& draw,
                  const std::string& name = "export.pdf")
{
    const std::string path = temp_path(name);
    std::filesystem::remove(path);
    Exported out;
    out.written = export_pdf(Str(path), Str("Report"), width, height, draw);
    out.exists = std::filesystem::exists(path);
    if (out.exists) {
        out.pdf = check_pdf(file_bytes(path));
        out.pages = page_contents(out.pdf);
    }
    return out;
}

void red_square()
{
    canvas_fill_rounded_rect(10, 10, 20, 20, rgb(255, 0, 0), 0);
}

TEST(PdfExport, PageSizesAtTheLimits)
{
    DrawProbe probe;
    const Exported widest = exported(14400, 1, probed(&probe, [] {}));
    EXPECT_TRUE(widest.written);
    ASSERT_EQ(widest.pages.size(), 1u);
    EXPECT_THAT(object_tokens(widest.pdf, 5), HasSubstr("/MediaBox [ 0 0 14400 1 ]"));
    EXPECT_EQ(probe.calls, 1);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double width, height;
    };
    for (const Case& t : {Case{0.99, 100}, Case{100, 14400.01}, Case{nan, 100}, Case{100, nan}}) {
        SCOPED_TRACE(std::to_string(t.width) + " x " + std::to_string(t.height));
        DrawProbe refused;
        const CanvasDraw draw = probed(&refused, [] {});
        const Exported out = exported(t.width, t.height, draw);
        EXPECT_FALSE(out.written);
        EXPECT_FALSE(out.exists);
        EXPECT_EQ(refused.calls, 0);
        EXPECT_EQ(holders(draw), 1);  // the copy export_pdf was given is released
    }
}

TEST(PdfExport, PagesEndedByTheClosure)
{
    struct Case {
        const char* what;
        void (*draw)();
        std::vector<bool> drawn;  // per page: whether it holds the square
    };
    const Case cases[] = {
        {"never ending a page", [] { red_square(); }, {true}},
        {"ending a page last",
         [] {
             red_square();
             canvas_end_page();
         },
         {true, false}},
        {"two ends in a row",
         [] {
             red_square();
             canvas_end_page();
             canvas_end_page();
             red_square();
         },
         {true, false, true}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        DrawProbe probe;
        const CanvasDraw draw = probed(&probe, t.draw);
        const Exported out = exported(200, 100, draw);
        EXPECT_TRUE(out.written);
        EXPECT_EQ(probe.calls, 1);
        EXPECT_EQ(holders(draw), 1);
        ASSERT_EQ(out.pages.size(), t.drawn.size());
        for (size_t i = 0; i < t.drawn.size(); ++i) {
            if (t.drawn[i])
                EXPECT_THAT(out.pages[i], HasSubstr("1 0 0 rg 10 10 m"));
            else
                EXPECT_EQ(out.pages[i], "1 0 0 -1 0 100 cm") << "page " << i;  // the flip alone
        }
    }
}

TEST(PdfExport, TheClosureGetsThePageSize)
{
    DrawProbe probe;
    EXPECT_TRUE(exported(595.28, 841.89, probed(&probe, [] {})).written);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.width, 595.28);
    EXPECT_EQ(probe.height, 841.89);
}

// Creates the new file as the system does, noting the theme in force then.
bool g_dark_while_writing = true;
int noting_create(const char* path, mode_t mode)
{
    g_dark_while_writing = is_dark();
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

TEST(PdfExport, DrawsInTheLightTheme)
{
    set_dark(true);
    bool dark_while_drawing = true;
    set_file_write_calls({noting_create, nullptr});
    const Exported out =
        exported(100, 100, make_closure<void(double, double)>([&](double, double) {
                     dark_while_drawing = is_dark();
                     canvas_fill_rounded_rect(0, 0, 10, 10, ThemeColour{0, std::nullopt}, 0);
                 }));
    set_file_write_calls({});
    const bool dark_after = is_dark();
    set_dark(false);
    EXPECT_TRUE(out.written);
    EXPECT_FALSE(dark_while_drawing);
    EXPECT_TRUE(g_dark_while_writing);  // put back before the file is written
    EXPECT_TRUE(dark_after);
    ASSERT_EQ(out.pages.size(), 1u);
    // The light theme's text colour, #1d1d1f.
    EXPECT_THAT(out.pages[0], HasSubstr("0.11372549 0.11372549 0.12156863 rg"));
}

TEST(PdfExport, ReplacesAFileWhole)
{
    const std::string path = temp_path("old.pdf");
    put_file(path, std::string(200000, 'x'));
    ASSERT_TRUE(
        export_pdf(Str(path), Str(""), 100, 100,
                   make_closure<void(double, double)>([](double, double) { red_square(); })));
    const std::string bytes = file_bytes(path);
    EXPECT_LT(bytes.size(), 200000u);
    EXPECT_EQ(bytes.find('x' + std::string(9, 'x')), std::string::npos);
    const ReadPdf pdf = check_pdf(bytes);
    EXPECT_EQ(page_contents(pdf).size(), 1u);
}

TEST(PdfExport, FailedWritesLeaveWhatWasThereAndSayWhy)
{
    const std::string folder = temp_path("folder");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    DrawProbe probe;
    const CanvasDraw draw = probed(&probe, [] { red_square(); });
    const std::string missing = folder + "/missing/report.pdf";
    EXPECT_FALSE(export_pdf(Str(missing), Str(""), 100, 100, draw));
    EXPECT_EQ(export_pdf_file(Str(missing), Str(""), 100, 100, draw), WriteFailure::no_folder);
    EXPECT_EQ(export_pdf_file(Str(folder + "/a.pdf"), Str(""), 0, 100, draw), WriteFailure::failed)
        << "a page side out of range has no reason to give";
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
    EXPECT_EQ(holders(draw), 1);

    // A write that stops for good after three bytes, as a full disk does.
    static int writes = 0;
    writes = 0;
    const std::string path = folder + "/report.pdf";
    const std::string earlier = "%PDF-1.7 an earlier report\n";
    put_file(path, earlier);
    set_file_write_calls({nullptr, [](int fd, const void* bytes, size_t n) -> ssize_t {
                              if (writes++ > 0) {
                                  errno = ENOSPC;
                                  return -1;
                              }
                              return ::write(fd, bytes, n < 3 ? n : 3);
                          }});
    const WriteFailure failure = export_pdf_file(Str(path), Str(""), 100, 100, draw);
    set_file_write_calls({});
    EXPECT_EQ(failure, WriteFailure::disk_full);
    EXPECT_EQ(file_bytes(path), earlier);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1);  // no new file left beside it
    EXPECT_EQ(holders(draw), 1);
}

TEST(PdfExport, PicturePageOfASharedRecording)
{
    const Box<DisplayList> recording(DisplayList{});
    const DisplayList page = picture_page(recording);
    ASSERT_EQ(page.commands.size(), 1u);
    const auto* drawn = std::get_if<DrawList>(&page.commands[0]);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->list.raw(), recording.raw());
    EXPECT_EQ(drawn->transform, Affine{});
}

// 40 × 30 opaque pixels: four coloured blocks, premultiplied BGRA as decoded.
Box<ImageRecord> block_image()
{
    ImageRecord image{40, 30, std::vector<uint8_t>(40 * 30 * 4)};
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool right = x >= 20, low = y >= 15;
            uint8_t* p = &image.pixels[size_t(y * 40 + x) * 4];
            p[0] = right ? 200 : 30;         // blue
            p[1] = low ? 180 : 60;           // green
            p[2] = right == low ? 240 : 20;  // red
            p[3] = 255;
        }
    }
    return Box<ImageRecord>(std::move(image));
}

// Fills, strokes, a clip, a half-opaque layer and an image on a white ground,
// no text: what both rasterisers must agree on.
void cross_check_drawing()
{
    canvas_fill_rounded_rect(0, 0, 240, 160, rgb(255, 255, 255), 0);
    canvas_fill_rounded_rect(10, 10, 60, 40, rgb(220, 50, 47), 8);
    canvas_fill_circle(110, 35, 25, rgb(40, 160, 80));
    canvas_stroke_rounded_rect(150, 10, 70, 50, rgb(38, 110, 210), 4, 6);
    canvas_line(10, 70, 230, 90, rgb(0, 0, 0), 3);
    canvas_begin_path();
    canvas_move_to(20, 150);
    canvas_line_to(60, 100);
    canvas_line_to(100, 150);
    canvas_stroke_path(rgb(120, 40, 160), 5, Array<double>{10, 5});
    // A circle clipped to a band.
    canvas_save();
    canvas_clip_rect(110, 100, 30, 50);
    canvas_fill_circle(125, 125, 30, rgb(250, 180, 0));
    canvas_restore();
    // A half-opaque layer over the red rectangle.
    CanvasState* canvas = active_canvas();
    Path band;
    add_rect(band, 40, 20, 60, 20);
    push(canvas->commands, PushLayer{Box<Path>{band}, Affine{}, 0.5f});
    canvas_fill_rounded_rect(0, 0, 240, 160, rgb(0, 0, 255), 0);
    push(canvas->commands, PopLayer{});
    // The image on whole points at its own size, so that neither side scales it.
    push(canvas->commands, DrawImage{block_image(), affine_translation(170, 110), 1.0f});
}

TEST(PdfCrossCheck, PictureExportAndPdfAgree)
{
    const auto draw =
        make_closure<void(double, double)>([](double, double) { cross_check_drawing(); });
    const std::string png = temp_path("picture.png"), pdf = temp_path("picture.pdf");
    ASSERT_TRUE(export_image(Str(png), 240, 160, 1.0, draw));
    ASSERT_TRUE(export_pdf(Str(pdf), Str("Cross-check"), 240, 160, draw));
    check_pdf(file_bytes(pdf));
    const std::optional<ImageRecord> picture = decode_image(png);
    ASSERT_TRUE(picture);
    const ImagePixels from_picture = image_pixels(*picture).value_or(ImagePixels{});
    const ImagePixels from_pdf = rendered(pdf);
    ASSERT_EQ(from_pdf.width, 240u);
    ASSERT_EQ(from_pdf.height, 160u);
    // The two rasterisers antialias edges differently, and only there may they
    // differ much.
    const PictureDifference difference = picture_difference(from_picture, from_pdf, 64);
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(difference.mean[c], 3.0) << "channel " << c;
    EXPECT_LE(difference.far_share, 0.02) << png << " against " << pdf << ".page.png";
}

}  // namespace
}  // namespace quorin
