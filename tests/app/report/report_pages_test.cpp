// The report's PDF pages, read from the recorded drawing with the fake shaper (a
// character is half the size wide): where each kind of block lands, when a
// block moves to a new page, the tables' column widths, the footer, and the
// line breaking of paragraphs and captions. Cases that need a page already part
// filled start the block loop from a page state of their own.
#include "app/report/report_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/examples/example_documents.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/stdlib/app_info.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/theme.h"
#include "tests/app/report/figure_fixtures.h"
#include "tests/app/viewport/expected_lines.h"
#include "tests/quorin-runtime/ui/repeated_text.h"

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

    // The lines of a whole page painted over `c`, its footer among them.
    static Lines page_lines(const ReportPaintContext& c)
    {
        const quorin::RecordedCanvas recorded =
            quorin::record_canvas(quorin::make_closure<void(double, double)>(
                                      [&c](double w, double h) { paint_report_page(c, w, h); }),
                                  W, H, true);
        return recording_lines(*recorded.list);
    }

    quorin::FakeShaperScope fake_;
    const Document doc_ = testing_support::stored_document("seepage_fe.clivo");
    const Results results_ = testing_support::rectangle_run();
};

std::string at(const std::string& text, double x, double y, double size, bool tertiary = false,
               int anchor = 5)
{
    return anchored(text, x, y, size,
                    theme(tertiary ? quorin::ThemeEntry::tertiary : quorin::ThemeEntry::text),
                    anchor, false);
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
    const std::string tert = theme(quorin::ThemeEntry::tertiary);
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
    EXPECT_EQ(stays.pages[0][1], solid(theme(quorin::ThemeEntry::tertiary), 0.5,
                                       pts({{50, 752.89}, {W - 50, 752.89}})));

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

TEST_F(ReportPages, AWideTableSharesTheBandAndBreaksItsLongCells)
{
    // Natural widths: "Soil" and a name of 150 characters (12 + 637.5), "γ" and
    // "18.5" (12 + 17 = 29), "ν" and "0.3" (12 + 12.75). The two short columns
    // keep theirs and the name's column takes the rest of B; extra cells are
    // left out.
    const std::string name(150, 'n');
    const double w0 = B - 29 - 24.75;
    const Drawn d =
        paint({table({{"Soil", "\u03b3", "\u03bd"}, {name, "18.5", "0.3", "extra"}})}, 100);
    const Lines drawn = without_footer(d.pages[0]);
    // The name broken into lines of the column's width less 10: 101 characters
    // of 4.25 fit its 431.53, then the other 49.
    const size_t first = size_t((w0 - 10) / 4.25);
    ASSERT_EQ(first, 101u);
    EXPECT_EQ(drawn,
              (Lines{filled("236,238,242,255",
                            pts({{50, 98}, {50 + B, 98}, {50 + B, 112}, {50, 112}}, true)),
                     at("Soil", 54, 100, 8.5), at("\u03b3", 50 + w0 + 29 - 6, 100, 8.5, false, 6),
                     at("\u03bd", 50 + B - 6, 100, 8.5, false, 6),
                     at(name.substr(0, first), 54, 114, 8.5), at(name.substr(first), 54, 125, 8.5),
                     at("18.5", 50 + w0 + 29 - 6, 114, 8.5, false, 6),
                     at("0.3", 50 + B - 6, 114, 8.5, false, 6)}));
    // The two-line row is 14 + 11 high.
    EXPECT_EQ(d.y, 100 + 14 + 25 + 8);
}

TEST_F(ReportPages, ATableKeepsItsHeadingRowWithARowAndRepeatsItOnANewPage)
{
    const ReportBlock t = table({{"Slice", "x (m)"}, {"1", "2.5"}, {"2", "3.5"}, {"3", "4.5"}});
    const std::string band_start = "fill 236,238,242,255";
    // Room for the heading row alone: the table moves whole to the next page.
    const Drawn moves = paint({t}, H - 56 - 27.9);
    ASSERT_EQ(moves.pages.size(), 2u);
    EXPECT_EQ(moves.pages[0], footer(1));
    EXPECT_EQ(moves.pages[1][1], at("Slice", 54, 50, 8.5));

    // Room for the heading row and two rows: the third goes on under the
    // heading row drawn again.
    const Drawn splits = paint({t}, H - 56 - 42);
    ASSERT_EQ(splits.pages.size(), 2u);
    const Lines first = without_footer(splits.pages[0]);
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first[0].rfind(band_start, 0), 0u);
    EXPECT_EQ(first[5], at("2", 54, H - 56 - 14, 8.5));
    const Lines second = without_footer(splits.pages[1]);
    EXPECT_EQ(second, (Lines{filled("236,238,242,255",
                                    pts({{50, 48}, {116.5, 48}, {116.5, 62}, {50, 62}}, true)),
                             at("Slice", 54, 50, 8.5), at("x (m)", 110.5, 50, 8.5, false, 6),
                             at("3", 54, 64, 8.5), at("4.5", 110.5, 64, 8.5, false, 6)}));
}

