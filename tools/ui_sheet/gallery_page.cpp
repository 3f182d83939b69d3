// tools/ui_sheet/gallery_page.cpp: `ui-sheet gallery --theme light|dark OUT.png`,
// every built-in control laid out and painted by the widget painter at scale 2,
// in the states a window shows it in: at rest, hovered, pressed and focused; a
// field with a selection, a placeholder and a composition; a toggle halfway
// through its slide; an open popover, a scrolled view with its thumb, a row of
// icons, and a Markdown view's items.
//
// Each sample is a tree of its own with a window state of its own, laid out in
// its cell of the page: the window state holds one hovered, pressed and focused
// view, and the page shows many at once.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/controls/painter.h"
#include "quorin-runtime/ui/image/image_write.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/markdown/markdown_draw.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/theme.h"
#include "quorin-runtime/ui/view/markdown_layout.h"
#include "quorin-runtime/ui/view/view_builder.h"
#include "tools/ui_sheet/sheet.h"

using namespace quorin;
using namespace ui_sheet;

namespace {

// Six cells of 140 with gaps of 8 and margins of 20 make a page 920 wide: 40 + 840 + 40.
constexpr double margin = 20, cell_w = 140, cell_gap = 8, columns = 6;
constexpr double page_w = 2 * margin + columns * cell_w + (columns - 1) * cell_gap;

// ---- The application's side: what the controls are bound to ----

struct Bound {
    // Every sample binds its controls to these fields by reference, through the lambdas passed to
    // the controls.
    Str text = Str("Clay, stiff");
    Str empty;
    Str composing = Str("ab");
    bool off = false, on = true;
    double value = 0.3, high = 1.0, ten = 10.0;
    int32_t picked = 1;
    bool shown = true;
};

Bound& bound()
{
    // A single function-local instance shared by every sample for the whole run, so the references
    // the bindings return stay valid after each tree is built.
    static Bound b;
    return b;
}

ViewNode* find_kind(ViewNode& node, ViewKind kind)
{
    // Searches depth-first, parent before children, and returns the first match or nullptr.
    if (node.kind == kind)
        return &node;
    for (ViewNode& child : node.children) {
        if (ViewNode* found = find_kind(child, kind))
            return found;
    }
    return nullptr;
}

ViewId id_of(ViewTree& tree, ViewKind kind)
{
    const ViewNode* n = find_kind(tree.root, kind);
    // Returns 0 when the tree has no view of that kind.
    return n != nullptr ? n->id : 0;
}

// ---- Painting one sample ----

struct Gallery {
    // The list collects every sample's paint commands in page order and is rendered once at the
    // end. The cache is shared by all layouts on the page.
    DisplayList list;
    TextFormatCache cache;
};

void no_setup(ViewTree&, WindowState&) {}

// Declares the sample with its caption below it, lets `before` set the window's
// state, lays the tree out in `cell` (the composition spliced in as the host
// does), lets `after` set what depends on the layout, and paints it.
template <class Declare, class Before = decltype(no_setup), class After = decltype(no_setup)>
void sample(Gallery& g, Rect cell, std::string_view caption_text, Declare declare,
            Before before = no_setup, After after = no_setup)
{
    // The sample's views come first in the stack and its caption after. Lookups by kind therefore
    // find the sample's own views before the caption's text.
    ViewTree tree = build_view_tree(make_closure<void()>([&] {
        open_stack(0, 8, 1);
        declare();
        Text(Str(caption_text));
        font(11.0, std::nullopt);
        foreground(ThemeColour{int64_t(ThemeEntry::secondary), std::nullopt});
        end();
    }));
    WindowState window;
    // `before` runs ahead of layout, so layout reads what it sets: focus, preedit and scroll
    // offsets.
    before(tree, window);
    // Scroll offsets are read through a pointer into this window's caches, so an offset set by
    // `before` takes effect.
    LayoutContext lc{.text = g.cache, .scroll_offsets = &window.caches.scroll_offsets};
    if (window.preedit && window.text_focus) {
        const TextFocus& f = *window.text_focus;
        // The composition spans min to max of anchor and caret, so a selection made backwards
        // gives the same range. A caret at 1 gives the empty range [1, 1].
        lc.composition = Composition{window.preedit->text, f.view, std::min(f.anchor, f.caret),
                                     std::max(f.anchor, f.caret)};
    }
    measure_view(lc, tree.root, cell.width, cell.height, TextStyle{});
    place_view(lc, tree.root, cell);
    // `after` runs once bounds are known, which place_popover needs.
    after(tree, window);
    // Painting appends to the shared list at sheet_scale.
    PaintContext ctx{std::nullopt, g.list, window, sheet_scale, {}};
    paint_view(ctx, tree.root);
}

// A row's title, at the left of the page.
void row_heading(Gallery& g, double y, std::string_view title)
{
    // Each heading is a tree of its own with an empty window state, laid out in a band 24 high
    // across the page inside the margins.
    ViewTree tree = build_view_tree(make_closure<void()>([&] {
        open_stack(1, 0, 1);
        Text(Str(title));
        font(15.0, 3);
        Spacer();
        end();
        frame({.width = page_w - 2 * margin});
    }));
    LayoutContext lc{.text = g.cache};
    measure_view(lc, tree.root, page_w - 2 * margin, 24, TextStyle{});
    place_view(lc, tree.root, {margin, y, page_w - 2 * margin, 24});
    WindowState window;
    PaintContext ctx{std::nullopt, g.list, window, sheet_scale, {}};
    paint_view(ctx, tree.root);
}

Rect cell(int column, double y, double height, int span = 1)
{
    // A column starts at 20 + column·148. A span of n cells is n·140 plus n−1 gaps, so 2 cells
    // give 288.
    return {margin + column * (cell_w + cell_gap), y, span * cell_w + (span - 1) * cell_gap,
            height};
}

// ---- The rows ----

void button()
{
    Button(Str("Analyse"), [] {});
}

double buttons(Gallery& g, double y)
{
    row_heading(g, y, "Buttons");
    y += 30;
    sample(g, cell(0, y, 70), "at rest", button);
    // Only the hover state is set. The pressed sample sets both hover and press to the same
    // button.
    sample(g, cell(1, y, 70), "hovered", button,
           [](ViewTree& t, WindowState& w) { w.hover.reacting = id_of(t, ViewKind::button); });
    sample(g, cell(2, y, 70), "pressed", button, [](ViewTree& t, WindowState& w) {
        w.hover.reacting = id_of(t, ViewKind::button);
        w.press_target = id_of(t, ViewKind::button);
    });
    sample(g, cell(3, y, 70), "own background", [] {
        button();
        background(ThemeColour{int64_t(ThemeEntry::blue), std::nullopt}, 7);
        foreground(ThemeColour{int64_t(ThemeEntry::white), std::nullopt});
    });
    sample(g, cell(4, y, 70), "own foreground", [] {
        button();
        foreground(ThemeColour{int64_t(ThemeEntry::red), std::nullopt});
    });
    sample(g, cell(5, y, 70), "padded", [] {
        button();
        padding(4, 12, 4, 12);
    });
    // The next row starts 80 below the cells: 70 of cell height and 10 of space.
    return y + 80;
}

void field_with_text()
{
    TextField(Str("Soil name"), []() -> Str& { return bound().text; });
    frame({.width = cell_w - 8});
}

void empty_field()
{
    TextField(Str("Soil name"), []() -> Str& { return bound().empty; });
    frame({.width = cell_w - 8});
}

void focus(ViewTree& t, WindowState& w, uint64_t anchor, uint64_t caret)
{
    // Anchor and caret are offsets into the field's text; both are applied to the first text field
    // found.
    w.text_focus =
        TextFocus{.view = id_of(t, ViewKind::text_field), .anchor = anchor, .caret = caret};
}

double text_fields(Gallery& g, double y)
{
    row_heading(g, y, "Text fields");
    y += 30;
    sample(g, cell(0, y, 70), "at rest", field_with_text);
    sample(g, cell(1, y, 70), "placeholder", empty_field);
    // A caret at 4 in "Clay, stiff" falls between "Clay" and the comma.
    sample(g, cell(2, y, 70), "focused, caret", field_with_text,
           [](ViewTree& t, WindowState& w) { focus(t, w, 4, 4); });
    // Offsets 6 to 11 select "stiff".
    sample(g, cell(3, y, 70), "a selection", field_with_text,
           [](ViewTree& t, WindowState& w) { focus(t, w, 6, 11); });
    sample(g, cell(4, y, 70), "focused, empty", empty_field,
           [](ViewTree& t, WindowState& w) { focus(t, w, 0, 0); });
    sample(
        g, cell(5, y, 70), "a composition",
        [] {
            TextField(Str("Soil name"), []() -> Str& { return bound().composing; });
            frame({.width = cell_w - 8});
        },
        [](ViewTree& t, WindowState& w) {
            // The caret at 1 in "ab" is where the preedit "xyz" is spliced, between the two
            // letters.
            focus(t, w, 1, 1);
            w.preedit = Preedit{Str("xyz"), 2};
        });
    return y + 80;
}

double toggles_and_sliders(Gallery& g, double y)
{
    row_heading(g, y, "Toggles and sliders");
    y += 30;
    sample(g, cell(0, y, 60), "off",
           [] { Toggle(Str("Drained"), []() -> bool& { return bound().off; }); });
    sample(g, cell(1, y, 60), "on",
           [] { Toggle(Str("Drained"), []() -> bool& { return bound().on; }); });
    sample(
        g, cell(2, y, 60), "sliding, halfway",
        [] { Toggle(Str("Drained"), []() -> bool& { return bound().off; }); }, no_setup,
        [](ViewTree& t, WindowState& w) {
            // The knob animation is keyed by the toggle's id, so it can only be set once an id is
            // known.
            w.animations.knobs[id_of(t, ViewKind::toggle)] = KnobAnimation{0, 1, 0.5, 0};
        });
    auto slider = [] {
        // Bound to 0.3 on a range from 0 to 1.
        Slider([]() -> double& { return bound().value; }, 0, 1, 0);
        frame({.width = cell_w - 8});
    };
    sample(g, cell(3, y, 60), "slider at 0.3", slider);
    sample(g, cell(4, y, 60), "pressed", slider,
           [](ViewTree& t, WindowState& w) { w.press_target = id_of(t, ViewKind::slider); });
    sample(g, cell(5, y, 60), "focused from the keys", slider, [](ViewTree& t, WindowState& w) {
        // Sets the pressed control and the focus ring rather than the press target, which is what
        // distinguishes this sample from the pressed one.
        w.pressed_control = id_of(t, ViewKind::slider);
        w.focus_ring = true;
    });
    return y + 70;
}

double pickers_and_boxes(Gallery& g, double y)
{
    row_heading(g, y, "Picker, text, backgrounds and borders");
    y += 30;
    sample(g, cell(0, y, 70, 2), "a picker, the second option chosen", [] {
        // The bound value is 1, so the option tagged 1, "Spencer", shows as chosen.
        Picker([]() -> int32_t& { return bound().picked; });
        Text(Str("Bishop"));
        tag(int32_t{0});
        Text(Str("Spencer"));
        tag(int32_t{1});
        Text(Str("Ordinary"));
        tag(int32_t{2});
        end();
        frame({.width = 2 * cell_w - 8});
    });
    sample(g, cell(2, y, 70), "text over a divider", [] {
        Text(Str("Factor of safety"));
        Divider();
        frame({.width = cell_w - 20});
    });
    sample(g, cell(3, y, 70), "background, border", [] {
        Text(Str("Region 3"));
        padding(6, 10, 6, 10);
        background(ThemeColour{int64_t(ThemeEntry::surface2), std::nullopt}, 6);
        border(ThemeColour{int64_t(ThemeEntry::orange), std::nullopt}, 2, 6);
    });
    auto hover_row = [] {
        Text(Str("Soil 2"));
        padding(6, 10, 6, 10);
        hoverBackground(ThemeColour{int64_t(ThemeEntry::surface3), std::nullopt}, 6);
    };
    sample(g, cell(4, y, 70), "hover background off", hover_row);
    sample(g, cell(5, y, 70), "hover background on", hover_row, [](ViewTree& t, WindowState& w) {
        // The caption is also a text view, but "Soil 2" is declared first, so the lookup returns
        // it.
        w.hover.hover_background = id_of(t, ViewKind::text);
    });
    return y + 80;
}

double icons(Gallery& g, double y)
{
    row_heading(g, y, "Icons");
    y += 30;
    sample(g, cell(0, y, 60, 4), "built-in icons in the text colour, then in blue and at 24", [] {
        open_stack(1, 14, 1);
        // Icons 0, 9, …, 99 in the text colour. The second stack repeats the first four, each
        // recoloured and set at 24.
        for (int32_t i = 0; i < 12; ++i)
            Icon(i * 9);
        end();
        open_stack(1, 14, 1);
        for (int32_t i = 0; i < 4; ++i) {
            Icon(i * 9);
            foreground(ThemeColour{int64_t(ThemeEntry::blue), std::nullopt});
            font(24.0, std::nullopt);
        }
        end();
    });
    sample(g, cell(4, y, 60, 2), "an Svg view", [] {
        Svg(Str("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" "
                "stroke=\"currentColor\" stroke-width=\"2\"><path d=\"M2 20 L9 9 L14 14 L22 4\"/>"
                "<circle cx=\"9\" cy=\"9\" r=\"2\"/></svg>"));
        frame({.width = 32.0, .height = 32.0});
    });
    return y + 100;
}

// A popover opened below its anchor, as the frame places it.
void place_popover(ViewTree& t, WindowState&)
{
    // Runs after layout because the popover is placed from the button's final bounds. If either
    // view is missing, nothing is placed.
    ViewNode* popover = find_kind(t.root, ViewKind::popover);
    const ViewNode* anchor = find_kind(t.root, ViewKind::button);
    if (popover == nullptr || anchor == nullptr)
        return;
    TextFormatCache cache;
    LayoutContext lc{.text = cache};
    const Size size = measure_view(lc, *popover, 200, 200, TextStyle{});
    // The popover is measured within 200 × 200 and placed at the button's left edge, 6 below its
    // bottom edge.
    place_view(
        lc, *popover,
        {anchor->bounds.x, anchor->bounds.y + anchor->bounds.height + 6, size.width, size.height});
}

double popover_scroll_canvas(Gallery& g, double y)
{
    row_heading(g, y, "Popover, scroll view and canvas");
    y += 30;
    sample(
        g, cell(0, y, 150, 2), "an open popover",
        [] {
            open_stack(0, 0, 0);
            button();
            // The popover's content is declared only when the call returns true; the bound value
            // keeps it shown.
            if (Popover([]() -> bool& { return bound().shown; }, 0)) {
                open_stack(0, 6, 0);
                Text(Str("Run the analysis"));
                Text(Str("Stop"));
                foreground(ThemeColour{int64_t(ThemeEntry::red), std::nullopt});
                end();
                end_popover();
            }
            Spacer();
            end();
            frame({.height = 120.0});
        },
        no_setup, place_popover);
    sample(
        g, cell(2, y, 150, 2), "scrolled by 90, with its thumb",
        [] {
            open_stack(3, 0, 0);
            open_stack(0, 4, 0);
            for (int i = 1; i <= 20; ++i)
                Text(Str("Trial " + std::to_string(i) + ": factor 1." + std::to_string(20 + i)));
            end();
            end();
            frame({.width = 2 * cell_w - 8, .height = 120.0});
            border(ThemeColour{int64_t(ThemeEntry::separator), std::nullopt}, 1, 0);
        },
        [](ViewTree& t, WindowState& w) {
            // Keyed by the scroll view's id and set before layout, so the layout context reads it.
            w.caches.scroll_offsets[id_of(t, ViewKind::scroll)] = 90;
        });
    sample(g, cell(4, y, 150, 2), "a canvas, clipped to its rectangle", [] {
        Canvas([](double w, double h) {
            canvas_fill_rounded_rect(0, 0, w, h, ThemeColour{int64_t(ThemeEntry::surface1), {}}, 6);
            // This rect starts 100 from the right edge and is 160 wide, so its last 60 units fall
            // outside the canvas and are clipped.
            canvas_fill_rounded_rect(w - 100, h / 2 - 30, 160, 60,
                                     ThemeColour{int64_t(ThemeEntry::green), {}}, 30);
        });
        frame({.width = 2 * cell_w - 8, .height = 120.0});
    });
    return y + 160;
}

// ---- Markdown ----

double markdown(Gallery& g, double y)
{
    row_heading(g, y, "Markdown items");
    y += 30;
    // Laid out as the application lays it out; `ui-sheet markdown` shows every
    // block kind, pictures included.
    install_markdown_layout_hook(draw_markdown);
    sample(g, cell(0, y, 200, 6), "a heading, a paragraph, code on its box and a rule", [] {
        // The payload is added only while a builder is active, as a leaf view of kind markdown.
        if (ViewBuilder* b = active_view_builder()) {
            MarkdownViewPayload payload;
            payload.text = Str("# Slip circles\n\n"
                               "The critical circle is the one of least factor of safety among "
                               "the trials; Bishop's simplified method gives its factor.\n\n"
                               "```\nfos = sum(resisting) / sum(driving)\n```\n\n"
                               "---");
            add_leaf_view(*b, ViewKind::markdown, std::move(payload));
        }
        frame({.width = page_w - 2 * margin});
    });
    return y + 210;
}

}  // namespace

