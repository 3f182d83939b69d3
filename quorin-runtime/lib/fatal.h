// quorin-runtime/lib/fatal.h: errors that end the program. Each prints "error: "
// and its message on the standard error stream, then the caller's source location
// when there is one, and exits with status 101 from whatever thread raised it.
#pragma once
#include <cstdint>
#include <source_location>
#include <string_view>

namespace quorin {

// Flushes standard output, writes "error: <message>" and, when `loc` is given,
// " --> file:line:column", each on its own line, with one write; then exit_after_fatal.
[[noreturn]] void fatal_error(const std::source_location* loc, std::string_view message);

// `text` is read as UTF-8, invalid sequences shown as U+FFFD.
[[noreturn]] void raise_error(const char* text, const std::source_location& loc);

// "index <i> is out of range for a list of <n> item(s)" at the caller's location.
[[noreturn]] void index_out_of_range(const std::source_location& loc, int64_t i, int64_t n);

// The index message unless 0 <= i < n: for checking once, before a loop that then
// reads through raw pointers.
inline void check_index(int64_t i, int64_t n, const std::source_location& where)
{
    if (i < 0 || i >= n)
        index_out_of_range(where, i, n);
}

// The index message for the last index needed when a list of `have` elements is
// shorter than `need`.
inline void check_length(int64_t have, int64_t need, const std::source_location& where)
{
    if (have < need)
        index_out_of_range(where, need - 1, have);
}

// "error: out of memory" without a location. Allocates nothing.
[[noreturn]] void out_of_memory();

// Ends the process with status 101 at once. Static destructors do not run: other
// threads may still be using what they would tear down.
[[noreturn]] void exit_after_fatal();

}  // namespace quorin
