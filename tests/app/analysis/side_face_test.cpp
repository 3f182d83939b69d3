// A face whose toe is the ground's right end: 10 m high over a firm base at toe
// level, in the New Slope soil (c′ 10 kPa, φ′ 20°, γ 20) and the default mesh,
// with crests of 15 and 200 m and runs of 1e-5 to 1e-2 horizontal per vertical,
// and a column of ground 1 m wide whose face leans a few millionths of that.
// Its element edges are held as the ground's side all together or none of them,
// by whether the whole face lies within 1e-6 of the width of the ground's right
// end, however many edges draw it; a face held along its lowest elements alone
// stood too well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/analysis/prepare.h"
#include "app/analysis/run_analysis.h"
#include "app/doc/numbers.h"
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

// The kinds of the face's element edges: the steep outer edges right of x =
// `middle` (left of W − middle when mirrored), and the height they span.
struct FaceEdges {
    std::vector<geo::EdgeKind> kinds;
    std::vector<double> bottoms;  // the lower corner's y of each
    double height = 0;
};
FaceEdges face_edges(const app::Document& doc, double middle, bool mirrored)
{
    FaceEdges out;
    const app::Prepared p = app::prepare_document(doc, app::Stage::mesh, {});
    EXPECT_EQ(p.reached, app::Stage::mesh) << p.problem.view();
    const geo::Mesh& m = p.made.mesh;
    const quorin::Array<geo::EdgeKind> kinds = geo::boundary_edge_kinds(m);
    double w = 0;
    for (int64_t i = 0; i < m.x.size(); ++i)
        w = std::max(w, m.x.at(i));
    for (int64_t k = 0; k < kinds.size(); ++k) {
        const int64_t a = m.edges.at(3 * k), b = m.edges.at(3 * k + 2);
        const double dy = m.y.at(b) - m.y.at(a);
        if ((mirrored ? w - m.x.at(a) : m.x.at(a)) < middle ||
            std::abs(dy) < std::abs(m.x.at(b) - m.x.at(a)))
            continue;
        out.kinds.push_back(kinds.at(k));
        out.bottoms.push_back(std::min(m.y.at(a), m.y.at(b)));
        out.height += std::abs(dy);
    }
    return out;
}

TEST(SideFace, HeldWhollyOrNotAtAll)
{
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.what);
        const FaceEdges face =
            face_edges(face_at_the_end(c.crest, c.toe), std::atof(c.crest) / 2, false);
        EXPECT_GT(face.kinds.size(), 1u);
        EXPECT_NEAR(face.height, 10, 1e-9);
        const geo::EdgeKind kind = c.held ? geo::EdgeKind::side : geo::EdgeKind::surface;
        EXPECT_EQ(face.kinds, std::vector<geo::EdgeKind>(face.kinds.size(), kind));
    }
}

// A face of run `lean`·tol (tol = 1e-6·W) from its toe at the ground's right end,
// drawn as `edges` edges that turn by a sine of `turn` at each corner between them.
struct TurnedFace {
    const char* what;
    double crest;
    double turn;  // the sine of the angle between two edges that meet
    double fos;   // the straight face's, from the table above, or measured
    int edges = 2;
    double lean = 1.01;
};
constexpr TurnedFace turned_faces[] = {
    {"crest 15, a turn of sine 1e-9", 15, 1e-9, 0.348},
    {"crest 15, a turn of sine 1e-12", 15, 1e-12, 0.348},
    {"crest 200, a turn of sine 1e-9", 200, 1e-9, 0.467},
    {"crest 200, a turn of sine 1e-12", 200, 1e-12, 0.467},
    // A column 1 m wide, whose straight face stands at 0.308 whether it leans by
    // 1.01·tol or 3·tol.
    {"crest 1, straight", 1, 0, 0.308, 1},
    {"crest 1, a turn of sine 1e-9", 1, 1e-9, 0.308},
    {"crest 1, 10 edges that turn by a sine of 1e-9", 1, 1e-9, 0.308, 10},
    {"crest 1, 10 edges that turn by a sine of 1e-9, leaning 3·tol", 1, 1e-9, 0.308, 10, 3},
};

// The corners (0, 0), (toe, 0), the turns, (crest, 10), (0, 10), with the toe at
// W = crest / (1 − lean·1e-6), so that the run W − crest is lean·1e-6·W. The
// corners between the edges lie on a circle's arc through the toe and the top,
// bowed out of the ground: corner k of n edges l long each, moved square to the
// face by d_k = u·l·k(n − k), turns the edges that meet there by 2u (as
// 2·atan(u), to far below rounding at these sines), so u = s/2 for a turn of
// sine s.
std::vector<double> turned_face_corners(const TurnedFace& t)
{
    const double toe = t.crest / (1 - t.lean * 1e-6);
    const double dx = t.crest - toe, dy = 10, length = std::hypot(dx, dy);
    const double u = t.turn / 2, l = length / t.edges;
    std::vector<double> corners = {0, 0, toe, 0};
    for (int k = 1; k < t.edges; ++k) {
        const double along = double(k) / t.edges, d = u * l * k * (t.edges - k);
        // (dy, −dx)/L is square to the face, pointing out of the ground on its right.
        corners.push_back(toe + along * dx + d * dy / length);
        corners.push_back(along * dy - d * dx / length);
    }
    for (const double v : {t.crest, 10.0, 0.0, 10.0})
        corners.push_back(v);
    return corners;
}

