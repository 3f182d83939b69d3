// tests/markdown_probe/markdown_probe_view.cpp: a VStack of three Markdown views.
// The first and the third have the printing closure; the second has none, so
// its web link goes to shell_open and its link in capitals to nothing. The third
// is narrow, so that its one link breaks over two lines.
#include "tests/markdown_probe/markdown_probe_view.h"

#include <cstdio>
#include <limits>
#include <string>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/markdown/markdown_view.h"

namespace probe {
namespace {

void print_link(const quorin::Str& destination)
{
    const std::string line = "link: " + destination.std_string() + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

}  // namespace

void markdown_probe_view()
{
    using quorin::Str;
    quorin::open_stack(0, 12.0, 5);
    quorin::Markdown(Str("# Links\n\nSee [Water](topic:water) and [Notes](notes.txt)."), Str(""),
                     [](const Str& d) { print_link(d); });
    quorin::Markdown(Str("Web: [Site](https://example.org/a) and [Caps](HTTPS://example.org/b)."),
                     Str(""), quorin::Closure<void(const Str&)>{});
    quorin::Markdown(Str("Read [the notes on the slip circle search](topic:lem) first."), Str(""),
                     [](const Str& d) { print_link(d); });
    quorin::frame({.width = 160.0});
    quorin::end();
    constexpr double fill = std::numeric_limits<double>::infinity();
    quorin::frame({.max_width = fill, .max_height = fill, .alignment = 5});
}

}  // namespace probe
