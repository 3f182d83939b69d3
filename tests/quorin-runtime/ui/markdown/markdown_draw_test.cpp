// Markdown layout: blocks stacked into ops and link areas on the fake shaper at
// 14 px (every character 0.5 x its size wide, every line 1.45 x its size high),
// 600 wide, in the light theme, so that each figure can be worked out by hand;
// the per-thread cache; and link rectangles under real Pango.
//
// Figures are compared within 1e-9: they are decimal fractions, which binary
// arithmetic reaches only to the last bit or two.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/highlight/highlight.h"
#include "quorin-runtime/ui/image/image_cache.h"
#include "quorin-runtime/ui/image/image_decode.h"
#include "quorin-runtime/ui/image/image_write.h"
#include "quorin-runtime/ui/markdown/markdown_draw.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/text/caret.h"
#include "quorin-runtime/ui/theme.h"
#include "quorin-runtime/ui/view/image_decoder.h"
#include "tests/quorin-runtime/stdlib/test_support.h"

namespace quorin {
namespace {

// The figures are sums of products like 14 x 1.45, which doubles reach only to within a few ulps,
// so exact equality would fail.
constexpr double tolerance = 1e-9;

struct Expected {
    double x, y, w, h;
};

// The colour is read when the style is built, so a call made after set_dark picks up that theme's
// text colour.
TextStyle text_style(double size = 14, float weight = 400)
{
    return TextStyle{size, weight, theme_colour(ThemeEntry::text)};
}

class MarkdownDrawTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        set_dark(false);
        // The per-thread cache starts empty in every test, so the counts in the cache tests start
        // from 0. It also means no layout is reused from an earlier test.
        markdown_layout_cache().entries.clear();
        // As the Markdown view's builtin does; set once per process.
        install_image_decoder_hook(decode_image);
    }
    // The test leaves the light theme and empty caches behind it, even when it switched to dark or
    // loaded pictures.
    void TearDown() override
    {
        markdown_layout_cache().entries.clear();
        clear_image_cache();
        set_dark(false);
    }

    Box<MarkdownLayout> lay(std::string_view text, double width = 600,
                            std::string_view base_folder = "", TextStyle style = text_style())
    {
        // Every call goes through draw_markdown with the fixture's one format cache. Equal inputs
        // can therefore come back as the very same cached layout, as the MarkdownCache tests show.
        return draw_markdown(context_, text, base_folder, width, style);
    }

    TextFormatCache context_;
    // The fake shaper is in place for the fixture's whole life, which covers every lay call in a
    // TEST_F.
    FakeShaperScope fake_{};
};

// The suites are named after the record and its cache; inside `suites` the
// name MarkdownLayout is the fixture, so the record goes by Layout there.
using Layout = MarkdownLayout;

const FakeLayoutSource& source(const MarkdownTextOp& op)
{
    // The fake shaper keeps what each layout was built from. When a layout did not come from it,
    // the check fails and an empty static record is returned so the caller can go on.
    const FakeLayoutSource* s = fake_layout_source(*op.layout);
    EXPECT_NE(s, nullptr);
    static const FakeLayoutSource none;
    return s ? *s : none;
}

std::vector<MarkdownTextOp> text_ops(const MarkdownLayout& layout)
{
    std::vector<MarkdownTextOp> ops;
    // Only text ops are kept, in draw order. This is why the tests can index ops[0], ops[1] as
    // marker and then text.
    for (const MarkdownOp& op : layout.ops) {
        if (const auto* t = std::get_if<MarkdownTextOp>(&op))
            ops.push_back(*t);
    }
    return ops;
}

std::vector<MarkdownRoundedRectOp> boxes(const MarkdownLayout& layout)
{
    std::vector<MarkdownRoundedRectOp> ops;
    for (const MarkdownOp& op : layout.ops) {
        if (const auto* b = std::get_if<MarkdownRoundedRectOp>(&op))
            ops.push_back(*b);
    }
    return ops;
}

