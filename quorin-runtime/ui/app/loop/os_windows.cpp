// quorin-runtime/ui/app/loop/os_windows.cpp: opening, swapping, syncing,
// drawing and closing the system windows.
#include "quorin-runtime/ui/app/loop/os_windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <cairo.h>

#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/frame/window_paint.h"
#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/window_states.h"
#include "quorin-runtime/ui/controls/widget_geometry.h"
#include "quorin-runtime/ui/theme.h"
#include "quorin-runtime/ui/ui_thread_state.h"

namespace quorin {
namespace {

// The standard menu roles that act on the OS window.
constexpr uint8_t role_minimize = 11;
constexpr uint8_t role_zoom = 12;

constexpr Rgba32 dark_background = 0xFF1E1C1C;  // red 28, green 28, blue 30
constexpr Rgba32 light_background = 0xFFFFFFFF;

// Joins the prefix, the reason and the line break into one string and writes it to standard error
// with a single fwrite call.
void print_error(const char* prefix, const std::string& reason)
{
    const std::string line = prefix + reason + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void request_redraw(EventLoop& loop, const OsWindow& w)
{
    // A window that is not open, or is already closed, has system 0, so no redraw is asked of the
    // platform for it.
    if (w.system != 0)
        platform_request_redraw(loop.platform, w.system);
}

// The open window with the id: the current one or one of the list; null when
// none is open.
OsWindow* find_open(EventLoop& loop, uint64_t window_id)
{
    // The current window counts only while its system window is open; a closed current window with
    // the same id falls through to the list.
    if (loop.window.system != 0 && loop.window.window_id == window_id)
        return &loop.window;
    // Entries in the list are matched by id alone, without looking at their system window.
    for (OsWindow& w : loop.os_windows) {
        if (w.window_id == window_id)
            return &w;
    }
    return nullptr;
}

bool is_declared(const std::vector<DeclaredWindow>& declared, uint64_t window_id)
{
    // A linear search by id over the windows the view trees declare.
    return std::any_of(declared.begin(), declared.end(),
                       [&](const DeclaredWindow& d) { return d.window_id == window_id; });
}

// The window's scale, 1.0 when it has none that can be used.
double scale_of(EventLoop& loop, const OsWindow& w)
{
    // A zero, negative, NaN or infinite scale falls back to 1.0, so the logical size computed in
    // redraw_window never divides by zero or turns non-finite.
    const double s = platform_window_scale(loop.platform, w.system);
    return s > 0.0 && std::isfinite(s) ? s : 1.0;
}

// Where the input method's candidates go: a 1.5 wide box at the focused
// field's caret, the height of the caret's line, in window coordinates where
// the painter draws the caret. Nothing without a focused, laid-out field whose
// caret line has a height.
std::optional<Rect> ime_area_of(const WindowState& window)
{
    if (!window.text_focus)
        return std::nullopt;
    const TextFocus& focus = *window.text_focus;
    const ViewNode* field = find_window_view(window, focus.view);
    if (field == nullptr || field->kind != ViewKind::text_field || !field->layout)
        return std::nullopt;
    // The caret from shown_caret (given the preedit when the window has one) serves as both ends
    // of an empty selection, so only the caret's own box is asked for.
    const uint64_t caret = shown_caret(focus, window.preedit ? &*window.preedit : nullptr);
    const CaretAndSelection cs = caret_and_selection(*field->layout, caret, caret);
    if (!cs.caret)
        return std::nullopt;
    const Point o = text_field_origin(*field);
    // The x is the field's origin, minus its horizontal scroll, plus the caret's left edge. For
    // example, origin x 40, scroll_x 12 and caret left 30 give x 58. The height is bottom minus
    // top, so a caret from 4 to 20 gives a box 16 high at origin y plus 4.
    return Rect{o.x - focus.scroll_x + cs.caret->left, o.y + cs.caret->top, 1.5,
                cs.caret->bottom - cs.caret->top};
}

// Plays the list into the window's surface and presents it. A surface that
// can't be made leaves the window undrawn this time; a failed present drops it.
void draw(EventLoop& loop, OsWindow& w, const DisplayList& list)
{
    // A surface is made when none is held or the held one has no cairo surface. Its size is the
    // window's inner physical size, raised to at least 1 by 1 so that a zero-sized window still
    // gets a surface.
    if (!w.target || !w.target->surface) {
        const PhysicalSize size = platform_window_inner_size(loop.platform, w.system);
        w.target = create_render_target(std::max<int64_t>(size.width, 1),
                                        std::max<int64_t>(size.height, 1));
        // The render caches start empty with each new surface, so nothing kept for an earlier
        // surface is reused.
        w.caches = RenderCaches{};
        // When creation fails, nothing is drawn and no redraw is requested; the next redraw tries
        // again.
        if (!w.target->surface) {
            w.target.reset();
            return;
        }
    }
    RenderTarget& target = *w.target;
    // The background is chosen again each frame from the current dark flag, so a theme change
    // shows on the next draw.
    clear_render_target(target, is_dark() ? dark_background : light_background);
    render_display_list(list, target, w.caches);
    // Flushing makes cairo finish its pending drawing into the pixel memory before that memory is
    // read directly below.
    cairo_surface_flush(target.surface.get());
    // The buffer points into the surface's own memory. The stride comes from cairo because rows
    // may be wider than width times four bytes.
    const PixelBuffer pixels{cairo_image_surface_get_data(target.surface.get()),
                             uint32_t(target.width), uint32_t(target.height),
                             size_t(cairo_image_surface_get_stride(target.surface.get()))};
    // A true result from platform_present means the surface was lost.
    if (platform_present(loop.platform, w.system, pixels)) {
        // A lost surface: the next redraw makes a new one.
        w.target.reset();
        w.caches = RenderCaches{};
        request_redraw(loop, w);
    }
}

}  // namespace

std::optional<OsWindow> create_os_window(EventLoop& loop, uint64_t window_id, const Str& title,
                                         double width, double height)
{
    HostState& host = loop.host;
    WindowAttributes attributes;
    attributes.title = std::string(title.view());
    attributes.width = width;
    attributes.height = height;
    if (host.appearance == 1)
        attributes.theme = WindowTheme::light;
    else if (host.appearance == 2)
        attributes.theme = WindowTheme::dark;
    // Only the main window gets the minimum size from the UI thread's state; other windows have
    // none.
    if (window_id == 0) {
        const Size least = ui_thread_state().min_window_size;
        attributes.min_width = least.width;
        attributes.min_height = least.height;
    }

    const WindowCreation made = platform_create_window(loop.platform, attributes);
    if (made.window == 0) {
        print_error("error: can't open a window: ", made.reason);
        return std::nullopt;
    }
    // When the main window follows the system appearance, the theme the platform chose is read
    // back. A change of the global dark flag marks the host dirty, so the next sync runs a frame
    // with the new colours.
    if (window_id == 0 && host.appearance == 0) {
        const bool dark = platform_window_theme(loop.platform, made.window) == WindowTheme::dark;
        if (is_dark() != dark) {
            set_dark(dark);
            host.dirty = true;
        }
    }
    // The window is destroyed before nothing is returned, so a refused surface leaves no system
    // window behind. A dark flag already changed above stays changed.
    if (PlatformFailure no_surface = platform_check_surface(loop.platform, made.window)) {
        print_error("error: can't draw to the window: ", *no_surface);
        platform_destroy_window(loop.platform, made.window);
        return std::nullopt;
    }
    // The target stays empty here; draw makes it at the window's first redraw.
    OsWindow w;
    w.title = title;
    w.window_id = window_id;
    w.system = made.window;
    return w;
}

bool activate_os_window(EventLoop& loop, uint64_t window_id)
{
    // When the window is already current, no OsWindow moves and only the host side is switched.
    if (window_id != loop.window.window_id) {
        const auto found =
            std::find_if(loop.os_windows.begin(), loop.os_windows.end(),
                         [&](const OsWindow& w) { return w.window_id == window_id; });
        if (found == loop.os_windows.end())
            return false;
        // The window is moved out before the erase, because the erase invalidates `found`.
        OsWindow taken = std::move(*found);
        loop.os_windows.erase(found);
        // The live pointer record goes with the window that stops being current.
        loop.window.pointer = std::exchange(loop.host.pointer, taken.pointer);
        loop.os_windows.push_back(std::move(loop.window));
        loop.window = std::move(taken);
    }
    // The host's result is returned even though the loop side has already been swapped.
    return switch_window(loop.host, window_id);
}

void sync_windows(EventLoop& loop)
{
    HostState& host = loop.host;
    // Exchanging with an empty list runs each queued command once. Commands that come after the
    // current window has closed are dropped by the break below.
    for (const uint8_t role : std::exchange(host.window_commands, {})) {
        if (loop.window.system == 0)
            break;
        if (role == role_minimize) {
            platform_minimize(loop.platform, loop.window.system);
        } else if (role == role_zoom) {
            // Zoom toggles: a maximized window is restored, any other is maximized.
            if (platform_window_is_maximized(loop.platform, loop.window.system))
                platform_restore(loop.platform, loop.window.system);
            else
                platform_maximize(loop.platform, loop.window.system);
        }
    }

    apply_window_requests(host);
    if (host.exit_requested) {
        platform_exit(loop.platform);
        return;
    }
    if (host.dirty) {
        // The frame itself may request an exit, so the exit request is checked again after it.
        run_frame(host);
        request_redraw_all(loop);
        if (host.exit_requested) {
            platform_exit(loop.platform);
            return;
        }
    }

    // The declared windows are listed after any frame, so views added by that frame are counted.
    const std::vector<DeclaredWindow> declared = list_windows(host);
    // Switching first moves the undeclared current window into the list, where the erase below
    // closes it like any other window.
    if (loop.window.window_id != 0 && !is_declared(declared, loop.window.window_id))
        activate_os_window(loop, 0);
    // The main window is never declared by a Window view and closes only with
    // the run.
    std::erase_if(loop.os_windows, [&](OsWindow& w) {
        if (w.window_id == 0 || is_declared(declared, w.window_id))
            return false;
        // The system window is destroyed before the OsWindow leaves the list.
        close_os_window(loop, w);
        return true;
    });
    for (const DeclaredWindow& d : declared) {
        if (OsWindow* open = find_open(loop, d.window_id)) {
            // A window is retitled only when its declared title differs, so the platform is not
            // called on every sync.
            if (!(open->title == d.title)) {
                platform_set_title(loop.platform, open->system, d.title.view());
                open->title = d.title;
            }
            continue;
        }
        std::optional<OsWindow> opened =
            create_os_window(loop, d.window_id, d.title, d.width, d.height);
        if (!opened)
            continue;  // tried again at the next sync
        // A newly opened window asks for a redraw so that its first frame gets painted.
        request_redraw(loop, *opened);
        loop.os_windows.push_back(std::move(*opened));
    }
}

void redraw_window(EventLoop& loop)
{
    OsWindow& w = loop.window;
    if (w.system == 0)
        return;
    HostState& host = loop.host;
    if (w.window_id == 0) {
        // A pending title is taken once and cleared. The system window, the host and the OsWindow
        // all record it.
        std::optional<Str>& pending = ui_thread_state().pending_title;
        if (pending) {
            const Str title = std::move(*pending);
            pending.reset();
            platform_set_title(loop.platform, w.system, title.view());
            host.title = title;
            w.title = title;
        }
    }
    const double scale = scale_of(loop, w);
    const PhysicalSize size = platform_window_inner_size(loop.platform, w.system);
    // For example, 1600 by 1200 physical pixels at scale 2 give a logical size of 800 by 600.
    host.window_size = Size{size.width / scale, size.height / scale};

    const DisplayList list = paint_window(host, scale);
    draw(loop, w, list);

    const std::optional<Rect> area = ime_area_of(*host.window);
    // The area is sent only when it differs from the last one sent. When there is no area, the
    // last value is left in place; nothing is sent or cleared.
    if (area && area != w.ime_area) {
        platform_set_ime_cursor_area(loop.platform, w.system, *area);
        w.ime_area = area;
    }
    // While animations run, each redraw asks for the next one.
    if (host.window->animations.animating)
        request_redraw(loop, w);
}

void close_os_window(EventLoop& loop, OsWindow& window)
{
    if (window.system != 0)
        platform_destroy_window(loop.platform, window.system);
    // With system at 0, request_redraw and find_open skip the window, and a second close destroys
    // nothing.
    window.system = 0;
    window.target.reset();
    window.caches = RenderCaches{};
}

}  // namespace quorin
