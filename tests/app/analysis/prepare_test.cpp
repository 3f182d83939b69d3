// The staged preparation's own checks at the mesh stage: the warnings about the
// ground that the mesh shows (regions that overlap, a side that isn't held) and
// the refusal of a stiffness too large to hold. The stages' reports and the
// warnings about members are checked through whole runs (run_analysis_test).
#include "app/analysis/prepare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/examples/example_documents.h"
#include "app/examples/template_document.h"
#include "quorin-runtime/lib/number_text.h"

namespace {

using quorin::Str;

// The corners are written as the shortest decimals that read back as the same
// numbers, for a drawing whose millionths count.
app::Region region(int64_t id, const char* name, std::vector<std::pair<double, double>> corners)
{
    app::Region r{.id = id, .name = Str(name), .soil = 1, .points = {}, .size = {}};
    auto text = [](double v) { return quorin::str_interpolate({quorin::interp_float(v)}); };
    for (const auto& [x, y] : corners)
        r.points.push(app::Point{text(x), text(y)});
    return r;
}

// One soil and the given regions, in elements of about a metre.
app::Document ground(quorin::Array<app::Region> regions)
{
    app::Document doc = app::template_document("5"_s, "2"_s, "5"_s, "5"_s, "2"_s, false, false);
    doc.regions = std::move(regions);
    doc.size = "1"_s;
    return doc;
}

std::vector<std::string> warnings_of(const app::Prepared& p)
{
    std::vector<std::string> out;
    for (const Str& w : p.warnings)
        out.emplace_back(w.view());
    return out;
}

// The mesh stage's warnings about one region of ground with the given corners.
std::vector<std::string> mesh_warnings(const std::vector<std::pair<double, double>>& corners)
{
    const app::Prepared p =
        app::prepare_document(ground({region(1, "Ground", corners)}), app::Stage::mesh, {});
    EXPECT_EQ(p.reached, app::Stage::mesh) << p.problem.view();
    return warnings_of(p);
}

// Each pair of regions that overlap is named once, the first region in list
// order being the one whose soil counts there. Regions that only share sides
// don't overlap.
TEST(PrepareMesh, WarnsOfEachPairOfOverlappingRegions)
{
    const app::Region block = region(1, "Ground", {{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    const app::Region lens = region(2, "Lens", {{5, 5}, {10, 5}, {10, 8}, {5, 8}});
    const app::Region copy = region(3, "Copy", {{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    const app::Region lower = region(4, "Lower", {{0, 0}, {20, 0}, {20, 4}, {0, 4}});
    const app::Region upper = region(5, "Upper", {{0, 4}, {20, 4}, {20, 10}, {0, 10}});
    struct Case {
        const char* what;
        quorin::Array<app::Region> regions;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"a lens over the ground, and the ground drawn twice",
         {lens, block, copy},
         {"Regions \"Lens\" and \"Ground\" overlap: where they do, the soil of \"Lens\" counts.",
          "Regions \"Lens\" and \"Copy\" overlap: where they do, the soil of \"Lens\" counts.",
          "Regions \"Ground\" and \"Copy\" overlap: where they do, the soil of \"Ground\" "
          "counts."}},
        {"stacked regions that share a side", {lower, upper}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const app::Prepared p = app::prepare_document(ground(c.regions), app::Stage::mesh, {});
        ASSERT_EQ(p.reached, app::Stage::mesh) << p.problem.view();
        EXPECT_EQ(warnings_of(p), c.warnings);
    }
}

// The warning of a leaning side whose toe is on the base, with no ground below it
// to draw ground beyond, so that it is analysed as the face drawn, and of one
// above ground.
const char* const left_on_base =
    "The left side of the ground isn't quite vertical, so it isn't held: it is analysed as "
    "drawn, as a face standing on the base; if the ground goes on beyond it, make it vertical, "
    "and it is held as a cut through that ground.";
const char* const right_on_base =
    "The right side of the ground isn't quite vertical, so it isn't held: it is analysed as "
    "drawn, as a face standing on the base; if the ground goes on beyond it, make it vertical, "
    "and it is held as a cut through that ground.";
const char* const right_above_ground =
    "The right side of the ground isn't quite vertical, so it isn't held: if the ground goes on "
    "beyond it, make it vertical, and it is held as a cut through that ground; if it is a "
    "slope's face, draw ground beyond its toe.";
const char* const left_above_ground =
    "The left side of the ground isn't quite vertical, so it isn't held: if the ground goes on "
    "beyond it, make it vertical, and it is held as a cut through that ground; if it is a "
    "slope's face, draw ground beyond its toe.";

// A side drawn almost vertical is not held; the run says so, up to the lean that
// a held side may have (about 8.1°). A vertical face a
// few elements in from the side, a side that leans more, or a side that is
// vertical, is no such side; nor is a steep face that stands in from the side
// beyond a ledge, however near, unless its toe is within the tolerance of the
// side.
TEST(PrepareMesh, WarnsOfASideThatIsNotQuiteVertical)
{
    const char* left = left_on_base;  // every toe below is on the base but the last
    const char* right = right_on_base;
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> corners;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"the bottom left corner 1 cm to the right",
         {{0.01, 0}, {20, 0}, {20, 10}, {0, 10}},
         {left}},
        {"the top right corner 1 cm to the left", {{0, 0}, {20, 0}, {19.99, 10}, {0, 10}}, {right}},
        {"both", {{0.01, 0}, {20, 0}, {20.05, 10}, {0, 10}}, {left, right}},
        {"a vertical step 5 m in from the side",
         {{0, 0}, {20, 0}, {20, 5}, {15, 5}, {15, 10}, {0, 10}},
         {}},
        {"sides leaning 1 in 50", {{0.2, 0}, {20, 0}, {20.2, 10}, {0, 10}}, {left, right}},
        {"sides leaning 1 in 8", {{1.25, 0}, {20, 0}, {21.25, 10}, {0, 10}}, {left, right}},
        {"sides leaning 1 in 5", {{2, 0}, {20, 0}, {22, 10}, {0, 10}}, {}},
        {"a vertical face 2 m in from the side, over a ledge on 5 m of ground",
         {{0, 0}, {20, 0}, {20, 5}, {18, 5}, {18, 15}, {0, 15}},
         {}},
        {"the same with its side drawn from (20, 0) to (19.95, 5)",
         {{0, 0}, {20, 0}, {19.95, 5}, {18, 5}, {18, 15}, {0, 15}},
         {right}},
        {"a vertical face over a ledge of 1 cm",
         {{0, 0}, {15.01, 0}, {15.01, 5}, {15, 5}, {15, 15}, {0, 15}},
         {}},
        // The ledges below lie either side of 1e-6 of the width (2e-5 m), within
        // which the face's toe counts as on the side; below the toe lies ground.
        {"a face leaning 1 in 200 over a ledge of 1e-4 m",
         {{0, 0}, {20, 0}, {20, 5}, {19.9999, 5}, {19.9499, 15}, {0, 15}},
         {}},
        {"a face leaning 1 in 200 over a ledge of 1e-5 m",
         {{0, 0}, {20, 0}, {20, 5}, {19.99999, 5}, {19.94999, 15}, {0, 15}},
         {right_above_ground}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mesh_warnings(c.corners), c.warnings);
    }
}

// A side that leans by less than 1e-6 of the width (2e-5 m here) is held as a
// vertical side; the run says so in one line, after any leaning side's warning,
// naming the sides it holds so.
TEST(PrepareMesh, SaysOnceWhichSidesAreHeldThoughDrawnOffVertical)
{
    const std::string rest =
        " of the ground isn't quite vertical, but it leans by less than a millionth of the "
        "ground's width, so it is held as a vertical side, by the slip circles too: draw it "
        "vertical, or lean it more if it is a slope's face.";
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> corners;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"the top right corner 1e-5 m to the left",
         {{0, 0}, {20, 0}, {19.99999, 10}, {0, 10}},
         {"The right side" + rest}},
        {"the top left corner 1e-5 m to the right",
         {{0, 0}, {20, 0}, {20, 10}, {0.00001, 10}},
         {"The left side" + rest}},
        {"both",
         {{0, 0}, {20, 0}, {19.99999, 10}, {0.00001, 10}},
         {"The left and right sides of the ground aren't quite vertical, but they lean by less "
          "than a millionth of the ground's width, so they are held as vertical sides, by the "
          "slip circles too: draw them vertical, or lean them more if they are slopes' faces."}},
        {"the right side so, the left leaning 1 cm",
         {{0.01, 0}, {20, 0}, {19.99999, 10}, {0, 10}},
         {left_on_base, "The right side" + rest}},
        {"the top right corner 3e-5 m to the left: leaning, not held",
         {{0, 0}, {20, 0}, {19.99997, 10}, {0, 10}},
         {right_on_base}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mesh_warnings(c.corners), c.warnings);
    }
}

// A vertical face that stands in from the end by less than 1e-6 of the width
// (2e-5 m here) is held as the ground's side, by the slip circles too; the run
// says so, in one line for both sides, after the line for a side held though it
// leans. The face stands either on a sliver of ground at its foot that reaches
// the end on the base, or on a vertical side with a ledge between them.
TEST(PrepareMesh, SaysWhichFacesStandingInFromTheEndAreHeld)
{
    const char* const right =
        "A vertical face stands less than a millionth of the ground's width in from the "
        "ground's right end, so it is held as the ground's side there, by the slip circles too: "
        "draw it at the end, or further in if it is a slope's face.";
    const char* const right_leans =
        "The right side of the ground isn't quite vertical, but it leans by less than a "
        "millionth of the ground's width, so it is held as a vertical side, by the slip circles "
        "too: draw it vertical, or lean it more if it is a slope's face.";
    // On a sliver whose top corner is the face's foot, `in` from the end.
    auto on_sliver = [](double in) {
        return std::vector<std::pair<double, double>>{
            {0, 0}, {20, 0}, {20 - in, in}, {20 - in, 10}, {0, 10}};
    };
    // Above a vertical side 5 m high, over a ledge `in` wide.
    auto over_ledge = [](double in) {
        return std::vector<std::pair<double, double>>{{0, 0},       {20, 0},       {20, 5},
                                                      {20 - in, 5}, {20 - in, 15}, {0, 15}};
    };
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> corners;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"10 µm in, on a sliver", on_sliver(1e-5), {right}},
        {"19 µm in, on a sliver", on_sliver(1.9e-5), {right}},
        {"21 µm in, on a sliver: a face, free", on_sliver(2.1e-5), {}},
        {"10 µm in, over a ledge", over_ledge(1e-5), {right}},
        {"19 µm in, over a ledge", over_ledge(1.9e-5), {right}},
        {"21 µm in, over a ledge: a face, free", over_ledge(2.1e-5), {}},
        // The mesh takes corners closer than 1e-7 of its diagonal (2.5 µm) for one:
        // the face then runs from the side's top, leaning by the ledge.
        {"the least step of x in, over a ledge",
         over_ledge(20 - std::nextafter(20.0, 0.0)),
         {right_leans}},
        {"10 µm in at the left, over a ledge",
         {{0, 0}, {20, 0}, {20, 15}, {1e-5, 15}, {1e-5, 5}, {0, 5}},
         {"A vertical face stands less than a millionth of the ground's width in from the "
          "ground's left end, so it is held as the ground's side there, by the slip circles "
          "too: draw it at the end, or further in if it is a slope's face."}},
        {"10 µm in at both ends, over ledges",
         {{0, 0}, {20, 0}, {20, 5}, {19.99999, 5}, {19.99999, 15}, {1e-5, 15}, {1e-5, 5}, {0, 5}},
         {"Vertical faces stand less than a millionth of the ground's width in from both ends of "
          "the ground, so they are held as its sides, by the slip circles too: draw them at the "
          "ends, or further in if they are slopes' faces."}},
        {"10 µm in at the right, the left leaning by 1e-5 m",
         {{0, 0}, {20, 0}, {20, 5}, {19.99999, 5}, {19.99999, 15}, {1e-5, 15}},
         {"The left side of the ground isn't quite vertical, but it leans by less than a "
          "millionth of the ground's width, so it is held as a vertical side, by the slip "
          "circles too: draw it vertical, or lean it more if it is a slope's face.",
          right}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mesh_warnings(c.corners), c.warnings);
    }
}

// The nailed cut with its bottom-left corner moved 14 cm to the right: its left
// side leans 1 in 93 and is left free, so the finite elements found 0.375 and
// "The ground doesn't stand as it is" without a word why.
TEST(PrepareMesh, WarnsOfTheNailedCutsSideMovedByCentimetres)
{
    app::Document doc = app::build_example("nails"_s);
    doc.regions.mut(0).points.mut(0) = app::Point{"0.14"_s, "0"_s};
    const app::Prepared p = app::prepare_document(doc, app::Stage::mesh, {});
    ASSERT_EQ(p.reached, app::Stage::mesh) << p.problem.view();
    EXPECT_EQ(warnings_of(p), std::vector<std::string>{left_on_base});
}

// New Slope's face with its toe on the base (no depth below it), 10 m high, with
// runs of 1e-5 to 1e-3 per metre, leans of 1:100 and faces of 87°, 85° and 83°,
// is left free and warned of as the face it is, with no advice to draw ground
// beyond its toe; over 5 m of ground below the toe it gets that advice.
TEST(PrepareMesh, WarnsOfANewSlopesFaceByWhatLiesBelowItsToe)
{
    struct Case {
        const char* slope;
        const char* beyond;  // the width beyond the toe: none over a depth, so that
        const char* depth;   // the face reaches the ground's side there too
        bool faces_left;
        const char* warning;
    };
    const Case cases[] = {
        {"0.00001", "15", "0", false, right_on_base},
        {"0.0001", "15", "0", false, right_on_base},
        {"0.001", "15", "0", false, right_on_base},
        {"0.00001", "15", "0", true, left_on_base},
        {"0.0001", "15", "0", true, left_on_base},
        {"0.001", "15", "0", true, left_on_base},
        {"0.01", "15", "0", false, right_on_base},
        {"0.01", "15", "0", true, left_on_base},
        {"0.0524", "15", "0", false, right_on_base},
        {"0.0524", "15", "0", true, left_on_base},
        {"0.0875", "15", "0", false, right_on_base},
        {"0.0875", "15", "0", true, left_on_base},
        {"0.12", "15", "0", false, right_on_base},
        {"0.12", "15", "0", true, left_on_base},
        {"0.00001", "0", "5", false, right_above_ground},
        {"0.001", "0", "5", true, left_above_ground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("slope ") + c.slope + ", depth " + c.depth +
                     (c.faces_left ? ", facing left" : ", facing right"));
        const app::Document doc = app::template_document(
            "10"_s, Str(c.slope), "15"_s, Str(c.beyond), Str(c.depth), false, c.faces_left);
        const app::Prepared p = app::prepare_document(doc, app::Stage::mesh, {});
        ASSERT_EQ(p.reached, app::Stage::mesh) << p.problem.view();
        EXPECT_EQ(warnings_of(p), std::vector<std::string>{c.warning});
    }
}

}  // namespace
