// The text a layout was made from, read back from either shaper: what the tests
// of drawings print for each text they find in a recording.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/text.h"

namespace quorin {
namespace {

Box<TextLayout> lay(TextFormatCache& cache, std::string_view text, double size = 11.0)
{
    return text_layout(cache, text, {size, 400, 0, 0}, {.colour = 0xFF000000});
}

TEST(LayoutText, GivesBackTheTextFromPangoAndFromTheFakeShaper)
{
    // Arrows and an equals sign: bytes beyond ASCII that must come back unchanged.
    const std::string_view seismic = "Seismic: kh = 0.05 \u2192, kv = 0";
    TextFormatCache cache;
    {
        const Box<TextLayout> pango = lay(cache, seismic);
        EXPECT_EQ(layout_text(*pango), seismic);
        EXPECT_EQ(fake_layout_source(*pango), nullptr);
    }
    {
        FakeShaperScope fake;
        const Box<TextLayout> copied = lay(cache, seismic);
        EXPECT_EQ(layout_text(*copied), seismic);
    }
}

TEST(LayoutText, IllFormedBytesAndTheEmptyLineLayout)
{
    TextFormatCache cache;
    // Pango holds well-formed text only, so its copy shows what it laid out.
    EXPECT_EQ(layout_text(*lay(cache, std::string_view("a\xff"
                                                       "b\0c",
                                                       5))),
              "a?b?c");
    {
        FakeShaperScope fake;
        EXPECT_EQ(layout_text(*lay(cache, std::string_view("a\xff"
                                                           "b",
                                                           3))),
                  "a\xff"
                  "b");
        EXPECT_EQ(layout_text(*lay(cache, "abc", 0.0)), "") << "a bad size keeps no text";
    }
    EXPECT_EQ(layout_text(*lay(cache, "abc", -1.0)), "");
}

}  // namespace
}  // namespace quorin