int run_gallery(int argc, char** argv)
{
    // argv starts at the flag, so exactly three arguments are accepted: --theme, light or dark,
    // then the output path.
    if (argc != 3 || std::strcmp(argv[0], "--theme") != 0 ||
        (std::strcmp(argv[1], "light") != 0 && std::strcmp(argv[1], "dark") != 0)) {
        std::fprintf(stderr, "usage: ui-sheet gallery --theme light|dark OUT.png\n");
        return 2;
    }
    const char* out = argv[2];
    // The previous theme is saved so it can be restored after rendering; a usage error returns
    // before any change.
    const bool was_dark = is_dark();
    set_dark(std::strcmp(argv[1], "dark") == 0);
    Gallery g;
    double y = margin;
    y = buttons(g, y);
    y = text_fields(g, y);
    y = toggles_and_sliders(g, y);
    y = pickers_and_boxes(g, y);
    y = icons(g, y);
    y = popover_scroll_canvas(g, y);
    y = markdown(g, y);
    const double page_h = y + margin;

    // The bitmap is the page size times sheet_scale, matching the scale the samples were painted
    // at.
    const int64_t w = int64_t(page_w * sheet_scale), h = int64_t(page_h * sheet_scale);
    // The background is read while the chosen theme is still set, before it is restored on the
    // next line.
    const std::vector<uint8_t> rgba =
        render_to_bitmap(g.list, w, h, theme_colour(ThemeEntry::window_background));
    set_dark(was_dark);
    // An empty bitmap counts as a failure, like a failed write, and both return 1.
    if (rgba.empty() || !write_image_file(Str(out), w, h, rgba)) {
        std::fprintf(stderr, "ui-sheet: can't write %s\n", out);
        return 1;
    }
    return 0;
}
