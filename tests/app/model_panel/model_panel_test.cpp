// The model panel built without a window: its tab bar and tab actions, the
// Geometry and Soils tabs on small documents, read node by node (laid out on the
// fake shaper where sizes matter) and as the script's outline. What a script
// drives through the harness (clicks, typing, the example's tables) is in
// tests/harness/script_cases.txt.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/examples/template_document.h"
#include "app/model_panel/geometry_tab.h"
#include "app/model_panel/model_panel.h"
#include "app/viewport/model_layer.h"
#include "quorin-runtime/ui/app/script/script_dumps.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/view/view_state.h"
#include "tests/app/widgets/view_reading.h"
#include "tests/quorin-runtime/ui/builtins/builtins_test_support.h"

namespace app {
namespace {

using quorin::Array;
using quorin::Str;
using quorin::ViewKind;
using quorin::ViewNode;
using quorin::ViewTree;
using view_reading::field_after;
using view_reading::find_text;
using view_reading::nodes_of;
using view_reading::text_of;
using view_reading::theme;

std::string text_string(const ViewNode& node)
{
    return text_of(node).std_string();
}

// The rows of the n-th table list (Scroll › VStack › rows) in the tree.
std::vector<const ViewNode*> table_rows(const ViewNode& root, size_t n)
{
    const auto scrolls = nodes_of(root, ViewKind::scroll);
    std::vector<const ViewNode*> rows;
    if (n >= scrolls.size())
        return rows;
    for (const ViewNode& row : scrolls[n]->children.at(0).children)
        rows.push_back(&row);
    return rows;
}

Region region(int64_t id, const char* name, int64_t soil, int corners)
{
    Region r{.id = id, .name = Str(name), .soil = soil, .points = {}, .size = {}};
    const char* xy[][2] = {{"0", "0"}, {"10", "0"}, {"10", "5"}, {"0", "5"}, {"-2", "2"}};
    for (int j = 0; j < corners; ++j)
        r.points.push(Point{Str(xy[j][0]), Str(xy[j][1])});
    return r;
}

// A soil of the template with c 10, φ 30 and γ 18.
Soil soil(int64_t id, const char* name)
{
    Soil s = template_soil(id, Str(name), "10"_s, "30"_s);
    s.gamma = "18"_s;
    return s;
}

// The shell's side of the panel: the document, the picture state, and the
// commits, each keeping a copy of the document as it was committed.
class ModelPanel : public testing::Test {
  protected:
    void TearDown() override { quorin::clear_view_states(); }

    ViewTree build()
    {
        return quorin::testing_support::build([this] {
            model_panel(document_place(),
                        quorin::make_closure<PictureState&()>(
                            [this]() -> PictureState& { return picture; }),
                        "hint"_s, commit());
        });
    }

    // The tree laid out in a side column of 470 × 800, with 8 px characters.
    ViewTree laid_out()
    {
        ViewTree tree = build();
        quorin::TextFormatCache cache;
        quorin::LayoutContext lc{.text = cache};
        quorin::measure_view(lc, tree.root, 470, 800, quorin::TextStyle{});
        quorin::place_view(lc, tree.root, {0, 0, 470, 800});
        return tree;
    }

    // The script's outline of the tree, without frames.
    static std::string outline(const ViewTree& tree)
    {
        quorin::WindowState window;
        std::string text;
        quorin::dump_tree(tree.root, 0, text, false, window);
        return text;
    }

    DocumentPlace document_place()
    {
        return quorin::make_closure<Document&()>([this]() -> Document& { return doc; });
    }

    CommitClosure commit()
    {
        return quorin::make_closure<void()>([this] { commits.push_back(doc); });
    }

