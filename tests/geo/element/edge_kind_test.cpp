// Kinds of the mesh's outer edges: base, side and surface.
#include <gtest/gtest.h>

#include <string>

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
