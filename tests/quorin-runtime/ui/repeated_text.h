// tests/quorin-runtime/ui/repeated_text.h: a long word for the tests of text
// that no line can hold.
#pragma once
#include <cstddef>
#include <string>

namespace quorin::testing_support {

// `piece` repeated and cut to `bytes` bytes (a whole number of its letters when
// `bytes` is a multiple of their width).
inline std::string repeated_text(const std::string& piece, size_t bytes)
{
    std::string out;
    while (out.size() < bytes)
        out += piece;
    out.resize(bytes);
    return out;
}

}  // namespace quorin::testing_support
