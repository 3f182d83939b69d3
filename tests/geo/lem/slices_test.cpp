#include "geo/lem/slices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "tests/geo/block_mesh.h"
#include "tests/geo/lem/lem_models.h"

namespace {

using geo::BuiltModel;
using geo::PoreResult;
using geo::Slice;
using geo::WaterMode;
using geo::lem_testing::block_model;
using geo::testing_meshes::block_mesh;
using quorin::Array;

struct Ground {
    BuiltModel model = block_model();
    geo::Mesh mesh;
    PoreResult pore;
};

std::optional<Array<Slice>> slices_of(const Ground& run, double xc, double yc, double r, double xa,
                                      double xb, int64_t count, double minDepth = 0)
{
    Array<double> forces;
    const geo::SliceGrids grids = geo::build_slice_grids(run.mesh, run.pore);
    return geo::make_slices(run.model, run.mesh, run.pore, grids, geo::LemCircle{xc, yc, r, xa, xb},
                            count, minDepth, forces);
}

// A level water table at `level` across the block, as the pore pressures pass it on.
void table_at(Ground& g, double level)
{
    g.model.water = WaterMode::table;
    g.model.table = {-10, level, 20, level};
    g.pore.table = g.model.table;
}

// A head of `h` at every node of the block [x0, x1] × [0, 10].
void heads_on(geo::Mesh& mesh, Array<double>& head, double x0, double x1, double h)
{
    mesh = block_mesh(x0, 0, x1 - x0, 10, 6, 4);
    head = {};
    for (int64_t i = 0; i < geo::node_count(mesh); ++i)
        head.push(h);
}

// One slice 1 m wide on the centre line x = 5 of the block (ground top 10), its
// base at y = 5 on a circle centred 3 m to its left: γ 18, γsat 20, γw 10.
TEST(MakeSlices, ForcesOnOneSlice)
{
    const double r = std::sqrt(234.0);  // the circle about (2, 20) through (5, 5)
    struct Case {
        const char* what;
        std::function<void(Ground&)> set_up;
        double weight, u, fx, down, moment;
    };
    const Case cases[] = {
        {"dry", [](Ground&) {}, 90, 0, 0, 90, 270},
        {"earthquake: kh at mid-height, kv on the weight",
         [](Ground& s) {
             s.model.kh = 0.1;
             s.model.kv = 0.2;
         },
         90, 0, 9, 108, 324 - 112.5},
        {"water table at 7: submerged below it", [](Ground& s) { table_at(s, 7); }, 94, 20, 0, 94,
         282},
        {"water standing 2 m on the ground", [](Ground& s) { table_at(s, 12); }, 100, 70, 0, 120,
         360},
        {"ru 0.5 of the overburden",
         [](Ground& s) {
             s.model.water = WaterMode::ru;
             s.model.soils.mut(0).ru = 0.5;
         },
         90, 45, 0, 90, 270},
        {"surcharge at its value on the centre line",
         [](Ground& s) {
             s.model.surcharges = {geo::ModelSurcharge{0, 10, 10, 30}};
         },
         90, 0, 0, 110, 330},
        {"line load at the surface",
         [](Ground& s) {
             s.model.lineLoads = {geo::ModelLineLoad{5.2, 30, 4}};
         },
         90, 0, 4, 120, 270 + 3.2 * 30 - 10 * 4},
        {"drawdown to 6, soil that drains",
         [](Ground& s) {
             table_at(s, 12);
             s.model.drawdown = true;
             s.model.drawdownLevel = 6;
             s.model.soils.mut(0).drains = true;
         },
         100, 10, 0, 100, 300},
        {"drawdown to 6, undrained soil with B-bar 1",
         [](Ground& s) {
             table_at(s, 12);
             s.model.drawdown = true;
             s.model.drawdownLevel = 6;
             s.model.soils.mut(0).bbar = 1;
         },
         100, 50, 0, 100, 300},
        {"seepage heads on the mesh",
         [](Ground& s) {
             s.model.water = WaterMode::seepage;
             heads_on(s.mesh, s.pore.head, -10, 20, 8);
             s.pore.table = {-10, 8, 20, 8};
         },
         96, 30, 0, 96, 288},
        {"seepage outside the mesh: the water line",
         [](Ground& s) {
             s.model.water = WaterMode::seepage;
             heads_on(s.mesh, s.pore.head, 10, 20, 8);
             s.pore.table = {-10, 7, 20, 7};
         },
         94, 20, 0, 94, 282},
        {"seepage heads on the cut mesh",
         [](Ground& s) {
             s.model.water = WaterMode::seepage;
             heads_on(s.mesh, s.pore.head, 10, 20, 8);
             heads_on(s.pore.cut, s.pore.head, -10, 20, 9);
             s.pore.table = {-10, 9, 20, 9};
         },
         98, 40, 0, 98, 294},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Ground run;
        t.set_up(run);
        const auto slices = slices_of(run, 2, 20, r, 4.5, 5.5, 1);
        ASSERT_TRUE(slices.has_value());
        ASSERT_EQ(slices->size(), 1);
        const Slice& s = slices->at(0);
        EXPECT_DOUBLE_EQ(s.x, 5);
        EXPECT_DOUBLE_EQ(s.width, 1);
        EXPECT_DOUBLE_EQ(s.top, 10);
        EXPECT_NEAR(s.base, 5, 1e-12);
        EXPECT_DOUBLE_EQ(s.c, 5);
        EXPECT_NEAR(s.tanPhi, std::tan(std::numbers::pi / 6), 1e-15);
        EXPECT_NEAR(s.weight, t.weight, 1e-9);
        EXPECT_NEAR(s.u, t.u, 1e-9);
        EXPECT_NEAR(s.fx, t.fx, 1e-9);
        EXPECT_NEAR(s.down, t.down, 1e-9);
        EXPECT_NEAR(s.moment, t.moment, 1e-9);
        EXPECT_EQ(s.normal, 0);
    }
}

// Which arcs can be sliced. The layered ground has a gap between y = 4 and 6.
TEST(MakeSlices, ArcsThatCannotBeSliced)
{
    BuiltModel layered = block_model();
    layered.regions = {geo::lem_testing::rectangle(0, 6, 10, 10),
                       geo::lem_testing::rectangle(0, 0, 10, 4)};
    struct Case {
        const char* what;
        BuiltModel model;
        double xc, yc, r, xa, xb;
        int64_t count;
        double minDepth;
        bool ok;
    };
    const Case cases[] = {
        {"the sound arc", block_model(), 5, 20, 15, 1, 9, 4, 0, true},
        {"ends reversed", block_model(), 5, 20, 15, 9, 1, 4, 0, false},
        {"no slices asked for", block_model(), 5, 20, 15, 1, 9, 0, 0, false},
        {"a slice centre at the circle's side", block_model(), 5, 12, 3, 1, 9, 4, 0, false},
        {"no ground under one slice", block_model(0, 0, 10, 10), 5, 20, 18, -2, 4, 3, 0, false},
        {"below the ground's lowest point", block_model(0, 0, 10, 10), 5, 12, 13, 1, 9, 4, 0,
         false},
        {"more than 0.02·r above the ground", block_model(), 5, 20, 9.5, 4, 6, 2, 0, false},
        {"a base in the gap between regions", layered, 5, 20, 15, 4, 6, 2, 0, false},
        {"deeper than minDepth", block_model(), 5, 20, 15, 1, 9, 4, 4.9, true},
        {"shallower than minDepth", block_model(), 5, 20, 15, 1, 9, 4, 5.1, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Ground run;
        run.model = t.model;
        EXPECT_EQ(slices_of(run, t.xc, t.yc, t.r, t.xa, t.xb, t.count, t.minDepth).has_value(),
                  t.ok);
    }
}

// An arc whose middle lies just above the ground (within 0.02·r) is sliced there
// with its base on the surface and no weight.
TEST(MakeSlices, ArcSkimmingAboveTheGround)
{
    Ground run;
    const auto slices = slices_of(run, 5, 20, 9.9, 4, 6, 2);
    ASSERT_TRUE(slices.has_value());
    for (const Slice& s : *slices) {
        EXPECT_EQ(s.base, s.top);
        EXPECT_EQ(s.weight, 0);
        EXPECT_EQ(s.down, 0);
    }
}

// A line load belongs to the slice whose left edge it lies on, not to the one
// whose right edge it lies on; a surcharge over no width weighs nothing.
TEST(MakeSlices, LoadsOnSliceEdges)
{
    Ground run;
    run.model.lineLoads = {geo::ModelLineLoad{1, 10, 0}, geo::ModelLineLoad{3, 20, 0},
                           geo::ModelLineLoad{4, 40, 0}};
    run.model.surcharges = {geo::ModelSurcharge{2, 2, 50, 50}};
    const auto slices = slices_of(run, 2, 20, 20, 0, 4, 4);
    ASSERT_TRUE(slices.has_value());
    const double added[] = {0, 10, 0, 20};
    for (int64_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(slices->at(i).down - slices->at(i).weight, added[i], 1e-9);
    }
}

// Water standing on a surface that falls 1 in 2 toward +x presses normal to it:
// down by its weight and toward −x by half of that. The push's moment is the
// pressure's integrated up the slice's top, γw·∫(W − y)(y − yc) dy, which is 1/12
// of γw·(½)³ above the push taken at the top's middle height. The pressure at
// the top's centre also pushes on the slice's sides, which rise by the base's
// tangent over the width less the top's fall: the ordinary method's `sideWater`.
TEST(MakeSlices, WaterStandingOnASlope)
{
    Ground run;
    run.model.regions = {};
    geo::RegionPolygon p;
    p.pts = {0, 0, 4, 0, 4, 8, 0, 10};
    run.model.regions = {p};
    run.model.water = WaterMode::table;
    run.model.table = {0, 12, 4, 12};
    run.pore.table = run.model.table;
    const double xc = 2, yc = 20;
    const auto slices = slices_of(run, xc, yc, 16, 0, 4, 4);
    ASSERT_TRUE(slices.has_value());
    struct Expected {
        double water, fx, moment;  // the water's weight, push and moment
    };
    const Expected expected[] = {
        {22.5, -11.25, 81.5625 + 10.0 / 96},
        {27.5, -13.75, 134.0625 + 10.0 / 96},
        {32.5, -16.25, 199.0625 + 10.0 / 96},
        {37.5, -18.75, 276.5625 + 10.0 / 96},
    };
    for (int64_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Slice& s = slices->at(i);
        EXPECT_NEAR(s.weight, 20 * (s.top - s.base), 1e-9);  // submerged throughout
        EXPECT_NEAR(s.down - s.weight, expected[i].water, 1e-9);
        EXPECT_NEAR(s.fx, expected[i].fx, 1e-9);
        EXPECT_NEAR(s.moment - s.weight * (s.x - xc), expected[i].moment, 1e-9);
        const double dx = s.x - xc;
        const double base_rise = dx / std::sqrt(16 * 16 - dx * dx);  // over the 1 m width
        EXPECT_NEAR(s.sideWater, expected[i].water * (base_rise + 0.5), 1e-9);  // top falls 0.5
    }
}

// Ground carried on beyond the right end of the block (x = 20) lies outside the
// mesh and the water drawn: with the slice grids' water bounded at the block's
// ends, a slice beyond it has the pore pressure at its base's height on the
// block's end line, whatever the water would do further on. Unbounded, the table
// that falls beyond the end, or the seepage's free surface where no element holds
// the point, give other pressures.
TEST(MakeSlices, WaterBeyondTheBoundsIsThatOnTheirLine)
{
    struct Case {
        const char* what;
        WaterMode water;
        double at_end;  // the water's level on the end's line, m
    };
    const Case cases[] = {
        {"a table falling from 8 m to 5 m at the end, 2 m beyond", WaterMode::table, 5},
        {"heads of 12 m on the block's mesh, a free surface at 3 m", WaterMode::seepage, 12},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Ground run;
        run.model.regions.push(geo::lem_testing::rectangle(20, 0, 40, 10));
        run.model.water = t.water;
        if (t.water == WaterMode::table) {
            run.model.table = {-10, 8, 20, 5, 40, 2};
            run.pore.table = run.model.table;
        } else {
            heads_on(run.mesh, run.pore.head, -10, 20, 12);
            run.pore.table = {-10, 3, 40, 3};
        }
        geo::SliceGrids grids = geo::build_slice_grids(run.mesh, run.pore);
        const geo::LemCircle c{25, 22, 21.5, 10, 40};
        Array<double> forces;
        const std::optional<Array<Slice>> free =
            geo::make_slices(run.model, run.mesh, run.pore, grids, c, 6, 0, forces);
        grids.water_xmin = -10;
        grids.water_xmax = 20;
        const std::optional<Array<Slice>> bounded =
            geo::make_slices(run.model, run.mesh, run.pore, grids, c, 6, 0, forces);
        ASSERT_TRUE(free.has_value());
        ASSERT_TRUE(bounded.has_value());
        for (int64_t i = 0; i < 6; ++i) {
            const Slice& s = bounded->at(i);
            SCOPED_TRACE(s.x);
            if (s.x < 20) {
                EXPECT_EQ(s.u, free->at(i).u) << "within the bounds, as unbounded";
                continue;
            }
            EXPECT_NEAR(s.u, std::max(t.at_end - s.base, 0.0) * 10, 1e-9);
            EXPECT_NE(s.u, free->at(i).u);
        }
    }
}

// A horizontal bar at y = 8 from x = -4 to 14 crosses the circle about (5, 12) of
// radius 6 at x = 5 ∓ √20, entering 4.53 m and leaving 13.47 m from its head
// (length 18). The slices are 1 m wide from x = -0.5; the crossings fall in
// slices 1 and 9. Each row gives the pull toward the head where the bar enters
// and toward its far end where it leaves, and the force recorded for the bar.
TEST(MakeSlices, ReinforcementCrossingTheArc)
{
    const double enter = 5 - std::sqrt(20.0), leave = 5 + std::sqrt(20.0);
    const double s_in = enter + 4, s_out = leave + 4;
    const double nan = std::nan("");
    const auto bar = [](double capacity, double bond, double free, bool plate) {
        return geo::ModelBar{-4, 8, 14, 8, capacity, bond, 0, free, plate};
    };
    struct Case {
        const char* what;
        geo::ModelBar bar;
        double recorded_before;
        double pull_in, pull_out, recorded;
    };
    const Case cases[] = {
        {"plate: the length beyond each crossing holds", bar(1000, 10, 0, true), 0,
         (18 - s_in) * 10, (18 - s_out) * 10, (18 - s_in) * 10},
        {"no plate: the length before the crossing must hold too", bar(1000, 10, 0, false), 0,
         s_in * 10, (18 - s_out) * 10, s_in * 10},
        {"capacity", bar(50, 10, 0, true), 0, 50, (18 - s_out) * 10, 50},
        {"free length past both crossings", bar(1000, 10, 15, true), 0, 30, 30, 30},
        {"NaN capacity: no limit", bar(nan, 10, 0, true), 0, (18 - s_in) * 10, (18 - s_out) * 10,
         (18 - s_in) * 10},
        {"a NaN record takes the force", bar(1000, 10, 0, true), nan, (18 - s_in) * 10,
         (18 - s_out) * 10, (18 - s_in) * 10},
        {"a larger force recorded already stays", bar(1000, 10, 0, true), 500, (18 - s_in) * 10,
         (18 - s_out) * 10, 500},
        {"no length", geo::ModelBar{3, 8, 3, 8, 1000, 10, 0, 0, true}, 0, 0, 0, 0},
    };
    Ground plain;
    plain.model = block_model(-5, 0, 15, 10);
    const auto without = slices_of(plain, 5, 12, 6, -0.5, 10.5, 11);
    ASSERT_TRUE(without.has_value());
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Ground run = plain;
        // A bar of no length first, so that the bar of the row is number 1.
        run.model.bars = {geo::ModelBar{0, 9, 0, 9, 1, 1, 0, 0, true}, t.bar};
        Array<double> recorded = {0, t.recorded_before};
        const auto slices = geo::make_slices(run.model, run.mesh, run.pore,
                                             geo::build_slice_grids(run.mesh, run.pore),
                                             geo::LemCircle{5, 12, 6, -0.5, 10.5}, 11, 0, recorded);
        ASSERT_TRUE(slices.has_value());
        for (int64_t i = 0; i < 11; ++i) {
            SCOPED_TRACE(i);
            const double pull = i == 1 ? -t.pull_in : i == 9 ? t.pull_out : 0;
            EXPECT_NEAR(slices->at(i).fx - without->at(i).fx, pull, 1e-9);
            EXPECT_EQ(slices->at(i).down, without->at(i).down);
            // A rightward pull 4 m below the centre turns counter-clockwise.
            EXPECT_NEAR(slices->at(i).moment - without->at(i).moment, -4 * pull, 1e-9);
        }
        EXPECT_EQ(recorded.at(0), 0);
        EXPECT_NEAR(recorded.at(1), t.recorded, 1e-9);
    }
}

// Vertical bars: one ending exactly at an end of the arc counts nowhere; one
// through the middle pulls its slice down where it leaves the circle. A list too
// short for a bar records nothing for it, and an arc that fails records nothing.
TEST(MakeSlices, ReinforcementAtTheEndsAndRecording)
{
    Ground run;
    run.model = block_model(-5, 0, 15, 10);
    run.model.bars = {geo::ModelBar{-0.5, 10, -0.5, 0, 1000, 10, 0, 0, true},
                      geo::ModelBar{10.5, 10, 10.5, 0, 1000, 10, 0, 0, true},
                      geo::ModelBar{5, 10, 5, 0, 1000, 10, 0, 0, true}};
    const geo::SliceGrids grids = geo::build_slice_grids(run.mesh, run.pore);
    Array<double> none;
    Ground plain;
    plain.model = block_model(-5, 0, 15, 10);
    const auto without = slices_of(plain, 5, 12, 6, -0.5, 10.5, 11);
    const auto slices = geo::make_slices(run.model, run.mesh, run.pore, grids,
                                         geo::LemCircle{5, 12, 6, -0.5, 10.5}, 11, 0, none);
    ASSERT_TRUE(slices.has_value() && without.has_value());
    EXPECT_TRUE(none.empty());
    for (int64_t i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        // The middle bar leaves the circle at y = 6, 4 m from its head: 6 m hold.
        EXPECT_NEAR(slices->at(i).down - without->at(i).down, i == 5 ? 60 : 0, 1e-9);
        EXPECT_EQ(slices->at(i).fx, without->at(i).fx);
    }
    Array<double> short_list = {0, 0};
    geo::make_slices(run.model, run.mesh, run.pore, grids, geo::LemCircle{5, 12, 6, -0.5, 10.5}, 11,
                     0, short_list);
    EXPECT_EQ(short_list, (Array<double>{0, 0}));
    Array<double> untouched = {0, 0, 0};
    EXPECT_FALSE(geo::make_slices(run.model, run.mesh, run.pore, grids,
                                  geo::LemCircle{5, 12, 6, -0.5, 10.5}, 11, 100, untouched)
                     .has_value());
    EXPECT_EQ(untouched, (Array<double>{0, 0, 0}));
}

TEST(SlidingDirection, SideOfTheCentreThatWeighsMore)
{
    const auto slice = [](double x, double weight) {
        Slice s;
        s.x = x;
        s.weight = weight;
        return s;
    };
    struct Case {
        const char* what;
        Array<Slice> slices;
        double d;
    };
    const Case cases[] = {
        {"heavier right of the centre", {slice(4, 10), slice(7, 10)}, 1},
        {"heavier left of the centre", {slice(3, 10), slice(6, 10)}, -1},
        {"balanced", {slice(4, 10), slice(6, 10)}, 1},
        {"no slices", {}, 1},
        {"NaN weight", {slice(4, std::nan(""))}, 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(geo::sliding_direction(t.slices, 5), t.d);
    }
}

}  // namespace