TEST_F(ReportPages, AHeadingStaysOnThePageOfWhatFollowsIt)
{
    ReportBlock figure = block(ReportBlockKind::figure, "A");
    const ReportBlock heading = block(ReportBlockKind::heading, "Critical slip circle");
    const ReportBlock rows = table({{"Slice", "x (m)"}, {"1", "2.5"}});
    struct Case {
        const char* what;
        std::vector<ReportBlock> blocks;
        double room;  // the most room below the cursor at which the heading moves
    };
    const Case cases[] = {
        {"alone: its own 60", {heading}, 60},
        {"a paragraph's first line: still 60",
         {heading, block(ReportBlockKind::paragraph, "a b")},
         60},
        {"a table's heading row and first row", {heading, rows}, 34 + 28},
        {"a figure with its caption", {heading, figure}, 34 + 330},
        {"a heading and its figure", {heading, heading, figure}, 34 + 34 + 330},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Drawn moves = paint(t.blocks, H - 56 - t.room + 0.01);
        ASSERT_GE(moves.pages.size(), 2u);
        EXPECT_EQ(moves.pages[0], footer(1));
        EXPECT_EQ(moves.pages[1][0], at("Critical slip circle", 50, 58, 13));
        const Drawn stays = paint(t.blocks, H - 56 - t.room);
        EXPECT_EQ(stays.pages[0][0], at("Critical slip circle", 50, H - 56 - t.room + 8, 13));
    }
}

TEST_F(ReportPages, AFigureMovesWholeWithItsCaption)
{
    ReportBlock figure = block(ReportBlockKind::figure, "A");
    figure.figure = ReportFigure::model;
    const std::string box_start = "stroke " + theme(quorin::ThemeEntry::tertiary) + " w=0.5";

    const Drawn stays = paint({figure}, 455.89);
    ASSERT_EQ(stays.pages.size(), 1u);
    EXPECT_EQ(stays.y, 455.89 + 295 + 12 + 8);

    const Drawn moves = paint({figure}, 455.9);
    ASSERT_EQ(moves.pages.size(), 2u);
    EXPECT_EQ(moves.pages[0], footer(1));
    EXPECT_EQ(moves.y, 50 + 295 + 12 + 8);
    const Lines strokes = lines_starting(moves.pages[1], box_start);
    ASSERT_FALSE(strokes.empty());
    EXPECT_EQ(strokes.back(), "stroke " + theme(quorin::ThemeEntry::tertiary) +
                                  " w=0.5 dashes=[] join=miter caps=round " +
                                  pts({{50, 50}, {50 + B, 50}, {50 + B, 340}, {50, 340}}, true));

    // A caption of three lines asks for its room too: 295 + 36 + 8 = 339.
    const std::string word(size_t(B / 4.25) - 2, 'c');
    figure.text = Str(std::string_view(word + " " + word + " " + word));
    const Drawn caption = paint({figure}, 455.89);
    ASSERT_EQ(caption.pages.size(), 2u);
    EXPECT_EQ(caption.y, 50 + 295 + 36 + 8);
    EXPECT_EQ(paint({figure}, H - 56 - 339).pages.size(), 1u);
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
    EXPECT_EQ(lines(""), V{});
    // A word wider than the line is cut between characters; the last piece
    // takes the next word when it fits. 30 / 4.75 = 6.3 characters.
    EXPECT_EQ(lines("abcdefghij x"), (V{"abcdef", "ghij x"}));
    EXPECT_EQ(lines("x abcdefghijklmnop"), (V{"x", "abcdef", "ghijkl", "mnop"}));
}

