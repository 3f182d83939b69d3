#include "geo/mesh/generate_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/geo/mesh/mesh_fixtures.h"
#include "tests/geo/mesh/mesh_invariants.h"

namespace {

using geo::BuiltModel;
using geo::GeneratedMesh;
using geo::Mesh;
using mesh_test::bar;
using mesh_test::mesh_invariants;
using mesh_test::model_of;
using mesh_test::polygon;
using mesh_test::rect;
using mesh_test::wall;

GeneratedMesh mesh_of(const BuiltModel& m)
{
    return geo::generate_mesh(m);
}

// The final number of the node at (x, y), -1 when there is none.
int64_t node_at(const Mesh& mesh, double x, double y, double tol = 1e-12)
{
    for (int64_t i = 0; i < mesh.x.size(); ++i) {
        if (std::fabs(mesh.x.at(i) - x) <= tol && std::fabs(mesh.y.at(i) - y) <= tol)
            return i;
    }
    return -1;
}

// A surveyed ground: a level base 1 km long under a surface of n - 2 points.
BuiltModel surveyed(int64_t n)
{
    quorin::Array<double> pts = {0, 0, 1000, 0};
    for (int64_t i = n - 3; i >= 0; --i) {
        const double x = 1000.0 * double(i) / double(n - 3);
        pts.push(x);
        pts.push(20.0 + 3.0 * std::sin(0.013 * x) + 0.4 * std::sin(0.71 * x));
    }
    geo::RegionPolygon ground = polygon({});
    ground.pts = pts;
    return model_of({ground}, 0.0);
}

// The nailed cut with fifty nails 1 mm apart, each 7 m long from x = 15.546 into
// the ground at 15° below the horizontal, its head moved onto the face as
// validation moves it, and the facing along the face.
BuiltModel fifty_nails_a_millimetre_apart()
{
    BuiltModel m = model_of({polygon({0, 0, 30, 0, 30, 5, 17.91, 5, 15, 13, 0, 13})}, 0.81);
    const double pi = std::acos(-1.0);
    const double fx = 15 - 17.91, fy = 13 - 5, ff = fx * fx + fy * fy;  // the face, upward
    for (int i = 0; i < 50; ++i) {
        const double x = 15.546, y = 11.5 - 0.001 * i;
        const double t = ((x - 17.91) * fx + (y - 5) * fy) / ff;
        const double hx = 17.91 + t * fx, hy = 5 + t * fy;
        const double ex = x - 7 * std::cos(pi / 12), ey = y - 7 * std::sin(pi / 12);
        m.bars.push(bar(hx, hy, ex, ey));
    }
    m.walls.push(wall(15, 13, 17.91, 5));  // the facing
    return m;
}

TEST(GenerateMesh, RefusesWithItsMessages)
{
    BuiltModel far_apart = model_of({rect(0, 0, 1, 1), rect(1e6, 0, 1e6 + 1, 1)}, 0.0);
    struct Case {
        const char* what;
        BuiltModel model;
        const char* message;
        int64_t max_visits;  // lattice points looked at, at most
    };
    const Case cases[] = {
        {"no region", model_of({}, 1.0), "There is no ground to analyse.", 0},
        {"a box without extent", model_of({polygon({1, 1, 1, 1, 1, 1})}, 1.0),
         "There is no ground to analyse.", 0},
        {"a region's own size too small", model_of({rect(0, 0, 10, 10, 0, 0.005)}, 1.0),
         "Elements 0.005 m across are too small for this ground. Make them at least 0.054 m "
         "across.",
         0},
        {"the model's size too small", model_of({rect(0, 0, 1000, 100)}, 0.2),
         "Elements 0.2 m across are too small for this ground. Make them at least 1.7 m across.",
         0},
        {"a whole size that is too small", model_of({rect(0, 0, 100, 100)}, 1.0 / 1024),
         "Elements 0.0009765625 m across are too small for this ground. Make them at least "
         "0.54 m across.",
         0},
        // Within the area limit, but about 72 000 lattice points: the placement
        // stops at the node limit.
        {"a fine size over a large model", model_of({rect(0, 0, 100, 100)}, 0.4),
         "This would give more than about 90 000 elements. Make them larger.", 50000},
        // Little area, long outline: the pieces alone pass the limit.
        {"a long thin strip", model_of({rect(0, 0, 1e5, 0.01)}, 0.0),
         "This would give more than about 90 000 elements. Make them larger.", 0},
        // The corners alone are more nodes than a mesh may have: refused before
        // any of them is looked at twice.
        {"an outline of 100 000 corners", surveyed(100000),
         "This would give more than about 90 000 elements. Make them larger.", 0},
        // Few nodes are placed, but the pieces along the bars lie so close that
        // recovering them in the triangulation splits them past the limit.
        {"fifty bars a millimetre apart", fifty_nails_a_millimetre_apart(),
         "This would give more than about 90 000 elements. Make them larger.", 5000},
        // Elements of a 1 m² region are far below 1e-14 of the squared extent.
        {"two small regions far apart", far_apart, "The ground couldn't be divided into elements.",
         5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GeneratedMesh g = mesh_of(c.model);
        EXPECT_EQ(std::string(g.mesh.problem.view()), c.message);
        Mesh empty;
        empty.problem = g.mesh.problem;
        EXPECT_EQ(g.mesh, empty);  // every list empty
        EXPECT_TRUE(g.partialBars.empty());
        EXPECT_TRUE(g.partialWalls.empty());
        EXPECT_LE(g.latticeVisits, c.max_visits);
    }
}

TEST(GenerateMesh, RectangleFollowsItsOutline)
{
    const BuiltModel m = model_of({rect(0, 0, 10, 5)}, 1.0);
    const GeneratedMesh g = mesh_of(m);
    ASSERT_TRUE(mesh_invariants(m, g.mesh));
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 5.0}, {0.0, 5.0}})
        EXPECT_GE(node_at(g.mesh, x, y), 0) << x << ", " << y;
    // The outer sides add up to the perimeter: each part of the outline once.
    double perimeter = 0.0;
    for (int64_t k = 0; k < g.mesh.edges.size(); k += 3) {
        const int64_t a = g.mesh.edges.at(k), b = g.mesh.edges.at(k + 2);
        perimeter += std::hypot(g.mesh.x.at(b) - g.mesh.x.at(a), g.mesh.y.at(b) - g.mesh.y.at(a));
    }
    EXPECT_NEAR(perimeter, 30.0, 1e-12);
}

