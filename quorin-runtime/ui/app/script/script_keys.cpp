// quorin-runtime/ui/app/script/script_keys.cpp: key names, texts and modifiers
// of the scripted keys.
#include "quorin-runtime/ui/app/script/script_keys.h"

#include <optional>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/lib/utf8.h"

namespace quorin {
namespace {

// The keys of a US keyboard that type another character with Shift.
struct ShiftedKey {
    char key;
    char shifted;
};
// Both lookups read this table, in opposite directions: shifted_form maps the key '2' to '@' for
// `key shift+2`, and unshifted_key maps the typed "@" back to the key '2' with Shift.
constexpr ShiftedKey us_shifted_keys[] = {
    {'1', '!'},  {'2', '@'}, {'3', '#'},  {'4', '$'}, {'5', '%'}, {'6', '^'}, {'7', '&'},
    {'8', '*'},  {'9', '('}, {'0', ')'},  {'-', '_'}, {'=', '+'}, {'[', '{'}, {']', '}'},
    {'\\', '|'}, {';', ':'}, {'\'', '"'}, {',', '<'}, {'.', '>'}, {'/', '?'}, {'`', '~'},
};

std::optional<char> shifted_form(std::string_view key)
{
    for (const ShiftedKey& k : us_shifted_keys) {
        // The size test sits inside the loop, so a name longer than one byte, such as "tab" or a
        // two-byte letter, matches no entry and has no shifted form.
        if (key.size() == 1 && key[0] == k.key)
            return k.shifted;
    }
    return std::nullopt;
}

std::optional<char> unshifted_key(std::string_view character)
{
    for (const ShiftedKey& k : us_shifted_keys) {
        if (character.size() == 1 && character[0] == k.shifted)
            return k.key;
    }
    return std::nullopt;
}

// The byte length of the character at i; an ill-formed byte counts as one.
size_t char_length(std::string_view text, size_t i)
{
    size_t bad = 0;
    const size_t length = utf8_sequence(text, i, bad);
    // A length of 0 is read as one byte, so a caller that steps by this length always moves
    // forward.
    return length == 0 ? 1 : length;
}

bool is_single_character(std::string_view text)
{
    // True when the first character spans the whole text: "é" (two bytes) is a single character,
    // "ab" is not.
    return !text.empty() && char_length(text, 0) == text.size();
}

}  // namespace

ScriptKey script_key(std::string_view args)
{
    ScriptKey key;
    size_t start = 0;
    while (true) {
        // Example: "ctrl+shift+a" gives the modifier pieces "ctrl" and "shift", and the name "a".
        // The name is whatever follows the last "+", so "ctrl+" leaves an empty name and no text.
        const size_t plus = args.find('+', start);
        if (plus == args.npos) {
            key.name = std::string(args.substr(start));
            break;
        }
        const std::string_view piece = args.substr(start, plus - start);
        if (piece == "alt")
            key.modifiers.alt = 1;
        else if (piece == "cmd" || piece == "ctrl")
            key.modifiers.ctrl = 1;
        else if (piece == "shift")
            key.modifiers.shift = 1;
        else if (piece == "control")
            key.modifiers.control = 1;
        else if (piece == "repeat")
            key.repeat = true;
        start = plus + 1;
    }
    if (key.name == "space") {
        key.text = " ";
    } else if (is_single_character(key.name)) {
        // Examples: "a" types "a", "shift+2" types "@" from the table, and "shift+a" falls through
        // to the upper case "A".
        if (!key.modifiers.shift)
            key.text = key.name;
        else if (const std::optional<char> shifted = shifted_form(key.name))
            key.text = std::string(1, *shifted);
        else
            key.text = str_upper(Str(key.name)).std_string();
    }
    return key;
}

std::vector<ScriptKey> typed_keys(std::string_view text)
{
    std::vector<ScriptKey> keys;
    for (size_t i = 0; i < text.size();) {
        size_t bad = 0;
        const size_t length = utf8_sequence(text, i, bad);
        // An ill-formed byte becomes a one-byte character, so the loop advances by at least one
        // byte on any input.
        const std::string_view c = text.substr(i, length == 0 ? 1 : length);
        i += c.size();
        ScriptKey key;
        key.name = std::string(c);
        key.text = std::string(c);
        if (c == " ") {
            key.name = "space";
        } else if (length != 0 && is_upper_case(utf8_decode(text, i - length, length))) {
            key.name = str_lower(Str(c)).std_string();
            key.modifiers.shift = 1;
        } else if (const std::optional<char> k = unshifted_key(c)) {
            key.name = std::string(1, *k);
            key.modifiers.shift = 1;
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

}  // namespace quorin
