// The finite-element set-up on small hand-built meshes: fixities and numbering,
// the messages, elastic constants, every kind of external load, and a solve of a
// confined column against its closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geo/element/sampling_points.h"
#include "geo/linalg/skyline.h"
#include "geo/stability/fe_setup.h"
#include "quorin-runtime/lib/closure.h"
#include "tests/geo/block_mesh.h"

namespace geo {
namespace {

using quorin::Array;
using testing_meshes::block_mesh;
using testing_meshes::block_node;

ModelSoil soil(double gamma, double e, double nu)
{
    ModelSoil s;
    s.name = "Soil"_s;
    s.gamma = gamma;
    s.gammaSat = gamma + 2;
    s.e = e;
    s.nu = nu;
    return s;
}

BuiltModel model_of(Array<ModelSoil> soils)
{
    BuiltModel m;
    m.soils = soils;
    m.gammaW = 10;
    return m;
}

// No water anywhere: no pore pressure, no saturated point, no free water.
PoreResult dry(const Mesh& mesh)
{
    PoreResult p;
    const int64_t points = 3 * mesh.soil.size();
    for (int64_t i = 0; i < points; ++i) {
        p.gp.push(0.0);
        p.sat.push(false);
    }
    for (int64_t k = 0; k < mesh.x.size(); ++k) {
        p.node.push(0.0);
        p.outside.push(0.0);
    }
    return p;
}

FeSetup set_up(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore)
{
    return set_up_fe(model, mesh, sampling_points(mesh), pore);
}

FeSetup set_up(const BuiltModel& model, const Mesh& mesh)
{
    return set_up(model, mesh, dry(mesh));
}

// One six-node element with corners a, b, c (counter-clockwise), its outer edges
// a→b, b→c, c→a.
Mesh triangle(double ax, double ay, double bx, double by, double cx, double cy)
{
    Mesh m;
    m.x = {ax, bx, cx, (ax + bx) / 2, (bx + cx) / 2, (cx + ax) / 2};
    m.y = {ay, by, cy, (ay + by) / 2, (by + cy) / 2, (cy + ay) / 2};
    m.tri = {0, 1, 2, 3, 4, 5};
    m.soil = {0};
    m.edges = {0, 3, 1, 1, 4, 2, 2, 5, 0};
    return m;
}

struct Sums {
    double fx = 0, fy = 0;
    double moment_y = 0;  // Σ fy·x
};

Sums sums(const Mesh& mesh, const FeSetup& s)
{
    Sums t;
    for (int64_t k = 0; k < mesh.x.size(); ++k) {
        t.fx += s.loads.at(2 * k);
        t.fy += s.loads.at(2 * k + 1);
        t.moment_y += s.loads.at(2 * k + 1) * mesh.x.at(k);
    }
    return t;
}

// ---- Fixities, numbering and the messages ----

TEST(SetUpFe, FixesTheBaseAndTheSidesAndNumbersNodeByNode)
{
    // 2 × 1 cells, 4 m by 2 m: lattice nodes (i, j), i = 0 … 4, j = 0 … 2.
    const Mesh m = block_mesh(0, 0, 4, 2, 2, 1);
    const FeSetup s = set_up(model_of({soil(20, 1e4, 0.3)}), m);
    ASSERT_EQ(s.problem, ""_s);
    int64_t next = 0;
    for (int64_t i = 0; i <= 4; ++i) {
        for (int64_t j = 0; j <= 2; ++j) {
            SCOPED_TRACE(testing::Message() << "node (" << i << ", " << j << ")");
            const int64_t k = block_node(1, i, j);
            // The base holds both ways, including its ends on the sides; the sides
            // hold horizontally only.
            const bool fixed_x = j == 0 || i == 0 || i == 4;
            const bool fixed_y = j == 0;
            EXPECT_EQ(s.nodeEq.at(2 * k), fixed_x ? -1 : next);
            next += fixed_x ? 0 : 1;
            EXPECT_EQ(s.nodeEq.at(2 * k + 1), fixed_y ? -1 : next);
            next += fixed_y ? 0 : 1;
            EXPECT_EQ(s.nodeRotEq.at(k), -1);
        }
    }
    EXPECT_EQ(s.equationCount, 16);
    EXPECT_EQ(s.stiffness.order, 16);
    EXPECT_EQ(s.rotNodes.size(), 0);
    EXPECT_EQ(s.loads.size(), 30);
    EXPECT_EQ(s.lame.size(), 4);
    EXPECT_EQ(s.interfaceRough.size(), 4);
}

TEST(SetUpFe, WallNodesTakeARotationAfterTheirTranslations)
{
    // A wall down the middle, x = 2, from the top to the base.
    Mesh m = block_mesh(0, 0, 4, 2, 2, 1);
    m.wallNodes = {{block_node(1, 2, 2), block_node(1, 2, 1), block_node(1, 2, 0)}};
    BuiltModel model = model_of({soil(20, 1e4, 0.3)});
    ModelWall wall;
    wall.x1 = 2;
    wall.y1 = 2;
    wall.x2 = 2;
    wall.y2 = 0;
    wall.ea = 1e6;
    wall.ei = 1e4;
    wall.rough = 0.5;
    model.walls = {wall};
    const FeSetup s = set_up(model, m);
    ASSERT_EQ(s.problem, ""_s);
    EXPECT_EQ(s.equationCount, 19);
    const Array<int64_t> rot_nodes = {block_node(1, 2, 0), block_node(1, 2, 1),
                                      block_node(1, 2, 2)};
    EXPECT_EQ(s.rotNodes, rot_nodes);
    // The base node keeps its rotation; a free node has x, y, rotation in a row.
    const int64_t base = block_node(1, 2, 0), middle = block_node(1, 2, 1);
    EXPECT_EQ(s.nodeEq.at(2 * base), -1);
    EXPECT_EQ(s.nodeEq.at(2 * base + 1), -1);
    EXPECT_GE(s.nodeRotEq.at(base), 0);
    EXPECT_EQ(s.nodeEq.at(2 * middle + 1), s.nodeEq.at(2 * middle) + 1);
    EXPECT_EQ(s.nodeRotEq.at(middle), s.nodeEq.at(2 * middle) + 2);
    EXPECT_EQ(s.wallWeight.size(), 2);  // one side of an element, two points
    for (double r : s.interfaceRough)
        EXPECT_EQ(r, 0.5);
}

TEST(SetUpFe, NoBaseToStandOn)
{
    struct Case {
        const char* what;
        Mesh mesh;
        bool has_base;
    };
    const Case cases[] = {
        {"a block", block_mesh(0, 0, 4, 2, 2, 1), true},
        {"a V whose sides are at 63° from the horizontal", triangle(5, 0, 10, 10, 0, 10), false},
        {"a V whose sides are at 45°", triangle(5, 0, 10, 5, 0, 5), true},
        {"a V whose sides are at 46°", triangle(5, 0, 10, 5.1778, 0, 5.1778), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FeSetup s = set_up(model_of({soil(20, 1e4, 0.3)}), c.mesh);
        if (c.has_base) {
            EXPECT_EQ(s.problem, ""_s);
            EXPECT_GT(s.equationCount, 0);
            continue;
        }
        EXPECT_EQ(s.problem, "The ground has no base to stand on."_s);
        EXPECT_EQ(s.equationCount, 0);
        EXPECT_EQ(s.stiffness.order, 0);
        EXPECT_EQ(s.stiffness.values.size(), 0);
        EXPECT_EQ(s.nodeEq.size(), 0);
        EXPECT_EQ(s.loads.size(), 0);
        EXPECT_EQ(s.lame.size(), 0);
        EXPECT_EQ(s.interfaceRough.size(), 0);
    }
}

TEST(SetUpFe, GroundThatIsNotHeld)
{
    const std::string not_held =
        "The ground isn't held: its stiffness can't be solved (check E and ν of the soils).";
    struct Case {
        const char* what;
        double e_left, e_right;  // E of the left cell's soil and of the right cell's
        double nu;
        bool held;
    };
    const Case cases[] = {
        {"stiff soils", 1e4, 2e4, 0.3, true},
        {"ν = 0.5 is taken as 0.49", 1e4, 1e4, 0.5, true},
        {"no stiffness anywhere", 0, 0, 0.3, false},
        {"a soil of E = 0 whose own nodes nothing else holds", 1e4, 0, 0.3, false},
        {"a negative E", -1e4, -1e4, 0.3, false},
    };
    // Elements 0 and 1 fill the left cell, 2 and 3 the right one.
    Mesh m = block_mesh(0, 0, 4, 2, 2, 1);
    m.soil = {0, 0, 1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FeSetup s =
            set_up(model_of({soil(20, c.e_left, c.nu), soil(20, c.e_right, c.nu)}), m);
        EXPECT_EQ(s.problem.view(), c.held ? "" : not_held);
        // The record is whole either way.
        EXPECT_EQ(s.equationCount, 16);
        EXPECT_EQ(s.loads.size(), 30);
        EXPECT_EQ(s.lame.size(), 4);
        EXPECT_NEAR(sums(m, s).fy, -20 * 8, 1e-9);
    }
}

// The set-up asks before it makes its matrix and before it factorises it (a
// matrix this small is not asked about between its rows). Unstopped, it is the
// set-up made without asking, to the bit; a stop at either question leaves a
// record marked stopped, with no problem, its equations counted and nothing
// else.
TEST(SetUpFe, AStopAskedForEndsTheSetUp)
{
    const Mesh m = block_mesh(0, 0, 4, 2, 2, 1);
    const BuiltModel model = model_of({soil(20, 1e4, 0.3)});
    const SamplingPoints points = sampling_points(m);
    const PoreResult pore = dry(m);
    const FeSetup unasked = set_up_fe(model, m, points, pore);
    ASSERT_EQ(unasked.problem, ""_s);

    std::vector<std::string> messages;
    size_t stop_at = 0;  // the question answered with a stop, counting from 1; 0 never
    const ProgressFn progress = quorin::make_closure<bool(double, const quorin::Str&)>(
        [&](double share, const quorin::Str& message) {
            EXPECT_EQ(share, 0.0);
            messages.push_back(message.std_string());
            return messages.size() == stop_at;
        });
    const FeSetup asked = set_up_fe(model, m, points, pore, progress);
    EXPECT_EQ(messages, (std::vector<std::string>{"Assembling", "Assembling"}));
    EXPECT_FALSE(asked.stopped);
    EXPECT_EQ(asked.problem, ""_s);
    EXPECT_EQ(asked.stiffness.values, unasked.stiffness.values);
    EXPECT_EQ(asked.loads, unasked.loads);

    for (const size_t question : {size_t(1), size_t(2)}) {
        SCOPED_TRACE(question == 1 ? "before the matrix is made" : "before it is factorised");
        messages.clear();
        stop_at = question;
        const FeSetup s = set_up_fe(model, m, points, pore, progress);
        EXPECT_EQ(messages.size(), question);
        EXPECT_TRUE(s.stopped);
        EXPECT_EQ(s.problem, ""_s);
        EXPECT_EQ(s.equationCount, unasked.equationCount);
        EXPECT_EQ(s.stiffness.values.size(), 0);
        EXPECT_EQ(s.loads.size(), 0);
        EXPECT_EQ(s.nodeEq.size(), 0);
    }
}

TEST(SetUpFe, ElasticConstantsWithPoissonsRatioClamped)
{
    struct Case {
        const char* what;
        double nu;
        double lame, shear;  // for E = 1000
    };
    const Case cases[] = {
        {"ν = 0.3", 0.3, 1000 * 0.3 / (1.3 * 0.4), 1000 / 2.6},
        {"ν = 0.5 is taken as 0.49", 0.5, 1000 * 0.49 / (1.49 * 0.02), 1000 / 2.98},
        {"ν = 0.49 as it is", 0.49, 1000 * 0.49 / (1.49 * 0.02), 1000 / 2.98},
        {"ν = −0.1 is taken as 0", -0.1, 0, 500},
    };
    const Mesh m = block_mesh(0, 0, 4, 2, 2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FeSetup s = set_up(model_of({soil(20, 1000, c.nu)}), m);
        ASSERT_EQ(s.lame.size(), 4);
        for (int64_t e = 0; e < 4; ++e) {
            EXPECT_NEAR(s.lame.at(e), c.lame, 1e-9 * (1 + c.lame));
            EXPECT_NEAR(s.shear.at(e), c.shear, 1e-9 * c.shear);
        }
    }
}

// ---- Self-weight, seismic loads and pore pressures ----

TEST(SetUpFe, SelfWeightWithSeismicCoefficients)
{
    struct Case {
        const char* what;
        double kh, kv;
        bool saturated;
        double fx, fy;  // sums over the 4 m × 2 m block of γ = 20 (γsat = 22)
    };
    const Case cases[] = {
        {"dry, static", 0, 0, false, 0, -160},
        {"kh = 0.1 pushes 0.1 of the weight in +x", 0.1, 0, false, 16, -160},
        {"kv = 0.1 adds 0.1 of the weight downwards", 0, 0.1, false, 0, -176},
        {"kh and kv together", 0.1, -0.05, false, 16, -152},
        {"saturated points use γsat", 0, 0, true, 0, -176},
        {"saturated, with kh", 0.2, 0, true, 35.2, -176},
    };
    const Mesh m = block_mesh(0, 0, 4, 2, 2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuiltModel model = model_of({soil(20, 1e4, 0.3)});
        model.kh = c.kh;
        model.kv = c.kv;
        PoreResult pore = dry(m);
        for (int64_t p = 0; p < pore.sat.size(); ++p)
            pore.sat.set(p, c.saturated);
        const Sums t = sums(m, set_up(model, m, pore));
        EXPECT_NEAR(t.fx, c.fx, 1e-12 * 176);
        EXPECT_NEAR(t.fy, c.fy, 1e-12 * 176);
    }
}

TEST(SetUpFe, SelfWeightOfOneElementGoesToItsMidSideNodes)
{
    // Area 6; the corner shape functions integrate to zero.
    const Mesh m = triangle(0, 0, 4, 0, 1, 3);
    const FeSetup s = set_up(model_of({soil(20, 1e4, 0.3)}), m);
    for (int64_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(s.loads.at(2 * k), 0.0, 1e-12);
        EXPECT_NEAR(s.loads.at(2 * k + 1), k < 3 ? 0.0 : -20 * 6 / 3.0, 1e-12);
    }
}

TEST(SetUpFe, UniformPorePressurePushesOnTheOutline)
{
    // ∫ ∂N/∂x · u dA = u ∮ N nx ds: a uniform u = 10 pushes each side out by u
    // times its length, and leaves the inner nodes alone.
    const Mesh m = block_mesh(0, 0, 4, 2, 2, 1);
    BuiltModel model = model_of({soil(0, 1e4, 0.3)});
    PoreResult pore = dry(m);
    for (int64_t p = 0; p < pore.gp.size(); ++p)
        pore.gp.set(p, 10.0);
    const FeSetup s = set_up(model, m, pore);
    double left = 0, right = 0, bottom = 0, top = 0;
    for (int64_t i = 0; i <= 4; ++i) {
        for (int64_t j = 0; j <= 2; ++j) {
            const int64_t k = block_node(1, i, j);
            const double fx = s.loads.at(2 * k), fy = s.loads.at(2 * k + 1);
            if (i == 0)
                left += fx;
            else if (i == 4)
                right += fx;
            else
                EXPECT_NEAR(fx, 0.0, 1e-12);
            if (j == 0)
                bottom += fy;
            else if (j == 2)
                top += fy;
            else
                EXPECT_NEAR(fy, 0.0, 1e-12);
        }
    }
    EXPECT_NEAR(left, -20, 1e-12);
    EXPECT_NEAR(right, 20, 1e-12);
    EXPECT_NEAR(bottom, -40, 1e-12);
    EXPECT_NEAR(top, 40, 1e-12);
}

// ---- Water on the boundary, surcharges and line loads ----

TEST(SetUpFe, FreeWaterPressesOnTheBoundary)
{
    // The 4 m × 2 m block without weight; lattice nodes (i, j) 1 m apart.
    const Mesh m = block_mesh(0, 0, 4, 2, 2, 1);
    struct Case {
        const char* what;
        double (*pressure)(int64_t i, int64_t j);
        double fx, fy;        // sums
        double top_middle_y;  // fy of the top node (1, 2)
    };
    const Case cases[] = {
        {"uniform pressure all round balances", [](int64_t, int64_t) { return 10.0; }, 0, 0,
         -10.0 * 20 * 2 / 30},
        {"only a top mid-side node: its edge's three nodes, 2/3 of p·L in all",
         [](int64_t i, int64_t j) { return i == 1 && j == 2 ? 30.0 : 0.0; }, 0, -40, -32},
        {"water to the top against the left side: ½·γw·h² in +x",
         [](int64_t i, int64_t j) { return i == 0 ? 10.0 * double(2 - j) : 0.0; }, 20,
         20.0 * 2 / 6 /* the base edge at the left corner, lifted by p = 20 */, 0},
        {"zero and negative pressures load nothing",
         [](int64_t i, int64_t) { return i % 2 == 0 ? -5.0 : 0.0; }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PoreResult pore = dry(m);
        for (int64_t i = 0; i <= 4; ++i)
            for (int64_t j = 0; j <= 2; ++j)
                pore.outside.set(block_node(1, i, j), c.pressure(i, j));
        const FeSetup s = set_up(model_of({soil(0, 1e4, 0.3)}), m, pore);
        const Sums t = sums(m, s);
        EXPECT_NEAR(t.fx, c.fx, 1e-12);
        EXPECT_NEAR(t.fy, c.fy, 1e-12);
        EXPECT_NEAR(s.loads.at(2 * block_node(1, 1, 2) + 1), c.top_middle_y, 1e-12);
    }
}

TEST(SetUpFe, SurchargesOnTheSurface)
{
    // The top of the 4 m × 2 m block has two edges, their mid-side nodes at x = 3
    // and x = 1.
    const Mesh m = block_mesh(0, 0, 4, 2, 2, 1);
    struct Case {
        const char* what;
        Array<ModelSurcharge> surcharges;
        double fy, moment;  // Σ fy and Σ fy·x
    };
    const Case cases[] = {
        {"uniform over the whole top", {{0, 4, 10, 10}}, -40, -80},
        {"rising from 0 to 20: the moment of a triangle", {{0, 4, 0, 20}}, -40, -5.0 * 64 / 3},
        {"the same given from right to left", {{4, 0, 20, 0}}, -40, -5.0 * 64 / 3},
        {"half the top: one edge", {{0, 2, 10, 10}}, -20, -20},
        {"x1 at an edge's mid-side node: that whole edge", {{3, 3.5, 10, 10}}, -20, -60},
        {"between the mid-side nodes: nothing", {{1.5, 2.5, 10, 10}}, 0, 0},
        {"no width: nothing", {{2, 2, 10, 10}}, 0, 0},
        {"overlapping surcharges add up", {{0, 4, 10, 10}, {0, 2, 5, 5}}, -50, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuiltModel model = model_of({soil(0, 1e4, 0.3)});
        model.surcharges = c.surcharges;
        const Sums t = sums(m, set_up(model, m));
        EXPECT_EQ(t.fx, 0.0);
        EXPECT_NEAR(t.fy, c.fy, 1e-12);
        EXPECT_NEAR(t.moment_y, c.moment, 1e-12);
    }
}

TEST(SetUpFe, SurchargeNeedsAnEdgeFacingUpwards)
{
    // A triangle whose left edge, from (1, h) down to (0, 0), is a surface edge
    // with an outward normal whose upward component is 1/√(1 + h²).
    struct Case {
        const char* what;
        double h;
        bool loaded;
    };
    const Case cases[] = {
        {"upward component exactly 0.05: no load", std::sqrt(399.0), false},
        {"upward component 1/√362, above 0.05", 19, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Mesh m = triangle(0, 0, 4, 0, 1, c.h);
        BuiltModel model = model_of({soil(0, 1e4, 0.3)});
        model.surcharges = {{0, 1, 10, 10}};  // reaches only the left edge's mid-side node
        const Sums t = sums(m, set_up(model, m));
        EXPECT_NEAR(t.fy, c.loaded ? -10.0 : 0.0, 1e-12);
    }
}

TEST(SetUpFe, LineLoadOnTheNearestSurfaceCorner)
{
    // The 4 m × 2 m block sheared so that its top rises by `slope` per metre; the
    // top corners lie at x = 0, 2 and 4.
    struct Case {
        const char* what;
        double slope;
        double x;
        int64_t corner;  // lattice column of the loaded top corner; -1 for none
        bool no_surface = false;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"nearest corner", 0.1, 1.4, 2},
        {"nearest corner on the other side", 0.1, 0.9, 0},
        {"equally near: the higher, to the right", 0.1, 1, 2},
        {"equally near: the higher, to the left", -0.1, 1, 0},
        {"equally near on a level top: the first met", 0, 1, 2},
        {"on the ground's edge", 0.1, 4, 4},
        {"beyond the edge within the tolerance", 0.1, 4 + 2e-6, 4},
        {"beyond the ground on the right: left out", 0.1, 4.01, -1},
        {"beyond the ground on the left: left out", 0.1, -0.5, -1},
        {"far beyond the ground: left out", 0.1, 1e6, -1},
        {"an x that is no number: left out", 0.1, nan, -1},
        {"a boundary without surface edges: left out", 0.1, 1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m = block_mesh(0, 0, 4, 2, 2, 1);
        for (int64_t k = 0; k < m.x.size(); ++k)
            m.y.set(k, m.y.at(k) + c.slope * m.x.at(k));
        if (c.no_surface) {
            // Keep the base and the sides only: edges 0, 1, 2 and 5.
            Array<int64_t> kept;
            for (int64_t t : {0, 1, 2, 5})
                for (int64_t j = 0; j < 3; ++j)
                    kept.push(m.edges.at(3 * t + j));
            m.edges = kept;
        }
        BuiltModel model = model_of({soil(0, 1e4, 0.3)});
        model.lineLoads = {{c.x, 50, -7}};
        const FeSetup s = set_up(model, m);
        const int64_t loaded = c.corner < 0 ? -1 : block_node(1, c.corner, 2);
        for (int64_t k = 0; k < m.x.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(s.loads.at(2 * k), k == loaded ? -7.0 : 0.0);
            EXPECT_EQ(s.loads.at(2 * k + 1), k == loaded ? -50.0 : 0.0);
        }
    }
}

TEST(LineLoadOnGround, WithinTheMeshsWidth)
{
    const Mesh m = block_mesh(-10, 0, 20, 5, 2, 1);  // x from −10 to 10; tolerance 2e-5
    struct Case {
        const char* what;
        double x;
        bool on;
    };
    const Case cases[] = {
        {"inside", 3, true},
        {"on the left edge", -10, true},
        {"just beyond the right edge, within the tolerance", 10 + 1.5e-5, true},
        {"beyond the tolerance", 10 + 3e-5, false},
        {"well beyond on the left", -12, false},
        {"infinitely far", std::numeric_limits<double>::infinity(), false},
        {"no number", std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(line_load_on_ground(m, c.x), c.on);
    }
    EXPECT_FALSE(line_load_on_ground(Mesh{}, 0));
}

// ---- The factorised stiffness ----

// The displacements under the set-up's loads, 2 per node (x, y); 0 where fixed.
std::vector<double> displacements(const FeSetup& s)
{
    Array<double> b;
    for (int64_t i = 0; i < s.equationCount; ++i)
        b.push(0.0);
    for (int64_t k = 0; k < s.loads.size(); ++k) {
        if (s.nodeEq.at(k) >= 0)
            b.set(s.nodeEq.at(k), s.loads.at(k));
    }
    skyline_solve(s.stiffness, b);
    std::vector<double> u(size_t(s.loads.size()), 0.0);
    for (int64_t k = 0; k < s.loads.size(); ++k) {
        if (s.nodeEq.at(k) >= 0)
            u[size_t(k)] = b.at(s.nodeEq.at(k));
    }
    return u;
}

TEST(SetUpFe, ConfinedColumnSettlesAsTheClosedForm)
{
    // A block held at the base and on both sides carries its own weight in pure
    // vertical strain: v(y) = γ/(λ + 2G)·(y²/2 − H·y), u = 0. The quadratic
    // elements hold this field exactly, so every node should match it.
    const double width = 3, height = 6, gamma = 18, e = 2e4, nu = 0.25;
    const Mesh m = block_mesh(0, 0, width, height, 2, 3);
    const FeSetup s = set_up(model_of({soil(gamma, e, nu)}), m);
    ASSERT_EQ(s.problem, ""_s);
    const std::vector<double> u = displacements(s);
    const double lam = e * nu / ((1 + nu) * (1 - 2 * nu)), g = e / (2 * (1 + nu));
    const double top = gamma / (lam + 2 * g) * (height * height / 2);
    for (int64_t k = 0; k < m.x.size(); ++k) {
        SCOPED_TRACE(k);
        const double y = m.y.at(k);
        EXPECT_NEAR(u[size_t(2 * k)], 0.0, 1e-12 * top);
        const double v = gamma / (lam + 2 * g) * (y * y / 2 - height * y);
        EXPECT_NEAR(u[size_t(2 * k + 1)], v, 1e-10 * top);
    }
}

TEST(SetUpFe, StiffBarHoldsTheNodeItTiesToTheBase)
{
    // The confined block of 4 m × 2 m under its weight, with a bar down its middle
    // line from the top node (2, 2) to the base node (2, 0), all free length. The
    // stiffer the bar, the less that top node settles.
    const double gamma = 20, e = 1e4, nu = 0.3;
    const double lam = e * nu / ((1 + nu) * (1 - 2 * nu)), g = e / (2 * (1 + nu));
    const double free_settlement = -gamma / (lam + 2 * g) * 2 * 2 / 2;
    struct Case {
        const char* what;
        double ea;
        double settlement_low, settlement_high;  // bounds on v of the top node
    };
    const Case cases[] = {
        {"no bar stiffness: the closed form", 0, free_settlement * (1 + 1e-10),
         free_settlement * (1 - 1e-10)},
        {"a rigid bar: no settlement", 1e14, free_settlement * 1e-6, -free_settlement * 1e-6},
    };
    Mesh m = block_mesh(0, 0, 4, 2, 2, 1);
    const int64_t top = block_node(1, 2, 2), base = block_node(1, 2, 0);
    m.barNodes = {{}};
    m.barLink = {top, base};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuiltModel model = model_of({soil(gamma, e, nu)});
        ModelBar bar;
        bar.x1 = 2;
        bar.y1 = 2;
        bar.x2 = 2;
        bar.y2 = 0;
        bar.free = 2;
        bar.ea = c.ea;
        bar.capacity = 100;
        bar.bond = 10;
        model.bars = {bar};
        const FeSetup s = set_up(model, m);
        ASSERT_EQ(s.problem, ""_s);
        ASSERT_EQ(s.barWeight.size(), 1);
        const std::vector<double> u = displacements(s);
        const double v = u[size_t(2 * top + 1)];
        EXPECT_GE(v, c.settlement_low);
        EXPECT_LE(v, c.settlement_high);
    }
}

TEST(SetUpFeDeathTest, PoreResultShorterThanTheMesh)
{
    const Mesh m = block_mesh(0, 0, 4, 2, 2, 1);
    PoreResult pore = dry(m);
    pore.outside = {};
    const BuiltModel model = model_of({soil(20, 1e4, 0.3)});
    const SamplingPoints points = sampling_points(m);
    const int line = __LINE__ + 1;
    EXPECT_EXIT(set_up_fe(model, m, points, pore), testing::ExitedWithCode(101),
                "^error: index 14 is out of range for a list of 0 items\n --> "
                ".*fe_setup_test.cpp:" +
                    std::to_string(line));
}

}  // namespace
}  // namespace geo
