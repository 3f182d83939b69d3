// The report of whole runs of the dam and the sheet pile wall with seepage:
// where its figures put the ground, the legend and the labels, and where its
// PDF pages break, read back through poppler's pdftotext. Each example runs
// once for all the cases (seconds each); the reports are dated
// 2026-03-14 09:05 UTC and set in the pinned fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/analysis/run_analysis.h"
#include "app/doc/shapes.h"
#include "app/examples/example_documents.h"
#include "app/report/report_blocks.h"
#include "app/report/report_figures.h"
#include "app/report/report_pages.h"
#include "app/viewport/figure_framing.h"
#include "app/viewport/picture_frame.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/stdlib/app_info.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/pdf/pdf_export.h"
#include "tests/quorin-runtime/ui/pdf/pdf_reader.h"

namespace app {
namespace {

namespace reader = quorin::pdf_reader;

constexpr double fixed_report_time = 1773479100;  // 2026-03-14 09:05 UTC

struct ExampleRun {
    Document doc;
    Results results;
};

// The example's whole run, made once.
const ExampleRun& run_of(const char* example)
{
    static std::map<std::string, ExampleRun> runs;
    auto found = runs.find(example);
    if (found == runs.end()) {
        ExampleRun r;
        r.doc = build_example(quorin::Str(std::string_view(example)));
        r.results = run_analysis(r.doc, quorin::make_closure<bool(double, const quorin::Str&)>(
                                            [](double, const quorin::Str&) { return false; }));
        found = runs.emplace(example, std::move(r)).first;
    }
    return found->second;
}

// The report's PDF of the run, written into the test's temporary folder.
std::string report_pdf(const ExampleRun& run, const quorin::Array<ReportBlock>& blocks)
{
    quorin::set_app_info("Clivo"_s, "org.clivo.Clivo"_s, "0.2.0"_s, "3"_s,
                         "Stability of slopes by finite elements and slip circles"_s,
                         "The Clivo developers"_s, "Copyright \u00a9 The Clivo developers"_s);
    const ReportPaintContext context{blocks,       run.doc, run.results, quorin::app_info(),
                                     "Untitled"_s, {}};
    const std::string path = reader::temp_path("pdf");
    EXPECT_TRUE(quorin::export_pdf(
        quorin::Str(path), "Slope stability: Untitled"_s, report_page_width, report_page_height,
        quorin::make_closure<void(double, double)>([&context](double width, double height) {
            paint_report_page(context, width, height);
        })));
    EXPECT_EQ(reader::run(std::string(CLIVO_QPDF) + " --check '" + path + "' > /dev/null"), 0);
    return path;
}

// ---- The figures ----

struct Box {
    double left, top, right, bottom;
};

// Whether the segment from a to b meets the box (Liang–Barsky clipping).
bool segment_meets(quorin::Point a, quorin::Point b, const Box& box)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// The picture state each figure hands the picture, kept by a drawer that then
// draws the picture as usual.
PictureState handed;
void keep_and_draw(const Document& document, const quorin::Array<geo::RegionPolygon>& polygons,
                   const PictureState& picture, uint32_t sideTab, const Results& results,
                   bool resultsCurrent, PictureFraming framing)
{
    handed = picture;
    draw_picture(document, polygons, picture, sideTab, results, resultsCurrent, framing);
}

TEST(ReportLayoutSlow, DamFiguresKeepTheLegendOffTheGroundAndEveryLabelInside)
{
    const ExampleRun& dam = run_of("dam");
    ASSERT_EQ(dam.results.problem, "");
    // The ground's outline, as the results layer strokes it.
    const quorin::Rgba32 boundary = quorin::rgba32(90, 84, 76, 255);
    struct Size {
        const char* what;
        double width, height;
    };
    const Size sizes[] = {{"PDF", report_page_width - 100, 290},
                          {"HTML", report_figure_width, report_figure_height}};
    for (const Size& size : sizes) {
        for (const ReportFigure figure :
             {ReportFigure::model, ReportFigure::mesh, ReportFigure::shear_strain,
              ReportFigure::slip_circle, ReportFigure::pore_pressure}) {
            SCOPED_TRACE(std::string(size.what) + " figure " + std::to_string(int(figure)));
            const double w = size.width, h = size.height;
            const quorin::RecordedCanvas recording = quorin::record_canvas(
                quorin::make_closure<void(double, double)>([&](double, double) {
                    draw_report_picture(dam.doc, dam.results, figure, w, h, keep_and_draw);
                }),
                w, h, false);

            // Every text (tick labels, the legend, the circle's label) lies
            // inside the figure; the tick labels are those at the left edge
            // and those whose bottom is 4 above the bottom edge.
            int x_labels = 0, y_labels = 0;
            bool outline_seen = false;
            const bool banded =
                figure == ReportFigure::shear_strain || figure == ReportFigure::pore_pressure;
            const std::optional<LegendBox> legend =
                figure_content(dam.doc, region_polygons(dam.doc), handed, dam.results,
                               figure != ReportFigure::model)
                    .legend;
            EXPECT_EQ(legend.has_value(), banded);
            for (const quorin::DrawCommand& command : recording.list->commands) {
                if (const auto* text = std::get_if<quorin::DrawText>(&command)) {
                    const double left = text->transform.e, top = text->transform.f;
                    const double right = left + text->layout->width;
                    const double bottom = top + text->layout->height;
                    EXPECT_GE(left, -0.01);
                    EXPECT_GE(top, -0.01);
                    EXPECT_LE(right, w + 0.01);
                    EXPECT_LE(bottom, h + 0.01);
                    y_labels += std::fabs(left - 5) < 1e-9;
                    x_labels += std::fabs(bottom - (h - 4)) < 1e-6;
                }
                const auto* stroke = std::get_if<quorin::StrokePath>(&command);
                if (!stroke || stroke->colour != boundary || !legend)
                    continue;
                outline_seen = true;
                const Box box{legend->x, legend->y, legend->x + legend->width,
                              legend->y + legend->height};
                quorin::Point last{NAN, NAN};
                for (const quorin::PathElement e : quorin::path_elements(stroke->path)) {
                    if (e.verb == quorin::PathVerb::line_to) {
                        EXPECT_FALSE(segment_meets(last, e.p, box))
                            << last.x << "," << last.y << " to " << e.p.x << "," << e.p.y;
                    }
                    last = e.p;
                }
            }
            EXPECT_EQ(outline_seen, banded);
            EXPECT_GE(x_labels, 4);
            EXPECT_GE(y_labels, 4);
        }
    }
}

// ---- The pages ----

// The text of each page, line by line, with the footer's line left out and
// every blank taken out of the lines (the glyphs are placed one by one, and
// pdftotext guesses blanks from the gaps between them).
std::vector<std::vector<std::string>> page_lines(const std::string& pdf)
{
    const std::string text_path = pdf + ".txt";
    EXPECT_EQ(
        reader::run(std::string(CLIVO_PDFTOTEXT) + " -layout '" + pdf + "' '" + text_path + "'"),
        0);
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    for (const char c : reader::file_bytes(text_path)) {
        if (c == '\f') {
            pages.emplace_back();
            continue;
        }
        if (c != '\n') {
            if (c != ' ')
                line += c;
            continue;
        }
        if (!line.empty() && line.find("Clivo0.2.0\u00b7Untitled") != 0)
            pages.back().push_back(line);
        line.clear();
    }
    while (!pages.empty() && pages.back().empty())
        pages.pop_back();
    return pages;
}

std::string without_blanks(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

TEST(ReportLayoutSlow, PagesBreakAfterNoHeadingAndRepeatATablesHeadingRow)
{
    for (const char* example : {"pit", "dam"}) {
        SCOPED_TRACE(example);
        const ExampleRun& run = run_of(example);
        ASSERT_EQ(run.results.problem, "");
        const quorin::Array<ReportBlock> blocks =
            report_blocks(run.doc, run.results, "Untitled"_s, fixed_report_time);
        std::vector<std::string> headings, heading_rows, body_rows;
        for (const ReportBlock& block : blocks) {
            if (block.kind == ReportBlockKind::heading)
                headings.push_back(without_blanks(std::string(block.text.view())));
            if (block.kind != ReportBlockKind::table)
                continue;
            for (int64_t r = 0; r < block.rows.size(); ++r) {
                std::string row;
                for (const quorin::Str& cell : block.rows.at(r))
                    row += without_blanks(std::string(cell.view()));
                (r == 0 ? heading_rows : body_rows).push_back(row);
            }
        }
        const auto is_one_of = [](const std::string& line, const std::vector<std::string>& of) {
            return std::find(of.begin(), of.end(), line) != of.end();
        };
        const std::vector<std::vector<std::string>> pages = page_lines(report_pdf(run, blocks));
        ASSERT_GE(pages.size(), 4u);
        int continued = 0;
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            ASSERT_FALSE(pages[p].empty());
            const std::string& last = pages[p].back();
            EXPECT_FALSE(is_one_of(last, headings)) << last;
            EXPECT_FALSE(is_one_of(last, heading_rows)) << last;
            const std::string& first = pages[p].front();
            EXPECT_FALSE(is_one_of(first, body_rows)) << first;
            // A page that goes on with a table's rows starts with its heading row.
            if (p > 0 && is_one_of(first, heading_rows) &&
                is_one_of(pages[p - 1].back(), body_rows))
                ++continued;
        }
        // Both reports carry a table over a page break: the trials or the slices.
        EXPECT_GE(continued, 1);
    }
}

TEST(ReportLayoutSlow, DamPageTwoMatchesItsReference)
{
    const ExampleRun& dam = run_of("dam");
    ASSERT_EQ(dam.results.problem, "");
    const std::string pdf =
        report_pdf(dam, report_blocks(dam.doc, dam.results, "Untitled"_s, fixed_report_time));
    const std::string prefix = pdf + ".page2";
    ASSERT_EQ(reader::run(std::string(CLIVO_PDFTOPPM) + " -r 50 -f 2 -l 2 -png -singlefile '" +
                          pdf + "' '" + prefix + "'"),
              0);
    const std::optional<quorin::ImageRecord> image = quorin::decode_image(prefix + ".png");
    ASSERT_TRUE(image);
    const std::optional<quorin::ImagePixels> page = quorin::image_pixels(*image);
    ASSERT_TRUE(page);
    reader::expect_matches_reference(*page, std::string(CLIVO_TEST_DATA) + "/dam_page2.png",
                                     prefix + ".png");
}

}  // namespace
}  // namespace app
