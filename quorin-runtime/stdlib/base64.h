// quorin-runtime/stdlib/base64.h: bytes as base64 text and back (RFC 4648, the
// standard alphabet A-Z a-z 0-9 + /, "=" padding, no line breaks).
#pragma once
#include <optional>

#include "quorin-runtime/lib/str.h"

namespace quorin {

// The base64 text of the bytes: n bytes give 4 x ceil(n / 3) characters; no
// bytes give the empty text.
Str base64_encode(const Str& bytes);

// The bytes of the base64 text, as a byte string; nothing when the text holds a
// character outside the alphabet. White space around the text and any number of
// "=" at its end are dropped first; white space or "=" inside it is refused. A
// trailing group of two or three characters gives one or two bytes, a single
// one none; left-over bits are ignored, not checked.
std::optional<Str> base64_decode(const Str& text);

}  // namespace quorin
