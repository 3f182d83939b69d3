// quorin-runtime/ui/app/script/script_outputs.cpp: `wait` in its three phases,
// the layout file, the snapshot and the outlines.
#include "quorin-runtime/ui/app/script/script_outputs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/frame/window_paint.h"
#include "quorin-runtime/ui/app/keys/drawn_menus.h"
#include "quorin-runtime/ui/app/menu_queries.h"
#include "quorin-runtime/ui/app/runtime_clock.h"
#include "quorin-runtime/ui/app/script/script_dumps.h"
#include "quorin-runtime/ui/app/tasks/drain.h"
#include "quorin-runtime/ui/app/tasks/request_callbacks.h"
#include "quorin-runtime/ui/app/timers.h"
#include "quorin-runtime/ui/app/window_states.h"
#include "quorin-runtime/ui/image/image_limits.h"
#include "quorin-runtime/ui/image/image_write.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "quorin-runtime/ui/theme.h"

namespace quorin {
namespace {

constexpr int64_t background_work_cap_ns = 60'000'000'000;
constexpr auto poll_sleep = std::chrono::milliseconds(5);
// The shortest real wait for pending requests.
constexpr double request_wait_floor = 0.5;
// The passes of due timers one wait runs, each with its frame, before it
// sleeps through the rest: the shell's 0.7 s commit timer fires for more than
// eleven minutes of the clock before this, far beyond what a script waits for,
// and a wait of years still ends at once.
constexpr int64_t wait_timer_passes = 1000;

// Delivers what the workers posted, with a frame after a delivery; else lets
// them run for 5 ms.
void drain_or_sleep(HostState& host)
{
    if (drain_worker_events()) {
        host.dirty = true;
        run_frame(host);
    } else {
        std::this_thread::sleep_for(poll_sleep);
    }
}

// The argument as a duration in seconds. What is no usable duration counts as
// 0: an empty or unreadable text, a negative number (the clock would run
// backwards for the timers, the tooltip and the animations), NaN and the
// infinities (neither the real wait nor the virtual target could be formed).
double wait_seconds(std::string_view args)
{
    const std::optional<double> s = parse_float(args);
    if (!s || !is_finite(*s) || *s < 0.0)
        return 0.0;
    return *s;
}

Str path_text(std::string_view path)
{
    return Str(path);
}

// The system's words for why writing `path` failed: those of the error number
// that the write left. It leaves 0 where it refuses before asking the system:
// a folder in the way, or a path that names no file (empty, or holding a zero
// byte).
std::string write_failure_reason(std::string_view path, int error)
{
    if (error == 0) {
        struct stat st;
        const std::string p(path);
        error = ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : ENOENT;
    }
    return std::strerror(error);
}

std::string can_not_write(std::string_view path)
{
    return "script: can't write `" + std::string(path) + "`";
}

// A side of the snapshot in pixels: twice the window's side, clamped to
// 0..4294967295 and cut to a whole number (a NaN side counts 0).
int64_t snapshot_side(double window_side)
{
    return int64_t(std::trunc(clamp_float(2.0 * window_side, 0.0, 4294967295.0)));
}

// A menu of the bar by its title; an entry that is missing or no submenu has
// none, and shows as the empty text.
std::string_view bar_menu_title(const MenuEntry* entry)
{
    if (entry == nullptr || entry->kind != MenuEntryKind::submenu)
        return {};
    return entry->title.view();
}

}  // namespace

void script_wait(HostState& host, std::string_view args)
{
    const int64_t began = monotonic_ns();
    while (has_pending_work()) {
        if (monotonic_ns() - began >= background_work_cap_ns)
            break;
        drain_or_sleep(host);
    }

    const double s = wait_seconds(args);
    if (has_pending_requests()) {
        const double real = std::max(s, request_wait_floor);
        const double start = double(monotonic_ns()) * 1e-9;
        while (double(monotonic_ns()) * 1e-9 - start < real)
            drain_or_sleep(host);
    }

    // Two waits near the largest double would put the target at infinity, where
    // every due time stays due and no skip can pass it: the clock stops at the
    // largest finite time instead. A timer skipped past that is due at infinity,
    // which is never reached.
    double target = clock_now() + s;
    if (!is_finite(target))
        target = std::numeric_limits<double>::max();
    for (int64_t passes = 0;; ++passes) {
        if (passes == wait_timer_passes)
            skip_firings_until(target);
        const std::optional<double> due = earliest_due();
        if (!due || *due > target) {
            set_virtual_time(target);
            update_tooltip(host);
            return;
        }
        set_virtual_time(*due);
        if (fire_timers()) {
            host.dirty = true;
            run_frame(host);
        }
    }
}

ScriptFailure script_layout(HostState& host, std::string_view path)
{
    run_frame(host);
    std::vector<std::string> lines;
    if (host.window->root)
        dump_layout(*host.window->root, 0,
                    Rect{0.0, 0.0, host.window_size.width, host.window_size.height}, lines);
    std::string text = "[\n";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += ",\n";
        text += lines[i];
    }
    text += "\n]\n";
    const WriteFailure failure = replace_file(path_text(path), text);
    if (failure == WriteFailure::none)
        return std::nullopt;
    const int error = errno;
    // A pipe is refused before any call could fail, and a device that stops
    // taking the text is given up on before one does: no error number says so.
    if (failure == WriteFailure::not_regular)
        return can_not_write(path) + ": Not a regular file";
    if (failure == WriteFailure::device_stalled)
        return can_not_write(path) + ": The device isn't taking the data";
    return can_not_write(path) + ": " + write_failure_reason(path, error);
}