// The text op laid out from `text`; fails the test when there is none.
MarkdownTextOp text_op(const MarkdownLayout& layout, std::string_view text)
{
    // The first text op whose source text matches exactly is returned.
    for (const MarkdownTextOp& op : text_ops(layout)) {
        if (source(op).text == text)
            return op;
    }
    ADD_FAILURE() << "no text op of \"" << text << "\"";
    return {};
}

void expect_at(const MarkdownTextOp& op, double x, double y)
{
    EXPECT_NEAR(op.x, x, tolerance) << source(op).text;
    EXPECT_NEAR(op.y, y, tolerance) << source(op).text;
}

void expect_box(const MarkdownRoundedRectOp& b, Expected e, double radius, ThemeEntry colour)
{
    EXPECT_NEAR(b.x, e.x, tolerance);
    EXPECT_NEAR(b.y, e.y, tolerance);
    EXPECT_NEAR(b.width, e.w, tolerance);
    EXPECT_NEAR(b.height, e.h, tolerance);
    // The radius and colour are given exactly, not as computed sums, so they are compared exactly.
    EXPECT_EQ(b.radius, radius);
    EXPECT_EQ(b.colour, theme_colour(colour));
}

void expect_rect(const Rect& r, Expected e)
{
    EXPECT_NEAR(r.x, e.x, tolerance);
    EXPECT_NEAR(r.y, e.y, tolerance);
    EXPECT_NEAR(r.width, e.w, tolerance);
    EXPECT_NEAR(r.height, e.h, tolerance);
}

// The area's rectangles are selection_rects of its range in `op`'s layout,
// moved by the op's position.
void expect_rects_of_range(const LinkArea& area, const MarkdownTextOp& op, uint64_t start,
                           uint64_t end)
{
    // selection_rects gives positions inside the layout. Adding the op's x and y moves them to
    // where the text is drawn, and the rectangles must match one for one in count and order.
    const std::vector<SelectionRect> expected = selection_rects(*op.layout, start, end);
    ASSERT_EQ(area.rects.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const SelectionRect& s = expected[i];
        expect_rect(area.rects[i],
                    {op.x + s.left, op.y + s.top, s.right - s.left, s.bottom - s.top});
    }
}

