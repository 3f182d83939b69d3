// Steady seepage on small blocks whose answers are known: still water, the
// rectangular dam, watertight walls, and every message.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geo/element/sampling_points.h"
#include "geo/model/progress.h"
#include "geo/seepage/seepage.h"
#include "tests/geo/block_mesh.h"

namespace geo {
namespace {

using quorin::Array;
using testing_meshes::block_mesh;
using testing_meshes::block_node;

constexpr double k_soil = 1e-5;  // m/s

struct Level {
    double head, x1, x2;
};

// A block of one soil, its outline the region, with the given water levels.
struct Block {
    BuiltModel model;
    Mesh mesh;
    SamplingPoints sp;
};

Block block(double width, double height, int64_t cols, int64_t rows,
            std::initializer_list<Level> levels, double kx = k_soil, double ky = k_soil)
{
    Block b;
    ModelSoil soil;
    soil.kx = kx;
    soil.ky = ky;
    b.model.soils = {soil};
    RegionPolygon region;
    region.pts = {0, 0, width, 0, width, height, 0, height};
    b.model.regions = {region};
    b.model.water = WaterMode::seepage;
    b.model.gammaW = 9.81;
    for (const Level& l : levels) {
        ModelWaterLevel h;
        h.head = l.head;
        h.after = l.head;
        h.x1 = l.x1;
        h.x2 = l.x2;
        b.model.heads.push(h);
    }
    b.mesh = block_mesh(0, 0, width, height, cols, rows);
    b.sp = sampling_points(b.mesh);
    return b;
}

PoreResult solve(const Block& b)
{
    return solve_seepage(b.model, b.mesh, b.sp);
}

// A vertical wall at x down the block from its top to `toe`, listed from the top
// down, three nodes per element side as the mesh lists them.
ModelWall add_wall(Block& b, int64_t rows, int64_t column, double x, double top, double toe,
                   int64_t toe_row, bool tight)
{
    ModelWall w;
    w.x1 = x;
    w.y1 = top;
    w.x2 = x;
    w.y2 = toe;
    w.tight = tight;
    b.model.walls.push(w);
    Array<int64_t> nodes;
    for (int64_t j = 2 * rows; j - 2 >= toe_row; j -= 2) {
        nodes.push(block_node(rows, column, j));
        nodes.push(block_node(rows, column, j - 1));
        nodes.push(block_node(rows, column, j - 2));
    }
    b.mesh.wallNodes.push(nodes);
    return w;
}

TEST(Seepage, Messages)
{
    struct Case {
        const char* what;
        Block b;
        const char* problem;
    };
    const Case cases[] = {
        {"no water level", block(10, 5, 2, 2, {}),
         "Seepage needs at least one water level against the ground."},
        {"levels beyond the ground", block(10, 5, 2, 2, {{4, 12, 20}, {4, -8, -0.1}}),
         "No water level touches the ground: check the levels and their x ranges."},
        {"a level below every node in its range", block(10, 5, 2, 2, {{-0.5, -5, 12}}),
         "No water level touches the ground: check the levels and their x ranges."},
        {"no permeability", block(10, 5, 2, 2, {{4, -5, 0}}, 0, 0),
         "The seepage couldn't be solved: check the permeabilities."},
        // Numbered by x, each node of a column 1 cm wide shares an element with
        // nodes about a whole column's height of numbers before it.
        {"a column whose matrix would not fit", block(0.01, 100, 1, 6000, {{120, -1, 1}}),
         "The ground is too tall and narrow for this element size: its seepage would need "
         "3.2 GB of memory. Use larger elements."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PoreResult r = solve(c.b);
        EXPECT_EQ(r.problem.view(), c.problem);
        EXPECT_TRUE(r.warning.empty());
        EXPECT_EQ(r.node.size(), 0);
        EXPECT_EQ(r.gp.size(), 0);
        EXPECT_EQ(r.head.size(), 0);
        EXPECT_EQ(r.table.size(), 0);
        EXPECT_EQ(r.iterations, 0);
        EXPECT_EQ(r.flow, 0.0);
        EXPECT_EQ(r.cut, Mesh{});
    }
}

// The same level on both sides of a block: still water. The head is the level
// everywhere, no face opens, nothing flows, and the third round converges.
TEST(Seepage, EqualLevelsGiveStillWater)
{
    const Block b = block(10, 10, 5, 5, {{6, -5, 0}, {6, 10, 15}});
    const PoreResult r = solve(b);
    ASSERT_TRUE(r.problem.empty());
    EXPECT_TRUE(r.warning.empty());
    EXPECT_EQ(r.iterations, 3);
    EXPECT_NEAR(r.flow, 0.0, 1e-15);
    EXPECT_EQ(r.cut, Mesh{});
    ASSERT_EQ(r.head.size(), b.mesh.x.size());
    ASSERT_EQ(r.node.size(), b.mesh.x.size());
    for (int64_t i = 0; i < r.head.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(r.head.at(i), 6.0, 1e-9);
        EXPECT_NEAR(r.node.at(i), std::max(9.81 * (6 - b.mesh.y.at(i)), 0.0), 1e-8);
    }
    ASSERT_EQ(r.gp.size(), 3 * 50);
    for (int64_t p = 0; p < r.gp.size(); ++p)
        EXPECT_NEAR(r.gp.at(p), std::max(9.81 * (6 - b.sp.y.at(p)), 0.0), 1e-8);
    // The free surface is the level across the block.
    ASSERT_EQ(r.table.size(), 2 * 121);
    EXPECT_NEAR(r.table.at(0), 0.001 * 10 / 120, 1e-15);
    EXPECT_NEAR(r.table.at(240), 10 - 0.001 * 10 / 120, 1e-12);
    for (int64_t j = 0; j < 121; ++j)
        EXPECT_NEAR(r.table.at(2 * j + 1), 6.0, 1e-5);
}

// Where the x ranges of two levels meet, a node takes the head it finds through
// the later of its outer edges, each edge seeing only the level on its side.
TEST(Seepage, NodeWhereTwoLevelsMeetTakesTheLaterEdgesLevel)
{
    // The top runs from right to left, so the edge left of x = 5 comes later.
    const Block left_later = block(10, 5, 4, 2, {{7, 0, 5}, {8, 5, 10}});
    const PoreResult r = solve(left_later);
    ASSERT_TRUE(r.problem.empty());
    const int64_t top_middle = block_node(2, 4, 4);
    ASSERT_EQ(left_later.mesh.x.at(top_middle), 5.0);
    EXPECT_NEAR(r.head.at(top_middle), 7.0, 1e-6);
    EXPECT_NEAR(r.head.at(block_node(2, 3, 4)), 7.0, 1e-6);
    EXPECT_NEAR(r.head.at(block_node(2, 5, 4)), 8.0, 1e-6);
    // Standing water gives the level as the free surface: the higher one where
    // both cover the column.
    EXPECT_NEAR(r.table.at(1), 7.0, 1e-12);
    EXPECT_NEAR(r.table.at(2 * 60 + 1), 8.0, 1e-12);
    EXPECT_NEAR(r.table.at(2 * 120 + 1), 8.0, 1e-12);
}

// A rectangular dam: water at 8 m on the left face, 2 m on the right. The
// discharge of this dam is exactly Dupuit's k (h1² − h2²) / 2L, the free surface
// leaves the left face at the level and meets the right face above the tail
// water, below which the face seeps.
TEST(Seepage, RectangularDam)
{
    const Block b = block(10, 10, 10, 10, {{8, -5, 0}, {2, 10, 15}});
    const PoreResult r = solve(b);
    ASSERT_TRUE(r.problem.empty());
    EXPECT_TRUE(r.warning.empty()) << r.warning.view();
    EXPECT_LT(r.iterations, 120);
    // The ground above the free surface keeps a little permeability, and the
    // flow comes down towards Dupuit's as the mesh is refined (3 % above it here).
    const double dupuit = k_soil * (8 * 8 - 2 * 2) / (2 * 10);
    EXPECT_GT(r.flow, dupuit);
    EXPECT_LT(r.flow, 1.05 * dupuit);

    ASSERT_EQ(r.table.size(), 2 * 121);
    EXPECT_NEAR(r.table.at(1), 8.0, 0.05);
    for (int64_t j = 1; j < 121; ++j)
        EXPECT_LE(r.table.at(2 * j + 1), r.table.at(2 * j - 1) + 1e-6) << "column " << j;
    const double exit = r.table.at(2 * 120 + 1);
    EXPECT_NEAR(exit, 3.0, 0.01);
    // The right face: held at the tail water up to 2 m, seeping (head = height)
    // from there to the exit, dry above it.
    for (int64_t j = 0; j <= 20; ++j) {
        const int64_t i = block_node(10, 20, j);
        const double yi = b.mesh.y.at(i);
        SCOPED_TRACE(yi);
        if (yi <= 2) {
            EXPECT_NEAR(r.head.at(i), 2.0, 1e-6);
        } else if (yi <= 3) {
            EXPECT_NEAR(r.head.at(i), yi, 1e-6);
        } else {
            EXPECT_LT(r.head.at(i), yi - 0.2);
        }
    }
}

// On a mesh this coarse the seeping face keeps switching: every round is used,
// the warning names them, and the last state is still a complete result.
TEST(Seepage, NotSettlingUsesEveryRoundAndWarns)
{
    const Block b = block(10, 10, 3, 3, {{8, -5, 0}, {2, 10, 15}});
    const PoreResult r = solve(b);
    ASSERT_TRUE(r.problem.empty());
    EXPECT_EQ(r.iterations, 120);
    EXPECT_EQ(r.warning.view(), "The seepage didn't settle in 120 rounds; its last state is used.");
    EXPECT_EQ(r.head.size(), b.mesh.x.size());
    EXPECT_EQ(r.gp.size(), 3 * 18);
    EXPECT_EQ(r.table.size(), 2 * 121);
    EXPECT_GT(r.flow, 0.0);
}

// The rounds ask before each one whether to stop: a stop at the k-th question
// ends the seepage before round k, holding the rounds done and nothing else; a
// question that is never answered yes changes no figure, to the bit.
TEST(Seepage, StopEndsTheSeepageBeforeItsNextRound)
{
    const Block b = block(10, 10, 3, 3, {{8, -5, 0}, {2, 10, 15}});  // 120 rounds unstopped
    const PoreResult whole = solve(b);

    int64_t asked = 0;
    std::vector<double> fractions;
    const ProgressFn never = quorin::make_closure<bool(double, const quorin::Str&)>(
        [&](double fraction, const quorin::Str& text) {
            ++asked;
            fractions.push_back(fraction);
            EXPECT_EQ(text.view(), "Seepage");
            return false;
        });
    const PoreResult heard = solve_seepage(b.model, b.mesh, b.sp, never);
    EXPECT_EQ(asked, 120);
    EXPECT_EQ(fractions.front(), 0.0);
    EXPECT_EQ(fractions.back(), 119.0 / 120.0);
    EXPECT_FALSE(heard.stopped);
    EXPECT_EQ(heard.iterations, whole.iterations);
    EXPECT_EQ(heard.warning, whole.warning);
    EXPECT_EQ(heard.head, whole.head);
    EXPECT_EQ(heard.gp, whole.gp);
    EXPECT_EQ(heard.table, whole.table);
    EXPECT_EQ(heard.flow, whole.flow);

    for (const int64_t at : {1, 2, 60}) {
        SCOPED_TRACE(at);
        int64_t calls = 0;
        const ProgressFn stop = quorin::make_closure<bool(double, const quorin::Str&)>(
            [&calls, at](double, const quorin::Str&) { return ++calls >= at; });
        const PoreResult r = solve_seepage(b.model, b.mesh, b.sp, stop);
        EXPECT_TRUE(r.stopped);
        EXPECT_EQ(calls, at);  // nothing is asked, or solved, after the stop
        EXPECT_EQ(r.iterations, at - 1);
        EXPECT_TRUE(r.problem.empty());
        EXPECT_TRUE(r.warning.empty());
        EXPECT_EQ(r.node.size(), 0);
        EXPECT_EQ(r.head.size(), 0);
        EXPECT_EQ(r.table.size(), 0);
    }
}

// A dry block: the one held node is the lower right corner, so every column is
// dry down to its bottom.
TEST(Seepage, DryColumnsGiveTheirBottom)
{
    const Block b = block(10, 5, 4, 2, {{0.01, 10, 15}});
    const PoreResult r = solve(b);
    ASSERT_TRUE(r.problem.empty());
    ASSERT_EQ(r.table.size(), 2 * 121);
    for (int64_t j = 0; j < 121; ++j)
        EXPECT_EQ(r.table.at(2 * j + 1), 0.0);
    EXPECT_NEAR(r.node.at(block_node(2, 8, 0)), 9.81 * 0.01, 1e-9);
    EXPECT_EQ(r.node.at(block_node(2, 8, 1)), 0.0);
}

struct WallCase {
    const char* what;
    bool tight;
    int64_t toe_row;  // lattice row of the toe: 0 is the base
    int64_t copies;   // nodes doubled
};

TEST(Seepage, WatertightWalls)
{
    const WallCase cases[] = {
        {"tight, from the surface to the base", true, 0, 9},
        {"tight, ending inside the ground", true, 4, 4},
        {"not tight", false, 0, 0},
    };
    const Block open = block(10, 10, 4, 4, {{8, -5, 0}, {4, 10, 15}});
    const double open_flow = solve(open).flow;
    ASSERT_GT(open_flow, 0.0);
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.what);
        Block b = open;
        add_wall(b, 4, 4, 5.0, 10.0, 10.0 * double(c.toe_row) / 8, c.toe_row, c.tight);
        const PoreResult r = solve(b);
        ASSERT_TRUE(r.problem.empty());
        EXPECT_TRUE(r.warning.empty());
        const int64_t n = b.mesh.x.size();
        if (c.copies == 0) {
            EXPECT_EQ(r.cut, Mesh{});
            EXPECT_EQ(r.head.size(), n);
            EXPECT_NEAR(r.flow, open_flow, 1e-12 * open_flow);
            continue;
        }
        ASSERT_EQ(r.cut.x.size(), n + c.copies);
        EXPECT_EQ(r.cut.soil, b.mesh.soil);
        EXPECT_EQ(r.cut.wallNodes.size(), 0);
        ASSERT_EQ(r.head.size(), n + c.copies);
        EXPECT_EQ(r.node.size(), n);
        // The copies, in node order, go to the elements left of the wall (its
        // right, looking down it); the right side keeps the nodes themselves.
        for (int64_t k = 0; k < c.copies; ++k) {
            const int64_t node = block_node(4, 4, 8 - c.copies + 1 + k);
            SCOPED_TRACE(node);
            EXPECT_EQ(r.cut.x.at(n + k), 5.0);
            EXPECT_EQ(r.cut.y.at(n + k), b.mesh.y.at(node));
            EXPECT_GT(r.head.at(n + k), r.head.at(node) + 0.5);
        }
        if (c.toe_row == 0) {
            // Nothing passes a wall down to the impermeable base: still water
            // on each side.
            EXPECT_NEAR(r.flow, 0.0, 1e-6 * open_flow);
            for (int64_t k = 0; k < c.copies; ++k) {
                EXPECT_NEAR(r.head.at(n + k), 8.0, 1e-6);
                EXPECT_NEAR(r.head.at(block_node(4, 4, k)), 4.0, 1e-6);
            }
        } else {
            EXPECT_GT(r.flow, 0.0);
            EXPECT_LT(r.flow, open_flow);
        }
    }
}

TEST(SeepageDeathTest, SoilOutsideTheModel)
{
    Block b = block(10, 5, 2, 2, {{4, -5, 0}});
    b.mesh.soil.set(3, 1);
    const int line = __LINE__ + 1;
    EXPECT_EXIT(solve_seepage(b.model, b.mesh, b.sp), testing::ExitedWithCode(101),
                "^error: index 1 is out of range for a list of 1 item\n --> "
                ".*seepage_test.cpp:" +
                    std::to_string(line));
}

}  // namespace
}  // namespace geo
