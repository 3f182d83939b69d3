// Polylines on their way into a recording: mapping, dropping non-finite points,
// culling, clipping to the guard band and thinning, compared element by element.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "quorin-runtime/ui/polyline.h"
#include "tests/quorin-runtime/ui/path_elements.h"

namespace quorin {
namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

using testing_support::L;
using testing_support::M;
using testing_support::Z;

// Each case appends to a fresh path in an 800 by 600 drawing, with the default Affine, which
// leaves these points where they are. It checks both the route and every element. The band cases
// show the band's extent: 1024 px past each edge, so x runs from -1024 to 1824 and y from -1024 to
// 1624. Clipping starts only once a coordinate lies beyond 100000 px, and culling is tried before
// it.
TEST(Polyline, EdgeCases)
{
    struct Case {
        // The cull margin lies between 250 and 257 px past the drawing. In these cases a polyline
        // is kept if any point is within it, as -250 keeps one that reaches -1000, and culled when
        // every point lies beyond it, as with -257, -300 and -1000.
        const char* what;
        // Flat x, y pairs; a trailing odd number is dropped. A pair with either coordinate
        // non-finite is skipped and the line carries on to the next good point. Thinning compares
        // each point with the last point kept: (0.2, 0.2) is dropped though it is 0.28 px away
        // diagonally, because both axes moved within a quarter pixel, while (0.4, 0) is kept.
        std::vector<double> xy;
        // Closing adds Z after the last point, so even a single point gives M then Z.
        bool closed;
        PolylineRoute route;
        // A culled polyline appends nothing, so its expected path is empty. Fewer than two
        // numbers, and points that are all non-finite, are reported as culled too.
        std::vector<PathElement> path;
    } const cases[] = {
        {"points within a quarter pixel are thinned",
         {0, 0, 0.1, 0.1, 0.2, 0.2, 10, 10},
         false,
         PolylineRoute::direct,
         {M(0, 0), L(10, 10)}},
        {"the final point is always kept",
         {0, 0, 0.1, 0.1},
         false,
         PolylineRoute::direct,
         {M(0, 0), L(0.1, 0.1)}},
        {"thinning measures from the point added last",
         {0, 0, 0.2, 0, 0.4, 0, 0.6, 0, 5, 5},
         false,
         PolylineRoute::direct,
         {M(0, 0), L(0.4, 0), L(5, 5)}},
        {"one point", {5, 5}, false, PolylineRoute::direct, {M(5, 5)}},
        {"one point, closed", {5, 5}, true, PolylineRoute::direct, {M(5, 5), Z()}},
        {"an odd last number is ignored",
         {0, 0, 10, 10, 7},
         false,
         PolylineRoute::direct,
         {M(0, 0), L(10, 10)}},
        {"fewer than two numbers", {3}, false, PolylineRoute::culled, {}},
        {"non-finite points are skipped without a break",
         {0, 0, nan, 5, 10, 0, inf, 3, 4, -inf, 20, 0},
         false,
         PolylineRoute::direct,
         {M(0, 0), L(10, 0), L(20, 0)}},
        {"only non-finite points", {nan, 0, 0, inf}, false, PolylineRoute::culled, {}},
        {"wholly left of the drawing",
         {-300, 0, -1000, 50, -257, 700},
         false,
         PolylineRoute::culled,
         {}},
        {"wholly below the drawing", {0, 900, 500, 857}, true, PolylineRoute::culled, {}},
        {"within the cull margin stays",
         {-250, 0, -1000, 50},
         false,
         PolylineRoute::direct,
         {M(-250, 0), L(-1000, 50)}},
        {"far out but not beyond 100000 px is not clipped",
         {-100000, 10, 100, 10},
         false,
         PolylineRoute::direct,
         {M(-100000, 10), L(100, 10)}},
        {"far out is clipped to the guard band",
         {-200000, 10, 100, 10},
         false,
         PolylineRoute::clipped,
         {M(-1024, 10), L(100, 10)}},
        {"open, leaving the band and coming back, gives two subpaths",
         {0, 0, -200000, 0, -200000, 100, 0, 100},
         false,
         PolylineRoute::clipped,
         {M(0, 0), L(-1024, 0), M(-1024, 100), L(0, 100)}},
        {"closed, it stays one figure along the band's edge",
         {0, 0, -200000, 0, -200000, 100, 0, 100},
         true,
         PolylineRoute::clipped,
         {M(0, 0), L(-1024, 0), L(-1024, 100), L(0, 100), Z()}},
        {"a closed shape around the drawing becomes the band",
         {-2e5, -2e5, 2e5, -2e5, 2e5, 2e5, -2e5, 2e5},
         true,
         PolylineRoute::clipped,
         {M(-1024, 1624), L(-1024, -1024), L(1824, -1024), L(1824, 1624), Z()}},
        {"far out and wholly outside is culled before any clipping",
         {-200000, -200000, -150000, -150000},
         false,
         PolylineRoute::culled,
         {}},
    };
    // Because the scratch is shared, no case may depend on what the previous call left in it.
    PolylineScratch scratch;  // shared by the cases, as in one recording
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Path path;
        EXPECT_EQ(append_polyline(path, t.xy, t.closed, Affine{}, 800, 600, scratch), t.route);
        EXPECT_EQ(elements(path), t.path);
    }
}