namespace suites {
using MarkdownLayout = MarkdownDrawTest;
using MarkdownCache = MarkdownDrawTest;

TEST_F(MarkdownLayout, HeadingsAndTheirUnderline)
{
    // The title is 14 x 1.75 = 24.5 high per line, 35.525 with 1.45. Its rule lies at 35.525 + 4.2
    // = 39.725 and is 1 thick. The paragraph starts at 40.725 + 11.2 = 51.925 and ends at 51.925 +
    // 20.3 = 72.225.
    const Box<Layout> l = lay("# Title\n\nPara");
    const MarkdownTextOp title = text_op(*l, "Title");
    expect_at(title, 0, 0);
    EXPECT_EQ(source(title).style.size, 24.5);
    EXPECT_EQ(source(title).style.weight, 700.f);
    const auto b = boxes(*l);
    ASSERT_EQ(b.size(), 1u);
    expect_box(b[0], {0, 39.725, 600, 1}, 0, ThemeEntry::separator);
    const MarkdownTextOp para = text_op(*l, "Para");
    expect_at(para, 0, 51.925);
    EXPECT_EQ(source(para).style.weight, 400.f);
    EXPECT_NEAR(l->height, 72.225, tolerance);

    const Box<Layout> three = lay("### Three");
    // A level-three heading has no rule under it, so its text is the only op. Its size is 14 x
    // 1.15 = 16.1.
    ASSERT_EQ(three->ops.size(), 1u);
    EXPECT_NEAR(source(text_op(*three, "Three")).style.size, 16.1, tolerance);
    EXPECT_EQ(source(text_op(*three, "Three")).style.weight, 700.f);
}

TEST_F(MarkdownLayout, ListMarkersAndIndents)
{
    const Box<Layout> l = lay("- a\n- b");
    const auto ops = text_ops(*l);
    ASSERT_EQ(ops.size(), 4u);  // each item's marker, then its text
    // The second item starts at 20.3 + 4.9 = 25.2, and the list ends at 25.2 + 20.3 = 45.5.
    const double tops[] = {0, 25.2};
    for (int i = 0; i < 2; ++i) {
        const MarkdownTextOp& marker = ops[size_t(2 * i)];
        EXPECT_EQ(source(marker).text, "•");
        expect_at(marker, 7, tops[i]);
        EXPECT_EQ(marker.layout->colour, theme_colour(ThemeEntry::secondary));
        expect_at(ops[size_t(2 * i + 1)], 22, tops[i]);
    }
    EXPECT_EQ(source(ops[3]).text, "b");
    EXPECT_NEAR(l->height, 45.5, tolerance);

    // A nested item's text moves 22 further, from 22 to 44.
    expect_at(text_op(*lay("- a\n  - b"), "b"), 44, 25.2);
}

TEST_F(MarkdownLayout, QuotesShareOneBackgroundUnderTheirText)
{
    const Box<Layout> l = lay("> q");
    ASSERT_EQ(l->ops.size(), 3u);
    const auto b = boxes(*l);
    ASSERT_EQ(b.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<MarkdownRoundedRectOp>(l->ops[0]));
    ASSERT_TRUE(std::holds_alternative<MarkdownRoundedRectOp>(l->ops[1]));
    // The background is 8 + 20.3 + 8 = 36.3 high. The text starts 14 in, after the 3 px bar, and
    // wraps at 600 − 2 x 14 = 572. Both rounded rectangles come before the text in the ops, so
    // they are drawn under it.
    expect_box(b[0], {0, 0, 600, 36.3}, 6, ThemeEntry::surface2);
    expect_box(b[1], {0, 0, 3, 36.3}, 1.5, ThemeEntry::blue);
    const MarkdownTextOp q = text_op(*l, "q");
    expect_at(q, 14, 8);
    EXPECT_TRUE(source(q).wrap);
    EXPECT_EQ(source(q).max_width, 572);
    EXPECT_NEAR(l->height, 36.3, tolerance);

    // a at 8, b at 8 + 20.3 + 11.2; the quote closes 8 under b's end.
    const Box<Layout> two = lay("> a\n\n> b\n\nafter");
    const auto b2 = boxes(*two);
    ASSERT_EQ(b2.size(), 2u);
    expect_box(b2[0], {0, 0, 600, 67.8}, 6, ThemeEntry::surface2);
    expect_at(text_op(*two, "b"), 14, 39.5);
    expect_at(text_op(*two, "after"), 0, 67.8 + 11.2);
}

TEST_F(MarkdownLayout, CodeBlocks)
{
    const Box<Layout> l = lay("```\nx\n```");
    ASSERT_EQ(l->ops.size(), 2u);
    // The box is 10 + 12.6 x 1.45 + 10 = 38.27 high. The monospace text is 14 x 0.9 = 12.6 and
    // wraps at 600 − 20 = 580. A fence with no language gives no colour runs.
    expect_box(std::get<MarkdownRoundedRectOp>(l->ops[0]), {0, 0, 600, 38.27}, 6,
               ThemeEntry::subtle_surface);
    const MarkdownTextOp x = std::get<MarkdownTextOp>(l->ops[1]);
    expect_at(x, 10, 10);
    EXPECT_NEAR(source(x).style.size, 12.6, tolerance);
    EXPECT_EQ(source(x).style.family, 1);
    EXPECT_EQ(x.layout->colour, theme_colour(ThemeEntry::text));
    EXPECT_TRUE(source(x).runs.empty());
    EXPECT_EQ(source(x).max_width, 580);
    EXPECT_NEAR(l->height, 38.27, tolerance);

    // A Quorin fence: one colour-only range per highlighted span.
    const std::string code = "let n = 1 // one";
    // Every run has style 2, and the runs match highlight_code's spans one for one in range and
    // colour.
    const MarkdownTextOp h = text_op(*lay("```qrn\n" + code + "\n```"), code);
    const std::vector<CodeSpan> spans = highlight_code(code);
    ASSERT_FALSE(spans.empty());
    ASSERT_EQ(source(h).runs.size(), spans.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        const TextRun& r = source(h).runs[i];
        EXPECT_EQ(r.style, 2);
        EXPECT_EQ(r.start, spans[i].start);
        EXPECT_EQ(r.end, spans[i].end);
        EXPECT_EQ(r.colour, spans[i].colour);
    }
}

TEST_F(MarkdownLayout, GapsBetweenBlocks)
{
    const Box<Layout> l = lay("p\n\n# H\n\n- i");
    expect_at(text_op(*l, "p"), 0, 0);
    expect_at(text_op(*l, "H"), 0, 39.9);  // 20.3 + 19.6
    // The heading "H" takes 35.525 from 39.9, so its rule lies at 39.9 + 35.525 + 4.2 = 79.625.
    // The rule ends at 80.625, after which comes the 4.9 gap before the list.
    EXPECT_NEAR(boxes(*l).at(0).y, 79.625, tolerance);
    expect_at(text_op(*l, "i"), 22, 85.525);  // 80.625 + 4.9
}

TEST_F(MarkdownLayout, InlineStylesBecomeRanges)
{
    const Box<Layout> l = lay("a *b* **c** `d` [e](u) [`f`](u)");
    // The markup is gone from the laid-out text. Each styled span becomes one run, so the plain
    // "a" gives none and there are five runs.
    const FakeLayoutSource& s = source(text_op(*l, "a b c d e f"));
    ASSERT_EQ(s.runs.size(), 5u);
    const Rgba32 link = theme_colour(ThemeEntry::blue),
                 code = theme_colour(ThemeEntry::code_inline);
    struct Case {
        const char* what;
        double size;
        float weight;
        int family, style;
        std::optional<Rgba32> colour;
    };
    const Case cases[] = {
        {"emphasis", 14, 400, 0, 1, std::nullopt},
        {"strong", 14, 700, 0, 0, std::nullopt},
        {"code", 14 * 0.92, 400, 1, 0, code},
        {"link", 14, 400, 0, 0, link},
        {"code inside a link", 14 * 0.92, 400, 1, 0, code},
    };
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_NEAR(s.runs[i].size, cases[i].size, tolerance);
        EXPECT_EQ(s.runs[i].weight, cases[i].weight);
        EXPECT_EQ(s.runs[i].family, cases[i].family);
        EXPECT_EQ(s.runs[i].style, cases[i].style);
        EXPECT_EQ(s.runs[i].colour, cases[i].colour);
    }
    EXPECT_EQ(s.style.family, 0);
    EXPECT_EQ(s.style.style, 0);
    // Only the two links give areas; the second one's text is "f", with the code markup dropped.
    ASSERT_EQ(l->link_areas.size(), 2u);
    EXPECT_EQ(l->link_areas[1].text, "f");
}