// With the real fonts (the pinned ones): a word cut into lines is cut between
// clusters, so an accent never starts a line away from its letter; also in a
// word of 9 000 bytes, which is laid out a few thousand bytes at a time.
TEST(ReportWrapText, ALongWordIsNeverCutInsideACluster)
{
    for (const int letters : {40, 3000}) {
        SCOPED_TRACE(letters);
        std::string word;
        for (int i = 0; i < letters; ++i)
            word += "e\u0301";
        const Array<Str> lines = wrap_text(Str(word), 9.5, 30);
        ASSERT_GT(lines.size(), 2);
        std::string joined;
        for (const Str& line : lines) {
            EXPECT_NE(line.view().rfind("\u0301", 0), 0u) << line.view();
            EXPECT_LE(quorin::canvas_measure_text(line, 9.5, 0), 30);
            joined += line.view();
        }
        EXPECT_EQ(joined, word);
    }
}

// A long Arabic title (360 letters; and 2 000 of one letter), cut into the
// title's lines with the pinned fonts: at a cut its letters take other forms,
// of other widths, than inside the word, and each line laid out alone, as it
// is drawn, is no wider than the band; all its letters are there, in order. So
// is a Latin word whose cuts fall between letters that kern, a pair that the
// cut parts.
TEST(ReportWrapText, EveryLineOfACutWordFitsAsItIsDrawn)
{
    using quorin::testing_support::repeated_text;
    struct Case {
        const char* what;
        std::string word;
    };
    const Case cases[] = {
        {"an Arabic word of 360 letters",
         repeated_text("\u0637\u064a\u0646\u0637\u0645\u064a\u064a", 720)},
        {"2 000 of one Arabic letter", repeated_text("\u0628", 4000)},
        {"Latin capitals that kern", repeated_text("AVAWAYTaToVaWaYo", 1600)},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Array<Str> lines = wrap_text(Str(t.word), 20, B, quorin::FontWeight::bold);
        ASSERT_GT(lines.size(), 2);
        std::string joined;
        for (const Str& line : lines) {
            EXPECT_LE(quorin::canvas_measure_text(line, 20, quorin::FontWeight::bold), B)
                << line.view();
            joined += line.view();
        }
        EXPECT_EQ(joined, t.word);
    }
}

TEST_F(ReportPages, ALongTitleBreaksIntoLinesAndALongNameIsCutInTheFooter)
{
    // 20 points: 10 a character, so 49 characters to the 495.28 points of B.
    const std::string word(30, 't');
    const Drawn d = paint({block(ReportBlockKind::title, (word + " " + word).c_str()),
                           block(ReportBlockKind::paragraph, "p")});
    const Lines drawn = without_footer(d.pages[0]);
    EXPECT_EQ(drawn, (Lines{at(word, 50, 50, 20), at(word, 50, 75, 20), at("p", 50, 105, 9.5)}));

    ReportPaintContext c = context({});
    c.displayName = Str(std::string(200, 'f'));
    const Lines page = page_lines(c);
    ASSERT_EQ(page.size(), 2u);
    // Up to the page number's 4 points and 12 more: 479.28 points, 4 for "…".
    const size_t kept =
        size_t((B - 4 - 12 - 4) / 4) - std::string("Clivo 0.2.0 \u00b7 ").size() + 1;
    EXPECT_EQ(page[0],
              at("Clivo 0.2.0 \u00b7 " + std::string(kept, 'f') + "\u2026", 50, H - 34, 8, true));
}

