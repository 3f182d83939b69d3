// The document's number texts: reading what the user typed and writing numbers
// back as short texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/doc/numbers.h"

namespace app {
namespace {

using quorin::Str;

TEST(ParseNumber, AcceptsOnlyFiniteNumbers)
{
    struct Case {
        const char* what;
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"spaces around", "  12.5 ", true, 12.5},
        {"tabs and a newline around", "\t-3\n", true, -3.0},
        {"exponent", "1e-6", true, 0.000001},
        {"leading point", ".5", true, 0.5},
        {"plus sign", "+7", true, 7.0},
        {"empty", "", false, 0.0},
        {"spaces only", "   ", false, 0.0},
        {"inf", "inf", false, 0.0},
        {"Infinity", "Infinity", false, 0.0},
        {"negative infinity", "-inf", false, 0.0},
        {"nan", "nan", false, 0.0},
        {"beyond the float range", "1e999", false, 0.0},
        {"decimal comma", "1,5", false, 0.0},
        {"a unit after the number", "10 m", false, 0.0},
        {"inner space", "1 0", false, 0.0},
        {"word", "abc", false, 0.0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const ParsedNumber r = parse_number(Str(t.text));
        EXPECT_EQ(r.ok, t.ok);
        EXPECT_EQ(r.value, t.value);
    }
}

TEST(ParseNumber, KeepsTheSignOfZeroAndLeavesTheTextAlone)
{
    const Str text(" -0 ");
    const ParsedNumber r = parse_number(text);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value, 0.0);
    EXPECT_TRUE(std::signbit(r.value));
    EXPECT_EQ(text, " -0 ");
}

TEST(FormatNumber, TrimsZerosAndThePoint)
{
    struct Case {
        const char* what;
        double value;
        int64_t decimals;
        const char* text;
    } cases[] = {
        {"no point, so no zeros removed", 100, 0, "100"},
        {"trailing zero removed", 2.5, 4, "2.5"},
        {"whole number loses its point", 3, 4, "3"},
        {"zeros before the point stay", 10, 2, "10"},
        {"rounds to zero from below", -0.00001, 4, "0"},
        {"negative zero", -0.0, 0, "0"},
        {"negative zero with decimals", -0.0, 3, "0"},
        {"rounding up", 1234.5678, 2, "1234.57"},
        {"negative value", -2.5, 3, "-2.5"},
        {"a tie rounds to even", 0.5, 0, "0"},
        {"inner zeros stay", 1.05, 2, "1.05"},
        {"large value without exponent", 1e20, 2, "100000000000000000000"},
        {"NaN", std::nan(""), 4, "NaN"},
        {"infinity", std::numeric_limits<double>::infinity(), 4, "inf"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(format_number(t.value, t.decimals), t.text);
    }
}

TEST(FormatNumber, ReadsBackThroughParseNumber)
{
    const double values[] = {0.1, -12.3456, 1e-4, 98765.4321};
    for (const double v : values) {
        SCOPED_TRACE(v);
        const ParsedNumber r = parse_number(format_number(v, 4));
        ASSERT_TRUE(r.ok);
        EXPECT_DOUBLE_EQ(r.value, v);
    }
}

}  // namespace
}  // namespace app