class TempImages {
  public:
    // A PNG of w x h pixels of one grey at `name` in the folder.
    std::string picture(const std::string& name, int64_t w, int64_t h)
    {
        const std::string path = folder_ / name;
        // Every byte is 128, alpha included. Only the size matters to the tests.
        const std::vector<uint8_t> rgba(size_t(w * h * 4), 128);
        EXPECT_TRUE(write_image_file(Str(path), w, h, rgba));
        return path;
    }
    const std::string& folder() const { return folder_.path(); }

  private:
    testing_support::TempFolder folder_;
};

MarkdownPictureOp only_picture(const Layout& l)
{
    // Exactly one op is expected. When it is not a picture, the test fails and a default picture
    // op is returned.
    EXPECT_EQ(l.ops.size(), 1u);
    if (l.ops.empty() || !std::holds_alternative<MarkdownPictureOp>(l.ops[0])) {
        ADD_FAILURE() << "no picture op";
        return {};
    }
    return std::get<MarkdownPictureOp>(l.ops[0]);
}

TEST_F(MarkdownLayout, PicturesShrinkToFitAndNeverGrow)
{
    TempImages images;
    const std::string wide = images.picture("wide.png", 1200, 600);
    const std::string small = images.picture("small.png", 100, 50);
    struct Case {
        std::string path;
        Expected op;
    };
    // The 1200 x 600 picture shrinks to the 600 width and keeps its 2:1 ratio, giving 300 high.
    // The 100 x 50 one stays as it is. The layout is as high as the picture.
    for (const Case& c : {Case{wide, {0, 0, 600, 300}}, Case{small, {0, 0, 100, 50}}}) {
        SCOPED_TRACE(c.path);
        const Box<Layout> l = lay("![](" + c.path + ")");
        const MarkdownPictureOp p = only_picture(*l);
        ASSERT_TRUE(p.image);
        expect_rect({p.x, p.y, p.width, p.height}, c.op);
        EXPECT_NEAR(l->height, c.op.h, tolerance);
    }
}

