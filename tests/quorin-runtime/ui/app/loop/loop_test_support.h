// What the event-loop tests share: a main window ("Main") and two secondary
// windows ("A" and "B"), 400 × 300 each, declared alike through the builtins
// and laid out on the fake shaper, driven through the dispatch on the fake
// backend. Each window holds, in a VStack at its top left with an onKey
// handler, the onPointer pad "Pad X" (100 × 50), the Button "One X" (100 × 30)
// with the context menu item "Reset", and the TextField "Name" (200 × 30);
// the rest is empty. The main window's tree also takes opened files. What the
// handlers see goes into `log`, one entry per call ending in ";".
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "quorin-runtime/ui/app/loop/event_loop.h"
#include "quorin-runtime/ui/app/pointer_event.h"
#include "quorin-runtime/ui/app/view_queries.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/platform/fake_platform.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/theme.h"

namespace quorin::loop_test {

inline const char* pointer_kind_word(uint32_t kind)
{
    static const char* const words[] = {"down", "up", "hover", "drag", "wheel", "pinch", "leave"};
    return kind < 7 ? words[kind] : "?";
}

inline std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// How many windows the calls asked to redraw.
inline size_t windows_redrawn(const std::vector<std::string>& calls)
{
    std::set<std::string> windows;
    for (const std::string& c : calls)
        if (c.starts_with("request_redraw "))
            windows.insert(c);
    return windows.size();
}

// The main window is the first the fake opens.
constexpr PlatformWindowId main_system = 1;

class Desk {
  public:
    // Sets the dark flag as the run does before the loop starts (dark only
    // for appearance 2) and connects the loop's pointer output.
    explicit Desk(int32_t appearance = 0)
    {
        host.title = Str("Main");
        host.window_size = {400.0, 300.0};
        host.appearance = appearance;
        host.view_function = make_closure<void()>([this] { declare(); });
        set_dark(appearance == 2);
        connect_pointer_output(loop);
    }
    ~Desk() { host.pointer_output = PointerOutput{}; }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    FakeShaperScope shaper{{.advance = 8.0, .line_height = 20.0}};
    FakePlatform fake;
    HostState host;
    EventLoop loop{host, fake_platform(fake)};

    std::string log;
    Str name;
    bool open_a = true, open_b = true;
    Str title_a{"A"};
    double width_b = 400.0;

    // "resumed": the main window opens, the frame runs and the secondary
    // windows open.
    void start() { dispatch(loop, LoopEvent{LoopEventKind::resumed, 0, {}}); }
    void send(PlatformWindowId window, WindowEvent event)
    {
        dispatch(loop, LoopEvent{LoopEventKind::window_event, window, std::move(event)});
    }
    void wake() { dispatch(loop, LoopEvent{LoopEventKind::wake_up, 0, {}}); }
    void idle() { dispatch(loop, LoopEvent{LoopEventKind::about_to_wait, 0, {}}); }

    // The open platform window showing the title; 0 when there is none.
    PlatformWindowId system_of(std::string_view title) const
    {
        for (const auto& [id, w] : fake.windows)
            if (w.open && w.title == title)
                return id;
        return 0;
    }

    // The window's tag in the log: "M", "A" or "B".
    std::string tag_of(PlatformWindowId system) const
    {
        return system == main_system ? "M" : fake.windows.at(system).title;
    }

    // Makes the window current with a move to its empty corner, then moves to
    // the centre of the label there; positions are logical, sent physical.
    void move_to(PlatformWindowId system, std::string_view label)
    {
        send(system, PointerMoved{390.0 * scale(system), 290.0 * scale(system)});
        const std::optional<Point> c = label_centre(*host.window->root, label);
        ASSERT_TRUE(c) << label;
        send(system, PointerMoved{c->x * scale(system), c->y * scale(system)});
    }
    void move_to_point(PlatformWindowId system, Point p)
    {
        send(system, PointerMoved{p.x * scale(system), p.y * scale(system)});
    }
    void button(PlatformWindowId system, MouseButton b, bool pressed)
    {
        send(system, ButtonInput{b, pressed});
    }

    double scale(PlatformWindowId system) const { return fake.windows.at(system).scale; }
    size_t call_count() const { return fake.calls.size(); }
    // The calls made since the count was taken.
    std::vector<std::string> calls_since(size_t count) const
    {
        return {fake.calls.begin() + std::ptrdiff_t(count), fake.calls.end()};
    }

  private:
    void content(const std::string& tag)
    {
        open_stack(0, 0.0, 0);
        Text(Str("Pad " + tag));
        quorin::frame({.width = 100.0, .height = 50.0});
        onPointer([this, tag](const PointerEvent& e) {
            if (e.kind == uint32_t(PointerKind::hover) || e.kind == uint32_t(PointerKind::leave))
                return;
            log += tag + " " + pointer_kind_word(e.kind) + " " + std::to_string(e.button);
            if (e.kind == uint32_t(PointerKind::wheel))
                log += " dy=" + number(e.dy);
            log += ";";
        });
        Button(Str("One " + tag), [] {});
        quorin::frame({.width = 100.0, .height = 30.0});
        MenuList(0);
        MenuItem(Str("Reset"), Str(""), false, [this, tag] { log += "reset " + tag + ";"; });
        end_menu_list(0);
        TextField(Str("Name"), [this]() -> Str& { return name; });
        quorin::frame({.width = 200.0, .height = 30.0});
        end();
        onKey([this, tag](const Str& key) { log += "key " + tag + " " + key.std_string() + ";"; });
        quorin::frame({.width = 400.0, .height = 300.0});
    }

    void declare()
    {
        content("M");
        onOpenFile([this](const Str& path) { log += "open " + path.std_string() + ";"; });
        if (Window(
                title_a, [this]() -> bool& { return open_a; }, 400.0, 300.0)) {
            content("A");
            end_window();
        }
        if (Window(
                Str("B"), [this]() -> bool& { return open_b; }, width_b, 300.0)) {
            content("B");
            end_window();
        }
    }
};

inline std::vector<std::string> calls_starting(const Desk& d, std::string_view prefix)
{
    return fake_calls_starting(d.fake, prefix);
}

}  // namespace quorin::loop_test