    quorin::FakeShaperScope fake{{.advance = 8.0, .line_height = 20.0}};
    Document doc;
    PictureState picture;
    std::vector<Document> commits;
};

// ---- The panel and its tabs ----

TEST_F(ModelPanel, OnlyTheChosenTabIsDrawnSelected)
{
    picture.modelTab = ModelTab::water;
    const ViewTree tree = build();
    const char* labels[] = {"Geometry", "Soils", "Water", "Loads", "Support", "Analysis"};
    const auto stacks = nodes_of(tree.root, ViewKind::vstack);
    ASSERT_FALSE(stacks.empty());
    const ViewNode& panel = *stacks[0];
    EXPECT_EQ(panel.padding.top, 12.0);
    EXPECT_EQ(panel.padding.leading, 12.0);
    // The bar and the tab's own View, nothing between them.
    ASSERT_EQ(panel.children.size(), 2u);
    EXPECT_EQ(panel.children[1].kind, ViewKind::view);
    const ViewNode& bar = panel.children[0];
    ASSERT_EQ(bar.children.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(labels[k]);
        const ViewNode& label = bar.children[k].children.at(0);
        EXPECT_EQ(text_of(label), labels[k]);
        const bool selected = k == 2;
        EXPECT_EQ(label.foreground,
                  theme(selected ? quorin::ThemeEntry::white : quorin::ThemeEntry::text));
        EXPECT_EQ(label.background->colour,
                  theme(selected ? quorin::ThemeEntry::blue : quorin::ThemeEntry::surface1));
    }
    EXPECT_EQ(find_text(tree.root, "REGIONS"), nullptr);
}

// The tab buttons' taps, in turn, each from where the one before left off; a
// region is being drawn before the steps marked so.
TEST_F(ModelPanel, TabsEndTheDrawingExceptGeometry)
{
    struct Step {
        bool drawing_before;
        const char* tab;
        uint32_t modelTab;
        uint32_t drawing;
        bool regions_shown;
    };
    const Step steps[] = {
        {true, "Geometry", ModelTab::geometry, 1, true},  // already there: still drawing
        {true, "Soils", ModelTab::soils, 0, false},
        {false, "Geometry", ModelTab::geometry, 0, true},
        {true, "Analysis", ModelTab::analysis, 0, false},
        {false, "Geometry", ModelTab::geometry, 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tab);
        if (s.drawing_before) {
            picture.drawing = 1;
            picture.picked = {1.0, 2.0, 3.0, 4.0};
        }
        const ViewTree before = build();
        find_text(before.root, s.tab)->on_tap();
        EXPECT_EQ(picture.modelTab, s.modelTab);
        EXPECT_EQ(picture.drawing, s.drawing);
        EXPECT_EQ(picture.picked.size(), s.drawing == 1 ? 4 : 0);
        const ViewTree after = build();
        EXPECT_EQ(find_text(after.root, "REGIONS") != nullptr, s.regions_shown);
        // The drawing notice only while drawing.
        EXPECT_EQ(outline(after).find("Icon info") != std::string::npos, s.drawing == 1);
    }
    EXPECT_TRUE(commits.empty());
}

// ---- Geometry ----

TEST_F(ModelPanel, GeometryWithoutRegions)
{
    doc.soils = {soil(1, "Sand")};
    picture.region = 1;  // names no region
    const ViewTree tree = laid_out();
    for (const char* header : {"No.", "Name", "Soil", "Elements (m)"})
        EXPECT_NE(find_text(tree.root, header), nullptr) << header;
    const auto scrolls = nodes_of(tree.root, ViewKind::scroll);
    ASSERT_EQ(scrolls.size(), 1u);  // no corners table
    EXPECT_EQ(scrolls[0]->bounds.height, 150.0);
    EXPECT_TRUE(scrolls[0]->children.at(0).children.empty());
    const std::string text = outline(tree);
    EXPECT_EQ(text.find("CORNERS OF"), std::string::npos) << text;
    EXPECT_NE(text.find("Text \"In the picture: drag a corner to move it"), std::string::npos);
}

// Two regions with one id: both rows drawn selected, the first's corners shown.
// A region whose soil matches none shows the dash; the others their soil.
TEST_F(ModelPanel, GeometryRegionsAndTheSelectedOne)
{
    doc.soils = {soil(1, "Sand"), soil(2, "Clay")};
    doc.regions = {region(4, "Upper", 2, 4), region(4, "Twin", 1, 3), region(5, "Lost", 9, 5)};
    picture.region = 4;
    picture.corner = 2;
    const ViewTree tree = build();
    const auto rows = table_rows(tree.root, 0);
    ASSERT_EQ(rows.size(), 3u);
    const char* faces[] = {"Clay", "Sand", "\u2013"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const bool selected = i < 2;
        EXPECT_EQ(rows[i]->background->colour,
                  theme(selected ? quorin::ThemeEntry::surface3 : quorin::ThemeEntry::clear));
        EXPECT_EQ(rows[i]->background->radius, 5.0);
        EXPECT_EQ(rows[i]->padding.top, 1.0);
        EXPECT_EQ(rows[i]->padding.leading, 4.0);
        const ViewNode& number = rows[i]->children.at(0);
        EXPECT_EQ(text_of(number), i < 2 ? "4" : "5");
        EXPECT_EQ(number.foreground,
                  theme(selected ? quorin::ThemeEntry::blue : quorin::ThemeEntry::text));
        EXPECT_EQ(number.font_weight, selected ? 700.f : 400.f);
        EXPECT_NE(find_text(*rows[i], faces[i]), nullptr);
    }
    EXPECT_NE(find_text(tree.root, "CORNERS OF UPPER"), nullptr);
    const auto corners = table_rows(tree.root, 1);
    ASSERT_EQ(corners.size(), 4u);
    for (size_t j = 0; j < 4; ++j) {
        const ViewNode& number = corners[j]->children.at(0);
        EXPECT_EQ(text_string(number), std::to_string(j + 1));
        EXPECT_EQ(number.foreground,
                  theme(j == 2 ? quorin::ThemeEntry::orange : quorin::ThemeEntry::text));
        EXPECT_FALSE(corners[j]->background);
    }

    // A tap on the third region's number selects it, with no corner.
    rows[2]->children.at(0).on_tap();
    EXPECT_EQ(picture.region, 5);
    EXPECT_EQ(picture.corner, -1);
    const ViewTree again = build();
    EXPECT_NE(find_text(again.root, "CORNERS OF LOST"), nullptr);
    EXPECT_EQ(table_rows(again.root, 1).size(), 5u);
}

// The snap step is optional: blank passes, letters get the red border.
TEST_F(ModelPanel, GeometrySnapStepCheck)
{
    struct Case {
        const char* step;
        int64_t border;
    };
    for (const Case& t : {Case{"", 12}, Case{" ", 12}, Case{"0.25", 12}, Case{"abc", 3}}) {
        SCOPED_TRACE(t.step);
        picture.snapStep = Str(t.step);
        const ViewTree tree = build();
        const auto fields = nodes_of(tree.root, ViewKind::text_field);
        ASSERT_FALSE(fields.empty());
        EXPECT_EQ(*std::get<quorin::TextFieldPayload>(fields[0]->payload).text(), t.step);
        EXPECT_EQ(fields[0]->border->colour, theme(t.border));
    }
}

// The soil choice commits the document as it was before it changes the region.
TEST_F(ModelPanel, ChoosingARegionsSoilCommitsFirst)
{
    doc.soils = {soil(1, "Sand"), soil(7, "Clay")};
    doc.regions = {region(1, "Upper", 1, 4)};
    const Document before = doc;
    choose_region_soil(document_place(), commit(), 0, 1);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].regions.at(0).soil, 1);
    EXPECT_EQ(doc.regions.at(0).soil, 7);
    EXPECT_EQ(before.regions.at(0).soil, 1);  // a copy taken before shares nothing written

