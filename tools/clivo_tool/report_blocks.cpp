// tools/clivo_tool/report_blocks.cpp: `report-blocks FILE|--example ID` runs a
// whole analysis of a document, takes its results across the JSON tree as the
// program does, and prints the report's blocks one per line (block_line.h). A
// file goes by its display name, an example by that of a document without a
// file; the date is the clock's.
#include <cstdio>
#include <optional>
#include <string_view>

#include "app/doc/display_name.h"
#include "app/report/block_line.h"
#include "app/report/report_blocks.h"
#include "tools/clivo_tool/load_document.h"
#include "tools/clivo_tool/report_run.h"

// Exit status 0 with the blocks printed; 1 when the run ended with a problem (the
// program makes no report then), with the problem on the standard error stream;
// 2 on wrong arguments or no document.
int run_report_blocks(int argc, char** argv)
{
    const std::optional<app::Document> doc = load_document("report-blocks", argc, argv);
    if (!doc)
        return 2;
    const quorin::Str path = argc == 1 ? quorin::Str(std::string_view(argv[0])) : quorin::Str();

    int status = 0;
    const std::optional<app::Results> results = run_for_report("report-blocks", *doc, status);
    if (!results)
        return status;
    for (const app::ReportBlock& block :
         app::report_blocks(*doc, *results, app::display_name(path))) {
        const quorin::Str line = app::report_block_line(block);
        std::printf("%.*s\n", int(line.size()), line.data());
    }
    return 0;
}
