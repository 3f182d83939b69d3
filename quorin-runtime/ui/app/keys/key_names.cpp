// quorin-runtime/ui/app/keys/key_names.cpp: modifier flags and key names.
#include "quorin-runtime/ui/app/keys/key_names.h"

#include <iterator>

#include "quorin-runtime/lib/str_ops.h"

namespace quorin {
namespace {

// By NamedKey, from `enter` to `f12`.
constexpr const char* named_key_names[] = {
    "enter",    "tab",    "space",     "down",   "left",   "right",  "up",  "end", "home",
    "pagedown", "pageup", "backspace", "delete", "insert", "escape", "f1",  "f2",  "f3",
    "f4",       "f5",     "f6",        "f7",     "f8",     "f9",     "f10", "f11", "f12",
};
// The table must hold exactly one name for each NamedKey from `enter` up to `other`, so a key
// added to the enum without a name fails to compile.
static_assert(std::size(named_key_names) == size_t(NamedKey::other) - size_t(NamedKey::enter));

std::string lower(const std::string& character)
{
    return str_lower(Str(character)).std_string();
}

}  // namespace

Modifiers keyboard_modifiers(const ModifiersChanged& state)
{
    // The Control key fills both the third and the fourth flag, so ctrl and control always agree
    // for keyboard input.
    const uint8_t ctrl = state.ctrl ? 1 : 0;
    return Modifiers{uint8_t(state.shift ? 1 : 0), uint8_t(state.alt ? 1 : 0), ctrl, ctrl};
}

std::optional<std::string> key_name(const KeyInput& key)
{
    // `other`, and any value past the enum's end, get no name, so the key is not routed.
    if (key.named == NamedKey::other || key.named >= NamedKey::count)
        return std::nullopt;
    if (key.named != NamedKey::none)
        return std::string(named_key_names[size_t(key.named) - size_t(NamedKey::enter)]);
    // The unmodified character is preferred, so Shift+A still gives "a"; the modified one is used
    // only when the key has no unmodified one.
    if (!key.unmodified.empty())
        return lower(key.unmodified);
    if (!key.modified.empty())
        return lower(key.modified);
    return std::nullopt;
}

}  // namespace quorin
