// Kinds of the mesh's outer edges: base, side and surface.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "geo/element/edge_kind.h"
#include "tests/geo/block_mesh.h"

namespace geo {
namespace {

using quorin::Array;

TEST(BoundaryEdgeKinds, BlockRunsBaseSideSurfaceSide)
{
    const Mesh m = testing_meshes::block_mesh(0, 0, 10, 5, 2, 1);
    const Array<EdgeKind> expected = {EdgeKind::base,    EdgeKind::base,    EdgeKind::side,
                                      EdgeKind::surface, EdgeKind::surface, EdgeKind::side};
    EXPECT_EQ(boundary_edge_kinds(m), expected);
}

// Each row is one edge from (x1, y1) to (x2, y2) of a mesh whose nodes reach from
// x = 0 to x = 10; the ground lies left of the edge.
TEST(BoundaryEdgeKinds, ByDirectionAndPlace)
{
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        EdgeKind kind;
    };
    const Case cases[] = {
        {"along the bottom", 2, 0, 4, 0, EdgeKind::base},
        {"rising rightwards, above the bottom", 2, 3, 4, 4, EdgeKind::base},
        {"falling rightwards at 40°", 2, 3, 4, 3 - 2 * 0.8391, EdgeKind::base},
        {"rising rightwards at 46°", 2, 3, 4, 3 + 2 * 1.0355, EdgeKind::surface},
        {"the top, running leftwards", 4, 6, 2, 6, EdgeKind::surface},
        {"vertical at the rightmost x, upwards", 10, 0, 10, 5, EdgeKind::side},
        {"vertical at the leftmost x, downwards", 0, 5, 0, 0, EdgeKind::side},
        {"vertical within the tolerance of the rightmost x", 10 - 5e-6, 0, 10 - 5e-6, 5,
         EdgeKind::side},
        {"vertical just beyond the tolerance", 10 - 2e-5, 0, 10 - 2e-5, 5, EdgeKind::surface},
        {"at the rightmost x, 10° from the vertical", 10, 0, 10 - 0.8816, 5, EdgeKind::surface},
        {"a vertical face inside a cut", 6, 5, 6, 8, EdgeKind::surface},
        {"zero length", 3, 3, 3, 3, EdgeKind::surface},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m;
        m.x = {0, 10, c.x1, (c.x1 + c.x2) / 2, c.x2};
        m.y = {0, 0, c.y1, (c.y1 + c.y2) / 2, c.y2};
        m.edges = {2, 3, 4};
        const Array<EdgeKind> kinds = boundary_edge_kinds(m);
        ASSERT_EQ(kinds.size(), 1);
        EXPECT_EQ(kinds.at(0), c.kind);
    }
}

// The rule for one straight edge of an outline over ground from x = 0 to x = 10
// (tol = 1e-5): steep, and both ends within tol of the same side.
TEST(HeldAsSide, ByBothEndsOfTheEdge)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double x1, y1, x2, y2;
        bool held;
    };
    const Case cases[] = {
        {"vertical at the rightmost x", 10, 0, 10, 5, true},
        {"vertical at the leftmost x, downwards", 0, 5, 0, 0, true},
        {"the toe at the side, the top 0.99·tol in", 10, 0, 10 - 0.99e-5, 5, true},
        {"the toe at the side, the top 1.01·tol in", 10, 0, 10 - 1.01e-5, 5, false},
        {"the top at the side, the toe 1.01·tol in", 10 - 1.01e-5, 0, 10, 5, false},
        {"leaning by the least step of x", 10, 0, std::nextafter(10.0, 0.0), 5, true},
        {"vertical 0.99·tol in from the side", 10 - 0.99e-5, 0, 10 - 0.99e-5, 5, true},
        {"vertical just beyond the tolerance", 10 - 2e-5, 0, 10 - 2e-5, 5, false},
        {"a vertical face inside a cut", 6, 5, 6, 8, false},
        {"level, within tol of the side", 10, 0, 10 - 0.5e-5, 0, false},
        {"10° from the vertical at the side", 10, 0, 10 - 0.8816, 5, false},
        {"zero length at the side", 10, 3, 10, 3, false},
        {"a corner that isn't a number", 10, 0, nan, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(held_as_side(c.x1, c.y1, c.x2, c.y2, 0, 10), c.held);
    }
    EXPECT_FALSE(held_as_side(10, 0, 10, 5, 10, 10)) << "ground of no width has no side";
}

