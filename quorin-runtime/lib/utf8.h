// quorin-runtime/lib/utf8.h: the well-formedness of UTF-8. The string builtins
// assume UTF-8; what comes from outside (files, environment, JSON text, source
// paths in fatal messages) is checked or cleaned with these.
#pragma once
#include <cstddef>
#include <string_view>

namespace quorin {

// The length of the well-formed sequence that starts at s[i] (1 to 4), or 0 when
// it is ill-formed (overlong form, surrogate, above U+10FFFF, cut short). Then
// `bad` holds how many bytes the maximal ill-formed subpart covers.
size_t utf8_sequence(std::string_view s, size_t i, size_t& bad);

// The code point of the well-formed sequence of `length` bytes at s[i], a
// length that utf8_sequence gave.
char32_t utf8_decode(std::string_view s, size_t i, size_t length);

// Where the character that holds byte i starts: i itself when one starts there,
// else the start of the well-formed sequence around it (each byte of an
// ill-formed sequence is a character of its own). An i at or past the end
// gives the text's length.
size_t utf8_char_start(std::string_view s, size_t i);

// True when the whole text is well-formed; the empty text is.
bool is_valid_utf8(std::string_view bytes);

// Appends the text to out[len..cap) with each maximal ill-formed subpart replaced
// by U+FFFD, as the Unicode standard recommends; stops where out is full.
void append_utf8_lossy(std::string_view text, char* out, size_t cap, size_t& len);

}  // namespace quorin
