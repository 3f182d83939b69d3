// The glyphs of laid-out text as records, with the pinned fonts of
// tests/fonts.conf; the DejaVuFonts case runs with tests/fonts-dejavu.conf.
// Positions are compared within 1/64 pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quorin-runtime/ui/render/glyph_recorder.h"
#include "quorin-runtime/ui/render/pango_text.h"
#include "quorin-runtime/ui/render/text.h"

#include <pango/pango.h>

namespace quorin {
namespace {

// Tolerance for positions: 1/64 of a pixel.
constexpr double px = 1.0 / 64.0;
constexpr Rgba32 black = 0xFF000000, red = 0xFF0000FF, blue = 0xFFFF0000;

// A function-local static, built on the first call, so every layout that lay makes in this test
// program shares the one cache.
TextFormatCache& test_cache()
{
    static TextFormatCache cache;
    return cache;
}

// Lays the text out at the given size with black as the layout colour. The runs carry per-range
// size, style and colour.
Box<TextLayout> lay(std::string_view text, double size = 14.0, std::vector<TextRun> runs = {},
                    int alignment = text_align_leading)
{
    TextStyleSpec style;
    style.size = size;
    return text_layout(test_cache(), text, style,
                       {.colour = black, .runs = runs, .alignment = alignment});
}

std::vector<std::string> texts_of(const std::vector<GlyphRun>& glyphs)
{
    std::vector<std::string> v;
    for (const GlyphRun& g : glyphs)
        v.push_back(g.text);
    return v;
}

// Keeps what follows the last '/'. With no '/', rfind gives npos and npos + 1 wraps to 0, so the
// whole key is returned.
std::string file_name(const std::string& key)
{
    return key.substr(key.rfind('/') + 1);
}

// A layout with no Pango runs gives no glyph records and adds no font source.
TEST(GlyphRecorder, LayoutsPangoDidNotMakeGiveNoGlyphs)
{
    FontSet fonts;
    const TextLayout empty_line = empty_line_layout(5, 14.0, black);
    EXPECT_TRUE(record_glyph_runs(fonts, empty_line).empty());
    // A size Pango can't take also gives the empty-line layout.
    EXPECT_TRUE(record_glyph_runs(fonts, *lay("Slope", 0.0)).empty());
    // Pango's layout of no text has a line but no run.
    EXPECT_TRUE(record_glyph_runs(fonts, *lay("")).empty());
    EXPECT_TRUE(fonts.sources.empty());
}

// "Slope" at 14 and "Dam" at 20 are set in one face, so both calls reuse a single source. Its key
// is the file path, "#" and the face index, and the set's map key is that same string. Every glyph
// points at that source and keeps its own layout's size.
TEST(GlyphRecorder, LayoutsInOneFaceShareOneFontSource)
{
    FontSet fonts;
    std::vector<GlyphRun> glyphs = record_glyph_runs(fonts, *lay("Slope"));
    const std::vector<GlyphRun> more = record_glyph_runs(fonts, *lay("Dam", 20.0));
    ASSERT_EQ(glyphs.size(), 5u);
    ASSERT_EQ(more.size(), 3u);
    ASSERT_EQ(fonts.sources.size(), 1u);
    const Box<FontSource>& source = fonts.sources.begin()->second;
    EXPECT_EQ(file_name(source->key), "Inter-Regular.otf#0");
    EXPECT_EQ(fonts.sources.begin()->first, source->key);
    EXPECT_EQ(source->face_index, 0u);
    // Inter's faces are kept as they are on disk: OpenType with CFF outlines.
    EXPECT_EQ(source->file_bytes.view().substr(0, 4), "OTTO");
    glyphs.insert(glyphs.end(), more.begin(), more.end());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(glyphs[i].font.raw(), source.raw());
        EXPECT_EQ(glyphs[i].size, i < 5 ? 14.f : 20.f);
        // An unknown glyph is recorded as id 0, so a non-zero id shows that each letter was found
        // in the face.
        EXPECT_NE(glyphs[i].glyph_id, 0);
    }
    EXPECT_EQ(texts_of(glyphs), (std::vector<std::string>{"S", "l", "o", "p", "e", "D", "a", "m"}));
}

// Writes a small file for font_source, which reads bytes without looking at them.
std::string write_file(const std::string& name, const std::string& bytes)
{
    // The ofstream temporary is flushed and closed at the end of the statement, before the path is
    // returned.
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// Sources are keyed by path and face index, but bytes by the file path alone. Faces 0 and 1 of one
// file share one byte buffer, and asking for face 1 again returns the same source.
TEST(GlyphRecorder, FacesOfOneFileShareItsBytesReadOnce)
{
    FontSet fonts;
    const std::string path = write_file("glyph_recorder_face.ttc", "ttcf one");
    const Box<FontSource> first = font_source(fonts, path, 0);
    const Box<FontSource> second = font_source(fonts, path, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->key, path + "#0");
    EXPECT_EQ(second->key, path + "#1");
    EXPECT_EQ(second->face_index, 1u);
    EXPECT_EQ(first->file_bytes.view(), "ttcf one");
    EXPECT_EQ(first->file_bytes.raw(), second->file_bytes.raw());
    EXPECT_EQ(font_source(fonts, path, 1).raw(), second.raw());

    // A third face comes from the bytes already read, not from the disk.
    std::filesystem::remove(path);
    // With the file removed, face 2 can only be built from the bytes kept for face 0.
    const Box<FontSource> third = font_source(fonts, path, 2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->file_bytes.raw(), first->file_bytes.raw());

    // A file whose name merely starts with the path and "#" is another file.
    const std::string lookalike = write_file("glyph_recorder_face.ttc#9.ttf", "other");
    // This file's source key, "glyph_recorder_face.ttc#9.ttf#0", starts with the first file's path
    // and "#". It must still be read from its own file.
    const Box<FontSource> other = font_source(fonts, lookalike, 0);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->file_bytes.view(), "other");
    const std::string plain = write_file("glyph_recorder_plain.ttf", "plain");
    const std::string plain_lookalike = write_file("glyph_recorder_plain.ttf#x", "not it");
    // The lookalike is read first, so the plain file read afterwards must not be matched to the
    // lookalike's entry.
    ASSERT_TRUE(font_source(fonts, plain_lookalike, 0));
    const Box<FontSource> own = font_source(fonts, plain, 0);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->file_bytes.view(), "plain");

