// tools/clivo_tool/analyse.cpp: `analyse FILE|--example ID [--worker]
// [--stop-at N]` runs a whole analysis of a document as the program's worker
// would: each progress report that differs from the one before it (fraction or
// text) goes to the standard error stream, as the worker passes reports on, and
// the results cross a JSON tree and back before they are printed as indented
// JSON on standard output. A repeated report is a question whether to stop,
// which the trials ask between their solutions: how many they ask depends on
// the threads and the machine, the reports printed do not. With --stop-at N
// the progress function answers "stop" from the N-th report printed on, and to
// every question after it, so a stop falls at the same place on any number of
// threads.
//
// With --worker the run goes through a real background task, with no window:
// the tool drains the worker events as the script mode does, printing each
// delivered progress, and --stop-at N cancels the task at the N-th delivered
// progress. Reports merge while the tool sleeps, so that counts deliveries, not
// reports.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "app/analysis/analysis_worker.h"
#include "app/analysis/results_json.h"
#include "app/analysis/run_analysis.h"
#include "app/analysis/run_progress.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/app/tasks/drain.h"
#include "quorin-runtime/ui/app/tasks/end_run.h"
#include "quorin-runtime/ui/app/tasks/tasks.h"
#include "tools/clivo_tool/load_document.h"

namespace {

void print_progress(double fraction, const quorin::Str& text)
{
    const quorin::Str f = quorin::format_float(fraction, 3);
    std::fprintf(stderr, "%.*s %.*s\n", int(f.view().size()), f.view().data(),
                 int(text.view().size()), text.view().data());
}

void print_results(const app::Results& results)
{
    const quorin::Str text = quorin::json_stringify(app::write_results_json(results), true);
    std::printf("%.*s\n", int(text.view().size()), text.view().data());
}

// The run on a background task, drained until its results arrive. The task's
// thread is never joined, so the tool ends through end_run.
[[noreturn]] void analyse_on_worker(const app::Document& doc, int64_t limit)
{
    std::optional<app::Results> delivered;
    int64_t deliveries = 0;
    quorin::HandleId task = 0;
    task = app::spawn_analysis(doc,
                               quorin::make_closure<void(quorin::HandleId, app::Results)>(
                                   [&delivered](quorin::HandleId, app::Results results) {
                                       delivered = std::move(results);
                                   }),
                               quorin::make_closure<void(double, quorin::Str)>(
                                   [&deliveries, &task, limit](double fraction, quorin::Str text) {
                                       print_progress(fraction, text);
                                       if (limit > 0 && ++deliveries == limit)
                                           quorin::cancel_task(task);
                                   }));
    while (!delivered) {
        if (!quorin::drain_worker_events())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    print_results(*delivered);
    quorin::end_run(delivered->problem.empty() ? 0 : 1);
}

}  // namespace

// Exit status 0 when the run ended without a problem, 1 when it ended with one,
// 2 on wrong arguments, no document, or results that do not read back.
int run_analyse(int argc, char** argv)
{
    // --stop-at N may stand anywhere; the rest names the document.
    std::optional<int64_t> stop_at;
    bool on_worker = false;
    bool bad = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stop-at") == 0 && i + 1 < argc) {
            const std::optional<double> n = quorin::parse_float(std::string_view(argv[++i]));
            bad = bad || stop_at.has_value() || !n || !(*n >= 1.0) || !(*n < 1e15) ||
                  *n != double(int64_t(*n));
            if (!bad)
                stop_at = int64_t(*n);
        } else if (std::strcmp(argv[i], "--worker") == 0) {
            on_worker = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (bad) {
        std::fputs("clivo-tool: analyse takes FILE or --example ID, and --stop-at N with a whole "
                   "N of at least 1\n",
                   stderr);
        return 2;
    }
    const std::optional<app::Document> doc =
        load_document("analyse", int(rest.size()), rest.data());
    if (!doc)
        return 2;

    const int64_t limit = stop_at.value_or(0);
    if (on_worker)
        analyse_on_worker(*doc, limit);

    int64_t printed = 0;
    app::LastReport last;
    const geo::ProgressFn progress = quorin::make_closure<bool(double, const quorin::Str&)>(
        [&printed, &last, limit](double fraction, const quorin::Str& text) {
            if (app::new_report(last, fraction, text)) {
                ++printed;
                print_progress(fraction, text);
            }
            return limit > 0 && printed >= limit;
        });
    const app::Results results = app::run_analysis(*doc, progress);

    // The road the results take from the worker to the UI thread.
    const quorin::JsonRoot tree = app::write_results_json(results);
    const std::optional<app::Results> crossed = app::read_results_json(tree.get());
    if (!crossed) {
        std::fputs("clivo-tool analyse: the results' tree doesn't read back\n", stderr);
        return 2;
    }
    print_results(*crossed);
    return crossed->problem.empty() ? 0 : 1;
}
