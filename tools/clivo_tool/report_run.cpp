// tools/clivo_tool/report_run.cpp: the run behind a report.
#include "tools/clivo_tool/report_run.h"

#include <cstdio>

#include "app/analysis/results_json.h"
#include "app/analysis/run_analysis.h"
#include "quorin-runtime/lib/json.h"

std::optional<app::Results> run_for_report(const char* subcommand, const app::Document& doc,
                                           int& status)
{
    const app::Results results = app::run_analysis(doc, {});
    const quorin::JsonRoot tree = app::write_results_json(results);
    std::optional<app::Results> crossed = app::read_results_json(tree.get());
    if (!crossed) {
        std::fprintf(stderr, "clivo-tool %s: the results' tree doesn't read back\n", subcommand);
        status = 2;
        return std::nullopt;
    }
    if (!crossed->problem.empty()) {
        std::fprintf(stderr, "clivo-tool %s: no report, the run ended: %.*s\n", subcommand,
                     int(crossed->problem.size()), crossed->problem.data());
        status = 1;
        return std::nullopt;
    }
    return crossed;
}