TEST(Polyline, PointsAreMappedBeforeTheyAreThinnedAndCulled)
{
    PolylineScratch scratch;
    const std::vector<double> xy = {1, 1, 1.1, 1.1, 5, 5};
    Path path;
    // Scaled by 4, the second point lies 0.4 px from the first and is kept.
    append_polyline(path, xy, false, affine_scale(4, 4), 800, 600, scratch);
    EXPECT_EQ(elements(path), (std::vector<PathElement>{M(4, 4), L(4.4, 4.4), L(20, 20)}));

    // Moved 2000 px left, the points run from x -1999 to -1995. That is beyond the cull margin, so
    // it is the mapped points that are culled, not the given ones.
    Path moved;
    EXPECT_EQ(append_polyline(moved, xy, false, affine_translation(-2000, 0), 800, 600, scratch),
              PolylineRoute::culled);
    EXPECT_TRUE(elements(moved).empty());
}

TEST(Polyline, WithoutThinningEveryPointIsKept)
{
    PolylineScratch scratch;
    const std::vector<double> close = {0, 0, 0.1, 0.1, 0.2, 0.2, 10, 10};
    Path path;
    // The final 0.0 turns thinning off, so points 0.1 px apart all stay.
    append_polyline(path, close, true, Affine{}, 800, 600, scratch, 0.0);
    EXPECT_EQ(elements(path),
              (std::vector<PathElement>{M(0, 0), L(0.1, 0.1), L(0.2, 0.2), L(10, 10), Z()}));
    // Clipped to the guard band first, the points that remain are all kept too.
    const std::vector<double> far = {0, 0, 0.1, 0, -200000, 0, -200000, 0.1, 0.1, 0.1};
    Path clipped;
    EXPECT_EQ(append_polyline(clipped, far, false, Affine{}, 800, 600, scratch, 0.0),
              PolylineRoute::clipped);
    // The open path leaves the band and comes back, so it splits at x = -1024 into two subpaths,
    // and each keeps its 0.1 px steps.
    EXPECT_EQ(elements(clipped), (std::vector<PathElement>{M(0, 0), L(0.1, 0), L(-1024, 0),
                                                           M(-1024, 0.1), L(0.1, 0.1)}));
}

// The second call starts its own subpath after what the path already holds, and its Z closes only
// that subpath.
TEST(Polyline, AppendsToWhatThePathHolds)
{
    PolylineScratch scratch;
    Path path;
    const std::vector<double> a = {0, 0, 10, 0}, b = {0, 5, 10, 5};
    append_polyline(path, a, false, Affine{}, 800, 600, scratch);
    append_polyline(path, b, true, Affine{}, 800, 600, scratch);
    EXPECT_EQ(elements(path),
              (std::vector<PathElement>{M(0, 0), L(10, 0), M(0, 5), L(10, 5), Z()}));
}

}  // namespace
}  // namespace quorin
