// The report's PDF pages, read from the recorded drawing with the fake shaper (a
// character is half the size wide): where each kind of block lands, when a
// block moves to a new page, the tables' column widths, the footer, and the
// line breaking of paragraphs and captions. Cases that need a page already part
// filled start the block loop from a page state of their own.
#include "app/report/report_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/stdlib/app_info.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/theme.h"
#include "tests/app/report/figure_fixtures.h"
#include "tests/app/viewport/expected_lines.h"

namespace app {
namespace {

using quorin::Array;
using quorin::Str;
using namespace expected;

constexpr double W = report_page_width;
constexpr double H = report_page_height;
constexpr double B = W - 100;

ReportBlock block(ReportBlockKind kind, const char* text = "")
{
    ReportBlock b;
    b.kind = kind;
    b.text = Str(std::string_view(text));
    return b;
}

ReportBlock table(std::vector<std::vector<std::string>> rows)
{
    ReportBlock b = block(ReportBlockKind::table);
    for (const auto& row : rows) {
        Array<Str> cells;
        for (const auto& cell : row)
            cells.push(Str(std::string_view(cell)));
        b.rows.push(cells);
    }
    return b;
}

// The drawing, page by page, as lines.
struct Drawn {
    std::vector<Lines> pages;
    int64_t endedPages = 0;
    double y = 0;
    int64_t page = 0;
};

class ReportPages : public ::testing::Test {
  protected:
    void SetUp() override
    {
        quorin::set_app_info("Clivo"_s, "org.clivo.Clivo"_s, "0.2.0"_s, "3"_s,
                             "Stability of slopes by finite elements and slip circles"_s,
                             "The Clivo developers"_s, "Copyright \u00a9 The Clivo developers"_s);
    }

    ReportPaintContext context(const std::vector<ReportBlock>& blocks) const
    {
        ReportPaintContext c;
        for (const ReportBlock& b : blocks)
            c.blocks.push(b);
        c.document = doc_;
        c.results = results_;
        c.info = quorin::app_info();
        c.displayName = "dam.clivo"_s;
        return c;
    }

    // The blocks drawn from a cursor at `y` on page 1.
    Drawn paint(const std::vector<ReportBlock>& blocks, double y = 50) const
    {
        const ReportPaintContext c = context(blocks);
        ReportPageState state;
        state.y = y;
        ReportPageState* s = &state;
        const quorin::RecordedCanvas recorded = quorin::record_canvas(
            quorin::make_closure<void(double, double)>(
                [&c, s](double w, double h) { paint_report_blocks(c, w, h, *s); }),
            W, H, true);
        Drawn d;
        for (const quorin::DisplayList& page : recorded.pages)
            d.pages.push_back(recording_lines(page));
        d.pages.push_back(recording_lines(*recorded.list));
        d.endedPages = int64_t(recorded.pages.size());
        d.y = state.y;
        d.page = *state.page;
        return d;
    }