TEST_F(MarkdownLayout, MissingPicturesShowTheirAlternativeText)
{
    for (const auto& [markdown, shown] :
         {std::pair{"![Alt](nope.png)", "Alt"}, std::pair{"![](nope.png)", "nope.png"}}) {
        SCOPED_TRACE(markdown);
        const Box<Layout> l = lay(markdown);
        ASSERT_EQ(l->ops.size(), 1u);
        const MarkdownTextOp op = text_op(*l, shown);
        expect_at(op, 0, 0);
        EXPECT_EQ(op.layout->colour, theme_colour(ThemeEntry::secondary));
        const FakeLayoutSource& s = source(op);
        ASSERT_EQ(s.runs.size(), 1u);
        EXPECT_EQ(s.runs[0].style, 1);
        EXPECT_EQ(s.runs[0].start, 0u);
        EXPECT_EQ(s.runs[0].end, std::string_view(shown).size());
        EXPECT_FALSE(s.runs[0].colour.has_value());
        EXPECT_EQ(s.max_width, 600);
        EXPECT_NEAR(l->height, 20.3, tolerance);
    }
}

// Works in a folder of its own for the test's length, so that relative names
// can be told apart by what they load.
class ScopedWorkingFolder {
  public:
    // getcwd with a null buffer and size 0 allocates the path. The destructor returns to that
    // folder and frees it, and the deleted copies keep it from being freed twice.
    explicit ScopedWorkingFolder(const std::string& folder) : previous_(getcwd(nullptr, 0))
    {
        EXPECT_EQ(::chdir(folder.c_str()), 0);
    }
    ~ScopedWorkingFolder()
    {
        EXPECT_EQ(::chdir(previous_), 0);
        std::free(previous_);
    }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

  private:
    char* previous_;
};

TEST_F(MarkdownLayout, PicturePathsAgainstTheBaseFolder)
{
    // Each file a different width, so the op's width says which one loaded.
    TempImages images;
    const std::string absolute = images.picture("abs.png", 10, 10);
    // The base folder "F" is relative, so it resolves against the working folder set below.
    ASSERT_EQ(::mkdir((images.folder() + "/F").c_str(), 0700), 0);
    images.picture("F/rel.png", 20, 20);
    images.picture("rel.png", 30, 30);
    const ScopedWorkingFolder here(images.folder());
    struct Case {
        const char* base;
        std::string destination;
        double width;
    };
    // An absolute destination ignores the base. "rel.png" with base F loads F/rel.png, and with no
    // base it loads the working folder's rel.png.
    const Case cases[] = {
        {"F", absolute, 10},
        {"F", "rel.png", 20},
        {"", "rel.png", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.destination);
        const Box<Layout> l = lay("![x](" + c.destination + ")", 600, c.base);
        EXPECT_EQ(only_picture(*l).width, c.width);
    }
}

