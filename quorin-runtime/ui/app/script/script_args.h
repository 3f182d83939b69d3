// quorin-runtime/ui/app/script/script_args.h: a script as text: how it is cut
// into commands, how "repeat" multiplies one, and the forms in which commands
// read their arguments. Plain text work with no host: the forms that need the
// view tree (a point named by a label) are in script_run.h.
//
// Quotes never protect a separator: a script is cut at every ";" and line feed
// before any command reads its arguments.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// One command: its whole text, trimmed. The word is the text up to the first
// space (all of it when there is none); the arguments are the rest after that
// space, trimmed (empty when there is no space).
struct ScriptCommand {
    std::string text;
    // How many times it runs in a row: a "repeat" count is kept as a number, not
    // as copies, so a huge count costs no memory.
    uint64_t count = 1;

    std::string_view word() const;
    std::string_view args() const;
};

// The script's commands in order: cut at every ";" and line feed, each piece
// trimmed of White_Space (carriage returns too), empty pieces dropped, and
// "repeat N CMD" made CMD with the count N (0 drops it; a count that does not
// read counts as 1). A "repeat N" with nothing after the count stays one
// command whose word is "repeat". The repeated text is not examined again.
std::vector<ScriptCommand> split_script(std::string_view script);

// An unsigned decimal count with an optional leading "+": nothing for an empty
// text, a lone sign, any other character, or a value past 64 bits.
std::optional<uint64_t> read_count(std::string_view text);

// The White_Space separated words, in order.
std::vector<std::string_view> script_words(std::string_view args);

// The white-space separated words that read as numbers (sign, exponent, the
// infinities and NaN included), in order; the other words are skipped.
std::vector<double> script_numbers(std::string_view args);

// The texts between pairs of double quotes, in order: the second, fourth, ...
// piece of the text cut at every quote. An unclosed last quote still gives its
// text; the text outside quotes is ignored.
std::vector<std::string_view> quoted_args(std::string_view args);

// The text with all its leading and all its trailing double quotes removed.
std::string_view unquoted(std::string_view args);

// The text without one pair of outer quotes: only when it is at least two
// characters long and both begins and ends with a double quote.
std::string_view outer_quotes_removed(std::string_view args);

// The label of a point argument that begins with a double quote: the text
// after it up to the next quote, or to the end. Nothing when the text does not
// begin with a quote.
std::optional<std::string_view> leading_label(std::string_view args);

}  // namespace quorin
