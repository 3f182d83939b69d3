// quorin-runtime/ui/app/frame/window_paint.cpp: the window's overlays (menu
// bar, menu panels, tooltip) over the painted tree, and the tooltip's timing
// and placement.
#include "quorin-runtime/ui/app/frame/window_paint.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/keys/menu_layout.h"
#include "quorin-runtime/ui/app/runtime_clock.h"
#include "quorin-runtime/ui/controls/paint_context.h"
#include "quorin-runtime/ui/controls/painter.h"
#include "quorin-runtime/ui/icons/icon_set.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/svg/render_svg.h"
#include "quorin-runtime/ui/theme.h"

namespace quorin {
namespace {

// The white of a highlighted row: its check, chevron and text override all use this one value, in
// both themes.
constexpr Rgba32 white = 0xFFFFFFFF;

// The overlays' colours: the first for the dark theme, the second for the light.
Rgba32 themed(Rgba32 dark, Rgba32 light)
{
    // is_dark is asked at every call, so each helper below answers the theme in force at the
    // moment of painting.
    return is_dark() ? dark : light;
}

Rgba32 bar_colour()
{
    return themed(0xFF272525, 0xFFF6F3F3);
}
Rgba32 line_colour()
{
    return themed(0xFF423E3E, 0xFFDED8D8);
}
Rgba32 open_title_colour()
{
    return themed(0xFF8F5C33, 0xFFFFD7B3);
}
Rgba32 hover_title_colour()
{
    return themed(0xFF3C3A3A, 0xFFEAE5E5);
}
Rgba32 panel_colour()
{
    return themed(0xFF2E2C2C, 0xFFFFFFFF);
}
Rgba32 border_colour()
{
    return themed(0xFF504C4C, 0xFFCCC7C7);
}
Rgba32 highlight_colour()
{
    return themed(0xFFFF840A, 0xFFFF7A00);
}
Rgba32 text_colour()
{
    return themed(0xFFF7F5F5, 0xFF1F1D1D);
}
Rgba32 chevron_colour()
{
    return themed(0xFF9D9898, 0xFF736E6E);
}

// A built-in icon drawn in the square; nothing when it cannot be found or drawn.
void draw_icon(PaintContext& ctx, std::string_view name, Rect square, Rgba32 colour)
{
    // An unknown name gives an empty optional, and then no SVG is rendered and nothing is drawn.
    const std::optional<std::string_view> svg = find_icon(name);
    if (svg)
        draw_image_fitted(ctx, render_svg(*svg, colour), square);
}

void paint_menu_bar(PaintContext& ctx, const MenuBarLayout& bar)
{
    // The bar runs the window's full width at the top; the second fill is a one-pixel line laid
    // over the bar's bottom pixel row.
    fill_rounded_rect(ctx, {0.0, 0.0, bar.window_width, menu_bar_height}, 0.0, bar_colour());
    fill_rounded_rect(ctx, {0.0, menu_bar_height - 1.0, bar.window_width, 1.0}, 0.0, line_colour());
    // Hover is judged from the last pointer position the window recorded; with none recorded, no
    // title shows the hover colour.
    const std::optional<Point>& pointer = ctx.window.last_pointer_pos;
    for (size_t i = 0; i < bar.titles.size(); ++i) {
        const Rect r = bar.titles[i].rect;
        // The face is inset 2 pixels on every side, with sizes clamped at zero; a title rect of 60
        // by 24 at (100, 0) gives a face of 56 by 20 at (102, 2).
        const Rect face{r.x + 2.0, r.y + 2.0, std::max(r.width - 4.0, 0.0),
                        std::max(r.height - 4.0, 0.0)};
        // The open menu's title keeps its colour under the pointer.
        if (bar.highlighted == i)
            fill_rounded_rect(ctx, face, 4.0, open_title_colour());
        else if (pointer && r.x <= pointer->x && pointer->x < r.x + r.width && r.y <= pointer->y &&
                 pointer->y < r.y + r.height)
            fill_rounded_rect(ctx, face, 4.0, hover_title_colour());
        // A title without a layout still gets its background but no text; the text starts 10
        // pixels in and is centred vertically.
        const Box<TextLayout>& text = bar.titles[i].layout;
        if (text)
            draw_text_layout(ctx, text, r.x + 10.0, r.y + (r.height - text->height) * 0.5,
                             std::nullopt);
    }
}

void paint_row(PaintContext& ctx, const MenuRow& row, bool highlighted)
{
    const Rect r = row.rect;
    // A row without a label is a separator: a one-pixel line inset 6 pixels on each side at the
    // row's middle, floored to a whole pixel, so a 9-pixel row at y 40 draws it at y 44.
    if (!row.label) {
        fill_rounded_rect(ctx, {r.x + 6.0, r.y + std::floor(r.height * 0.5), r.width - 12.0, 1.0},
                          0.0, line_colour());
        return;
    }
    // The radius is half the shorter side, capped at 4, so that it fits a thin row: a row 24 by 6
    // gets radius 3.
    if (highlighted)
        fill_rounded_rect(ctx, r, std::min(std::min(r.width, r.height) * 0.5, 4.0),
                          highlight_colour());
    // An empty override leaves each layout's own colour; a highlighted row draws both its label
    // and its shortcut in white.
    const std::optional<Rgba32> text_override =
        highlighted ? std::optional<Rgba32>(white) : std::nullopt;
    // The label starts 18 pixels in whether or not the row is marked, so marked and unmarked
    // labels line up past the 12-pixel check.
    if (row.marked)
        draw_icon(ctx, "check", {r.x + 4.0, r.y + (r.height - 12.0) * 0.5, 12.0, 12.0},
                  highlighted ? white : text_colour());
    draw_text_layout(ctx, row.label, r.x + 18.0, r.y + (r.height - row.label->height) * 0.5,
                     text_override);
    // The shortcut is right-aligned, ending 10 pixels before the row's right edge.
    if (row.shortcut)
        draw_text_layout(ctx, row.shortcut, r.x + r.width - 10.0 - row.shortcut->width,
                         r.y + (r.height - row.shortcut->height) * 0.5, text_override);
    if (row.submenu)
        draw_icon(ctx, "chevronRight",
                  {r.x + r.width - 18.0, r.y + (r.height - 10.0) * 0.5, 10.0, 10.0},
                  highlighted ? white : chevron_colour());
}

void paint_panel(PaintContext& ctx, const MenuPanel& panel)
{
    const Rect r = panel.rect;
    // This fill is painted before the panel and sits one pixel wider on each side and lower, so it
    // shows one pixel at the sides and three pixels below the panel.
    fill_rounded_rect(ctx, {r.x - 1.0, r.y + 1.0, r.width + 2.0, r.height + 2.0}, 8.0, 0x14000000);
    fill_rounded_rect(ctx, r, 6.0, panel_colour());
    for (size_t i = 0; i < panel.rows.size(); ++i) {
        const MenuRow& row = panel.rows[i];
        // A disabled row never shows highlighted, even when the keyboard rests on it.
        paint_row(ctx, row, panel.highlighted == i && row.enabled);
    }
    // The border is stroked after the rows, so a highlighted row touching the edge does not cover
    // it.
    stroke_rounded_rect(ctx, r, 6.0, 1.0, border_colour());
}

void paint_tooltip(PaintContext& ctx, const ShownTooltip& tip)
{
    // Origin and size were fixed by update_tooltip; painting does no placement of its own.
    const Rect box{tip.origin.x, tip.origin.y, tip.size.width, tip.size.height};
    fill_rounded_rect(ctx, {box.x - 1.0, box.y + 1.0, box.width + 2.0, box.height + 2.0}, 6.0,
                      0x1A000000);
    fill_rounded_rect(ctx, box, 5.0, panel_colour());
    stroke_rounded_rect(ctx, box, 5.0, 1.0, border_colour());
    // The text offsets of 8 and 5 are half the 16 and 10 that update_tooltip adds to the layout's
    // size, so the text sits centred in the box.
    if (tip.layout)
        draw_text_layout(ctx, tip.layout, box.x + 8.0, box.y + 5.0, std::nullopt);
}

}  // namespace

DisplayList paint_window(HostState& host, double scale)
{
    // The window is read only after run_frame returns, because a frame can make other windows
    // current, and no WindowState& may be held across that.
    run_frame(host);
    DisplayList list;
    const WindowState& window = *host.window;
    PaintContext ctx{std::nullopt, list, window, scale, {}};
    if (window.root)
        paint_view(ctx, *window.root);
    // Paint order is the stacking order: the tree, then the bar, then the panels in list order
    // with later ones on top, then the tooltip over everything.
    if (window.menus.bar)
        paint_menu_bar(ctx, *window.menus.bar);
    for (const MenuPanel& panel : window.menus.panels)
        paint_panel(ctx, panel);
    if (window.shown_tooltip)
        paint_tooltip(ctx, *window.shown_tooltip);
    // Counted once per call, even when the window has no tree.
    ++host.frames_painted;
    return list;
}

bool update_tooltip(HostState& host)
{
    WindowState& window = *host.window;
    // Only a waiting tooltip can advance; when the tooltip is shown or there is none, this answers
    // false, so the caller does not redraw.
    if (window.tooltip_phase != TooltipPhase::waiting)
        return false;
    // With the 0.6-second delay, a candidate recorded at 10.0 shows on the first call at or after
    // 10.6. The negated comparison also keeps waiting on a NaN time.
    if (!(clock_now() >= window.tooltip_since + tooltip_delay))
        return false;
    // The candidate is looked up again by id, because the tree may have been rebuilt since the
    // pointer came to rest.
    const ViewNode* view =
        window.tooltip_candidate ? find_window_view(window, *window.tooltip_candidate) : nullptr;
    // The phase drops to none, so later calls stop at the first check until something sets waiting
    // again.
    if (view == nullptr || !view->tooltip) {
        window.tooltip_phase = TooltipPhase::none;
        return false;
    }

    const Str& text = *view->tooltip;
    Box<TextLayout> layout =
        text_layout(frame_text_formats(), text.view(), TextStyleSpec{.size = 12.0},
                    {.colour = text_colour(), .wrap = true, .max_width = 280.0});
    // The box pads the wrapped text by 8 pixels on the left and right and by 5 on the top and
    // bottom.
    const Size box{layout->width + 16.0, layout->height + 10.0};
    // With no recorded pointer, the box is placed from the window's origin.
    const Point p = window.last_pointer_pos.value_or(Point{});
    const double w = host.window_size.width;
    const double h = host.window_size.height;
    // The box goes 20 pixels below the pointer unless that would cross a 4-pixel bottom margin.
    // With a height of 600, a pointer at y 560 and a box 30 high, 610 > 596, so y becomes max(522,
    // 4) = 522.
    double y = p.y + 20.0;
    if (h - 4.0 < box.height + p.y + 20.0)
        y = std::max(p.y - box.height - 8.0, 4.0);
    // The box goes 12 pixels right of the pointer, limited so its right edge stays 4 pixels
    // inside; the outer max keeps the left edge at 4 or more even when the box is wider than the
    // window. With a width of 800, x at 780 and a box 100 wide, x becomes 696.
    const double x = std::max(std::min(p.x + 12.0, w - box.width - 4.0), 4.0);
    window.shown_tooltip = ShownTooltip{text, std::move(layout), {x, y}, box};
    window.tooltip_phase = TooltipPhase::shown;
    return true;
}

}  // namespace quorin
