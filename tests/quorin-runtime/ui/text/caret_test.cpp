// Caret stops, line ends, vertical moves and selection rectangles, on layouts
// built by hand: every character 8 wide, every line 20 high.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/text/caret.h"

namespace quorin {
namespace {

TextLine line(uint64_t start, uint64_t end, std::vector<CaretStop> stops, double width, int row)
{
    return {std::move(stops), start, end, 20.0 * row, 20.0 * (row + 1), width};
}

TextLayout layout(std::vector<TextLine> lines, uint64_t length)
{
    TextLayout l;
    l.lines = std::move(lines);
    l.text_length = length;
    l.height = l.lines.back().bottom;
    for (const TextLine& t : l.lines)
        l.width = std::max(l.width, t.width);
    return l;
}

// "ab\ncd": the line feed has its stop where "ab" ends and no width.
TextLayout ab_cd()
{
    return layout(
        {line(0, 3, {{0, 0}, {1, 8}, {2, 16}}, 16, 0), line(3, 5, {{3, 0}, {4, 8}}, 16, 1)}, 5);
}

// "é\n𝄞x": a two-byte letter, a line feed, a four-byte symbol and a letter.
TextLayout e_clef_x()
{
    return layout({line(0, 3, {{0, 0}, {2, 8}}, 8, 0), line(3, 8, {{3, 0}, {7, 8}}, 16, 1)}, 8);
}

// "abc def" wrapped after the space: the space belongs to the first line and
// counts in its width.
TextLayout abc_def_wrapped()
{
    return layout({line(0, 4, {{0, 0}, {1, 8}, {2, 16}, {3, 24}}, 32, 0),
                   line(4, 7, {{4, 0}, {5, 8}, {6, 16}}, 24, 1)},
                  7);
}

// "aébc" broken inside the word after "é": no break character ends the line.
TextLayout a_e_bc_wrapped()
{
    return layout({line(0, 3, {{0, 0}, {1, 8}}, 16, 0), line(3, 5, {{3, 0}, {4, 8}}, 16, 1)}, 5);
}

TEST(CaretQueries, StopsLineEndsAndVerticalMoves)
{
    const TextLayout a = ab_cd();
    const TextLayout e = e_clef_x();
    const TextLayout w = abc_def_wrapped();
    TextLayout empty = layout({line(0, 0, {{0, 0}}, 0, 0)}, 0);
    struct Case {
        const char* what;
        uint64_t got, want;
    };
    const Case cases[] = {
        {"next stop from the last stop is the text's length", next_caret_stop(a, 4), 5},
        {"next stop steps over the line feed's stop", next_caret_stop(a, 2), 3},
        {"next stop at the end stays at the end", next_caret_stop(a, 5), 5},
        {"previous stop at 0 is 0", prev_caret_stop(a, 0), 0},
        {"previous stop from the end", prev_caret_stop(a, 5), 4},
        {"previous stop from a line's start", prev_caret_stop(a, 3), 2},
        {"line end is before the line feed", line_end_at(a, 1), 2},
        {"line end of the last line is the text's length", line_end_at(a, 4), 5},
        {"line end from the line feed itself", line_end_at(a, 2), 2},
        {"down from b is d", vertical_caret_stop(a, 1, false), 4},
        {"up from d is b", vertical_caret_stop(a, 4, true), 1},
        {"up from the first line is 0", vertical_caret_stop(a, 2, true), 0},
        {"down from the last line is the length", vertical_caret_stop(a, 3, false), 5},
        {"down from the line feed (x 16) is the end", vertical_caret_stop(a, 2, false), 5},
        {"up from the end (x 16) is before the line feed", vertical_caret_stop(a, 5, true), 2},
        {"down from a (x 0) is c", vertical_caret_stop(a, 0, false), 3},
        {"wrapped: the line ends before the space", line_end_at(w, 1), 3},
        {"wrapped: down from the space (x 24) is the end", vertical_caret_stop(w, 3, false), 7},
        {"wrapped: up from f (x 16) is c", vertical_caret_stop(w, 6, true), 2},
        {"two-byte letter: next stop is 2", next_caret_stop(e, 0), 2},
        {"four-byte symbol: next stop skips its bytes", next_caret_stop(e, 3), 7},
        {"four-byte symbol: previous stop from x", prev_caret_stop(e, 7), 3},
        {"two-byte letter: the line ends before the line feed", line_end_at(e, 0), 2},
        {"a line broken after a two-byte letter ends after it", line_end_at(a_e_bc_wrapped(), 1),
         3},
        {"down from after é (x 8) is x", vertical_caret_stop(e, 2, false), 7},
        {"up from x (x 8) is the first line's end", vertical_caret_stop(e, 7, true), 2},
        {"empty text: next stop", next_caret_stop(empty, 0), 0},
        {"empty text: up", vertical_caret_stop(empty, 0, true), 0},
        {"empty text: line end", line_end_at(empty, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(CaretQueries, SelectionRectangles)
{
    struct Case {
        const char* what;
        TextLayout layout;
        uint64_t start, end;
        std::vector<SelectionRect> want;
    };
    const Case cases[] = {
        {"all of ab\\ncd: the first line to its width",
         ab_cd(),
         0,
         5,
         {{0, 0, 16, 20}, {0, 20, 16, 40}}},
        {"the line feed alone shows 4 wide", ab_cd(), 2, 3, {{16, 0, 20, 20}}},
        {"from b to c", ab_cd(), 1, 4, {{8, 0, 16, 20}, {0, 20, 8, 40}}},
        {"inside one line", ab_cd(), 3, 4, {{0, 20, 8, 40}}},
        {"an empty range", ab_cd(), 2, 2, {}},
        {"a reversed range", ab_cd(), 4, 1, {}},
        {"the empty end of the text covers no width", ab_cd(), 5, 6, {}},
        {"é's line feed and the four-byte symbol",
         e_clef_x(),
         2,
         7,
         {{8, 0, 12, 20}, {0, 20, 8, 40}}},
        {"wrapped: the space counts in the first line",
         abc_def_wrapped(),
         2,
         5,
         {{16, 0, 32, 20}, {0, 20, 8, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<SelectionRect> got = selection_rects(c.layout, c.start, c.end);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].left, c.want[i].left);
            EXPECT_EQ(got[i].top, c.want[i].top);
            EXPECT_EQ(got[i].right, c.want[i].right);
            EXPECT_EQ(got[i].bottom, c.want[i].bottom);
        }
    }
}

// The layouts that the text back end makes answer as the hand-built ones do.
TEST(CaretQueries, LayoutsOfTheFakeShaper)
{
    const FakeShaper shaper{.advance = 8.0, .line_height = 20.0};
    TextFormatCache cache;
    const auto lay = [&](std::string_view text, bool wrap, double max_width) {
        return fake_text_layout(shaper, cache, text, TextStyleSpec{},
                                {.colour = 0, .wrap = wrap, .max_width = max_width});
    };
    const TextLayout a = lay("ab\ncd", false, 0.0);
    EXPECT_EQ(line_end_at(a, 1), 2u);
    EXPECT_EQ(vertical_caret_stop(a, 1, false), 4u);
    EXPECT_EQ(vertical_caret_stop(a, 4, true), 1u);
    const std::vector<SelectionRect> rects = selection_rects(a, 0, 5);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].right, 16.0);

    const TextLayout w = lay("abc def", true, 40.0);
    ASSERT_EQ(w.lines.size(), 2u);
    EXPECT_EQ(line_end_at(w, 0), 3u);
    EXPECT_EQ(vertical_caret_stop(w, 6, true), 2u);
}

}  // namespace
}  // namespace quorin
