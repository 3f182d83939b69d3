// quorin-runtime/lib/str_ops.cpp: the text builtins. Case mapping goes through
// ICU's UTF-8 case maps in the root locale; everything else works on the bytes.
//
// A character is a lead byte with the continuation bytes (10xxxxxx) that follow
// it, so on valid UTF-8 it is one scalar value, and counting, indexing and
// splitting into characters agree with one another on any input.
#include "quorin-runtime/lib/str_ops.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/utypes.h>

namespace quorin {
namespace {

bool is_continuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The end of the character that starts at byte i.
int64_t next_char(const char* p, int64_t n, int64_t i)
{
    ++i;
    while (i < n && is_continuation(static_cast<unsigned char>(p[i])))
        ++i;
    return i;
}

// The scalar value of the well-formed UTF-8 sequence p[0..len); U+FFFF (not
// White_Space) for anything ill-formed, so such bytes are never trimmed.
char32_t decode(const unsigned char* p, int64_t len)
{
    constexpr char32_t bad = 0xFFFF;
    if (len == 1)
        return p[0] < 0x80 ? p[0] : bad;
    if (len == 2 && (p[0] & 0xE0) == 0xC0) {
        const char32_t c = char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
        return c >= 0x80 ? c : bad;
    }
    if (len == 3 && (p[0] & 0xF0) == 0xE0) {
        const char32_t c = char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? c : bad;
    }
    if (len == 4 && (p[0] & 0xF8) == 0xF0) {
        const char32_t c = char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 |
                           char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
        return c >= 0x10000 && c <= 0x10FFFF ? c : bad;
    }
    return bad;
}

Str from_bytes(const char* p, int64_t n)
{
    return Str::adopt(str_new(p, n));
}

// The number of non-overlapping occurrences of a non-empty p, leftmost first.
int64_t occurrences(std::string_view s, std::string_view p)
{
    int64_t k = 0;
    for (size_t at = s.find(p); at != std::string_view::npos; at = s.find(p, at + p.size()))
        ++k;
    return k;
}

// ---- Case ----

struct CaseMapCloser {
    void operator()(UCaseMap* m) const { ucasemap_close(m); }
};

// One case map per thread: a UCaseMap is not meant to be shared between threads.
const UCaseMap* root_case_map()
{
    thread_local std::unique_ptr<UCaseMap, CaseMapCloser> map = [] {
        UErrorCode err = U_ZERO_ERROR;
        UCaseMap* m = ucasemap_open("", 0, &err);  // "" is the root locale
        if (U_FAILURE(err))
            fatal_error(nullptr, "can't open the Unicode case tables");
        return std::unique_ptr<UCaseMap, CaseMapCloser>(m);
    }();
    return map.get();
}

using CaseFn = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t, UErrorCode*);

// Maps one piece of text no longer than INT32_MAX / 4 bytes, appending to `out`.
void map_piece(CaseFn fn, std::string_view piece, std::string& out)
{
    const size_t at = out.size();
    int32_t room = int32_t(piece.size() + piece.size() / 2 + 16);
    for (;;) {
        out.resize(at + size_t(room));
        UErrorCode err = U_ZERO_ERROR;
        const int32_t got =
            fn(root_case_map(), out.data() + at, room, piece.data(), int32_t(piece.size()), &err);
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            room = got;
            continue;
        }
        if (U_FAILURE(err)) {
            // ICU copies ill-formed bytes through unchanged; any other failure
            // leaves the piece as it was rather than losing text.
            out.resize(at);
            out.append(piece);
            return;
        }
        out.resize(at + size_t(got));
        return;
    }
}

Str map_case(CaseFn fn, const Str& s)
{
    std::string out;
    std::string_view rest = s.view();
    // ICU takes 32-bit lengths. A longer text is mapped in pieces that end just
    // after an ASCII space (neither cased nor case-ignorable, so the final-sigma
    // context never crosses it), else at a character boundary.
    constexpr size_t piece_max = INT32_MAX / 4;
    while (rest.size() > piece_max) {
        size_t cut = rest.rfind(' ', piece_max - 1);
        if (cut == std::string_view::npos) {
            cut = piece_max;
            while (cut > 0 && is_continuation(static_cast<unsigned char>(rest[cut])))
                --cut;
        } else {
            ++cut;
        }
        map_piece(fn, rest.substr(0, cut), out);
        rest.remove_prefix(cut);
    }
    map_piece(fn, rest, out);
    return from_bytes(out.data(), int64_t(out.size()));
}

}  // namespace

int64_t str_byte_len(const Str& s)
{
    return s.size();
}

int64_t str_char_count(const Str& s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    int64_t count = 0;
    for (int64_t i = 0; i < s.size(); ++i)
        count += is_continuation(p[i]) ? 0 : 1;
    return count;
}

bool str_starts_with(const Str& s, const Str& prefix)
{
    return s.view().starts_with(prefix.view());
}

bool str_ends_with(const Str& s, const Str& suffix)
{
    return s.view().ends_with(suffix.view());
}

bool str_contains(const Str& s, const Str& t)
{
    return s.view().find(t.view()) != std::string_view::npos;
}

Str str_concat(const Str* list, int64_t n)
{
    int64_t total = 0;
    for (int64_t i = 0; i < n; ++i)
        total += list[i].size();
    StrObject* r = str_alloc(total);
    char* out = str_bytes(r);
    for (int64_t i = 0; i < n; ++i) {
        if (list[i].size() > 0)
            std::memcpy(out, list[i].data(), size_t(list[i].size()));
        out += list[i].size();
    }
    return Str::adopt(r);
}