ScriptFailure script_snapshot(HostState& host, std::string_view path)
{
    const DisplayList list = paint_window(host, 2.0);
    const int64_t width = snapshot_side(host.window_size.width);
    const int64_t height = snapshot_side(host.window_size.height);
    // The picture export's limit: past it the renderer could still ask for up
    // to 4 GiB of pixels before the write refused them.
    if (width > max_image_side || height > max_image_side)
        return can_not_write(path);
    const Rgba32 background = theme_colour(ThemeEntry::window_background);
    const std::vector<uint8_t> pixels = render_to_bitmap(list, width, height, background);
    if (pixels.empty() || !write_image_file(path_text(path), width, height, pixels))
        return can_not_write(path);
    return std::nullopt;
}

std::string script_outline(HostState& host, bool frames)
{
    run_frame(host);
    std::string text;
    const bool main_current = host.current_window == 0;
    if (host.has_menu_bar && main_current) {
        text += host.native_menu_bar ? "MenuBar (native) " : "MenuBar (drawn) ";
        for (size_t i = 0; i < host.menu_model.size(); ++i) {
            if (i > 0)
                text += ' ';
            text += bar_menu_title(&host.menu_model[i]);
        }
        text += '\n';
    }
    const WindowState& w = *host.window;
    if (w.root)
        dump_tree(*w.root, 0, text, frames, w);
    if (w.menus.open) {
        if (w.menus.open->kind == OpenMenuKind::bar_menu) {
            const size_t i = w.menus.open->bar_index;
            const MenuEntry* entry = i < host.menu_model.size() ? &host.menu_model[i] : nullptr;
            text += "Menu ";
            text += bar_menu_title(entry);
            text += '\n';
        } else {
            text += "ContextMenu\n";
        }
        if (const std::optional<std::vector<MenuEntry>> items = open_menu_items(host))
            menu_outline(*items, w.menus.open->path, 1, text);
    }
    if (main_current) {
        for (const DeclaredWindow& d : list_windows(host)) {
            text += "Window ";
            text += d.title.view();
            text += ' ';
            text += format_float(d.width, 0).view();
            text += 'x';
            text += format_float(d.height, 0).view();
            text += '\n';
        }
    }
    if (w.shown_tooltip) {
        text += "Tooltip ";
        text += w.shown_tooltip->text.view();
        text += '\n';
    }
    return text;
}

std::string script_menus(const HostState& host)
{
    std::string text;
    write_menu_entries(host.menu_model, 0, text);
    return text;
}

}  // namespace quorin
