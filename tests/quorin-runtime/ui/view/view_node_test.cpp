// The view tree records: the tooltip rule, the names of the kinds, alignments
// and the top text style. (What a node without modifiers does is the painter's
// test of a plain Text.)
#include <gtest/gtest.h>

#include <functional>

#include "quorin-runtime/ui/theme.h"
#include "quorin-runtime/ui/view/alignment.h"
#include "quorin-runtime/ui/view/view_node.h"
#include "tests/quorin-runtime/ui/view/view_test_support.h"

namespace quorin {
namespace {

using testing_support::build;

TEST(ViewNode, EdgeCases)
{
    struct Case {
        const char* what;
        std::function<void()> check;
    } const cases[] = {
        {"an empty tooltip is stored as none",
         [] {
             ViewNode n;
             set_tooltip(n, Str("Run"));
             ASSERT_TRUE(n.tooltip);
             EXPECT_EQ(*n.tooltip, "Run");
             set_tooltip(n, Str(""));
             EXPECT_FALSE(n.tooltip);
             set_tooltip(n, Str(""));
             EXPECT_FALSE(n.tooltip);
         }},
        {"a Svg is named Svg and an Icon Icon",
         [] {
             const ViewTree t = build([](ViewBuilder& b) {
                 add_leaf_view(b, ViewKind::icon, IconPayload{Str("<svg/>"), std::nullopt});
                 add_leaf_view(b, ViewKind::icon, IconPayload{Str("<svg/>"), "check"});
             });
             EXPECT_EQ(view_kind_name(t.root.children[0]), "Svg");
             EXPECT_EQ(view_kind_name(t.root.children[1]), "Icon");
             EXPECT_EQ(view_kind_name(t.root), "Root");
             EXPECT_EQ(view_kind_word(ViewKind::icon), "Icon");
         }},
        {"the words of the kinds",
         [] {
             EXPECT_EQ(view_kind_word(ViewKind::text_field), "TextField");
             EXPECT_EQ(view_kind_word(ViewKind::vstack), "VStack");
             EXPECT_EQ(view_kind_word(ViewKind::menu_divider), "MenuDivider");
             EXPECT_EQ(view_kind_word(ViewKind::window), "Window");
         }},
        {"a payload fits its kind only",
         [] {
             EXPECT_TRUE(payload_fits(ViewKind::scroll, StackPayload{}));
             EXPECT_TRUE(payload_fits(ViewKind::divider, {}));
             EXPECT_FALSE(payload_fits(ViewKind::zstack, StackPayload{}));
             EXPECT_FALSE(payload_fits(ViewKind::text, {}));
         }},
        {"alignments outside 0..8 count as centre",
         [] {
             EXPECT_EQ(alignment_fractions(Alignment::top_leading), (Point{0.0, 0.0}));
             EXPECT_EQ(alignment_fractions(Alignment::bottom), (Point{0.5, 1.0}));
             EXPECT_EQ(alignment_fractions(Alignment::bottom_trailing), (Point{1.0, 1.0}));
             EXPECT_EQ(alignment_fractions(Alignment(9)), (Point{0.5, 0.5}));
             EXPECT_EQ(alignment_fractions(Alignment(255)), (Point{0.5, 0.5}));
         }},
        {"the top style takes the text colour of the theme in force",
         [] {
             EXPECT_EQ(TextStyle{}.colour, 0xFF1F1D1Du);
             set_dark(true);
             const TextStyle dark;
             set_dark(false);
             EXPECT_EQ(dark.colour, 0xFFF7F5F5u);
             EXPECT_EQ(dark.size, 14.0);
             EXPECT_EQ(dark.weight, 400.f);
         }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        t.check();
    }
}

}  // namespace
}  // namespace quorin