// A title, a paragraph, a caption and table cells with line breaks of every
// kind are drawn exactly as the same texts with spaces in their place (a CR LF
// pair one space), and so is a file name with a break in the footer.
TEST_F(ReportPages, LineBreaksAreDrawnAsSpaces)
{
    const auto blocks = [](const char* title, const char* paragraph, const char* caption,
                           const char* name, const char* value) {
        ReportBlock figure = block(ReportBlockKind::figure, caption);
        return std::vector<ReportBlock>{block(ReportBlockKind::title, title),
                                        block(ReportBlockKind::paragraph, paragraph),
                                        table({{"Soil", "\u03b3"}, {name, value}}), figure};
    };
    const Drawn broken = paint(blocks("Dam\nSection\u2028C\r\nEast", "a\rb\u2029c\u0085d",
                                      "x\vy\fz", "Clay\r\ncrust\nwith\u2028gravel", "18\n5"));
    const Drawn spaced =
        paint(blocks("Dam Section C East", "a b c d", "x y z", "Clay crust with gravel", "18 5"));
    EXPECT_EQ(broken.pages, spaced.pages);
    EXPECT_EQ(broken.y, spaced.y);
    ASSERT_EQ(spaced.pages.size(), 1u);
    EXPECT_EQ(spaced.pages[0][0], at("Dam Section C East", 50, 50, 20));

    ReportPaintContext c = context({});
    c.displayName = "dam\n.clivo"_s;
    const Lines page = page_lines(c);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0], at("Clivo 0.2.0 \u00b7 dam .clivo", 50, H - 34, 8, true));
}

// How many of the lines draw a text that begins with `start`.
size_t texts_starting(const Lines& lines, const std::string& start)
{
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.rfind("text \"" + start, 0) == 0;
    }));
}

TEST_F(ReportPages, ATitleLongerThanTheRoomLeftGoesOnAtTheTopOfTheNextPage)
{
    // 20 points: 10 a character, so each 30-letter word is a line of its own.
    const std::string word(30, 't');
    const double y0 = H - 56 - 40;
    const Drawn d =
        paint({block(ReportBlockKind::title, (word + " " + word + " " + word).c_str())}, y0);
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_EQ(d.endedPages, 1);
    EXPECT_EQ(d.pages[0], with(Lines{at(word, 50, y0, 20)}, footer(1)));
    EXPECT_EQ(without_footer(d.pages[1]), (Lines{at(word, 50, 50, 20), at(word, 50, 75, 20)}));
    EXPECT_EQ(d.y, 75 + 30);
}

