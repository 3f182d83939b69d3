// quorin-runtime/lib/utf8.cpp: UTF-8 well-formedness, by the table of
// well-formed byte sequences in the Unicode standard.
#include "quorin-runtime/lib/utf8.h"

#include <cstring>

namespace quorin {

size_t utf8_sequence(std::string_view s, size_t i, size_t& bad)
{
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    bad = 1;
    if (c < 0x80)
        return 1;
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            lo = 0xA0;
        if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    for (size_t k = 1; k < n; ++k) {
        if (i + k >= s.size())
            return 0;
        const unsigned char t = b(i + k);
        const unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
        if (t < l || t > h)
            return 0;
        bad = k + 1;
    }
    return n;
}

size_t utf8_char_start(std::string_view s, size_t i)
{
    if (i >= s.size())
        return s.size();
    // A well-formed sequence is at most 4 bytes long, so one that holds i
    // starts at most 3 bytes before it.
    for (size_t back = 1; back <= 3 && back <= i; ++back) {
        const size_t j = i - back;
        size_t bad = 0;
        const size_t n = utf8_sequence(s, j, bad);
        if (n > 0)
            return j + n > i ? j : i;
        if ((uint8_t(s[j]) & 0xC0) != 0x80)
            return i;  // a byte that starts no well-formed sequence stands alone
    }
    return i;
}

char32_t utf8_decode(std::string_view s, size_t i, size_t length)
{
    const auto byte = [&](size_t k) { return char32_t(static_cast<unsigned char>(s[i + k])); };
    switch (length) {
    case 1:
        return byte(0);
    case 2:
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
               (byte(3) & 0x3F);
    }
}

bool is_valid_utf8(std::string_view bytes)
{
    size_t i = 0, bad = 0;
    while (i < bytes.size()) {
        const size_t n = utf8_sequence(bytes, i, bad);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

void append_utf8_lossy(std::string_view text, char* out, size_t cap, size_t& len)
{
    static constexpr char replacement[] = "\xEF\xBF\xBD";
    size_t i = 0;
    while (i < text.size()) {
        size_t bad = 1;
        const size_t n = utf8_sequence(text, i, bad);
        const char* src = n ? text.data() + i : replacement;
        const size_t m = n ? n : 3;
        if (len + m > cap)
            return;
        std::memcpy(out + len, src, m);
        len += m;
        i += n ? n : bad;
    }
}

}  // namespace quorin
