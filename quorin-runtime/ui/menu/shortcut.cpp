// quorin-runtime/ui/menu/shortcut.cpp: parsing shortcut texts, and showing them.
#include "quorin-runtime/ui/menu/shortcut.h"

#include <array>
#include <vector>

#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/lib/utf8.h"

namespace quorin {
namespace {

constexpr std::array<std::string_view, 12> key_names = {
    "up",  "down",  "left",  "right",  "home",   "end",
    "tab", "enter", "space", "escape", "delete", "backspace",
};

// The part trimmed of white space and in lower case.
Str word_of(std::string_view part)
{
    return str_lower(Str(trim_white_space(part)));
}

bool is_single_char(std::string_view s)
{
    size_t bad = 0;
    return !s.empty() && utf8_sequence(s, 0, bad) == s.size();
}

// Removes `prefix` from the start of `rest` when it is there.
bool take_prefix(std::string_view& rest, std::string_view prefix)
{
    if (!rest.starts_with(prefix))
        return false;
    rest.remove_prefix(prefix.size());
    return true;
}

}  // namespace

std::optional<Shortcut> parse_shortcut(std::string_view text)
{
    std::string_view rest = trim_white_space(text);
    if (rest.empty())
        return std::nullopt;
    Shortcut s;
    for (;;) {
        if (take_prefix(rest, "\u2318"))
            s.cmd = true;
        else if (take_prefix(rest, "\u21E7"))
            s.shift = true;
        else if (take_prefix(rest, "\u2325"))
            s.alt = true;
        else
            break;
    }
    if (rest.empty())
        return std::nullopt;

    std::vector<std::string_view> parts;
    for (size_t from = 0;;) {
        const size_t plus = rest.find('+', from);
        parts.push_back(rest.substr(from, plus - from));
        if (plus == std::string_view::npos)
            break;
        from = plus + 1;
    }
    // "cmd++" splits into "cmd", "", "": the two empty parts are the key "+".
    if (rest.ends_with("++")) {
        parts.resize(parts.size() - 2);
        parts.push_back("+");
    }

    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const Str word = word_of(parts[i]);
        if (word == "cmd" || word == "command")
            s.cmd = true;
        else if (word == "shift")
            s.shift = true;
        else if (word == "alt" || word == "opt" || word == "option")
            s.alt = true;
        else
            return std::nullopt;
    }

    const Str key = word_of(parts.back());
    // Trimming leaves no white space at either end, so a single character left
    // is not white space.
    if (is_single_char(key.view())) {
        s.key = key;
        return s;
    }
    for (std::string_view name : key_names) {
        if (key == name) {
            s.key = key;
            return s;
        }
    }
    return std::nullopt;
}

std::string shortcut_text(const Shortcut& shortcut)
{
    struct Symbol {
        std::string_view key, shown;
    };
    static constexpr Symbol symbols[] = {
        {"up", "\u2191"},        {"down", "\u2193"},   {"left", "\u2190"},   {"right", "\u2192"},
        {"home", "\u2196"},      {"end", "\u2198"},    {"enter", "\u21A9"},  {"tab", "\u21E5"},
        {"backspace", "\u232B"}, {"delete", "\u2326"}, {"escape", "\u238B"}, {"space", "Space"},
    };
    std::string text;
    if (shortcut.cmd)
        text += "Ctrl+";
    if (shortcut.shift)
        text += "Shift+";
    if (shortcut.alt)
        text += "Alt+";
    const std::string_view key = shortcut.key.view();
    for (const Symbol& s : symbols) {
        if (s.key == key)
            return text + std::string(s.shown);
    }
    return text + str_upper(shortcut.key).std_string();
}

}  // namespace quorin