TEST_F(ReportPages, ARowTallerThanAPageGoesOnUnderTheHeadingRowAgain)
{
    // The name's column is what the band leaves γ's 29 points: 466.28, less 10,
    // holds 107 characters of 4.25 a line; 100 lines make a row of 1103 points,
    // more than the 735.89 of a page.
    const std::string line(107, 'n');
    std::string name;
    for (int i = 0; i < 100; ++i)
        name += line;
    const ReportBlock t = table({{"Soil", "\u03b3"}, {name, "18.5"}});
    const double gamma_x = 50 + B - 6;
    // The heading stays with the table's heading row and the row's first line.
    const Drawn d = paint({block(ReportBlockKind::heading, "Soils"), t}, 400);
    ASSERT_EQ(d.pages.size(), 3u);
    EXPECT_EQ(d.endedPages, 2);
    EXPECT_EQ(d.pages[0][0], at("Soils", 50, 408, 13));
    // Page 1: the heading row at 434, then the row's first 30 lines from 448 to
    // 767, the lowest that leaves a line's 14 points above 785.89, with γ's
    // value beside the first.
    const Lines first = without_footer(d.pages[0]);
    ASSERT_EQ(first.size(), 2 + 3 + 30 + 1u);
    EXPECT_EQ(texts_starting(first, "n"), 30u);
    EXPECT_EQ(first[5], at(line, 54, 448, 8.5));
    EXPECT_EQ(first[34], at(line, 54, 767, 8.5));
    EXPECT_EQ(first[35], at("18.5", gamma_x, 448, 8.5, false, 6));
    // Page 2: the heading row again at 50 and 65 lines from 64; page 3 the
    // other 5 under the heading row.
    const Lines second = without_footer(d.pages[1]);
    ASSERT_EQ(second.size(), 3 + 65u);
    EXPECT_EQ(second[1], at("Soil", 54, 50, 8.5));
    EXPECT_EQ(second[2], at("\u03b3", gamma_x, 50, 8.5, false, 6));
    EXPECT_EQ(second[3], at(line, 54, 64, 8.5));
    EXPECT_EQ(texts_starting(second, "n"), 65u);
    const Lines third = without_footer(d.pages[2]);
    ASSERT_EQ(third.size(), 3 + 5u);
    EXPECT_EQ(third[1], at("Soil", 54, 50, 8.5));
    EXPECT_EQ(third[7], at(line, 54, 64 + 4 * 11, 8.5));
    EXPECT_EQ(d.y, 64 + 14 + 4 * 11 + 8);
}

TEST_F(ReportPages, ACaptionLongerThanAPageGoesOnOverThePages)
{
    // 116 characters of 4.25 a line at 8.5 points: 100 lines of caption.
    ReportBlock figure = block(ReportBlockKind::figure);
    std::string caption;
    for (int i = 0; i < 100; ++i)
        caption += (i > 0 ? " " : "") + std::string(115, 'c');
    figure.text = Str(caption);
    const Drawn d = paint({figure}, 300);
    // A figure that can't fit with its caption on any page starts at the top of
    // one; its caption fills the rest of it and goes on over the next two.
    ASSERT_EQ(d.pages.size(), 4u);
    EXPECT_EQ(d.pages[0], footer(1));
    size_t lines = 0;
    for (const Lines& page : d.pages) {
        for (const std::string& l : page)
            if (l.rfind("text \"c", 0) == 0) {
                ++lines;
                const double y = std::stod(l.substr(l.find(",", l.find(" at=")) + 1));
                EXPECT_LE(y + 12, H - 56) << l;
            }
    }
    EXPECT_EQ(lines, 100u);
}

// A word of pdftotext's boxes: its page (from 1), its box in points and its
// text.
struct PdfWord {
    int page = 0;
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    std::string text;
};

std::vector<PdfWord> pdf_words(const std::string& path)
{
    const std::string command = std::string(CLIVO_PDFTOTEXT) + " -bbox '" + path + "' -";
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (pipe == nullptr)
        return {};
    std::string xml;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe))
        xml.append(buf, n);
    EXPECT_EQ(pclose(pipe), 0);
    const auto number_after = [&](size_t at, const char* key) {
        const size_t k = xml.find(key, at) + std::string(key).size();
        return std::stod(xml.substr(k, xml.find('"', k) - k));
    };
    std::vector<PdfWord> words;
    int page = 0;
    for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        if (xml.compare(at, 6, "<page ") == 0)
            ++page;
        if (xml.compare(at, 6, "<word ") != 0)
            continue;
        const size_t text = xml.find('>', at) + 1;
        words.push_back({page, number_after(at, "xMin=\""), number_after(at, "yMin=\""),
                         number_after(at, "xMax=\""), number_after(at, "yMax=\""),
                         xml.substr(text, xml.find('<', text) - text)});
    }
    return words;
}

// The words of the report of `doc` over the rectangle's run, written as a PDF
// into `file` of the test's temporary folder under the display name `name`;
// none when it couldn't be written.
std::vector<PdfWord> report_pdf_words(const Document& doc, const char* name, const char* file)
{
    const std::string path = ::testing::TempDir() + "/" + file;
    const quorin::WriteFailure written =
        write_report_pdf(doc, testing_support::rectangle_run(), Str(name), Str(path));
    EXPECT_EQ(written, quorin::WriteFailure::none);
    return written == quorin::WriteFailure::none ? pdf_words(path) : std::vector<PdfWord>{};
}

