// The pore pressures over a mesh in every water mode, and the rapid drawdown,
// on small blocks whose pressures can be worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "geo/element/sampling_points.h"
#include "geo/model/progress.h"
#include "geo/seepage/pore_pressures.h"
#include "tests/geo/block_mesh.h"

namespace geo {
namespace {

using quorin::Array;
using testing_meshes::block_mesh;

constexpr double gamma_w = 9.81;

ModelSoil soil(double gamma, double ru = 0, bool drains = false, double bbar = 1)
{
    ModelSoil s;
    s.gamma = gamma;
    s.gammaSat = gamma;
    s.kx = 1e-5;
    s.ky = 1e-5;
    s.ru = ru;
    s.drains = drains;
    s.bbar = bbar;
    return s;
}

// A rectangular block of ground, its outline the one region, and its mesh.
struct Block {
    BuiltModel model;
    Mesh mesh;
    SamplingPoints points;
};

Block block(double x0, double y0, double width, double height, int64_t cols, int64_t rows,
            WaterMode water, ModelSoil s = soil(20))
{
    Block b;
    b.model.soils = {s};
    b.model.regions = {RegionPolygon{
        Array<double>{x0, y0, x0 + width, y0, x0 + width, y0 + height, x0, y0 + height}, 0, 0}};
    b.model.water = water;
    b.model.gammaW = gamma_w;
    b.mesh = block_mesh(x0, y0, width, height, cols, rows);
    b.points = sampling_points(b.mesh);
    return b;
}

PoreOutcome run(const Block& b)
{
    return pore_pressures(b.model, b.mesh, b.points);
}

double hydrostatic(double level, double y)
{
    return std::max(gamma_w * (level - y), 0.0);
}

// Every list of a record that stopped at a problem is empty.
void expect_all_lists_empty(const PoreResult& r)
{
    EXPECT_TRUE(r.node.empty());
    EXPECT_TRUE(r.gp.empty());
    EXPECT_TRUE(r.head.empty());
    EXPECT_TRUE(r.table.empty());
    EXPECT_TRUE(r.outside.empty());
    EXPECT_TRUE(r.sat.empty());
    EXPECT_TRUE(r.headAfter.empty());
    EXPECT_TRUE(r.pond.empty());
}

TEST(PorePressures, NoWaterIsDryEverywhere)
{
    Block b = block(0, 0, 10, 5, 2, 1, WaterMode::none);
    b.model.drawdown = true;  // no water: nothing to draw down
    const PoreOutcome out = run(b);
    const PoreResult& r = out.pore;
    EXPECT_TRUE(r.problem.empty());
    EXPECT_EQ(r.node, Array<double>::filled(node_count(b.mesh), 0.0));
    ASSERT_EQ(r.gp.size(), b.points.x.size());
    ASSERT_EQ(r.sat.size(), b.points.x.size());
    for (int64_t i = 0; i < r.gp.size(); ++i) {
        EXPECT_EQ(r.gp.at(i), 0.0);
        EXPECT_FALSE(r.sat.at(i));
    }
    EXPECT_EQ(r.outside, r.node);
    EXPECT_TRUE(r.table.empty());
    EXPECT_TRUE(r.headAfter.empty());
    EXPECT_TRUE(r.pond.empty());
    EXPECT_TRUE(out.drawdown_warning.empty());
}

// Only below the table: 9.81 × (10 − y) at a node, nothing above it, and the
// sampling points above it are not saturated.
TEST(PorePressures, WaterTable)
{
    Block b = block(0, 4, 10, 8, 2, 2, WaterMode::table);  // nodes at y = 4, 6, 8, 10, 12
    b.model.table = {0, 10, 10, 10};
    const PoreOutcome out = run(b);
    const PoreResult& r = out.pore;
    ASSERT_TRUE(r.problem.empty());
    ASSERT_EQ(r.node.size(), node_count(b.mesh));
    for (int64_t i = 0; i < r.node.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(r.node.at(i), hydrostatic(10, b.mesh.y.at(i)), 1e-12);
        if (b.mesh.y.at(i) == 4) {
            EXPECT_NEAR(r.node.at(i), 58.86, 1e-12);
        }
        if (b.mesh.y.at(i) == 12) {
            EXPECT_EQ(r.node.at(i), 0.0);
        }
    }
    ASSERT_EQ(r.gp.size(), b.points.x.size());
    for (int64_t i = 0; i < r.gp.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(r.gp.at(i), hydrostatic(10, b.points.y.at(i)), 1e-12);
        EXPECT_EQ(r.sat.at(i), b.points.y.at(i) < 10);
    }
    EXPECT_EQ(r.table, b.model.table);
    EXPECT_EQ(r.outside, r.node);
    EXPECT_TRUE(r.head.empty());
    EXPECT_TRUE(r.headAfter.empty());
    EXPECT_TRUE(r.pond.empty());
}

TEST(PorePressures, WaterTableOfOnePointIsAProblem)
{
    for (const bool drawdown : {false, true}) {
        SCOPED_TRACE(drawdown);
        Block b = block(0, 0, 10, 5, 2, 1, WaterMode::table);
        b.model.table = {0, 10};
        b.model.drawdown = drawdown;
        const PoreOutcome out = run(b);
        EXPECT_EQ(out.pore.problem, "The water table needs at least two points."_s);
        expect_all_lists_empty(out.pore);
        EXPECT_TRUE(out.drawdown_warning.empty());
    }
}

// ru × overburden inside, 0 on every node of the outer boundary; a node on the
// border of two soils takes the ru of the first element that holds it.
TEST(PorePressures, RuTimesOverburden)
{
    Block b = block(0, 0, 20, 10, 4, 2, WaterMode::ru, soil(20, 0.3));
    b.model.soils.push(soil(20, 0.1));
    // Columns 2 and 3 (x from 10 to 20) are of the second soil.
    for (int64_t e = 8; e < 16; ++e)
        b.mesh.soil.set(e, 1);
    b.model.drawdown = true;  // no drawdown in ru mode
    const PoreOutcome out = run(b);
    const PoreResult& r = out.pore;
    ASSERT_TRUE(r.problem.empty());
    struct Case {
        const char* what;
        double x, y, u;
    };
    const Case cases[] = {
        {"5 m below the top", 5, 5, 30},
        {"on the border of the soils: the first element's ru", 10, 5, 30},
        {"in the second soil", 12.5, 5, 10},
        {"on the ground top", 5, 10, 0},
        {"on the base", 5, 0, 0},
        {"on the left side", 0, 5, 0},
        {"on the right side", 20, 2.5, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        int64_t node = -1;
        for (int64_t i = 0; i < node_count(b.mesh); ++i) {
            if (b.mesh.x.at(i) == t.x && b.mesh.y.at(i) == t.y)
                node = i;
        }
        ASSERT_GE(node, 0);
        EXPECT_NEAR(r.node.at(node), t.u, 1e-7);  // a node's overburden is taken 1e-9 m lower
    }
    ASSERT_EQ(r.gp.size(), b.points.x.size());
    for (int64_t i = 0; i < r.gp.size(); ++i) {
        SCOPED_TRACE(i);
        const double ru = b.mesh.soil.at(i / 3) == 0 ? 0.3 : 0.1;
        EXPECT_NEAR(r.gp.at(i), ru * 20 * (10 - b.points.y.at(i)), 1e-9);
        EXPECT_FALSE(r.sat.at(i));
    }
    EXPECT_EQ(r.outside, r.node);
    EXPECT_TRUE(r.pond.empty());
}

// A level block under a water table at 10 that stands 2 m over its top at 8.
// The drawdown lowers it to `level`.
Block drawn_down_table(double level, ModelSoil s)
{
    Block b = block(0, 0, 10, 8, 2, 2, WaterMode::table, s);  // nodes at y = 0, 2, 4, 6, 8
    b.model.table = {0, 10, 10, 10};
    b.model.drawdown = true;
    b.model.drawdownLevel = level;
    return b;
}

// The nodes of the right side, at x = 10, lie outside the ground's vertical
// section (a region's right edge is not in it), so an undrained soil keeps its
// pressure there.
TEST(PorePressures, DrawdownOfATable)
{
    struct Case {
        const char* what;
        ModelSoil soil;
        double level;
        double (*u)(double y);  // pressure at elevation y
        bool keeps_right_side;
    };
    const Case cases[] = {
        {"a draining soil follows the lowered table", soil(20, 0, true), 6,
         [](double y) { return hydrostatic(6, y); }, false},
        {"an undrained soil loses the 2 m of water above it", soil(20, 0, false, 1), 6,
         [](double y) { return std::max(hydrostatic(10, y) - 2 * gamma_w, 0.0); }, true},
        {"an undrained soil with B 0.5 loses half of it", soil(20, 0, false, 0.5), 6,
         [](double y) { return hydrostatic(10, y) - gamma_w; }, true},
        {"a partial drawdown takes off 1 m", soil(20, 0, false, 1), 9,
         [](double y) { return hydrostatic(10, y) - gamma_w; }, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Block b = drawn_down_table(t.level, t.soil);
        const PoreOutcome out = run(b);
        const PoreResult& r = out.pore;
        ASSERT_TRUE(r.problem.empty());
        for (int64_t i = 0; i < node_count(b.mesh); ++i) {
            SCOPED_TRACE(i);
            const double y = b.mesh.y.at(i);
            const bool kept = t.keeps_right_side && b.mesh.x.at(i) == 10;
            EXPECT_NEAR(r.node.at(i), kept ? hydrostatic(10, y) : t.u(y), 1e-9);
        }
        for (int64_t i = 0; i < r.gp.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(r.gp.at(i), t.u(b.points.y.at(i)), 1e-9);
            EXPECT_TRUE(r.sat.at(i)) << "saturation is that before the drawdown";
        }
        EXPECT_TRUE(r.headAfter.empty());
        EXPECT_TRUE(out.drawdown_warning.empty());
    }
}

// The water left standing on the ground after the drawdown presses on the
// outer boundary and shows as a pond; water lowered below the ground does
// neither.
TEST(PorePressures, WaterStandingAfterATableDrawdown)
{
    {
        SCOPED_TRACE("lowered below the ground top");
        const Block b = drawn_down_table(6, soil(20));
        const PoreOutcome out = run(b);
        EXPECT_EQ(out.pore.outside, Array<double>::filled(node_count(b.mesh), 0.0));
        EXPECT_TRUE(out.pore.pond.empty());
    }
    SCOPED_TRACE("1 m of water left on the ground");
    const Block b = drawn_down_table(9, soil(20));
    const PoreResult r = run(b).pore;
    for (int64_t e = 0; e < b.mesh.edges.size(); ++e) {
        const int64_t j = b.mesh.edges.at(e);
        SCOPED_TRACE(j);
        // The right side lies outside the ground's vertical section.
        const double expected = b.mesh.x.at(j) == 10 ? 0.0 : hydrostatic(9, b.mesh.y.at(j));
        EXPECT_NEAR(r.outside.at(j), expected, 1e-12);
    }
    EXPECT_EQ(r.outside.at(testing_meshes::block_node(2, 2, 2)), 0.0) << "an inner node";
    ASSERT_EQ(r.pond.size(), 1);
    const Array<double>& pond = r.pond.at(0);
    ASSERT_EQ(pond.size(), 2 * 241);
    EXPECT_NEAR(pond.at(0), 0.01, 1e-12);
    EXPECT_NEAR(pond.at(2 * 240), 9.99, 1e-12);
    for (int64_t k = 1; k < pond.size(); k += 2)
        EXPECT_EQ(pond.at(k), 9.0);
}

// Ponds over a ground surface of a valley or a ridge, with the table lowered
// to 7 m. The mesh only carries the loops here: ponds depend on the regions.
TEST(PorePressures, PondsFollowTheGroundSurface)
{
    struct Case {
        const char* what;
        Array<double> outline;
        int64_t ponds;
        double first_x, last_x;  // of the first and last pond, within one step
    };
    const Case cases[] = {
        {"a valley between two ridges",
         {0, 0, 40, 0, 40, 10, 30, 10, 20, 4, 10, 10, 0, 10},
         1,
         15,
         25},
        {"water on both sides of a ridge", {0, 0, 40, 0, 40, 4, 20, 10, 0, 4}, 2, 0, 40},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Block b = block(0, 0, 40, 10, 4, 2, WaterMode::table);
        b.model.regions = {RegionPolygon{t.outline, 0, 0}};
        b.model.table = {0, 12, 40, 12};
        b.model.drawdown = true;
        b.model.drawdownLevel = 7;
        const PoreResult r = run(b).pore;
        ASSERT_EQ(r.pond.size(), t.ponds);
        const double step = 0.998 * 40 / 240;
        EXPECT_NEAR(r.pond.at(0).at(0), t.first_x, step);
        const Array<double>& last = r.pond.back();
        EXPECT_NEAR(last.at(last.size() - 2), t.last_x, step);
        for (const Array<double>& p : r.pond) {
            for (int64_t k = 1; k < p.size(); k += 2)
                EXPECT_EQ(p.at(k), 7.0);
        }
    }
}

// A block 4 m high under a level at 6 (2 m of water on it) from x = 0 to 10;
// the drawdown takes the level to `after`.
Block drawn_down_seepage(double after, ModelSoil s, double x1 = 0, double x2 = 10)
{
    Block b = block(0, 0, 10, 4, 2, 2, WaterMode::seepage, s);
    b.model.heads = {ModelWaterLevel{6, x1, x2, after}};
    b.model.drawdown = true;
    return b;
}

// Still water before and after: the head is the level everywhere. As with a
// table, undrained nodes on the right side keep their pressure.
TEST(PorePressures, DrawdownOfSeepage)
{
    struct Case {
        const char* what;
        ModelSoil soil;
        bool heads_after;
        double (*u)(double y);
        bool keeps_right_side;
    };
    const Case cases[] = {
        {"an undrained soil loses the 1 m of water taken off", soil(20, 0, false, 1), false,
         [](double y) { return hydrostatic(6, y) - gamma_w; }, true},
        {"an undrained soil with B 0 keeps its pressure", soil(20, 0, false, 0), false,
         [](double y) { return hydrostatic(6, y); }, true},
        {"a draining soil follows the seepage after the drawdown", soil(20, 0, true), true,
         [](double y) { return hydrostatic(5, y); }, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Block b = drawn_down_seepage(5, t.soil);
        const PoreOutcome out = run(b);
        const PoreResult& r = out.pore;
        ASSERT_TRUE(r.problem.empty());
        EXPECT_TRUE(out.drawdown_warning.empty());
        ASSERT_EQ(r.headAfter.empty(), !t.heads_after);
        for (int64_t i = 0; i < r.headAfter.size(); ++i)
            EXPECT_NEAR(r.headAfter.at(i), 5, 1e-6);
        for (int64_t i = 0; i < node_count(b.mesh); ++i) {
            SCOPED_TRACE(i);
            const double y = b.mesh.y.at(i);
            const bool kept = t.keeps_right_side && b.mesh.x.at(i) == 10;
            EXPECT_NEAR(r.node.at(i), kept ? hydrostatic(6, y) : t.u(y), 1e-6);
        }
        for (int64_t i = 0; i < r.gp.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(r.gp.at(i), t.u(b.points.y.at(i)), 1e-6);
            EXPECT_TRUE(r.sat.at(i));
        }
        ASSERT_EQ(r.pond.size(), 1);
        for (int64_t k = 1; k < r.pond.at(0).size(); k += 2)
            EXPECT_EQ(r.pond.at(0).at(k), 5.0);
    }
}

// A level emptied to below the ground leaves the second seepage with no level
// touching the ground. The draining soil counts as dry after the drawdown, and
// the outcome says so.
TEST(PorePressures, FailedSeepageAfterTheDrawdownIsReported)
{
    const Block b = drawn_down_seepage(3, soil(20, 0, true), 2, 8);
    const PoreOutcome out = run(b);
    const PoreResult& r = out.pore;
    ASSERT_TRUE(r.problem.empty());
    EXPECT_EQ(out.drawdown_warning,
              "The seepage after the drawdown couldn't be solved, so the draining soils count as "
              "dry: check the levels after the drawdown and the permeabilities."_s);
    ASSERT_EQ(r.headAfter.size(), node_count(b.mesh));
    for (int64_t i = 0; i < node_count(b.mesh); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.headAfter.at(i), b.mesh.y.at(i) - 1);
        EXPECT_EQ(r.node.at(i), 0.0);
    }
    for (int64_t i = 0; i < r.gp.size(); ++i)
        EXPECT_EQ(r.gp.at(i), 0.0);
    EXPECT_TRUE(r.pond.empty());

    SCOPED_TRACE("the same with a soil that does not drain: no second seepage");
    const PoreOutcome undrained = run(drawn_down_seepage(3, soil(20), 2, 8));
    EXPECT_TRUE(undrained.drawdown_warning.empty());
    EXPECT_TRUE(undrained.pore.headAfter.empty());
}

// A stop asked during either seepage ends the pore pressures there: in the
// first, before any pressure; in the second, after the drawdown's first
// seepage but before its heads or pressures are taken.
TEST(PorePressures, StopInEitherSeepageEndsThem)
{
    const Block b = drawn_down_seepage(5, soil(20, 0, true));
    int64_t rounds = 0;
    const PoreOutcome whole = pore_pressures(b.model, b.mesh, b.points,
                                             quorin::make_closure<bool(double, const quorin::Str&)>(
                                                 [&rounds](double, const quorin::Str&) {
                                                     ++rounds;
                                                     return false;
                                                 }));
    ASSERT_TRUE(whole.pore.problem.empty());
    ASSERT_FALSE(whole.pore.stopped);
    const int64_t first = whole.pore.iterations;
    ASSERT_GT(rounds, first);  // the second seepage asked too

    for (const int64_t at : {int64_t(1), first + 1}) {
        SCOPED_TRACE(at);
        int64_t calls = 0;
        const PoreOutcome out =
            pore_pressures(b.model, b.mesh, b.points,
                           quorin::make_closure<bool(double, const quorin::Str&)>(
                               [&calls, at](double, const quorin::Str&) { return ++calls >= at; }));
        EXPECT_TRUE(out.pore.stopped);
        EXPECT_EQ(calls, at);
        EXPECT_TRUE(out.pore.problem.empty());
        EXPECT_EQ(out.pore.node.empty(), at == 1);
        EXPECT_TRUE(out.pore.headAfter.empty());
        EXPECT_TRUE(out.pore.pond.empty());
        EXPECT_TRUE(out.drawdown_warning.empty());
    }
}

TEST(PorePressures, SeepageProblemEndsBeforeTheDrawdown)
{
    Block b = drawn_down_seepage(5, soil(20, 0, true));
    b.model.heads = {ModelWaterLevel{6, 20, 30, 5}};  // beyond the ground
    const PoreOutcome out = run(b);
    EXPECT_EQ(out.pore.problem,
              "No water level touches the ground: check the levels and their x ranges."_s);
    EXPECT_TRUE(out.pore.node.empty());
    EXPECT_TRUE(out.pore.sat.empty());
    EXPECT_TRUE(out.pore.headAfter.empty());
    EXPECT_TRUE(out.drawdown_warning.empty());
}

TEST(PorePressuresDeathTest, SamplingPointsOfAnotherMesh)
{
    Block b = block(0, 0, 10, 5, 2, 1, WaterMode::ru, soil(20, 0.3));
    b.points = sampling_points(block_mesh(0, 0, 10, 5, 1, 1));  // two elements, not four
    EXPECT_EXIT(pore_pressures(b.model, b.mesh, b.points), testing::ExitedWithCode(101),
                "error: index 6 is out of range for a list of 6 items\n --> .*"
                "pore_pressures_test.cpp");
}

}  // namespace
}  // namespace geo