app::Document turned_face(const TurnedFace& t)
{
    app::Document doc =
        app::analysis_testing::outline_document(turned_face_corners(t), "10", "20", false, true);
    doc.runLem = false;
    return doc;
}

// Held along its lower edge alone, the face at crest 15 stood at 0.644 and that
// at crest 200 at 0.770; the column 1 m wide, cut into runs where its corners lie
// more than 1e-9 m off the line, at 0.670 in 2 edges and 2.44 in 10. The turns'
// corners lie at most 1.25e-9 of the face's length off the line from toe to top,
// within 1e-8 of it, so at any width the face is one straight run, and free.
TEST(SideFace, AFaceDrawnAsSeveralEdgesIsOneRun)
{
    for (const TurnedFace& t : turned_faces) {
        SCOPED_TRACE(t.what);
        // The turns as the document holds them, read back from its texts: within
        // 2 % of the sine asked for (the corners' x are rounded to about 1e-14 at
        // crest 200, against a move of 2.5e-12 at a sine of 1e-12).
        const app::Document doc = turned_face(t);
        const quorin::Array<app::Point>& p = doc.regions.at(0).points;
        ASSERT_EQ(p.size(), 3 + t.edges);
        for (int k = 1; k < t.edges; ++k) {
            double x[3], y[3];
            for (int j = 0; j < 3; ++j) {
                x[j] = app::parse_number(p.at(k + j).x).value;
                y[j] = app::parse_number(p.at(k + j).y).value;
            }
            const double ax = x[1] - x[0], ay = y[1] - y[0], bx = x[2] - x[1], by = y[2] - y[1];
            const double sine =
                std::abs(ax * by - ay * bx) / (std::hypot(ax, ay) * std::hypot(bx, by));
            EXPECT_NEAR(sine, t.turn, 0.02 * t.turn) << "at corner " << k;
        }

        const FaceEdges face = face_edges(doc, t.crest / 2, false);
        EXPECT_GT(face.kinds.size(), 1u);
        EXPECT_NEAR(face.height, 10, 1e-9);
        EXPECT_EQ(face.kinds,
                  std::vector<geo::EdgeKind>(face.kinds.size(), geo::EdgeKind::surface));
    }
}

// At a crest of 15, against a tolerance of 15 µm, edges that turn by a sine of
// 1e-6 meet 2.5 µm off the line from toe to top, and 10 edges that turn by 1e-7
// 0.45 to 1.25 µm off it: real corners, so the face is cut there, and its lower
// edges, within the tolerance of the end, are held while the rest is free. The
// run says so in one line.
TEST(SideFace, AFaceHeldInPartIsSaidOnce)
{
    struct Turns {
        int edges;
        double turn;  // negative: bowed into the ground
    };
    for (const bool mirrored : {false, true}) {
        for (const Turns t : {Turns{2, 1e-6}, Turns{2, -1e-6}, Turns{10, 1e-7}}) {
            SCOPED_TRACE(std::string(mirrored ? "facing left, " : "facing right, ") +
                         std::to_string(t.edges) + " edges turning by " + std::to_string(t.turn));
            app::Document doc = app::analysis_testing::outline_document(
                turned_face_corners({"", 15, t.turn, 0, t.edges, 1.01}), "10", "20", mirrored,
                true);
            doc.runLem = false;
            const FaceEdges face = face_edges(doc, 7.5, mirrored);
            ASSERT_GT(face.kinds.size(), 2u);
            const auto [lowest, highest] =
                std::minmax_element(face.bottoms.begin(), face.bottoms.end());
            EXPECT_EQ(face.kinds[size_t(lowest - face.bottoms.begin())], geo::EdgeKind::side)
                << "at the toe";
            EXPECT_EQ(face.kinds[size_t(highest - face.bottoms.begin())], geo::EdgeKind::surface)
                << "at the top";

            const app::Prepared p = app::prepare_document(doc, app::Stage::mesh, {});
            ASSERT_EQ(p.reached, app::Stage::mesh) << p.problem.view();
            ASSERT_EQ(p.warnings.size(), 1);
            EXPECT_EQ(std::string(p.warnings.at(0).view()),
                      std::string(mirrored ? "The left" : "The right") +
                          " side of the ground isn't quite vertical, and it is held only in "
                          "part: where it lies within a millionth of the ground's width of the "
                          "ground's end, it is held as a vertical side, by the slip circles too, "
                          "and elsewhere it isn't: if the ground goes on beyond it, make it "
                          "vertical, and it is held as a cut through that ground; if it is a "
                          "slope's face, lean it more, and none of it is held.");
        }
    }
}