// The outline through `corners`, each straight stretch split into `parts` element
// edges that run on from one another, with two more nodes that put the ground
// between x = 0 and x = 10 (tol = 1e-5).
Mesh outline_mesh(const std::vector<std::pair<double, double>>& corners, int parts)
{
    Mesh m;
    m.x = {0, 10};
    m.y = {0, 0};
    auto node = [&m](double x, double y) {
        m.x.push(x);
        m.y.push(y);
        return m.x.size() - 1;
    };
    int64_t from = node(corners[0].first, corners[0].second);
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const auto [x0, y0] = corners[i];
        const auto [x1, y1] = corners[i + 1];
        for (int k = 1; k <= parts; ++k) {
            const double t = double(k) / parts, tm = (k - 0.5) / parts;
            const int64_t mid = node(x0 + tm * (x1 - x0), y0 + tm * (y1 - y0));
            const int64_t to =
                k == parts ? node(x1, y1) : node(x0 + t * (x1 - x0), y0 + t * (y1 - y0));
            m.edges.push(from);
            m.edges.push(mid);
            m.edges.push(to);
            from = to;
        }
    }
    return m;
}

// The element edges along one straight run of the outline are held together or
// not at all; a run ends where the next corner would put a corner before it more
// than 1e-9 of the width (1e-8 here) and 1e-8 of the run's length off the line
// through the run's ends.
TEST(BoundaryEdgeKinds, AStraightEdgeIsHeldWhollyOrNotAtAll)
{
    const EdgeKind side = EdgeKind::side, surface = EdgeKind::surface;
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> corners;
        std::vector<EdgeKind> stretches;  // the kind of every edge of each drawn edge
    };
    const Case cases[] = {
        {"a face from the toe at the side, run 3·tol: held nowhere",
         {{10, 0}, {10 - 3e-5, 5}},
         {surface}},
        {"a face of run 1.01·tol", {{10, 0}, {10 - 1.01e-5, 5}}, {surface}},
        {"a face of run 0.99·tol: held wholly", {{10, 0}, {10 - 0.99e-5, 5}}, {side}},
        {"a face leaning by the least step of x",
         {{10, 0}, {std::nextafter(10.0, 0.0), 5}},
         {side}},
        {"a face at the leftmost x, run 3·tol, running down", {{3e-5, 5}, {0, 0}}, {surface}},
        {"a face at the leftmost x, run 0.99·tol", {{0.99e-5, 5}, {0, 0}}, {side}},
        {"a vertical side below a face of run 1e-4 over 3 m: its top 4e-5 off the line "
         "through the toe and the top, so the side is a run of its own, held",
         {{10, 0}, {10, 2}, {10 - 1e-4, 5}},
         {side, surface}},
        {"a vertical side below a face that turns off it by a sine of 2e-10: its top 2e-10 "
         "off the line, so one run of run 2e-4, held nowhere",
         {{10, 0}, {10, 1}, {10 - 2e-4, 1 + 1e6}},
         {surface, surface}},
        {"the same turning by a sine of 5e-11: one run of run 5e-5, held nowhere",
         {{10, 0}, {10, 1}, {10 - 5e-5, 1 + 1e6}},
         {surface, surface}},
        {"a vertical side drawn as two edges", {{10, 0}, {10, 2}, {10, 5}}, {side, side}},
        {"a face of run 1.01·tol drawn as two edges that turn by a sine of 1e-9 (the corner "
         "2.5e-9 off the line): one run, held nowhere",
         {{10, 0}, {10 - 0.505e-5 + 2.5e-9, 5}, {10 - 1.01e-5, 10}},
         {surface, surface}},
    };
    constexpr int parts = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Array<EdgeKind> expected;
        for (const EdgeKind kind : c.stretches)
            for (int k = 0; k < parts; ++k)
                expected.push(kind);
        EXPECT_EQ(boundary_edge_kinds(outline_mesh(c.corners, parts)), expected);
    }
}

