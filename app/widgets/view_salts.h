// app/widgets/view_salts.h: the names of every View the program declares, in
// one list. A View's declaration salt is the hash of its name (quorin::view_salt),
// and its state key comes from its props type (quorin::View<T>), so neither is
// numbered by hand. Two Views that shared a salt would get the same id in the
// same place and read each other's records: the list is checked here to hash
// apart, and a salt can only be taken for a name that is in it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quorin-runtime/ui/view/view_keys.h"

namespace app {

inline constexpr std::string_view view_names[] = {
    // The shared widgets.
    "notice", "dropdown", "icon button", "tool button", "number field", "cell field", "tab button",
    // The results panel and its parts; "side results panel" holds it in the
    // side column, its salt moved on by the panel's key for a fresh start.
    "side results panel", "results panel", "factor card", "detail row",
    // The model panel and its tabs; "empty tab" stands for a tab number outside them.
    "model panel", "geometry tab", "soils tab", "water tab", "loads tab", "support tab",
    "analysis tab", "empty tab",
    // The windows' contents.
    "main window", "new slope window", "guide window"};

consteval bool view_salts_differ()
{
    for (size_t i = 0; i < std::size(view_names); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (quorin::view_salt(view_names[i]) == quorin::view_salt(view_names[j]))
                return false;
        }
    }
    return true;
}
static_assert(view_salts_differ(), "two View names hash to one salt (or a name is listed twice)");

// Reached only for a name missing from view_names: not constexpr, so the salt
// of such a name doesn't compile.
void view_name_is_not_listed();

// The declaration salt of the View named `name`, which must be in view_names.
consteval uint64_t view_salt_of(std::string_view name)
{
    for (std::string_view listed : view_names) {
        if (listed == name)
            return quorin::view_salt(name);
    }
    view_name_is_not_listed();
    return 0;
}

}  // namespace app