// Whether the word is part of a page's footer, whose top is H - 34.
bool in_footer(const PdfWord& w)
{
    return w.y_min >= H - 34 - 0.5;
}

// Every word lies between the margins (50 points either side; half a point for
// the rounding of pdftotext's numbers) and, but for the footer's own, wholly
// above the footer.
void expect_within_the_page(const std::vector<PdfWord>& words)
{
    for (const PdfWord& w : words) {
        SCOPED_TRACE(w.text + " on page " + std::to_string(w.page));
        EXPECT_GE(w.x_min, 50 - 0.5);
        EXPECT_LE(w.x_max, W - 50 + 0.5);
        if (!in_footer(w)) {
            EXPECT_LE(w.y_max, H - 34);
        }
    }
}

void set_test_app_info()
{
    quorin::set_app_info("Clivo"_s, "org.clivo.Clivo"_s, "0.2.0"_s, "3"_s,
                         "Stability of slopes by finite elements and slip circles"_s,
                         "The Clivo developers"_s, "Copyright \u00a9 The Clivo developers"_s);
}

// The homogeneous slope's report with a 118-character title and an 83-character
// soil name (its results a small hand-made run), written as a PDF with the
// pinned fonts: pdftotext's box of every word on every page lies between the
// margins and above the footer.
TEST(ReportPdfMargins, ALongTitleAndSoilNameStayWithinTheMargins)
{
    set_test_app_info();
    Document doc = build_example("homogeneous"_s);
    doc.title = Str(std::string_view(
        "Stability of the northern embankment of the reservoir at the old quarry, section "
        "C\u2013C, after the spring floods of 2024"));
    const std::string name =
        "Firm to stiff brown sandy silty CLAY with occasional gravel and cobbles (weathered)";
    ASSERT_EQ(name.size(), 83u);
    doc.soils.mut(0).name = Str(name);
    const Results results = testing_support::rectangle_run();
    const std::string path = ::testing::TempDir() + "/long-names.pdf";
    ASSERT_EQ(write_report_pdf(doc, results,
                               "a-file-name-that-is-also-rather-long-"
                               "for-the-footer-of-every-page-of-the-report-of-this-slope.clivo"_s,
                               Str(path)),
              quorin::WriteFailure::none);

    const std::vector<PdfWord> words = pdf_words(path);
    EXPECT_GT(words.size(), 100u);
    expect_within_the_page(words);
    // The title's words and the soil's name are all there.
    const auto has = [&](const char* text) {
        return std::any_of(words.begin(), words.end(),
                           [&](const PdfWord& w) { return w.text == text; });
    };
    EXPECT_TRUE(has("2024"));
    EXPECT_TRUE(has("(weathered)"));
}

