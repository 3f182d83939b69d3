// One frame of a window of about 500 views as the host runs it: texts,
// buttons, fields, toggles and sliders in a Scroll under a drawn menu bar, with
// real text through Pango and the pinned fonts of tests/fonts.conf. Each
// iteration marks the host dirty, so that the view function runs, then does
// run_frame and paint_window (whose own frame lays the window out again
// without a rebuild).
// BM_Frame reports apart rebuild_ms (the view function declaring the tree),
// frame_ms (run_frame: the rebuild, layout and upkeep) and paint_window_ms
// (the second, clean frame and the painting). BM_LayoutFrame is a frame
// without a rebuild, BM_PaintTree the laid-out tree painted alone, and
// BM_RenderFrame the render of the painted list into a 1360 x 860 surface.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/frame/window_paint.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/controls/painter.h"
#include "quorin-runtime/ui/render/renderer.h"

namespace {

using namespace quorin;
using bench_clock = std::chrono::steady_clock;

constexpr int row_count = 83;  // 6 views each

struct FormState {
    std::vector<Str> values;
    std::unique_ptr<bool[]> flags;
    std::vector<double> levels;
    double rebuild_s = 0.0;  // time spent in the view function
};

std::unique_ptr<FormState> make_state()
{
    auto s = std::make_unique<FormState>();
    s->flags = std::make_unique<bool[]>(size_t(row_count));
    for (int i = 0; i < row_count; ++i) {
        s->values.emplace_back(std::to_string(i * 37 % 1000) + "." + std::to_string(i % 10));
        s->flags[size_t(i)] = i % 3 == 0;
        s->levels.push_back(double(i % 10) / 10.0);
    }
    return s;
}

void declare_form(FormState& state)
{
    const auto t0 = bench_clock::now();
    const char* labels[] = {"Cohesion c′ (kPa)", "Friction φ′ (°)", "Unit weight γ (kN/m³)",
                            "Saturated γsat (kN/m³)", "Pore-pressure ratio ru"};
    open_stack(3, 0, 1);
    open_stack(0, 6, 0);
    for (int i = 0; i < row_count; ++i) {
        open_stack(1, 8, 1);
        Text(Str(labels[i % 5]));
        Button(Str("Reset"), [] {});
        TextField(Str("value"), [&state, i]() -> Str& { return state.values[size_t(i)]; });
        frame({.width = 120.0});
        Toggle(Str("Drained"), [&state, i]() -> bool& { return state.flags[size_t(i)]; });
        Slider([&state, i]() -> double& { return state.levels[size_t(i)]; }, 0.0, 1.0, 0.0);
        frame({.width = 160.0});
        end();
    }
    end();
    end();
    MenuList(1);
    for (const char* title : {"File", "Edit", "View", "Analysis", "Help"}) {
        Menu(Str(title));
        MenuItem(Str("Open…"), Str("cmd+o"), false, [] {});
        MenuItem(Str("Save"), Str("cmd+s"), true, [] {});
        end();
    }
    end_menu_list(1);
    state.rebuild_s += std::chrono::duration<double>(bench_clock::now() - t0).count();
}

size_t count_views(const ViewNode& n)
{
    size_t count = 1;
    for (const ViewNode& c : n.children)
        count += count_views(c);
    return count;
}

struct Window {
    std::unique_ptr<FormState> state = make_state();
    HostState host;

    Window()
    {
        host.window_size = {1360.0, 860.0};
        FormState* s = state.get();
        host.view_function = make_closure<void()>([s] { declare_form(*s); });
        paint_window(host, 2.0);  // warms the caches
    }
};

void BM_Frame(benchmark::State& bs)
{
    Window w;
    double frame_s = 0.0, paint_window_s = 0.0;
    w.state->rebuild_s = 0.0;
    size_t commands = 0;
    for (auto _ : bs) {
        const auto t0 = bench_clock::now();
        w.host.dirty = true;
        run_frame(w.host);
        const auto t1 = bench_clock::now();
        const DisplayList list = paint_window(w.host, 2.0);
        const auto t2 = bench_clock::now();
        commands = list.commands.size();
        benchmark::DoNotOptimize(commands);
        frame_s += std::chrono::duration<double>(t1 - t0).count();
        paint_window_s += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = double(bs.iterations());
    bs.counters["rebuild_ms"] = 1e3 * w.state->rebuild_s / n;
    bs.counters["frame_ms"] = 1e3 * frame_s / n;
    bs.counters["paint_window_ms"] = 1e3 * paint_window_s / n;
    bs.counters["views"] = double(count_views(*w.host.window->root));
    bs.counters["commands"] = double(commands);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

// The frame without a rebuild: every window laid out again and kept.
void BM_LayoutFrame(benchmark::State& bs)
{
    Window w;
    for (auto _ : bs)
        run_frame(w.host);
}
BENCHMARK(BM_LayoutFrame)->Unit(benchmark::kMillisecond);

// The laid-out tree painted alone, without the overlays.
void BM_PaintTree(benchmark::State& bs)
{
    Window w;
    for (auto _ : bs) {
        DisplayList list;
        PaintContext ctx{std::nullopt, list, *w.host.window, 2.0, {}};
        paint_view(ctx, *w.host.window->root);
        benchmark::DoNotOptimize(list.commands.size());
    }
}
BENCHMARK(BM_PaintTree)->Unit(benchmark::kMillisecond);

void BM_RenderFrame(benchmark::State& bs)
{
    Window w;
    const DisplayList list = paint_window(w.host, 1.0);
    for (auto _ : bs)
        benchmark::DoNotOptimize(render_to_bitmap(list, 1360, 860, 0xFFFFFFFF));
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace
