// Text of the runtime: appending in a loop (amortised by the power-of-two
// capacity), an interpolated progress message, fixed-decimal text and reading
// typed numbers, at the sizes a document and a report produce.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/str.h"

namespace {

using namespace quorin;

// A report line by line: n appends of a 40-byte line to one growable string.
void BM_AppendLines(benchmark::State& state)
{
    const Str line("Slice 12: weight 153.25 kN, base 1.84 m\n");
    for (auto _ : state) {
        Str text;
        for (int64_t i = 0; i < state.range(0); ++i)
            text += line;
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * line.size());
}
BENCHMARK(BM_AppendLines)->Arg(100)->Arg(10000);

// A progress message: string, integer, string, float.
void BM_InterpolateMessage(benchmark::State& state)
{
    int64_t n = 0;
    for (auto _ : state) {
        const Str s = str_interpolate({interp_str("Slip circles: "_s), interp_int(n++),
                                       interp_str(" tried, F = "_s), interp_float(1.2345678)});
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_InterpolateMessage);

// A coordinate written to 4 decimals, as the document stores points.
void BM_FormatFloat(benchmark::State& state)
{
    double x = 12.345678;
    for (auto _ : state) {
        const Str s = format_float(x, 4);
        benchmark::DoNotOptimize(s.data());
        x += 0.001;
    }
}
BENCHMARK(BM_FormatFloat);

// A typed input read back, with the spaces a user leaves around it.
void BM_ParseFloat(benchmark::State& state)
{
    const Str text(" 18.5e-1 ");
    for (auto _ : state)
        benchmark::DoNotOptimize(parse_float(text));
}
BENCHMARK(BM_ParseFloat);

}  // namespace

BENCHMARK_MAIN();
