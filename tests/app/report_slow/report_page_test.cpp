// Page 1 of the p-circle report as a PDF reader draws it: the analysis runs
// once, the report is dated 2026-03-14 09:05 UTC and set in the pinned fonts,
// and the page rendered at 50 dpi matches the picture kept beside this test.
// When the page's drawing changes on purpose, the rendering the failure names
// becomes the new reference once a person has looked at it.
#include <gtest/gtest.h>

#include <string>

#include "app/analysis/run_analysis.h"
#include "app/examples/example_documents.h"
#include "app/report/report_blocks.h"
#include "app/report/report_pages.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/stdlib/app_info.h"
#include "quorin-runtime/ui/pdf/pdf_export.h"
#include "tests/quorin-runtime/ui/pdf/pdf_reader.h"

namespace app {
namespace {

namespace reader = quorin::pdf_reader;

constexpr double fixed_now = 1773479100;  // 2026-03-14 09:05 UTC

TEST(ReportPageSlow, PageOneOfPCircleMatchesItsReference)
{
    quorin::set_app_info("Clivo"_s, "org.clivo.Clivo"_s, "0.2.0"_s, "3"_s,
                         "Stability of slopes by finite elements and slip circles"_s,
                         "The Clivo developers"_s, "Copyright \u00a9 The Clivo developers"_s);
    const Document doc = build_example("p-circle"_s);
    const Results results =
        run_analysis(doc, quorin::make_closure<bool(double, const quorin::Str&)>(
                              [](double, const quorin::Str&) { return false; }));
    ASSERT_TRUE(results.done);
    ASSERT_EQ(results.problem, "");

    const ReportPaintContext context{report_blocks(doc, results, "Untitled"_s, fixed_now),
                                     doc,
                                     results,
                                     quorin::app_info(),
                                     "Untitled"_s,
                                     {}};
    const std::string path = reader::temp_path("pdf");
    ASSERT_TRUE(quorin::export_pdf(
        quorin::Str(path), "Slope stability: Untitled"_s, report_page_width, report_page_height,
        quorin::make_closure<void(double, double)>([&context](double width, double height) {
            paint_report_page(context, width, height);
        })));
    EXPECT_EQ(reader::run(std::string(CLIVO_QPDF) + " --check '" + path + "' > /dev/null"), 0);
    const quorin::ImagePixels page = reader::rendered_at(path, 50);
    reader::expect_matches_reference(page, std::string(CLIVO_TEST_DATA) + "/p_circle_page1.png",
                                     path + ".page.png");
}

}  // namespace
}  // namespace app