    // A file that can't be read gives no face and leaves the set as it was.
    const size_t count = fonts.sources.size();
    // A missing file and an empty path each give an empty Box.
    EXPECT_FALSE(font_source(fonts, path + ".missing", 0));
    EXPECT_FALSE(font_source(fonts, "", 0));
    EXPECT_EQ(fonts.sources.size(), count);
}

// One glyph of a hand-made run: id, advance, offsets (pixels) and the byte of
// the run's text where its cluster starts.
struct FakeGlyph {
    PangoGlyph glyph;
    double width, x_offset, y_offset;
    // Byte offset into the run's text. Consecutive glyphs with the same offset form one cluster.
    int cluster;
};

// One expected record, with x, y and advance in pixels.
struct Expected {
    std::string text;
    uint16_t glyph_id;
    double x, y, advance;
    Rgba32 colour;
};

// The glyphs of a hand-made run over the whole text, placed at (10, 20), with
// the layout colour black and one red range over the text's first three bytes.
std::vector<GlyphRun> record_fake_run(std::string_view text, int level,
                                      const std::vector<FakeGlyph>& fake)
{
    // The item covers the whole text from byte 0. An odd bidi level, 1 here, makes the run
    // right-to-left.
    PangoItem* item = pango_item_new();
    item->offset = 0;
    item->length = int(text.size());
    item->num_chars = int(g_utf8_strlen(text.data(), gssize(text.size())));
    item->analysis.level = guint8(level);
    PangoGlyphString* glyphs = pango_glyph_string_new();
    pango_glyph_string_set_size(glyphs, int(fake.size()));
    for (size_t i = 0; i < fake.size(); ++i) {
        PangoGlyphInfo& g = glyphs->glyphs[i];
        g.glyph = fake[i].glyph;
        // Pango keeps geometry in its own units; pango_units_from_double converts the pixel values
        // into them.
        g.geometry.width = pango_units_from_double(fake[i].width);
        g.geometry.x_offset = pango_units_from_double(fake[i].x_offset);
        g.geometry.y_offset = pango_units_from_double(fake[i].y_offset);
        // A glyph starts a cluster when its cluster byte differs from the previous glyph's.
        g.attr.is_cluster_start = i == 0 || fake[i].cluster != fake[i - 1].cluster;
        glyphs->log_clusters[i] = fake[i].cluster;
    }
    // The run lives on the stack and only borrows item and glyphs, which are freed by hand once
    // recording is done.
    PangoGlyphItem run{};
    run.item = item;
    run.glyphs = glyphs;
    TextLayout layout;
    layout.colour = black;
    layout.colour_ranges = {{0, 3, red}};
    // A source built in place with no file behind it; every record must point at it.
    const Box<FontSource> font(FontSource{"face.otf#0", Str("OTTO"), 0});
    std::vector<GlyphRun> out;
    // The run is placed at x 10, y 20 and recorded at size 12 into out.
    record_run_glyphs({&run, 10.0, 20.0, red}, text, layout, font, 12.f, out);
    pango_glyph_string_free(glyphs);
    pango_item_free(item);
    return out;
}

