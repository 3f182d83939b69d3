// The Support tab built without a window and read node by node: the list of bars
// and walls, which editor shows, the fields that follow a bar's kind, and the
// drop-downs that write without a commit. What a script drives through the
// harness (the example's rows, adding, removing) is in
// tests/harness/script_cases.txt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/model_panel/support_tab.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/view/view_state.h"
#include "tests/app/widgets/view_reading.h"
#include "tests/quorin-runtime/ui/builtins/builtins_test_support.h"

namespace app {
namespace {

using quorin::Str;
using quorin::ViewKind;
using quorin::ViewNode;
using quorin::ViewTree;
using view_reading::find_text;
using view_reading::nodes_of;
using view_reading::text_of;
using view_reading::theme;

// The row of a number_field labelled `label`: Text, TextField, unit Text.
const ViewNode* number_row(const ViewNode& root, std::string_view label)
{
    for (const ViewNode* row : nodes_of(root, ViewKind::hstack)) {
        if (row->children.size() == 3 && row->children[0].kind == ViewKind::text &&
            text_of(row->children[0]).view() == label &&
            row->children[1].kind == ViewKind::text_field)
            return row;
    }
    return nullptr;
}

Str& field_text(const ViewNode& row)
{
    return *std::get<quorin::TextFieldPayload>(row.children[1].payload).text();
}

// The face of the drop-down showing `label`: an HStack of that Text and the chevron.
const ViewNode* dropdown_face(const ViewNode& root, std::string_view label)
{
    for (const ViewNode* row : nodes_of(root, ViewKind::hstack)) {
        if (row->children.size() == 2 && row->children[0].kind == ViewKind::text &&
            text_of(row->children[0]).view() == label && row->children[1].kind == ViewKind::icon)
            return row;
    }
    return nullptr;
}

Bar nail(int64_t id, const char* x)
{
    return Bar{.id = id,
               .kind = BarKind::nail,
               .x = Str(x),
               .y = "10"_s,
               .angle = "15"_s,
               .length = "8"_s,
               .side = BarSide::automatic,
               .capacity = "100"_s,
               .spacing = "1.5"_s,
               .bond = "50"_s,
               .ea = "1e5"_s,
               .free = "3"_s,
               .plate = true};
}

Wall wall(int64_t id)
{
    return Wall{.id = id,
                .x = "15"_s,
                .top = "13"_s,
                .toeX = {},
                .toe = "5"_s,
                .ea = "2e6"_s,
                .ei = "3e4"_s,
                .moment = {},
                .rough = "0.67"_s,
                .tight = true};
}

class SupportTab : public testing::Test {
  protected:
    void TearDown() override { quorin::clear_view_states(); }

    ViewTree build()
    {
        return quorin::testing_support::build([this] {
            support_tab(quorin::make_closure<Document&()>([this]() -> Document& { return doc; }),
                        quorin::make_closure<PictureState&()>(
                            [this]() -> PictureState& { return picture; }),
                        quorin::make_closure<void()>([this] { ++commits; }));
        });
    }

    // The list's rows (the first Scroll › VStack › rows).
    static std::vector<const ViewNode*> rows(const ViewTree& tree)
    {
        std::vector<const ViewNode*> out;
        for (const ViewNode& row :
             nodes_of(tree.root, ViewKind::scroll).at(0)->children.at(0).children)
            out.push_back(&row);
        return out;
    }

    // Opens the drop-down showing `face` and chooses `label` from its list.
    void choose(std::string_view face, std::string_view label)
    {
        const ViewTree closed = build();
        const ViewNode* node = dropdown_face(closed.root, face);
        ASSERT_NE(node, nullptr) << face;
        node->on_tap();
        const ViewTree open = build();
        const auto popovers = nodes_of(open.root, ViewKind::popover);
        ASSERT_EQ(popovers.size(), 1u);
        const ViewNode* row = find_text(*popovers[0], label);
        ASSERT_NE(row, nullptr) << label;
        row->on_tap();
    }

    Document doc;
    PictureState picture;
    int commits = 0;
};

inline constexpr const char* general_note =
    "Soil nails, ground anchors and layers of geogrid hold the ground back with their tension. "
    "A sheet pile wall holds it back by bending.";

// Without bars and walls: an empty list 150 high, the add buttons, the note.
TEST_F(SupportTab, EmptyListKeepsItsHeightAndTheNoteShows)
{
    const ViewTree tree = build();
    const auto scrolls = nodes_of(tree.root, ViewKind::scroll);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0]->height, 150.0);
    EXPECT_TRUE(rows(tree).empty());
    const ViewNode& tab = *nodes_of(tree.root, ViewKind::vstack).at(0);
    ASSERT_EQ(tab.children.size(), 4u);
    EXPECT_EQ(tab.children[1].kind, ViewKind::hstack);  // the add buttons
    EXPECT_EQ(text_of(tab.children[2]), general_note);
    EXPECT_EQ(tab.children[3].kind, ViewKind::spacer);
}

