// quorin-runtime/ui/platform/system_platform.cpp: the backend of a build without
// a window system. Only create_loop is ever reached (it fails); the other
// operations do nothing, so that a stray call can't crash.
#include "quorin-runtime/ui/platform/system_platform.h"

namespace quorin {
namespace {

PlatformFailure none_create_loop(void*)
{
    return std::string("no window system in this build");
}

PlatformFailure none_run(void*, const LoopHandler&)
{
    return std::string("no window system in this build");
}

void none_set_control_flow(void*, ControlFlow) {}

void none_exit(void*) {}

PlatformWaker none_waker(void*)
{
    return [] { return false; };
}

WindowCreation none_create_window(void*, const WindowAttributes&)
{
    return WindowCreation{0, "no window system in this build"};
}

PlatformFailure none_check_surface(void*, PlatformWindowId)
{
    return std::string("no window system in this build");
}

void none_window(void*, PlatformWindowId) {}

double none_scale(void*, PlatformWindowId)
{
    return 1.0;
}

PhysicalSize none_inner_size(void*, PlatformWindowId)
{
    return {};
}

bool none_is_maximized(void*, PlatformWindowId)
{
    return false;
}

WindowTheme none_theme(void*, PlatformWindowId)
{
    return WindowTheme::light;
}

void none_set_title(void*, PlatformWindowId, std::string_view) {}

void none_set_cursor(void*, PlatformWindowId, CursorKind) {}

void none_set_ime_allowed(void*, PlatformWindowId, bool) {}

void none_set_ime_cursor_area(void*, PlatformWindowId, Rect) {}

PlatformFailure none_present(void*, PlatformWindowId, const PixelBuffer&)
{
    return std::string("no window system in this build");
}

std::optional<std::string> none_clipboard_text(void*)
{
    return std::nullopt;
}

void none_set_clipboard_text(void*, std::string_view) {}

std::optional<std::string> none_file_dialog(void*, const FileDialogRequest&)
{
    return std::nullopt;
}

constexpr PlatformOps none_ops = {
    none_create_loop,
    none_run,
    none_set_control_flow,
    none_exit,
    none_waker,
    none_create_window,
    none_check_surface,
    none_window,  // destroy_window
    none_scale,
    none_inner_size,
    none_is_maximized,
    none_theme,
    none_window,  // request_redraw
    none_set_title,
    none_set_cursor,
    none_set_ime_allowed,
    none_set_ime_cursor_area,
    none_window,  // minimize
    none_window,  // maximize
    none_window,  // restore
    none_present,
    none_clipboard_text,
    none_set_clipboard_text,
    none_file_dialog,
};

}  // namespace

Platform system_platform()
{
    return Platform{&none_ops, nullptr};
}

}  // namespace quorin
