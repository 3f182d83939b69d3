// quorin-runtime/lib/fatal.cpp: the fatal-error path.
#include "quorin-runtime/lib/fatal.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "quorin-runtime/lib/utf8.h"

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

}  // namespace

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