    quorin::FakeShaperScope fake_;
    const Document doc_ = testing_support::stored_document("seepage_fe.clivo");
    const Results results_ = testing_support::rectangle_run();
};

std::string at(const std::string& text, double x, double y, double size, bool tertiary = false,
               int anchor = 5)
{
    return anchored(text, x, y, size,
                    theme(tertiary ? quorin::ThemeEntry(2) : quorin::ThemeEntry(0)), anchor, false);
}

Lines footer(int page)
{
    return {at("Clivo 0.2.0 \u00b7 dam.clivo", 50, H - 34, 8, true),
            at(std::to_string(page), W - 50, H - 34, 8, true, 6)};
}

Lines without_footer(Lines page)
{
    page.resize(page.size() - 2);
    return page;
}

TEST_F(ReportPages, NoBlocksIsOnePageWithOnlyTheFooter)
{
    const Drawn d = paint({});
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages[0], footer(1));
    // The footer's own figures, as the pages' constants give them.
    EXPECT_EQ(footer(1)[0], at("Clivo 0.2.0 \u00b7 dam.clivo", 50, 807.89, 8, true));
    EXPECT_EQ(footer(1)[1], at("1", 545.28, 807.89, 8, true, 6));
}

TEST_F(ReportPages, TitleHeadingAndParagraphGoDownThePage)
{
    const Drawn d =
        paint({block(ReportBlockKind::title, "Dam"), block(ReportBlockKind::heading, "Soils"),
               block(ReportBlockKind::paragraph, ""), block(ReportBlockKind::paragraph, "aa bb")});
    ASSERT_EQ(d.pages.size(), 1u);
    const std::string tert = theme(quorin::ThemeEntry(2));
    // The title at the top, the heading 30 below and 8 further down.
    EXPECT_EQ(without_footer(d.pages[0]), (Lines{at("Dam", 50, 50, 20), at("Soils", 50, 88, 13),
                                                 solid(tert, 0.5, pts({{50, 107}, {W - 50, 107}})),
                                                 at("aa bb", 50, 119, 9.5)}));
    // An empty paragraph draws nothing and adds 5; the other one line and 5.
    EXPECT_EQ(d.y, 88 + 26 + 5 + 13 + 5);
}

TEST_F(ReportPages, AHeadingMovesWhenItsRoomPassesTheLowestLine)
{
    const Drawn stays = paint({block(ReportBlockKind::heading, "Soils")}, 725.89);
    ASSERT_EQ(stays.pages.size(), 1u);
    EXPECT_EQ(stays.pages[0][0], at("Soils", 50, 733.89, 13));
    EXPECT_EQ(stays.pages[0][1],
              solid(theme(quorin::ThemeEntry(2)), 0.5, pts({{50, 752.89}, {W - 50, 752.89}})));

    const Drawn moves = paint({block(ReportBlockKind::heading, "Soils")}, 725.9);
    ASSERT_EQ(moves.pages.size(), 2u);
    EXPECT_EQ(moves.endedPages, 1);
    EXPECT_EQ(moves.pages[0], footer(1));
    EXPECT_EQ(moves.pages[1][0], at("Soils", 50, 58, 13));
    EXPECT_EQ(Lines(moves.pages[1].end() - 2, moves.pages[1].end()), footer(2));
}

TEST_F(ReportPages, TablesTakeTheirColumnsNaturalWidths)
{
    // Natural widths 12 + 4 × 4.25 = 29 → "Soil"/"Clay crust" 12 + 42.5 = 54.5.
    const Drawn d = paint({table({{"Soil", "\u03b3"}, {"Clay crust", "18.5"}}), table({}),
                           block(ReportBlockKind::title, "End")},
                          100);
    const Lines drawn = without_footer(d.pages[0]);
    EXPECT_EQ(drawn, (Lines{filled("236,238,242,255",
                                   pts({{50, 98}, {133.5, 98}, {133.5, 112}, {50, 112}}, true)),
                            at("Soil", 54, 100, 8.5), at("\u03b3", 127.5, 100, 8.5, false, 6),
                            at("Clay crust", 54, 114, 8.5), at("18.5", 127.5, 114, 8.5, false, 6),
                            // Two rows and 8; a table without rows only adds 8.
                            at("End", 50, 100 + 28 + 8 + 8, 20)}));
}

TEST_F(ReportPages, AWideTableIsScaledIntoTheBandAndExtraCellsAreLeftOut)
{
    // Two columns of natural width B each (12 + 2 × chars × 4.25): both halved.
    const std::string wide(size_t((B - 12) / 4.25), 'w');
    const double natural = 12 + double(wide.size()) * 4.25;
    const Drawn d = paint({table({{wide, wide}, {"a", "b", "c"}})}, 100);
    const Lines drawn = without_footer(d.pages[0]);
    ASSERT_EQ(drawn.size(), 5u);
    const double w = natural * B / (2 * natural);
    EXPECT_EQ(drawn[0], filled("236,238,242,255",
                               pts({{50, 98}, {50 + B, 98}, {50 + B, 112}, {50, 112}}, true)));
    EXPECT_EQ(drawn[3], at("a", 54, 114, 8.5));
    EXPECT_EQ(drawn[4], at("b", 50 + 2 * w - 6, 114, 8.5, false, 6));
}

TEST_F(ReportPages, AFigureMovesWholeAndItsCaptionRunsBelowTheLowestLine)
{
    ReportBlock figure = block(ReportBlockKind::figure, "A");
    figure.figure = ReportFigure::model;
    const std::string box_start = "stroke " + theme(quorin::ThemeEntry(2)) + " w=0.5";

    const Drawn stays = paint({figure}, 455.89);
    ASSERT_EQ(stays.pages.size(), 1u);
    EXPECT_EQ(stays.y, 455.89 + 295 + 12 + 8);

    const Drawn moves = paint({figure}, 455.9);
    ASSERT_EQ(moves.pages.size(), 2u);
    EXPECT_EQ(moves.pages[0], footer(1));
    EXPECT_EQ(moves.y, 50 + 295 + 12 + 8);
    const Lines strokes = lines_starting(moves.pages[1], box_start);
    ASSERT_FALSE(strokes.empty());
    EXPECT_EQ(strokes.back(), "stroke " + theme(quorin::ThemeEntry(2)) +
                                  " w=0.5 dashes=[] join=miter caps=round " +
                                  pts({{50, 50}, {50 + B, 50}, {50 + B, 340}, {50, 340}}, true));

    // Three caption lines from the lowest place the figure fits: no new page.
    const std::string word(size_t(B / 4.25) - 2, 'c');
    figure.text = Str(std::string_view(word + " " + word + " " + word));
    const Drawn caption = paint({figure}, 455.89);
    ASSERT_EQ(caption.pages.size(), 1u);
    EXPECT_EQ(caption.y, 455.89 + 295 + 36 + 8);
    EXPECT_GT(caption.y, H - 56);
}

TEST_F(ReportPages, BlocksFillingThreePagesEndTwoWithNumberedFooters)
{
    std::vector<ReportBlock> blocks;
    ReportBlock figure = block(ReportBlockKind::figure, "");
    for (int i = 0; i < 5; ++i)
        blocks.push_back(figure);
    const Drawn d = paint(blocks);
    EXPECT_EQ(d.endedPages, 2);
    ASSERT_EQ(d.pages.size(), 3u);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(Lines(d.pages[size_t(p)].end() - 2, d.pages[size_t(p)].end()), footer(p + 1));
    EXPECT_EQ(d.page, 3);
}

TEST_F(ReportPages, WrapTextBreaksAtBlanksMeasuredRegular)
{
    const auto lines = [](const char* text) {
        std::vector<std::string> out;
        for (const Str& line : wrap_text(Str(std::string_view(text)), 9.5, 30))
            out.emplace_back(line.view());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(lines("aa bb cc"), (V{"aa bb", "cc"}));
    EXPECT_EQ(lines("a  b"), (V{"a  b"}));
    EXPECT_EQ(lines("abcdefghij x"), (V{"abcdefghij", "x"}));
    EXPECT_EQ(lines(""), V{});
}

}  // namespace
}  // namespace app
