// tools/clivo_tool/report_run.cpp: the run behind a report.
#include "tools/clivo_tool/report_run.h"

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

#include "app/analysis/results_fit.h"
#include "app/analysis/results_json.h"
#include "app/analysis/run_analysis.h"
#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/stdlib/files.h"

namespace {

// The largest results file read. A run's results hold its whole mesh and its
// fields, about 2.6 kB an element as analyse prints them, and the mesh's limit
// of 45 000 nodes before triangulation keeps the largest run near 250 MB.
constexpr int64_t max_results_bytes = int64_t(512) << 20;

// Why a results file was refused before it was read, after its path.
const char* refusal(quorin::TextFileFailure failure)
{
    switch (failure) {
    case quorin::TextFileFailure::none:
        break;
    case quorin::TextFileFailure::missing:
        return "doesn't exist";
    case quorin::TextFileFailure::not_a_file:
        return "isn't a file: give the results that clivo-tool analyse printed";
    case quorin::TextFileFailure::too_large:
        return "is larger than 512 MiB, too large for results";
    case quorin::TextFileFailure::unreadable:
        return "can't be read: check its access rights";
    case quorin::TextFileFailure::not_text:
        return "isn't UTF-8 text";
    }
    return "can't be read";
}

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

std::optional<app::Results> results_from_file(const char* subcommand, const char* path,
                                              const app::Document& doc, int& status)
{
    const quorin::TextFile file =
        quorin::read_text_file(quorin::Str(std::string_view(path)), max_results_bytes);
    if (!file.text) {
        std::fprintf(stderr, "clivo-tool %s: %s %s.\n", subcommand, path, refusal(file.failure));
        status = 2;
        return std::nullopt;
    }
    const quorin::JsonRoot tree = quorin::json_parse(*file.text);
    std::optional<app::Results> results = tree ? app::read_results_json(tree.get()) : std::nullopt;
    if (!results) {
        std::fprintf(stderr, "clivo-tool %s: %s holds no results\n", subcommand, path);
        status = 2;
        return std::nullopt;
    }
    results = unless_ended(subcommand, std::move(*results), status);
    if (!results)
        return std::nullopt;
    if (!app::results_of_document(*results, doc)) {
        std::fprintf(stderr,
                     "clivo-tool %s: %s holds the results of another model than the document's: "
                     "give the results that clivo-tool analyse printed for this document.\n",
                     subcommand, path);
        status = 1;
        return std::nullopt;
    }
    const quorin::Str misfit = app::results_misfit(*results);
    if (!misfit.empty()) {
        std::fprintf(stderr, "clivo-tool %s: %s holds results that don't fit their mesh: %.*s.\n",
                     subcommand, path, int(misfit.size()), misfit.data());
        status = 1;
        return std::nullopt;
    }
    // A report draws a row for each trial and each slice and a paragraph for
    // each warning: refused before any.
    const auto refused = [&](const char* holds, const quorin::Str& what) {
        if (what.empty())
            return false;
        std::fprintf(stderr, "clivo-tool %s: %s holds %s than a run of the document makes: %.*s.\n",
                     subcommand, path, holds, int(what.size()), what.data());
        status = 1;
        return true;
    };
    if (refused("longer lists", app::results_overlong(*results, doc)) ||
        refused("a longer warning", app::results_overlong_warning(*results, doc)))
        return std::nullopt;
    return results;
}
