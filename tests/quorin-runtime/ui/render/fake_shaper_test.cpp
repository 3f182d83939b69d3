// The fake shaper: exactly the advances and line heights a test asks for, lines
// broken at line feeds and (when wrapping) at spaces.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/pango_text.h"
#include "quorin-runtime/ui/render/text.h"

namespace quorin {
namespace {

// One expected line: its byte range, its caret stops as (byte index, x), its width, and its top
// and bottom y.
struct Expected {
    uint64_t start, end;
    std::vector<CaretStop> stops;
    double width;
    double top, bottom;
};

// One layout to make. Designated initialisers leave the defaults in place: size 14, no runs,
// default spacing, no wrapping and leading alignment.
struct Case {
    const char* what;
    FakeShaper shaper;
    std::string text;
    double size = 14.0;
    std::vector<TextRun> runs{};
    int spacing_mode = line_spacing_default;
    double spacing = 0.0;
    bool wrap = false;
    double max_width = 0.0;
    int alignment = text_align_leading;
    std::vector<Expected> lines;
    double width;  // of the layout
};

// Compares the layout line by line, then as a whole. Its height must equal the last line's bottom,
// and text_length must equal the text's byte count. The ASSERTs on the counts end a case before
// either loop can index past the shorter vector.
void expect_layout(const Case& c, const TextLayout& l)
{
    ASSERT_EQ(l.lines.size(), c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) {
        SCOPED_TRACE(i);
        const TextLine& got = l.lines[i];
        const Expected& want = c.lines[i];
        EXPECT_EQ(got.start, want.start);
        EXPECT_EQ(got.end, want.end);
        ASSERT_EQ(got.stops.size(), want.stops.size());
        for (size_t k = 0; k < want.stops.size(); ++k) {
            EXPECT_EQ(got.stops[k].index, want.stops[k].index);
            EXPECT_DOUBLE_EQ(got.stops[k].x, want.stops[k].x);
        }
        EXPECT_DOUBLE_EQ(got.width, want.width);
        EXPECT_DOUBLE_EQ(got.top, want.top);
        EXPECT_DOUBLE_EQ(got.bottom, want.bottom);
    }
    EXPECT_DOUBLE_EQ(l.width, c.width);
    // c.lines.back() needs at least one expected line. Every case has one, the empty text
    // included.
    EXPECT_DOUBLE_EQ(l.height, c.lines.back().bottom);
    EXPECT_EQ(l.text_length, c.text.size());
}

TEST(FakeShaper, GivesExactlyTheAdvancesAndLineHeightsItIsTold)
{
    // Advance 8 and line height 20 hold unless a spacing mode overrides the height. Proportional
    // 1.45 gives 1.45 × 14 = 20.3 per line, and absolute 30 gives 30.
    const FakeShaper eight_by_20{8.0, 20.0};
    const Case cases[] = {
        {.what = "advance 8, lines 20",
         .shaper = eight_by_20,
         .text = "abc",
         .lines = {{0, 3, {{0, 0}, {1, 8}, {2, 16}}, 24, 0, 20}},
         .width = 24},
        {.what = "half the size by default: 7 at 14, lines 1.2 x 14",
         .shaper = {},
         .text = "ab",
         .lines = {{0, 2, {{0, 0}, {1, 7}}, 14, 0, 16.8}},
         .width = 14},
        {.what = "a run's size sets its characters' advances",
         .shaper = {},
         .text = "abc",
         .runs = {{.size = 20, .start = 1, .end = 2}},
         .lines = {{0, 3, {{0, 0}, {1, 7}, {2, 17}}, 24, 0, 16.8}},
         .width = 24},
        {.what = "a colour-only run changes no advance",
         .shaper = {},
         .text = "ab",
         .runs = {{.size = 20, .style = 2, .start = 0, .end = 2}},
         .lines = {{0, 2, {{0, 0}, {1, 7}}, 14, 0, 16.8}},
         .width = 14},
        {.what = "one stop per character",
         .shaper = eight_by_20,
         .text = "\u00e9\U0001D11Ex",
         .lines = {{0, 7, {{0, 0}, {2, 8}, {6, 16}}, 24, 0, 20}},
         .width = 24},
        {.what = "ab LF cd unwrapped: two lines, the first two advances wide",
         .shaper = eight_by_20,
         .text = "ab\ncd",
         .lines = {{0, 3, {{0, 0}, {1, 8}, {2, 16}}, 16, 0, 20},
                   {3, 5, {{3, 0}, {4, 8}}, 16, 20, 40}},
         .width = 16},
        {.what = "a trailing line feed opens an empty line",
         .shaper = eight_by_20,
         .text = "ab\n",
         .lines = {{0, 3, {{0, 0}, {1, 8}, {2, 16}}, 16, 0, 20}, {3, 3, {{3, 0}}, 0, 20, 40}},
         .width = 16},
        {.what = "the empty text",
         .shaper = eight_by_20,
         .text = "",
         .lines = {{0, 0, {{0, 0}}, 0, 0, 20}},
         .width = 0},
        {.what = "proportional spacing: 1.45 x 14",
         .shaper = eight_by_20,
         .text = "a\nb",
         .spacing_mode = line_spacing_proportional,
         .spacing = 1.45,
         .lines = {{0, 2, {{0, 0}, {1, 8}}, 8, 0, 14 * 1.45},
                   {2, 3, {{2, 0}}, 8, 14 * 1.45, 2 * (14 * 1.45)}},
         .width = 8},
        {.what = "absolute spacing",
         .shaper = eight_by_20,
         .text = "a",
         .spacing_mode = line_spacing_absolute,
         .spacing = 30,
         .lines = {{0, 1, {{0, 0}}, 8, 0, 30}},
         .width = 8},
        {.what = "trailing spaces count in the line only",
         .shaper = eight_by_20,
         .text = "ab  ",
         .lines = {{0, 4, {{0, 0}, {1, 8}, {2, 16}, {3, 24}}, 32, 0, 20}},
         .width = 16},
        {.what = "spaces don't break unwrapped text",
         .shaper = eight_by_20,
         .text = "abc def",
         .max_width = 10,
         .lines =
             {{0, 7, {{0, 0}, {1, 8}, {2, 16}, {3, 24}, {4, 32}, {5, 40}, {6, 48}}, 56, 0, 20}},
         .width = 56},
        {.what = "wrapped just after the space",
         .shaper = eight_by_20,
         .text = "abc def",
         .wrap = true,
         .max_width = 32,
         .lines = {{0, 4, {{0, 0}, {1, 8}, {2, 16}, {3, 24}}, 32, 0, 20},
                   {4, 7, {{4, 0}, {5, 8}, {6, 16}}, 24, 20, 40}},
         .width = 24},
        {.what = "within max width + 0.5",
         .shaper = eight_by_20,
         .text = "ab cd",
         .wrap = true,
         .max_width = 39.5,
         .lines = {{0, 5, {{0, 0}, {1, 8}, {2, 16}, {3, 24}, {4, 32}}, 40, 0, 20}},
         .width = 40},
        {.what = "a word wider than the line stays whole",
         .shaper = eight_by_20,
         .text = "abcdef g",
         .wrap = true,
         .max_width = 20,
         .lines = {{0, 7, {{0, 0}, {1, 8}, {2, 16}, {3, 24}, {4, 32}, {5, 40}, {6, 48}}, 56, 0, 20},
                   {7, 8, {{7, 0}}, 8, 20, 40}},
         .width = 48},
        {.what = "centred: the shorter line moves by half the difference",
         .shaper = eight_by_20,
         .text = "a\nabc",
         .alignment = text_align_centre,
         .lines = {{0, 2, {{0, 8}, {1, 16}}, 16, 0, 20},
                   {2, 5, {{2, 0}, {3, 8}, {4, 16}}, 24, 20, 40}},
         .width = 24},
        {.what = "trailing alignment",
         .shaper = eight_by_20,
         .text = "a\nabc",
         .alignment = text_align_trailing,
         .lines = {{0, 2, {{0, 16}, {1, 24}}, 24, 0, 20},
                   {2, 5, {{2, 0}, {3, 8}, {4, 16}}, 24, 20, 40}},
         .width = 24},
        {.what = "a single centred line stays",
         .shaper = eight_by_20,
         .text = "ab",
         .alignment = text_align_centre,
         .lines = {{0, 2, {{0, 0}, {1, 8}}, 16, 0, 20}},
         .width = 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Installs c.shaper for this iteration only, so text_layout shapes with it rather than
        // Pango.
        FakeShaperScope fake{c.shaper};
        // A fresh cache per case lets the formats count show that this one layout recorded exactly
        // one format.
        TextFormatCache cache;
        const Box<TextLayout> l = text_layout(cache, c.text, {c.size, 400, 0, 0},
                                              {.colour = 0xFF000000,
                                               .runs = c.runs,
                                               .line_spacing_mode = c.spacing_mode,
                                               .line_spacing = c.spacing,
                                               .wrap = c.wrap,
                                               .max_width = c.max_width,
                                               .alignment = c.alignment});
        expect_layout(c, *l);
        // A fake layout holds no Pango text.
        EXPECT_EQ(pango_text(*l), nullptr) << "nothing for a renderer to draw";
        EXPECT_EQ(layout_text(*l), c.text) << "the text is kept";
        EXPECT_EQ(cache.formats.size(), 1u) << "the format's key is recorded";
    }
}

// Scopes nest: the inner shaper hides the outer one until the inner scope ends, then the outer one
// shows again, and after both are gone nothing is installed. Installation holds for the installing
// thread only.
TEST(FakeShaper, IsInstalledPerThreadAndForOneScope)
{
    EXPECT_EQ(installed_fake_shaper(), nullptr);
    {
        FakeShaperScope outer{{5.0, 10.0}};
        {
            FakeShaperScope inner{{6.0, 12.0}};
            EXPECT_EQ(installed_fake_shaper()->advance, 6.0);
        }
        ASSERT_NE(installed_fake_shaper(), nullptr);
        EXPECT_EQ(installed_fake_shaper()->advance, 5.0);
        // It starts non-null, so the check after the join passes only if the other thread's lookup
        // wrote nullptr.
        const FakeShaper* elsewhere = &*installed_fake_shaper();
        std::thread([&] { elsewhere = installed_fake_shaper(); }).join();
        EXPECT_EQ(elsewhere, nullptr) << "another thread lays out with Pango";
    }
    EXPECT_EQ(installed_fake_shaper(), nullptr);

    TextFormatCache cache;
    // Called directly with an empty shaper and size 0.0, fake_text_layout still returns one line,
    // and its height is 0.
    const TextLayout bad = fake_text_layout({}, cache, "ab", {0.0}, {.colour = 0});
    EXPECT_EQ(bad.lines.size(), 1u) << "a bad size gives the empty-line layout here too";
    EXPECT_EQ(bad.height, 0.0);
}

}  // namespace
}  // namespace quorin
