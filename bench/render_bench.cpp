// Playing a display list into a cairo surface the size of a large window
// (2720 × 1720, a 1360 × 860 window at scale 2): about 10 000 fills and strokes,
// as a picture of a meshed slope gives, and 1 000 labels laid out by Pango with
// the pinned fonts of tests/fonts.conf (unless FONTCONFIG_FILE names others).
// The layouts are made once; only the play is timed, the target cleared before
// each play as a window's is.
#include <benchmark/benchmark.h>

#include <string>

#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "quorin-runtime/ui/render/text.h"

#include "bench/fixed_random.h"

namespace {

using namespace quorin;

constexpr int64_t width = 2720, height = 1720;

DisplayList scene(TextFormatCache& formats)
{
    Lcg r;
    DisplayList list;
    push(list, FillPath{[] {
                            Path p;
                            add_rect(p, 0, 0, double(width), double(height));
                            return p;
                        }(),
                        Affine{}, rgba32(255, 255, 255, 255), false});
    // Triangles of a mesh, filled in contour colours, and their edges stroked.
    for (int i = 0; i < 5000; ++i) {
        const double x = r.next() * (width - 60), y = r.next() * (height - 60);
        Path p;
        move_to(p, {x, y});
        line_to(p, {x + 20 + r.next() * 40, y + r.next() * 10});
        line_to(p, {x + r.next() * 30, y + 20 + r.next() * 40});
        close_path(p);
        const auto shade = uint8_t(r.next() * 255);
        push(list, FillPath{p, Affine{}, rgba32(shade, 128, 255 - shade, 200), false});
        StrokeStyle style;
        style.width = 1.0;
        style.join = StrokeJoin::round;
        push(list, StrokePath{style, p, Affine{}, rgba32(40, 40, 40, 255)});
    }
    // Labels, a tenth of them with a halo as the picture's axis ticks have.
    for (int i = 0; i < 1000; ++i) {
        const std::string text =
            "c' = " + std::to_string(i % 97) + "." + std::to_string(i % 10) + " kPa";
        const Box<TextLayout> layout =
            text_layout(formats, text, {13.0, 400, 0, 0}, {.colour = rgba32(20, 20, 20, 255)});
        const Affine at = affine_translation(r.next() * (width - 100), r.next() * (height - 20));
        std::optional<Halo> halo;
        if (i % 10 == 0)
            halo = Halo{rgba32(255, 255, 255, 255), 3.0};
        push(list, DrawText{halo, layout, at, std::nullopt});
    }
    return list;
}

void BM_PlayScene(benchmark::State& state)
{
    TextFormatCache formats;
    const DisplayList list = scene(formats);
    RenderTarget target = create_render_target(width, height);
    RenderCaches caches;
    for (auto _ : state) {
        clear_render_target(target, rgba32(255, 255, 255, 255));
        render_display_list(list, target, caches);
    }
    state.counters["commands"] = double(list.commands.size());
}
BENCHMARK(BM_PlayScene)->Unit(benchmark::kMillisecond);

void BM_RenderToBitmap(benchmark::State& state)
{
    TextFormatCache formats;
    const DisplayList list = scene(formats);
    for (auto _ : state)
        benchmark::DoNotOptimize(render_to_bitmap(list, width, height, std::nullopt));
}
BENCHMARK(BM_RenderToBitmap)->Unit(benchmark::kMillisecond);

}  // namespace
