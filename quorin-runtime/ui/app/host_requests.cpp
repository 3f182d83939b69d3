// quorin-runtime/ui/app/host_requests.cpp: the requests as the UI thread's
// state keeps them.
#include "quorin-runtime/ui/app/host_requests.h"

#include <cmath>

#include "quorin-runtime/ui/ui_thread_state.h"

namespace quorin {

void close_window()
{
    UiThreadState& ui = ui_thread_state();
    ui.close_requests.push_back(ui.current_window_id);
}

void quit_app()
{
    ui_thread_state().quit_request = true;
}

void set_window_title(const Str& title)
{
    // A string never changes once made, so holding the caller's one is a copy.
    ui_thread_state().pending_title = title;
}

void set_min_window_size(double width, double height)
{
    const auto side = [](double v) { return std::isfinite(v) && v > 0.0 ? v : 0.0; };
    ui_thread_state().min_window_size = Size{side(width), side(height)};
}

}  // namespace quorin
