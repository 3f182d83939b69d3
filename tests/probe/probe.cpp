// tests/probe/probe.cpp: a small application made of the view builtins, for
// the script cases and the smoke tests only. It starts as the application
// will (a guarded main that hands its entry to run_app) and shows one of each
// thing a script can reach: a slider whose track runs from x 9 to 209 at y 37,
// buttons that print the state, run a task, fetch a URL, ask for a file, open
// a window and a popover, a ticking timer with a tooltip beside it, a field, a
// toggle, a picker, a pointer pad with a drawing and an icon, a long list in a
// Scroll, and a drawn menu bar. What the handlers do goes to standard output,
// one line each, for the cases to compare. With PROBE_TEXT_SIZE set it also
// prints the laid-out size of a line of text.
#include <cstdio>
#include <limits>
#include <string>

#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/lib/map.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/stack_guard/guarded_main.h"
#include "quorin-runtime/stdlib/environment.h"
#include "quorin-runtime/ui/app/host_requests.h"
#include "quorin-runtime/ui/app/net/http.h"
#include "quorin-runtime/ui/app/pointer_event.h"
#include "quorin-runtime/ui/app/run/run_app.h"
#include "quorin-runtime/ui/app/tasks/tasks.h"
#include "quorin-runtime/ui/app/timers.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/icons/icon_set.h"
#include "quorin-runtime/ui/platform/file_dialog.h"
#include "quorin-runtime/ui/theme.h"

using namespace quorin;

namespace {

// The application's state. UI thread only; it lives until the process ends.
struct ProbeState {
    Str name;
    bool enabled = false;
    double slider = 0.0;
    int32_t choice = 0;  // 0 A, 1 B, 2 C
    int64_t ticks = 0;
    Str result;  // "Result: 6" once the task has finished
    bool guide_open = false;
    bool more_open = false;
    Str note;
};

ProbeState& state()
{
    static ProbeState s;
    return s;
}

void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
}

std::string number_text(double x)
{
    return str_interpolate({interp_float(x)}).std_string();
}

// ---- The buttons' work ----

void print_state()
{
    const ProbeState& s = state();
    static constexpr const char* choices[] = {"A", "B", "C"};
    say("state: name=" + s.name.std_string() + " enabled=" + (s.enabled ? "true" : "false") +
        " slider=" + number_text(s.slider) + " choice=" + choices[s.choice % 3] +
        " theme=" + (is_dark() ? "dark" : "light"));
}

// The task's body, on its worker thread: three steps and their sum.
JsonRoot count_steps(JsonRoot, HandleId task)
{
    int64_t sum = 0;
    for (int64_t step = 1; step <= 3; ++step) {
        report_task_progress(task, double(step) / 3.0, Str("step " + std::to_string(step)));
        sum += step;
    }
    JsonRoot result = json_new_object();
    json_set(result.get(), Str("sum"), json_new_int(sum));
    return result;
}

void run_task()
{
    spawn_task(count_steps, json_new_object(),
               make_closure<void(HandleId, JsonRoot)>([](HandleId, JsonRoot result) {
                   const int64_t sum = json_as_int(json_get(result.get(), Str("sum"))).value_or(0);
                   say("result: " + std::to_string(sum));
                   state().result = Str("Result: " + std::to_string(sum));
               }),
               make_closure<void(double, Str)>(
                   [](double, Str message) { say("progress: " + message.std_string()); }));
}

void fetch()
{
    const Str url = get_env(Str("PROBE_URL")).value_or(Str());
    http_request(url, Str("GET"), Map<Str, Str>(), Str(),
                 make_closure<void(HttpResponse)>([](HttpResponse response) {
                     say("status: " + std::to_string(response.status));
                 }));
}

void save()
{
    const std::optional<Str> path =
        file_dialog(true, Str("Save picture"), Str("picture"), Array<Str>{Str("png")});
    say("saved: " + (path ? path->std_string() : std::string("(none)")));
}

// ---- The views ----

int32_t icon_index(std::string_view name)
{
    const auto icons = icon_set();
    for (size_t i = 0; i < icons.size(); ++i) {
        if (icons[i].name == name)
            return int32_t(i);
    }
    return -1;
}

ThemeColour colour(ThemeEntry entry)
{
    return ThemeColour{int64_t(entry), std::nullopt};
}

// One fill and three strokes.
void draw_pad(double width, double height)
{
    canvas_fill_rounded_rect(0.0, 0.0, width, height, colour(ThemeEntry::blue), 6.0);
    canvas_line(0.0, 0.0, width, height, colour(ThemeEntry::text), 1.0);
    canvas_line(0.0, height, width, 0.0, colour(ThemeEntry::text), 1.0);
    canvas_line(0.0, height * 0.5, width, height * 0.5, colour(ThemeEntry::text), 1.0);
}

