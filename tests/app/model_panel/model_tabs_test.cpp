// The Water, Loads and Analysis tabs built without a window through the panel,
// read node by node: the tables' numbering and the fields' number checks.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/model_panel/model_panel.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/view/view_state.h"
#include "tests/app/widgets/view_reading.h"
#include "tests/quorin-runtime/ui/builtins/builtins_test_support.h"

namespace app {
namespace {

using quorin::Str;
using quorin::ViewKind;
using quorin::ViewNode;
using quorin::ViewTree;
using view_reading::field_after;
using view_reading::nodes_of;
using view_reading::text_of;
using view_reading::theme;

constexpr int64_t red = 3, clear = 12;

// The rows of the first table list (Scroll › VStack › rows) in the tree.
std::vector<const ViewNode*> first_table_rows(const ViewNode& root)
{
    std::vector<const ViewNode*> rows;
    const auto scrolls = nodes_of(root, ViewKind::scroll);
    if (!scrolls.empty()) {
        for (const ViewNode& row : scrolls[0]->children.at(0).children)
            rows.push_back(&row);
    }
    return rows;
}

// The position of the Text `text` among the tree's Texts, or -1.
int64_t text_position(const ViewNode& root, std::string_view text)
{
    const auto texts = nodes_of(root, ViewKind::text);
    for (size_t k = 0; k < texts.size(); ++k) {
        if (text_of(*texts[k]).view() == text)
            return int64_t(k);
    }
    return -1;
}

class ModelTabs : public testing::Test {
  protected:
    void TearDown() override { quorin::clear_view_states(); }

    ViewTree build(uint32_t tab)
    {
        picture.modelTab = tab;
        return quorin::testing_support::build([this] {
            model_panel(quorin::make_closure<Document&()>([this]() -> Document& { return doc; }),
                        quorin::make_closure<PictureState&()>(
                            [this]() -> PictureState& { return picture; }),
                        "Elements 2 m across: about 300 of them."_s,
                        quorin::make_closure<void()>([] {}));
        });
    }

    quorin::FakeShaperScope fake{{.advance = 8.0, .line_height = 20.0}};
    Document doc;
    PictureState picture;
};

TEST_F(ModelTabs, WaterTableRowsAreNumberedByPosition)
{
    doc.water = WaterMode::table;
    doc.table = {Point{"0"_s, "5"_s}, Point{"10"_s, "4"_s}, Point{"20"_s, "3"_s}};
    const ViewTree tree = build(ModelTab::water);
    const auto rows = first_table_rows(tree.root);
    ASSERT_EQ(rows.size(), 3u);
    for (size_t j = 0; j < rows.size(); ++j)
        EXPECT_EQ(text_of(rows[j]->children.at(0)).std_string(), std::to_string(j + 1));
}

// Water-level rows show the levels' ids; the after cell, shown while a drawdown
// follows, may stay blank where the head may not.
TEST_F(ModelTabs, WaterLevelsShowTheirIdsAndChecks)
{
    doc.water = WaterMode::seepage;
    doc.drawdown = true;
    doc.heads = {WaterLevel{.id = 4, .head = ""_s, .x1 = "0"_s, .x2 = "5"_s, .after = ""_s},
                 WaterLevel{.id = 9, .head = "6"_s, .x1 = "20"_s, .x2 = "30"_s, .after = "2"_s}};
    const ViewTree tree = build(ModelTab::water);
    const auto rows = first_table_rows(tree.root);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(text_of(rows[0]->children.at(0)).std_string(), "4");
    EXPECT_EQ(text_of(rows[1]->children.at(0)).std_string(), "9");
    const auto fields = nodes_of(*rows[0], ViewKind::text_field);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0]->border->colour, theme(red));    // the blank head
    EXPECT_EQ(fields[3]->border->colour, theme(clear));  // the blank after
}

TEST_F(ModelTabs, LoadsChecks)
{
    doc.surcharges = {Surcharge{.id = 1, .x1 = "1"_s, .x2 = "2"_s, .q1 = ""_s, .q2 = ""_s}};
    const ViewTree tree = build(ModelTab::loads);
    const auto rows = first_table_rows(tree.root);
    ASSERT_EQ(rows.size(), 1u);
    const auto fields = nodes_of(*rows[0], ViewKind::text_field);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[2]->border->colour, theme(red));    // Pressure
    EXPECT_EQ(fields[3]->border->colour, theme(clear));  // at the end
    const ViewNode* kh = field_after(tree.root, "Horizontal coefficient kh");
    ASSERT_NE(kh, nullptr);
    EXPECT_EQ(kh->border->colour, theme(red));
}

TEST_F(ModelTabs, AnalysisChecksAndTheMeshHint)
{
    const ViewTree tree = build(ModelTab::analysis);
    const ViewNode* size = field_after(tree.root, "Element size (empty: about 1000 elements)");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->border->colour, theme(clear));
    const int64_t label = text_position(tree.root, "Element size (empty: about 1000 elements)");
    const int64_t meshHint = text_position(tree.root, "Elements 2 m across: about 300 of them.");
    const int64_t next = text_position(tree.root, "Factor of safety found to within");
    EXPECT_LT(label, meshHint);
    EXPECT_LT(meshHint, next);
    const ViewNode* slices = field_after(tree.root, "Slices");
    ASSERT_NE(slices, nullptr);
    EXPECT_EQ(slices->border->colour, theme(red));
}

}  // namespace
}  // namespace app