TEST(GenerateMesh, SharedSideIsInsideAndSoilsStayOnTheirSide)
{
    const BuiltModel m = model_of({rect(0, 0, 10, 5, 0), rect(0, 5, 10, 8, 1)}, 1.0);
    const GeneratedMesh g = mesh_of(m);
    ASSERT_TRUE(mesh_invariants(m, g.mesh));
    for (int64_t k = 0; k < g.mesh.edges.size(); k += 3) {
        const int64_t a = g.mesh.edges.at(k), b = g.mesh.edges.at(k + 2);
        EXPECT_FALSE(g.mesh.y.at(a) == 5.0 && g.mesh.y.at(b) == 5.0) << "edge " << k / 3;
    }
    for (int64_t e = 0; e < g.mesh.soil.size(); ++e) {
        double yc = 0.0;
        for (int k = 0; k < 3; ++k)
            yc += g.mesh.y.at(g.mesh.tri.at(6 * e + k)) / 3.0;
        EXPECT_EQ(g.mesh.soil.at(e), yc < 5.0 ? 0 : 1) << "element " << e;
    }
}

TEST(GenerateMesh, CornerOnAnotherRegionsSideSplitsIt)
{
    // Pieces of 10/7 along the lower region's top would miss x = 5.
    const BuiltModel m =
        model_of({rect(0, 0, 10, 5, 0), polygon({0, 5, 5, 5, 5, 8, 0, 8}, 1)}, 1.5);
    const GeneratedMesh g = mesh_of(m);
    ASSERT_TRUE(mesh_invariants(m, g.mesh));
    EXPECT_GE(node_at(g.mesh, 5.0, 5.0), 0);
}

TEST(GenerateMesh, BarsFollowTheirBondedLength)
{
    // Head (4, 10) on the surface, end (16, 1): 15 m long; 5 m free reaches (8, 7).
    struct Case {
        const char* what;
        double free;
        double list_x0, list_y0;  // where the node list starts; NaN for an empty list
        bool linked;
        double link_x, link_y;  // the second node of the link
    };
    const Case cases[] = {
        {"no free length", 0.0, 4, 10, false, 0, 0},
        {"a free length", 5.0, 8, 7, true, 8, 7},
        {"free beyond the end", 20.0, NAN, NAN, true, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuiltModel m = model_of({rect(0, 0, 20, 10)}, 1.0);
        m.bars.push(bar(4, 10, 16, 1, c.free));
        const GeneratedMesh g = mesh_of(m);
        ASSERT_TRUE(mesh_invariants(m, g.mesh));
        EXPECT_TRUE(g.partialBars.empty());
        const quorin::Array<int64_t> list = g.mesh.barNodes.at(0);
        if (std::isnan(c.list_x0)) {
            EXPECT_TRUE(list.empty());
        } else {
            ASSERT_FALSE(list.empty());
            EXPECT_EQ(list.at(0), node_at(g.mesh, c.list_x0, c.list_y0, 1e-9));
            EXPECT_EQ(list.back(), node_at(g.mesh, 16, 1));
        }
        if (c.linked) {
            EXPECT_EQ(g.mesh.barLink.at(0), node_at(g.mesh, 4, 10));
            EXPECT_EQ(g.mesh.barLink.at(1), node_at(g.mesh, c.link_x, c.link_y, 1e-9));
        } else {
            EXPECT_EQ(g.mesh.barLink, (quorin::Array<int64_t>{-1, -1}));
        }
    }
}

TEST(GenerateMesh, WallCrossingARegionSideGetsANodeThere)
{
    BuiltModel m = model_of({rect(0, 0, 10, 5, 0), rect(0, 5, 10, 8, 1)}, 1.0);
    m.walls.push(wall(4.3, 8, 6.1, 2));
    const GeneratedMesh g = mesh_of(m);
    ASSERT_TRUE(mesh_invariants(m, g.mesh));
    EXPECT_TRUE(g.partialWalls.empty());
    const int64_t crossing = node_at(g.mesh, 5.2, 5.0, 1e-9);
    ASSERT_GE(crossing, 0);
    const quorin::Array<int64_t> list = g.mesh.wallNodes.at(0);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.at(0), node_at(g.mesh, 4.3, 8));
    EXPECT_EQ(list.back(), node_at(g.mesh, 6.1, 2));
    EXPECT_TRUE(list.contains(crossing));
}