// Chains over ground from x = 0 to x = 10 (tol = 1e-5), or to the width a row
// gives. Each drawn edge is split into `parts` edges of the chain, as the mesh
// splits an edge of the outline. A corner joins a run within max(1e-9·W, 1e-8·L)
// of its line, L the run's length: for a face 10 m high, 1e-7 m up to a width of
// 100 m, 1e-9·W beyond.
TEST(HeldAlongChain, ByStraightRuns)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A face from (w, 0) to (w − 1.01·tol, 10), tol = 1e-6·w, drawn as two edges
    // whose corner is moved by `off` in x: the face is so steep that this moves it
    // `off` off the face's line, to 1e-12 of itself.
    auto turned = [](double w, double off) {
        return std::vector<std::pair<double, double>>{
            {w, 0}, {w - 0.505e-6 * w + off, 5}, {w - 1.01e-6 * w, 10}};
    };
    // The same drawn as two edges that turn by a sine of `s`, bowed out of the
    // ground: the corner s/4 of the face's length off its line.
    auto bowed = [&turned](double w, double s) { return turned(w, 10 * s / 4); };
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> corners;
        int parts;
        std::vector<bool> held;  // for each drawn edge
        double width = 10;
    };
    const Case cases[] = {
        {"a straight face of run 0.99·tol in 4 parts", {{10, 0}, {10 - 0.99e-5, 5}}, 4, {true}},
        {"the same of run 1.01·tol", {{10, 0}, {10 - 1.01e-5, 5}}, 4, {false}},
        {"leaning by the least step of x", {{10, 0}, {std::nextafter(10.0, 0.0), 5}}, 4, {true}},
        {"a vertical left side, running down", {{0, 5}, {0, 0}}, 4, {true}},
        {"a face of run 1.01·tol turning where its corner is 0.99·1e-7 outside the line: one "
         "run",
         turned(10, 0.99e-7),
         1,
         {false, false}},
        {"the same 0.99·1e-7 inside it", turned(10, -0.99e-7), 1, {false, false}},
        {"the same 1.01·1e-7 outside it: the lower edge a run of its own, held",
         turned(10, 1.01e-7),
         1,
         {true, false}},
        {"the same 1.01·1e-7 inside it", turned(10, -1.01e-7), 1, {true, false}},
        {"the same the least step of x outside it",
         turned(10, std::nextafter(10.0, 20.0) - 10),
         1,
         {false, false}},
        {"on ground 1e4 m wide, where 1e-9·W governs: the corner 0.99·1e-5 outside the line",
         turned(1e4, 0.99e-5),
         1,
         {false, false},
         1e4},
        {"the same 1.01·1e-5 outside it", turned(1e4, 1.01e-5), 1, {true, false}, 1e4},
        {"on ground 1 m wide: edges that turn by a sine of 1e-9 are one run",
         bowed(1, 1e-9),
         4,
         {false, false},
         1},
        {"the same turning by a sine of 1e-7: two runs, the lower held",
         bowed(1, -1e-7),
         4,
         {true, false},
         1},
        {"on ground 15 m wide: edges that turn by a sine of 1e-9 are one run",
         bowed(15, 1e-9),
         4,
         {false, false},
         15},
        {"the same turning by a sine of 1e-6: two runs, the lower held",
         bowed(15, 1e-6),
         4,
         {true, false},
         15},
        {"a vertical side below a face leaning 0.1 mm",
         {{10, 0}, {10, 2}, {10 - 1e-4, 5}},
         4,
         {true, false}},
        {"a left side below a face leaning 0.1 mm, running down",
         {{1e-4, 5}, {0, 2}, {0, 0}},
         4,
         {false, true}},
        {"a vertical side 2 m high below a face 8 m high leaning 0.1 mm, beside 100 m",
         {{100, 0}, {100, 2}, {100 - 1e-4, 10}},
         4,
         {true, false},
         100},
        {"a vertical side 2 m high below a face 8 m high leaning 20 µm, beside 15 m",
         {{15, 0}, {15, 2}, {15 - 2e-5, 10}},
         4,
         {true, false},
         15},
        {"a corner that isn't a number between held edges",
         {{10, 0}, {10, 2}, {nan, 3}, {10, 5}},
         1,
         {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> xs = {c.corners[0].first}, ys = {c.corners[0].second};
        std::vector<bool> expected;
        for (size_t i = 0; i + 1 < c.corners.size(); ++i) {
            const auto [x0, y0] = c.corners[i];
            const auto [x1, y1] = c.corners[i + 1];
            for (int k = 1; k <= c.parts; ++k) {
                const double t = double(k) / c.parts;
                xs.push_back(k == c.parts ? x1 : x0 + t * (x1 - x0));
                ys.push_back(k == c.parts ? y1 : y0 + t * (y1 - y0));
                expected.push_back(c.held[i]);
            }
        }
        EXPECT_EQ(held_along_chain(xs.data(), ys.data(), int64_t(xs.size()), 0, c.width), expected);
    }

    const double xs[] = {10, 10, 10}, ys[] = {0, 2, 5};
    EXPECT_EQ(held_along_chain(xs, ys, 3, 10, 10), std::vector<bool>({false, false}))
        << "ground of no width has no side";
    EXPECT_EQ(held_along_chain(xs, ys, 3, nan, 10), std::vector<bool>({false, false}))
        << "ground whose width isn't a number";
    EXPECT_TRUE(held_along_chain(xs, ys, 1, 0, 10).empty()) << "a single corner has no edge";
}

TEST(BoundaryEdgeKinds, NoEdgesNoNodes)
{
    EXPECT_EQ(boundary_edge_kinds(Mesh{}).size(), 0);
}

TEST(BoundaryEdgeKindsDeathTest, CornerOutsideTheNodeList)
{
    Mesh m = testing_meshes::block_mesh(0, 0, 10, 5, 2, 1);
    m.edges.set(5, 15);
    const int line = __LINE__ + 1;
    EXPECT_EXIT(boundary_edge_kinds(m), testing::ExitedWithCode(101),
                "^error: index 15 is out of range for a list of 15 items\n --> "
                ".*edge_kind_test.cpp:" +
                    std::to_string(line));
}

}  // namespace
}  // namespace geo
