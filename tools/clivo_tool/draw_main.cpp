// tools/clivo_tool/draw_main.cpp: clivo-tool-draw, the subcommands of clivo-tool
// that draw pictures or write reports. They alone need the picture and report
// libraries (and the fonts and image libraries under them), whose loading would
// slow every other subcommand's start; clivo-tool hands these three on to this
// program, which lies beside it, so both are one tool to whoever calls it.
#include <cstdio>
#include <cstring>

int run_picture(int argc, char** argv);
int run_report_blocks(int argc, char** argv);
int run_report(int argc, char** argv);

namespace {

struct DrawingSubcommand {
    const char* name;
    int (*run)(int argc, char** argv);  // the arguments after the subcommand's name
};

constexpr DrawingSubcommand subcommands[] = {
    {"picture", run_picture},
    {"report-blocks", run_report_blocks},
    {"report", run_report},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2) {
        for (const DrawingSubcommand& s : subcommands) {
            if (std::strcmp(argv[1], s.name) == 0)
                return s.run(argc - 2, argv + 2);
        }
    }
    std::fputs("clivo-tool-draw: run it as clivo-tool picture, report-blocks or report; "
               "\"clivo-tool help\" lists them\n",
               stderr);
    return 2;
}