TEST_F(MarkdownLayout, TablesMeasureTheirColumns)
{
    const Box<Layout> l = lay("| a | bb |\n|---|---|\n| ccc | d |");
    struct Cell {
        const char* text;
        double x, y, column;
    };
    // Cells are 14 x 0.95 = 13.3, so a character is 6.65 wide. Each column is its widest cell plus
    // 1: "ccc" gives 19.95 + 1 = 20.95 and "bb" gives 13.3 + 1 = 14.3. The second column starts at
    // 8 + 20.95 + 16 = 44.95. The rules are 44.95 + 14.3 + 8 = 67.25 long.
    const Cell cells[] = {
        {"a", 8, 5, 20.95},
        {"bb", 44.95, 5, 14.3},
        {"ccc", 8, 34.285, 20.95},
        {"d", 44.95, 34.285, 14.3},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.text);
        const MarkdownTextOp op = text_op(*l, c.text);
        expect_at(op, c.x, c.y);
        EXPECT_NEAR(source(op).max_width, c.column, tolerance);
        EXPECT_NEAR(source(op).style.size, 13.3, tolerance);
        EXPECT_EQ(source(op).style.weight, c.y == 5 ? 600.f : 400.f);
    }
    const auto b = boxes(*l);
    ASSERT_EQ(b.size(), 2u);
    expect_box(b[0], {0, 27.785, 67.25, 1.5}, 0, ThemeEntry::separator);
    // The body row starts at 27.785 + 1.5 + 5 = 34.285. Its rule lies at 34.285 + 19.285 + 4 =
    // 57.57, and the table ends 1 below that, at 58.57.
    expect_box(b[1], {0, 57.57, 67.25, 1.0}, 0, ThemeEntry::separator);
    EXPECT_NEAR(l->height, 58.57, tolerance);

    // 3 x (66.5 + 1) + 48 is far over 100: every column drops to the floor of 36,
    // while the lines stop at the available width.
    const std::string ten = "aaaaaaaaaa";
    const Box<Layout> narrow =
        lay("| " + ten + " | " + ten + " | " + ten + " |\n|---|---|---|\n", 100);
    const auto ops = text_ops(*narrow);
    ASSERT_EQ(ops.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(source(ops[i]).max_width, 36);
        // Each column starts 36 + 8 + 8 = 52 after the one before it.
        EXPECT_EQ(ops[i].x, 8 + 52 * double(i));
    }
    ASSERT_EQ(boxes(*narrow).size(), 1u);
    EXPECT_EQ(boxes(*narrow)[0].width, 100);
}

TEST_F(MarkdownLayout, LinkAreas)
{
    // At 20 px every character is 10 wide: "ab cd" (50) breaks after "ab " in 40.
    const Box<Layout> l = lay("[ab cd](x)", 40, "", text_style(20));
    ASSERT_EQ(l->link_areas.size(), 1u);
    const LinkArea& area = l->link_areas[0];
    EXPECT_EQ(area.text, "ab cd");
    EXPECT_EQ(area.destination, "x");
    ASSERT_EQ(area.rects.size(), 2u);
    expect_rect(area.rects[0], {0, 0, 30, 29});
    expect_rect(area.rects[1], {0, 29, 20, 29});

    // A link in a table cell is moved with the cell.
    const Box<Layout> t = lay("| h |\n|---|\n| [t](u) |");
    ASSERT_EQ(t->link_areas.size(), 1u);
    EXPECT_EQ(t->link_areas[0].destination, "u");
    const MarkdownTextOp cell = text_op(*t, "t");
    expect_at(cell, 8, 34.285);
    // The cell's link area is checked against the cell op's own position, which is (8, 34.285) as
    // in the first table.
    expect_rects_of_range(t->link_areas[0], cell, 0, 1);
}

TEST_F(MarkdownLayout, EmptyTextsAndTheDumpText)
{
    // Empty or blank texts give no ops, no links, no dump text and no height.
    for (const char* blank : {"", "   ", "\n\n"}) {
        const Box<Layout> l = lay(blank);
        EXPECT_TRUE(l->ops.empty());
        EXPECT_TRUE(l->link_areas.empty());
        EXPECT_EQ(l->dump_text, "");
        EXPECT_EQ(l->height, 0);
    }
    std::string fifty, forty;
    for (int i = 0; i < 50; ++i)
        fifty += "é";
    for (int i = 0; i < 40; ++i)
        forty += "é";
    // The dump text is cut: fifty é come out as forty, and the paragraph after them is not
    // included.
    EXPECT_EQ(lay(fifty + "\n\nsecond")->dump_text, forty);
    // The rule gives no dump text, and the heading's text comes out without its markup.
    EXPECT_EQ(lay("---\n\n## Head\n\nbody")->dump_text, "Head");
}

