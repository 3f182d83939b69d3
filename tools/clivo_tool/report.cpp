// tools/clivo_tool/report.cpp: `report FILE|--example ID --html OUT.html` (or
// `--pdf OUT.pdf`) [--results RESULTS.json] runs a whole analysis of a document
// and writes its report as the program's export does (write_report_html,
// write_report_pdf), without the save dialog. With --results it runs nothing
// and takes the results from the file, the JSON that `clivo-tool analyse`
// prints on standard output (a regular file of at most 512 MiB), refused
// unless they are the document's, fit their mesh and hold no list or warning
// longer than a run of the document makes. A file goes by its display name, an
// example by that of a document without a file ("Untitled"). The application's
// identity is set as the program's entry sets it, so the page closes with the
// product and version the program would name.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "app/doc/display_name.h"
#include "app/report/report_html.h"
#include "app/report/report_pages.h"
#include "quorin-runtime/stdlib/app_info.h"
#include "tools/clivo_tool/load_document.h"
#include "tools/clivo_tool/report_run.h"

// Exit status 0 when the page was written; 1 when the run ended with a problem
// (the program makes no report then), the results of --results are another
// model's, don't fit their mesh or hold lists or a warning longer than a run
// of the document makes, or the page could not be written, with the reason on
// the standard error stream; 2 on wrong arguments, no document, or a results file
// that can't be read as results.
int run_report(int argc, char** argv)
{
    const char* out = nullptr;
    const char* results_file = nullptr;
    bool pdf = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const bool html_flag = std::strcmp(argv[i], "--html") == 0;
        if ((html_flag || std::strcmp(argv[i], "--pdf") == 0) && i + 1 < argc && !out) {
            pdf = !html_flag;
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--results") == 0 && i + 1 < argc && !results_file)
            results_file = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    if (!out || rest.empty()) {
        std::fputs(
            "clivo-tool: report takes FILE or --example ID, and --html OUT.html or --pdf OUT.pdf\n",
            stderr);
        return 2;
    }
    const std::optional<app::Document> doc = load_document("report", int(rest.size()), rest.data());
    if (!doc)
        return 2;
    const quorin::Str path =
        rest.size() == 1 ? quorin::Str(std::string_view(rest[0])) : quorin::Str();

    int status = 0;
    const std::optional<app::Results> results =
        results_file ? results_from_file("report", results_file, *doc, status)
                     : run_for_report("report", *doc, status);
    if (!results)
        return status;
    quorin::set_app_info("Clivo"_s, "org.clivo.Clivo"_s, "0.2.0"_s, "3"_s,
                         "Stability of slopes by finite elements and slip circles"_s,
                         "The Clivo developers"_s, "Copyright \u00a9 The Clivo developers"_s);
    const quorin::Str name = app::display_name(path);
    const quorin::Str target{std::string_view(out)};
    const bool written =
        (pdf ? app::write_report_pdf(*doc, *results, name, target)
             : app::write_report_html(*doc, *results, name, target)) == quorin::WriteFailure::none;
    if (!written) {
        std::fprintf(stderr, "clivo-tool report: can't write %s\n", out);
        return 1;
    }
    return 0;
}
