// The report's figures: the view each figure hands to the picture (seen through
// draw_report_picture's drawer), the HTML figure's white page under a picture
// drawn for 900 × 520, and the independence of a figure from the user's view.
// The document is a stored one, the results a two-element run (figure_fixtures.h).
#include "app/report/report_figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/doc/shapes.h"
#include "app/state/app_state.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/theme.h"
#include "tests/app/report/figure_fixtures.h"
#include "tests/app/viewport/expected_lines.h"

namespace app {
namespace {

using quorin::Array;
using quorin::Str;
using namespace expected;

// What the stand-in drawer was handed.
struct DrawCall {
    // Kept by address, so the test can check the drawer got the fixture's own document and not a
    // different one.
    const Document* document = nullptr;
    // Only the count is kept; the test compares it with region_polygons(doc_).size().
    int64_t polygons = 0;
    PictureState picture;
    uint32_t sideTab = 99;
    const Results* results = nullptr;
    bool resultsCurrent = false;
    PictureFraming framing = PictureFraming::canvas;
};
// Shared by every test and case, so it is cleared in SetUp and again before each case; a size of 1
// then means exactly one draw for one call.
std::vector<DrawCall> draw_calls;

// Takes the drawer's parameters and records each call instead of painting anything.
void keep_call(const Document& document, const Array<geo::RegionPolygon>& polygons,
               const PictureState& picture, uint32_t sideTab, const Results& results,
               bool resultsCurrent, PictureFraming framing)
{
    // The document and results are kept by address; they point at the fixture's members, which
    // live for the whole test.
    draw_calls.push_back(
        {&document, polygons.size(), picture, sideTab, &results, resultsCurrent, framing});
}

class ReportFigures : public ::testing::Test {
  protected:
    void SetUp() override { draw_calls.clear(); }
    quorin::FakeShaperScope fake_;
    // Every test in the fixture uses the same stored document and the same two-element run.
    const Document doc_ = testing_support::stored_document("seepage_fe.clivo");
    const Results results_ = testing_support::rectangle_run();
};

TEST_F(ReportFigures, EachFigureGivesThePictureItsOwnView)
{
    struct Case {
        ReportFigure figure;
        uint32_t sideTab;
        uint32_t field;
        bool mesh, deformed, slipCircle, slices;
    };
    const Case cases[] = {
        {ReportFigure::model, SideTab::model, ResultField::soils, false, false, false, false},
        {ReportFigure::mesh, SideTab::results, ResultField::soils, true, false, false, false},
        {ReportFigure::shear_strain, SideTab::results, ResultField::shear_strain, false, true,
         false, false},
        {ReportFigure::slip_circle, SideTab::results, ResultField::soils, false, false, true, true},
        {ReportFigure::pore_pressure, SideTab::results, ResultField::pore_pressure, false, false,
         false, false},
    };
    // Each case draws once at 640 × 290. It checks the fields that vary by figure, then checks
    // that everything else matches the shared view.
    for (const Case& t : cases) {
        SCOPED_TRACE(int(t.figure));
        draw_calls.clear();
        // keep_call is passed as the drawer, so this call only records what the picture would be
        // handed.
        draw_report_picture(doc_, results_, t.figure, 640, 290, keep_call);
        ASSERT_EQ(draw_calls.size(), 1u);
        const DrawCall& call = draw_calls[0];
        EXPECT_EQ(call.document, &doc_);
        EXPECT_EQ(call.results, &results_);
        EXPECT_EQ(call.polygons, region_polygons(doc_).size());
        EXPECT_EQ(call.sideTab, t.sideTab);
        EXPECT_TRUE(call.resultsCurrent);
        // Figures ask for figure framing, never the canvas framing the user's picture uses.
        EXPECT_EQ(call.framing, PictureFraming::figure);

        const PictureState& p = call.picture;
        EXPECT_EQ(p.field, t.field);
        EXPECT_EQ(p.mesh, t.mesh);
        EXPECT_EQ(p.deformed, t.deformed);
        EXPECT_EQ(p.slipCircle, t.slipCircle);
        EXPECT_EQ(p.slices, t.slices);
        EXPECT_TRUE(p.atFailure);
        EXPECT_EQ(p.moveScale, 1.0);
        EXPECT_TRUE(p.fitRequested);
        EXPECT_EQ(p.width, 640);
        EXPECT_EQ(p.height, 290);

        // Everything else: the shared view over a first-pass picture.
        PictureState expected;
        // Starts from a default PictureState, so p == expected also shows that every field not set
        // here keeps its default.
        expected.width = 640;
        expected.height = 290;
        expected.modelTab = ModelTab::analysis;
        expected.wallMoments = true;
        expected.field = t.field;
        expected.mesh = t.mesh;
        expected.deformed = t.deformed;
        expected.slipCircle = t.slipCircle;
        expected.slices = t.slices;
        EXPECT_TRUE(p == expected);
        EXPECT_EQ(p.scale, 20);
        EXPECT_EQ(p.snapStep, "0.5");
        EXPECT_TRUE(p.snapOn);
        EXPECT_FALSE(p.arrows);
        EXPECT_FALSE(p.yielding);
        EXPECT_EQ(p.picked.size(), 0);
        EXPECT_EQ(p.selected.size(), 0);
    }
}

TEST_F(ReportFigures, AnHtmlFigureIsAWhitePageUnderAPictureFor900By520)
{
    // One figure on the model tab and one showing a results field.
    for (const ReportFigure figure : {ReportFigure::model, ReportFigure::shear_strain}) {
        SCOPED_TRACE(int(figure));
        const ReportFigureContext context{doc_, results_, figure};
        // The white fill must cover exactly the 300 × 200 it was painted at, and it must come
        // before anything else.
        const Lines painted = drawn([&] { paint_report_figure(context, 300, 200); }, 300, 200);
        ASSERT_FALSE(painted.empty());
        EXPECT_EQ(painted[0], filled(theme(quorin::ThemeEntry::white),
                                     pts({{0, 0}, {300, 0}, {300, 200}, {0, 200}}, true)));
        // On the same canvas, since a recording culls what lies far outside it.
        const Lines picture =
            drawn([&] { draw_report_picture(doc_, results_, figure, 900, 520); }, 300, 200);
        // The rest of the paint equals the picture drawn for 900 × 520. So the figure's layout
        // does not follow the size it is painted at.
        EXPECT_EQ(Lines(painted.begin() + 1, painted.end()), picture);
        // Not the picture of the size the paint was given.
        EXPECT_NE(Lines(painted.begin() + 1, painted.end()),
                  drawn([&] { draw_report_picture(doc_, results_, figure, 300, 200); }, 300, 200));
    }
}

TEST_F(ReportFigures, AFigureIsTheSameWhateverTheUsersPictureShows)
{
    // The user's picture: zoomed into a corner, another field, the mesh and
    // arrows on, a region drawn half-way.
    PictureState user;
    // With no fit requested, a scale of 300 and a moved centre, this view is far from any fitted
    // view a figure asks for.
    user.fitRequested = false;
    user.scale = 300;
    user.centreX = 2;
    user.centreY = 1;
    user.field = ResultField::displacement;
    user.mesh = true;
    user.arrows = true;
    user.atFailure = false;
    user.drawing = 1;
    user.picked = Array<double>{1, 1, 3, 1};

    for (const ReportFigure figure :
         {ReportFigure::model, ReportFigure::mesh, ReportFigure::shear_strain,
          ReportFigure::slip_circle, ReportFigure::pore_pressure}) {
        SCOPED_TRACE(int(figure));
        // A lambda, so the same figure can be drawn once before and once after the user's picture.
        const auto figure_lines = [&] {
            return drawn([&] { draw_report_picture(doc_, results_, figure, 700, 400); }, 700, 400);
        };
        const Lines first = figure_lines();
        // Drawn at the user's own width and height, which keep their defaults here.
        const Lines users = drawn(
            [&] {
                draw_picture(doc_, region_polygons(doc_), user, SideTab::results, results_, true);
            },
            user.width, user.height);
        // Drawn again after the user's picture. Any view state that draw_picture left behind would
        // then show as a difference from first.
        const Lines second = figure_lines();
        EXPECT_FALSE(first.empty());
        // Equal lines show that nothing carried over from the user's picture. The next check shows
        // that the figure did not simply draw the user's view.
        EXPECT_EQ(first, second);
        EXPECT_NE(first, users);
    }
}

}  // namespace
}  // namespace app
