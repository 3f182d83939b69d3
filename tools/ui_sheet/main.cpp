// tools/ui_sheet/main.cpp: ui-sheet, a development tool that draws sample pages
// of the UI toolkit into picture files, for a person to look at when the
// drawing code changes. It is not installed and is no part of the program users
// see. Every page goes through the picture export at scale 2, but for the PDF
// page, which goes through the PDF export.
//
// A page is one row of the table below and a function in a file of its own
// beside this one.
#include <cstdio>
#include <cstring>

// One function per page, each defined in a file beside this one; each takes the
// arguments after the page's name.
int run_dlist(int argc, char** argv);
int run_icons(int argc, char** argv);
int run_canvas(int argc, char** argv);
int run_markdown(int argc, char** argv);
int run_gallery(int argc, char** argv);
int run_svg(int argc, char** argv);
int run_pdf(int argc, char** argv);

namespace {

struct Page {
    const char* name;
    const char* arguments;  // shown after the name in the usage text
    const char* summary;
    int (*run)(int argc, char** argv);
};

constexpr Page pages[] = {
    {"dlist", "OUT.png",
     "display lists: fill rules, strokes and dashes, a layer, text, nested lists, an image",
     run_dlist},
    {"icons", "OUT.png", "the built-in icons in the text and accent colours of both themes",
     run_icons},
    {"canvas", "OUT.png",
     "the canvas: text anchors, turned text, dashes, polylines clipped at the guard band",
     run_canvas},
    {"markdown", "OUT.png",
     "markdown laid out and painted in both themes: every block kind, highlighted code",
     run_markdown},
    {"gallery", "--theme light|dark OUT.png",
     "every control laid out and painted in its states: hovered, pressed, focused, editing",
     run_gallery},
    {"svg", "OUT.png",
     "SVG drawing: gradient fills and strokes, clips, blend modes, use, nested svg, text", run_svg},
    {"pdf", "OUT.pdf",
     "the canvas, display-list and SVG samplers as three PDF pages, through export_pdf", run_pdf},
};

void print_usage(std::FILE* out)
{
    std::fputs("usage: ui-sheet <page> [arguments]\n\npages:\n", out);
    for (const Page& p : pages) {
        char head[64];
        std::snprintf(head, sizeof head, "%s %s", p.name, p.arguments);
        std::fprintf(out, "  %-20s %s\n", head, p.summary);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        print_usage(stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "help") == 0) {
        print_usage(stdout);
        return 0;
    }
    for (const Page& p : pages) {
        if (std::strcmp(argv[1], p.name) == 0)
            return p.run(argc - 2, argv + 2);
    }
    std::fprintf(stderr, "ui-sheet: no page \"%s\"; \"ui-sheet help\" lists them\n", argv[1]);
    return 2;
}
