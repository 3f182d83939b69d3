// tools/clivo_tool/examples.cpp: the built-in examples: `examples` lists the
// catalogue as the two menus show it, `example ID` prints one example as the
// text of a .clivo file.
#include <cstdio>
#include <string_view>

#include "app/doc/document_file.h"
#include "app/examples/example_catalogue.h"
#include "app/examples/example_documents.h"
#include "quorin-runtime/lib/json.h"

int run_examples(int argc, char**)
{
    if (argc != 0) {
        std::fputs("clivo-tool: examples takes no arguments\n", stderr);
        return 2;
    }
    const quorin::Array<app::ExampleEntry> catalogue = app::example_catalogue();
    for (const bool published : {false, true}) {
        std::fputs(published ? "\nPublished\n" : "Examples\n", stdout);
        for (const app::ExampleEntry& e : catalogue) {
            if (e.published != published)
                continue;
            std::printf("  %-16.*s %.*s\n", int(e.id.view().size()), e.id.view().data(),
                        int(e.title.view().size()), e.title.view().data());
        }
    }
    return 0;
}

int run_example(int argc, char** argv)
{
    if (argc != 1) {
        std::fputs("clivo-tool: example takes one id; \"clivo-tool examples\" lists them\n",
                   stderr);
        return 2;
    }
    // build_example quietly gives the new document for an id it does not know;
    // here a mistyped id is worth saying so.
    const quorin::Str id{std::string_view(argv[0])};
    bool listed = false;
    for (const app::ExampleEntry& e : app::example_catalogue())
        listed = listed || e.id == id;
    if (!listed) {
        std::fprintf(stderr, "clivo-tool: no example \"%s\"; \"clivo-tool examples\" lists them\n",
                     argv[0]);
        return 2;
    }
    const quorin::Str text =
        quorin::json_stringify(app::write_document_json(app::build_example(id)), true);
    std::fwrite(text.view().data(), 1, text.view().size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}
