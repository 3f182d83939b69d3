// The figures the guide quotes, from whole analyses of the models it describes:
// the first slope as the New Slope window makes it, the canal of the second
// tutorial, full and just after it has been emptied, the published comparison
// that no example holds as it stands, and the checks of the solvers that the
// page on the methods names. A figure that changes here is a page to rewrite, not
// a tolerance to widen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/analysis/number_texts.h"
#include "app/analysis/run_analysis.h"
#include "app/doc/points.h"
#include "app/examples/example_documents.h"
#include "app/examples/template_document.h"
#include "app/guide/guide_pages.h"
#include "quorin-runtime/lib/number_text.h"

namespace {

app::Results analysed(const app::Document& doc)
{
    app::Results r = app::run_analysis(doc, {});
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.problem.std_string(), "");
    EXPECT_TRUE(r.hasFem);
    EXPECT_TRUE(r.hasLem);
    // Within its range the search's factor is shown with two decimals.
    EXPECT_FALSE(r.stability.below);
    EXPECT_FALSE(r.stability.above);
    std::printf("finite elements %.3f, Bishop %.3f, circle from x %.2f to %.2f\n", r.stability.fos,
                r.lem.bishop, r.lem.circle.xa, r.lem.circle.xb);
    return r;
}

app::Document canal(bool drawdown)
{
    app::Document doc = app::build_example("emptied"_s);
    doc.drawdown = drawdown;
    return doc;
}

// "Finite elements 1.36 and slip circle 1.37".
TEST(GuideNumbers, FirstSlope)
{
    const app::Results r =
        analysed(app::template_document("10"_s, "2"_s, "15"_s, "15"_s, "5"_s, false, false));
    EXPECT_EQ(app::fos_text(r).std_string(), "1.36");
    EXPECT_EQ(quorin::format_float(r.lem.bishop, 2).std_string(), "1.37");
}

// Full: "about 1.8, on an outer slope". The crests run from x 21 to 25 and from
// 48 to 52, so a circle on an outer slope meets the ground only outside them.
TEST(GuideNumbers, CanalFull)
{
    const app::Results r = analysed(canal(false));
    EXPECT_FALSE(r.built.drawdown);
    EXPECT_GE(r.stability.fos, 1.7);
    EXPECT_LE(r.stability.fos, 1.9);
    EXPECT_GE(r.lem.bishop, 1.7);
    EXPECT_LE(r.lem.bishop, 1.9);
    EXPECT_TRUE(r.lem.circle.xb <= 25 || r.lem.circle.xa >= 48)
        << r.lem.circle.xa << " to " << r.lem.circle.xb;
}

// Emptied: "about 1.2, and the critical slope is now an inner one", a circle
// that stays within the crests' outer edges.
TEST(GuideNumbers, CanalEmptied)
{
    const app::Results r = analysed(canal(true));
    EXPECT_TRUE(r.built.drawdown);
    EXPECT_GE(r.stability.fos, 1.1);
    EXPECT_LE(r.stability.fos, 1.3);
    EXPECT_GE(r.lem.bishop, 1.1);
    EXPECT_LE(r.lem.bishop, 1.3);
    EXPECT_TRUE(r.lem.circle.xa >= 21 && r.lem.circle.xb <= 52)
        << r.lem.circle.xa << " to " << r.lem.circle.xb;
}

// The published comparisons' row "The same with ru = 0.25": the 1977 slope and
// its given circle with the pore pressure a quarter of the overburden. No example
// holds it, so the row's figures for Clivo are held to the given circle's three
// factors here, to the digits the page shows.
TEST(GuideNumbers, PublishedCircleWithRu)
{
    app::Document doc = app::build_example("p-circle"_s);
    doc.water = app::WaterMode::ru;
    doc.soils.mut(0).ru = "0.25"_s;
    doc.runFem = false;
    const app::Results r = app::run_analysis(doc, {});
    ASSERT_TRUE(r.hasLem) << r.lem.problem.view();
    ASSERT_TRUE(r.lem.spencerOk);
    std::printf("ordinary %.4f, Bishop %.4f, Spencer %.4f\n", r.lem.ordinary, r.lem.bishop,
                r.lem.spencer);

    const std::string computed = quorin::format_float(r.lem.ordinary, 3).std_string() + " / " +
                                 quorin::format_float(r.lem.bishop, 3).std_string() + " / " +
                                 quorin::format_float(r.lem.spencer, 3).std_string();
    const std::string page = app::guide_page("published"_s).std_string();
    const std::string row = "| The same with ru = 0.25 | 1.607 / 1.766 / 1.761 | ";
    const size_t at = page.find(row);
    ASSERT_NE(at, std::string::npos);
    const size_t from = at + row.size();
    EXPECT_EQ(page.substr(from, page.find(" |", from) - from), computed);
}

// "A submerged slope against the same slope with buoyant weight": under still
// water 2 m over the crest the effective stresses are those of the dry slope
// weighing γsat − γw, so both analyses find the same factor, to within the
// strength reduction's accuracy of 0.01.
TEST(GuideNumbers, SubmergedSlopeAsBuoyant)
{
    app::Document submerged = app::build_example("homogeneous"_s);
    submerged.soils.mut(0).gammaSat = "20"_s;
    submerged.water = app::WaterMode::table;
    submerged.table = app::coords_to_points({0, 12, 32, 12});
    submerged.gammaW = "9.81"_s;
    app::Document buoyant = app::build_example("homogeneous"_s);
    buoyant.soils.mut(0).gamma = "10.19"_s;
    buoyant.soils.mut(0).gammaSat = "10.19"_s;

    const app::Results a = analysed(submerged);
    const app::Results b = analysed(buoyant);
    EXPECT_NEAR(a.stability.fos, b.stability.fos, 0.01);
    EXPECT_NEAR(a.lem.bishop, b.lem.bishop, 0.01);
}

// "A full rapid drawdown against the ru = 0.5 it amounts to": water standing at
// the crest falls below the toe, and a soil that keeps its water (B̄ = 1) is left
// with γw times its depth below the ground; with γ = 2γw that is ru = 0.5. The
// two descriptions give the same pore pressures, so the same factors.
TEST(GuideNumbers, FullDrawdownAsRuOfHalf)
{
    app::Document drawdown = app::build_example("homogeneous"_s);
    drawdown.soils.mut(0).gamma = "19.62"_s;
    drawdown.soils.mut(0).gammaSat = "19.62"_s;
    drawdown.soils.mut(0).bbar = "1"_s;
    drawdown.water = app::WaterMode::table;
    drawdown.table = app::coords_to_points({0, 10, 32, 10});
    drawdown.gammaW = "9.81"_s;
    drawdown.drawdown = true;
    drawdown.drawdownLevel = "-1"_s;
    app::Document ru = app::build_example("homogeneous"_s);
    ru.soils.mut(0).gamma = "19.62"_s;
    ru.soils.mut(0).gammaSat = "19.62"_s;
    ru.soils.mut(0).ru = "0.5"_s;
    ru.water = app::WaterMode::ru;

    const app::Results a = analysed(drawdown);
    const app::Results b = analysed(ru);
    EXPECT_TRUE(a.built.drawdown);
    EXPECT_NEAR(a.stability.fos, b.stability.fos, 0.01);
    EXPECT_NEAR(a.lem.bishop, b.lem.bishop, 0.005);
}

}  // namespace
