// The sampling-point geometry as the result fields read it: the derivatives of
// the unit right triangle worked out by hand, and the derivatives of every point
// of a block summing to zero, so that a uniform displacement strains nothing.
#include <cstdint>

#include <gtest/gtest.h>

#include "geo/element/sampling_points.h"
#include "tests/geo/block_mesh.h"

namespace geo {
namespace {

// Corners (0, 0), (1, 0), (0, 1): D = 1, weights 1/6, b = (−1, 1, 0) and
// c = (−1, 0, 1). At point 0, area coordinates (2/3, 1/6, 1/6), the six
// derivatives are (4Li − 1)·bi at the corners and 4(Li·bj + Lj·bi) at the mid-sides.
TEST(SamplingPointGeometry, UnitRightTriangle)
{
    Mesh m;
    m.x = {0, 1, 0, 0.5, 0.5, 0};
    m.y = {0, 0, 1, 0, 0.5, 0.5};
    m.tri = {0, 1, 2, 3, 4, 5};
    m.soil = {0};
    const SamplingPoints sp = sampling_points(m);

    const double at[3][2] = {{1.0 / 6, 1.0 / 6}, {2.0 / 3, 1.0 / 6}, {1.0 / 6, 2.0 / 3}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(sp.x.at(k), at[k][0], 1e-15);
        EXPECT_NEAR(sp.y.at(k), at[k][1], 1e-15);
        EXPECT_NEAR(sp.w.at(k), 1.0 / 6, 1e-15);
    }
    const double dndx[6] = {-5.0 / 3, -1.0 / 3, 0, 2, 2.0 / 3, -2.0 / 3};
    const double dndy[6] = {-5.0 / 3, 0, -1.0 / 3, -2.0 / 3, 2.0 / 3, 2};
    for (int j = 0; j < 6; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(sp.dndx.at(j), dndx[j], 1e-15);
        EXPECT_NEAR(sp.dndy.at(j), dndy[j], 1e-15);
    }
}

TEST(SamplingPointGeometry, DerivativesSumToZeroAtEveryPoint)
{
    const Mesh m = testing_meshes::block_mesh(-3.0, 2.0, 7.0, 2.5, 4, 3);
    const SamplingPoints sp = sampling_points(m);
    const int64_t elements = m.soil.size();
    ASSERT_EQ(sp.x.size(), 3 * elements);
    ASSERT_EQ(sp.dndx.size(), 18 * elements);
    ASSERT_EQ(sp.dndy.size(), 18 * elements);
    double area = 0;
    for (int64_t p = 0; p < 3 * elements; ++p) {
        SCOPED_TRACE(p);
        double sx = 0, sy = 0;
        for (int64_t j = 0; j < 6; ++j) {
            sx += sp.dndx.at(6 * p + j);
            sy += sp.dndy.at(6 * p + j);
        }
        EXPECT_NEAR(sx, 0.0, 1e-12);
        EXPECT_NEAR(sy, 0.0, 1e-12);
        area += sp.w.at(p);
    }
    EXPECT_NEAR(area, 7.0 * 2.5, 1e-12);
}

}  // namespace
}  // namespace geo
