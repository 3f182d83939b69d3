// A face whose toe is the ground's right end: 10 m high over a firm base at toe
// level, in the New Slope soil (c′ 10 kPa, φ′ 20°, γ 20) and the default mesh,
// with crests of 15 and 200 m and runs of 1e-5 to 1e-2 horizontal per vertical.
// Its element edges are held as the ground's side all together or none of them,
// by whether the whole face lies within 1e-6 of the width of the ground's right
// end; a face held along its lowest elements alone stood too well.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/analysis/prepare.h"
#include "app/analysis/run_analysis.h"
#include "geo/element/edge_kind.h"
#include "tests/app/analysis/outline_document.h"

namespace {

using quorin::Str;

// (0, 0), (toe, 0), (crest, 10), (0, 10), only the finite elements asked for.
app::Document face_at_the_end(const char* crest, const char* toe)
{
    app::Document doc = app::analysis_testing::outline_document(
        {0, 0, std::atof(toe), 0, std::atof(crest), 10, 0, 10}, "10", "20", false);
    doc.runLem = false;
    return doc;
}

struct Cell {
    const char* what;
    const char* crest;
    const char* toe;  // crest + 10 × the slope, as 4 decimals write it
    bool held;        // the face within 1e-6 of the width (2e-4 m at crest 200)
    double fos;       // when free: the figure of the 1e-2 column of its crest
};
// Every face that isn't held stands free along its whole height, as the face of
// the 1e-2 column does, so its factor is within 5 % of that column's: a step or
// two of the search's bisection at its accuracy of 0.01. Held along its lowest
// elements alone, crest 15 at 1e-5 stood at 0.412 and crest 200 at 1e-4 at 0.638.
constexpr Cell cells[] = {
    {"crest 15, slope 1e-5: a run of 0.0001 in 15.0001 m", "15", "15.0001", false, 0.348},
    {"crest 15, slope 1e-4", "15", "15.001", false, 0.348},
    {"crest 15, slope 1e-3", "15", "15.01", false, 0.348},
    {"crest 15, slope 1e-2", "15", "15.1", false, 0.348},
    {"crest 200, slope 1e-5: a run of 0.0001 in 200.0001 m", "200", "200.0001", true, 0},
    {"crest 200, slope 1e-4", "200", "200.001", false, 0.467},
    {"crest 200, slope 1e-3", "200", "200.01", false, 0.467},
    {"crest 200, slope 1e-2", "200", "200.1", false, 0.467},
};

// The kinds of the face's element edges: the steep outer edges right of the
// crest's middle.
TEST(SideFace, HeldWhollyOrNotAtAll)
{
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.what);
        const app::Prepared p =
            app::prepare_document(face_at_the_end(c.crest, c.toe), app::Stage::mesh, {});
        ASSERT_EQ(p.reached, app::Stage::mesh) << p.problem.view();
        const geo::Mesh& m = p.made.mesh;
        const quorin::Array<geo::EdgeKind> kinds = geo::boundary_edge_kinds(m);
        const double middle = std::atof(c.crest) / 2;
        int64_t face_edges = 0;
        double height = 0;
        for (int64_t k = 0; k < kinds.size(); ++k) {
            const int64_t a = m.edges.at(3 * k), b = m.edges.at(3 * k + 2);
            const double dy = m.y.at(b) - m.y.at(a);
            if (m.x.at(a) < middle || std::abs(dy) < std::abs(m.x.at(b) - m.x.at(a)))
                continue;
            ++face_edges;
            height += dy;
            EXPECT_EQ(kinds.at(k), c.held ? geo::EdgeKind::side : geo::EdgeKind::surface)
                << "the face's edge from y = " << m.y.at(a) << " to " << m.y.at(b);
        }
        EXPECT_GT(face_edges, 1);
        EXPECT_NEAR(height, 10, 1e-9);
    }
}

// Whole runs of the table: seconds in all, so labelled slow.
TEST(SideFaceRuns, FactorsOfTheTable)
{
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.what);
        const app::Results r = app::run_analysis(face_at_the_end(c.crest, c.toe), {});
        ASSERT_EQ(r.problem, ""_s);
        if (c.held) {
            // A face held wholly can't fail: the ground holds at every factor.
            EXPECT_TRUE(r.stability.above) << r.stability.fos;
            continue;
        }
        EXPECT_FALSE(r.stability.above);
        EXPECT_NEAR(r.stability.fos, c.fos, 0.05 * c.fos);
    }
}

}  // namespace
