// The Water, Loads and Analysis tabs built without a window through the panel,
// read node by node: the tables' numbering and the fields' number checks; and
// the rows of items with ids, which keep their identity when a row above goes.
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

// The rows of the table list (Scroll › VStack › rows) at `position` in the tree
// (named apart from model_panel_test.cpp's table_rows: a unity build compiles both
// in one source).
std::vector<const ViewNode*> rows_of_table(const ViewNode& root, size_t position)
{
    std::vector<const ViewNode*> rows;
    const auto scrolls = nodes_of(root, ViewKind::scroll);
    if (position < scrolls.size()) {
        for (const ViewNode& row : scrolls[position]->children.at(0).children)
            rows.push_back(&row);
    }
    return rows;
}

std::vector<const ViewNode*> first_table_rows(const ViewNode& root)
{
    return rows_of_table(root, 0);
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

// A row of an item with an id keeps its id when the row above it is removed:
// its first field is the same view as before, now bound to the same item in its
// new place, so a text focus in it stays with that item.
TEST_F(ModelTabs, ItemRowsKeepTheirIdsWhenARowAboveIsRemoved)
{
    struct Case {
        const char* what;
        uint32_t tab;
        size_t table;                                         // the table's position in the tab
        void (*add)(Document&, int64_t id, const Str& text);  // the text of its first field
        void (*remove_first)(Document&);
    };
    const Case cases[] = {
        {"regions", ModelTab::geometry, 0,
         [](Document& d, int64_t id, const Str& text) {
             Region r;
             r.id = id;
             r.name = text;
             d.regions.push(r);
         },
         [](Document& d) { d.regions.remove(0); }},
        {"water levels", ModelTab::water, 0,
         [](Document& d, int64_t id, const Str& text) {
             d.water = WaterMode::seepage;
             WaterLevel w;
             w.id = id;
             w.head = text;
             d.heads.push(w);
         },
         [](Document& d) { d.heads.remove(0); }},
        {"surcharges", ModelTab::loads, 0,
         [](Document& d, int64_t id, const Str& text) {
             Surcharge s;
             s.id = id;
             s.x1 = text;
             d.surcharges.push(s);
         },
         [](Document& d) { d.surcharges.remove(0); }},
        {"line loads", ModelTab::loads, 1,
         [](Document& d, int64_t id, const Str& text) {
             LineLoad l;
             l.id = id;
             l.x = text;
             d.lineLoads.push(l);
         },
         [](Document& d) { d.lineLoads.remove(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc = Document{};
        c.add(doc, 4, "first"_s);
        c.add(doc, 7, "second"_s);
        c.add(doc, 9, "last"_s);
        const auto first_field = [](const ViewNode& row) {
            return nodes_of(row, ViewKind::text_field).at(0);
        };
        const ViewTree before = build(c.tab);
        const auto rows_before = rows_of_table(before.root, c.table);
        ASSERT_EQ(rows_before.size(), 3u);
        const quorin::ViewId last_field = first_field(*rows_before[2])->id;

        c.remove_first(doc);
        const ViewTree after = build(c.tab);
        const auto rows_after = rows_of_table(after.root, c.table);
        ASSERT_EQ(rows_after.size(), 2u);
        const ViewNode& moved = *first_field(*rows_after[1]);
        EXPECT_EQ(moved.id, last_field);
        EXPECT_EQ(std::get<quorin::TextFieldPayload>(moved.payload).text()->view(), "last");
        EXPECT_NE(first_field(*rows_after[0])->id, last_field);
        quorin::clear_view_states();
    }
}

}  // namespace
}  // namespace app
