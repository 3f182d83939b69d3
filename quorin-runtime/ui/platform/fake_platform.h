// quorin-runtime/ui/platform/fake_platform.h: a platform backend for tests, with
// no window system behind it. It records every call as one line of `calls`,
// keeps what a real window would show (title, cursor, input-method state, the
// last picture) in `windows`, answers from queues that the test fills, and runs
// its loop over the events that the test injects.
//
// Its loop delivers "resumed", then every queued event in order, then "about to
// wait", and goes on so while events keep coming. A redraw request queues the
// window's RedrawRequested unless one is still queued, as a window system does.
// When the queue is empty after "about to wait", the run ends as if the window
// system had closed, unless `wait_for_wake_ups` is set: then it waits for a
// waker, another thread's included. It ends at once after exit. Wakers answer
// false while no run is going on after one has ended, and once the fake is gone.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorin-runtime/ui/platform/platform.h"

namespace quorin {

struct FakeWindow {
    WindowAttributes attributes;  // as asked at creation
    std::string title;            // shown now
    double scale = 1.0;
    PhysicalSize inner_size;  // the logical size times the scale, rounded, at least 1
    bool maximized = false;
    bool minimized = false;
    WindowTheme theme = WindowTheme::light;
    CursorKind cursor = CursorKind::default_arrow;
    bool ime_allowed = false;
    std::optional<Rect> ime_cursor_area;
    uint64_t redraw_requests = 0;
    uint64_t presents = 0;         // pictures shown
    std::vector<uint8_t> picture;  // the last one, rows packed at width * 4 bytes
    PhysicalSize picture_size;
    bool open = true;
};

// The queue that wakers share with the loop; it outlives the fake while a waker
// holds it.
struct FakeEventQueue;

struct FakePlatform {
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    // Every call in order, one line each: the operation and its arguments, for
    // instance `create_window "Clivo" 1360x860 theme=system -> 1` (with
    // ` min=720x520` before the arrow when a minimum size was asked for).
    std::vector<std::string> calls;

    // ---- Answers the test sets up ----
    PlatformFailure loop_failure;  // create_loop's answer
    PlatformFailure run_failure;   // run's answer when it ends
    // Each create_window, check_surface and present takes the front answer;
    // with none queued it succeeds.
    std::deque<PlatformFailure> window_answers;
    std::deque<PlatformFailure> surface_answers;
    std::deque<PlatformFailure> present_answers;
    double new_window_scale = 1.0;
    WindowTheme system_theme = WindowTheme::light;  // a window asking for none gets it
    std::optional<std::string> clipboard;           // absent: holds no text
    // Each dialog takes the front answer; with none queued it is cancelled.
    std::deque<std::optional<std::string>> dialog_answers;
    bool wait_for_wake_ups = false;

    // ---- What the calls left ----
    std::map<PlatformWindowId, FakeWindow> windows;  // every window made, closed ones too
    std::vector<FileDialogRequest> dialogs;          // every dialog shown
    ControlFlow control_flow;
    bool exit_requested = false;
    PlatformWindowId last_window = 0;  // the id of the window made last

    std::shared_ptr<FakeEventQueue> queue;
};

// The fake as a backend; the fake must outlive every use of it.
Platform fake_platform(FakePlatform& fake);

// Queues a window event for the loop (from the UI thread).
void fake_inject(FakePlatform& fake, PlatformWindowId window, WindowEvent event);

// The calls whose line begins with the prefix, in order.
std::vector<std::string> fake_calls_starting(const FakePlatform& fake, std::string_view prefix);

}  // namespace quorin