    // A soil position that no longer lies in the list: the commit, and nothing else.
    choose_region_soil(document_place(), commit(), 0, 2);
    EXPECT_EQ(commits.size(), 2u);
    EXPECT_EQ(doc.regions.at(0).soil, 7);
}

// ---- Soils ----

// Nine soils: the ninth swatch repeats the first colour; two share the id 3,
// both drawn selected, and the editor shows the first. A blank Poisson's ratio
// gets the red border (no soil field is optional).
TEST_F(ModelPanel, SoilsListAndEditor)
{
    for (int64_t id = 1; id <= 9; ++id)
        doc.soils.push(soil(id == 5 ? 3 : id, ("Soil " + std::to_string(id)).c_str()));
    doc.soils.mut(2).nu = ""_s;
    doc.soils.mut(4).nu = "abc"_s;
    picture.modelTab = ModelTab::soils;
    picture.soil = 3;
    const ViewTree tree = build();
    const auto rows = table_rows(tree.root, 0);
    ASSERT_EQ(rows.size(), 9u);
    for (size_t k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        const ViewNode& swatch = rows[k]->children.at(0);
        EXPECT_EQ(swatch.kind, ViewKind::spacer);
        EXPECT_EQ(swatch.background->colour, quorin::resolve_colour(soil_colour(int64_t(k))));
        const bool selected = k == 2 || k == 4;
        EXPECT_EQ(rows[k]->background->colour,
                  theme(selected ? quorin::ThemeEntry::surface3 : quorin::ThemeEntry::clear));
        EXPECT_EQ(rows[k]->children.at(1).font_weight, selected ? 600.f : 400.f);
    }
    EXPECT_EQ(rows[8]->children.at(0).background->colour,
              rows[0]->children.at(0).background->colour);
    EXPECT_NE(find_text(*rows[0], "c 10  \u03c6 30\u00b0  \u03b3 18"), nullptr);

    const std::string text = outline(tree);
    EXPECT_NE(text.find("TextField \"\" = \"Soil 3\""), std::string::npos) << text;
    EXPECT_EQ(text.find("TextField \"\" = \"Soil 5\""), std::string::npos) << text;
    const ViewNode* nu = field_after(tree.root, "Poisson's ratio \u03bd\u2032");
    ASSERT_NE(nu, nullptr);
    EXPECT_EQ(*std::get<quorin::TextFieldPayload>(nu->payload).text(), "");
    EXPECT_EQ(nu->border->colour, theme(quorin::ThemeEntry::red));
    EXPECT_EQ(field_after(tree.root, "Cohesion c\u2032")->border->colour,
              theme(quorin::ThemeEntry::clear));

    // A tap on a row selects its soil; the editor follows.
    rows[6]->on_tap();
    EXPECT_EQ(picture.soil, 7);
    EXPECT_NE(outline(build()).find("TextField \"\" = \"Soil 7\""), std::string::npos);
    EXPECT_TRUE(commits.empty());
}

