// A focused field in a list whose rows come and go: rows opened by their items'
// keys keep their ids, so the text focus stays with the field it was in.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/quorin-runtime/ui/edit/edit_test_support.h"

namespace quorin {
namespace {

using namespace edit_test;

struct Item {
    uint64_t id;
    Str name;
};

// One row per item, each opened by its item's id: a label and the name's field.
class KeyedRows : public testing::Test {
  protected:
    std::vector<Item> items{{1, Str("alpha")}, {2, Str("bravo")}, {3, Str("charlie")}};
    Editor ed{[this] {
        open_stack(0, 4.0, 1);
        for (Item& item : items) {
            open_keyed_stack(1, 4.0, 1, item.id);
            Text(Str("Item"));
            TextField(Str("Name"), [&item]() -> Str& { return item.name; });
            frame({.width = field_width});
            end();
        }
        end();
    }};

    // The id of the name field in the row at `position`.
    ViewId field_at(size_t position)
    {
        return ed.window().root->children.at(0).children.at(position).children.at(1).id;
    }

    // Runs the frame after a change of the application's items, as a rebuild does.
    void rebuild()
    {
        ed.host.dirty = true;
        ed.run_frame();
    }
};

// Removing a row above the focused field moves the field up a place: the focus,
// the caret and the selection go with it, and typing reaches its own item.
TEST_F(KeyedRows, RemovingARowAboveKeepsTheFocusOfTheFieldThatMoved)
{
    ed.window().text_focus = TextFocus{.view = field_at(2), .anchor = 2, .caret = 4};
    items.erase(items.begin());
    rebuild();

    ASSERT_TRUE(ed.window().text_focus);
    EXPECT_EQ(ed.focused().view, field_at(1)) << "the field that moved keeps its id";
    EXPECT_EQ(ed.focused().anchor, 2u);
    EXPECT_EQ(ed.focused().caret, 4u);
    ed.type("X");
    EXPECT_EQ(items[1].name.view(), "chXlie") << "the selection \"ar\" replaced";
    EXPECT_EQ(items[0].name.view(), "bravo") << "the row now in its old place is untouched";
}

// Removing the focused row itself ends the focus; it never passes to the row
// that takes its place.
TEST_F(KeyedRows, RemovingTheFocusedRowEndsTheFocus)
{
    ed.window().text_focus = TextFocus{.view = field_at(1), .anchor = 0, .caret = 0};
    items.erase(items.begin() + 1);
    rebuild();
    EXPECT_FALSE(ed.window().text_focus);
    ed.type("X");
    EXPECT_EQ(items[0].name.view(), "alpha");
    EXPECT_EQ(items[1].name.view(), "charlie");
}

}  // namespace
}  // namespace quorin
