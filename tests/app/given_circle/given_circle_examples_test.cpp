// The given circles of the built-in examples, analysed as a run analyses them:
// the document validated, meshed and given its pore pressures first.
#include <gtest/gtest.h>

#include <string>

#include "app/analysis/prepare.h"
#include "app/examples/example_documents.h"
#include "geo/lem/given_circle.h"

namespace {

geo::LemResult analyse_example(const char* id)
{
    const app::Prepared p = app::prepare_document(app::build_example(quorin::Str(id)),
                                                  app::Stage::pore, geo::ProgressFn());
    EXPECT_EQ(std::string(p.problem.view()), "");
    const geo::AnalysisModel& model = p.model;
    EXPECT_TRUE(model.circleGiven);
    return geo::analyse_given_circle(
        model.built, p.made.mesh, p.water.pore,
        geo::LemCircle{.xc = model.circleX, .yc = model.circleY, .r = model.circleR}, model.slices);
}

// The published comparison of methods on one circle through a 2:1 slope, dry and
// with a piezometric line; the figures are given to the third decimal.
TEST(GivenCircleExamples, ComparisonOfMethods)
{
    struct Case {
        const char* id;
        double ordinary, bishop, spencer;
    };
    const Case cases[] = {
        {"p-circle", 1.927, 2.081, 2.075},
        {"p-circle-water", 1.693, 1.836, 1.831},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.id);
        const geo::LemResult r = analyse_example(t.id);
        ASSERT_TRUE(r.done) << std::string(r.problem.view());
        EXPECT_NEAR(r.ordinary, t.ordinary, 0.002);
        EXPECT_NEAR(r.bishop, t.bishop, 0.002);
        ASSERT_TRUE(r.spencerOk);
        EXPECT_NEAR(r.spencer, t.spencer, 0.002);
        EXPECT_FALSE(r.cutsWall);
    }
}

}  // namespace