TEST_F(MarkdownCache, KeyedByTextWidthSizeColourAndTheme)
{
    const Box<Layout> a = lay("same", 600);
    // Another width is another entry. The Boxes held here keep each layout alive, so its address
    // cannot be reused by a later layout.
    EXPECT_NE(lay("same", 601).raw(), a.raw());
    EXPECT_EQ(markdown_layout_cache().entries.size(), 2u);
    EXPECT_EQ(lay("same", 600).raw(), a.raw());
    // A different base folder gives a third entry, laid out to the same height.
    EXPECT_EQ(lay("same", 600, "folder")->height, a->height);
    EXPECT_EQ(markdown_layout_cache().entries.size(), 3u);

    // The weight is not in the key: the very same layout comes back.
    EXPECT_EQ(lay("same", 600, "", text_style(14, 700)).raw(), a.raw());
    EXPECT_NE(lay("same", 600, "", text_style(15)).raw(), a.raw());
}

TEST_F(MarkdownCache, EvictsTheFirstStoredWhateverWasReadLast)
{
    std::vector<Box<Layout>> held;
    // Every layout is held so that no address can be reused. Otherwise a new layout at the evicted
    // one's address would make the check on text 0 below pass or fail by chance.
    for (int i = 0; i < 8; ++i)
        held.push_back(lay("text " + std::to_string(i)));
    EXPECT_EQ(lay("text 0").raw(), held[0].raw());  // a hit moves nothing
    lay("text 8");
    EXPECT_EQ(markdown_layout_cache().entries.size(), markdown_cache_capacity);
    EXPECT_EQ(lay("text 7").raw(), held[7].raw());
    // Storing "text 8" dropped the first stored entry, text 0, even though it had just been read.
    // text 7 is still there.
    EXPECT_NE(lay("text 0").raw(), held[0].raw());
}

TEST_F(MarkdownCache, ADarkThemeBuildsAnew)
{
    const std::string text = "a\n\n---";
    const Box<Layout> light = lay(text);
    set_dark(true);
    const Box<Layout> dark = lay(text);
    EXPECT_NE(dark.raw(), light.raw());
    // The light and dark layouts draw the rule in different colours. The light layout stays
    // cached, so going back to light returns it.
    EXPECT_EQ(boxes(*light).at(0).colour, rgba32(216, 216, 222, 255));
    EXPECT_EQ(boxes(*dark).at(0).colour, rgba32(62, 62, 66, 255));
    set_dark(false);
    EXPECT_EQ(lay(text).raw(), light.raw());
}

}  // namespace suites

// Under Pango with the pinned fonts, a link's rectangles are its range's
// selection rectangles in the laid-out text, moved to where the text is drawn.
TEST(MarkdownLayoutPango, LinkRectanglesMatchTheSelection)
{
    // This test is not in the fixture, so it clears the cache itself. With no FakeShaperScope, the
    // layout goes through Pango.
    markdown_layout_cache().entries.clear();
    TextFormatCache context;
    const std::string prefix = "Read ";
    const std::string link = "the notes on the slip circle search";
    const Box<MarkdownLayout> l =
        draw_markdown(context, "> " + prefix + "[" + link + "](topic:lem) first.", "", 200,
                      TextStyle{14, 400, theme_colour(ThemeEntry::text)});
    ASSERT_EQ(l->link_areas.size(), 1u);
    const LinkArea& area = l->link_areas[0];
    EXPECT_EQ(area.text, link);
    EXPECT_EQ(area.destination, "topic:lem");
    EXPECT_GE(area.rects.size(), 2u);
    const auto ops = text_ops(*l);
    ASSERT_EQ(ops.size(), 1u);
    // Inside the quote, the text is drawn from (14, 8), the same as with the fake shaper.
    EXPECT_EQ(ops[0].x, 14);
    EXPECT_EQ(ops[0].y, 8);
    // The link's range is in bytes of the laid-out text "Read the notes…", where it starts after
    // the 5 bytes of the prefix.
    expect_rects_of_range(area, ops[0], prefix.size(), prefix.size() + link.size());
    // Cleared again so that Pango layouts don't stay in this thread's cache for the tests that run
    // after this one.
    markdown_layout_cache().entries.clear();
}

}  // namespace
}  // namespace quorin
