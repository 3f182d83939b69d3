// Text set at the desktop's text scale: every size that text_layout is given
// grows by it, the room to wrap in doesn't, and what no desktop sets is kept
// within range. The fake shaper's advances and line heights are proportional
// to the size here, so the scaled sizes show as exact numbers; Pango's text,
// in the pinned fonts, grows by the same factor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/ui_thread_state.h"

namespace quorin {
namespace {

Box<TextLayout> lay_out(std::string_view text, double size, std::span<const TextRun> runs = {},
                        int spacing_mode = line_spacing_default, double spacing = 0.0,
                        bool wrap = false, double width = 0.0)
{
    TextFormatCache cache;
    return text_layout(cache, text, {.size = size},
                       {.colour = 0xFF000000,
                        .runs = runs,
                        .line_spacing_mode = spacing_mode,
                        .line_spacing = spacing,
                        .wrap = wrap,
                        .max_width = width});
}

TEST(TextScale, SizesGrowButNotTheRoomToWrapIn)
{
    std::thread([] {
        FakeShaperScope fake;  // advances 0.5 x the size, lines 1.2 x the size
        const TextScaleScope scale(1.5);
        // "abcd" at 10 px: 4 x 7.5 wide, 18 high.
        const Box<TextLayout> plain = lay_out("abcd", 10.0);
        EXPECT_EQ(plain->width, 30.0);
        EXPECT_EQ(plain->height, 18.0);

        // A run at 20 px over "cd": 15 each.
        const TextRun runs[] = {{.size = 20.0, .start = 2, .end = 4}};
        EXPECT_EQ(lay_out("abcd", 10.0, runs)->width, 2 * 7.5 + 2 * 15.0);

        // An absolute line height of 20 becomes 30; a proportional one follows
        // the scaled size by itself.
        EXPECT_EQ(lay_out("a\nb", 10.0, {}, line_spacing_absolute, 20.0)->height, 60.0);
        EXPECT_EQ(lay_out("a\nb", 10.0, {}, line_spacing_proportional, 2.0)->height, 60.0);

        // Two words of 3 x 7.5 and a space: 52.5 in all, which 40 px of room
        // wraps after the first, as the caller's room, not 1.5 x it.
        const Box<TextLayout> wrapped =
            lay_out("abc def", 10.0, {}, line_spacing_default, 0.0, true, 40.0);
        EXPECT_EQ(wrapped->lines.size(), 2u);
        EXPECT_EQ(wrapped->height, 36.0);

        // A size that is no size still gives the empty-line layout.
        EXPECT_EQ(lay_out("abcd", std::nan(""))->width, 0.0);
    }).join();
}

TEST(TextScale, PangoTextGrowsByTheScale)
{
    std::thread([] {
        const Box<TextLayout> normal = lay_out("Factor of safety 1.25", 13.0);
        const TextScaleScope scale(1.5);
        const Box<TextLayout> large = lay_out("Factor of safety 1.25", 13.0);
        // Unhinted, unrounded advances are linear in the size up to Pango's
        // 1/1024 px units.
        EXPECT_NEAR(large->width, 1.5 * normal->width, 0.05);
        EXPECT_NEAR(large->height, 1.5 * normal->height, 0.05);
    }).join();
}

TEST(TextScale, KeptWithinAnyDesktopsRange)
{
    std::thread([] {
        EXPECT_EQ(text_scale(), 1.0);
        struct Case {
            double asked, kept;
        };
        const double inf = std::numeric_limits<double>::infinity();
        const Case cases[] = {{1.25, 1.25}, {0.1, 0.5}, {10.0, 4.0},        {0.0, 1.0},
                              {-2.0, 1.0},  {inf, 1.0}, {std::nan(""), 1.0}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.asked);
            set_text_scale(c.asked);
            EXPECT_EQ(text_scale(), c.kept);
        }
        EXPECT_TRUE(set_text_scale(2.0));
        EXPECT_FALSE(set_text_scale(2.0)) << "no change";
        {
            const TextScaleScope unscaled(1.0);
            EXPECT_EQ(text_scale(), 1.0);
        }
        EXPECT_EQ(text_scale(), 2.0);
    }).join();
}

}  // namespace
}  // namespace quorin
