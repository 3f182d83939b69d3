// Text laid out by Pango with the pinned fonts of tests/fonts.conf: lines, caret
// stops and widths, and each place where Pango 1.50 differs from what the layout
// promises. Widths are compared within 1/64 pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "quorin-runtime/ui/render/pango_text.h"
#include "quorin-runtime/ui/render/text.h"
#include "tests/quorin-runtime/ui/repeated_text.h"

#include <pango/pangocairo.h>

namespace quorin {
namespace {

// Pango measures in units of 1/PANGO_SCALE, that is 1/1024 pixel, so this tolerance allows up to
// 16 Pango units of rounding.
constexpr double px = 1.0 / 64.0;

// Each test names only the fields it changes; the defaults are one unwrapped, leading-aligned line
// at 14 pixels with default spacing and no runs.
struct Options {
    double size = 14.0;
    bool wrap = false;
    // Without wrap the width is not applied at all; WithoutWrappingOnlyLineBreaksEndLines shows a
    // 20-pixel width leaving a long sentence on one line.
    double max_width = 0.0;
    int alignment = text_align_leading;
    int spacing_mode = line_spacing_default;
    double spacing = 0.0;
    std::vector<TextRun> runs{};
    TextStyleSpec style{};
};

// A single static cache serves every call in this file, so a style's format is made once and
// reused; TextFormats builds its own cache so it can count formats.
TextFormatCache& test_cache()
{
    static TextFormatCache cache;
    return cache;
}

Box<TextLayout> lay(std::string_view text, const Options& o = {})
{
    // The size from Options always replaces the one in Options::style.
    TextStyleSpec style = o.style;
    style.size = o.size;
    return text_layout(test_cache(), text, style,
                       {.colour = 0xFF000000,
                        .runs = o.runs,
                        .line_spacing_mode = o.spacing_mode,
                        .line_spacing = o.spacing,
                        .wrap = o.wrap,
                        .max_width = o.max_width,
                        .alignment = o.alignment});
}

// The width of a text on one line, trailing white space included.
double width_of(std::string_view text)
{
    return lay(text)->lines[0].width;
}

// Keeps only the byte indices, so the cases can compare where stops fall in the text without
// depending on font advances.
std::vector<uint64_t> stop_indices(const TextLine& line)
{
    std::vector<uint64_t> v;
    for (const CaretStop& s : line.stops)
        v.push_back(s.index);
    return v;
}

// Empty text still gets a real Pango layout, with one stop and zero widths but the font's full
// line height; this is unlike the layout made for a bad size.
TEST(PangoText, EmptyTextIsOneLineWithOneStopAtZero)
{
    const Box<TextLayout> l = lay("");
    ASSERT_EQ(l->lines.size(), 1u);
    const TextLine& line = l->lines[0];
    ASSERT_EQ(line.stops.size(), 1u);
    EXPECT_EQ(line.stops[0].index, 0u);
    EXPECT_EQ(line.stops[0].x, 0.0);
    EXPECT_EQ(line.width, 0.0);
    EXPECT_EQ(l->width, 0.0);
    EXPECT_EQ(line.start, 0u);
    EXPECT_EQ(line.end, 0u);
    EXPECT_GT(l->height, 14.0) << "the font's own line height";
    EXPECT_NE(pango_text(*l), nullptr);
}

TEST(PangoText, ACaretStopBeforeEachCharacterOnly)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<uint64_t> stops;
    };
    // Stops are byte indices of grapheme starts, with none at the end of the text. For "mixed": a
    // at 0, é at 1 (two bytes), the space at 3, U+1D11E at 4 (four bytes), b at 8, which gives {0,
    // 1, 3, 4, 8}.
    const Case cases[] = {
        {"e acute, two bytes", "\u00e9", {0}},
        {"U+1D11E, four bytes", "\U0001D11E", {0}},
        {"e and a combining acute: one grapheme", "e\u0301", {0}},
        {"mixed", "a\u00e9 \U0001D11Eb", {0, 1, 3, 4, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Box<TextLayout> l = lay(c.text);
        ASSERT_EQ(l->lines.size(), 1u);
        EXPECT_EQ(stop_indices(l->lines[0]), c.stops);
        EXPECT_EQ(l->lines[0].end, c.text.size());
        EXPECT_EQ(l->text_length, c.text.size());
    }
}

// Every stop, including those inside the Hebrew word and after the combining mark, must agree with
// Pango's own position for its index, converted from Pango units.
TEST(PangoText, StopsStandWherePangoPutsEachCharacter)
{
    // Latin with a ligature candidate, a combining mark and a right-to-left word.
    const std::string text = "Ab fi, \u00e9 W\u0301x \u05e9\u05dc\u05d5\u05dd 12  ";
    const Box<TextLayout> l = lay(text);
    const PangoText* back = pango_text(*l);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(l->lines.size(), 1u);
    for (const CaretStop& s : l->lines[0].stops) {
        SCOPED_TRACE(s.index);
        PangoRectangle pos;
        pango_layout_index_to_pos(back->layout, int(s.index), &pos);
        EXPECT_NEAR(s.x, double(pos.x) / PANGO_SCALE, px);
    }
    PangoRectangle logical;
    pango_layout_get_extents(back->layout, nullptr, &logical);
    EXPECT_NEAR(l->lines[0].width, double(logical.width) / PANGO_SCALE, px);
}

// A break's bytes belong to the line it ends. With "\r\n", n = 2: the first line ends at 4 and has
// stops {0, 1, 2}, and the second starts at 4 with stops {4, 5}.
TEST(PangoText, ALineBreakEndsItsLineWithAStopOfItsOwn)
{
    const double ab = width_of("ab");
    for (const std::string& brk : std::vector<std::string>{"\n", "\r\n", "\u2028", "\u2029"}) {
        SCOPED_TRACE(testing::PrintToString(brk));
        const uint64_t n = brk.size();
        const Box<TextLayout> l = lay("ab" + brk + "cd");
        ASSERT_EQ(l->lines.size(), 2u);
        const TextLine& first = l->lines[0];
        const TextLine& second = l->lines[1];
        EXPECT_EQ(first.start, 0u);
        EXPECT_EQ(first.end, 2 + n);
        EXPECT_EQ(stop_indices(first), (std::vector<uint64_t>{0, 1, 2}));
        EXPECT_NEAR(first.stops[2].x, ab, px) << "the break's stop is where the text ends";
        EXPECT_NEAR(first.width, ab, px) << "the break counts in no width";
        EXPECT_EQ(second.start, 2 + n);
        EXPECT_EQ(second.end, 4 + n);
        EXPECT_EQ(stop_indices(second), (std::vector<uint64_t>{2 + n, 3 + n}));
        EXPECT_EQ(second.stops[0].x, 0.0);
        EXPECT_NEAR(l->width, std::max(ab, width_of("cd")), px);
    }

    // A break at the very end opens an empty line. It starts and ends after the break, has one
    // stop at x = 0, and sits directly under the line before.
    const Box<TextLayout> trailing = lay("ab\n");
    ASSERT_EQ(trailing->lines.size(), 2u);
    const TextLine& empty = trailing->lines[1];
    EXPECT_EQ(empty.start, 3u);
    EXPECT_EQ(empty.end, 3u);
    ASSERT_EQ(empty.stops.size(), 1u);
    EXPECT_EQ(empty.stops[0].index, 3u);
    EXPECT_EQ(empty.stops[0].x, 0.0);
    EXPECT_EQ(empty.width, 0.0);
    EXPECT_EQ(empty.top, trailing->lines[0].bottom);
}

// A line's width includes its trailing spaces, matching Pango's logical extent, while the layout's
// width is the widest line without them; here the two differ by more than a pixel.
TEST(PangoText, LinesCountTrailingWhiteSpaceAndTheLayoutLeavesItOut)
{
    const Box<TextLayout> one = lay("abc  ");
    PangoRectangle logical;  // Pango's own width counts the spaces
    pango_layout_get_extents(pango_text(*one)->layout, nullptr, &logical);
    EXPECT_NEAR(one->lines[0].width, double(logical.width) / PANGO_SCALE, px);
    EXPECT_NEAR(one->width, width_of("abc"), px);
    EXPECT_GT(one->lines[0].width, one->width + 1.0);

    // In a layout with several lines, only the trimmed widths set the layout's width, while the
    // first line still reports its spaces.
    const Box<TextLayout> two = lay("ab  \ncd");
    EXPECT_NEAR(two->lines[0].width, width_of("ab  "), px);
    EXPECT_NEAR(two->width, std::max(width_of("ab"), width_of("cd")), px);
}

// A width of exactly "abc " fits that text, so the break comes after the space rather than before
// it.
TEST(PangoText, TheSpaceAtAWrapPointKeepsItsAdvance)
{
    // Room for "abc " but not for "abc d": the line breaks just after the space.
    const Box<TextLayout> l = lay("abc def", {.wrap = true, .max_width = width_of("abc ")});
    ASSERT_EQ(l->lines.size(), 2u);
    EXPECT_EQ(l->lines[0].start, 0u);
    // The space's byte ends the first line, but that line has no stop at 4: the next line's first
    // stop is at 4.
    EXPECT_EQ(l->lines[0].end, 4u);
    EXPECT_EQ(stop_indices(l->lines[0]), (std::vector<uint64_t>{0, 1, 2, 3}));
    EXPECT_NEAR(l->lines[0].width, width_of("abc "), px);
    EXPECT_EQ(l->lines[1].start, 4u);
    EXPECT_EQ(l->lines[1].end, 7u);
    EXPECT_EQ(stop_indices(l->lines[1]), (std::vector<uint64_t>{4, 5, 6}));
    EXPECT_NEAR(l->width, std::max(width_of("abc"), width_of("def")), px);
}

// Each line is exactly as wide as its own bytes laid out alone, so no hyphen glyph was added at a
// cut. The half pixel over 30 allows for the last cluster's rounding.
TEST(PangoText, AWordBrokenForLackOfRoomGetsNoHyphen)
{
    const std::string text = "abcdefghijkl";
    const Box<TextLayout> l = lay(text, {.wrap = true, .max_width = 30.0});
    ASSERT_GT(l->lines.size(), 2u);
    for (const TextLine& line : l->lines) {
        SCOPED_TRACE(line.start);
        EXPECT_NEAR(line.width, width_of(text.substr(line.start, line.end - line.start)), px);
        EXPECT_LE(line.width, 30.5);
    }
}

// The Pango items of a layout, each as (first byte, length in characters).
std::vector<std::pair<int, int>> pango_items(const TextLayout& l)
{
    // Items are gathered over all lines: the offset in bytes and the length in characters.
    std::vector<std::pair<int, int>> items;
    for (const PangoTextLine& line : pango_text(l)->lines)
        for (GSList* r = line.line->runs; r; r = r->next) {
            const PangoItem* item = static_cast<PangoGlyphItem*>(r->data)->item;
            items.emplace_back(item->offset, item->num_chars);
        }
    return items;
}

// A name of thousands of letters with no break opportunity is broken between
// clusters, each line as full as it goes. Pango shapes what is left of an item
// again at every cut, so the word reaches it in short items: the cuts together
// cost about one pass over the word however long it is (bench/text_bench has
// the times). A word of ordinary length reaches Pango whole.
TEST(PangoText, ALongWordIsBrokenBetweenClustersInOnePass)
{
    using testing_support::repeated_text;
    const std::string word = repeated_text("Clayeysiltwithgravel", 3000);
    // Right-to-left words go through the same pieces; their letters are two
    // bytes each.
    struct Word {
        const char* what;
        std::string text;
        size_t letter;  // bytes
    };
    const Word words[] = {
        {"Latin", word, 1},
        {"Hebrew", repeated_text("\u05d7\u05e8\u05e1\u05d9\u05dc\u05d8", 6000), 2},
        {"Arabic", repeated_text("\u0637\u064a\u0646\u0645\u0633\u0644\u0628\u0631", 6000), 2},
    };
    // The fixed width every line of the long words must keep within, give or take half a pixel.
    const double room = 94.0;
    for (const Word& w : words) {
        SCOPED_TRACE(w.what);
        const Box<TextLayout> l = lay(w.text, {.size = 12.0, .wrap = true, .max_width = room});
        ASSERT_GT(l->lines.size(), 100u);
        // Together with the end-to-start check below, this shows the lines cover every byte once,
        // with no gaps and no overlaps.
        EXPECT_EQ(l->lines.front().start, 0u);
        EXPECT_EQ(l->lines.back().end, w.text.size());
        for (size_t i = 0; i < l->lines.size(); ++i) {
            const TextLine& line = l->lines[i];
            SCOPED_TRACE(line.start);
            EXPECT_LE(line.width, room + 0.5);
            if (i + 1 == l->lines.size())
                break;
            EXPECT_EQ(line.end, l->lines[i + 1].start);
            // One more letter would not have fitted (within the kerning, or
            // the joining of letters, that a piece's edge leaves out).
            const std::string fuller = w.text.substr(line.start, line.end - line.start + w.letter);
            EXPECT_GT(lay(fuller, {.size = 12.0})->width, room + 0.5 - 1.0);
        }

        // In lines of some 150 letters, Pango's runs show the items: none
        // longer than a piece of 32 characters and the grapheme that ends it.
        const Box<TextLayout> wide = lay(w.text, {.size = 12.0, .wrap = true, .max_width = 1000.0});
        ASSERT_GT(wide->lines.size(), 10u);
        ASSERT_GT(wide->lines[0].end, 100u);
        for (const auto& [offset, chars] : pango_items(*wide))
            EXPECT_LE(chars, 40) << "the item at " << offset;
    }

    // A letter and its accent are never split between items or lines.
    std::string accented;
    for (int i = 0; i < 400; ++i)
        accented += "e\u0301";
    for (const double width : {room, 1000.0}) {
        const Box<TextLayout> a = lay(accented, {.size = 12.0, .wrap = true, .max_width = width});
        ASSERT_GT(a->lines.size(), 2u);
        for (const TextLine& line : a->lines)
            EXPECT_EQ(line.start % 3, 0u) << line.start;
        for (const auto& [offset, chars] : pango_items(*a))
            EXPECT_EQ(offset % 3, 0) << offset;
    }

    // 200 letters: one item, cut only by the lines.
    const std::string name = word.substr(0, 200);
    const Box<TextLayout> n = lay(name, {.size = 12.0, .wrap = true, .max_width = room});
    EXPECT_EQ(pango_items(*n).size(), n->lines.size());
}

// The stops along the text: on a line that runs left to right they are the
// stops themselves; in right-to-left text, and across the places where a word
// changes direction, they rise with the index all the same, each step the
// advance of the cluster it passes, so a piece of the line measures what it
// is wide laid out alone (within the kerning at its ends). A line break's stop
// ends its line's text, at its width.
TEST(PangoText, StopsAlongTheTextRiseWhicheverWayItRuns)
{
    const std::string latin = "Clay with gravel";
    const Box<TextLayout> l = lay(latin);
    std::vector<TextOrderStop> along;
    text_order_stops(*l, along);
    ASSERT_EQ(along.size(), l->lines[0].stops.size());
    for (size_t k = 0; k < along.size(); ++k) {
        EXPECT_EQ(along[k].index, l->lines[0].stops[k].index);
        EXPECT_EQ(along[k].x, l->lines[0].stops[k].x);
        EXPECT_EQ(along[k].line, 0u);
    }

    const std::string hebrew = "\u05d7\u05e8\u05e1\u05d9\u05dc";
    // Latin, then Hebrew holding digits, more Hebrew, Latin again, and a closing break, so the
    // direction changes several times and the last stop belongs to the break.
    const std::string mixed = "clay\u05d7\u05e8\u05e112\u05d9\u05dc\u05d8abc\n";
    for (const std::string& text : {hebrew, mixed}) {
        SCOPED_TRACE(text);
        const Box<TextLayout> t = lay(text);
        text_order_stops(*t, along);
        const std::vector<CaretStop>& stops = t->lines[0].stops;
        std::vector<TextOrderStop> first_line;
        for (const TextOrderStop& a : along)
            if (a.line == 0)
                first_line.push_back(a);
        ASSERT_EQ(first_line.size(), stops.size());
        EXPECT_EQ(first_line[0].x, 0.0);
        for (size_t k = 0; k < first_line.size(); ++k) {
            EXPECT_EQ(first_line[k].index, stops[k].index);
            if (k == 0)
                continue;
            const uint64_t from = first_line[k - 1].index, to = first_line[k].index;
            // Stops in text order rise even inside right-to-left runs, and each step matches the
            // advance of the substring it crosses, to within half a pixel.
            EXPECT_GT(first_line[k].x, first_line[k - 1].x);
            EXPECT_NEAR(first_line[k].x - first_line[k - 1].x,
                        width_of(text.substr(from, to - from)), 0.5)
                << from;
        }
        // On screen the Hebrew runs right to left, so the line's last stop lies to the left of its
        // first.
        if (text == hebrew) {
            EXPECT_LT(stops.back().x, stops.front().x);
        } else {
            // The line break's stop, last, ends the line's text.
            EXPECT_NEAR(first_line.back().x, t->lines[0].width, px);
            EXPECT_NEAR(first_line.back().x - first_line[1].x,
                        width_of(text.substr(first_line[1].index,
                                             first_line.back().index - first_line[1].index)),
                        0.5);
        }
    }
}

// With wrapping off, a 20-pixel width is ignored and only explicit breaks end lines; with wrapping
// on, the same text fills several lines.
TEST(PangoText, WithoutWrappingOnlyLineBreaksEndLines)
{
    const std::string text = "a sentence far longer than the width it is given";
    EXPECT_EQ(lay(text, {.max_width = 20.0})->lines.size(), 1u);
    EXPECT_GT(lay(text, {.wrap = true, .max_width = 100.0})->lines.size(), 3u);
}

TEST(PangoText, LineSpacingSetsEveryLinesHeight)
{
    struct Case {
        const char* what;
        int mode;
        double value;
        double height;
    };
    // Proportional spacing multiplies the size: 1.45 × 14 = 20.3 pixels per line. Absolute spacing
    // gives the height directly.
    const Case cases[] = {
        {"proportional 1.45 at 14", line_spacing_proportional, 1.45, 20.3},
        {"absolute 30", line_spacing_absolute, 30.0, 30.0},
    };
    const Box<TextLayout> plain = lay("ab");
    // The default line height h1 and baseline b1, measured from a one-line layout, are what the
    // extra spacing is added to.
    const double h1 = plain->lines[0].bottom;
    const double b1 = pango_text(*plain)->lines[0].baseline;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Box<TextLayout> l = lay("ab\ncd\n", {.spacing_mode = c.mode, .spacing = c.value});
        ASSERT_EQ(l->lines.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            // Lines stack with no gap, line i starting at i × height, and the tolerance is one
            // Pango unit.
            EXPECT_NEAR(l->lines[i].top, double(i) * c.height, 1.0 / 1024);
            EXPECT_NEAR(l->lines[i].bottom - l->lines[i].top, c.height, 1.0 / 1024);
            // The extra height goes half above, half below: b1 + (h - h1) / 2.
            EXPECT_NEAR(pango_text(*l)->lines[i].baseline - l->lines[i].top,
                        b1 + (c.height - h1) / 2, 1.0 / 512);
        }
        EXPECT_NEAR(l->height, 3 * c.height, 1.0 / 1024);
    }
    // A negative absolute spacing is ignored, so the height stays the font's default.
    EXPECT_EQ(lay("ab", {.spacing_mode = line_spacing_absolute, .spacing = -4.0})->height, h1)
        << "a height that is not above 0 leaves the default spacing";
}

// Alignment works within the widest line, not within max_width, so a layout of one line never
// moves.
TEST(PangoText, AlignmentMovesLinesWithinTheTextsOwnWidth)
{
    const Box<TextLayout> leading = lay("abc");
    const Box<TextLayout> centred = lay("abc", {.alignment = text_align_centre});
    EXPECT_EQ(centred->lines[0].stops[1].x, leading->lines[0].stops[1].x)
        << "a single line does not move";
    EXPECT_EQ(centred->lines[0].width, leading->lines[0].width);
    EXPECT_EQ(pango_text(*centred)->lines[0].x, 0.0);

    const double a = width_of("a"), abcd = width_of("abcd");
    for (const int alignment : {text_align_centre, text_align_trailing}) {
        SCOPED_TRACE(alignment);
        // Centred lines shift by half the difference and trailing lines by all of it. For example,
        // a = 8 and abcd = 32 give shifts of 12 and 24.
        const double shift = (abcd - a) * (alignment == text_align_centre ? 0.5 : 1.0);
        const Box<TextLayout> l = lay("a\nabcd", {.alignment = alignment});
        ASSERT_EQ(l->lines.size(), 2u);
        EXPECT_NEAR(l->width, abcd, px);
        EXPECT_NEAR(l->lines[0].stops[0].x, shift, px);
        EXPECT_NEAR(l->lines[0].stops[1].x, shift + a, px) << "the line break's stop moves too";
        // A shifted line's width is measured from the layout's left edge, so it includes the
        // shift.
        EXPECT_NEAR(l->lines[0].width, shift + a, px);
        EXPECT_NEAR(pango_text(*l)->lines[0].x, shift, px);
        EXPECT_EQ(l->lines[1].stops[0].x, 0.0);
        EXPECT_EQ(pango_text(*l)->lines[1].x, 0.0);
    }
}

// Ranges are in bytes, with the euro sign at bytes 3 to 5. A range ending inside a character
// reaches to that character's end, so 3 to 4 becomes 3 to 6. A range wholly inside one character,
// an empty range, and a run without a colour all add nothing.
TEST(PangoText, ColourRangesAreBytesAndSplitPangosRuns)
{
    // "abc€de": the euro sign is bytes 3 to 5.
    const std::string text = "abc\u20acde";
    const std::vector<TextRun> runs = {
        {.style = 2, .start = 1, .end = 3, .colour = 0xFF0000FF},
        {.style = 2, .start = 3, .end = 4, .colour = 0xFFFF0000},  // ends inside the euro sign
        {.style = 2, .start = 4, .end = 5, .colour = 0xFF00FF00},  // wholly inside: empty
        {.style = 2, .start = 7, .end = 7, .colour = 0xFF00FF00},  // empty
        {.style = 2, .start = 6, .end = 99},                       // no colour
    };
    const Box<TextLayout> l = lay(text, {.runs = runs});
    ASSERT_EQ(l->colour_ranges.size(), 2u);
    EXPECT_EQ(l->colour_ranges[0].start, 1u);
    EXPECT_EQ(l->colour_ranges[0].length, 2u);
    EXPECT_EQ(l->colour_ranges[0].colour, 0xFF0000FFu);
    EXPECT_EQ(l->colour_ranges[1].start, 3u);
    EXPECT_EQ(l->colour_ranges[1].length, 3u);

    std::vector<int> run_starts;
    for (GSList* r = pango_text(*l)->lines[0].line->runs; r; r = r->next)
        run_starts.push_back(static_cast<PangoGlyphItem*>(r->data)->item->offset);
    // Ranges that merely touch, at 1 to 3 and 3 to 6, still split Pango's runs at each boundary.
    EXPECT_EQ(run_starts, (std::vector<int>{0, 1, 3, 6})) << "touching ranges split too";
    EXPECT_NEAR(l->lines[0].width, width_of(text), px) << "only the colours split";
}

TEST(PangoText, RunsSetTheFontOfTheirBytes)
{
    const double plain = width_of("abc");
    // Bolding a single byte already widens the text, so runs change fonts for their own bytes
    // only.
    EXPECT_GT(lay("abc", {.runs = {{.weight = 700, .start = 1, .end = 2}}})->width, plain + 0.1);
    EXPECT_GT(lay("abc", {.runs = {{.size = 28, .start = 0, .end = 3}}})->width, 1.9 * plain);
    // A run with style 2 sets only colour; its size of 28 is ignored, so the width stays plain.
    EXPECT_NEAR(lay("abc", {.runs = {{.size = 28, .style = 2, .start = 0, .end = 3}}})->width,
                plain, px)
        << "style 2 only colours";
    // A later run sets the same bytes over an earlier one.
    EXPECT_NEAR(
        lay("abc", {.runs = {{.weight = 700, .start = 0, .end = 3}, {.start = 0, .end = 3}}})
            ->width,
        plain, px);

    // Under a monospace run, narrow and wide letters get equal advances.
    const Box<TextLayout> mono = lay("iii", {.runs = {{.family = 1, .start = 0, .end = 3}}});
    const Box<TextLayout> www = lay("www", {.runs = {{.family = 1, .start = 0, .end = 3}}});
    EXPECT_NEAR(mono->width, www->width, px) << "a monospace run";
    const Box<TextLayout> italic = lay("abc", {.runs = {{.style = 1, .start = 0, .end = 3}}});
    auto* run = static_cast<PangoGlyphItem*>(pango_text(*italic)->lines[0].line->runs->data);
    // pango_font_describe returns a new description, which is freed below.
    PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
    EXPECT_EQ(pango_font_description_get_style(d), PANGO_STYLE_ITALIC);
    pango_font_description_free(d);
}

TEST(PangoText, IllFormedTextKeepsEveryByteInPlace)
{
    // An invalid byte and a NUL each keep their own stop, and the widening x shows each takes up
    // space on the line.
    for (const std::string& text : {std::string("a\xff"
                                                "b"),
                                    std::string("a\0b", 3)}) {
        SCOPED_TRACE(testing::PrintToString(text));
        const Box<TextLayout> l = lay(text);
        ASSERT_EQ(l->lines.size(), 1u);
        EXPECT_EQ(stop_indices(l->lines[0]), (std::vector<uint64_t>{0, 1, 2}));
        EXPECT_EQ(l->lines[0].end, 3u);
        EXPECT_GT(l->lines[0].stops[2].x, l->lines[0].stops[1].x);
    }
}

TEST(PangoText, ASizeThatIsNoPositiveNumberGivesTheEmptyLineLayout)
{
    // NaN and infinity are rejected too, not just zero and negatives.
    for (const double size : {0.0, -3.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(size);
        const Box<TextLayout> l = lay("ab\ncd", {.size = size});
        ASSERT_EQ(l->lines.size(), 1u);
        ASSERT_EQ(l->lines[0].stops.size(), 1u);
        EXPECT_EQ(l->lines[0].stops[0].index, 0u);
        // No layout is made, yet the line still spans all 5 bytes and text_length counts them.
        EXPECT_EQ(l->lines[0].end, 5u);
        EXPECT_EQ(l->width, 0.0);
        EXPECT_EQ(pango_text(*l), nullptr);
        EXPECT_EQ(l->text_length, 5u);
    }
    // Unlike empty text, which has the font's height, a bad size gives a height of 0.
    EXPECT_EQ(lay("x", {.size = 0.0})->height, 0.0);
}

// Formats are keyed on the exact bits of the style: a size one step above 13 gets its own entry,
// and the same style repeated reuses the existing one.
TEST(TextFormats, OneFormatPerStyleComparedBitForBit)
{
    TextFormatCache cache;
    const TextStyleSpec semibold_italic{13.0, 600, 0, 1};
    text_layout(cache, "a", semibold_italic, {.colour = 0});
    text_layout(cache, "b", semibold_italic, {.colour = 0});
    ASSERT_EQ(cache.formats.size(), 1u);
    const PangoFontDescription* d = cache.formats.begin()->second.get();
    EXPECT_STREQ(pango_font_description_get_family(d), "Inter");
    EXPECT_EQ(pango_font_description_get_weight(d), PANGO_WEIGHT_SEMIBOLD);
    EXPECT_EQ(pango_font_description_get_style(d), PANGO_STYLE_ITALIC);
    // The size is given in absolute pixels, 13 × PANGO_SCALE, rather than in points.
    EXPECT_TRUE(pango_font_description_get_size_is_absolute(d)) << "pixels, not points";
    EXPECT_EQ(pango_font_description_get_size(d), 13 * PANGO_SCALE);

    text_layout(cache, "c", {std::nextafter(13.0, 14.0), 600, 0, 1}, {.colour = 0});
    text_layout(cache, "d", {13.0, 600, 1, 1}, {.colour = 0});
    EXPECT_EQ(cache.formats.size(), 3u);
    // text_format_key is the key the cache is indexed by, so it finds the monospace entry
    // directly.
    const FontDescriptionPtr& mono = cache.formats.at(text_format_key({13.0, 600, 1, 1}));
    EXPECT_STREQ(pango_font_description_get_family(mono.get()), "JetBrains Mono");
}

}  // namespace
}  // namespace quorin
