// The critical circles of the built-in examples, searched as a run searches them:
// the document validated, meshed and given its pore pressures first. Each factor
// is compared with the figure the example's description states; the tolerance
// follows how precisely the figure is given there ("about 3.5" loosest).
#include <gtest/gtest.h>

#include <string>

#include "app/analysis/prepare.h"
#include "app/examples/example_catalogue.h"
#include "app/examples/example_documents.h"
#include "geo/lem/circle_cuts_wall.h"
#include "geo/lem/circle_search.h"

namespace {

struct Searched {
    geo::BuiltModel model;
    geo::LemResult lem;
};

Searched search_example(const char* id)
{
    const app::Prepared p = app::prepare_document(app::build_example(quorin::Str(id)),
                                                  app::Stage::pore, geo::ProgressFn());
    EXPECT_EQ(std::string(p.problem.view()), "");
    const geo::AnalysisModel& model = p.model;
    EXPECT_FALSE(model.circleGiven);
    return {model.built, geo::find_critical_circle(model.built, p.made.mesh, p.water.pore,
                                                   {.slices = model.slices,
                                                    .divisions = model.surfaceSteps,
                                                    .ratios = model.depthSteps,
                                                    .minDepth = model.minDepth})};
}

TEST(CircleSearchExamples, CriticalCircleFactors)
{
    constexpr double none = -1;  // the description gives no figure for the method
    struct Case {
        const char* id;
        double bishop, spencer;
        double tolerance;
    };
    const Case cases[] = {
        {"p-review", 0.985, none, 0.005},  {"p-reduction", 1.59, none, 0.01},
        {"p-undrained", 1.12, none, 0.01}, {"p-layers", 1.43, none, 0.01},
        {"p-sand", 1.19, 1.17, 0.01},      {"p-dyke", 1.41, none, 0.01},
        {"p-quake", 0.99, 1.00, 0.01},     {"p-drawdown", 1.07, none, 0.01},
        {"nails", 2.11, none, 0.02},       {"anchoredwall", 3.1, none, 0.05},
        {"anchors", 3.5, none, 0.10},      {"sheetpile", 3.4, none, 0.10},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.id);
        const Searched searched = search_example(t.id);
        const geo::LemResult& r = searched.lem;
        ASSERT_TRUE(r.done) << std::string(r.problem.view());
        EXPECT_NEAR(r.bishop, t.bishop, t.tolerance);
        if (t.spencer != none) {
            ASSERT_TRUE(r.spencerOk);
            EXPECT_NEAR(r.spencer, t.spencer, t.tolerance);
        }
        // Trial circles that cut a wall are not allowed, so the critical circle of
        // the walled examples passes under the wall's toe or behind it.
        EXPECT_FALSE(geo::circle_cuts_wall(searched.model, r.circle));
        EXPECT_FALSE(r.cutsWall);
    }
}

// The examples whose surface runs down to an end of the ground, where the search
// goes on to the end itself. Their figures are those of circles kept 0.05 % of
// the width inside the ground, to 0.002: the grid's points are spread along the
// surface up to the end, so they lie a little apart from those of a surface cut
// short. Each meets the base at its right end in a point, a toe on the base,
// which carries no ground on beyond it.
TEST(CircleSearchExamples, SlopesRunningToAnEnd)
{
    struct Case {
        const char* id;
        double bishop;
    };
    const Case cases[] = {
        {"homogeneous", 1.379},
        {"p-drawdown", 1.070},
        {"canal", 1.485},
        {"emptied", 1.221},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.id);
        const geo::LemResult r = search_example(t.id).lem;
        EXPECT_TRUE(r.done) << std::string(r.problem.view());
        EXPECT_NEAR(r.bishop, t.bishop, 0.002);
        EXPECT_EQ(r.beyondRight, 0.0);
    }
}

// More ground beyond an end of an example's ground lowers no example's factor by
// more than 1 %, so none is warned of an end.
TEST(CircleSearchExamples, NoneHeldByAnEndOfTheGround)
{
    for (const app::ExampleEntry& e : app::example_catalogue()) {
        const std::string id(e.id.view());
        SCOPED_TRACE(id);
        if (app::build_example(e.id).circleGiven)
            continue;
        const geo::LemResult r = search_example(id.c_str()).lem;
        EXPECT_TRUE(r.done) << std::string(r.problem.view());
        for (const double beyond : {r.beyondLeft, r.beyondRight}) {
            if (beyond > 0) {
                EXPECT_GE(beyond, 0.99 * r.bishop);
            }
        }
    }
}

}  // namespace
