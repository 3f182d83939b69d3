// quorin-runtime/stdlib/base64.cpp: base64 encoding and decoding.
#include "quorin-runtime/stdlib/base64.h"

#include <cstdint>
#include <string_view>

#include "quorin-runtime/lib/str_ops.h"

namespace quorin {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of each character, -1 outside the alphabet.
constexpr auto decode_table = [] {
    struct Table {
        int8_t v[256];
    } t{};
    for (int i = 0; i < 256; ++i)
        t.v[i] = -1;
    for (int i = 0; i < 64; ++i)
        t.v[static_cast<unsigned char>(alphabet[i])] = int8_t(i);
    return t;
}();

}  // namespace

Str base64_encode(const Str& bytes)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const int64_t n = bytes.size();
    if (n == 0)
        return Str();
    StrObject* s = str_alloc((n + 2) / 3 * 4);
    char* out = str_bytes(s);
    int64_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        *out++ = alphabet[v >> 18];
        *out++ = alphabet[(v >> 12) & 63];
        *out++ = alphabet[(v >> 6) & 63];
        *out++ = alphabet[v & 63];
    }
    if (i < n) {
        const bool two = i + 1 < n;
        const uint32_t v = uint32_t(in[i]) << 16 | (two ? uint32_t(in[i + 1]) << 8 : 0);
        *out++ = alphabet[v >> 18];
        *out++ = alphabet[(v >> 12) & 63];
        *out++ = two ? alphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    return Str::adopt(s);
}

std::optional<Str> base64_decode(const Str& text)
{
    std::string_view t = trim_white_space(text.view());
    while (!t.empty() && t.back() == '=')
        t.remove_suffix(1);
    for (const char c : t) {
        if (decode_table.v[static_cast<unsigned char>(c)] < 0)
            return std::nullopt;
    }
    const int64_t n = int64_t(t.size());
    constexpr int64_t tail_bytes[] = {0, 0, 1, 2};  // by the length of the last group
    StrObject* s = str_alloc(n / 4 * 3 + tail_bytes[n % 4]);
    auto* out = reinterpret_cast<unsigned char*>(str_bytes(s));
    const auto value = [&](int64_t k) { return uint32_t(decode_table.v[uint8_t(t[size_t(k)])]); };
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const uint32_t v = value(i) << 18 | value(i + 1) << 12 | value(i + 2) << 6 | value(i + 3);
        *out++ = uint8_t(v >> 16);
        *out++ = uint8_t(v >> 8);
        *out++ = uint8_t(v);
    }
    if (n - i >= 2) {
        const uint32_t v =
            value(i) << 18 | value(i + 1) << 12 | (n - i == 3 ? value(i + 2) << 6 : 0);
        *out++ = uint8_t(v >> 16);
        if (n - i == 3)
            *out++ = uint8_t(v >> 8);
    }
    return Str::adopt(s);
}

}  // namespace quorin