// The drawdown's B̄ shows only while the soil doesn't drain freely; its text
// stays as it was. A soil id that names no soil leaves the editor out.
TEST_F(ModelPanel, SoilsDrainsHidesBbar)
{
    doc.soils = {soil(1, "Clay")};
    doc.soils.mut(0).bbar = "0.8"_s;
    picture.modelTab = ModelTab::soils;
    const std::string bbar = "B\u0304 in a rapid drawdown";
    ViewTree tree = build();
    ASSERT_NE(field_after(tree.root, bbar), nullptr);
    const auto toggles = nodes_of(tree.root, ViewKind::toggle);
    ASSERT_EQ(toggles.size(), 1u);
    *std::get<quorin::TogglePayload>(toggles[0]->payload).flag() = true;
    EXPECT_TRUE(doc.soils.at(0).drains);
    EXPECT_EQ(field_after(build().root, bbar), nullptr);
    doc.soils.mut(0).drains = false;
    tree = build();
    ASSERT_NE(field_after(tree.root, bbar), nullptr);
    EXPECT_EQ(*std::get<quorin::TextFieldPayload>(field_after(tree.root, bbar)->payload).text(),
              "0.8");

    picture.soil = 2;
    tree = build();
    EXPECT_EQ(nodes_of(tree.root, ViewKind::toggle).size(), 0u);
    EXPECT_EQ(nodes_of(tree.root, ViewKind::scroll).size(), 1u);  // the list only
}

}  // namespace
}  // namespace app
