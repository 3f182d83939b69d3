// The SVG drawings that once ran for hours or ran out of memory from a few
// kilobytes (tests/quorin-runtime/ui/svg/hostile_drawings.h): each parsed and
// recorded, then played on screen (a 400 × 400 bitmap) and into a one-page PDF,
// at four times its size. What bounds each is tested in the unit tests; this
// shows what the bounds cost in time.
#include <benchmark/benchmark.h>

#include <string>

#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/pdf/pdf_writer.h"
#include "quorin-runtime/ui/render/renderer.h"
#include "quorin-runtime/ui/svg/render_svg.h"
#include "quorin-runtime/ui/svg/svg_parse.h"
#include "tests/quorin-runtime/ui/svg/hostile_drawings.h"

namespace {

using namespace quorin;

constexpr int side = 400;

// The drawing parsed and recorded afresh (not from the picture cache), fitted
// into the page.
DisplayList page_of(const std::string& text)
{
    DisplayList page;
    const std::optional<SvgDocument> doc = parse_svg(text);
    if (doc) {
        const Box<Picture> picture{Picture{record_svg(*doc), doc->width, doc->height}};
        push(page, DrawPicture{picture, picture_fit(*picture, 0, 0, side, side)});
    }
    return page;
}

void recorded(benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(page_of(text));
}

void on_screen(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            render_to_bitmap(page_of(text), side, side, rgba32(255, 255, 255, 255)));
    }
}

void into_pdf(benchmark::State& state, const std::string& text)
{
    int64_t bytes = 0;
    for (auto _ : state) {
        PdfDocument document;
        document.page_width = side;
        document.page_height = side;
        document.pages.push_back(page_of(text));
        document.services = platform_pdf_services();
        bytes = int64_t(write_pdf(document).size());
    }
    state.counters["bytes"] = double(bytes);
}

const std::string stroke = hostile::dashed_gradient_stroke();
const std::string fan_out = hostile::use_fan_out(10, 10);
const std::string shared = hostile::shared_paints(1000, 4000, 5);

BENCHMARK_CAPTURE(recorded, dashed_gradient_stroke, stroke)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(on_screen, dashed_gradient_stroke, stroke)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(into_pdf, dashed_gradient_stroke, stroke)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recorded, use_fan_out, fan_out)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(recorded, shared_paints, shared)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(on_screen, shared_paints, shared)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(into_pdf, shared_paints, shared)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
