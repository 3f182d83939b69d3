// The canvas: what each builtin records inside a recording (and that nothing is
// recorded outside one), text placement with the fake shaper, paged recordings,
// nesting, and the cache of Canvas views, with the pixels its drawings keep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"
#include "quorin-runtime/ui/canvas/canvas_view.h"
#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "tests/quorin-runtime/ui/path_elements.h"
#include "tests/quorin-runtime/ui/repeated_text.h"

namespace quorin {
namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
// Theme colours with no RGBA record of their own. The checks compare what a recorded command holds
// against theme_colour(ThemeEntry::blue) and theme_colour(ThemeEntry::red), so these colours are
// resolved through the theme when they are recorded.
const ThemeColour blue{7, std::nullopt};
const ThemeColour red{3, std::nullopt};

using testing_support::L;
using testing_support::M;
using testing_support::Z;

// The kinds of the list's commands, in order, by their index in DrawCommand.
enum Kind { fill, stroke, push_layer, pop_layer, text, image, picture, list };

// Turns each command into its variant index, so the order of a whole list can be checked in one
// EXPECT against Kind values. The Kind enum must list DrawCommand's alternatives in the same
// order, or every kinds check compares the wrong kinds.
std::vector<int> kinds(const DisplayList& l)
{
    std::vector<int> k;
    for (const DrawCommand& c : l.commands)
        k.push_back(int(c.index()));
    return k;
}

// Returns null when i is past the end and also when command i holds another alternative. Checks
// can then ASSERT_NE against nullptr before reading fields, instead of failing on a list that is
// short or in another order.
template <class T> const T* nth(const DisplayList& l, size_t i)
{
    return i < l.commands.size() ? std::get_if<T>(&l.commands[i]) : nullptr;
}

// Records what `draw` (a callable of no arguments) draws.
template <class F>
RecordedCanvas record(F draw, double width = 800, double height = 600, bool paged = false)
{
    // The closure ignores the width and height that record_canvas passes to it, so a drawing here
    // uses fixed coordinates. The nested test below still reads the size that was passed through
    // active_canvas()->width.
    return record_canvas(make_closure<void(double, double)>([draw](double, double) { draw(); }),
                         width, height, paged);
}

// A fake shaper that makes every character 8 wide and every line 20 high.
class Canvas : public ::testing::Test {
  protected:
    // Puts the theme back to light after every test, so a test that switched to dark does not
    // leave later tests drawing in the dark theme.
    void TearDown() override { set_dark(false); }
    // The scope keeps the fake shaper in place for as long as the fixture lives. With it, "abc"
    // lays out as 24 x 20 at any size; the anchor, measure and fit numbers below depend on this.
    FakeShaperScope fake_{{.advance = 8.0, .line_height = 20.0}};
};

TEST_F(Canvas, RecordsWhatEachBuiltinAsks)
{
    // Every lambda in the table captures nothing, so plain function pointers can hold the draw and
    // the check. paged is passed on to record, and only the page cases set it.
    struct Case {
        const char* what;
        bool paged;
        void (*draw)();
        void (*check)(const RecordedCanvas&);
    } const cases[] = {
        {"a line of width 0, -1 or NaN records nothing and counts nothing", false,
         [] {
             canvas_line(0, 0, 10, 10, blue, 0);
             canvas_line(0, 0, 10, 10, blue, -1);
             canvas_line(0, 0, 10, 10, blue, nan);
         },
         [](const RecordedCanvas& r) {
             EXPECT_TRUE(r.list->commands.empty());
             EXPECT_EQ(r.counters, CanvasCounters{});
         }},
        {"a line is a round stroke between the mapped points, in the colour of the call", false,
         [] {
             canvas_translate(5, 7);
             canvas_line(0, 0, 10, 0, blue, 2);
         },
         [](const RecordedCanvas& r) {
             const StrokePath* s = nth<StrokePath>(*r.list, 0);
             ASSERT_NE(s, nullptr);
             // The translation (5, 7) is baked into the path points: (0, 0)-(10, 0) becomes (5,
             // 7)-(15, 7). The command's own transform stays the identity.
             EXPECT_EQ(elements(s->path), (std::vector{M(5, 7), L(15, 7)}));
             EXPECT_EQ(s->transform, Affine{});
             EXPECT_EQ(s->colour, theme_colour(ThemeEntry::blue));
             EXPECT_EQ(s->style.width, 2);
             EXPECT_EQ(s->style.join, StrokeJoin::round);
             EXPECT_EQ(s->style.start_cap, StrokeCap::round);
             EXPECT_EQ(s->style.end_cap, StrokeCap::round);
             EXPECT_EQ(s->style.miter_limit, 4);
             // From the cases in this table, the three counters are fills, strokes and texts, in
             // that order: a filled rectangle gives {1, 0, 0}, a line {0, 1, 0} and a text {0, 0,
             // 1}.
             EXPECT_EQ(r.counters, (CanvasCounters{0, 1, 0}));
         }},
        {"a rounded rectangle with radius 50 on 40 x 10 uses radius 5", false,
         [] { canvas_fill_rounded_rect(0, 0, 40, 10, blue, 50); },
         [](const RecordedCanvas& r) {
             const FillPath* f = nth<FillPath>(*r.list, 0);
             ASSERT_NE(f, nullptr);
             Path expected;
             // The radius is cut to 5, half of the 10-high side. The path is then the same one
             // add_rounded_rect builds with radius 5.
             add_rounded_rect(expected, 0, 0, 40, 10, 5);
             EXPECT_EQ(f->path, expected);
             // The straight sides are what is left of the long sides once the
             // corners take 5 each; the short sides are all arc.
             EXPECT_EQ(elements(f->path)[0], M(5, 0));
             EXPECT_EQ(elements(f->path)[1], L(35, 0));
             // Rounded rectangles are filled with the nonzero rule.
             EXPECT_FALSE(f->even_odd);
             EXPECT_EQ(r.counters, (CanvasCounters{1, 0, 0}));
         }},
        {"a negative radius gives square corners, from the normalised rectangle", false,
         [] {
             canvas_translate(10, 20);
             // A width of -40 from x 40 spans 0..40, and a height of -10 from y 10 spans 0..10.
             // After translate(10, 20) the corners are (10, 20) and (50, 30), and the negative
             // radius leaves four straight sides and a close.
             canvas_fill_rounded_rect(40, 10, -40, -10, blue, -3);
         },
         [](const RecordedCanvas& r) {
             const FillPath* f = nth<FillPath>(*r.list, 0);
             ASSERT_NE(f, nullptr);
             EXPECT_EQ(elements(f->path),
                       (std::vector{M(10, 20), L(50, 20), L(50, 30), L(10, 30), Z()}));
         }},
        {"a stroked rounded rectangle has miter joins and round caps", false,
         [] {
             canvas_stroke_rounded_rect(0, 0, 40, 10, blue, 0, 2);  // width 0: nothing
             canvas_stroke_rounded_rect(0, 0, 40, 10, blue, 1.5, 2);
         },
         [](const RecordedCanvas& r) {
             ASSERT_EQ(r.list->commands.size(), 1u);
             const StrokePath* s = nth<StrokePath>(*r.list, 0);
             ASSERT_NE(s, nullptr);
             EXPECT_EQ(s->style.join, StrokeJoin::miter);
             EXPECT_EQ(s->style.start_cap, StrokeCap::round);
             EXPECT_EQ(s->style.miter_limit, 4);
             // The path starts at x 2, just past the top-left corner arc of radius 2, as the
             // filled case started at x 5 for radius 5. Stroked rounded rectangles get miter
             // joins, where a line gets round ones.
             EXPECT_EQ(elements(s->path)[0], M(2, 0));
         }},
        {"circles: filled at any radius, stroked only with a width above 0", false,
         [] {
             canvas_translate(100, 0);
             // A radius of -5 still records a fill, but every point of its path sits on the mapped
             // centre (110, 20), as the check below asserts. The stroke with a NaN width is
             // dropped and only the width-1 stroke is kept.
             canvas_fill_circle(10, 20, -5, blue);
             canvas_stroke_circle(10, 20, 5, blue, nan);
             canvas_stroke_circle(10, 20, 5, blue, 1);
         },
         [](const RecordedCanvas& r) {
             EXPECT_EQ(kinds(*r.list), (std::vector<int>{fill, stroke}));
             const FillPath* f = nth<FillPath>(*r.list, 0);
             ASSERT_NE(f, nullptr);
             for (const PathElement& e : elements(f->path)) {
                 if (e.verb != PathVerb::close_path) {
                     EXPECT_EQ(e.p, (Point{110, 20}));
                 }
             }
             const StrokePath* s = nth<StrokePath>(*r.list, 1);
             ASSERT_NE(s, nullptr);
             // The stroke starts one radius to the right of the mapped centre, at 110 + 5, and
             // closes its circle.
             EXPECT_EQ(elements(s->path).front(), M(115, 20));
             EXPECT_EQ(elements(s->path).back(), Z());
             EXPECT_EQ(s->style.join, StrokeJoin::round);
             EXPECT_EQ(s->style.end_cap, StrokeCap::round);
             EXPECT_EQ(r.counters, (CanvasCounters{1, 1, 0}));
         }},
        {"dashes [4, -1, NaN, 2] give the pattern 4, 2 with butt caps", false,
         [] {
             canvas_move_to(0, 0);
             canvas_line_to(100, 0);
             // The negative entry and the NaN entry are dropped, leaving {4, 2}. A dashed stroke
             // gets butt caps, while its join stays round.
             canvas_stroke_path(blue, 1, Array<double>{4, -1, nan, 2});
         },
         [](const RecordedCanvas& r) {
             const StrokePath* s = nth<StrokePath>(*r.list, 0);
             ASSERT_NE(s, nullptr);
             EXPECT_EQ(s->style.dashes, (std::vector<double>{4, 2}));
             EXPECT_EQ(s->style.start_cap, StrokeCap::butt);
             EXPECT_EQ(s->style.end_cap, StrokeCap::butt);
             EXPECT_EQ(s->style.join, StrokeJoin::round);
             EXPECT_EQ(s->style.dash_offset, 0);
         }},
        {"dashes [0], [inf] or none give a solid line with round caps", false,
         [] {
             canvas_move_to(0, 0);
             canvas_line_to(100, 0);
             // A single dash of 0 or of infinity counts as no dashing at all, just like an empty
             // array. Each of the three calls strokes the same path, because stroking does not
             // clear it.
             canvas_stroke_path(blue, 1, Array<double>{0});
             canvas_stroke_path(blue, 1, Array<double>{INFINITY});
             canvas_stroke_path(blue, 1, Array<double>{});
         },
         [](const RecordedCanvas& r) {
             ASSERT_EQ(r.list->commands.size(), 3u);
             for (size_t i = 0; i < 3; ++i) {
                 const StrokePath* s = nth<StrokePath>(*r.list, i);
                 ASSERT_NE(s, nullptr);
                 EXPECT_TRUE(s->style.dashes.empty());
                 EXPECT_EQ(s->style.start_cap, StrokeCap::round);
                 EXPECT_EQ(s->style.end_cap, StrokeCap::round);
             }
         }},
        {"fills and strokes leave the path for the next, which may extend it", false,
         [] {
             canvas_move_to(1, 2);
             canvas_line_to(3, 4);
             // Neither a fill nor a stroke consumes the path. The stroke that follows records the
             // same path, and the line_to after it extends that path. Only canvas_begin_path
             // empties it; the empty fill and stroke after that are neither recorded nor counted,
             // so the counters stay {1, 2, 0}.
             canvas_fill_path(blue, true);
             canvas_stroke_path(red, 1, {});
             canvas_line_to(5, 6);
             canvas_stroke_path(blue, 2, {});
             canvas_begin_path();
             canvas_fill_path(blue, false);  // the path is empty now: nothing
             canvas_stroke_path(blue, 1, {});
         },
         [](const RecordedCanvas& r) {
             const FillPath* f = nth<FillPath>(*r.list, 0);
             const StrokePath* s = nth<StrokePath>(*r.list, 1);
             const StrokePath* extended = nth<StrokePath>(*r.list, 2);
             ASSERT_NE(f, nullptr);
             ASSERT_NE(s, nullptr);
             ASSERT_NE(extended, nullptr);
             EXPECT_EQ(elements(f->path), (std::vector{M(1, 2), L(3, 4)}));
             EXPECT_TRUE(f->even_odd);
             EXPECT_EQ(s->path, f->path);
             EXPECT_EQ(s->colour, theme_colour(ThemeEntry::red));
             EXPECT_EQ(elements(extended->path), (std::vector{M(1, 2), L(3, 4), L(5, 6)}));
             EXPECT_EQ(r.counters, (CanvasCounters{1, 2, 0}));
         }},
        {"a line_to on an empty path or after a closed figure starts a subpath", false,
         [] {
             // On an empty path a line_to becomes a move to its point. The closed polyline adds
             // its own M ... Z, and the line_to after the Z starts a new subpath at (20, 20)
             // rather than drawing from the close.
             canvas_line_to(1, 1);
             canvas_line_to(2, 2);
             canvas_polyline(Array<double>{0, 0, 10, 0, 10, 10}, true);
             canvas_line_to(20, 20);
             canvas_fill_path(blue, false);
         },
         [](const RecordedCanvas& r) {
             const FillPath* f = nth<FillPath>(*r.list, 0);
             ASSERT_NE(f, nullptr);
             EXPECT_EQ(elements(f->path), (std::vector{M(1, 1), L(2, 2), M(0, 0), L(10, 0),
                                                       L(10, 10), Z(), M(20, 20)}));
         }},
        {"a polyline is mapped, culled, clipped to the guard band and thinned", false,
         [] {
             // After translate(50, 0) the first polyline spans x -950..-850 and is culled. The
             // second runs from -200000 to 100, and its start is clipped to -1024. In the third,
             // the point 0.1 away from the start is thinned out and the pair holding NaN is
             // dropped, leaving M(50, 0) L(60, 10).
             canvas_translate(50, 0);
             canvas_polyline(Array<double>{-1000, 10, -900, 20}, false);  // wholly left: culled
             canvas_polyline(Array<double>{-200050, 10, 50, 10}, false);
             canvas_polyline(Array<double>{0, 0, 0.1, 0.1, nan, 5, 10, 10}, false);
             canvas_polyline(Array<double>{7}, false);  // one number: nothing
             canvas_stroke_path(blue, 1, {});
         },
         [](const RecordedCanvas& r) {
             const StrokePath* s = nth<StrokePath>(*r.list, 0);
             ASSERT_NE(s, nullptr);
             EXPECT_EQ(elements(s->path),
                       (std::vector{M(-1024, 10), L(100, 10), M(50, 0), L(60, 10)}));
         }},
        {"a restore after two clips appends two PopLayers and puts the transform back", false,
         [] {
             canvas_save();
             canvas_translate(10, 10);
             // A clip becomes a PushLayer whose clip path is already mapped: translate(10, 10)
             // turns (0, 0, 100, 50) into (10, 10)-(110, 60), and the layer's transform stays the
             // identity. The restore closes both layers opened since the save.
             canvas_clip_rect(0, 0, 100, 50);
             canvas_clip_rect(-5, -5, 10, 10);
             canvas_restore();
             canvas_restore();  // nothing saved: ignored
             // The line starts at M(0, 0), which shows the restore also undid the translation.
             canvas_line(0, 0, 1, 0, blue, 1);
         },
         [](const RecordedCanvas& r) {
             EXPECT_EQ(kinds(*r.list),
                       (std::vector<int>{push_layer, push_layer, pop_layer, pop_layer, stroke}));
             const PushLayer* p = nth<PushLayer>(*r.list, 0);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(elements(layer_clip(*p)),
                       (std::vector{M(10, 10), L(110, 10), L(110, 60), L(10, 60), Z()}));
             EXPECT_EQ(p->transform, Affine{});
             EXPECT_EQ(p->opacity, 1.0f);
             const StrokePath* s = nth<StrokePath>(*r.list, 4);
             ASSERT_NE(s, nullptr);
             EXPECT_EQ(elements(s->path).front(), M(0, 0));
         }},
        {"a restore closes only the clips opened since its save", false,
         [] {
             canvas_clip_rect(0, 0, 10, 10);
             canvas_save();
             canvas_clip_rect(0, 0, 5, 5);
             canvas_restore();
             // The inner restore pops only the layer opened after its save. The fill then lands
             // inside the outer layer, which is closed only when the recording ends.
             canvas_fill_circle(1, 1, 1, blue);
         },
         [](const RecordedCanvas& r) {
             // The first clip stays open until the recording ends.
             EXPECT_EQ(kinds(*r.list),
                       (std::vector<int>{push_layer, push_layer, pop_layer, fill, pop_layer}));
         }},
        {"text with anchor 8 at (100, 50) and angle 0 has its bottom-right corner there", false,
         [] { canvas_text(Str("abc"), 100, 50, 12, blue, 1, 8, 0, red, 0); },
         [](const RecordedCanvas& r) {
             // The box is 24 x 20. Anchor 8 is its bottom-right corner (24, 20), so the
             // translation is (100 - 24, 50 - 20) = (76, 30). The -0.0 is the negated sine of
             // angle 0.
             const DrawText* t = nth<DrawText>(*r.list, 0);
             ASSERT_NE(t, nullptr);
             ASSERT_EQ(t->layout->width, 24);  // three characters of 8
             ASSERT_EQ(t->layout->height, 20);
             EXPECT_EQ(t->transform, (Affine{1, 0, -0.0, 1, 76, 30}));
             EXPECT_EQ(affine_apply(t->transform, Point{24, 20}), (Point{100, 50}));
             EXPECT_EQ(t->colour_override, theme_colour(ThemeEntry::blue));
             EXPECT_FALSE(t->halo.has_value());
             EXPECT_EQ(r.counters, (CanvasCounters{0, 0, 1}));
         }},
        {"a halo is stored as twice its width; none for a width of 0 or NaN", false,
         [] {
             // Here the weight is 0 and the anchor is 5. A halo of width 1.5 is stored as 3, in
             // the colour given for the halo.
             canvas_text(Str("a"), 0, 0, 12, blue, 0, 5, 0, red, 1.5);
             canvas_text(Str("a"), 0, 0, 12, blue, 0, 5, 0, red, nan);
         },
         [](const RecordedCanvas& r) {
             const DrawText* t = nth<DrawText>(*r.list, 0);
             ASSERT_NE(t, nullptr);
             ASSERT_TRUE(t->halo.has_value());
             EXPECT_EQ(t->halo->width, 3);
             EXPECT_EQ(t->halo->colour, theme_colour(ThemeEntry::red));
             const DrawText* u = nth<DrawText>(*r.list, 1);
             ASSERT_NE(u, nullptr);
             EXPECT_FALSE(u->halo.has_value());
         }},
        {"an empty text, or a size of 0 or NaN, draws nothing and counts nothing", false,
         [] {
             // None of these three calls reaches the list or the counters.
             canvas_text(Str(""), 0, 0, 12, blue, 0, 0, 0, red, 0);
             canvas_text(Str("a"), 0, 0, 0, blue, 0, 0, 0, red, 0);
             canvas_text(Str("a"), 0, 0, nan, blue, 0, 0, 0, red, 0);
         },
         [](const RecordedCanvas& r) {
             EXPECT_TRUE(r.list->commands.empty());
             EXPECT_EQ(r.counters, CanvasCounters{});
         }},
        {"clips left open are closed when the recording ends", false,
         [] {
             canvas_clip_rect(0, 0, 10, 10);
             canvas_clip_rect(0, 0, 5, 5);
         },
         [](const RecordedCanvas& r) {
             EXPECT_EQ(kinds(*r.list),
                       (std::vector<int>{push_layer, push_layer, pop_layer, pop_layer}));
         }},
        {"two ended pages and further drawing give two pages and a final list", true,
         [] {
             // end_page closes the open clip, which is why page 0 ends with a PopLayer. It also
             // clears the save stack, the transform and the path. The counters keep adding up
             // across pages: one fill, then two strokes.
             canvas_fill_circle(5, 5, 2, blue);
             canvas_save();
             canvas_clip_rect(0, 0, 10, 10);
             canvas_translate(30, 40);
             canvas_move_to(1, 1);
             canvas_end_page();
             canvas_restore();  // the save stack started afresh: nothing to restore
             canvas_line(0, 0, 1, 0, blue, 1);
             canvas_end_page();
             canvas_line_to(3, 3);  // the path started afresh too
             canvas_stroke_path(blue, 1, {});
         },
         [](const RecordedCanvas& r) {
             ASSERT_EQ(r.pages.size(), 2u);
             EXPECT_EQ(kinds(r.pages[0]), (std::vector<int>{fill, push_layer, pop_layer}));
             EXPECT_EQ(kinds(r.pages[1]), (std::vector<int>{stroke}));
             const StrokePath* second = nth<StrokePath>(r.pages[1], 0);
             ASSERT_NE(second, nullptr);
             EXPECT_EQ(elements(second->path).front(), M(0, 0));  // the transform too
             ASSERT_EQ(kinds(*r.list), (std::vector<int>{stroke}));
             // The final list holds only what was drawn after the last end_page, so its path is
             // just M(3, 3).
             EXPECT_EQ(elements(nth<StrokePath>(*r.list, 0)->path), (std::vector{M(3, 3)}));
             EXPECT_EQ(r.counters, (CanvasCounters{1, 2, 0}));
         }},
        {"canvas_end_page does nothing in a recording that is not paged", false,
         [] {
             // Without paging, end_page is ignored. The clip stays open across it and is closed
             // only when the recording ends.
             canvas_clip_rect(0, 0, 10, 10);
             canvas_end_page();
             canvas_fill_circle(5, 5, 2, blue);
         },
         [](const RecordedCanvas& r) {
             EXPECT_TRUE(r.pages.empty());
             EXPECT_EQ(kinds(*r.list), (std::vector<int>{push_layer, fill, pop_layer}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is recorded at 800 x 600 with its own paged flag. SCOPED_TRACE names the case
        // when a check fails.
        c.check(record(c.draw, 800, 600, c.paged));
    }
}

TEST_F(Canvas, TextTurnsAboutItsAnchor)
{
    // Local point of each anchor in the text's box, 24 x 20; anchors outside
    // 0..8 are clamped.
    struct Case {
        // Anchors 0..8 name the middle-left, middle, middle-right, top-middle, bottom-middle,
        // top-left, top-right, bottom-left and bottom-right points of the box, as the table lists.
        // Anchors below 0 act as 0 and anchors above 8 act as 8.
        int64_t anchor;
        Point local;
    } const cases[] = {
        {0, {0, 10}}, {1, {12, 10}}, {2, {24, 10}}, {3, {12, 0}},  {4, {12, 20}},  {5, {0, 0}},
        {6, {24, 0}}, {7, {0, 20}},  {8, {24, 20}}, {-3, {0, 10}}, {12, {24, 20}},
    };
    for (const double angle : {0.0, 0.3, std::numbers::pi / 2, -2.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << ", angle " << angle);
            const RecordedCanvas r = record([anchor = c.anchor, angle] {
                // translate(-20, 5) maps the anchor point (120, 45) to (100, 50), the point every
                // case checks.
                canvas_translate(-20, 5);
                canvas_text(Str("abc"), 120, 45, 12, blue, 0, anchor, angle, red, 0);
            });
            const DrawText* t = nth<DrawText>(*r.list, 0);
            ASSERT_NE(t, nullptr);
            // The anchor's point of the box lands on the mapped anchor (100, 50),
            // and the box is turned by the angle, not scaled.
            const Point p = affine_apply(t->transform, c.local);
            // The tolerance covers the rounding that a turned transform brings in. The a, b and c
            // checks show the transform is a pure rotation by the angle, with no scale.
            EXPECT_NEAR(p.x, 100, 1e-12);
            EXPECT_NEAR(p.y, 50, 1e-12);
            EXPECT_DOUBLE_EQ(t->transform.a, std::cos(angle));
            EXPECT_DOUBLE_EQ(t->transform.b, std::sin(angle));
            EXPECT_DOUBLE_EQ(t->transform.c, -std::sin(angle));
        }
    }
}

TEST_F(Canvas, TextUsesItsOwnFormatsWithTheWeightClamped)
{
    // The format map is emptied first, so its size counts only the formats this recording adds.
    canvas_text_formats().formats.clear();
    record([] {
        canvas_text(Str("a"), 0, 0, 12, blue, -4, 0, 0, red, 0);
        canvas_text(Str("a"), 0, 0, 12, blue, 2, 0, 0, red, 0);
        canvas_text(Str("a"), 0, 0, 12, blue, 9, 0, 0, red, 0);
    });
    const auto& formats = canvas_text_formats().formats;
    // The weights -4, 2 and 9 give three different formats. Their keys are those of weights 400,
    // 600 and 700 at size 12, so out-of-range weights are clamped to those ends.
    EXPECT_EQ(formats.size(), 3u);
    for (const float weight : {400.f, 600.f, 700.f}) {
        SCOPED_TRACE(weight);
        EXPECT_TRUE(formats.contains(text_format_key(TextStyleSpec{.size = 12, .weight = weight})));
    }
    // clear_canvas_caches also empties the text formats.
    clear_canvas_caches();
    EXPECT_TRUE(canvas_text_formats().formats.empty());
}

TEST_F(Canvas, OutsideARecordingNothingHappensButMeasuring)
{
    // No recording is active here, so every builtin below is ignored. That includes the path they
    // build, which the next recording does not see.
    ASSERT_EQ(active_canvas(), nullptr);
    canvas_begin_path();
    canvas_move_to(1, 1);
    canvas_line_to(2, 2);
    canvas_polyline(Array<double>{0, 0, 1, 1}, true);
    canvas_fill_path(blue, false);
    canvas_stroke_path(blue, 1, {});
    canvas_fill_circle(0, 0, 1, blue);
    canvas_stroke_circle(0, 0, 1, blue, 1);
    canvas_fill_rounded_rect(0, 0, 1, 1, blue, 0);
    canvas_stroke_rounded_rect(0, 0, 1, 1, blue, 1, 0);
    canvas_line(0, 0, 1, 1, blue, 1);
    canvas_clip_rect(0, 0, 1, 1);
    canvas_save();
    canvas_translate(5, 5);
    canvas_restore();
    canvas_text(Str("a"), 0, 0, 12, blue, 0, 0, 0, red, 0);
    canvas_end_page();
    EXPECT_EQ(active_canvas(), nullptr);
    // Nothing of those calls reaches the next recording.
    const RecordedCanvas r = record([] { canvas_fill_path(blue, false); });
    EXPECT_TRUE(r.list->commands.empty());

    // Measuring works without a recording. "abcd" gives 4 x 8 = 32 whatever the size, while an
    // empty text, a size of 0 or a NaN size gives 0. The weight 3 inside a recording does not
    // change the fake width of 16.
    EXPECT_EQ(canvas_measure_text(Str("abcd"), 10, 0), 32);
    EXPECT_EQ(canvas_measure_text(Str(""), 10, 0), 0);
    EXPECT_EQ(canvas_measure_text(Str("abcd"), 0, 0), 0);
    EXPECT_EQ(canvas_measure_text(Str("abcd"), nan, 0), 0);
    record([] { EXPECT_EQ(canvas_measure_text(Str("ab"), 10, 3), 16); });
}

TEST_F(Canvas, TextBoxAndTheStartThatFitsAWidth)
{
    // The box is 32 wide and one line, 20, high. An empty text or a size of 0 gives a zero Size.
    EXPECT_EQ(canvas_text_box(Str("abcd"), 10, 0), (Size{32, 20}));
    EXPECT_EQ(canvas_text_box(Str(""), 10, 0), Size{});
    EXPECT_EQ(canvas_text_box(Str("abcd"), 0, 0), Size{});

    struct Case {
        const char* what;
        const char* text;
        double width;
        uint64_t fit;  // bytes
    };
    const Case cases[] = {
        {"all of it", "abcd", 32, 4},
        {"three characters of 8", "abcd", 31.9, 3},
        {"less than one: the first still", "abcd", 3, 1},
        {"nothing to fit", "", 10, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        // The width 31.9 holds three characters (24) but not four (32). A width below one
        // character still fits the first one, so a non-empty text never fits 0 bytes.
        EXPECT_EQ(canvas_text_fit(Str(std::string_view(t.text)), 10, 0, t.width), t.fit);
    }
}

// The cuts of a text into pieces that fit, each piece the longest that does:
// what canvas_text_fit gives piece after piece, also for texts long enough to
// be laid out in windows, and for characters of two bytes that a window's end
// falls inside.
TEST_F(Canvas, TextCutIntoPiecesThatFitAWidth)
{
    // Gives step, 2 step, ... up to but not including end, because the end of the text is never a
    // cut. every(100, 10000) gives 99 cuts.
    const auto every = [](uint64_t step, uint64_t end) {
        std::vector<uint64_t> cuts;
        for (uint64_t c = step; c < end; c += step)
            cuts.push_back(c);
        return cuts;
    };
    // 10000 characters of 8 are 80000 wide, so a width of 800 holds 100 of them and a width of
    // 80000 holds them all.
    const std::string long_text(10000, 'a');
    std::string accented;
    // Each é is two bytes in UTF-8, so 5000 of them make 10000 bytes. A width of 240 holds 30 of
    // them, which is 60 bytes a piece.
    for (int i = 0; i < 5000; ++i)
        accented += "\u00e9";
    struct Case {
        const char* what;
        std::string text;
        double width;
        std::vector<uint64_t> cuts;  // bytes
    };
    const Case cases[] = {
        {"all of it fits", "abcd", 32, {}},
        {"three characters of 8 a piece", "abcdefgh", 24, {3, 6}},
        {"less than one: one a piece", "abc", 3, {1, 2}},
        {"nothing to cut", "", 10, {}},
        {"10 000 bytes in windows, 100 characters a piece", long_text, 800, every(100, 10000)},
        {"5 000 characters of two bytes, 30 a piece", accented, 240, every(60, 10000)},
        {"a long text that fits", long_text, 80000, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Str text(t.text);
        // The cuts are byte offsets where each piece after the first begins. canvas_text_fit gives
        // the first cut, or the whole size when there is no cut.
        EXPECT_EQ(canvas_text_cuts(text, 10, 0, t.width), t.cuts);
        EXPECT_EQ(canvas_text_fit(text, 10, 0, t.width),
                  t.cuts.empty() ? t.text.size() : t.cuts.front());
    }
}

// With the pinned fonts: right-to-left text, and text that changes direction
// inside a word, is cut as left-to-right text is, along its reading order:
// each piece, laid out alone as it is drawn, fits the width (its letters that
// joined their neighbours across a cut take other forms, of other widths),
// and as long as fits (one more letter would not, within what the joining
// of letters across a cut changes), the pieces one after another making the
// text, and canvas_text_fit giving the first cut.
TEST(CanvasText, RightToLeftTextIsCutAlongItsReadingOrder)
{
    using testing_support::repeated_text;
    struct Case {
        const char* what;
        std::string text;
        double size;
        int64_t weight;
        double width;
    };
    const Case cases[] = {
        {"an Arabic word of 80 letters, as a title",
         repeated_text("\u0637\u064a\u0646\u0645\u0633\u0644\u0628\u0631", 160), 20, 3, 495.28},
        {"a Hebrew word of 3 000 letters, laid out in windows",
         repeated_text("\u05d7\u05e8\u05e1\u05d9\u05dc\u05d8", 6000), 8.5, 0, 150},
        {"Hebrew, digits and Latin letters in one word",
         repeated_text("\u05d7\u05e8\u05e1123abc\u05d9\u05dc", 1200), 9.5, 0, 120},
        {"2 000 of one Arabic letter, wider alone at each end of a piece",
         repeated_text("\u0628", 4000), 20, 3, 495.28},
    };
    // This test has no fixture, so the texts are shaped with real fonts and widths are measured,
    // not multiplied.
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Str text(t.text);
        const std::vector<uint64_t> cuts = canvas_text_cuts(text, t.size, t.weight, t.width);
        ASSERT_FALSE(cuts.empty());
        EXPECT_EQ(canvas_text_fit(text, t.size, t.weight, t.width), cuts.front());
        uint64_t from = 0;
        for (size_t k = 0; k <= cuts.size(); ++k) {
            const uint64_t to = k < cuts.size() ? cuts[k] : text.size();
            // Cuts must rise strictly, so no piece is empty.
            ASSERT_LT(from, to);
            const std::string_view piece = text.view().substr(from, to - from);
            SCOPED_TRACE(from);
            EXPECT_LE(canvas_measure_text(Str(piece), t.size, t.weight), t.width);
            if (k < cuts.size()) {
                // One more letter (two bytes) or digit would not have fitted.
                const size_t next = (uint8_t(t.text[to]) & 0x80) ? 2 : 1;
                const Str fuller(text.view().substr(from, to - from + next));
                EXPECT_GT(canvas_measure_text(fuller, t.size, t.weight), t.width - 0.5);
            }
            from = to;
        }
    }
}

TEST_F(Canvas, ARecordingInsideARecordingIsIndependent)
{
    RecordedCanvas inner;
    const RecordedCanvas outer = record(
        [&inner] {
            canvas_translate(100, 0);
            // The outer recording has a translation, an open clip and a path under way. The inner
            // one must start without any of them, and must leave all of them in place when it
            // ends.
            canvas_clip_rect(0, 0, 10, 10);
            canvas_move_to(1, 1);
            inner = record(
                [] {
                    EXPECT_TRUE(elements(active_canvas()->path).empty());
                    canvas_translate(5, 5);
                    canvas_clip_rect(0, 0, 2, 2);  // left open: closed by its own recording
                    canvas_line(0, 0, 1, 0, red, 1);
                },
                50, 40, false);
            // Once the inner recording ends, the outer canvas is active again, with its own width
            // and its own path, so the next line_to carries on from (1, 1).
            EXPECT_EQ(active_canvas()->width, 800);
            canvas_line_to(2, 1);
            canvas_stroke_path(blue, 1, {});
        },
        800, 600, true);
    EXPECT_EQ(kinds(*inner.list), (std::vector<int>{push_layer, stroke, pop_layer}));
    // The inner recording's own translation (5, 5) maps its line. The outer one's translation of
    // 100 does not reach it.
    EXPECT_EQ(elements(nth<StrokePath>(*inner.list, 1)->path), (std::vector{M(5, 5), L(6, 5)}));
    EXPECT_EQ(inner.counters, (CanvasCounters{0, 1, 0}));
    EXPECT_TRUE(inner.pages.empty());

    EXPECT_EQ(kinds(*outer.list), (std::vector<int>{push_layer, stroke, pop_layer}));
    EXPECT_EQ(elements(nth<StrokePath>(*outer.list, 1)->path), (std::vector{M(101, 1), L(102, 1)}));
    EXPECT_EQ(outer.counters, (CanvasCounters{0, 1, 0}));
    // After both recordings end, no canvas stays active.
    EXPECT_EQ(active_canvas(), nullptr);
}

TEST_F(Canvas, ViewCacheKeepsARecordingWhileKeySizeAndThemeHold)
{
    clear_canvas_caches();
    int recordings = 0;
    // The closure counts its runs, so each step can tell a fresh recording from a cached one.
    const CanvasDraw draw = make_closure<void(double, double)>([&recordings](double w, double h) {
        ++recordings;
        canvas_fill_rounded_rect(0, 0, w, h, blue, 4);
    });
    const ViewId id = 77;
    // The first call always records and stores the entry under id with key 1 and the current
    // theme.
    const Box<CanvasRecording> first = draw_canvas_view(id, draw, true, 1, 300, 200);
    EXPECT_EQ(recordings, 1);
    EXPECT_EQ(first->counters, (CanvasCounters{1, 0, 0}));

    struct Step {
        const char* what;
        bool cache;
        uint64_t key;
        double width, height;
        bool dark;
        bool same_as_before;  // the very recording that the step before answered
    } const steps[] = {
        {"unchanged key, size and theme", true, 1, 300, 200, false, true},
        {"again", true, 1, 300, 200, false, true},
        {"the theme switched", true, 1, 300, 200, true, false},
        {"unchanged in the new theme", true, 1, 300, 200, true, true},
        {"back to the light theme", true, 1, 300, 200, false, false},
        {"another key", true, 2, 300, 200, false, false},
        {"a width off by a fraction", true, 2, 300.25, 200, false, false},
        {"another height", true, 2, 300.25, 201, false, false},
        {"a NaN width never matches", true, 2, nan, 201, false, false},
        {"a NaN width again", true, 2, nan, 201, false, false},
        {"a plain size again", true, 2, 300, 200, false, false},
        {"without the cache flag", false, 2, 300, 200, false, false},
        {"cached again after the entry was removed", true, 2, 300, 200, false, false},
    };
    Box<CanvasRecording> before = first;
    int expected_recordings = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        set_dark(s.dark);
        const Box<CanvasRecording> got =
            draw_canvas_view(id, draw, s.cache, s.key, s.width, s.height);
        // A recording is reused only while the key, the exact width and height, and the dark flag
        // all match the entry. A NaN width never compares equal, so it records every time. A call
        // with the cache flag off records and removes the entry, and the next cached call records
        // again.
        EXPECT_EQ(got.raw() == before.raw(), s.same_as_before);
        if (!s.same_as_before)
            ++expected_recordings;
        EXPECT_EQ(recordings, expected_recordings);
        const auto& entries = canvas_cache().entries;
        ASSERT_EQ(entries.contains(id), s.cache);
        if (s.cache) {
            const CanvasCacheEntry& e = entries.at(id);
            // The entry holds the recording it answered with, together with the key and the theme
            // it was made in.
            EXPECT_EQ(e.recording.raw(), got.raw());
            EXPECT_EQ(e.key, s.key);
            EXPECT_EQ(e.dark, s.dark);
        }
        before = got;
    }

    // Another view's entry is its own; clearing drops them all.
    draw_canvas_view(id + 1, draw, true, 2, 300, 200);
    EXPECT_EQ(canvas_cache().entries.size(), 2u);
    clear_canvas_caches();
    EXPECT_TRUE(canvas_cache().entries.empty());
    // The recording answered last outlives the cache's holder.
    EXPECT_EQ(before->counters, (CanvasCounters{1, 0, 0}));
}

// The painted window's pixels, straight RGBA, with the view's drawing laid at
// (20, 30) inside its clip, as the painter lays a Canvas view, over white.
std::vector<uint8_t> painted_window(const Box<CanvasRecording>& recording)
{
    DisplayList window;
    Path clip;
    // The clip is the view's 300 x 200 rectangle at (20, 30). The recording's list plays inside
    // it, moved by that same offset, over a 340 x 250 white bitmap.
    add_rect(clip, 20, 30, 300, 200);
    push(window, PushLayer{Box<Path>{clip}, Affine{}, 1.0f});
    push(window, DrawList{recording->list, affine_translation(20, 30)});
    push(window, PopLayer{});
    return render_to_bitmap(window, 340, 250, rgba32(255, 255, 255, 255));
}

int largest_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // Returns the largest possible difference, 255, for bitmaps of different sizes or empty ones,
    // so such a pair always fails the check that allows 1.
    if (a.size() != b.size() || a.empty())
        return 255;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

// A view whose drawing changes paint after paint (a corner dragged) plays its
// list straight onto the window and keeps no pixels, until the drawing holds
// for a paint: then its pixels are made, and painted again while it holds.
// Either way the window shows what a plain play of the drawing shows.
TEST_F(Canvas, AViewThatChangesPaintAfterPaintKeepsPixelsOnceItHolds)
{
    clear_canvas_caches();
    uint64_t key = 0;
    // Translucent shapes over each other, placed by the key.
    const CanvasDraw draw = make_closure<void(double, double)>([&key](double w, double h) {
        // Each step of the key moves the shapes 7.25 to the right. Their colours are translucent,
        // so the result depends on how they overlap.
        const double x = 10.0 + 7.25 * double(key);
        canvas_fill_rounded_rect(x, 12.5, 120, 80,
                                 ThemeColour{colour_tag_rgba, ColourRecord{40, 120, 200, 0.6}}, 9);
        canvas_move_to(0, h);
        canvas_line_to(w, 0.5 * x);
        canvas_stroke_path(ThemeColour{colour_tag_rgba, ColourRecord{200, 60, 30, 0.8}}, 3.5, {});
        canvas_fill_circle(x + 100, 90, 40,
                           ThemeColour{colour_tag_rgba, ColourRecord{20, 150, 60, 0.5}});
    });
    const ViewId id = 78;
    struct Step {
        const char* what;
        uint64_t key;
        bool new_recording;
        uint64_t draws;  // of the recording's pixels, after the paint
    } const steps[] = {
        {"the first paint", 1, true, 1},
        {"unchanged", 1, false, 1},
        {"changed after a paint that held", 2, true, 1},
        {"changed on the paint before too", 3, true, 0},
        {"and again", 4, true, 0},
        {"held for a paint", 4, false, 1},
        {"held again", 4, false, 1},
        {"changed after it held", 5, true, 1},
        {"changed again", 6, true, 0},
        {"held", 6, false, 1},
    };
    Box<CanvasRecording> before;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        key = s.key;
        // draws counts the times the recording's pixels were drawn. A new recording that follows a
        // paint where the drawing held gets pixels at once. One that follows another change plays
        // straight onto the window and gets no pixels until the drawing holds for a paint.
        const Box<CanvasRecording> got = draw_canvas_view(id, draw, true, key, 300, 200);
        EXPECT_EQ(got.raw() != before.raw(), s.new_recording);
        const std::vector<uint8_t> painted = painted_window(got);
        // Every recording here has a raster, even one whose pixels have not been made. play_first
        // is false in every step.
        ASSERT_TRUE(got->list->raster);
        const ListRaster& r = *got->list->raster;
        EXPECT_EQ(r.draws, s.draws);
        EXPECT_FALSE(r.play_first);
        EXPECT_EQ(r.pixels.pixels.empty(), s.draws == 0);
        const std::vector<uint8_t> played =
            painted_window(draw_canvas_view(id + 1, draw, false, 0, 300, 200));
        // Drawn onto transparent pixels and laid over the window, rather than
        // straight onto it: the same colours but for rounding.
        if (s.draws == 0)
            EXPECT_EQ(painted, played);
        else
            EXPECT_LE(largest_difference(painted, played), 1);
        before = got;
    }
    clear_canvas_caches();
}

}  // namespace
}  // namespace quorin
