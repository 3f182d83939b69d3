// quorin-runtime/ui/platform/platform.cpp: the calls into a backend's table, and
// the thread's platform.
#include "quorin-runtime/ui/platform/platform.h"

namespace quorin {

// Each wrapper only forwards to the backend's table with the backend's own state as self; none
// checks p.ops or the entry, so both must be set before any call.
PlatformFailure platform_create_loop(Platform& p)
{
    return p.ops->create_loop(p.self);
}

PlatformFailure platform_run(Platform& p, const LoopHandler& handler)
{
    // The handler runs from inside this call, and the call returns only once the loop has ended,
    // with the loop's failure or nothing.
    return p.ops->run(p.self, handler);
}

void platform_set_control_flow(Platform& p, ControlFlow flow)
{
    p.ops->set_control_flow(p.self, flow);
}

void platform_exit(Platform& p)
{
    p.ops->exit(p.self);
}

PlatformWaker platform_waker(Platform& p)
{
    // The returned waker is a copyable std::function, so it may be kept and called from another
    // thread after this returns.
    return p.ops->waker(p.self);
}

WindowCreation platform_create_window(Platform& p, const WindowAttributes& attributes)
{
    // A refusal comes back as window 0 with the reason filled in, not as a failure value.
    return p.ops->create_window(p.self, attributes);
}

PlatformFailure platform_check_surface(Platform& p, PlatformWindowId window)
{
    return p.ops->check_surface(p.self, window);
}

void platform_destroy_window(Platform& p, PlatformWindowId window)
{
    p.ops->destroy_window(p.self, window);
}

double platform_window_scale(Platform& p, PlatformWindowId window)
{
    return p.ops->scale(p.self, window);
}

PhysicalSize platform_window_inner_size(Platform& p, PlatformWindowId window)
{
    return p.ops->inner_size(p.self, window);
}

bool platform_window_is_maximized(Platform& p, PlatformWindowId window)
{
    return p.ops->is_maximized(p.self, window);
}

WindowTheme platform_window_theme(Platform& p, PlatformWindowId window)
{
    return p.ops->theme(p.self, window);
}

void platform_request_redraw(Platform& p, PlatformWindowId window)
{
    p.ops->request_redraw(p.self, window);
}

void platform_set_title(Platform& p, PlatformWindowId window, std::string_view title)
{
    p.ops->set_title(p.self, window, title);
}

void platform_set_cursor(Platform& p, PlatformWindowId window, CursorKind cursor)
{
    p.ops->set_cursor(p.self, window, cursor);
}

void platform_set_ime_allowed(Platform& p, PlatformWindowId window, bool allowed)
{
    p.ops->set_ime_allowed(p.self, window, allowed);
}

void platform_set_ime_cursor_area(Platform& p, PlatformWindowId window, Rect area)
{
    p.ops->set_ime_cursor_area(p.self, window, area);
}

void platform_minimize(Platform& p, PlatformWindowId window)
{
    p.ops->minimize(p.self, window);
}

void platform_maximize(Platform& p, PlatformWindowId window)
{
    p.ops->maximize(p.self, window);
}

void platform_restore(Platform& p, PlatformWindowId window)
{
    p.ops->restore(p.self, window);
}

PlatformFailure platform_present(Platform& p, PlatformWindowId window, const PixelBuffer& pixels)
{
    return p.ops->present(p.self, window, pixels);
}

std::optional<std::string> platform_clipboard_text(Platform& p)
{
    // With the GTK backend, this and platform_file_dialog return only after a loop of GTK's own,
    // during which the host's events are held back.
    return p.ops->clipboard_text(p.self);
}

void platform_set_clipboard_text(Platform& p, std::string_view text)
{
    p.ops->set_clipboard_text(p.self, text);
}

std::optional<std::string> platform_file_dialog(Platform& p, const FileDialogRequest& request)
{
    return p.ops->file_dialog(p.self, request);
}

namespace {

// Thread-local, so each thread has its own pointer, null until set on that thread.
thread_local Platform* t_platform = nullptr;

}  // namespace

Platform* thread_platform()
{
    return t_platform;
}

void set_thread_platform(Platform* p)
{
    // Only the pointer is stored and nothing is owned, so the Platform must stay alive until it is
    // replaced or cleared with nullptr.
    t_platform = p;
}

}  // namespace quorin