// x is the run's 10, plus the advances before the glyph, plus the glyph's x offset; y is 20 plus
// its y offset. So in the first case the cluster's second glyph sits at 10 + 6 - 1.5 = 14.5 and 20
// - 3 = 17, and "b" at 10 + 6 + 2 = 18. Only a glyph that carries text takes the red of the range;
// the textless one keeps the layout's black.
TEST(GlyphRecorder, ClustersGiveTheirTextToTheirFirstGlyph)
{
    struct Case {
        const char* what;
        std::string text;
        int level;
        std::vector<FakeGlyph> glyphs;
        std::vector<Expected> expected;
    };
    // A cluster's text runs from its byte to the next cluster's byte or to the end of the text, so
    // cluster 3 of "xyzfi" carries "fi". "fi" starts at byte 3, past the red range [0, 3), and
    // stays black. In the last case the empty glyph is dropped, but its advance of 3 still moves
    // the next glyph to 10 + 6 + 3 = 19.
    const Case cases[] = {
        {"a cluster of two glyphs inside the colour range: the second has no text and the "
         "layout's colour",
         "ab",
         0,
         {{5, 6.0, 0.0, 0.0, 0}, {6, 2.0, -1.5, -3.0, 0}, {7, 5.0, 0.0, 0.0, 1}},
         {{"a", 5, 10.0, 20.0, 6.0, red},
          {"", 6, 14.5, 17.0, 2.0, black},
          {"b", 7, 18.0, 20.0, 5.0, red}}},
        {"right to left: glyphs in visual order, a cluster's text on its rightmost glyph",
         "ab",
         1,
         {{7, 5.0, 0.0, 0.0, 1}, {6, 2.0, 0.0, 0.0, 0}, {5, 6.0, 0.0, 0.0, 0}},
         {{"b", 7, 10.0, 20.0, 5.0, red},
          {"", 6, 15.0, 20.0, 2.0, black},
          {"a", 5, 17.0, 20.0, 6.0, red}}},
        {"a ligature carries its cluster's text; outside the range the layout's colour",
         "xyzfi",
         0,
         {{3, 4.0, 0.0, 0.0, 0},
          {4, 4.0, 0.0, 0.0, 1},
          {8, 4.0, 0.0, 0.0, 2},
          {9, 7.0, 0.0, 0.0, 3}},
         {{"x", 3, 10.0, 20.0, 4.0, red},
          {"y", 4, 14.0, 20.0, 4.0, red},
          {"z", 8, 18.0, 20.0, 4.0, red},
          {"fi", 9, 22.0, 20.0, 7.0, black}}},
        {"an empty glyph is left out but its advance counts; an unknown one is glyph 0",
         "a\xE2\x80\x8B\xEE\x80\x80",
         0,
         {{5, 6.0, 0.0, 0.0, 0},
          {PANGO_GLYPH_EMPTY, 3.0, 0.0, 0.0, 1},
          {0xE000 | PANGO_GLYPH_UNKNOWN_FLAG, 8.0, 0.0, 0.0, 4}},
         {{"a", 5, 10.0, 20.0, 6.0, red}, {"\xEE\x80\x80", 0, 19.0, 20.0, 8.0, black}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The right-to-left case keeps the given visual order, x rising 10, 15, 17. The text of
        // cluster 0 goes on its last glyph in that order, not its first.
        const std::vector<GlyphRun> got = record_fake_run(c.text, c.level, c.glyphs);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].text, c.expected[i].text);
            EXPECT_EQ(got[i].glyph_id, c.expected[i].glyph_id);
            EXPECT_NEAR(got[i].x, c.expected[i].x, px);
            EXPECT_NEAR(got[i].y, c.expected[i].y, px);
            EXPECT_NEAR(got[i].advance, c.expected[i].advance, px);
            EXPECT_EQ(got[i].colour, c.expected[i].colour);
            EXPECT_EQ(got[i].size, 12.f);
            EXPECT_EQ(got[i].font->key, "face.otf#0");
        }
    }
}

