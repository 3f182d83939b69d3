// The result fields that a run offers in the Show drop-down.
#include <gtest/gtest.h>

#include <vector>

#include "app/results_panel/result_field_options.h"

namespace app {
namespace {

// Sets only what these cases vary: whether finite elements ran, the water mode, and whether any
// pore heads exist. The three head values themselves are arbitrary.
Results run(bool has_fem, geo::WaterMode water, bool heads)
{
    Results r;
    r.hasFem = has_fem;
    r.built.water = water;
    if (heads)
        r.pore.head = {12.0, 11.5, 11.0};
    return r;
}

// Copies the array into a std::vector so EXPECT_EQ can compare it with a case's expected list and
// print both on failure.
std::vector<uint32_t> listed(const quorin::Array<uint32_t>& a)
{
    std::vector<uint32_t> v;
    for (int64_t i = 0; i < a.size(); ++i)
        v.push_back(a.at(i));
    return v;
}

// Each expected list is in Show order, not code order. Codes 4 (vertical stress σ′y) and 3
// (horizontal σ′x) swap places. Any water mode but none adds pore pressure, 8, and this includes
// ru. Heads add total head, 9. Slip circles alone offer only soils plus the water fields.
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
    // Indexed by code, so each entry's position is the code whose label it is.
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
    // The slip-circle run offers soils alone. The finite-element run with seepage heads offers all
    // ten fields.
    const Results circles = run(false, geo::WaterMode::none, false);
    const Results fem = run(true, geo::WaterMode::seepage, true);

    // Not offered: "Soils" shows as chosen, and the field stays until the user chooses.
    PictureState picture;
    picture.field = ResultField::sigma_x;
    // Sigma_x isn't offered, so reading its index gives 0 (Soils). Reading never writes the
    // picture's field back.
    EXPECT_EQ(result_field_index(circles, picture.field), 0);
    EXPECT_EQ(picture.field, ResultField::sigma_x);

    // Offered: its position in the list, the vertical stress before the horizontal.
    EXPECT_EQ(result_field_index(fem, ResultField::sigma_x), 4);
    EXPECT_EQ(result_field_index(fem, ResultField::sigma_y), 3);
    EXPECT_EQ(result_field_index(fem, ResultField::total_head), 9);

    // Choosing stores the option's code, not its position, and nothing else.
    const PictureState before = picture;
    // A position maps through the offered list to a code. Position 2 is code 2 (shear strain).
    // Position 3 is code 4 (σ′y), because the list runs 0, 1, 2, 4, 3.
    choose_result_field(fem, 2, picture);
    EXPECT_EQ(picture.field, ResultField::shear_strain);
    choose_result_field(fem, 3, picture);
    EXPECT_EQ(picture.field, ResultField::sigma_y);
    PictureState expected = before;
    expected.field = ResultField::sigma_y;
    // Whole-state equality checks that choosing changed the field and no other member.
    EXPECT_EQ(picture, expected);
    choose_result_field(circles, 0, picture);
    EXPECT_EQ(picture.field, ResultField::soils);
}

TEST(ResultsTextsDeathTest, NoSuchFieldIsFatalAtTheCaller)
{
    const Results circles = run(false, geo::WaterMode::none, false);
    PictureState picture;
    // The slip-circle run offers one field, so position 1 is past the end. The message's location
    // must name this test file, the caller.
    EXPECT_EXIT(choose_result_field(circles, 1, picture), testing::ExitedWithCode(101),
                "^error: index 1 is out of range for a list of 1 item\n --> "
                ".*result_field_options_test.cpp:");
    // Labels exist for codes 0 to 9 only, so code 10 falls outside a list of ten.
    EXPECT_EXIT(result_field_label(10), testing::ExitedWithCode(101),
                "^error: index 10 is out of range for a list of 10 items\n --> "
                ".*result_field_options_test.cpp:");
}

}  // namespace
}  // namespace app
