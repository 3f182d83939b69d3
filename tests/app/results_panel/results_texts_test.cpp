// The texts of numbers and of the factor of safety, and the result fields that a
// run offers in the Show drop-down.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/results_panel/number_texts.h"
#include "app/results_panel/result_field_options.h"

namespace app {
namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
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

TEST(ResultsTexts, NumberTextDecimalsFollowTheMagnitude)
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
        {nan, "\u2013", "no number"},
        {inf, "\u2013", ""},
        {-inf, "\u2013", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.x));
        EXPECT_EQ(number_text(c.x).std_string(), c.text);
    }
}

TEST(ResultsTexts, FosTextByTheSearchsOutcome)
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
        {"a factor that is not a number", with(true, false, false, nan, 1, 2), dash},
        {"a failed factor that is not a number", with(true, true, false, 1, 0, nan), "< " + dash},
        {"a held factor that is infinite", with(true, false, true, 1, inf, 0), "> " + dash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text, c.expected);
    }
}

Results run(bool has_fem, geo::WaterMode water, bool heads)
{
    Results r;
    r.hasFem = has_fem;
    r.built.water = water;
    if (heads)
        r.pore.head = {12.0, 11.5, 11.0};
    return r;
}

std::vector<uint32_t> listed(const quorin::Array<uint32_t>& a)
{
    std::vector<uint32_t> v;
    for (int64_t i = 0; i < a.size(); ++i)
        v.push_back(a.at(i));
    return v;
}

TEST(ResultsTexts, FieldsOfferedByWhatTheRunGave)
{
    using geo::WaterMode;
    struct Case {
        const char* what;
        Results results;
        std::vector<uint32_t> options;
    } const cases[] = {
        {"slip circles only, dry", run(false, WaterMode::none, false), {0}},
        {"finite elements, dry", run(true, WaterMode::none, false), {0, 1, 2, 4, 3, 5, 6, 7}},
        {"finite elements, water, no heads",
         run(true, WaterMode::table, false),
         {0, 1, 2, 4, 3, 5, 6, 7, 8}},
        {"finite elements and seepage heads",
         run(true, WaterMode::seepage, true),
         {0, 1, 2, 4, 3, 5, 6, 7, 8, 9}},
        {"slip circles, seepage heads", run(false, WaterMode::seepage, true), {0, 8, 9}},
        {"ru counts as water", run(false, WaterMode::ru, false), {0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(listed(result_field_options(c.results)), c.options);
    }
}

TEST(ResultsTexts, FieldLabels)
{
    const char* const labels[] = {
        "Soils",
        "Displacement",
        "Shear strain",
        "Horizontal stress \u03c3\u2032x",
        "Vertical stress \u03c3\u2032y",
        "Shear stress \u03c4xy",
        "Mean stress p\u2032",
        "Deviator stress q",
        "Pore pressure",
        "Total head",
    };
    for (uint32_t v = 0; v < 10; ++v)
        EXPECT_EQ(result_field_label(v).std_string(), labels[v]) << v;
}

TEST(ResultsTexts, ShowDropDownReadsAndWritesTheField)
{
    const Results circles = run(false, geo::WaterMode::none, false);
    const Results fem = run(true, geo::WaterMode::seepage, true);

    // Not offered: "Soils" shows as chosen, and the field stays until the user chooses.
    PictureState picture;
    picture.field = ResultField::sigma_x;
    EXPECT_EQ(result_field_index(circles, picture.field), 0);
    EXPECT_EQ(picture.field, ResultField::sigma_x);

    // Offered: its position in the list, the vertical stress before the horizontal.
    EXPECT_EQ(result_field_index(fem, ResultField::sigma_x), 4);
    EXPECT_EQ(result_field_index(fem, ResultField::sigma_y), 3);
    EXPECT_EQ(result_field_index(fem, ResultField::total_head), 9);

    // Choosing stores the option's code, not its position, and nothing else.
    const PictureState before = picture;
    choose_result_field(fem, 2, picture);
    EXPECT_EQ(picture.field, ResultField::shear_strain);
    choose_result_field(fem, 3, picture);
    EXPECT_EQ(picture.field, ResultField::sigma_y);
    PictureState expected = before;
    expected.field = ResultField::sigma_y;
    EXPECT_EQ(picture, expected);
    choose_result_field(circles, 0, picture);
    EXPECT_EQ(picture.field, ResultField::soils);
}

TEST(ResultsTextsDeathTest, NoSuchFieldIsFatalAtTheCaller)
{
    const Results circles = run(false, geo::WaterMode::none, false);
    PictureState picture;
    EXPECT_EXIT(choose_result_field(circles, 1, picture), testing::ExitedWithCode(101),
                "^error: index 1 is out of range for a list of 1 item\n --> "
                ".*results_texts_test.cpp:");
    EXPECT_EXIT(result_field_label(10), testing::ExitedWithCode(101),
                "^error: index 10 is out of range for a list of 10 items\n --> "
                ".*results_texts_test.cpp:");
}

}  // namespace
}  // namespace app
