// quorin-runtime/ui/app/script/script_pointer.cpp: the script's pointer
// commands: hovering, clicks, presses and releases, drags, the wheel and pinch.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/input/scrolling.h"
#include "quorin-runtime/ui/app/input/sliders.h"
#include "quorin-runtime/ui/app/keys/drawn_menus.h"
#include "quorin-runtime/ui/app/pointer/pointer_input.h"
#include "quorin-runtime/ui/app/pointer_event.h"
#include "quorin-runtime/ui/app/script/script_input.h"
#include "quorin-runtime/ui/app/view_queries.h"

namespace quorin {
namespace {

ScriptFailure no_pointer_view(const ScriptCommand& command)
{
    // The message quotes the whole command text, not just its arguments. rightclick, doubleclick
    // and pinch all fail with it.
    return script_message("no view with `.onPointer` for", command.text);
}

// The hit at the point when it is a view with an onPointer handler.
std::optional<ViewId> pointer_view_at(const HostState& host, Point p)
{
    const HitResult hit = hit_test(*host.window, p.x, p.y);
    // Only a hit on a view with an onPointer handler counts. Sliders, scrollbars and other kinds
    // of hit give no view here.
    if (hit.kind != HitKind::pointer)
        return std::nullopt;
    return hit.view;
}

void send(ScriptRun& run, ViewId view, PointerKind kind, Point p, Point movement, int32_t button,
          uint64_t clicks)
{
    // Every scripted pointer event carries the run's sticky modifiers, which `mods` sets, instead
    // of modifiers named in the command.
    send_pointer_event(run.host, view, kind, p.x, p.y, movement.x, movement.y, button, clicks,
                       run.sticky_modifiers);
}

// Exactly two numbers, as a point.
std::optional<Point> two_numbers(std::string_view args)
{
    const std::vector<double> numbers = script_numbers(args);
    // Example: "10 20 30" has three numbers, so it gives no point at all rather than using the
    // first two.
    if (numbers.size() != 2)
        return std::nullopt;
    return Point{numbers[0], numbers[1]};
}

// The point of hover, rightclick and doubleclick: a label (all surrounding
// quotes stripped) when the argument begins with a quote, else two numbers.
std::optional<Point> label_or_two_numbers(const HostState& host, std::string_view args)
{
    // A quoted argument never falls back to numbers: if the label lookup fails, the command has no
    // point.
    if (args.starts_with('"'))
        return find_view_by_label(host, unquoted(args));
    return two_numbers(args);
}

// The view the pointer rests on: its position, the menus, the tooltip
// candidate, the hover highlight, then Leave and Hover to the onPointer views.
void hover_step(ScriptRun& run, Point p)
{
    HostState& host = run.host;
    // The order matters: the position is stored and the menus, tooltip and hover highlight are
    // updated before the onPointer views hear of the move.
    host.window->last_pointer_pos = p;
    menu_pointer_move(host, p.x, p.y);
    track_tooltip_target(host, p.x, p.y);
    host.window->hover = hover_at(*host.window, p);
    // The movement is measured from the script's own last point, which is updated only after the
    // move. Example: from (10,10) to (30,25) the movement is (20,15).
    pointer_hover(host, p.x, p.y, p.x - run.last_point.x, p.y - run.last_point.y,
                  run.sticky_modifiers);
    run.last_point = p;
}

// The N-th view of the kind a word names ("button 2"), counted from 1 in
// pre-order; N reads like a repeat count, 1 when it does not read.
std::optional<Point> view_of_kind(const HostState& host, std::string_view args)
{
    const std::vector<std::string_view> words = script_words(args);
    const std::optional<ViewNode>& root = host.window->root;
    // Exactly two words are needed. "button" alone is no kind target, so it falls through to
    // two_numbers and fails there.
    if (words.size() != 2 || !root)
        return std::nullopt;
    const std::optional<std::vector<const ViewNode*>> views = views_of_kind(*root, words[0]);
    if (!views)
        return std::nullopt;
    const uint64_t n = read_count(words[1]).value_or(1);
    // Example: "button 4" with three buttons, or "button 0", gives no target.
    if (n == 0 || n > views->size())
        return std::nullopt;
    const Rect& r = (*views)[n - 1]->bounds;
    // The target is the centre of the view's bounds. Example: bounds {10,20,100,30} give the point
    // (60,35).
    return Point{r.x + r.width * 0.5, r.y + r.height * 0.5};
}

// The click's target: a label, a kind word with N, or two numbers. A kind word
// is no number, so a kind with no N-th view leaves no target.
std::optional<Point> click_target(const HostState& host, std::string_view args)
{
    if (args.starts_with('"'))
        return find_view_by_label(host, unquoted(args));
    if (const std::optional<Point> p = view_of_kind(host, args))
        return p;
    return two_numbers(args);
}

}  // namespace

std::string script_message(std::string_view before, std::string_view text)
{
    return "script: " + std::string(before) + " `" + std::string(text) + "`";
}

ScriptFailure move_command(ScriptRun& run, const ScriptCommand& command)
{
    const std::optional<Point> p = script_point(run.host, command.args());
    if (!p)
        return "script: write it as `move 80 60` (or `move \"Label\"`)";
    // While a press is held, a move is a drag sent to the pressed view with its button and a click
    // count of 0, and there is no hover. Without a held press it is a plain hover.
    if (run.held_press) {
        const Point movement{p->x - run.last_point.x, p->y - run.last_point.y};
        send(run, run.held_press->view, PointerKind::drag, *p, movement, run.held_press->button, 0);
        run.last_point = *p;
    } else {
        hover_step(run, *p);
    }
    return std::nullopt;
}

ScriptFailure hover_command(ScriptRun& run, const ScriptCommand& command)
{
    // A frame runs first, so that a label is looked up in the current layout. `move` runs no
    // frame.
    run_frame(run.host);
    const std::optional<Point> p = label_or_two_numbers(run.host, command.args());
    if (!p)
        return script_message("nothing to hover over for", command.args());
    hover_step(run, *p);
    return std::nullopt;
}

ScriptFailure mods_command(ScriptRun& run, const ScriptCommand& command)
{
    Modifiers m;
    const std::string_view args = command.args();
    size_t start = 0;
    // The test uses <= so that the piece after the last "+", or the whole text when there is none,
    // is read. Example: "shift + cmd" is trimmed to "shift" and "cmd". An empty argument gives one
    // empty piece.
    while (start <= args.size()) {
        size_t end = args.find('+', start);
        if (end == args.npos)
            end = args.size();
        const std::string_view piece = trim_white_space(args.substr(start, end - start));
        if (piece == "shift")
            m.shift = 1;
        else if (piece == "alt")
            m.alt = 1;
        else if (piece == "ctrl" || piece == "cmd")
            m.ctrl = 1;
        else if (piece == "control")
            m.control = 1;
        start = end + 1;
    }
    // The new set replaces the old one rather than adding to it, so `mods` with no known words
    // clears every sticky modifier.
    run.sticky_modifiers = m;
    return std::nullopt;
}

ScriptFailure click_command(ScriptRun& run, const ScriptCommand& command)
{
    HostState& host = run.host;
    WindowState& w = *host.window;
    // A click hides any tooltip on screen. Any tooltip timing under way is moved to the shown
    // phase, so the tooltip is not opened again by that timing.
    w.shown_tooltip.reset();
    if (w.tooltip_phase != TooltipPhase::none)
        w.tooltip_phase = TooltipPhase::shown;

    const std::optional<Point> p = click_target(host, command.args());
    if (!p)
        return script_message("nothing to click for", command.args());
    // An open drawn menu takes the click first. When it does, no view sees the click.
    if (menu_pointer_down(host, p->x, p->y, false)) {
        run.last_point = *p;
        return std::nullopt;
    }
    if (const std::optional<ViewId> view = pointer_view_at(host, *p)) {
        // Text focus is dropped before the press, so clicking an onPointer view takes the focus
        // away from any field.
        host.window->text_focus.reset();
        send(run, *view, PointerKind::down, *p, {}, 0, 1);
        send(run, *view, PointerKind::up, *p, {}, 0, 1);
        run.last_point = *p;
        return std::nullopt;
    }
    // A target that is neither a menu nor an onPointer view goes to click_at, the path used for
    // clicks on controls.
    click_at(host, p->x, p->y);
    return std::nullopt;
}

// The right click and the double click: the point (a label or x y), which an
// open menu takes first; otherwise the view under it gets `presses` down and
// up pairs of `button`, counted 1, 2, ….
static ScriptFailure repeated_click(ScriptRun& run, const ScriptCommand& command, int32_t button,
                                    uint64_t presses)
{
    HostState& host = run.host;
    const std::optional<Point> p = label_or_two_numbers(host, command.args());
    // Only a right click is passed to the menu as true. Without a point no menu is asked, and the
    // command fails with no_pointer_view.
    if (p && menu_pointer_down(host, p->x, p->y, button == 1))
        return std::nullopt;
    const std::optional<ViewId> view = p ? pointer_view_at(host, *p) : std::nullopt;
    if (!view)
        return no_pointer_view(command);
    host.window->text_focus.reset();
    run.last_point = *p;
    // Example: a double click sends a down and an up with count 1, then a down and an up with
    // count 2.
    for (uint64_t clicks = 1; clicks <= presses; ++clicks) {
        send(run, *view, PointerKind::down, *p, {}, button, clicks);
        send(run, *view, PointerKind::up, *p, {}, button, clicks);
    }
    return std::nullopt;
}

ScriptFailure rightclick_command(ScriptRun& run, const ScriptCommand& command)
{
    // Button 1 is the right button here, matching `press … right` below.
    return repeated_click(run, command, 1, 1);
}

ScriptFailure doubleclick_command(ScriptRun& run, const ScriptCommand& command)
{
    return repeated_click(run, command, 0, 2);
}

ScriptFailure press_command(ScriptRun& run, const ScriptCommand& command)
{
    HostState& host = run.host;
    const std::vector<std::string_view> words = script_words(command.args());
    int32_t button = 0;
    // The button comes from the third word, as in "press 40 60 right". Button 0 is the default,
    // and any other word keeps it.
    if (words.size() >= 3 && words[2] == "middle")
        button = 2;
    else if (words.size() >= 3 && words[2] == "right")
        button = 1;
    const std::optional<Point> p = script_point(host, command.args());
    const std::optional<ViewId> view = p ? pointer_view_at(host, *p) : std::nullopt;
    if (!view)
        return script_message("no view with `.onPointer` or `.draggable` for", command.text);
    host.window->text_focus.reset();
    send(run, *view, PointerKind::down, *p, {}, button, 1);
    // The held press is remembered so that later moves send drags, and `release` sends its up, to
    // this same view wherever the pointer goes.
    run.held_press = HeldPress{*view, uint8_t(button)};
    run.last_point = *p;
    return std::nullopt;
}

ScriptFailure release_command(ScriptRun& run, const ScriptCommand& command)
{
    // The point is optional: a bare `release` lets go at the last point. With no press held it
    // only moves that point, and it never fails.
    if (const std::optional<Point> p = script_point(run.host, command.args()))
        run.last_point = *p;
    if (run.held_press)
        send(run, run.held_press->view, PointerKind::up, run.last_point, {}, run.held_press->button,
             1);
    run.held_press.reset();
    return std::nullopt;
}

ScriptFailure drag_command(ScriptRun& run, const ScriptCommand& command)
{
    HostState& host = run.host;
    const std::vector<double> n = script_numbers(command.args());
    const ScriptFailure nothing = script_message("nothing to drag for", command.args());
    if (n.size() != 4)
        return nothing;
    const Point from{n[0], n[1]};
    // The arguments are a start point and an offset. Example: "drag 10 20 30 0" drags from (10,20)
    // to (40,20).
    const Point to{n[0] + n[2], n[1] + n[3]};
    const HitResult hit = hit_test(*host.window, from.x, from.y);
    if (hit.kind == HitKind::slider) {
        // The slider is set at the start, a frame runs, and then it is set at the end.
        // pressed_control is left pointing at the slider afterwards.
        host.window->pressed_control = hit.view;
        slider_value_at(host, hit.view, from.x);
        run_frame(host);
        slider_value_at(host, hit.view, to.x);
        return std::nullopt;
    }
    if (hit.kind == HitKind::pointer) {
        host.window->text_focus.reset();
        send(run, hit.view, PointerKind::down, from, {}, 0, 1);
        // The whole movement goes in one drag event, with a click count of 0, between the down and
        // the up.
        send(run, hit.view, PointerKind::drag, to, {n[2], n[3]}, 0, 0);
        send(run, hit.view, PointerKind::up, to, {}, 0, 1);
        run.last_point = to;
        return std::nullopt;
    }
    if (const std::optional<ScrollbarHit> bar = scrollbar_hit(host, from.x, from.y)) {
        // A frame runs between the two calls, so the second one works from the layout the first
        // one produced.
        drag_scrollbar(host, bar->view, bar->axis, bar->grab, from.x, from.y);
        run_frame(host);
        drag_scrollbar(host, bar->view, bar->axis, bar->grab, to.x, to.y);
        return std::nullopt;
    }
    return nothing;
}

ScriptFailure dragto_command(ScriptRun&, const ScriptCommand& command)
{
    // No builtin makes a view draggable, so there is never anything to drag.
    return script_message("nothing to drag for", command.text) +
           " (it needs a view with `.draggable`, and a place to drag it to)";
}

ScriptFailure wheel_command(ScriptRun& run, const ScriptCommand& command)
{
    const std::vector<double> n = script_numbers(command.args());
    if (n.size() != 4)
        return "script: write it as `wheel 40 60 0 120`";
    scroll_by_wheel(run.host, n[0], n[1], n[2], n[3], run.sticky_modifiers);
    return std::nullopt;
}

ScriptFailure scroll_command(ScriptRun& run, const ScriptCommand& command)
{
    const std::vector<double> n = script_numbers(command.args());
    // With anything but two numbers the command does nothing and still reports no failure.
    // Example: in an 800×600 window the wheel turns at (400,300).
    if (n.size() == 2) {
        const Size s = run.host.window_size;
        scroll_by_wheel(run.host, s.width * 0.5, s.height * 0.5, n[0], n[1], run.sticky_modifiers);
    }
    return std::nullopt;
}

ScriptFailure pinch_command(ScriptRun& run, const ScriptCommand& command)
{
    const std::vector<double> n = script_numbers(command.args());
    // "pinch X Y AMOUNT": the amount travels as the movement's y, with an x of 0. Example: "pinch
    // 100 80 0.5" sends the movement (0,0.5) at (100,80).
    const Point p = n.size() == 3 ? Point{n[0], n[1]} : Point{};
    const std::optional<ViewId> view = n.size() == 3 ? pointer_view_at(run.host, p) : std::nullopt;
    if (!view)
        return no_pointer_view(command);
    send(run, *view, PointerKind::pinch, p, {0.0, n[2]}, 0, 0);
    return std::nullopt;
}

}  // namespace quorin
