// app/widgets/shortcuts.cpp
#include "app/widgets/shortcuts.h"

#include <optional>
#include <string>

#include "quorin-runtime/ui/menu/shortcut.h"

namespace app {
namespace {

struct NamedShortcut {
    std::string_view placeholder;
    std::string_view shortcut;
};

constexpr NamedShortcut named_shortcuts[] = {
    {"{run}", run_shortcut},
    {"{fit}", fit_shortcut},
    {"{undo}", undo_shortcut},
};

}  // namespace

quorin::Str shortcut_label(std::string_view shortcut)
{
    const std::optional<quorin::Shortcut> parsed = quorin::parse_shortcut(shortcut);
    if (!parsed)
        return quorin::Str();
    return quorin::Str(quorin::shortcut_text(*parsed));
}

quorin::Str with_shortcut_labels(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text[i] == '{') {
            for (const NamedShortcut& n : named_shortcuts) {
                if (text.substr(i, n.placeholder.size()) == n.placeholder) {
                    out += shortcut_label(n.shortcut).view();
                    i += n.placeholder.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return quorin::Str(out);
}

}  // namespace app
