// quorin-runtime/ui/platform/fake_platform.cpp: the recording backend.
#include "quorin-runtime/ui/platform/fake_platform.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>
#include <variant>

namespace quorin {

// Shared through a shared_ptr by the fake and every waker it hands out. `lock` guards `events` and
// `ended`, and `posted` is signalled after each push so that a run blocked in pop_event wakes up.
struct FakeEventQueue {
    std::mutex lock;
    std::condition_variable posted;
    std::deque<LoopEvent> events;
    bool ended = false;  // no run goes on after one ended, or the fake is gone
};

namespace {

constexpr const char* cursor_words[] = {
    "default_arrow",      "pointing_hand", "crosshair", "open_hand",   "closed_hand",
    "text_beam",          "move",          "wait",      "not_allowed", "resize_east_west",
    "resize_north_south", "zoom_in",       "zoom_out",
};
// Keeps the table in step with the enum: adding a CursorKind without a word here fails the build
// instead of letting set_cursor index past the end.
static_assert(std::size(cursor_words) == size_t(CursorKind::count));

// Turns the opaque `self` that fake_platform pairs with the ops table back into the fake, so it is
// valid only while that fake lives.
FakePlatform& fake_of(void* self)
{
    return *static_cast<FakePlatform*>(self);
}

void record(FakePlatform& f, std::string line)
{
    f.calls.push_back(std::move(line));
}

// For example ("scale", 3) gives "scale 3", the start of every per-window line in `calls`.
std::string window_call(const char* op, PlatformWindowId w)
{
    return std::string(op) + " " + std::to_string(w);
}

// The window while it is open; null for an unknown or closed one.
FakeWindow* open_window(FakePlatform& f, PlatformWindowId w)
{
    const auto found = f.windows.find(w);
    // `windows` keeps closed windows with `open` false, so an absent id and a closed one both give
    // null. Every per-window operation goes through here, so calls on a closed window are still
    // recorded but change nothing.
    return found == f.windows.end() || !found->second.open ? nullptr : &found->second;
}

PlatformFailure take_answer(std::deque<PlatformFailure>& answers)
{
    // An empty queue gives no failure, which every caller takes as success.
    if (answers.empty())
        return std::nullopt;
    PlatformFailure a = std::move(answers.front());
    answers.pop_front();
    return a;
}

uint32_t physical_side(double logical, double scale)
{
    const double v = std::round(logical * scale);
    // Rounds and then clamps to 1..UINT32_MAX. For example 1360 at scale 1.5 gives 2040; 0.3 at
    // 1.0 rounds to 0 and becomes 1; NaN fails the comparison and also becomes 1.
    return v >= 1.0 ? (v < 4294967295.0 ? uint32_t(v) : 4294967295u) : 1u;
}

void push_event(FakeEventQueue& q, LoopEvent e)
{
    {
        std::lock_guard<std::mutex> hold(q.lock);
        q.events.push_back(std::move(e));
    }
    // Notified after the lock is released, so the woken waiter can take the lock at once.
    q.posted.notify_one();
}

std::optional<LoopEvent> pop_event(FakeEventQueue& q, bool wait)
{
    std::unique_lock<std::mutex> hold(q.lock);
    // With `wait` set this blocks without a timeout until something is pushed; the predicate
    // guards against spurious wake-ups.
    if (wait)
        q.posted.wait(hold, [&] { return !q.events.empty(); });
    if (q.events.empty())
        return std::nullopt;
    LoopEvent e = std::move(q.events.front());
    q.events.pop_front();
    return e;
}

// Scans under the lock for a RedrawRequested still queued for `w`, so that request_redraw can
// coalesce.
bool redraw_queued(FakeEventQueue& q, PlatformWindowId w)
{
    std::lock_guard<std::mutex> hold(q.lock);
    return std::any_of(q.events.begin(), q.events.end(), [&](const LoopEvent& e) {
        return e.kind == LoopEventKind::window_event && e.window == w &&
               std::holds_alternative<RedrawRequested>(e.event);
    });
}

void set_ended(FakeEventQueue& q, bool ended)
{
    std::lock_guard<std::mutex> hold(q.lock);
    q.ended = ended;
}

// ---- The event loop ----

PlatformFailure fake_create_loop(void* self)
{
    FakePlatform& f = fake_of(self);
    record(f, "create_loop");
    return f.loop_failure;
}

PlatformFailure fake_run(void* self, const LoopHandler& handler)
{
    FakePlatform& f = fake_of(self);
    record(f, "run");
    // Reset so that a fake that exited in an earlier run can run again.
    f.exit_requested = false;
    set_ended(*f.queue, false);
    handler(LoopEvent{LoopEventKind::resumed, 0, {}});
    while (!f.exit_requested) {
        // Exit is checked before each event, so events queued after exit stay queued.
        while (!f.exit_requested) {
            std::optional<LoopEvent> e = pop_event(*f.queue, false);
            if (!e)
                break;
            handler(*e);
        }
        if (f.exit_requested)
            break;
        // Sent only once the queue is drained, which makes the order resumed, events,
        // about_to_wait, and then the next event.
        handler(LoopEvent{LoopEventKind::about_to_wait, 0, {}});
        if (f.exit_requested)
            break;
        // Without `wait_for_wake_ups`, an empty queue ends the run here; with it, the run blocks
        // until a waker or fake_inject pushes an event.
        std::optional<LoopEvent> next = pop_event(*f.queue, f.wait_for_wake_ups);
        if (!next)
            break;
        handler(*next);
    }
    set_ended(*f.queue, true);
    // The run's answer is the configured failure, whichever way the loop ended.
    return f.run_failure;
}

void fake_set_control_flow(void* self, ControlFlow flow)
{
    FakePlatform& f = fake_of(self);
    // Only the presence of `wait_until` is recorded, not its time.
    record(f, flow.wait_until ? "set_control_flow wait_until" : "set_control_flow wait");
    f.control_flow = flow;
}

void fake_exit(void* self)
{
    FakePlatform& f = fake_of(self);
    record(f, "exit");
    f.exit_requested = true;
}

PlatformWaker fake_waker(void* self)
{
    FakePlatform& f = fake_of(self);
    record(f, "waker");
    // Captures the queue and not the fake, so calling it after the fake is destroyed is still
    // valid; it then finds `ended` set and answers false.
    return [queue = f.queue]() {
        {
            std::lock_guard<std::mutex> hold(queue->lock);
            if (queue->ended)
                return false;
            queue->events.push_back(LoopEvent{LoopEventKind::wake_up, 0, {}});
        }
        queue->posted.notify_one();
        return true;
    };
}

// ---- Windows ----

WindowCreation fake_create_window(void* self, const WindowAttributes& a)
{
    FakePlatform& f = fake_of(self);
    std::string line = "create_window " + debug_text(a.title) + " " + debug_number(a.width) + "x" +
                       debug_number(a.height) + " theme=" +
                       (!a.theme                        ? "system"
                        : *a.theme == WindowTheme::dark ? "dark"
                                                        : "light");
    // The minimum is written only when either side is positive.
    if (a.min_width > 0.0 || a.min_height > 0.0)
        line += " min=" + debug_number(a.min_width) + "x" + debug_number(a.min_height);
    // A refusal returns id 0 and does not advance `last_window`, so the next successful window
    // still gets the next number.
    if (PlatformFailure refused = take_answer(f.window_answers)) {
        record(f, line + " -> refused " + debug_text(*refused));
        return WindowCreation{0, *refused};
    }
    // Ids start at 1 because `last_window` starts at 0.
    const PlatformWindowId id = ++f.last_window;
    FakeWindow w;
    w.attributes = a;
    w.title = a.title;
    w.scale = f.new_window_scale;
    w.inner_size = {physical_side(a.width, w.scale), physical_side(a.height, w.scale)};
    // A window asking for no theme takes the system theme current at creation; later changes to
    // `system_theme` don't reach it.
    w.theme = a.theme ? *a.theme : f.system_theme;
    f.windows.emplace(id, std::move(w));
    record(f, line + " -> " + std::to_string(id));
    return WindowCreation{id, {}};
}

PlatformFailure fake_check_surface(void* self, PlatformWindowId w)
{
    FakePlatform& f = fake_of(self);
    record(f, window_call("check_surface", w));
    // An unknown or closed window fails without consuming a queued answer.
    if (open_window(f, w) == nullptr)
        return "no such window";
    return take_answer(f.surface_answers);
}

void fake_destroy_window(void* self, PlatformWindowId w)
{
    FakePlatform& f = fake_of(self);
    record(f, window_call("destroy_window", w));
    // The entry stays in `windows` for inspection; destroying twice only records a second line.
    if (FakeWindow* fw = open_window(f, w))
        fw->open = false;
}

double fake_scale(void* self, PlatformWindowId w)
{
    FakePlatform& f = fake_of(self);
    record(f, window_call("scale", w));
    const FakeWindow* fw = open_window(f, w);
    // An unknown or closed window reads as scale 1.0, zero size, not maximized, and the system
    // theme.
    return fw ? fw->scale : 1.0;
}

PhysicalSize fake_inner_size(void* self, PlatformWindowId w)
{
    FakePlatform& f = fake_of(self);
    record(f, window_call("inner_size", w));
    const FakeWindow* fw = open_window(f, w);
    return fw ? fw->inner_size : PhysicalSize{};
}

bool fake_is_maximized(void* self, PlatformWindowId w)
{
    FakePlatform& f = fake_of(self);
    record(f, window_call("is_maximized", w));
    const FakeWindow* fw = open_window(f, w);
    return fw && fw->maximized;
}

WindowTheme fake_theme(void* self, PlatformWindowId w)
{
    FakePlatform& f = fake_of(self);
    record(f, window_call("theme", w));
    const FakeWindow* fw = open_window(f, w);
    return fw ? fw->theme : f.system_theme;
}

void fake_request_redraw(void* self, PlatformWindowId w)
{
    FakePlatform& f = fake_of(self);
    record(f, window_call("request_redraw", w));
    FakeWindow* fw = open_window(f, w);
    if (fw == nullptr)
        return;
    fw->redraw_requests += 1;
    // `redraw_requests` counts every call, but at most one RedrawRequested per window waits in the
    // queue. For example, three requests before the loop drains give a count of 3 and a single
    // event.
    if (!redraw_queued(*f.queue, w))
        push_event(*f.queue, LoopEvent{LoopEventKind::window_event, w, RedrawRequested{}});
}

void fake_set_title(void* self, PlatformWindowId w, std::string_view title)
{
    FakePlatform& f = fake_of(self);
    record(f, window_call("set_title", w) + " " + debug_text(title));
    if (FakeWindow* fw = open_window(f, w))
        fw->title = std::string(title);
}

void fake_set_cursor(void* self, PlatformWindowId w, CursorKind cursor)
{
    FakePlatform& f = fake_of(self);
    const auto i = size_t(cursor);
    record(f, window_call("set_cursor", w) + " " +
                  (i < std::size(cursor_words) ? cursor_words[i] : std::to_string(i)));
    if (FakeWindow* fw = open_window(f, w))
        fw->cursor = cursor;
}

void fake_set_ime_allowed(void* self, PlatformWindowId w, bool allowed)
{
    FakePlatform& f = fake_of(self);
    record(f, window_call("set_ime_allowed", w) + (allowed ? " true" : " false"));
    if (FakeWindow* fw = open_window(f, w))
        fw->ime_allowed = allowed;
}

void fake_set_ime_cursor_area(void* self, PlatformWindowId w, Rect area)
{
    FakePlatform& f = fake_of(self);
    record(f, window_call("set_ime_cursor_area", w) + " " + debug_number(area.x) + " " +
                  debug_number(area.y) + " " + debug_number(area.width) + " " +
                  debug_number(area.height));
    if (FakeWindow* fw = open_window(f, w))
        fw->ime_cursor_area = area;
}

void fake_minimize(void* self, PlatformWindowId w)
{
    FakePlatform& f = fake_of(self);
    record(f, window_call("minimize", w));
    if (FakeWindow* fw = open_window(f, w))
        fw->minimized = true;
}

void fake_maximize(void* self, PlatformWindowId w)
{
    FakePlatform& f = fake_of(self);
    record(f, window_call("maximize", w));
    if (FakeWindow* fw = open_window(f, w)) {
        fw->maximized = true;
        // Maximizing also un-minimizes; restore below clears both flags.
        fw->minimized = false;
    }
}

void fake_restore(void* self, PlatformWindowId w)
{
    FakePlatform& f = fake_of(self);
    record(f, window_call("restore", w));
    if (FakeWindow* fw = open_window(f, w)) {
        fw->maximized = false;
        fw->minimized = false;
    }
}

PlatformFailure fake_present(void* self, PlatformWindowId w, const PixelBuffer& pixels)
{
    FakePlatform& f = fake_of(self);
    // Recorded before any check, so refused and failed presents appear in `calls` too.
    record(f, window_call("present", w) + " " + std::to_string(pixels.width) + "x" +
                  std::to_string(pixels.height));
    FakeWindow* fw = open_window(f, w);
    if (fw == nullptr)
        return "no such window";
    // A queued failure leaves the stored picture and `presents` unchanged.
    if (PlatformFailure failed = take_answer(f.present_answers))
        return failed;
    // Rows are packed without the source's stride padding. For example, width 3 with stride 16
    // copies 12 bytes per row and drops 4.
    const size_t row = size_t(pixels.width) * 4;
    fw->picture.resize(row * pixels.height);
    for (uint32_t y = 0; y < pixels.height; ++y)
        std::memcpy(fw->picture.data() + y * row, pixels.data + y * pixels.stride, row);
    fw->picture_size = {pixels.width, pixels.height};
    fw->presents += 1;
    return std::nullopt;
}

// ---- Clipboard and dialogs ----

std::optional<std::string> fake_clipboard_text(void* self)
{
    FakePlatform& f = fake_of(self);
    record(f, "clipboard_text");
    return f.clipboard;
}

void fake_set_clipboard_text(void* self, std::string_view text)
{
    FakePlatform& f = fake_of(self);
    record(f, "set_clipboard_text " + debug_text(text));
    f.clipboard = std::string(text);
}

std::optional<std::string> fake_file_dialog(void* self, const FileDialogRequest& request)
{
    FakePlatform& f = fake_of(self);
    record(f, request.save ? "file_dialog save" : "file_dialog open");
    // The request is kept even when no answer is queued; an empty queue, or a queued nullopt,
    // answers as a cancel.
    f.dialogs.push_back(request);
    if (f.dialog_answers.empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(f.dialog_answers.front());
    f.dialog_answers.pop_front();
    return answer;
}

// Positional initialisation, so the entries must follow the member order of PlatformOps.
constexpr PlatformOps fake_ops = {
    fake_create_loop,
    fake_run,
    fake_set_control_flow,
    fake_exit,
    fake_waker,
    fake_create_window,
    fake_check_surface,
    fake_destroy_window,
    fake_scale,
    fake_inner_size,
    fake_is_maximized,
    fake_theme,
    fake_request_redraw,
    fake_set_title,
    fake_set_cursor,
    fake_set_ime_allowed,
    fake_set_ime_cursor_area,
    fake_minimize,
    fake_maximize,
    fake_restore,
    fake_present,
    fake_clipboard_text,
    fake_set_clipboard_text,
    fake_file_dialog,
};

}  // namespace

FakePlatform::FakePlatform() : queue(std::make_shared<FakeEventQueue>()) {}

FakePlatform::~FakePlatform()
{
    // Marks the queue ended, so that wakers still holding it answer false from now on.
    set_ended(*queue, true);
}

Platform fake_platform(FakePlatform& fake)
{
    return Platform{&fake_ops, &fake};
}

void fake_inject(FakePlatform& fake, PlatformWindowId window, WindowEvent event)
{
    // Appended at the back, so the event is handled in order by the next drain; if a run is
    // blocked waiting, it wakes that run.
    push_event(*fake.queue, LoopEvent{LoopEventKind::window_event, window, std::move(event)});
}

std::vector<std::string> fake_calls_starting(const FakePlatform& fake, std::string_view prefix)
{
    std::vector<std::string> out;
    for (const std::string& line : fake.calls) {
        // A plain prefix test: "set_" matches set_title, set_cursor, set_ime_allowed and the
        // others alike.
        if (line.starts_with(prefix))
            out.push_back(line);
    }
    return out;
}

}  // namespace quorin
