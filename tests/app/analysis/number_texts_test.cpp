// The texts of computed numbers and of the finite-element factor of safety.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/analysis/number_texts.h"

namespace app {
namespace {

const double no_number = std::numeric_limits<double>::quiet_NaN();
const double infinite = std::numeric_limits<double>::infinity();
const std::string dash = "\u2013";

// The factors at the two ends of the search, reached by its own steps.
double top_of_step_up()
{
    double f = 1.0;
    for (int k = 0; k < 18; ++k)
        f += 0.25 * f;
    return f;  // 1.25¹⁸, about 55.5
}
double bottom_of_step_down()
{
    double f = 1.0;
    for (int k = 0; k < 10; ++k)
        f *= 0.7;
    return f;  // 0.7¹⁰, about 0.028
}

TEST(NumberTexts, NumberTextDecimalsFollowTheMagnitude)
{
    struct Case {
        double x;
        const char* text;
        const char* what;
    } const cases[] = {
        {999.9999, "1000.00", "decimals chosen before rounding"},
        {-999.9999, "-1000.00", "the same below zero"},
        {1000, "1000.0", "from 1000 one decimal"},
        {123456.78, "123456.8", ""},
        {100, "100.00", "from 100 two"},
        {-5, "-5.000", "from 1 three"},
        {-2.5, "-2.500", ""},
        {1, "1.000", ""},
        {0.001, "0.0010", "from 0.001 four"},
        {0.000999999, "10.00e-4", "the exponent of the unrounded value"},
        {0.000123, "1.23e-4", "a mantissa and an exponent"},
        {-0.0004, "-4.00e-4", "the sign on the mantissa"},
        {1e-12, "1.00e-12", "the smallest with an exponent"},
        {1e-13, "0", "anything smaller is 0"},
        {-1e-13, "0", ""},
        {0.0, "0", ""},
        {-0.0, "0", "with no sign"},
        {no_number, "\u2013", "no number"},
        {infinite, "\u2013", ""},
        {-infinite, "\u2013", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.x));
        EXPECT_EQ(number_text(c.x).std_string(), c.text);
    }
}

TEST(NumberTexts, FosTextByTheSearchsOutcome)
{
    auto with = [](bool has_fem, bool below, bool above, double fos, double held, double failed) {
        Results r;
        r.hasFem = has_fem;
        r.stability.below = below;
        r.stability.above = above;
        r.stability.fos = fos;
        r.stability.held = held;
        r.stability.failed = failed;
        return fos_text(r).std_string();
    };
    const double top = top_of_step_up(), bottom = bottom_of_step_down();
    struct Case {
        const char* what;
        std::string text, expected;
    } const cases[] = {
        {"no finite elements", with(false, false, false, 1.5, 1.49, 1.51), dash},
        {"no finite elements, whatever the flags say", with(false, true, true, 0.03, 0, 0.03),
         dash},
        {"held up to the top of the search", with(true, false, true, top, top, 0), "> 56"},
        {"failed down to the bottom", with(true, true, false, bottom, 0, bottom), "< 0.03"},
        {"both flags: the failing form", with(true, true, true, 2, 2, 0.5), "< 0.50"},
        {"inside the range", with(true, false, false, 1.005, 1.0, 1.01), "1.00"},
        {"a factor that is not a number", with(true, false, false, no_number, 1, 2), dash},
        {"a failed factor that is not a number", with(true, true, false, 1, 0, no_number),
         "< " + dash},
        {"a held factor that is infinite", with(true, false, true, 1, infinite, 0), "> " + dash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text, c.expected);
    }
}

}  // namespace
}  // namespace app