// Style-2 runs give the colour ranges [1, 4) red and [3, 5) blue. Byte 3 lies in both and takes
// blue from the later run; bytes in neither keep the layout's black.
TEST(GlyphRecorder, ColourRangesColourTheirTextTheLaterRangeWinning)
{
    TextRun first;
    first.style = 2;
    first.start = 1;
    first.end = 4;
    first.colour = red;
    TextRun second = first;
    second.start = 3;
    second.end = 5;
    second.colour = blue;
    FontSet fonts;
    const std::vector<GlyphRun> glyphs =
        record_glyph_runs(fonts, *lay("abcdef", 14.0, {first, second}));
    ASSERT_EQ(texts_of(glyphs), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    const Rgba32 expected[] = {black, red, red, blue, blue, black};
    for (size_t i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(glyphs[i].colour, expected[i]);
    }
}

// Every glyph of "Hello" starts at its caret stop, which equals the sum of the advances before it.
// Each sits on the Pango line's baseline, and the advances add up to the line's width.
TEST(GlyphRecorder, GlyphsSitOnTheLayoutsLinesAtTheirAdvances)
{
    FontSet fonts;
    const Box<TextLayout> hello = lay("Hello");
    const std::vector<GlyphRun> glyphs = record_glyph_runs(fonts, *hello);
    ASSERT_EQ(glyphs.size(), 5u);
    const TextLine& line = hello->lines[0];
    const double baseline = pango_text(*hello)->lines[0].baseline;
    double sum = 0.0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        // Each glyph starts where the caret stands before its letter.
        EXPECT_NEAR(glyphs[i].x, line.stops[i].x, px);
        EXPECT_NEAR(glyphs[i].x, sum, px);
        EXPECT_NEAR(glyphs[i].y, baseline, px);
        sum += glyphs[i].advance;
    }
    EXPECT_NEAR(sum, line.width, px);

    // Lines keep their own baselines and alignment offsets.
    const Box<TextLayout> two = lay("Hello\nab", 14.0, {}, text_align_centre);
    const std::vector<GlyphRun> both = record_glyph_runs(fonts, *two);
    ASSERT_EQ(both.size(), 7u);
    const PangoText* back = pango_text(*two);
    // both[5] is the first glyph of the second line. Centred under the wider "Hello", it starts
    // past x 1, and its baseline lies below the first line's.
    EXPECT_NEAR(both[5].x, two->lines[1].stops[0].x, px);
    EXPECT_GT(both[5].x, 1.0);
    EXPECT_NEAR(both[5].y, back->lines[1].baseline, px);
    EXPECT_GT(both[5].y, both[0].y);
}

TEST(GlyphRecorder, RightToLeftGlyphsComeInVisualOrder)
{
    // Hebrew, which Inter lacks: DejaVu Sans sets it.
    FontSet fonts;
    // Records come in visual order, each starting where the previous one's advance ends. The
    // text's last character comes first.
    const std::vector<GlyphRun> glyphs =
        record_glyph_runs(fonts, *lay("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"));
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(texts_of(glyphs),
              (std::vector<std::string>{"\xD7\x9D", "\xD7\x95", "\xD7\x9C", "\xD7\xA9"}));
    for (size_t i = 1; i < glyphs.size(); ++i)
        EXPECT_NEAR(glyphs[i].x, glyphs[i - 1].x + glyphs[i - 1].advance, px);
    // The face found is DejaVu Sans, not Inter.
    EXPECT_EQ(file_name(glyphs[0].font->key), "DejaVuSans.ttf#0");
}

// Run under fonts-dejavu.conf, where "fi" shapes to a single glyph that carries both letters as
// its text.
TEST(DejaVuFonts, AFiLigatureIsOneGlyphWithBothLetters)
{
    FontSet fonts;
    const std::vector<GlyphRun> glyphs = record_glyph_runs(fonts, *lay("fi"));
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].text, "fi");
    EXPECT_EQ(file_name(glyphs[0].font->key), "DejaVuSans.ttf#0");
    // The file's first four bytes differ from the "OTTO" of Inter's files.
    EXPECT_EQ(glyphs[0].font->file_bytes.view().substr(0, 4), std::string_view("\0\1\0\0", 4));
}

}  // namespace
}  // namespace quorin
