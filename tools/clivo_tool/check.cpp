// tools/clivo_tool/check.cpp: `check FILE` opens a .clivo file as the program
// does (the JSON text, then the document reader) and prints what the validation
// says before an analysis: its messages, one a line, or "valid".
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "app/doc/check_document.h"
#include "tools/clivo_tool/load_document.h"

// Exit status 0 when valid, 1 when there are messages, 2 when the file can't be
// read as a document at all.
int run_check(int argc, char** argv)
{
    if (argc != 1 || std::strncmp(argv[0], "--", 2) == 0) {
        std::fputs("clivo-tool: check takes one file\n", stderr);
        return 2;
    }
    const std::optional<app::Document> doc = load_document("check", argc, argv);
    if (!doc)
        return 2;
    const geo::AnalysisModel model = app::check_document(*doc);
    if (model.errors.empty()) {
        std::puts("valid");
        return 0;
    }
    for (const quorin::Str& message : model.errors) {
        std::fwrite(message.data(), 1, size_t(message.size()), stdout);
        std::fputc('\n', stdout);
    }
    return 1;
}
