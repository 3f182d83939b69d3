// app/guide/guide_pages.cpp: the choice of page for a topic key, and the
// examples page made from the catalogue.
#include "app/guide/guide_pages.h"

#include <string>
#include <string_view>

#include "app/guide/written_pages.h"
#include "app/widgets/shortcuts.h"
#include "quorin-runtime/lib/array.h"

namespace app {
namespace {

struct WrittenPage {
    std::string_view key;
    PageLines (*lines)();
};

// In the order the keys are compared.
constexpr WrittenPage written_pages[] = {
    {"start", start_page_lines},     {"first", first_page_lines},
    {"canal", canal_page_lines},     {"geometry", geometry_page_lines},
    {"soils", soils_page_lines},     {"water", water_page_lines},
    {"loads", loads_page_lines},     {"support", support_page_lines},
    {"mesh", mesh_page_lines},       {"results", results_page_lines},
    {"methods", methods_page_lines}, {"published", published_page_lines},
};

// The lines joined, each shortcut named by its command ("{run}") shown as the
// menus show it.
quorin::Str join_lines(PageLines lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\n";
        text += lines[i];
    }
    return with_shortcut_labels(text);
}

// The heading and the worked examples, each under its title; the last line is
// empty, so the page ends with a newline.
quorin::Str examples_page()
{
    quorin::Str text = with_shortcut_labels(
        "# The examples\n\nEach is in the **Examples** menu. Open one, press **Run** (the "
        "triangle at the top right, or {run}), and change it to see what matters.\n\n");
    const quorin::Array<ExampleEntry> catalogue = example_catalogue();
    for (const ExampleEntry& entry : catalogue) {
        if (!not_published(entry))
            continue;
        text.append("## ");
        text += entry.title;
        text.append("\n\n");
        text += entry.description;
        text.append("\n\n");
    }
    return text;
}

}  // namespace

quorin::Str guide_page(const quorin::Str& key)
{
    for (const WrittenPage& page : written_pages) {
        if (key.view() == page.key)
            return join_lines(page.lines());
    }
    return examples_page();
}

bool not_published(const ExampleEntry& entry)
{
    return !entry.published;
}

}  // namespace app