Str str_concat(std::initializer_list<Str> list)
{
    return str_concat(list.begin(), int64_t(list.size()));
}

Str str_join(const Array<Str>& a, const Str& sep)
{
    const int64_t n = a.size();
    if (n == 0)
        return from_bytes(nullptr, 0);
    int64_t total = (n - 1) * sep.size();
    for (const Str& e : a)
        total += e.size();
    StrObject* r = str_alloc(total);
    char* out = str_bytes(r);
    for (int64_t i = 0; i < n; ++i) {
        if (i > 0 && sep.size() > 0) {
            std::memcpy(out, sep.data(), size_t(sep.size()));
            out += sep.size();
        }
        const Str& e = a.data()[i];
        if (e.size() > 0)
            std::memcpy(out, e.data(), size_t(e.size()));
        out += e.size();
    }
    return Str::adopt(r);
}

Array<Str> str_chars(const Str& s)
{
    Array<Str> r = Array<Str>::with_capacity(4);
    const char* p = s.data();
    const int64_t n = s.size();
    for (int64_t i = 0; i < n;) {
        const int64_t end = next_char(p, n, i);
        r.push(from_bytes(p + i, end - i));
        i = end;
    }
    return r;
}

Str str_substring(const Str& s, int64_t a, int64_t b)
{
    const int64_t start = a > 0 ? a : 0;
    if (start >= b)
        return from_bytes(nullptr, 0);
    const char* p = s.data();
    const int64_t n = s.size();
    int64_t i = 0;
    for (int64_t k = 0; k < start && i < n; ++k)
        i = next_char(p, n, i);
    int64_t j = i;
    for (int64_t k = 0; k < b - start && j < n; ++k)
        j = next_char(p, n, j);
    return from_bytes(p + i, j - i);
}

Str str_lower(const Str& s)
{
    return map_case(ucasemap_utf8ToLower, s);
}

Str str_upper(const Str& s)
{
    return map_case(ucasemap_utf8ToUpper, s);
}

bool is_upper_case(char32_t c)
{
    return u_isUUppercase(UChar32(c)) != 0;
}

bool is_white_space(char32_t c)
{
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

std::string_view trim_white_space(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    int64_t lo = 0;
    int64_t hi = int64_t(text.size());
    while (lo < hi) {
        const int64_t end = next_char(text.data(), hi, lo);
        if (!is_white_space(decode(p + lo, end - lo)))
            break;
        lo = end;
    }
    while (hi > lo) {
        int64_t start = hi - 1;
        while (start > lo && is_continuation(p[start]))
            --start;
        if (!is_white_space(decode(p + start, hi - start)))
            break;
        hi = start;
    }
    return text.substr(size_t(lo), size_t(hi - lo));
}

Str str_trim(const Str& s)
{
    const std::string_view t = trim_white_space(s.view());
    return from_bytes(t.data(), int64_t(t.size()));
}

Str line_breaks_as_spaces(const Str& s)
{
    const std::string_view text = s.view();
    // The length of the line break at byte i (a CR LF pair is one), or 0. NEL,
    // U+2028 and U+2029 are matched on their whole UTF-8 sequences, whose lead
    // bytes never stand inside another character.
    const auto break_at = [&](size_t i) -> size_t {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\r')
            return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        if (b == '\n' || b == '\v' || b == '\f')
            return 1;
        if (b == 0xC2 && text.substr(i, 2) == "\xC2\x85")
            return 2;
        if (b == 0xE2 &&
            (text.substr(i, 3) == "\xE2\x80\xA8" || text.substr(i, 3) == "\xE2\x80\xA9"))
            return 3;
        return 0;
    };
    size_t i = 0;
    while (i < text.size() && break_at(i) == 0)
        ++i;
    if (i == text.size())
        return s;
    std::string out(text.substr(0, i));
    while (i < text.size()) {
        if (const size_t n = break_at(i)) {
            out.push_back(' ');
            i += n;
        } else {
            out.push_back(text[i++]);
        }
    }
    return from_bytes(out.data(), int64_t(out.size()));
}

Str str_replace(const Str& s, const Str& pattern, const Str& replacement)
{
    const std::string_view text = s.view();
    const std::string_view pat = pattern.view();
    const std::string_view rep = replacement.view();
    if (pat.empty())
        return from_bytes(text.data(), int64_t(text.size()));
    const int64_t k = occurrences(text, pat);
    StrObject* r =
        str_alloc(int64_t(text.size()) + k * (int64_t(rep.size()) - int64_t(pat.size())));
    char* out = str_bytes(r);
    size_t from = 0;
    for (size_t at = text.find(pat); at != std::string_view::npos; at = text.find(pat, from)) {
        std::memcpy(out, text.data() + from, at - from);
        out += at - from;
        if (!rep.empty())
            std::memcpy(out, rep.data(), rep.size());
        out += rep.size();
        from = at + pat.size();
    }
    if (from < text.size())
        std::memcpy(out, text.data() + from, text.size() - from);
    return Str::adopt(r);
}

Array<Str> str_split(const Str& s, const Str& sep)
{
    if (sep.empty())
        return str_chars(s);
    Array<Str> r = Array<Str>::with_capacity(4);
    const std::string_view text = s.view();
    const std::string_view p = sep.view();
    size_t from = 0;
    for (size_t at = text.find(p); at != std::string_view::npos; at = text.find(p, from)) {
        r.push(from_bytes(text.data() + from, int64_t(at - from)));
        from = at + p.size();
    }
    r.push(from_bytes(text.data() + from, int64_t(text.size() - from)));
    return r;
}

}  // namespace quorin
