// Layout and painting of a side panel of about 5 000 views (a Scroll of
// sections, each a VStack of a title, four rows of label, spacer, field and
// toggle, and a note that wraps), with real text through Pango and the pinned
// fonts of tests/fonts.conf (unless FONTCONFIG_FILE names others), in a
// 1360 x 860 window.
// Cold first pass: the process's first layout, fonts found and loaded on the
// way (one iteration; cold only when it runs first, as it does unfiltered).
// First pass: a freshly declared tree and an empty format cache. Second pass:
// the same tree laid out again, the format cache and Pango's font caches warm.
// Nearly all of a pass is shaping text: layouts are made anew on every pass.
// Paint: the laid-out tree painted at scale 2 into a new display list. Second
// frame: layout and paint of the warm tree one after the other, each reported
// apart (layout_ms, paint_ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/controls/painter.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace {

using namespace quorin;

constexpr int section_count = 217;  // 23 views each
constexpr int rows_per_section = 4;

struct PanelState {
    std::vector<Str> values;
    std::unique_ptr<bool[]> flags;
};

PanelState make_state()
{
    PanelState s;
    const int n = section_count * rows_per_section;
    s.flags = std::make_unique<bool[]>(size_t(n));
    for (int i = 0; i < n; ++i) {
        s.values.emplace_back(std::to_string(i * 37 % 1000) + "." + std::to_string(i % 10));
        s.flags[size_t(i)] = i % 3 == 0;
    }
    return s;
}

void declare_panel(PanelState& state)
{
    const char* labels[] = {"Cohesion c′ (kPa)", "Friction φ′ (°)", "Unit weight γ (kN/m³)",
                            "Saturated γsat (kN/m³)", "Pore-pressure ratio ru"};
    open_stack(3, 0, 1);
    open_stack(0, 12, 0);
    for (int s = 0; s < section_count; ++s) {
        open_stack(0, 6, 0);
        Text(Str("Soil " + std::to_string(s + 1) + ": stiff clay"));
        font(15.0, 2);
        for (int r = 0; r < rows_per_section; ++r) {
            const int i = s * rows_per_section + r;
            open_stack(1, 8, 1);
            Text(Str(labels[i % 5]));
            Spacer();
            TextField(Str("value"), [&state, i]() -> Str& { return state.values[size_t(i)]; });
            frame({.width = 120.0});
            Toggle(Str("Drained"), [&state, i]() -> bool& { return state.flags[size_t(i)]; });
            end();
        }
        Text(Str("The strength of this soil is taken from the triaxial tests of the site "
                 "investigation; the unit weights hold above and below the water table."));
        font(12.0, std::nullopt);
        end();
    }
    end();
    end();
}

// A freshly declared tree of the panel.
ViewTree panel_tree(PanelState& panel)
{
    return build_view_tree(make_closure<void()>([&panel] { declare_panel(panel); }));
}

size_t count_views(const ViewNode& n)
{
    size_t count = 1;
    for (const ViewNode& c : n.children)
        count += count_views(c);
    return count;
}

void lay_out(LayoutContext& lc, ViewNode& root)
{
    measure_view(lc, root, 1360.0, 860.0, TextStyle{});
    place_view(lc, root, {0.0, 0.0, 1360.0, 860.0});
}

void BM_LayoutColdFirstPass(benchmark::State& state)
{
    PanelState panel = make_state();
    ViewTree tree = panel_tree(panel);
    TextFormatCache cache;
    for (auto _ : state) {
        LayoutContext lc{.text = cache};
        lay_out(lc, tree.root);
        benchmark::DoNotOptimize(tree.root.children[0].scroll_content_height);
    }
    state.counters["views"] = double(count_views(tree.root));
}
BENCHMARK(BM_LayoutColdFirstPass)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LayoutFirstPass(benchmark::State& state)
{
    PanelState panel = make_state();
    size_t views = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ViewTree tree = panel_tree(panel);
        auto cache = std::make_unique<TextFormatCache>();
        views = count_views(tree.root);
        state.ResumeTiming();
        LayoutContext lc{.text = *cache};
        lay_out(lc, tree.root);
        benchmark::DoNotOptimize(tree.root.children[0].scroll_content_height);
        state.PauseTiming();  // the tree is dropped outside the timing
        tree = {};
        cache.reset();
        state.ResumeTiming();
    }
    state.counters["views"] = double(views);
}
BENCHMARK(BM_LayoutFirstPass)->Unit(benchmark::kMillisecond);

void BM_LayoutSecondPass(benchmark::State& state)
{
    PanelState panel = make_state();
    ViewTree tree = panel_tree(panel);
    TextFormatCache cache;
    LayoutContext lc{.text = cache};
    lay_out(lc, tree.root);
    for (auto _ : state) {
        lay_out(lc, tree.root);
        benchmark::DoNotOptimize(tree.root.children[0].scroll_content_height);
    }
    state.counters["views"] = double(count_views(tree.root));
}
BENCHMARK(BM_LayoutSecondPass)->Unit(benchmark::kMillisecond);

// Painting reads the window's state; an idle window's is empty.
size_t paint(const ViewNode& root, const WindowState& window)
{
    DisplayList list;
    PaintContext ctx{std::nullopt, list, window, 2.0, {}};
    paint_view(ctx, root);
    return list.commands.size();
}

void BM_PaintSecondFrame(benchmark::State& state)
{
    PanelState panel = make_state();
    ViewTree tree = panel_tree(panel);
    TextFormatCache cache;
    LayoutContext lc{.text = cache};
    lay_out(lc, tree.root);
    const WindowState window;
    size_t commands = paint(tree.root, window);
    for (auto _ : state)
        benchmark::DoNotOptimize(commands = paint(tree.root, window));
    state.counters["views"] = double(count_views(tree.root));
    state.counters["commands"] = double(commands);
}
BENCHMARK(BM_PaintSecondFrame)->Unit(benchmark::kMillisecond);

// A second frame as the host runs it: the tree laid out again and painted, with
// the caches warm from a first frame.
void BM_SecondFrame(benchmark::State& state)
{
    using clock = std::chrono::steady_clock;
    PanelState panel = make_state();
    ViewTree tree = panel_tree(panel);
    TextFormatCache cache;
    LayoutContext lc{.text = cache};
    const WindowState window;
    lay_out(lc, tree.root);
    paint(tree.root, window);
    double layout_s = 0.0, paint_s = 0.0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        lay_out(lc, tree.root);
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(paint(tree.root, window));
        const auto t2 = clock::now();
        layout_s += std::chrono::duration<double>(t1 - t0).count();
        paint_s += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["layout_ms"] = 1e3 * layout_s / n;
    state.counters["paint_ms"] = 1e3 * paint_s / n;
    state.counters["views"] = double(count_views(tree.root));
}
BENCHMARK(BM_SecondFrame)->Unit(benchmark::kMillisecond);

}  // namespace
