// tools/clivo_tool/check.cpp: `check FILE` opens a .clivo file as the program
// does (the JSON text, then the document reader) and prints what the validation
// says before an analysis: its messages, one a line, or "valid".
#include <cstdio>
#include <optional>
#include <string_view>

#include "app/doc/check_document.h"
#include "app/doc/document_file.h"
#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/stdlib/files.h"

// Exit status 0 when valid, 1 when there are messages, 2 when the file can't be
// read as a document at all.
int run_check(int argc, char** argv)
{
    if (argc != 1) {
        std::fputs("clivo-tool: check takes one file\n", stderr);
        return 2;
    }
    const std::optional<quorin::Str> text =
        quorin::read_text(quorin::Str(std::string_view(argv[0])));
    if (!text) {
        std::fprintf(stderr, "clivo-tool: can't read %s as UTF-8 text\n", argv[0]);
        return 2;
    }
    const quorin::JsonRoot tree = quorin::json_parse(*text);
    if (!tree) {
        std::fprintf(stderr, "clivo-tool: %s is not JSON\n", argv[0]);
        return 2;
    }
    const std::optional<app::Document> doc = app::read_document_json(tree.get());
    if (!doc) {
        std::fprintf(stderr, "clivo-tool: %s is no document: a member has the wrong type\n",
                     argv[0]);
        return 2;
    }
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
