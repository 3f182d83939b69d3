// tools/clivo_tool/report_run.cpp: the run behind a report.
#include "tools/clivo_tool/report_run.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "app/analysis/results_json.h"
#include "app/analysis/run_analysis.h"
#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/stdlib/files.h"

namespace {

// The results, or nothing after a message when their run ended with a problem
// (`status` 1): a report needs a finished run.
std::optional<app::Results> unless_ended(const char* subcommand, app::Results results, int& status)
{
    if (!results.problem.empty()) {
        std::fprintf(stderr, "clivo-tool %s: no report, the run ended: %.*s\n", subcommand,
                     int(results.problem.size()), results.problem.data());
        status = 1;
        return std::nullopt;
    }
    return results;
}

}  // namespace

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
    return unless_ended(subcommand, std::move(*crossed), status);
}

std::optional<app::Results> results_from_file(const char* subcommand, const char* path, int& status)
{
    const std::optional<quorin::Str> text = quorin::read_text(quorin::Str(std::string_view(path)));
    const quorin::JsonRoot tree = text ? quorin::json_parse(*text) : quorin::JsonRoot();
    std::optional<app::Results> results = tree ? app::read_results_json(tree.get()) : std::nullopt;
    if (!results) {
        std::fprintf(stderr, "clivo-tool %s: %s holds no results\n", subcommand, path);
        status = 2;
        return std::nullopt;
    }
    return unless_ended(subcommand, std::move(*results), status);
}
