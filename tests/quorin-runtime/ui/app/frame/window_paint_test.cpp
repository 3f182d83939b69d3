// The window's overlays over a declared tree on the fake shaper (8 px a
// character, 20 px a line), in the light theme: the drawn menu bar and its open
// panel read back from the painted commands, one pixel probe of the bar
// through the renderer, and the tooltip's timing and placement; then the
// overlays' colours in both themes.
#include "quorin-runtime/ui/app/frame/window_paint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/keys/drawn_menus.h"
#include "quorin-runtime/ui/app/runtime_clock.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"
#include "tests/quorin-runtime/ui/controls/paint_test_support.h"

namespace quorin {
namespace {

using namespace paint_test;

// Fill strings in the form that matching reads, in the light theme a MenuStage starts in: the open
// title's inset face, a title under the pointer that is not the open one, and the highlighted
// panel row.
const std::string open_title_fill = "fill 179,215,255,255";   // 0xFFFFD7B3
const std::string hover_title_fill = "fill 229,229,234,255";  // 0xFFEAE5E5
const std::string highlight_fill = "fill 0,122,255,255";      // 0xFFFF7A00

// A body text under a menu bar "File" (Open, a checked Saved, a Recent
// submenu) and "Edit" (Undo), in a 400 × 300 main window.
struct MenuStage {
    // Declared before host, so the fake shaper is in place for the run_frame in the constructor
    // and is destroyed only after host.
    FakeShaperScope fake{{.advance = 8.0, .line_height = 20.0}};
    HostState host;

    MenuStage()
    {
        host.window_size = {400.0, 300.0};
        // Recent is nested inside File, so its end() comes before File's own end();
        // end_menu_list(1) closes the list that MenuList(1) opened.
        host.view_function = make_closure<void()>([] {
            Text(Str("body"));
            MenuList(1);
            Menu(Str("File"));
            MenuItem(Str("Open"), Str("cmd+o"), false, [] {});
            MenuItem(Str("Saved"), Str(""), true, [] {});
            Menu(Str("Recent"));
            MenuItem(Str("a.clv"), Str(""), false, [] {});
            end();
            end();
            Menu(Str("Edit"));
            MenuItem(Str("Undo"), Str("cmd+z"), false, [] {});
            end();
            end_menu_list(1);
        });
        // This first frame builds the tree and the bar, so title() has rects to read before any
        // menu is opened.
        run_frame(host);
    }

    // Opens "File" with the row highlighted, the pointer at `pointer`, and paints.
    DisplayList paint_open(size_t row, std::optional<Point> pointer)
    {
        // Opens File, the first title, as panel 0. The row is then set directly in the open path
        // instead of through key input.
        open_bar_menu(host, 0);
        host.window->menus.open->path[0].highlighted = row;
        // std::nullopt leaves no pointer position, so no title lies under the pointer.
        host.window->last_pointer_pos = pointer;
        host.dirty = false;  // a rebuild would make the model anew
        return paint_window(host, 1.0);
    }

