// tools/clivo_tool/main.cpp: clivo-tool, a development tool for looking at what
// the analyses compute, one subcommand per area. It is not installed and is no
// part of the program users see; its output may change whenever that helps.
//
// A subcommand is one row of the table below and a function in a file of its own
// beside this one. The subcommands that draw or write reports run in a second
// program, clivo-tool-draw (draw_main.cpp), which this one starts in its own
// place: only those link the picture and report libraries, so the others start
// without loading them.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

// One function per subcommand, each defined in a file beside this one.
int run_examples(int argc, char** argv);
int run_example(int argc, char** argv);
int run_check(int argc, char** argv);
int run_fe_setup(int argc, char** argv);
int run_mesh(int argc, char** argv);
int run_srf(int argc, char** argv);
int run_pore(int argc, char** argv);
int run_seepage(int argc, char** argv);
int run_lem(int argc, char** argv);
int run_analyse(int argc, char** argv);

namespace {

struct Subcommand {
    const char* name;
    const char* arguments;  // shown after the name in the usage text
    const char* summary;
    // The arguments after the subcommand's name; none for the subcommands of
    // clivo-tool-draw.
    int (*run)(int argc, char** argv);
};

int run_help(int argc, char** argv);

constexpr Subcommand subcommands[] = {
    {"help", "", "list the subcommands", run_help},
    {"examples", "", "list the built-in examples", run_examples},
    {"example", "ID", "print a built-in example as a .clivo file", run_example},
    {"check", "FILE", "print a .clivo file's validation messages, or valid", run_check},
    {"fe-setup", "FILE|--example ID", "set up the finite elements: equations, profile, loads",
     run_fe_setup},
    {"mesh", "FILE|--example ID", "mesh a document: elements, nodes, bars and walls in part",
     run_mesh},
    {"srf", "FILE|--example ID --factor F",
     "run one strength-reduction trial: held or failed, iterations, largest movement", run_srf},
    {"pore", "FILE|--example ID", "solve a document's pore pressures and sum them up", run_pore},
    {"seepage", "FILE|--example ID", "solve the steady seepage: rounds, flow, free surface",
     run_seepage},
    {"lem", "FILE|--example ID",
     "analyse the given circle, or search for the critical one: the factors, the circle", run_lem},
    {"analyse", "FILE|--example ID [--worker] [--stop-at N]",
     "run a whole analysis: on stderr each progress report that differs from the one before, "
     "the results as JSON; --stop-at N answers stop from the N-th report printed on (the same "
     "on any number of threads), or with --worker cancels the run at the N-th progress "
     "delivered",
     run_analyse},
    {"picture",
     "FILE|--example ID [--tab N] [--region ID] [--size W H] [--results [--field N] "
     "[--as-it-stands] [--mesh] [--arrows] [--yielding] [--slices]] OUT.png",
     "draw the model's picture beside the model panel, or with --results the run's, into a PNG "
     "file",
     nullptr},
    {"report-blocks", "FILE|--example ID",
     "run a whole analysis and print the report's blocks, one per line", nullptr},
    {"report", "FILE|--example ID --html OUT.html|--pdf OUT.pdf [--results RESULTS.json]",
     "run a whole analysis, or take the document's from what analyse printed into RESULTS.json, "
     "and write its report as an HTML page or a PDF",
     nullptr},
};

void print_usage(std::FILE* out)
{
    std::fputs("usage: clivo-tool <subcommand> [arguments]\n\nsubcommands:\n", out);
    for (const Subcommand& s : subcommands) {
        char head[192];
        std::snprintf(head, sizeof head, "%s%s%s", s.name, *s.arguments ? " " : "", s.arguments);
        std::fprintf(out, "  %-28s %s\n", head, s.summary);
    }
}

int run_help(int argc, char**)
{
    if (argc != 0) {
        std::fputs("clivo-tool: help takes no arguments\n", stderr);
        return 2;
    }
    print_usage(stdout);
    return 0;
}

// Runs clivo-tool-draw, which lies beside this program, in this process's place
// with the same arguments after the program's name; returns only when it can't.
int run_drawing(char** argv)
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = length > 0 ? std::string(self, size_t(length)) : std::string();
    path = path.substr(0, path.rfind('/') + 1) + "clivo-tool-draw";
    std::vector<char*> args{path.data()};
    for (char** a = argv + 1; *a != nullptr; ++a)
        args.push_back(*a);
    args.push_back(nullptr);
    execv(path.c_str(), args.data());
    std::fprintf(stderr, "clivo-tool: %s needs %s, which can't be started: %s\n", argv[1],
                 path.c_str(), std::strerror(errno));
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        print_usage(stderr);
        return 2;
    }
    for (const Subcommand& s : subcommands) {
        if (std::strcmp(argv[1], s.name) == 0)
            return s.run ? s.run(argc - 2, argv + 2) : run_drawing(argv);
    }
    std::fprintf(stderr, "clivo-tool: no subcommand \"%s\"; \"clivo-tool help\" lists them\n",
                 argv[1]);
    return 2;
}
