// quorin-runtime/lib/checked.h: signed 64-bit arithmetic that ends the program
// with "integer overflow" or "division by zero" instead of wrapping.
#pragma once
#include <cstdint>
#include <source_location>

#include "quorin-runtime/lib/fatal.h"

namespace quorin {

inline int64_t checked_add(int64_t a, int64_t b,
                           std::source_location where = std::source_location::current())
{
    int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        raise_error("integer overflow", where);
    return r;
}

inline int64_t checked_sub(int64_t a, int64_t b,
                           std::source_location where = std::source_location::current())
{
    int64_t r;
    if (__builtin_sub_overflow(a, b, &r))
        raise_error("integer overflow", where);
    return r;
}

inline int64_t checked_mul(int64_t a, int64_t b,
                           std::source_location where = std::source_location::current())
{
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        raise_error("integer overflow", where);
    return r;
}

// Truncating division; INT64_MIN / -1 overflows.
inline int64_t checked_div(int64_t a, int64_t b,
                           std::source_location where = std::source_location::current())
{
    if (b == 0)
        raise_error("division by zero", where);
    if (b == -1 && a == INT64_MIN)
        raise_error("integer overflow", where);
    return a / b;
}

inline int64_t checked_rem(int64_t a, int64_t b,
                           std::source_location where = std::source_location::current())
{
    if (b == 0)
        raise_error("division by zero", where);
    if (b == -1)
        return 0;
    return a % b;
}

}  // namespace quorin
