// quorin-runtime/lib/str_ops.h: the text builtins over Str: counting, search,
// building, characters, case, trimming, line breaks, replacing and splitting.
// Layout, append, equality, order and hash are in str.h; number text is in
// number_text.h.
//
// Every builtin borrows its arguments and returns a new exact-size value; none
// fails on its input (indices are clamped, empty patterns have defined results).
// Texts are UTF-8; a character is a Unicode scalar value and character
// positions count them.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace quorin {

int64_t str_byte_len(const Str& s);
// The number of bytes that are not UTF-8 continuation bytes (10xxxxxx).
int64_t str_char_count(const Str& s);

// Byte-wise tests; an empty second string is found in every s.
bool str_starts_with(const Str& s, const Str& prefix);
bool str_ends_with(const Str& s, const Str& suffix);
bool str_contains(const Str& s, const Str& t);

// The strings one after another, in one allocation; none gives the empty string.
Str str_concat(const Str* list, int64_t n);
Str str_concat(std::initializer_list<Str> list);
// The elements with `sep` between neighbours; an empty array gives the empty string.
Str str_join(const Array<Str>& a, const Str& sep);

// One string per character, in order; the empty string gives an empty array.
Array<Str> str_chars(const Str& s);
// The characters [max(a, 0), min(b, count)); empty when that range is empty.
Str str_substring(const Str& s, int64_t a, int64_t b);

// Unicode default full case mappings, independent of any locale: upper case of
// "ß" is "SS"; lower case turns a word-final capital sigma into "ς".
Str str_lower(const Str& s);
Str str_upper(const Str& s);

// Whether the scalar value has the Unicode White_Space property.
bool is_white_space(char32_t c);
// Whether the scalar value has the Unicode Uppercase property (ICU's).
bool is_upper_case(char32_t c);
// The text without its leading and trailing White_Space characters; the inner
// text is unchanged.
Str str_trim(const Str& s);
// As str_trim, as a view into `text` (no allocation).
std::string_view trim_white_space(std::string_view text);

// The text on one line: every line break becomes one space, a CR LF pair one
// space for the two. The breaks are the characters that end a line when text
// is laid out: LF, VT, FF, CR, NEL (U+0085), U+2028 and U+2029. The same value
// when the text holds none.
Str line_breaks_as_spaces(const Str& s);

// Every non-overlapping occurrence of `pattern`, leftmost first, replaced by
// `replacement`; an empty pattern gives an equal copy.
Str str_replace(const Str& s, const Str& pattern, const Str& replacement);
// The fields between the non-overlapping occurrences of `sep` (k occurrences give
// k + 1 fields, empty ones included); an empty `sep` gives one string per
// character.
Array<Str> str_split(const Str& s, const Str& sep);

}  // namespace quorin
