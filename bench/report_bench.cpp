// bench/report_bench.cpp: the report of the graded example with its results,
// written as a PDF (from report_blocks to the written file: layout, figures,
// fonts subset and embedded) and, beside it, as the HTML page (its figures
// rendered to PNG). The analysis runs once, outside the timing; the files go to
// a temporary folder. bm_long_word: the same PDF with the first soil named by
// one word of 50 000 or 100 000 characters (the first argument), which its
// table breaks over lines and pages, and with that word as the title; the
// second argument 1 makes it an Arabic word (two bytes a letter), which runs
// right to left. bm_many_line_title: the same PDF with a title of 10 000 or
// 100 000 short lines without a blank ("Section12"), each ended by a line
// feed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/analysis/run_analysis.h"
#include "app/examples/example_documents.h"
#include "app/report/report_html.h"
#include "app/report/report_pages.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/stdlib/app_info.h"

namespace {

struct Graded {
    app::Document doc = app::build_example("graded"_s);
    app::Results results =
        app::run_analysis(doc, quorin::make_closure<bool(double, const quorin::Str&)>(
                                   [](double, const quorin::Str&) { return false; }));
    std::string folder = (std::filesystem::temp_directory_path() / "clivo-report-bench").string();

    Graded()
    {
        std::filesystem::create_directories(folder);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        quorin::set_app_info("Clivo"_s, "org.clivo.Clivo"_s, "0.2.0"_s, "3"_s,
                             "Stability of slopes by finite elements and slip circles"_s,
                             "The Clivo developers"_s, "Copyright \u00a9 The Clivo developers"_s);
    }
};

const Graded& graded()
{
    static const Graded g;
    return g;
}

// The graded example's report of `doc` (its document, or one with some text
// changed) as a PDF or the HTML page, written into `file` of the temporary
// folder each iteration.
void bm_report_of(benchmark::State& state, const app::Document& doc, const char* file, bool pdf)
{
    const Graded& g = graded();
    if (!g.results.problem.empty()) {
        state.SkipWithError("the graded example's run ended with a problem");
        return;
    }
    const quorin::Str path(g.folder + "/" + file);
    for (auto _ : state) {
        const quorin::WriteFailure failure =
            pdf ? app::write_report_pdf(doc, g.results, "graded.clivo"_s, path)
                : app::write_report_html(doc, g.results, "graded.clivo"_s, path);
        if (failure != quorin::WriteFailure::none)
            state.SkipWithError("the report was not written");
    }
    std::error_code ignored;
    state.counters["bytes"] = double(std::filesystem::file_size(path.std_string(), ignored));
}

void bm_report(benchmark::State& state, bool pdf)
{
    bm_report_of(state, graded().doc, pdf ? "graded.pdf" : "graded.html", pdf);
}

// One word of `length` letters without a blank, so nothing can break it at a
// word: Latin letters, or Arabic ones (two bytes each).
quorin::Str long_word(int64_t length, bool arabic)
{
    const std::string letters =
        arabic ? "\u0637\u064a\u0646\u0637\u0645\u064a\u064a" : "Clayeysiltwithgravel";
    const size_t bytes = size_t(length) * (arabic ? 2 : 1);
    std::string word;
    while (word.size() < bytes)
        word += letters;
    word.resize(bytes);
    return quorin::Str(word);
}

void bm_long_word(benchmark::State& state)
{
    app::Document doc = graded().doc;
    const quorin::Str word = long_word(state.range(0), state.range(1) == 1);
    doc.soils.mut(0).name = word;
    doc.title = word;
    bm_report_of(state, doc, "long-word.pdf", true);
}
BENCHMARK(bm_long_word)
    ->Args({50000, 0})
    ->Args({100000, 0})
    ->Args({50000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void bm_many_line_title(benchmark::State& state)
{
    app::Document doc = graded().doc;
    std::string title;
    for (int64_t i = 0; i < state.range(0); ++i)
        title += "Section" + std::to_string(i % 100) + "\n";
    doc.title = quorin::Str(title);
    bm_report_of(state, doc, "many-line-title.pdf", true);
}
BENCHMARK(bm_many_line_title)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_CAPTURE(bm_report, pdf, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(bm_report, html, false)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
