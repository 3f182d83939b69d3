// quorin-runtime/ui/app/pointer/pointer_input.cpp: buttons, moves, leaving the
// window and pinch.
#include "quorin-runtime/ui/app/pointer/pointer_input.h"

#include <cmath>
#include <optional>
#include <utility>

#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/input/scrolling.h"
#include "quorin-runtime/ui/app/input/sliders.h"
#include "quorin-runtime/ui/app/keys/drawn_menus.h"
#include "quorin-runtime/ui/app/keys/menu_layout.h"
#include "quorin-runtime/ui/app/pointer_event.h"
#include "quorin-runtime/ui/app/runtime_clock.h"
#include "quorin-runtime/ui/app/view_queries.h"
#include "quorin-runtime/ui/edit/text_edit.h"

namespace quorin {
namespace {

// Two presses are one multiple click when the second comes less than this
// after the first and less than click_slop away on each axis.
constexpr int64_t click_interval_ns = 400'000'000;
// Two presses 3.9 px apart on x count as one multiple click; 4.0 px apart start a new count, since
// the comparison is strict.
constexpr double click_slop = 4.0;
// Cursor kinds run from 0 (the default arrow) to this.
constexpr uint8_t last_cursor_kind = 12;

// Counts a press at p: the button is not compared, so a right press soon
// after a left one in the same place continues the count.
uint64_t count_click(HostState& host, Point p)
{
    // The host's press_clock, when set, replaces the monotonic clock for counting, in nanoseconds
    // like click_interval_ns.
    const int64_t now = host.press_clock ? host.press_clock() : monotonic_ns();
    std::optional<LastPress>& last = host.pointer.last_press;
    uint64_t clicks = 1;
    // Each press is compared only with the one before it, so presses at 0, 350 and 700 ms in one
    // spot count 1, 2 and 3, though the third is 700 ms after the first.
    if (last && now - last->time < click_interval_ns && std::abs(p.x - last->pos.x) < click_slop &&
        std::abs(p.y - last->pos.y) < click_slop)
        clicks = last->clicks + 1;
    // Every counted press is stored, including one that restarts the count at 1, so the next press
    // is measured from it.
    last = LastPress{now, p, clicks};
    return clicks;
}

void redraw(const HostState& host)
{
    if (host.pointer_output.redraw)
        host.pointer_output.redraw();
}

double scale_factor(const HostState& host)
{
    const double s = host.pointer_output.scale_factor ? host.pointer_output.scale_factor() : 1.0;
    // A missing hook, or a zero, negative, NaN or infinite scale, gives 1.0, so the division in
    // handle_pointer_moved never divides by zero or yields NaN positions.
    return s > 0.0 && std::isfinite(s) ? s : 1.0;
}

// The cursor of the view under the pointer, applied only when it changes.
void update_cursor(HostState& host, Point p)
{
    const WindowState& w = *host.window;
    const std::optional<uint8_t> set = w.root ? cursor_at(*w.root, p.x, p.y) : std::nullopt;
    // No cursor set, or a kind past 12, falls back to 0, the default arrow.
    const uint8_t cursor = set && *set <= last_cursor_kind ? *set : 0;
    // shown_cursor remembers the kind last applied, so set_cursor runs only on a change, not on
    // every move.
    if (cursor == host.shown_cursor)
        return;
    host.shown_cursor = cursor;
    if (host.pointer_output.set_cursor)
        host.pointer_output.set_cursor(cursor);
}

// The hover highlight at p, stored (with a redraw) only when the painter would
// show something different: a reacting view under the pointer now or before,
// a change of the hoverBackground view, or the pointer over the drawn bar.
void refresh_hover(HostState& host, Point p)
{
    WindowState& w = *host.window;
    const HoverState now = hover_at(w, p);
    w.last_pointer_pos = p;
    if (track_tooltip_target(host, p.x, p.y))
        redraw(host);
    WindowState& after = *host.window;
    // While the drawn bar is shown, every move within its top band stores and redraws, even when
    // nothing in HoverState changed.
    const bool over_bar = after.menus.bar && p.y < menu_bar_height;
    // Moving from reacting view A onto empty space still stores, because the old hover names A;
    // moving across empty space with the same hoverBackground view stores nothing and does not
    // redraw.
    if (now.reacting || after.hover.reacting ||
        now.hover_background != after.hover.hover_background || over_bar) {
        after.hover = now;
        redraw(host);
    }
}

ButtonTaker press(HostState& host, int32_t button)
{
    const Point p = host.pointer.pointer_pos;
    // The middle button never reaches the drawn menus; the menus are told whether the press is the
    // right button.
    if (button != 2 && menu_pointer_down(host, p.x, p.y, button == 1)) {
        // The release that belongs to this press must not act on the views below the menu.
        host.ignore_next_release = true;
        return ButtonTaker::menus;
    }
    // A press while a view holds the pointer, such as a right press during a left drag, skips the
    // onPointer step and leaves the capture where it is.
    if (!host.pointer.capture) {
        const HitResult hit = hit_test(*host.window, p.x, p.y);
        if (hit.kind == HitKind::pointer) {
            const uint64_t clicks = count_click(host, p);
            host.window->text_focus.reset();
            host.window->pressed_control.reset();
            send_pointer_event(host, hit.view, PointerKind::down, p.x, p.y, 0.0, 0.0, button,
                               clicks, host.modifiers);
            // The button is kept so that only its own release ends the capture.
            host.pointer.capture = PointerCapture{hit.view, button};
            return ButtonTaker::pointer_view;
        }
    }
    // A right or middle press that no menu or onPointer view took has no further effect.
    if (button != 0)
        return ButtonTaker::other;
    if (const std::optional<ScrollbarHit> bar = scrollbar_hit(host, p.x, p.y)) {
        host.pointer.scrollbar_drag = bar;
        // The drag is applied at once at the press position, then on every move until the left
        // release.
        drag_scrollbar(host, bar->view, bar->axis, bar->grab, p.x, p.y);
        return ButtonTaker::other;
    }
    WindowState& w = *host.window;
    const HitResult hit = hit_test(w, p.x, p.y);
    switch (hit.kind) {
    case HitKind::none:
        w.pressed_control.reset();
        w.press_target.reset();
        break;
    case HitKind::text_field: {
        const uint64_t clicks = count_click(host, p);
        text_field_press(host, hit.view, p.x, p.y, host.modifiers.shift != 0, uint32_t(clicks));
        // Moves now extend the field's selection until the left button is released.
        host.selecting_text = true;
        break;
    }
    case HitKind::slider:
        host.pointer.slider_drag = hit.view;
        // The slider jumps to the press position at once; later moves follow it through
        // slider_drag.
        slider_value_at(host, hit.view, p.x);
        host.window->pressed_control = hit.view;
        host.window->press_target = hit.view;
        break;
    default:
        // A release over this same view later becomes a click through click_at.
        w.press_target = hit.view;
        break;
    }
    return ButtonTaker::other;
}

ButtonTaker release(HostState& host, int32_t button)
{
    // std::exchange reads and clears the flag together, so exactly one release is dropped,
    // whatever its button.
    if (std::exchange(host.ignore_next_release, false))
        return ButtonTaker::menus;
    if (button < 0 || button > 2)
        return ButtonTaker::other;
    const Point p = host.pointer.pointer_pos;
    if (const std::optional<PointerCapture> capture = host.pointer.capture) {
        // Releasing another button, such as the right one during a left capture, ends nothing.
        if (capture->button != button)
            return ButtonTaker::other;
        const std::optional<LastPress>& last = host.pointer.last_press;
        // Up carries the count made at the last counted press, so a double-click's Down and Up
        // both report 2.
        const uint64_t clicks = last ? last->clicks : 1;
        // The capture ends before Up is sent, so whatever the view's closure does, the pointer is
        // free afterwards.
        host.pointer.capture.reset();
        send_pointer_event(host, capture->view, PointerKind::up, p.x, p.y, 0.0, 0.0, button, clicks,
                           host.modifiers);
        return ButtonTaker::pointer_view;
    }
    if (button != 0)
        return ButtonTaker::other;
    // Ending a scroll-bar drag is never a click, even over a control.
    if (host.pointer.scrollbar_drag) {
        host.pointer.scrollbar_drag.reset();
        return ButtonTaker::other;
    }
    host.selecting_text = false;
    host.pointer.slider_drag.reset();
    WindowState& w = *host.window;
    // The press target is taken and cleared together, so one press gives at most one click.
    const std::optional<ViewId> pressed = std::exchange(w.press_target, std::nullopt);
    const HitResult hit = hit_test(w, p.x, p.y);
    if (hit.kind == HitKind::none)
        w.text_focus.reset();
    else if (pressed == hit.view)
        click_at(host, p.x, p.y);
    return ButtonTaker::other;
}

}  // namespace

HoverState hover_at(const WindowState& w, Point p)
{
    HoverState hover;
    const HitResult hit = hit_test(w, p.x, p.y);
    if (hit.kind != HitKind::none)
        hover.reacting = hit.view;
    if (w.root)
        hover.hover_background = hover_background_at(*w.root, p.x, p.y);
    return hover;
}

ButtonTaker handle_pointer_button(HostState& host, int32_t button, bool pressed)
{
    if (pressed)
        return button >= 0 && button <= 2 ? press(host, button) : ButtonTaker::other;
    return release(host, button);
}

void handle_pointer_moved(HostState& host, double physical_x, double physical_y)
{
    const double scale = scale_factor(host);
    // At scale 2, a physical position of (300, 150) becomes (150, 75) logical pixels; dx and dy
    // are then logical too.
    const Point p{physical_x / scale, physical_y / scale};
    const Point previous = std::exchange(host.pointer.pointer_pos, p);
    const double dx = p.x - previous.x, dy = p.y - previous.y;

    // An open menu takes every move, even while a view holds the pointer, and hover and the
    // tooltip stay as they were.
    if (host.window->menus.open) {
        host.window->last_pointer_pos = p;
        menu_pointer_move(host, p.x, p.y);
        redraw(host);
        return;
    }
    if (const std::optional<ScrollbarHit> bar = host.pointer.scrollbar_drag) {
        drag_scrollbar(host, bar->view, bar->axis, bar->grab, p.x, p.y);
        redraw(host);
        return;
    }
    // During a scroll-bar or slider drag, hover, the cursor and the tooltip candidate are not
    // updated.
    if (const std::optional<ViewId> slider = host.pointer.slider_drag) {
        slider_value_at(host, *slider, p.x);
        redraw(host);
        return;
    }
    if (const std::optional<PointerCapture> capture = host.pointer.capture) {
        // Drag carries the captured button and a click count of 0.
        send_pointer_event(host, capture->view, PointerKind::drag, p.x, p.y, dx, dy,
                           capture->button, 0, host.modifiers);
        redraw(host);
    } else {
        // While a selection is being dragged, no Hover or Leave is sent, but the cursor still
        // follows the pointer.
        if (!host.selecting_text && pointer_hover(host, p.x, p.y, dx, dy, host.modifiers))
            redraw(host);
        update_cursor(host, p);
    }
    if (host.selecting_text) {
        text_field_drag(host, p.x, p.y);
        redraw(host);
    }
    // Runs after every move the menus and drags did not take, including moves while a view holds
    // the pointer.
    refresh_hover(host, p);
}

void handle_pointer_left(HostState& host)
{
    // While a view holds the pointer, it gets no Leave, and the hovered view is kept.
    if (!host.pointer.capture) {
        if (const std::optional<ViewId> hovered = host.window->hovered_pointer_view) {
            const Point at = host.window->last_pointer_pos.value_or(Point{});
            send_pointer_event(host, *hovered, PointerKind::leave, at.x, at.y, 0.0, 0.0, 0, 0,
                               host.modifiers);
        }
        host.window->hovered_pointer_view.reset();
    }
    WindowState& w = *host.window;
    w.tooltip_candidate.reset();
    w.shown_tooltip.reset();
    w.hover = HoverState{};
    w.last_pointer_pos.reset();
}

void handle_pinch(HostState& host, double delta)
{
    const Point p = host.pointer.pointer_pos;
    // The pinch goes to the view under the pointer, even when another view holds the pointer; dx
    // is always 0.
    const HitResult hit = hit_test(*host.window, p.x, p.y);
    if (hit.kind != HitKind::pointer)
        return;
    send_pointer_event(host, hit.view, PointerKind::pinch, p.x, p.y, 0.0, delta, 0, 0,
                       host.modifiers);
}

}  // namespace quorin
