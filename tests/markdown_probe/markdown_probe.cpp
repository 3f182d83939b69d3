// tests/markdown_probe/markdown_probe.cpp: a small application of three Markdown
// views, for the script cases of links only. It starts as the application will
// (a guarded main that hands its entry to run_app). The first view, "# Links"
// with [Water](topic:water) and [Notes](notes.txt), and the third, narrow
// enough that its one link breaks over two lines with the pinned fonts, print
// each clicked link as "link: DEST"; the second has no closure, so its web link
// goes to shell_open and its link in capitals to nothing.
#include <cstdio>
#include <limits>
#include <string>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/stack_guard/guarded_main.h"
#include "quorin-runtime/ui/app/run/run_app.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/markdown/markdown_view.h"

using namespace quorin;

namespace {

void print_link(const Str& destination)
{
    const std::string line = "link: " + destination.std_string() + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

void view()
{
    open_stack(0, 12.0, 5);
    Markdown(Str("# Links\n\nSee [Water](topic:water) and [Notes](notes.txt)."), Str(""),
             [](const Str& d) { print_link(d); });
    Markdown(Str("Web: [Site](https://example.org/a) and [Caps](HTTPS://example.org/b)."), Str(""),
             Closure<void(const Str&)>{});
    Markdown(Str("Read [the notes on the slip circle search](topic:lem) first."), Str(""),
             [](const Str& d) { print_link(d); });
    frame({.width = 160.0});
    end();
    constexpr double fill = std::numeric_limits<double>::infinity();
    frame({.max_width = fill, .max_height = fill, .alignment = 5});
}

int probe_main()
{
    run_app(Str("Markdown probe"), 640.0, 480.0, 0, make_closure<void()>(view));
}

}  // namespace

int main(int argc, char** argv)
{
    set_program_arguments(argc, argv);
    return run_guarded_main(probe_main);
}