// A title of 250 words and a soil named by one word of 100 000 letters: the
// title goes on over a second page, and the soils table's row over many, each
// under the table's heading row. Every word stays within the margins and above
// the footer, no piece of the name runs into the columns beside it, each page
// has its footer, and the title and the name are there whole, in order.
TEST(ReportPdfMargins, ATitleAndANameLongerThanAPageGoOnOverThePages)
{
    set_test_app_info();
    Document doc = build_example("homogeneous"_s);
    const char* title_words[] = {"stability", "of",  "the", "northern", "embankment",
                                 "at",        "the", "old", "quarry",   "section"};
    std::string title;
    for (int i = 0; i < 250; ++i)
        title += (i > 0 ? " " : "") + std::string(title_words[i % 10]) + std::to_string(i);
    doc.title = Str(title);
    const std::string piece = "Quxzoqj";
    std::string name;
    while (name.size() < 100000)
        name += piece;
    name.resize(100000);
    doc.soils.mut(0).name = Str(name);
    const std::vector<PdfWord> words =
        report_pdf_words(doc, "long.clivo", "longer-than-a-page.pdf");
    ASSERT_FALSE(words.empty());
    expect_within_the_page(words);
    const int pages = words.back().page;
    EXPECT_GT(pages, 20);
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const PdfWord& w) {
            return w.page == p && in_footer(w) && w.text == std::to_string(p);
        }));
    }

    // The title's words in order, the first 146 on page 1.
    std::vector<std::string> body;
    for (const PdfWord& w : words)
        if (!in_footer(w))
            body.push_back(w.text);
    const std::string first_word = std::string(title_words[0]) + "0";
    const auto start = std::find(body.begin(), body.end(), first_word);
    ASSERT_NE(start, body.end());
    std::string drawn_title;
    for (auto it = start; it != body.end() && drawn_title.size() < title.size(); ++it)
        drawn_title += (it == start ? "" : " ") + *it;
    EXPECT_EQ(drawn_title, title);

    // The name's pieces, in order, make the name; each ends left of the
    // column of γ, whose heading stands on every page the row goes on.
    std::string drawn_name;
    int name_pages = 0;
    for (int p = 1; p <= pages; ++p) {
        double gamma_left = W;
        bool has_piece = false;
        for (const PdfWord& w : words)
            if (w.page == p && w.text == "\u03b3")
                gamma_left = std::min(gamma_left, w.x_min);
        for (const PdfWord& w : words) {
            if (w.page != p || w.text.size() < 3 ||
                w.text.find_first_not_of(piece) != std::string::npos)
                continue;
            drawn_name += w.text;
            has_piece = true;
            EXPECT_LT(w.x_max, gamma_left) << "page " << p;
        }
        name_pages += has_piece;
    }
    EXPECT_EQ(drawn_name, name);
    EXPECT_GT(name_pages, 15);
}

// The code points of a well-formed UTF-8 text.
std::u32string code_points(std::string_view text)
{
    std::u32string out;
    size_t bad = 0;
    for (size_t i = 0, n = 0; i < text.size(); i += n) {
        n = quorin::utf8_sequence(text, i, bad);
        EXPECT_GT(n, 0u) << "ill-formed UTF-8 at byte " << i;
        if (n == 0)
            break;
        out.push_back(quorin::utf8_decode(text, i, n));
    }
    return out;
}

bool is_right_to_left_letter(char32_t c)
{
    return (c >= 0x0590 && c <= 0x05FF) || (c >= 0x0600 && c <= 0x06FF);
}

// Whether two words' boxes overlap by more than the half point that
// pdftotext's rounding and a glyph's overhang may give.
bool overlap(const PdfWord& a, const PdfWord& b)
{
    constexpr double slack = 0.5;
    return a.page == b.page && a.x_min + slack < b.x_max && b.x_min + slack < a.x_max &&
           a.y_min + slack < b.y_max && b.y_min + slack < a.y_max;
}