void buttons()
{
    open_stack(1, 8.0, 1);
    Button(Str("Print"), print_state);
    Button(Str("Run"), run_task);
    tooltip(Str("Runs a task"));
    Button(Str("Fetch"), fetch);
    Button(Str("Save"), save);
    Button(Str("Guide"), [] { state().guide_open = true; });
    Button(Str("More"), [] { state().more_open = true; });
    if (Popover([]() -> bool& { return state().more_open; }, 3)) {
        open_stack(0, 6.0, 0);
        TextField(Str("Note"), []() -> Str& { return state().note; });
        frame({.width = 160.0});
        end();
        end_popover();
    }
    end();
}

void pointer_pad()
{
    open_stack(2, 0.0, 1);
    Canvas([](double w, double h) { draw_pad(w, h); });
    frame({.width = 160.0, .height = 60.0});
    Icon(icon_index("check"));
    end();
    onPointer([](const PointerEvent& e) {
        say("pointer: " + std::to_string(e.kind) + " " + std::to_string(e.button) + " " +
            std::to_string(e.clicks) + (e.shift ? " shift" : "") + (e.alt ? " alt" : "") +
            (e.ctrl ? " ctrl" : ""));
    });
}

void rows()
{
    open_stack(3, 2.0, 0);
    for (int i = 1; i <= 50; ++i)
        Text(Str("Row " + std::to_string(i)));
    end();
    frame({.max_width = std::numeric_limits<double>::infinity(),
           .max_height = std::numeric_limits<double>::infinity()});
}

void menu_bar()
{
    MenuList(1);
    Menu(Str("File"));
    MenuItem(Str("Open…"), Str("cmd+o"), false, [] { say("menu: open"); });
    end();
    Menu(Str("Edit"));
    MenuItem(Str("Find"), Str("cmd+f"), false, [] { say("menu: find"); });
    end();
    Menu(Str("Help"));
    MenuItem(Str("About Probe"), Str(""), false, [] {});
    end();
    end_menu_list(1);
}

void guide_window()
{
    if (Window(
            Str("Guide"), []() -> bool& { return state().guide_open; }, 400.0, 380.0)) {
        open_stack(0, 8.0, 0);
        Text(Str("The probe's guide"));
        Button(Str("Close"), [] { state().guide_open = false; });
        end();
        end_window();
    }
}

void view()
{
    ProbeState& s = state();
    open_stack(0, 8.0, 0);
    Slider([]() -> double& { return state().slider; }, 0.0, 1.0, 0.25);
    frame({.width = 218.0, .height = 22.0});
    buttons();
    Text(Str("Ticks: " + std::to_string(s.ticks)));
    if (!s.result.view().empty())
        Text(s.result);
    TextField(Str("Name"), []() -> Str& { return state().name; });
    frame({.width = 200.0});
    Toggle(Str("Enabled"), []() -> bool& { return state().enabled; });
    Picker([]() -> int32_t& { return state().choice; });
    Text(Str("A"));
    tag(int32_t{0});
    Text(Str("B"));
    tag(int32_t{1});
    Text(Str("C"));
    tag(int32_t{2});
    end();
    pointer_pad();
    if (get_env(Str("PROBE_TEXT_SIZE"))) {
        // For the end-to-end tests of the desktop's text size: the laid-out
        // size of one line of text at 14 px, printed whenever it changes.
        Text(Str("Factor of safety 1.25"));
        onSizeChange(
            [](double w, double h) { say("text size: " + number_text(w) + " " + number_text(h)); });
    }
    rows();
    end();
    frame({.max_width = std::numeric_limits<double>::infinity(),
           .max_height = std::numeric_limits<double>::infinity(),
           .alignment = 5});
    onAppear([] {
        start_timer(0.7, make_closure<bool()>([] {
                        ++state().ticks;
                        return true;
                    }));
    });
    onKey([](const Str& text) { say("key: \"" + text.std_string() + "\""); });
    onOpenFile([](const Str& path) { say("open: " + path.std_string()); });
    onCloseRequest([] {
        say("close requested");
        close_window();
    });
    menu_bar();
    guide_window();
}

int probe_main()
{
    run_app(Str("Probe"), 1360.0, 860.0, 0, make_closure<void()>(view));
}

}  // namespace

int main(int argc, char** argv)
{
    set_program_arguments(argc, argv);
    return run_guarded_main(probe_main);
}
