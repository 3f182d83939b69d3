// Text layout through Pango with the pinned fonts of tests/fonts.conf (unless
// FONTCONFIG_FILE names others): what a frame of labels costs, with the format
// cache and Pango's font caches warm, one long paragraph wrapped, and one long
// word (a name with no blank) wrapped in a narrow column.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "quorin-runtime/ui/render/text.h"

namespace {

using quorin::TextFormatCache;

quorin::Box<quorin::TextLayout> label(TextFormatCache& cache, const std::string& text)
{
    return quorin::text_layout(cache, text, {13.0, 400, 0, 0},
                               {.colour = 0xFF000000, .max_width = 280.0});
}

// Short labels as a panel shows them: a name, a number and a unit.
std::vector<std::string> distinct_labels(int n)
{
    const char* names[] = {"Cohesion c′", "Friction φ′", "Unit weight γ", "Height", "Load"};
    const char* units[] = {"kPa", "°", "kN/m³", "m", "kN/m"};
    std::vector<std::string> labels;
    for (int i = 0; i < n; ++i)
        labels.push_back(std::string(names[i % 5]) + " " + std::to_string(i * 7 % 997) + "." +
                         std::to_string(i % 10) + " " + units[i % 5]);
    return labels;
}

void BM_DistinctLabels(benchmark::State& state)
{
    TextFormatCache cache;
    const std::vector<std::string> labels = distinct_labels(1000);
    for (const std::string& t : labels)  // warm the caches
        label(cache, t);
    for (auto _ : state)
        for (const std::string& t : labels)
            benchmark::DoNotOptimize(label(cache, t));
    state.SetItemsProcessed(state.iterations() * int64_t(labels.size()));
}
BENCHMARK(BM_DistinctLabels)->Unit(benchmark::kMillisecond);

void BM_RepeatedLabel(benchmark::State& state)
{
    TextFormatCache cache;
    const std::string text = "Factor of safety 1.342";
    label(cache, text);
    for (auto _ : state)
        benchmark::DoNotOptimize(label(cache, text));
}
BENCHMARK(BM_RepeatedLabel)->Unit(benchmark::kMicrosecond);

void BM_WrappedParagraph(benchmark::State& state)
{
    TextFormatCache cache;
    std::string text;
    const char* words[] = {"the",  "slip",      "circle", "through",  "a",
                           "2:1",  "slope",     "of",     "clay",     "with",
                           "pore", "pressures", "gives",  "Bishop's", "factor"};
    for (int i = 0; text.size() < 10000; ++i)
        text += std::string(words[i * 7 % 15]) + " ";
    text.resize(10000);
    size_t lines = 0;
    for (auto _ : state) {
        auto l = quorin::text_layout(cache, text, {14.0, 400, 0, 0},
                                     {.colour = 0xFF000000,
                                      .line_spacing_mode = 2,
                                      .line_spacing = 1.45,
                                      .wrap = true,
                                      .max_width = 400.0});
        lines = l->lines.size();
        benchmark::DoNotOptimize(l);
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_WrappedParagraph)->Unit(benchmark::kMillisecond);

// A word of 5 000 or 50 000 letters (the argument) broken between clusters
// into lines of 94 pixels, as a soil's name in its picker; with the second
// argument 1, a Hebrew word of as many letters (two bytes each), which runs
// right to left.
void BM_LongWordWrapped(benchmark::State& state)
{
    TextFormatCache cache;
    const std::string letters =
        state.range(1) == 1 ? "\u05d7\u05e8\u05e1\u05d9\u05dc\u05d8\u05d9" : "Clayeysiltwithgravel";
    const size_t letter_bytes = state.range(1) == 1 ? 2 : 1;
    std::string word;
    while (word.size() < size_t(state.range(0)) * letter_bytes)
        word += letters;
    word.resize(size_t(state.range(0)) * letter_bytes);
    size_t lines = 0;
    for (auto _ : state) {
        auto l = quorin::text_layout(cache, word, {12.0, 400, 0, 0},
                                     {.colour = 0xFF000000, .wrap = true, .max_width = 94.0});
        lines = l->lines.size();
        benchmark::DoNotOptimize(l);
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_LongWordWrapped)
    ->Args({5000, 0})
    ->Args({50000, 0})
    ->Args({5000, 1})
    ->Args({50000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
