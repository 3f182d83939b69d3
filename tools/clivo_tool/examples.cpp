// tools/clivo_tool/examples.cpp: the built-in examples: `examples` lists the
// catalogue as the two menus show it.
#include <cstdio>

#include "app/examples/example_catalogue.h"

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
