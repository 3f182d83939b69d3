// The widget painter over trees declared through the builtins and laid out with
// the fake shaper: what each control draws, where and in which order, in the
// light theme.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/controls/widget_geometry.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "tests/quorin-runtime/ui/controls/paint_test_support.h"
#include "tests/quorin-runtime/ui/path_elements.h"

namespace quorin {
namespace {

using namespace paint_test;

// Static storage lets the binding lambdas stay captureless and still return a reference that
// outlives `paint_scene`. The value carries over from test to test, so every case sets it before
// declaring.
double& slider_value()
{
    static double value = 0.0;
    return value;
}

// Same pattern as the slider value. Each field test assigns the text before it declares the field.
Str& field_text()
{
    static Str text;
    return text;
}

// Same pattern. The toggle case resets the flag to false first.
bool& toggle_flag()
{
    static bool flag = false;
    return flag;
}

ViewNode& mutable_node(Scene& s, ViewKind kind)
{
    // `node_of` hands out a const node, but the scene is the caller's own. The tests use this to
    // attach a markdown layout or to lay out a popover again after the first layout.
    return const_cast<ViewNode&>(node_of(s, kind));
}

// An animation that shows the node at its laid-out rectangle moved by (dx, dy),
// as seen through an enclosing Scroll scrolled by 5.
void animate(Scene& s, ViewKind kind, double dx, double dy)
{
    const ViewNode& n = node_of(s, kind);
    ViewAnimation a;
    a.background = n.background;
    a.x = n.bounds.x + dx;
    // The 5 added here is taken back by `scroll_shift`, so the node is drawn at its bounds moved
    // by exactly (dx, dy). A button laid out at (178, 134) and moved by (20, 10) is drawn at (198,
    // 144).
    a.y = n.bounds.y + dy + 5.0;
    a.scroll_shift = 5.0;
    a.width = n.bounds.width;
    a.height = n.bounds.height;
    s.window.animations.views[n.id] = a;
}

void slider_200(double minimum, double maximum)
{
    // In the 400 × 300 window the slider, 200 wide and 22 high, is centred at B = (100, 139, 200,
    // 22).
    Slider([]() -> double& { return slider_value(); }, minimum, maximum, 0);
    frame({.width = 200.0});
}

// A Scroll 200 high (B = (0, 50, 400, 200)) over one text of the given height.
void scroll_over(double content_height, double scroll_height)
{
    open_stack(3, 0, 1);
    Text(Str("a"));
    frame({.height = content_height});
    end();
    // A height of 200 centred in the 300 window puts the Scroll's top at (300 − 200) / 2 = 50.
    frame({.height = scroll_height});
}

// A field 200 wide: B = (100, 134, 200, 32), its text at (108, 140).
void field_200()
{
    // Centred, the field is at x (400 − 200) / 2 = 100 and y (300 − 32) / 2 = 134. Its text starts
    // 8 in and 6 down, at (108, 140).
    TextField(Str("Name"), []() -> Str& { return field_text(); });
    frame({.width = 200.0});
}

void focus_field(Scene& s, uint64_t anchor, uint64_t caret)
{
    // `anchor` and `caret` are character offsets. When they are equal there is no selection, only
    // a caret.
    s.window.text_focus =
        TextFocus{.view = id_of(s, ViewKind::text_field), .anchor = anchor, .caret = caret};
}

std::vector<Rect> boxes(const DisplayList& list, const std::string& prefix)
{
    // The boxes come back in paint order, so `.at(0)` means the first such command drawn.
    std::vector<Rect> out;
    for (const DrawCommand* c : matching(list, prefix))
        out.push_back(box(*c));
    return out;
}

// The members are plain function pointers, so the lambdas in the table cannot capture. Any state
// they share passes through the statics above.
struct EdgeCase {
    const char* what;
    void (*declare)();
    void (*before)(Scene&);
    void (*after)(Scene&);
    void (*check)(const Scene&);
};

TEST(Painter, EdgeCases)
{
    FakeShaperScope fake(shaper);
    set_dark(false);
    const EdgeCase cases[] = {
        {"a Slider with minimum = maximum = 10 draws its knob at the left end",
         [] {
             slider_value() = 10.0;
             slider_200(10, 10);
         },
         nothing, nothing,
         [](const Scene& s) {
             // B = (100, 139, 200, 22): the knob's centre is 9 in from the left.
             const std::vector<Rect> knobs = boxes(s.list, "fill 255,255,255,255");
             ASSERT_EQ(knobs.size(), 1u);
             // A knob 18 wide at x 100 has its centre at 109, which is 9 in from the left end. Its
             // y is 139 + (22 − 18) / 2 = 141.
             EXPECT_TRUE(near(knobs[0], {100.0, 141.0, 18.0, 18.0}));
         }},
        {"a value beyond the maximum draws the knob at the right end",
         [] {
             slider_value() = 5.0;
             slider_200(0, 1);
         },
         nothing, nothing,
         [](const Scene& s) {
             const std::vector<Rect> knobs = boxes(s.list, "fill 255,255,255,255");
             ASSERT_EQ(knobs.size(), 1u);
             // The value 5 is held to the right end: the centre is 300 − 9 = 291, so the knob's
             // left edge is 282. The filled track runs from 109 to 291, which is 182 long, and is
             // 4 high around the centre line at 150.
             EXPECT_TRUE(near(knobs[0], {282.0, 141.0, 18.0, 18.0}));
             // The filled part of the track runs to the knob.
             EXPECT_TRUE(near(boxes(s.list, fill_of(ThemeEntry::accent)).at(0),
                              {109.0, 148.0, 182.0, 4.0}));
         }},
        {"a Scroll 0.4 over its viewport shows no thumb", [] { scroll_over(200.4, 200.0); },
         nothing, nothing,
         [](const Scene& s) {
             // Overflowing by only 0.4 gives no thumb. The painted list and `scrollbar_geometry`
             // must agree on this.
             EXPECT_TRUE(matching(s.list, fill_of(ThemeEntry::scroll_thumb)).empty());
             EXPECT_FALSE(
                 scrollbar_geometry(node_of(s, ViewKind::scroll), s.window).vertical.present);
         }},
        {"a Scroll 39 high shows no thumb", [] { scroll_over(800.0, 39.0); }, nothing, nothing,
         [](const Scene& s) {
             // With 800 of content but a viewport of only 39, no thumb is drawn.
             EXPECT_TRUE(matching(s.list, fill_of(ThemeEntry::scroll_thumb)).empty());
         }},
        {"a Scroll 200 high over 800 at offset 300 has a track of 194 and a thumb of 48.5",
         [] { scroll_over(800.0, 200.0); },
         [](Scene& s) { s.window.caches.scroll_offsets[id_of(s, ViewKind::scroll)] = 300.0; },
         nothing,
         [](const Scene& s) {
             // The track is inset 3 at both ends, so it is 200 − 6 = 194 long and starts at y 53,
             // 6 wide at x 400 − 9 = 391. The longest offset is 800 − 200 = 600. The thumb is 194
             // × 200 / 800 = 48.5 long. It starts (194 − 48.5) × 300 / 600 = 72.75 down the track.
             const ScrollBarGeometry g = scrollbar_geometry(node_of(s, ViewKind::scroll), s.window);
             ASSERT_TRUE(g.vertical.present);
             EXPECT_FALSE(g.horizontal.present);
             EXPECT_TRUE(near(g.vertical.track, {391.0, 53.0, 6.0, 194.0}));
             EXPECT_EQ(g.vertical.max_offset, 600.0);
             const Rect thumb{391.0, 50.0 + 3.0 + 72.75, 6.0, 48.5};
             EXPECT_TRUE(near(g.vertical.thumb, thumb));
             const std::vector<Rect> thumbs = boxes(s.list, fill_of(ThemeEntry::scroll_thumb));
             ASSERT_EQ(thumbs.size(), 1u);
             EXPECT_TRUE(near(thumbs[0], thumb));
         }},
        {"a focused field with a selection shows the selection and no caret",
         [] {
             field_text() = Str("hello");
             field_200();
         },
         [](Scene& s) { focus_field(s, 1, 4); }, nothing,
         [](const Scene& s) {
             const std::vector<Rect> selection = boxes(s.list, fill_of(ThemeEntry::selection));
             ASSERT_EQ(selection.size(), 1u);
             // Selecting offsets 1 to 4 of "hello" starts 1 × 8 in from 108, at 116, and spans 3 ×
             // 8 = 24. No accent fill means no caret, and exactly one accent stroke 2 wide is the
             // focus ring.
             EXPECT_TRUE(near(selection[0], {116.0, 140.0, 24.0, 20.0}));
             EXPECT_TRUE(matching(s.list, fill_of(ThemeEntry::accent)).empty());
             EXPECT_EQ(
                 matching(s.list, "stroke " + channels(theme_colour(ThemeEntry::accent)) + " w=2")
                     .size(),
                 1u);
         }},
        {"an empty focused field shows its label as placeholder and the caret at the origin",
         [] {
             field_text() = Str("");
             field_200();
         },
         [](Scene& s) { focus_field(s, 0, 0); }, nothing,
         [](const Scene& s) {
             const std::vector<const DrawCommand*> label =
                 matching(s.list, "text \"Name\" override=" +
                                      channels(theme_colour(ThemeEntry::placeholder)));
             ASSERT_EQ(label.size(), 1u);
             // The placeholder "Name" is 4 × 8 = 32 wide at the text origin. It is drawn with the
             // placeholder colour as an override.
             EXPECT_TRUE(near(box(*label[0]), {108.0, 140.0, 32.0, 20.0}));
             const std::vector<Rect> caret = boxes(s.list, fill_of(ThemeEntry::accent));
             ASSERT_EQ(caret.size(), 1u);
             // The caret is 1.5 wide and one line (20) high, at offset 0.
             EXPECT_TRUE(near(caret[0], {108.0, 140.0, 1.5, 20.0}));
         }},
        {"a Toggle halfway in the light theme has the track (129, 202, 151), its knob 8 right",
         [] {
             toggle_flag() = false;
             Toggle(Str(""), []() -> bool& { return toggle_flag(); });
         },
         nothing,
         [](Scene& s) {
             // This knob animation holds the toggle halfway. The case's name gives the blended
             // track colour it expects.
             s.window.animations.knobs[id_of(s, ViewKind::toggle)] = KnobAnimation{0, 1, 0.5, 0};
         },
         [](const Scene& s) {
             // Track (181, 139, 38, 22); the off knob's centre would be at x 192.
             const std::vector<Rect> track = boxes(s.list, "fill 129,202,151,255");
             ASSERT_EQ(track.size(), 1u);
             EXPECT_TRUE(near(track[0], {181.0, 139.0, 38.0, 22.0}));
             const std::vector<Rect> knob = boxes(s.list, "fill 255,255,255,255");
             ASSERT_EQ(knob.size(), 1u);
             // The track (181, 139, 38, 22) has its off centre 11 in, at 192, and its on centre at
             // 219 − 11 = 208. The travel is therefore 16, and halfway is 8. The knob's left edge
             // is 200 − 9 = 191.
             EXPECT_TRUE(near(knob[0], {192.0 + 8.0 - 9.0, 141.0, 18.0, 18.0}));
         }},
        {"an animated view is drawn in the animation's rectangle with its text",
         [] {
             Button(Str("Go"), [] {});
             background(ThemeColour{7, std::nullopt}, 4);
         },
         nothing, [](Scene& s) { animate(s, ViewKind::button, 20.0, 10.0); },
         [](const Scene& s) {
             // Laid out at (178, 134, 44, 32), its label at (192, 140).
             EXPECT_TRUE(
                 near(boxes(s.list, fill_of(ThemeEntry::blue)).at(0), {198.0, 144.0, 44.0, 32.0}));
             // The label, laid out at (192, 140), moves with its button to (212, 150). "Go" is 2 ×
             // 8 = 16 wide.
             EXPECT_TRUE(near(boxes(s.list, "text \"Go\"").at(0), {212.0, 150.0, 16.0, 20.0}));
         }},
        {"the focus ring of an animated slider stays at the laid-out rectangle",
         [] {
             slider_value() = 0.0;
             slider_200(0, 1);
         },
         [](Scene& s) {
             s.window.pressed_control = id_of(s, ViewKind::slider);
             // Pressing the slider with the focus ring on makes the painter draw the ring.
             s.window.focus_ring = true;
         },
         [](Scene& s) { animate(s, ViewKind::slider, 20.0, 10.0); },
         [](const Scene& s) {
             // The track moves with the animation; the ring, B grown by 1 and
             // stroked 2 wide inside that, traces B itself.
             EXPECT_TRUE(near(boxes(s.list, fill_of(ThemeEntry::control_pressed)).at(0),
                              {129.0, 158.0, 182.0, 4.0}));
             const std::vector<Rect> ring =
                 boxes(s.list, "stroke " + channels(theme_colour(ThemeEntry::accent)) + " w=2");
             ASSERT_EQ(ring.size(), 1u);
             // The track is at (109, 150 − 2) moved by (20, 10), giving (129, 158). The ring is
             // not moved by the animation.
             EXPECT_TRUE(near(ring[0], {100.0, 139.0, 200.0, 22.0}));
         }},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case builds and paints a fresh scene. Only the statics carry over, and each case's
        // declare sets those.
        const Scene s = paint_scene(c.declare, c.before, c.after);
        c.check(s);
    }
}

TEST(Painter, ABorderedFocusedSliderDrawsInTheseSteps)
{
    FakeShaperScope fake(shaper);
    set_dark(false);
    slider_value() = 0.5;
    const Scene s = paint_scene(
        [] {
            slider_200(0, 1);
            background(ThemeColour{13, std::nullopt}, 4);
            hoverBackground(ThemeColour{14, std::nullopt}, 4);
            border(ThemeColour{3, std::nullopt}, 2, 6);
        },
        [](Scene& s) {
            const ViewId id = id_of(s, ViewKind::slider);
            // Marking the slider as the hover-background target, the pressed control and the focus
            // holder switches on every optional layer in one paint.
            s.window.hover.hover_background = id;
            s.window.pressed_control = id;
            s.window.focus_ring = true;
        },
        nothing);
    const std::string accent = channels(theme_colour(ThemeEntry::accent));
    const std::vector<std::string> want{
        fill_of(ThemeEntry::surface1),         // background
        fill_of(ThemeEntry::surface2),         // hover background
        fill_of(ThemeEntry::control_pressed),  // track
        fill_of(ThemeEntry::accent),           // filled part
        "fill 0,0,0,40",                       // knob shadow
        "fill 255,255,255,255",                // knob
        "stroke " + channels(theme_colour(ThemeEntry::control_border)) + " w=1",  // its outline
        "stroke " + accent + " w=2",                                              // focus ring
        "stroke " + channels(theme_colour(ThemeEntry::red)) + " w=2",             // border
    };
    // The background and hover background come first, then the track, its filled part, the knob's
    // shadow, face and outline. The focus ring and the view's own border come last, above the
    // control.
    EXPECT_EQ(lines(s.list), want);
}

TEST(Painter, AButtonFaceRendersInTheControlColour)
{
    FakeShaperScope fake(shaper);
    set_dark(false);
    const Scene s = paint_scene(
        [] {
            Button(Str("Go"), [] {});
            frame({.width = 120.0, .height = 40.0});
        },
        nothing, nothing, 2.0);
    // The face is (140, 130, 120, 40) DIPs; the probe lies left of the label.
    const std::vector<uint8_t> rgba = render_to_bitmap(s.list, 800, 600, std::nullopt);
    ASSERT_EQ(rgba.size(), size_t(800 * 600 * 4));
    // Pixel (300, 300) is DIP (150, 150). That lies inside the face, which spans pixels 280 to 519
    // across, and left of the 16-wide label centred at DIP 200.
    const size_t at = (size_t(300) * 800 + 300) * 4;
    const Rgba32 face = theme_colour(ThemeEntry::control);
    // `Rgba32` keeps red in the low byte and alpha in the high byte, while the bitmap stores r, g,
    // b, a in that order.
    EXPECT_EQ(rgba[at], face & 0xff);
    EXPECT_EQ(rgba[at + 1], face >> 8 & 0xff);
    EXPECT_EQ(rgba[at + 2], face >> 16 & 0xff);
    EXPECT_EQ(rgba[at + 3], 255);
    // Outside the face nothing is drawn.
    EXPECT_EQ(rgba[(size_t(300) * 800 + 270) * 4 + 3], 0);
}

TEST(Painter, ButtonFaceAndLabelFollowItsState)
{
    FakeShaperScope fake(shaper);
    set_dark(false);
    const std::string accent = channels(theme_colour(ThemeEntry::accent));
    struct Case {
        const char* what;
        bool hovered, pressed, own_background, own_foreground;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"at rest",
         false,
         false,
         false,
         false,
         {fill_of(ThemeEntry::control), "text \"Go\" override=" + accent}},
        {"hovered",
         true,
         false,
         false,
         false,
         {fill_of(ThemeEntry::control_hovered), "text \"Go\" override=" + accent}},
        {"pressed wins over hovered",
         true,
         true,
         false,
         false,
         {fill_of(ThemeEntry::control_pressed), "text \"Go\" override=" + accent}},
        {"its own background replaces the face",
         false,
         false,
         true,
         false,
         {fill_of(ThemeEntry::purple), "text \"Go\" override=" + accent}},
        {"its own foreground keeps the label's colour",
         false,
         false,
         false,
         true,
         {fill_of(ThemeEntry::control), "text \"Go\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A static pointer lets the captureless declare and before lambdas read the current case.
        // It is reassigned before each `paint_scene`.
        static const Case* current;
        current = &c;
        const Scene s = paint_scene(
            [] {
                Button(Str("Go"), [] {});
                if (current->own_background)
                    background(ThemeColour{8, std::nullopt}, 4);
                if (current->own_foreground)
                    foreground(ThemeColour{3, std::nullopt});
            },
            [](Scene& s) {
                const ViewId id = id_of(s, ViewKind::button);
                if (current->hovered)
                    s.window.hover.reacting = id;
                if (current->pressed)
                    s.window.press_target = id;
            },
            nothing);
        // A button with no foreground of its own draws its label with the accent as an override.
        // Giving it a foreground removes that override.
        EXPECT_EQ(lines(s.list), c.want);
    }
}

TEST(Painter, AFieldShowsTheCompositionWithItsUnderlineAndCaret)
{
    FakeShaperScope fake(shaper);
    set_dark(false);
    field_text() = Str("ab");
    // "xyz" composed at 1, its cursor after "x": the field shows "axyzb".
    const Scene s = paint_scene([] { field_200(); },
                                [](Scene& s) {
                                    focus_field(s, 1, 1);
                                    // The preedit "xyz" is placed at caret 1 of "ab", which gives
                                    // "axyzb". Its cursor sits 1 character into the composition.
                                    s.window.preedit = Preedit{Str("xyz"), 1};
                                },
                                nothing);
    const std::string text = channels(theme_colour(ThemeEntry::text));
    // The caret is drawn before the text and the underline after it, all inside the clip, which is
    // popped last.
    const std::vector<std::string> want{
        fill_of(ThemeEntry::text_field_background),
        "stroke " + channels(theme_colour(ThemeEntry::accent)) + " w=2",
        "clip",
        fill_of(ThemeEntry::accent),  // the caret
        "text \"axyzb\"",
        "fill " + text,  // the underline
        "pop",
    };
    EXPECT_EQ(lines(s.list), want);
    // The caret is at 108 + (1 + 1) × 8 = 124: one character of "ab", then one of the composition.
    // The underline spans the 3 composed characters, from 116 for 24. It is 1 high at the bottom
    // of the line, at 140 + 20 − 1 = 159.
    EXPECT_TRUE(near(boxes(s.list, fill_of(ThemeEntry::accent)).at(0), {124.0, 140.0, 1.5, 20.0}));
    EXPECT_TRUE(near(boxes(s.list, "fill " + text).at(0), {116.0, 159.0, 24.0, 1.0}));
    // The clip is B inset by 2.
    EXPECT_TRUE(near(boxes(s.list, "clip").at(0), {102.0, 136.0, 196.0, 28.0}));
}

TEST(Painter, AnUnfocusedFieldShowsItsTextInAThinBorder)
{
    FakeShaperScope fake(shaper);
    set_dark(false);
    field_text() = Str("hello");
    const Scene s = paint_scene([] { field_200(); });
    const std::vector<std::string> want{
        fill_of(ThemeEntry::text_field_background),
        "stroke " + channels(theme_colour(ThemeEntry::control_border)) + " w=1",
        "clip",
        "text \"hello\"",
        "pop",
    };
    EXPECT_EQ(lines(s.list), want);
    // The stroke stays inside B: its outline is inset by half its width.
    EXPECT_TRUE(near(boxes(s.list, "stroke").at(0), {100.5, 134.5, 199.0, 31.0}));
}

int32_t& picked()
{
    // The picker starts with tag 1, so the second segment ("two") is the selected one.
    static int32_t choice = 1;
    return choice;
}

TEST(Painter, APickerMarksTheSelectedSegment)
{
    FakeShaperScope fake(shaper);
    set_dark(false);
    const Scene s = paint_scene([] {
        Picker([]() -> int32_t& { return picked(); });
        Text(Str("one"));
        tag(int32_t{0});
        Text(Str("two"));
        tag(int32_t{1});
        end();
    });
    const ViewNode& picker = node_of(s, ViewKind::picker);
    ASSERT_EQ(picker.segments.size(), 2u);
    // One control face is drawn behind the whole picker. Only the selected segment gets its own
    // fill and a 0.5 border, placed before that segment's label.
    const std::vector<std::string> want{
        fill_of(ThemeEntry::control),
        "text \"one\"",
        fill_of(ThemeEntry::selected_segment),
        "stroke " + channels(theme_colour(ThemeEntry::control_border)) + " w=0.5",
        "text \"two\"",
    };
    EXPECT_EQ(lines(s.list), want);
    EXPECT_TRUE(
        near(boxes(s.list, fill_of(ThemeEntry::selected_segment)).at(0), picker.segments[1]));
}

TEST(Painter, APopoverHasAShadowAFaceAndAnEdge)
{
    FakeShaperScope fake(shaper);
    set_dark(false);
    // A static lets the captureless binding lambda return a reference that outlives the
    // declaration.
    static bool shown = true;
    const Scene s = paint_scene(
        [] {
            Text(Str("anchor"));
            // The popover's content is declared only when `Popover` returns true. It must be
            // closed with `end_popover`.
            if (Popover([]() -> bool& { return shown; }, 0)) {
                Spacer();
                end_popover();
            }
        },
        nothing,
        [](Scene& s) {
            // The frame places popovers; here it goes to (50, 60, 100, 40).
            TextFormatCache cache;
            LayoutContext lc{.text = cache};
            ViewNode& popover = mutable_node(s, ViewKind::popover);
            // As in `paint_scene`, the node is measured before it is placed.
            measure_view(lc, popover, 100, 40, TextStyle{});
            place_view(lc, popover, {50, 60, 100, 40});
        });
    const std::vector<std::string> want{
        "text \"anchor\"",
        "fill 0,0,0,20",
        fill_of(ThemeEntry::popover_background),
        "stroke " + channels(theme_colour(ThemeEntry::control_border)) + " w=1",
    };
    EXPECT_EQ(lines(s.list), want);
    const std::vector<Rect> fills = boxes(s.list, "fill");
    // The shadow is the face (50, 60, 100, 40) grown by 1 on each side and moved 2 down. That
    // gives (49, 60 − 1 + 2, 102, 42).
    EXPECT_TRUE(near(fills.at(0), {49.0, 61.0, 102.0, 42.0}));
    EXPECT_TRUE(near(fills.at(1), {50.0, 60.0, 100.0, 40.0}));
}

TEST(Painter, ACanvasIsDrawnAsItsRecordingClippedToItsRectangle)
{
    FakeShaperScope fake(shaper);
    set_dark(false);
    static Size drawn_at;
    const Scene s = paint_scene(
        [] {
            Canvas([](double w, double h) {
                // The closure gets the frame's size in DIPs (100 × 50), not its 200 × 100 pixels.
                drawn_at = {w, h};
                canvas_fill_rounded_rect(0, 0, 10, 10, ThemeColour{3, std::nullopt}, 0);
            });
            frame({.width = 100.0, .height = 50.0});
        },
        nothing, nothing, 2.0);
    EXPECT_EQ(drawn_at, (Size{100.0, 50.0}));
    // The canvas's recording is nested as a single list command inside a clip to its rectangle.
    EXPECT_EQ(lines(s.list), (std::vector<std::string>{"clip", "list", "pop"}));
    // B = (150, 125, 100, 50) DIPs, at scale 2.
    EXPECT_TRUE(near(boxes(s.list, "clip").at(0), {300.0, 250.0, 200.0, 100.0}));
    const auto& list = std::get<DrawList>(s.list.commands[1]);
    EXPECT_EQ(list.transform, (Affine{2, 0, 0, 2, 300, 250}));
    // The nested list holds just the one fill the closure drew.
    EXPECT_EQ(list.list->commands.size(), 1u);
}

TEST(Painter, AnIconIsItsPictureFittedInTheForeground)
{
    FakeShaperScope fake(shaper);
    set_dark(false);
    const Scene s = paint_scene([] {
        // With font size 20 the icon is 23 × 23, centred at ((400 − 23) / 2, (300 − 23) / 2) =
        // (188.5, 138.5).
        Icon(0);
        font(20.0, std::nullopt);
    });
    // 23 × 23 at (188.5, 138.5); the 24-unit drawing is scaled by 23 / 24.
    ASSERT_EQ(lines(s.list), (std::vector<std::string>{"picture"}));
    const auto& picture = std::get<DrawPicture>(s.list.commands[0]);
    EXPECT_DOUBLE_EQ(picture.transform.a, 23.0 / 24.0);
    EXPECT_DOUBLE_EQ(picture.transform.e, 188.5);
    EXPECT_DOUBLE_EQ(picture.transform.f, 138.5);
    EXPECT_EQ(picture.picture->width, 24.0);
}

// Markdown items at content y 0 (a text 20 high), 50 (a box 20 high), 500 (a
// box) and 2000 (a picture 10 px wide shown 20 wide), in a Scroll 100 high.
void declare_markdown_scroll()
{
    open_stack(3, 0, 1);
    if (ViewBuilder* b = active_view_builder())
        add_leaf_view(*b, ViewKind::markdown, MarkdownViewPayload{});
    // 3000 of content inside a 100-high Scroll means that only one window of 100 DIPs is visible
    // at any offset.
    frame({.height = 3000.0});
    end();
    frame({.height = 100.0});
}

// This runs after layout, because it fills in the markdown node's layout directly.
void give_markdown_items(Scene& s)
{
    TextFormatCache cache;
    MarkdownLayout m;
    // Made in place: g++ 12 takes a variant moved by the vector's growth for
    // one read before it is written.
    m.ops.reserve(4);
    m.ops.emplace_back(std::in_place_type<MarkdownTextOp>, 0.0, 0.0,
                       text_layout(cache, "top", {}, {.colour = 0xFF000000}));
    // `0xFF0000FF` is read back as "fill 255,0,0,255" and `0xFF00FF00` as "fill 0,255,0,255",
    // because red sits in the low byte.
    m.ops.emplace_back(std::in_place_type<MarkdownRoundedRectOp>, 0xFF0000FF, 2.0, 0.0, 50.0, 100.0,
                       20.0);
    m.ops.emplace_back(std::in_place_type<MarkdownRoundedRectOp>, 0xFF00FF00, 2.0, 0.0, 500.0,
                       100.0, 20.0);
    // The picture's image is 10 × 5 pixels (200 = 10 × 5 × 4 bytes). It is shown 20 wide, so it is
    // scaled by 2.
    m.ops.emplace_back(std::in_place_type<MarkdownPictureOp>, 4.0, 2000.0, 20.0, 10.0,
                       Box<ImageRecord>(ImageRecord{10.0, 5.0, std::vector<uint8_t>(200, 0xff)}));
    mutable_node(s, ViewKind::markdown).markdown_layout = Box<MarkdownLayout>(std::move(m));
}

TEST(Painter, MarkdownDrawsOnlyTheItemsInTheScrollsViewport)
{
    FakeShaperScope fake(shaper);
    set_dark(false);
    struct Case {
        double offset;
        std::vector<std::string> want;
    };
    // At offset 0 the viewport covers 0 to 100, which holds the text at 0 and the box at 50. At
    // 450 it covers 450 to 550 and holds only the box at 500. At 1950 it holds only the picture at
    // 2000. The thumb is painted after the content's clip is popped.
    const Case cases[] = {
        {0.0,
         {"clip", "text \"top\"", "fill 255,0,0,255", "pop", fill_of(ThemeEntry::scroll_thumb)}},
        {450.0, {"clip", "fill 0,255,0,255", "pop", fill_of(ThemeEntry::scroll_thumb)}},
        {1950.0, {"clip", "image", "pop", fill_of(ThemeEntry::scroll_thumb)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // A static lets the captureless before lambda read the case's offset.
        static double offset;
        offset = c.offset;
        const Scene s = paint_scene(
            declare_markdown_scroll,
            [](Scene& s) { s.window.caches.scroll_offsets[id_of(s, ViewKind::scroll)] = offset; },
            give_markdown_items);
        EXPECT_EQ(lines(s.list), c.want);
        const Rect b = node_of(s, ViewKind::markdown).bounds;
        if (c.offset == 1950.0) {
            const auto& image = std::get<DrawImage>(s.list.commands[1]);
            // The scale is 20 / 10 = 2. The image sits at the item's offset (4, 2000) from the
            // markdown node's bounds.
            EXPECT_EQ(image.transform, (Affine{2, 0, 0, 2, b.x + 4, b.y + 2000}));
            EXPECT_EQ(image.opacity, 1.0f);
        }
    }
}

TEST(PaintHelpers, NormaliseRectanglesLimitRadiiAndCarryTheTransform)
{
    WindowState window;
    DisplayList list;
    // At scale 2 with offset (3, 4), every command's transform is (2, 0, 0, 2, 6, 8), while the
    // path stays in DIPs.
    PaintContext ctx{std::nullopt, list, window, 2.0, {3.0, 4.0}};
    struct Case {
        const char* what;
        Rect rect;
        double radius;
        Rect bounds;  // in DIPs
        Point first;  // where the outline starts: the top edge, the radius in
    };
    // The rectangle (10, 20, −4, −6) becomes (6, 14, 4, 6), and its outline starts at 6 + 1 = 7. A
    // radius of −5 works as 5. A radius of 30 is cut to half of the 20 side, which is 10.
    const Case cases[] = {
        {"negative width and height swap the edges", {10, 20, -4, -6}, 1, {6, 14, 4, 6}, {7, 14}},
        {"a negative radius counts by its size", {0, 0, 40, 20}, -5, {0, 0, 40, 20}, {5, 0}},
        {"a radius past half the shorter side is limited",
         {0, 0, 40, 20},
         30,
         {0, 0, 40, 20},
         {10, 0}},
    };
    const Affine t{2, 0, 0, 2, 6, 8};  // (s, 0, 0, s, s · ox, s · oy)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.commands.clear();
        fill_rounded_rect(ctx, c.rect, c.radius, 0xFF000000);
        const auto& fill = std::get<FillPath>(list.commands.at(0));
        EXPECT_EQ(fill.transform, t);
        EXPECT_FALSE(fill.even_odd);
        // Bounds are measured without the transform, so they are in DIPs.
        EXPECT_TRUE(near(path_box(fill.path, Affine{}), c.bounds));
        EXPECT_EQ(elements(fill.path).at(0).p, c.first);
    }

    // A stroke wider than the rectangle shrinks its outline to nothing, never below.
    list.commands.clear();
    stroke_rounded_rect(ctx, {0, 0, 3, 3}, 1, 4, 0xFF000000);
    const auto& stroke = std::get<StrokePath>(list.commands.at(0));
    // Insetting a 3 × 3 box by half of the 4-wide stroke would leave a negative size. The outline
    // stops at a zero size at (2, 2).
    EXPECT_TRUE(near(path_box(stroke.path, Affine{}), {2, 2, 0, 0}));
    EXPECT_EQ(stroke.style.width, 4.0);
    EXPECT_EQ(stroke.style.miter_limit, 4.0);
    EXPECT_EQ(stroke.style.join, StrokeJoin::round);
    EXPECT_EQ(stroke.style.start_cap, StrokeCap::round);
    EXPECT_EQ(stroke.style.end_cap, StrokeCap::round);
    EXPECT_TRUE(stroke.style.dashes.empty());

    // A 24 × 12 picture fitted into 48 × 48 is doubled and centred vertically.
    list.commands.clear();
    // 24 × 12 fitted into 48 × 48 is doubled to 48 × 24, leaving (48 − 24) / 2 = 12 above it. With
    // the context's scale 2 and offset (3, 4), that gives scale 4 and translation (6, 8 + 24).
    draw_image_fitted(ctx, Box<Picture>(Picture{{}, 24.0, 12.0}), {0, 0, 48, 48});
    const auto& picture = std::get<DrawPicture>(list.commands.at(0));
    EXPECT_EQ(picture.transform, (Affine{4, 0, 0, 4, 6, 8 + 2 * 12}));
}

// At a scale that is no whole number the rectangles of fills, strokes and
// clips keep to whole pixels: each edge moves to the nearest pixel edge (so
// neighbours still meet), a line of up to 2 DIPs and a stroke are whole pixels
// thick wherever they lie; at a whole-number scale nothing moves. Boxes in
// pixels.
TEST(PaintHelpers, LinesAndEdgesKeepToWholePixelsAtAFractionalScale)
{
    WindowState window;
    DisplayList list;
    struct Case {
        const char* what;
        double scale;
        Point offset;
        Rect rect;
        Rect pixels;
    };
    // Worked: 25 × 1.5 = 37.5 rounds to 38, with the height kept at 1 pixel. 24 × 1.5 = 36. At
    // 1.25, 12.5 rounds to 13, 111 × 1.25 = 138.75 rounds to 139 (width 126), and 43 × 1.25 =
    // 53.75 rounds to 54 (height 41). The neighbours meet at 33 × 1.5 = 49.5, which rounds to 50,
    // and 66 × 1.5 = 99 leaves a width of 49. With the 0.3 offset, 25.3 × 1.5 = 37.95 still rounds
    // to 38.
    const Case cases[] = {
        {"a 1 DIP line at 1.5 is one pixel", 1.5, {}, {0, 25, 100, 1}, {0, 38, 150, 1}},
        {"and one pixel a DIP lower", 1.5, {}, {0, 24, 100, 1}, {0, 36, 150, 1}},
        {"a 2 DIP line at 1.5 is three", 1.5, {}, {0, 10, 100, 2}, {0, 15, 150, 3}},
        {"half a DIP is still one pixel", 1.25, {}, {0, 10, 100, 0.5}, {0, 13, 125, 1}},
        {"a box at 1.25: its edges to the nearest", 1.25, {}, {10, 10, 101, 33}, {13, 13, 126, 41}},
        {"a neighbour on the left", 1.5, {}, {0, 0, 33, 10}, {0, 0, 50, 15}},
        {"meets the one on its right", 1.5, {}, {33, 0, 33, 10}, {50, 0, 49, 15}},
        {"content scrolled by a fraction", 1.5, {0, 0.3}, {0, 25, 100, 1}, {0, 38, 150, 1}},
        {"a whole-number scale moves nothing", 2.0, {}, {10.25, 0, 1, 1}, {20.5, 0, 2, 2}},
        {"nor does scale 1", 1.0, {}, {10.25, 0.5, 1, 1}, {10.25, 0.5, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintContext ctx{std::nullopt, list, window, c.scale, c.offset};
        list.commands.clear();
        fill_rounded_rect(ctx, c.rect, 0.0, 0xFF000000);
        // A clip over the same rectangle must snap to exactly the same pixels as the fill.
        push_clip(ctx, c.rect, 0.0);
        EXPECT_TRUE(near(box(list.commands.at(0)), c.pixels));
        EXPECT_TRUE(near(box(list.commands.at(1)), c.pixels));
    }

    // A border of 1 DIP inside a box at 1.5: one pixel inside the box's whole
    // pixels; 2 DIPs at 1.25 are two pixels.
    for (const auto& [scale, width, pixels] :
         {std::tuple{1.5, 1.0, 1.0}, std::tuple{1.25, 2.0, 2.0}, std::tuple{2.0, 1.0, 2.0}}) {
        SCOPED_TRACE(scale);
        PaintContext ctx{std::nullopt, list, window, scale, {}};
        list.commands.clear();
        stroke_rounded_rect(ctx, {10, 10, 40, 20}, 4.0, width, 0xFF000000);
        const auto& stroke = std::get<StrokePath>(list.commands.at(0));
        // Worked: 1 DIP at 1.5 becomes one pixel (2/3 of a DIP), 2 DIPs at 1.25 become two pixels,
        // and at scale 2 the width is left unchanged.
        EXPECT_DOUBLE_EQ(stroke.style.width * scale, pixels);
        // The outline runs half the width inside the box's whole pixels.
        const double x0 = std::round(10 * scale), x1 = std::round(50 * scale);
        const double y0 = std::round(10 * scale), y1 = std::round(30 * scale);
        const double half = pixels / 2;
        EXPECT_TRUE(near(box(list.commands.at(0)),
                         {x0 + half, y0 + half, x1 - x0 - pixels, y1 - y0 - pixels}));
    }

    // Drawn: the line at 1.5 is one row of full colour and nothing beside it.
    PaintContext ctx{std::nullopt, list, window, 1.5, {}};
    list.commands.clear();
    fill_rounded_rect(ctx, {0, 25, 20, 1}, 0.0, 0xFF000000);
    // The ground is white, so in column 5 only row 38 (the line, 25 × 1.5 rounded) has a red
    // channel of 0.
    const std::vector<uint8_t> rgba = render_to_bitmap(list, 30, 60, 0xFFFFFFFF);
    ASSERT_EQ(rgba.size(), 30u * 60u * 4u);
    std::vector<int> column;
    for (int y = 0; y < 60; ++y)
        column.push_back(rgba[(size_t(y) * 30 + 5) * 4]);
    std::vector<int> want(60, 255);
    want[38] = 0;
    EXPECT_EQ(column, want);
}

// A view declared without modifiers takes its text's size and the style it
// inherits, and paints its text alone: nothing behind it, no border, no clip.
TEST(Painter, AViewWithoutModifiersPaintsItsTextAlone)
{
    FakeShaperScope fake(shaper);
    set_dark(false);
    const Scene s = paint_scene([] {
        open_stack(0, 0, 0);
        Text(Str("abc"));
        end();
    });
    const ViewNode& text = node_of(s, ViewKind::text);
    // "abc" is 3 × 8 = 24 wide and one 20-high line tall.
    EXPECT_EQ(text.bounds.width, 24.0);
    EXPECT_EQ(text.bounds.height, 20.0);
    EXPECT_EQ(text.style, TextStyle{});
    EXPECT_EQ(lines(s.list), std::vector<std::string>{"text \"abc\""});
}

TEST(Painter, ADividerFillsItsFrame)
{
    FakeShaperScope fake(shaper);
    set_dark(false);
    const Scene s = paint_scene([] {
        open_stack(0, 0, 1);
        Text(Str("a"));
        Divider();
        end();
        frame({.width = 100.0});
    });
    const std::vector<Rect> line = boxes(s.list, fill_of(ThemeEntry::separator));
    ASSERT_EQ(line.size(), 1u);
    // The divider's fill matches its laid-out bounds exactly, and those bounds are 1 high.
    EXPECT_TRUE(near(line[0], node_of(s, ViewKind::divider).bounds));
    EXPECT_EQ(line[0].height, 1.0);
}

}  // namespace
}  // namespace quorin
