// tools/clivo_tool/load_document.cpp: a document from a file or an example.
#include "tools/clivo_tool/load_document.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/doc/open_document.h"
#include "app/examples/example_catalogue.h"
#include "app/examples/example_documents.h"

namespace {

std::optional<app::Document> example_document(const char* subcommand, const char* name)
{
    // build_example quietly gives the new document for an id it does not know;
    // a mistyped id is worth saying so.
    const quorin::Str id{std::string_view(name)};
    for (const app::ExampleEntry& e : app::example_catalogue()) {
        if (e.id == id)
            return app::build_example(id);
    }
    std::fprintf(stderr, "clivo-tool %s: no example \"%s\"; \"clivo-tool examples\" lists them\n",
                 subcommand, name);
    return std::nullopt;
}

std::optional<app::Document> file_document(const char* subcommand, const char* path)
{
    const app::OpenedDocument opened = app::open_document(quorin::Str(std::string_view(path)));
    if (!opened.doc)
        std::fprintf(stderr, "clivo-tool %s: %.*s\n", subcommand, int(opened.problem.view().size()),
                     opened.problem.view().data());
    return opened.doc;
}

}  // namespace

std::optional<app::Document> load_document(const char* subcommand, int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[0], "--example") == 0)
        return example_document(subcommand, argv[1]);
    if (argc == 1 && std::strncmp(argv[0], "--", 2) != 0)
        return file_document(subcommand, argv[0]);
    std::fprintf(stderr, "clivo-tool %s: give one .clivo file, or --example ID\n", subcommand);
    return std::nullopt;
}
