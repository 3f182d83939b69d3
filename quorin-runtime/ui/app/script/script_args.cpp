// quorin-runtime/ui/app/script/script_args.cpp: cutting a script into commands,
// repetition, and the argument forms.
#include "quorin-runtime/ui/app/script/script_args.h"

#include <limits>

#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/lib/utf8.h"

namespace quorin {

std::string_view ScriptCommand::word() const
{
    const std::string_view t = text;
    // With no space, find gives npos, and substr(0, npos) keeps the whole text.
    return t.substr(0, t.find(' '));
}

std::string_view ScriptCommand::args() const
{
    const std::string_view t = text;
    // Only the first space splits, so "click  a" has the word "click" and, after trimming, the
    // arguments "a".
    const size_t space = t.find(' ');
    if (space == t.npos)
        return {};
    return trim_white_space(t.substr(space + 1));
}

std::optional<uint64_t> read_count(std::string_view text)
{
    // The sign is removed before the empty check, so a lone "+" reads as nothing.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    uint64_t n = 0;
    constexpr uint64_t most = std::numeric_limits<uint64_t>::max();
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const uint64_t digit = uint64_t(c - '0');
        // This keeps n * 10 + digit within 64 bits. With the maximum 18446744073709551615 and n =
        // 1844674407370955161, digit 5 passes and gives exactly the maximum, while digit 6 is
        // refused.
        if (n > (most - digit) / 10)
            return std::nullopt;
        n = n * 10 + digit;
    }
    return n;
}

namespace {

// "repeat N CMD" added as CMD with the count N (none for 0); any other piece as
// itself.
void add_piece(std::string_view piece, std::vector<ScriptCommand>& commands)
{
    constexpr std::string_view prefix = "repeat ";
    // The piece is already trimmed, so a bare "repeat" fails the prefix test and is kept as
    // itself. "repeat 3" has no second space, so it falls through and stays whole.
    if (piece.starts_with(prefix)) {
        const std::string_view rest = piece.substr(prefix.size());
        const size_t space = rest.find(' ');
        if (space != rest.npos) {
            const uint64_t count = read_count(rest.substr(0, space)).value_or(1);
            // "repeat 0 x" returns without adding anything. "repeat y x" reads no count and runs x
            // once.
            if (count > 0)
                commands.push_back(ScriptCommand{std::string(rest.substr(space + 1)), count});
            return;
        }
    }
    commands.push_back(ScriptCommand{std::string(piece)});
}

}  // namespace

std::vector<ScriptCommand> split_script(std::string_view script)
{
    std::vector<ScriptCommand> commands;
    size_t start = 0;
    // The bound is <= so that the text after the last separator is still cut. For "a;b": "a" is
    // cut at 1 and start moves to 2; "b" runs to the end and start moves to 4, which ends the
    // loop.
    while (start <= script.size()) {
        size_t end = script.find_first_of(";\n", start);
        if (end == script.npos)
            end = script.size();
        const std::string_view piece = trim_white_space(script.substr(start, end - start));
        if (!piece.empty())
            add_piece(piece, commands);
        start = end + 1;
    }
    return commands;
}

namespace {

// The next character at or after i: its length in bytes (an ill-formed byte is
// one character) and whether it is White_Space.
bool white_space_at(std::string_view text, size_t i, size_t& length)
{
    size_t bad = 0;
    length = utf8_sequence(text, i, bad);
    // An ill-formed byte counts as one byte that is not white space, so every scan still advances.
    if (length == 0) {
        length = 1;
        return false;
    }
    return is_white_space(utf8_decode(text, i, length));
}

}  // namespace

std::vector<std::string_view> script_words(std::string_view args)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < args.size()) {
        size_t length = 0;
        if (white_space_at(args, i, length)) {
            i += length;
            continue;
        }
        const size_t start = i;
        // The scan stops on the white space itself, and the outer loop skips it on the next pass.
        while (i < args.size() && !white_space_at(args, i, length))
            i += length;
        words.push_back(args.substr(start, i - start));
    }
    return words;
}

std::vector<double> script_numbers(std::string_view args)
{
    std::vector<double> numbers;
    for (const std::string_view word : script_words(args)) {
        if (const std::optional<double> x = parse_float(word))
            numbers.push_back(*x);
    }
    return numbers;
}

std::vector<std::string_view> quoted_args(std::string_view args)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    size_t index = 0;
    while (true) {
        const size_t quote = args.find('"', start);
        const size_t end = quote == args.npos ? args.size() : quote;
        // Odd pieces lie inside quotes. For `a "b" c "d`, the pieces "b" and "d" are kept.
        if (index % 2 == 1)
            pieces.push_back(args.substr(start, end - start));
        if (quote == args.npos)
            break;
        start = quote + 1;
        ++index;
    }
    return pieces;
}

std::string_view unquoted(std::string_view args)
{
    // Quotes inside are kept, so `""a"b""` gives `a"b`. A text made only of quotes gives the empty
    // text.
    const size_t first = args.find_first_not_of('"');
    if (first == args.npos)
        return {};
    const size_t last = args.find_last_not_of('"');
    return args.substr(first, last - first + 1);
}

std::string_view outer_quotes_removed(std::string_view args)
{
    // A lone `"` is kept as it is; `""` gives the empty text.
    if (args.size() >= 2 && args.front() == '"' && args.back() == '"')
        return args.substr(1, args.size() - 2);
    return args;
}

std::optional<std::string_view> leading_label(std::string_view args)
{
    if (!args.starts_with('"'))
        return std::nullopt;
    const std::string_view rest = args.substr(1);
    // `"OK" 10 5` gives "OK". With no closing quote, `"OK` also gives "OK".
    return rest.substr(0, rest.find('"'));
}

}  // namespace quorin
