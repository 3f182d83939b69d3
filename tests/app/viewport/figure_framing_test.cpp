// The framing of a picture of its own (a report figure, an exported picture):
// where the fit puts the model beside a legend, and the figure's grid labels.
// Text is measured on the fake shaper (a character is half the size wide, a
// line 1.2 times the size high), so the label room is exact.
#include "app/viewport/figure_framing.h"

#include <gtest/gtest.h>

#include <string>

#include "quorin-runtime/ui/render/fake_shaper.h"

namespace app {
namespace {

using quorin::Array;

// The model's box on the canvas under the view.
struct CanvasBox {
    double left, top, right, bottom;
};
CanvasBox box_of(ViewTransform view, const Array<double>& e)
{
    const CanvasPoint a = to_canvas(view, e.at(0), e.at(3));
    const CanvasPoint b = to_canvas(view, e.at(2), e.at(1));
    return {a.x, a.y, b.x, b.y};
}

class FigureFraming : public ::testing::Test {
  protected:
    quorin::FakeShaperScope fake_;
};

TEST_F(FigureFraming, TheModelGoesBesideOrBelowTheLegendWhereItShowsLarger)
{
    // A legend 112 px wide and 168 px high at the top right of 600 × 400.
    const LegendBox legend{600 - 12 - 112, 18, 112, 168};
    struct Case {
        const char* what;
        Array<double> extent;
        bool has_legend, below;
    };
    const Case cases[] = {
        {"no legend: the whole frame", {0, 0, 40, 20}, false, false},
        {"a tall model: beside the legend", {0, 0, 20, 20}, true, false},
        {"a long flat model: below it", {0, 0, 100, 4}, true, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        FigureContent content{t.extent, std::nullopt, false};
        if (t.has_legend)
            content.legend = legend;
        const ViewTransform view = fit_figure(600, 400, content);
        const CanvasBox b = box_of(view, t.extent);
        // Room for the y labels at the left and the x labels' row at the bottom
        // (4 + 12 + 6), 16 above and 12 at the right.
        EXPECT_GE(b.left, 5 + 6 - 1e-9);
        EXPECT_LE(b.bottom, 400 - 22 + 1e-9);
        EXPECT_GE(b.top, 16 - 1e-9);
        EXPECT_LE(b.right, 600 - 12 + 1e-9);
        if (!t.has_legend)
            continue;
        // Clear of the panel by 8 px, to its left or below it.
        if (t.below)
            EXPECT_GE(b.top, legend.y + legend.height + 8 - 1e-9);
        else
            EXPECT_LE(b.right, legend.x - 8 + 1e-9);
    }

    // Loads keep 64 px above a model whose height decides the scale.
    const ViewTransform loaded = fit_figure(600, 400, {{0, 0, 10, 20}, std::nullopt, true});
    EXPECT_NEAR(box_of(loaded, {0, 0, 10, 20}).top, 64, 1e-9);
}

TEST_F(FigureFraming, EachAxisGetsFourLabelsAllInsideTheFrame)
{
    // 495 × 290 at 4 px/m: the canvas rule's step is 50 m, two labels across
    // and one up; 20 m still gives only three up, 10 m gives seven.
    const ViewTransform view{495, 290, 4, 30, 2};
    const FigureTicks t = figure_ticks(view);
    EXPECT_EQ(t.step, 10);
    EXPECT_EQ(t.decimals, 0);
    EXPECT_GE(t.x_labels.size(), 4u);
    EXPECT_GE(t.y_labels.size(), 4u);
    for (const TickLabel& label : t.x_labels) {
        const double half = double(label.text.size()) * 2.5;
        EXPECT_GE(label.at - half, 0) << label.text.view();
        EXPECT_LE(label.at + half, 495) << label.text.view();
    }
    for (const TickLabel& label : t.y_labels) {
        EXPECT_GE(label.at - 2 - 12, 0) << label.text.view();
        EXPECT_LE(label.at - 2, 290 - 4 - 12) << label.text.view();
    }

    // A label that would be cut at an edge is left out, its line kept.
    EXPECT_FALSE(x_label_inside(view, "100"_s, 7));
    EXPECT_TRUE(x_label_inside(view, "100"_s, 7.5));
    EXPECT_FALSE(y_label_inside(view, "30"_s, 13.9));
    EXPECT_TRUE(y_label_inside(view, "30"_s, 14));
    EXPECT_FALSE(y_label_inside(view, "-10"_s, 290 - 16 + 2.1));
}

TEST_F(FigureFraming, StepValuesCountAsNiceTicksDoes)
{
    EXPECT_EQ(step_values(-3.3, 7.1, 5, 50), (Array<double>{-0.0, 5}));
    EXPECT_EQ(step_values(0, 100, 1, 50).size(), 50);
    EXPECT_EQ(step_values(1, 0, 1, 50).size(), 0);
    EXPECT_EQ(step_values(0, 1, 0, 50).size(), 0);
}

}  // namespace
}  // namespace app
