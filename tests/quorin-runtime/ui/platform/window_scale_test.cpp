// A window's scale out of the window system's whole-number scale and the
// desktop's font resolution, and the sizes in the window system's units that
// follow: the first size and the smallest one, a first size that the screen's
// work area can't hold, and the input method's area.
#include "quorin-runtime/ui/platform/window_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace quorin {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(WindowScale, TheDesktopsTextScale)
{
    struct Case {
        const char* what;
        double dpi;
        double scale;
    };
    const Case cases[] = {
        {"96 dpi", 96.0, 1.0},
        {"120 dpi", 120.0, 1.25},
        {"144 dpi", 144.0, 1.5},
        {"a resolution between", 110.0, 110.0 / 96.0},
        {"below any desktop's", 24.0, 0.5},
        {"above any desktop's", 1000.0, 4.0},
        {"none set", -1.0, 1.0},
        {"zero", 0.0, 1.0},
        {"NaN", nan, 1.0},
        {"infinite", inf, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(desktop_text_scale(c.dpi), c.scale);
    }
}

// GTK's 2 on a doubled screen and the text scale multiply; a system scale
// below 1 counts as 1.
TEST(WindowScale, TheSystemsScaleTimesTheTextScale)
{
    EXPECT_EQ(window_scale(1, 1.0), 1.0);
    EXPECT_EQ(window_scale(1, 1.25), 1.25);
    EXPECT_EQ(window_scale(2, 1.0), 2.0);
    EXPECT_EQ(window_scale(2, 1.5), 3.0);
    EXPECT_EQ(window_scale(0, 1.5), 1.5);
}

TEST(WindowScale, LogicalLengthsInTheSystemsUnits)
{
    struct Case {
        const char* what;
        double logical, text_scale;
        int units;
    };
    const Case cases[] = {
        {"the main window's width at 96 dpi", 1360.0, 1.0, 1360},
        {"at 120 dpi", 1360.0, 1.25, 1700},
        {"its height at 120 dpi, a half rounded up", 860.0, 1.25, 1075},
        {"at 144 dpi", 860.0, 1.5, 1290},
        {"a fraction rounded", 800.3, 1.0, 800},
        {"nothing is still one unit", 0.0, 1.5, 1},
        {"a negative length", -20.0, 1.0, 1},
        {"more than any screen", 1e9, 1.0, 100000},
        {"NaN", nan, 1.0, 1},
        {"infinite", inf, 1.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(system_units(c.logical, c.text_scale), c.units);
    }
}

// The caret's area, 1.5 wide, in whole units that cover it.
TEST(WindowScale, TheInputMethodsAreaInTheSystemsUnits)
{
    struct Case {
        const char* what;
        Rect area;
        double text_scale;
        std::optional<UnitRect> units;
    };
    const Case cases[] = {
        {"at 96 dpi", {10.2, 20.7, 1.5, 17}, 1.0, UnitRect{10, 20, 2, 18}},
        {"at 120 dpi", {10.2, 20.7, 1.5, 17}, 1.25, UnitRect{12, 25, 3, 23}},
        {"at 144 dpi, on whole units", {10, 20, 2, 16}, 1.5, UnitRect{15, 30, 3, 24}},
        {"nothing wide is still a unit", {10, 20, 0, 0}, 1.5, UnitRect{15, 30, 1, 1}},
        {"far off the screen", {-1e9, 3e9, 1.5, 17}, 1.0, UnitRect{-1000000, 1000000, 1, 1}},
        {"NaN", {nan, 20, 1.5, 17}, 1.0, std::nullopt},
        {"an infinite width", {10, 20, inf, 17}, 1.0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(covering_units(c.area, c.text_scale), c.units);
    }
}

TEST(WindowScale, AFirstSizeFitsTheWorkArea)
{
    struct Case {
        const char* what;
        Size size, area, fitted;
    };
    const Case cases[] = {
        {"room enough", {1700, 1075}, {2800, 1800}, {1700, 1075}},
        {"exactly the area", {1920, 1050}, {1920, 1050}, {1920, 1050}},
        {"too wide", {2040, 1290}, {1920, 1400}, {1920, 1290}},
        {"too high", {2040, 1290}, {2560, 1050}, {2040, 1050}},
        {"both", {2040, 1290}, {1366, 738}, {1366, 738}},
        {"a screen that tells no area", {2040, 1290}, {0, 0}, {2040, 1290}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fit_work_area(c.size, c.area), c.fitted);
    }
}

}  // namespace
}  // namespace quorin