// A title or a soil name that has line breaks, or a right-to-left word longer
// than a line, written in the report's PDF with the pinned fonts: every word
// stays between the margins and above the footer, no word stands over
// another, and the text is all there: its words (the breaks shown as spaces)
// in order; a right-to-left word's letters in their reading order, which
// pdftotext gives line by line in the order they stand on the page (right to
// left read from the left).
TEST(ReportPdfRooms, TextsWithBreaksAndLongRightToLeftWordsKeepToTheirRooms)
{
    set_test_app_info();
    std::string arabic, hebrew;
    const char* arabic_letters[] = {"\u0637", "\u064a", "\u0646", "\u0645",
                                    "\u0633", "\u0644", "\u0628", "\u0631"};
    for (int i = 0; i < 80; ++i)
        arabic += arabic_letters[i % 8];
    const char* hebrew_letters[] = {"\u05d7", "\u05e8", "\u05e1", "\u05d9", "\u05dc", "\u05d8"};
    for (int i = 0; i < 150; ++i)
        hebrew += hebrew_letters[i % 6];
    // Two Arabic titles cut over many lines, where at each cut a letter takes
    // another form, of another width, than inside the word (by up to 7 points
    // a line for these): the page's half point of slack holds for them too,
    // since pdftotext's box of an Arabic line is its drawn width.
    const std::string arabic_title =
        quorin::testing_support::repeated_text("\u0637\u064a\u0646\u0637\u0645\u064a\u064a", 720);
    const std::string one_letter = quorin::testing_support::repeated_text("\u0628", 4000);
    const std::string plain_name = "Firm brown sandy CLAY";
    struct Case {
        const char* what;
        std::string title;
        std::string soil;
        std::string shown;  // the title or the name as it reads in the report
    };
    const Case cases[] = {
        {"a title of 5 lines",
         "Northern embankment\nSection C\u2013C\nafter the spring floods\nof the "
         "reservoir\nat the old quarry",
         plain_name,
         "Northern embankment Section C\u2013C after the spring floods of the reservoir at "
         "the old quarry"},
        {"a soil name of 7 lines, each break of another kind", "Dam",
         "Firm\rbrown\r\nsandy\nsilty\u2028CLAY\u2029with\vgravel",
         "Firm brown sandy silty CLAY with gravel"},
        {"a title with U+2028", "Northern embankment\u2028Section C\u2013C", plain_name,
         "Northern embankment Section C\u2013C"},
        {"an Arabic title word of 80 letters", arabic, plain_name, arabic},
        {"a Hebrew soil name of 150 letters", "Dam", hebrew, hebrew},
        {"an Arabic title word of 360 letters", arabic_title, plain_name, arabic_title},
        {"an Arabic title of 2 000 of one letter", one_letter, plain_name, one_letter},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Document doc = build_example("homogeneous"_s);
        doc.title = Str(t.title);
        doc.soils.mut(0).name = Str(t.soil);
        const std::vector<PdfWord> words = report_pdf_words(doc, "dam.clivo", "rooms.pdf");
        ASSERT_GT(words.size(), 50u);
        expect_within_the_page(words);
        for (size_t a = 0; a < words.size(); ++a)
            for (size_t b = a + 1; b < words.size(); ++b)
                EXPECT_FALSE(overlap(words[a], words[b]))
                    << words[a].text << " and " << words[b].text;

        if (!is_right_to_left_letter(code_points(t.shown).front())) {
            // The words in order, one after another in pdftotext's reading.
            std::string read;
            for (const PdfWord& w : words)
                read += w.text + " ";
            EXPECT_NE(read.find(t.shown + " "), std::string::npos) << read;
            continue;
        }
        // Every line of the word, its letters turned back into reading order.
        std::u32string read;
        int lines = 0;
        for (const PdfWord& w : words) {
            const std::u32string letters = code_points(w.text);
            if (letters.empty() || !is_right_to_left_letter(letters.front()))
                continue;
            read.append(letters.rbegin(), letters.rend());
            ++lines;
        }
        EXPECT_EQ(read, code_points(t.shown));
        EXPECT_GE(lines, 2);
    }
}

// A title of 100 000 short lines: shown as one line's words, it is laid out
// in one pass over them and goes on over the pages, every word in order,
// within the margins and above each page's footer. (Seconds: slow.)
TEST(ReportPdfSlow, ATitleOfAHundredThousandLinesIsWrittenWhole)
{
    set_test_app_info();
    Document doc = build_example("homogeneous"_s);
    std::string title;
    for (int i = 0; i < 100000; ++i)
        title += "L" + std::to_string(i) + "\n";
    doc.title = Str(title);
    const std::vector<PdfWord> words = report_pdf_words(doc, "dam.clivo", "many-lines.pdf");
    ASSERT_FALSE(words.empty());
    expect_within_the_page(words);
    int next = 0;
    for (const PdfWord& w : words) {
        if (next < 100000 && w.text == "L" + std::to_string(next))
            ++next;
    }
    EXPECT_EQ(next, 100000);
}

}  // namespace
}  // namespace app
