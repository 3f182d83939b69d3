// quorin-runtime/lib/number_text.h: numbers as text and text as numbers: the text
// of integers and floats inside interpolated strings, fixed-decimal text of
// floats, reading a typed number, and the small numeric builtins (clamps and the
// finiteness test). Every text is independent of the locale and of the C
// library's formatting: exact texts are shown in the panels, the report, the
// document file and the messages.
#pragma once
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "quorin-runtime/lib/str.h"

namespace quorin {

// Scratch buffers of the interpolation: the longest integer text (that of -2^63)
// has 20 characters; a float text longer than 40 takes an allocating path.
constexpr int64_t int_text_capacity = 20;
constexpr int64_t float_text_capacity = 40;

// The decimal text of v: "-" for a negative v, no other sign, no leading zeros.
// Written at the end of `buf`; the view points into it.
std::string_view int_to_text(int64_t v, char (&buf)[int_text_capacity]);

// The text of a float inside interpolated strings: an integral finite value below
// 1e16 in magnitude with exactly one decimal ("3.0", "-0.0"); every other value
// in the shortest decimal that reads back as x, positional, never an exponent
// ("0.1", "10000000000000000"); "NaN", "inf", "-inf". Nothing when the text does
// not fit in the 40-byte buffer.
std::optional<std::string_view> number_to_text(double x, char (&buf)[float_text_capacity]);

// The shortest decimal that reads back as a finite x: the value is
// 0.d1 d2 ... dn x 10^point, scaled so that d1 is not 0 (for x = 0: one digit "0",
// point 1). No trailing zeros among the digits. The sign is kept for -0.0.
struct ShortestDecimal {
    char digits[17] = {};
    int32_t count = 0;
    int32_t point = 0;
    bool negative = false;
};
ShortestDecimal shortest_decimal(double x);

// One piece of an interpolated string. Tag 1: `value` is the integer; tag 2: the
// bits of the float; any other tag: a borrowed StrObject* (a string piece).
struct InterpolationPart {
    int64_t tag = 0;
    uint64_t value = 0;
};
inline InterpolationPart interp_int(int64_t v)
{
    return {1, uint64_t(v)};
}
inline InterpolationPart interp_float(double x)
{
    return {2, std::bit_cast<uint64_t>(x)};
}
// The part borrows s: s must outlive the call that reads the part.
inline InterpolationPart interp_str(const Str& s)
{
    return {0, uint64_t(reinterpret_cast<uintptr_t>(s.raw()))};
}

// The texts of the parts in order (integers by int_to_text, floats by
// number_to_text without its length limit, strings as they are), in one
// exact-size string; no parts give the empty string.
Str str_interpolate(const InterpolationPart* parts, int64_t n);
Str str_interpolate(std::initializer_list<InterpolationPart> parts);

// x with exactly N decimals (N clamped to 0..15): the exact value of the float
// rounded, ties to even; no exponent, no separators; no minus sign on a text that
// rounds to zero; "NaN", "inf", "-inf" whatever N.
Str format_float(double x, int64_t decimals);

// Reads a number: White_Space around it is ignored; the rest is an optional sign,
// then inf, infinity or nan in any case, or digits with an optional point (a digit
// on at least one side) and an optional exponent (e or E, optional sign, digits).
// The nearest float, ties to even; beyond the float range an infinity, below it a
// zero, of the number's sign. Nothing for any other text.
std::optional<double> parse_float(std::string_view text);
std::optional<double> parse_float(const Str& s);
// As above; `out` is written only when the text is a number.
bool parse_float(const Str& s, double& out);

// max(x, lo) then min(., hi), where a NaN operand is ignored and equal operands
// give the bound: a NaN x gives lo (limited by hi); lo > hi gives hi.
double clamp_float(double x, double lo, double hi);
// lo when lo > x, else x; then hi when hi < that. lo > hi gives hi.
int64_t clamp_int(int64_t x, int64_t lo, int64_t hi);
// False for the infinities and NaN.
bool is_finite(double x);

}  // namespace quorin