TEST(GenerateMesh, LoadsPutNodesOnTheSurface)
{
    // Pieces of 20/13 along the surface miss x = 2 and x = 6.
    const BuiltModel plain = model_of({rect(0, 0, 20, 10)}, 1.5);
    const Mesh bare = mesh_of(plain).mesh;
    ASSERT_TRUE(mesh_invariants(plain, bare));
    EXPECT_LT(node_at(bare, 2, 10), 0);

    BuiltModel loaded = plain;
    loaded.surcharges.push(geo::ModelSurcharge{.x1 = 2, .x2 = 6});
    const Mesh mesh = mesh_of(loaded).mesh;
    ASSERT_TRUE(mesh_invariants(loaded, mesh));
    EXPECT_GE(node_at(mesh, 2, 10), 0);
    EXPECT_GE(node_at(mesh, 6, 10), 0);

    // Within the tolerance (1e-7 of the diagonal) of the box's sides: no node.
    BuiltModel edge = plain;
    edge.lineLoads.push(geo::ModelLineLoad{.x = 1e-6});
    edge.lineLoads.push(geo::ModelLineLoad{.x = 20 - 1e-6});
    EXPECT_EQ(mesh_of(edge).mesh, bare);
}

TEST(GenerateMesh, MemberOutsideTheElementsIsReportedAsPartlyCovered)
{
    // A U-shaped region; the bar spans the gap between its prongs, the wall
    // stays in the left prong.
    BuiltModel m = model_of({polygon({0, 0, 12, 0, 12, 10, 8, 10, 8, 4, 4, 4, 4, 10, 0, 10})}, 1.0);
    m.bars.push(bar(1, 7, 11, 7));
    m.walls.push(wall(2, 10, 2, 2));
    const GeneratedMesh g = mesh_of(m);
    ASSERT_TRUE(mesh_invariants(m, g.mesh, g.partialBars, g.partialWalls));
    EXPECT_EQ(g.partialBars, (quorin::Array<int64_t>{0}));
    EXPECT_TRUE(g.partialWalls.empty());
    // The bar keeps its sides in the ground on both prongs.
    const quorin::Array<int64_t> list = g.mesh.barNodes.at(0);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.at(0), node_at(g.mesh, 1, 7));
    EXPECT_EQ(list.back(), node_at(g.mesh, 11, 7));
}

TEST(GenerateMesh, BoundedWalkGivesTheLiteralWalksMesh)
{
    struct Case {
        const char* what;
        BuiltModel model;
    };
    const Case cases[] = {
        {"a rectangle", model_of({rect(0, 0, 10, 5)}, 1.0)},
        {"a graded slope with a finer body, a bar and a wall", mesh_test::graded_slope()},
        {"two regions 200 m apart", model_of({rect(0, 0, 3, 2), rect(203, 10, 205, 13)}, 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const geo::BuiltModel b = c.model;
        const GeneratedMesh bounded = geo::generate_mesh(b);
        ASSERT_TRUE(mesh_invariants(b, bounded.mesh));
        const GeneratedMesh literal = geo::generate_mesh(b, geo::LatticeWalk::literal);
        EXPECT_EQ(bounded.mesh, literal.mesh);
        EXPECT_EQ(bounded.partialBars, literal.partialBars);
        EXPECT_EQ(bounded.partialWalls, literal.partialWalls);
        EXPECT_LE(bounded.latticeVisits, literal.latticeVisits);
        EXPECT_EQ(geo::generate_mesh(b).mesh, bounded.mesh);  // the same model, the same mesh
    }
}

}  // namespace
