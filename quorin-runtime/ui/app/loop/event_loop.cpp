// quorin-runtime/ui/app/loop/event_loop.cpp: the dispatch, the window events,
// the idle pass, the start, and the entry of the interactive run.
#include "quorin-runtime/ui/app/loop/event_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/frame/window_paint.h"
#include "quorin-runtime/ui/app/input/scrolling.h"
#include "quorin-runtime/ui/app/keys/key_names.h"
#include "quorin-runtime/ui/app/keys/key_routing.h"
#include "quorin-runtime/ui/app/loop/os_windows.h"
#include "quorin-runtime/ui/app/loop/run_event_loop.h"
#include "quorin-runtime/ui/app/pointer/pointer_input.h"
#include "quorin-runtime/ui/app/runtime_clock.h"
#include "quorin-runtime/ui/app/tasks/drain.h"
#include "quorin-runtime/ui/app/tasks/worker_event.h"
#include "quorin-runtime/ui/app/timers.h"
#include "quorin-runtime/ui/app/window_states.h"
#include "quorin-runtime/ui/edit/text_edit.h"
#include "quorin-runtime/ui/theme.h"

namespace quorin {
namespace {

// A wheel's line is this many logical pixels.
constexpr double wheel_line = 40.0;
// The longest the loop is told to sleep, so that a far-off time stays a
// representable deadline.
constexpr double longest_wait = 86400.0;

// Asks the platform to repaint the current window only, and only once it has a system id; a system
// id of 0 means no platform window is open for it yet.
void redraw(EventLoop& loop)
{
    if (loop.window.system != 0)
        platform_request_redraw(loop.platform, loop.window.system);
}

// The scale divides pixel wheel deltas in on_wheel, so any value that is not positive and finite
// falls back to 1.0, as does a missing window; this keeps those divisions from giving infinities
// or NaN.
double current_scale(EventLoop& loop)
{
    if (loop.window.system == 0)
        return 1.0;
    const double s = platform_window_scale(loop.platform, loop.window.system);
    return s > 0.0 && std::isfinite(s) ? s : 1.0;
}

void print_event(PlatformWindowId window, const WindowEvent& event)
{
    // Redraw requests are filtered before the environment is read, and the variable is looked up
    // anew for every event, so setting or clearing it takes effect at once.
    if (std::holds_alternative<RedrawRequested>(event) ||
        std::getenv("QUORIN_DEBUG_EVENTS") == nullptr)
        return;
    const std::string line = "event: " + debug_line(window, event) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// The host's id of the open window the platform knows by `system`.
std::optional<uint64_t> window_with_system(const EventLoop& loop, PlatformWindowId system)
{
    // The current window is checked first and the other open windows after it; an unknown system
    // id yields nullopt, and handle_window_event then drops the event.
    if (loop.window.system == system)
        return loop.window.window_id;
    for (const OsWindow& w : loop.os_windows) {
        if (w.system == system)
            return w.window_id;
    }
    return std::nullopt;
}

bool hides_tooltip(const WindowEvent& event)
{
    return std::holds_alternative<KeyInput>(event) || std::holds_alternative<WheelInput>(event) ||
           std::holds_alternative<ButtonInput>(event);
}

void hide_tooltip(EventLoop& loop)
{
    // Any phase other than none becomes shown. handle_idle only schedules a wake-up for a waiting
    // phase, so a pending tooltip delay is dropped too.
    WindowState& w = *loop.host.window;
    if (w.shown_tooltip) {
        w.shown_tooltip.reset();
        redraw(loop);
    }
    if (w.tooltip_phase != TooltipPhase::none)
        w.tooltip_phase = TooltipPhase::shown;
}

int32_t button_number(MouseButton b)
{
    // The numbering handle_pointer_button expects: left 0, right 1, middle 2. Any other button
    // gives -1, which on_button ignores.
    switch (b) {
    case MouseButton::left:
        return 0;
    case MouseButton::right:
        return 1;
    case MouseButton::middle:
        return 2;
    case MouseButton::other:
        break;
    }
    return -1;
}

// Whether the event's handling goes on to the closing step (input method and
// window sync); a press or release the drawn menus took ends the handling.
enum class Finish : uint8_t { sync, done };

Finish on_button(EventLoop& loop, const ButtonInput& b)
{
    const int32_t button = button_number(b.button);
    if (button < 0)
        return Finish::sync;
    const ButtonTaker taker = handle_pointer_button(loop.host, button, b.pressed);
    // When the drawn menus take the button, the caller's closing step is skipped. A press also
    // syncs the windows and repaints every open one, while a release does nothing more.
    if (taker == ButtonTaker::menus) {
        if (b.pressed) {
            sync_windows(loop);
            request_redraw_all(loop);
        }
        return Finish::done;
    }
    // The left button always repaints the current window; other buttons repaint it only when a
    // pointer view took them.
    if (button == 0 || taker == ButtonTaker::pointer_view)
        redraw(loop);
    return Finish::sync;
}

void on_wheel(EventLoop& loop, const WheelInput& wheel)
{
    double dx = 0.0, dy = 0.0;
    // Deltas are negated. A line step of dy 1 becomes -40. A pixel step of dy 30 at scale 1.5
    // becomes -20. The scroll happens at the pointer's last known position with the stored
    // modifiers.
    if (wheel.unit == WheelUnit::lines) {
        dx = -wheel_line * wheel.dx;
        dy = -wheel_line * wheel.dy;
    } else {
        const double scale = current_scale(loop);
        dx = -wheel.dx / scale;
        dy = -wheel.dy / scale;
    }
    HostState& host = loop.host;
    scroll_by_wheel(host, host.pointer.pointer_pos.x, host.pointer.pointer_pos.y, dx, dy,
                    host.modifiers);
    redraw(loop);
}

void on_ime(EventLoop& loop, const ImeInput& ime)
{
    switch (ime.kind) {
    case ImeKind::preedit: {
        std::optional<uint64_t> cursor;
        // Only the start of the composition cursor's range is kept.
        if (ime.cursor)
            cursor = ime.cursor->start;
        set_preedit(loop.host, Str(ime.text), cursor);
        redraw(loop);
        break;
    }
    case ImeKind::commit:
        insert_text(loop.host, Str(ime.text));
        redraw(loop);
        break;
    // Enabling and disabling are the system's echo; the host side decides the state in
    // sync_ime_allowed.
    case ImeKind::enabled:
    case ImeKind::disabled:
        break;
    }
}

void on_theme(EventLoop& loop, const ThemeChanged& t)
{
    // The system theme is followed only with appearance 0. dirty is set only on a real change of
    // darkness, while the window is repainted either way.
    if (loop.host.appearance == 0) {
        const bool dark = t.theme == WindowTheme::dark;
        if (is_dark() != dark) {
            set_dark(dark);
            loop.host.dirty = true;
        }
    }
    redraw(loop);
}

// Step 4 of a window event: its handling by kind.
Finish handle_by_kind(EventLoop& loop, const WindowEvent& event)
{
    HostState& host = loop.host;
    if (const auto* r = std::get_if<WindowResized>(&event)) {
        // The render target is resized before the redraw request, so the next paint uses the new
        // size; a window without a target is only redrawn.
        if (loop.window.target)
            resize_render_target(*loop.window.target, r->width, r->height);
        redraw(loop);
    } else if (std::holds_alternative<ScaleChanged>(event)) {
        redraw(loop);
    } else if (std::holds_alternative<CloseRequested>(event)) {
        request_close(host);
    } else if (const auto* f = std::get_if<FileDropped>(&event)) {
        if (deliver_file_drop(host, Str(utf8_lossy(f->path))))
            redraw(loop);
    } else if (const auto* k = std::get_if<KeyInput>(&event)) {
        // Releases are ignored here, and route_key_input's result is not used: a press always asks
        // for a repaint.
        if (k->pressed) {
            route_key_input(host, *k, host.modifiers);
            redraw(loop);
        }
    } else if (const auto* m = std::get_if<ModifiersChanged>(&event)) {
        // The modifiers are stored on the host, and later keys, wheel steps and buttons read them
        // from there.
        host.modifiers = keyboard_modifiers(*m);
    } else if (const auto* ime = std::get_if<ImeInput>(&event)) {
        on_ime(loop, *ime);
    } else if (const auto* p = std::get_if<PointerMoved>(&event)) {
        handle_pointer_moved(host, p->x, p->y);
    } else if (std::holds_alternative<PointerLeft>(event)) {
        handle_pointer_left(host);
        // Leaving the window cancels any tooltip timing, so handle_idle stops waking for it.
        host.window->tooltip_phase = TooltipPhase::none;
        redraw(loop);
    } else if (const auto* w = std::get_if<WheelInput>(&event)) {
        on_wheel(loop, *w);
    } else if (const auto* b = std::get_if<ButtonInput>(&event)) {
        // Buttons are the only kind that can end the handling early.
        return on_button(loop, *b);
    } else if (const auto* pinch = std::get_if<PinchInput>(&event)) {
        handle_pinch(host, pinch->delta);
        redraw(loop);
    } else if (const auto* t = std::get_if<ThemeChanged>(&event)) {
        on_theme(loop, *t);
    } else if (std::holds_alternative<RedrawRequested>(event)) {
        redraw_window(loop);
    }
    return Finish::sync;
}

void print_error(const std::string& prefix, const std::string& reason)
{
    const std::string line = prefix + reason + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void connect_pointer_output(EventLoop& loop)
{
    // The closures hold a raw pointer to the loop. run_event_loop resets pointer_output before the
    // loop goes out of scope. A cursor kind at or past CursorKind::count becomes the default
    // arrow.
    EventLoop* l = &loop;
    PointerOutput& out = loop.host.pointer_output;
    out.set_cursor = make_closure<void(uint8_t)>([l](uint8_t kind) {
        if (l->window.system == 0)
            return;
        const CursorKind cursor =
            kind < uint8_t(CursorKind::count) ? CursorKind(kind) : CursorKind::default_arrow;
        platform_set_cursor(l->platform, l->window.system, cursor);
    });
    out.redraw = make_closure<void()>([l] { redraw(*l); });
    out.scale_factor = make_closure<double()>([l] { return current_scale(*l); });
}

void dispatch(EventLoop& loop, const LoopEvent& event)
{
    switch (event.kind) {
    case LoopEventKind::window_event:
        handle_window_event(loop, event.window, event.event);
        break;
    case LoopEventKind::wake_up:
        // A wake-up means worker threads posted something; dirty is set only when draining found
        // events, and the windows are synced either way.
        if (drain_worker_events())
            loop.host.dirty = true;
        sync_windows(loop);
        break;
    case LoopEventKind::resumed:
        handle_resumed(loop);
        break;
    case LoopEventKind::about_to_wait:
        handle_idle(loop);
        break;
    }
}

void handle_window_event(EventLoop& loop, PlatformWindowId window, const WindowEvent& event)
{
    print_event(window, event);
    // Events without a window id, or whose window can't be found or made current, are dropped
    // before the tooltip or any host state is touched.
    if (window == 0)
        return;
    const std::optional<uint64_t> id = window_with_system(loop, window);
    if (!id || !activate_os_window(loop, *id))
        return;
    if (hides_tooltip(event))
        hide_tooltip(loop);
    if (handle_by_kind(loop, event) == Finish::done)
        return;
    sync_ime_allowed(loop);
    sync_windows(loop);
}

void handle_idle(EventLoop& loop)
{
    HostState& host = loop.host;
    if (drain_worker_events())
        host.dirty = true;
    if (fire_timers())
        host.dirty = true;
    if (update_tooltip(host))
        redraw(loop);
    sync_windows(loop);

    // The wake time is the earlier of the next timer and the waiting tooltip's due time. For
    // example, a timer due at 10.0 and a tooltip waiting since 9.8 (due 10.4) give 10.0; at a
    // clock of 9.9 the loop sleeps 0.1 s.
    std::optional<double> wake = earliest_due();
    const WindowState& w = *host.window;
    if (w.tooltip_phase == TooltipPhase::waiting) {
        const double tooltip_time = w.tooltip_since + tooltip_delay;
        wake = wake ? std::min(*wake, tooltip_time) : tooltip_time;
    }
    if (!wake) {
        // A default ControlFlow lets the loop sleep until the next event.
        platform_set_control_flow(loop.platform, ControlFlow{});
        return;
    }
    double wait = *wake - clock_now();
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes
    // zero.
    if (!(wait > 0.0))  // a time past, or NaN
        wait = 0.0;
    wait = std::min(wait, longest_wait);
    const auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(wait));
    platform_set_control_flow(loop.platform,
                              ControlFlow{true, std::chrono::steady_clock::now() + delay});
}

void handle_resumed(EventLoop& loop)
{
    HostState& host = loop.host;
    // Runs once: any existing main window, system id or non-main current window means the start
    // already happened.
    if (loop.window.system != 0 || loop.window.window_id != 0 || host.current_window != 0)
        return;
    std::optional<OsWindow> main =
        create_os_window(loop, 0, host.title, host.window_size.width, host.window_size.height);
    if (!main) {
        loop.failed = true;
        platform_exit(loop.platform);
        return;
    }
    // The window is stored before redraw, which needs its system id.
    loop.window = std::move(*main);
    redraw(loop);
    run_frame(host);
    sync_windows(loop);
}

void request_redraw_all(EventLoop& loop)
{
    redraw(loop);
    for (const OsWindow& w : loop.os_windows) {
        if (w.system != 0)
            platform_request_redraw(loop.platform, w.system);
    }
}

void sync_ime_allowed(EventLoop& loop)
{
    WindowState& w = *loop.host.window;
    const bool allowed = w.text_focus.has_value();
    // loop.ime_allowed caches the last state sent, so the platform is told only on changes.
    // Turning the input method off also drops the host's preedit text.
    if (allowed == loop.ime_allowed)
        return;
    loop.ime_allowed = allowed;
    if (loop.window.system != 0)
        platform_set_ime_allowed(loop.platform, loop.window.system, allowed);
    if (!allowed)
        w.preedit.reset();
}

bool run_event_loop(HostState& host, Platform platform)
{
    // A failure to create the platform loop is reported and returned before any hooks or thread
    // state are set.
    if (PlatformFailure failure = platform_create_loop(platform)) {
        print_error("error: can't open a window: ", *failure);
        return false;
    }
    EventLoop loop{host, platform};
    connect_pointer_output(loop);
    Platform* const previous_platform = thread_platform();
    // The thread's platform is replaced for the run and the previous one is restored afterwards.
    set_thread_platform(&loop.platform);
    set_loop_waker(platform_waker(loop.platform));

    const PlatformFailure ended =
        platform_run(loop.platform, [&loop](const LoopEvent& e) { dispatch(loop, e); });

    // Teardown clears the waker, closes the other windows and then the main one, restores the
    // platform, and empties the pointer hooks that point at this stack-local loop.
    set_loop_waker({});
    for (OsWindow& w : loop.os_windows)
        close_os_window(loop, w);
    close_os_window(loop, loop.window);
    set_thread_platform(previous_platform);
    host.pointer_output = PointerOutput{};

    // failed is checked before the run's own error, so a failed window opening prints only
    // create_os_window's line.
    if (loop.failed)
        return false;  // create_os_window printed the one line
    if (ended) {
        print_error("error: ", *ended);
        return false;
    }
    return true;
}

}  // namespace quorin