// A face of run 0.99e-6·W at a crest of 15 is held wholly as the side, so it
// can't fail; the run says so in one line, naming the side it stands at.
TEST(SideFace, AFaceHeldThoughOffVerticalIsSaidOnce)
{
    const double toe = 15 / (1 - 0.99e-6);
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "facing left" : "facing right");
        app::Document doc = app::analysis_testing::outline_document({0, 0, toe, 0, 15, 10, 0, 10},
                                                                    "10", "20", mirrored, true);
        doc.runLem = false;
        const FaceEdges face = face_edges(doc, 7.5, mirrored);
        EXPECT_GT(face.kinds.size(), 1u);
        EXPECT_NEAR(face.height, 10, 1e-9);
        EXPECT_EQ(face.kinds, std::vector<geo::EdgeKind>(face.kinds.size(), geo::EdgeKind::side));

        const app::Prepared p = app::prepare_document(doc, app::Stage::mesh, {});
        ASSERT_EQ(p.reached, app::Stage::mesh) << p.problem.view();
        ASSERT_EQ(p.warnings.size(), 1);
        EXPECT_EQ(std::string(p.warnings.at(0).view()),
                  std::string(mirrored ? "The left" : "The right") +
                      " side of the ground isn't quite vertical, but it leans by less than a "
                      "millionth of the ground's width, so it is held as a vertical side, by the "
                      "slip circles too: draw it vertical, or lean it more if it is a slope's "
                      "face.");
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

// The faces drawn as several edges stand free as the straight ones do, within 5 %.
TEST(SideFaceRuns, FactorsOfAFaceDrawnAsSeveralEdges)
{
    for (const TurnedFace& t : turned_faces) {
        SCOPED_TRACE(t.what);
        const app::Results r = app::run_analysis(turned_face(t), {});
        ASSERT_EQ(r.problem, ""_s);
        EXPECT_FALSE(r.stability.above);
        EXPECT_NEAR(r.stability.fos, t.fos, 0.05 * t.fos);
    }
}

// New Slope's face of 83° (a run of 0.12 per metre), 10 m high with its toe on
// the base at the ground's end, is analysed as the face it is drawn: it fails, by
// both methods, and the run says it is analysed so, with no advice to draw ground
// beyond its toe, which has nothing below it.
TEST(SideFaceRuns, AFaceOnTheBaseIsAnalysedAsDrawn)
{
    struct Way {
        bool faces_left;
        double fos;  // the meshes of the two ways differ a little
    };
    for (const Way w : {Way{false, 0.421}, Way{true, 0.403}}) {
        SCOPED_TRACE(w.faces_left ? "facing left" : "facing right");
        const app::Results r = app::run_analysis(
            app::template_document("10"_s, "0.12"_s, "15"_s, "15"_s, "0"_s, false, w.faces_left),
            {});
        ASSERT_EQ(r.problem, ""_s);
        EXPECT_NEAR(r.stability.fos, w.fos, 0.02 * w.fos);
        EXPECT_NEAR(r.lem.bishop, 0.520, 0.005);
        ASSERT_GT(r.warnings.size(), 0);
        EXPECT_EQ(std::string(r.warnings.at(0).view()),
                  std::string(w.faces_left ? "The left" : "The right") +
                      " side of the ground isn't quite vertical, so it isn't held: it is analysed "
                      "as drawn, as a face standing on the base; if the ground goes on beyond it, "
                      "make it vertical, and it is held as a cut through that ground.");
        for (const Str& text : r.warnings)
            EXPECT_EQ(std::string(text.view()).find("draw ground beyond its toe"),
                      std::string::npos)
                << text.view();
    }
}

// A vertical face 10 m high 10 µm in from the right end (W 20), above a vertical
// side 5 m high, is held as the side by both methods, and the run says so: the
// slip circles find the ground level, and it holds at every factor.
TEST(SideFaceRuns, AFaceHeldInFromTheEndIsSaid)
{
    const app::Document doc = app::analysis_testing::outline_document(
        {0, 0, 20, 0, 20, 5, 19.99999, 5, 19.99999, 15, 0, 15}, "10", "20", false);
    const app::Results r = app::run_analysis(doc, {});
    ASSERT_EQ(r.problem, ""_s);
    EXPECT_TRUE(r.stability.above) << r.stability.fos;
    ASSERT_GT(r.warnings.size(), 1);
    EXPECT_EQ(std::string(r.warnings.at(0).view()),
              "A vertical face stands less than a millionth of the ground's width in from the "
              "ground's right end, so it is held as the ground's side there, by the slip circles "
              "too: draw it at the end, or further in if it is a slope's face.");
    EXPECT_EQ(std::string(r.warnings.at(1).view()),
              "Slip circles: no slip circle could be analysed: the ground is level.");
}

}  // namespace
