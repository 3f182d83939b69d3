// quorin-runtime/lib/fatal.cpp: the fatal-error path.
#include "quorin-runtime/lib/fatal.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace quorin {
namespace {

void write_all(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w <= 0)
            return;  // nowhere to write: the exit status still says what happened
        p += w;
        n -= size_t(w);
    }
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is invalid; `bad`
// receives how many bytes the maximal invalid subpart covers.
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

}  // namespace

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

[[noreturn]] void exit_after_fatal()
{
    ::_exit(101);
}

[[noreturn]] void fatal_error(const std::source_location* loc, std::string_view message)
{
    std::fflush(stdout);
    std::string text = "error: ";
    text.append(message);
    text += '\n';
    if (loc) {
        std::string_view file = loc->file_name();
        std::string clean(file.size() * 3, '\0');
        size_t n = 0;
        append_utf8_lossy(file, clean.data(), clean.size(), n);
        clean.resize(n);
        text += " --> ";
        text += clean;
        text += ':' + std::to_string(loc->line()) + ':' + std::to_string(loc->column()) + '\n';
    }
    write_all(STDERR_FILENO, text.data(), text.size());
    exit_after_fatal();
}

[[noreturn]] void raise_error(const char* text, const std::source_location& loc)
{
    std::string_view raw = text ? text : "";
    std::string clean(raw.size() * 3, '\0');
    size_t n = 0;
    append_utf8_lossy(raw, clean.data(), clean.size(), n);
    clean.resize(n);
    fatal_error(&loc, clean);
}

[[noreturn]] void index_out_of_range(const std::source_location& loc, int64_t i, int64_t n)
{
    const std::string message = "index " + std::to_string(i) + " is out of range for a list of " +
                                std::to_string(n) + (n == 1 ? " item" : " items");
    fatal_error(&loc, message);
}

[[noreturn]] void out_of_memory()
{
    std::fflush(stdout);
    static constexpr char text[] = "error: out of memory\n";
    write_all(STDERR_FILENO, text, sizeof text - 1);
    exit_after_fatal();
}

}  // namespace quorin
