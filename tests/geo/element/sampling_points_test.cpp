// Sampling points of six-node triangles: positions, weights, the shared shape
// values, and derivatives that reproduce quadratic fields exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geo/element/sampling_points.h"

namespace geo {
namespace {

using quorin::Array;

// One six-node element on the given corners, mid-side nodes at the middles.
Mesh one_element(double x1, double y1, double x2, double y2, double x3, double y3)
{
    Mesh m;
    m.x = {x1, x2, x3, (x1 + x2) / 2, (x2 + x3) / 2, (x3 + x1) / 2};
    m.y = {y1, y2, y3, (y1 + y2) / 2, (y2 + y3) / 2, (y3 + y1) / 2};
    m.tri = {0, 1, 2, 3, 4, 5};
    m.soil = {0};
    return m;
}

TEST(SamplingPoints, RightTriangle)
{
    const SamplingPoints sp = sampling_points(one_element(0, 0, 2, 0, 0, 2));
    const double n0[] = {2.0 / 9, -1.0 / 9, -1.0 / 9, 4.0 / 9, 1.0 / 9, 4.0 / 9};
    ASSERT_EQ(sp.n.size(), 18);
    for (int j = 0; j < 6; ++j)
        EXPECT_NEAR(sp.n.at(j), n0[j], 1e-15);
    // Point k is the first point with its corners turned: N1 of point 0 is N2 of point 1.
    EXPECT_NEAR(sp.n.at(6 + 1), n0[0], 1e-15);
    EXPECT_NEAR(sp.n.at(12 + 2), n0[0], 1e-15);
    EXPECT_NEAR(sp.n.at(12 + 5), n0[3], 1e-15);

    const double px[] = {1.0 / 3, 4.0 / 3, 1.0 / 3};
    const double py[] = {1.0 / 3, 1.0 / 3, 4.0 / 3};
    ASSERT_EQ(sp.x.size(), 3);
    ASSERT_EQ(sp.dndx.size(), 18);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(sp.x.at(k), px[k], 1e-15);
        EXPECT_NEAR(sp.y.at(k), py[k], 1e-15);
        EXPECT_NEAR(sp.w.at(k), 2.0 / 3, 1e-15);  // det 4, over 6
    }
}

// The derivatives of any quadratic field f, summed over the nodes, give its
// exact gradient at each point; for a linear field the weights add up to the area.
TEST(SamplingPoints, DerivativesReproduceQuadraticFields)
{
    struct Field {
        const char* what;
        double (*f)(double, double);
        double (*fx)(double, double);
        double (*fy)(double, double);
    };
    const Field fields[] = {
        {"constant", [](double, double) { return 3.0; }, [](double, double) { return 0.0; },
         [](double, double) { return 0.0; }},
        {"x", [](double x, double) { return x; }, [](double, double) { return 1.0; },
         [](double, double) { return 0.0; }},
        {"x^2 + 3xy - 2y^2", [](double x, double y) { return x * x + 3 * x * y - 2 * y * y; },
         [](double x, double y) { return 2 * x + 3 * y; },
         [](double x, double y) { return 3 * x - 4 * y; }},
    };
    struct Shape {
        const char* what;
        Mesh mesh;
        double area;
    };
    const Shape shapes[] = {
        {"right triangle", one_element(0, 0, 2, 0, 0, 2), 2.0},
        {"skewed triangle", one_element(1, -1, 7, 0.5, 2.5, 4), 13.875},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        const SamplingPoints sp = sampling_points(s.mesh);
        EXPECT_NEAR(sp.w.at(0) + sp.w.at(1) + sp.w.at(2), s.area, 1e-12);
        for (const Field& f : fields) {
            SCOPED_TRACE(f.what);
            for (int k = 0; k < 3; ++k) {
                double gx = 0, gy = 0, value = 0;
                for (int j = 0; j < 6; ++j) {
                    const double fj = f.f(s.mesh.x.at(j), s.mesh.y.at(j));
                    gx += sp.dndx.at(6 * k + j) * fj;
                    gy += sp.dndy.at(6 * k + j) * fj;
                    value += sp.n.at(6 * k + j) * fj;
                }
                const double x = sp.x.at(k), y = sp.y.at(k);
                EXPECT_NEAR(value, f.f(x, y), 1e-12);
                EXPECT_NEAR(gx, f.fx(x, y), 1e-12);
                EXPECT_NEAR(gy, f.fy(x, y), 1e-12);
            }
        }
    }
}

TEST(SamplingPoints, SignsCountsAndEmptyMesh)
{
    // A clockwise element keeps the sign of its determinant in its weights.
    const SamplingPoints cw = sampling_points(one_element(0, 0, 0, 2, 2, 0));
    EXPECT_NEAR(cw.w.at(0), -2.0 / 3, 1e-15);

    // Elements are counted by the soil list: a second element in tri without a
    // soil entry gets no points.
    Mesh two = one_element(0, 0, 2, 0, 0, 2);
    for (int j = 0; j < 6; ++j)
        two.tri.push(two.tri.at(j));
    const SamplingPoints one = sampling_points(two);
    EXPECT_EQ(one.x.size(), 3);
    EXPECT_EQ(one.dndy.size(), 18);

    const SamplingPoints none = sampling_points(Mesh{});
    EXPECT_EQ(none.x.size(), 0);
    EXPECT_EQ(none.w.size(), 0);
    EXPECT_EQ(none.dndx.size(), 0);
    EXPECT_EQ(none.n.size(), 18);  // the same for every element, so made without one
}

TEST(SamplingPointsDeathTest, NodeOutsideTheLists)
{
    Mesh bad_node = one_element(0, 0, 2, 0, 0, 2);
    bad_node.tri.set(1, 6);
    const int line = __LINE__ + 1;
    EXPECT_EXIT(sampling_points(bad_node), testing::ExitedWithCode(101),
                "^error: index 6 is out of range for a list of 6 items\n --> "
                ".*sampling_points_test.cpp:" +
                    std::to_string(line));

    Mesh short_tri = one_element(0, 0, 2, 0, 0, 2);
    short_tri.soil.push(0);  // a second element whose corners are missing
    EXPECT_EXIT(sampling_points(short_tri), testing::ExitedWithCode(101),
                "^error: index 6 is out of range for a list of 6 items\n");
}

}  // namespace
}  // namespace geo