    // at() throws on a title index past the bar, which fails the test instead of reading out of
    // range.
    Rect title(size_t i) const { return host.window->menus.bar->titles.at(i).rect; }
};

// Only the number of commands that start with the prefix, for checks where their rects don't
// matter.
size_t count(const DisplayList& list, const std::string& prefix)
{
    return matching(list, prefix).size();
}

TEST(WindowPaint, MenuBarAndOpenPanel)
{
    // Each case runs on its own thread, so the per-thread UI state (theme flag and host requests)
    // starts from its defaults.
    testing_support::on_fresh_thread([] {
        MenuStage m;
        const DisplayList list = m.paint_open(0, std::nullopt);
        // The bar and its line.
        const std::vector<const DrawCommand*> bar = matching(list, "fill 243,243,246,255");
        ASSERT_EQ(bar.size(), 1u);
        // The bar spans the 400-wide window and is 26 high. Its 1-high line at y 25 lies on the
        // bar's last row, not below it.
        EXPECT_TRUE(near(box(*bar[0]), {0.0, 0.0, 400.0, 26.0}));
        const std::vector<const DrawCommand*> lines = matching(list, "fill 216,216,222,255");
        // The line colour may be filled more than once, so only the first such fill is checked
        // against the bar's line.
        ASSERT_GE(lines.size(), 1u);
        EXPECT_TRUE(near(box(*lines[0]), {0.0, 25.0, 400.0, 1.0}));
        // The open title's face, inset by 2.
        const Rect t = m.title(0);
        const std::vector<const DrawCommand*> open = matching(list, open_title_fill);
        ASSERT_EQ(open.size(), 1u);
        // The face is inset 2 on every side, so each dimension shrinks by 4: a title at x 10, 50
        // wide, would give a face at x 12, 46 wide.
        EXPECT_TRUE(near(box(*open[0]), {t.x + 2, t.y + 2, t.width - 4, t.height - 4}));
        // The highlighted first row, the panel's border, the check and the chevron.
        const MenuPanel& panel = m.host.window->menus.panels.at(0);
        const std::vector<const DrawCommand*> high = matching(list, highlight_fill);
        ASSERT_EQ(high.size(), 1u);
        // The highlight fills exactly the row rect kept in the open panel's model.
        EXPECT_TRUE(near(box(*high[0]), panel.rows.at(0).rect));
        // The highlighted row's label is drawn with a white colour override.
        EXPECT_EQ(count(list, "text \"Open\" override=255,255,255,255"), 1u);
        // Exactly one stroke of this colour at width 1, the panel's border.
        EXPECT_EQ(count(list, "stroke 199,199,204,255 w=1"), 1u);
        EXPECT_EQ(count(list, "picture"), 2u);
        // The bar's pixels through the renderer.
        const std::vector<uint8_t> px = render_to_bitmap(list, 400, 300, 0xFF000000);
        ASSERT_EQ(px.size(), 400u * 300u * 4u);
        // Rows are 400 pixels of 4 bytes each, so pixel (x, y) starts at byte (y × 400 + x) × 4.
        // For (395, 10) that is (4000 + 395) × 4 = 17580.
        const auto at = [&](int x, int y) {
            const uint8_t* p = &px[(size_t(y) * 400 + size_t(x)) * 4];
            return channels(rgba32(p[0], p[1], p[2], p[3]));
        };
        // At x 395, y 10 is inside the bar, y 25 is on its line, and y 27 is one pixel below the
        // 26-high bar, where the clear colour shows.
        EXPECT_EQ(at(395, 10), "243,243,246,255");
        EXPECT_EQ(at(395, 25), "216,216,222,255");
        EXPECT_EQ(at(395, 27), "0,0,0,255");
    });
}

TEST(WindowPaint, TitleAndRowHighlights)
{
    struct Case {
        const char* what;
        size_t row;
        bool disabled;
        size_t pointer_title;  // the title the pointer rests on
        // How many fills of each colour, and how many overridden "Open" labels, the painted list
        // must hold.
        size_t open_fills, hover_fills, highlight_fills;
    };
    // Pointing at title 1 (Edit) while File is open leaves File with the open fill and gives Edit
    // the hover fill. A disabled row keeps its highlighted index but is drawn without the
    // highlight fill or the label override.
    const Case cases[] = {
        {"the open title under the pointer shows the open colour", 0, false, 0, 1, 0, 1},
        {"another title under the pointer shows the hover colour", 0, false, 1, 1, 1, 1},
        {"a highlighted disabled row is not drawn highlighted", 0, true, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::on_fresh_thread([&c] {
            MenuStage m;
            if (c.disabled)
                m.host.menu_model.at(0).entries.at(c.row).enabled = false;
            const Rect t = m.title(c.pointer_title);
            // One point in from the title's top-left corner, so the pointer is surely inside the
            // title.
            const DisplayList list = m.paint_open(c.row, Point{t.x + 1.0, t.y + 1.0});
            // The panel still records the row as highlighted even when it is disabled. Only the
            // drawing differs.
            ASSERT_EQ(m.host.window->menus.panels.at(0).highlighted, c.row);
            EXPECT_EQ(count(list, open_title_fill), c.open_fills);
            EXPECT_EQ(count(list, hover_title_fill), c.hover_fills);
            EXPECT_EQ(count(list, highlight_fill), c.highlight_fills);
            // The label gets an override only when its row is drawn highlighted, so this count
            // follows the highlight count.
            EXPECT_EQ(count(list, "text \"Open\" override"), c.highlight_fills);
        });
    }
}

// A 100 × 30 text "body" with the tooltip "tip" (24 × 20: a 40 × 30 box).
struct TipStage {
    FakeShaperScope fake{{.advance = 8.0, .line_height = 20.0}};
    HostState host;
    // The view closure reads this flag through the captured this on every build, so the stage must
    // stay where it was constructed. Clearing it and rebuilding drops both the text and its
    // tooltip.
    bool with_view = true;

    explicit TipStage(Size window)
    {
        host.window_size = window;
        host.view_function = make_closure<void()>([this] {
            if (with_view) {
                Text(Str("body"));
                // "tip" is 3 characters of 8 px, so 24 × 20. The box adds 8 on each side and 5
                // above and below, giving 40 × 30, as the text rect check in BoxPlacement shows.
                tooltip(Str("tip"));
            }
        });
        run_frame(host);
        // The rest began at 9.4 and the clock reads 10.0, so 0.6 s have passed.
        // TimingAndNothingToShow shows that 9.99 is still too early.
        set_virtual_time(10.0);
        WindowState& w = *host.window;
        // The candidate is set by hand to the root's first child, the "body" text, instead of
        // through a pointer hover.
        w.tooltip_candidate = w.root->children.at(0).id;
        w.tooltip_since = 9.4;
        w.tooltip_phase = TooltipPhase::waiting;
    }
};

TEST(Tooltip, BoxPlacement)
{
    struct Case {
        const char* what;
        Size window;
        Point pointer;
        Point want;
    };
    // Below: (100 + 12, 100 + 20) = (112, 120). At y 280 a box below would end at 330, past 300,
    // so it goes above at 280 − 8 − 30 = 242. In a 40-high window the box fits neither below nor
    // above, so it is clamped to 4. At x 390 it shifts to 400 − 4 − 40 = 356. In a 30-wide window
    // 30 − 4 − 40 = −14 is clamped to 4.
    const Case cases[] = {
        {"below and right of the pointer", {400, 300}, {100, 100}, {112, 120}},
        {"near the bottom: above the pointer", {400, 300}, {100, 280}, {112, 242}},
        {"no room above either: 4 from the top", {400, 40}, {100, 20}, {112, 4}},
        {"near the right edge: 4 inside it", {400, 300}, {390, 100}, {356, 120}},
        {"narrower than the box: never left of 4", {30, 300}, {20, 100}, {4, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::on_fresh_thread([&c] {
            TipStage s(c.window);
            s.host.window->last_pointer_pos = c.pointer;
            // update_tooltip returns true on the call that moves the phase from waiting to shown.
            EXPECT_TRUE(update_tooltip(s.host));
            const WindowState& w = *s.host.window;
            ASSERT_TRUE(w.shown_tooltip);
            EXPECT_EQ(w.shown_tooltip->origin, c.want);
            EXPECT_EQ(w.shown_tooltip->size, (Size{40.0, 30.0}));
            EXPECT_EQ(w.tooltip_phase, TooltipPhase::shown);
            EXPECT_FALSE(update_tooltip(s.host)) << "shown once per rest";
            // Painted over the tree: shadow, box, border and text.
            const DisplayList list = paint_window(s.host, 1.0);
            const std::vector<const DrawCommand*> text = matching(list, "text \"tip\"");
            ASSERT_EQ(text.size(), 1u);
            // The text sits 8 right of and 5 below the box origin, with the shaped 24 × 20 size.
            EXPECT_TRUE(near(box(*text[0]), {c.want.x + 8.0, c.want.y + 5.0, 24.0, 20.0}));
        });
    }
}

TEST(Tooltip, TimingAndNothingToShow)
{
    testing_support::on_fresh_thread([] {
        TipStage s({400, 300});
        // 9.99 is only 0.59 s after the rest began at 9.4.
        set_virtual_time(9.99);
        EXPECT_FALSE(update_tooltip(s.host)) << "before 0.6 s";
        EXPECT_EQ(s.host.window->tooltip_phase, TooltipPhase::waiting);

        // The view is gone by the time the delay has passed.
        s.with_view = false;
        // Dirty forces run_frame to rebuild, and the new tree no longer holds the candidate view.
        s.host.dirty = true;
        run_frame(s.host);
        set_virtual_time(10.0);
        // The delay has now passed, but with the candidate gone the phase drops to none and no
        // tooltip is kept.
        EXPECT_FALSE(update_tooltip(s.host));
        EXPECT_EQ(s.host.window->tooltip_phase, TooltipPhase::none);
        EXPECT_FALSE(s.host.window->shown_tooltip);
    });
}

// The overlays' colours in each theme: the bar, its line, the open and the
// hovered title, the panel, its border and highlighted row, the texts, and the
// tooltip's box, border and text.
TEST(WindowPaint, OverlayColoursFollowTheTheme)
{
    struct Case {
        bool dark;
        const char *bar, *line, *open, *hover, *panel, *border, *highlight, *text;
    };
    const Case cases[] = {
        {false, "243,243,246,255", "216,216,222,255", "179,215,255,255", "229,229,234,255",
         "255,255,255,255", "199,199,204,255", "0,122,255,255", "29,29,31,255"},
        {true, "37,37,39,255", "62,62,66,255", "51,92,143,255", "58,58,60,255", "44,44,46,255",
         "76,76,80,255", "10,132,255,255", "245,245,247,255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dark ? "dark" : "light");
        testing_support::on_fresh_thread([&c] {
            // Set before the stage is built, so its first frame is made in this theme. The fresh
            // thread keeps the flag from reaching the next case.
            set_dark(c.dark);
            MenuStage m;
            const Rect edit = m.title(1);
            // The pointer rests on Edit while File is open, so the open and hover colours each
            // appear once.
            const DisplayList list = m.paint_open(0, Point{edit.x + 1.0, edit.y + 1.0});
            const std::string fill = "fill ";
            EXPECT_EQ(count(list, fill + c.bar), 1u);
            // The line and panel colours may be filled more than once, so these two checks are
            // lower bounds.
            EXPECT_GE(count(list, fill + c.line), 1u);
            EXPECT_EQ(count(list, fill + c.open), 1u);
            EXPECT_EQ(count(list, fill + c.hover), 1u);
            EXPECT_GE(count(list, fill + c.panel), 1u);
            EXPECT_EQ(count(list, std::string("stroke ") + c.border + " w=1"), 1u);
            EXPECT_EQ(count(list, fill + c.highlight), 1u);
            // "File" is a bar title and "Saved" is an unhighlighted row, so both use the theme's
            // plain text colour rather than an override.
            for (const char* text : {"File", "Saved"}) {
                const std::vector<const DrawCommand*> drawn =
                    matching(list, std::string("text \"") + text + "\"");
                ASSERT_EQ(drawn.size(), 1u) << text;
                EXPECT_EQ(channels(std::get<DrawText>(*drawn[0]).layout->colour), c.text) << text;
            }
        });
        // The tooltip is checked on its own thread, with a stage that has no menu.
        testing_support::on_fresh_thread([&c] {
            set_dark(c.dark);
            TipStage s({400, 300});
            s.host.window->last_pointer_pos = Point{100, 100};
            ASSERT_TRUE(update_tooltip(s.host));
            const DisplayList list = paint_window(s.host, 1.0);
            // Pointer (100, 100) places the 40 × 30 box at (112, 120), as in the first placement
            // case.
            const Rect box{112, 120, 40, 30};
            const std::vector<const DrawCommand*> fills =
                matching(list, std::string("fill ") + c.panel);
            ASSERT_FALSE(fills.empty());
            // The tooltip is painted over the tree, so the last panel-coloured fill is its box.
            // The namespace is written out because the local Rect named box hides paint_test::box.
            EXPECT_TRUE(near(paint_test::box(*fills.back()), box));
            EXPECT_EQ(count(list, std::string("stroke ") + c.border + " w=1"), 1u);
            const std::vector<const DrawCommand*> text = matching(list, "text \"tip\"");
            ASSERT_EQ(text.size(), 1u);
            EXPECT_EQ(channels(std::get<DrawText>(*text[0]).layout->colour), c.text);
        });
    }
}

}  // namespace
}  // namespace quorin