// A bar and a wall: the selection decides the editor, a tap on a row selects
// its item and clears the other, and a selection naming nothing shows the note.
TEST_F(SupportTab, TheSelectionDecidesTheEditor)
{
    doc.bars = {nail(1, "4")};
    doc.walls = {wall(1)};
    picture.bar = 1;
    ViewTree tree = build();
    auto list = rows(tree);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->background->colour, theme(quorin::ThemeEntry::surface3));
    EXPECT_EQ(list[1]->background->colour, theme(quorin::ThemeEntry::clear));
    EXPECT_NE(find_text(*list[0], "at 4, 10  L 8 m"), nullptr);
    EXPECT_NE(find_text(*list[1], "at 15, from 13 to 5"), nullptr);
    EXPECT_NE(number_row(tree.root, "Head: x"), nullptr);
    EXPECT_EQ(number_row(tree.root, "Top: y"), nullptr);
    EXPECT_EQ(find_text(tree.root, general_note), nullptr);

    list[1]->on_tap();
    EXPECT_EQ(picture.bar, 0);
    EXPECT_EQ(picture.wall, 1);
    tree = build();
    EXPECT_EQ(number_row(tree.root, "Head: x"), nullptr);
    EXPECT_NE(number_row(tree.root, "Top: y"), nullptr);

    rows(tree)[0]->on_tap();
    EXPECT_EQ(picture.bar, 1);
    EXPECT_EQ(picture.wall, 0);

    picture.bar = 7;
    tree = build();
    EXPECT_EQ(number_row(tree.root, "Head: x"), nullptr);
    EXPECT_EQ(number_row(tree.root, "Top: y"), nullptr);
    EXPECT_NE(find_text(tree.root, general_note), nullptr);
    EXPECT_EQ(commits, 0);
}

// Two bars with one id: both rows drawn selected, the editor writes the first.
TEST_F(SupportTab, TwoBarsSharingAnIdEditTheFirst)
{
    doc.bars = {nail(2, "1"), nail(2, "5")};
    picture.bar = 2;
    const ViewTree tree = build();
    ASSERT_EQ(rows(tree).size(), 2u);
    for (const ViewNode* row : rows(tree))
        EXPECT_EQ(row->background->colour, theme(quorin::ThemeEntry::surface3));
    const ViewNode* x = number_row(tree.root, "Head: x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(field_text(*x), "1");
    field_text(*x) = "7"_s;
    EXPECT_EQ(doc.bars.at(0).x, "7");
    EXPECT_EQ(doc.bars.at(1).x, "5");
}

// The wall's toe x and moment capacity may be blank; its x may not.
TEST_F(SupportTab, WallOptionalFields)
{
    doc.walls = {wall(3)};
    doc.walls.mut(0).x = ""_s;
    picture.wall = 3;
    const ViewTree tree = build();
    struct Case {
        const char* label;
        int64_t border;
    };
    for (const Case& t : {Case{"Toe: x (empty for straight down)", 12},
                          Case{"Moment capacity (empty for no limit)", 12}, Case{"x", 3}}) {
        SCOPED_TRACE(t.label);
        const ViewNode* row = number_row(tree.root, t.label);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(field_text(*row), "");
        EXPECT_EQ(row->children[1].border->colour, theme(t.border));
    }
    const auto toggles = nodes_of(tree.root, ViewKind::toggle);
    ASSERT_EQ(toggles.size(), 1u);
    EXPECT_EQ(std::get<quorin::TogglePayload>(toggles[0]->payload).label, "It stops the seepage");
}

// The kind chosen in the drop-down sets which strength fields show, bound to the
// same texts; the free length is an anchor's only. Neither drop-down commits.
TEST_F(SupportTab, TheFieldsFollowTheKind)
{
    doc.bars = {nail(1, "4")};
    picture.bar = 1;
    struct Case {
        const char* from;
        const char* to;
        BarKind kind;
        const char* capacity;
        const char* bond_unit;
        const char* ea;
        bool spacing, free;
    };
    const Case cases[] = {
        {"Soil nail", "Geogrid", BarKind::geogrid, "Tensile strength", "kPa", "Stiffness", false,
         false},
        {"Geogrid", "Anchor", BarKind::anchor, "Tensile capacity of one", "kN/m", "Stiffness EA",
         true, true},
        {"Anchor", "Soil nail", BarKind::nail, "Tensile capacity of one", "kN/m", "Stiffness EA",
         true, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.to);
        choose(t.from, t.to);
        EXPECT_EQ(doc.bars.at(0).kind, t.kind);
        const ViewTree tree = build();
        const ViewNode* capacity = number_row(tree.root, t.capacity);
        const ViewNode* bond = number_row(tree.root, "Pull-out resistance per metre");
        const ViewNode* ea = number_row(tree.root, t.ea);
        ASSERT_TRUE(capacity && bond && ea);
        EXPECT_EQ(field_text(*capacity), "100");
        EXPECT_EQ(field_text(*bond), "50");
        EXPECT_EQ(text_of(bond->children[2]), t.bond_unit);
        EXPECT_EQ(field_text(*ea), "1e5");
        EXPECT_EQ(number_row(tree.root, "Spacing along the slope") != nullptr, t.spacing);
        EXPECT_EQ(number_row(tree.root, "Free (unbonded) length") != nullptr, t.free);
        const auto toggles = nodes_of(tree.root, ViewKind::toggle);
        ASSERT_EQ(toggles.size(), 1u);
        EXPECT_EQ(std::get<quorin::TogglePayload>(toggles[0]->payload).label,
                  "The head is held by a plate or a facing");
    }
    EXPECT_EQ(doc.bars.at(0).spacing, "1.5");  // typed for a nail, kept through a geogrid

    choose("Into the ground", "To the left");
    EXPECT_EQ(doc.bars.at(0).side, BarSide::left);
    EXPECT_NE(dropdown_face(build().root, "To the left"), nullptr);
    EXPECT_EQ(commits, 0);
}

}  // namespace
}  // namespace app
