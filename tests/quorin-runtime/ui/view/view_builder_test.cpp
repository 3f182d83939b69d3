// The view builder: node identity, where detached nodes go, what a build does
// with what the closure left open, and the misuse that ends the program.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "quorin-runtime/ui/siphash.h"
#include "quorin-runtime/ui/view/view_builder.h"
#include "tests/quorin-runtime/ui/view/view_test_support.h"

namespace quorin {
namespace {

using testing_support::add_text;
using testing_support::build;

std::string le64(uint64_t v)
{
    std::string s(8, '\0');
    for (int i = 0; i < 8; ++i)
        s[size_t(i)] = char(v >> (8 * i));
    return s;
}

// Declares a Window the way the Window builtin does: every call counts, and only
// an open one makes a node.
void declare_window(ViewBuilder& b, bool open, const char* content)
{
    ++b.window_counter;
    if (!open)
        return;
    open_window_view(b, WindowPayload{Str("w"), {}, 400, 380});
    add_text(b, content);
    end_window_view(b);
}

TEST(ViewIds, FirstChildOfTheRoot)
{
    const ViewTree text = build([](ViewBuilder& b) { add_text(b, "a"); });
    EXPECT_EQ(text.root.id, 1u);
    EXPECT_EQ(text.root.children.at(0).id, 0x54dc576ac66204f2u);

    const ViewTree stack = build([](ViewBuilder& b) {
        open_child_view(b, ViewKind::vstack, StackPayload{}, 0);
        end_view(b);
    });
    EXPECT_EQ(stack.root.children.at(0).id, 0x6fda19950e3e0416u);
}

TEST(ViewBuilder, EdgeCases)
{
    struct Case {
        const char* what;
        std::function<void()> check;
    } const cases[] = {
        {"the same place gets the same id in the next build, and the root's is 1",
         [] {
             auto declare = [](ViewBuilder& b) {
                 open_child_view(b, ViewKind::hstack, StackPayload{}, 0);
                 add_text(b, "a");
                 end_view(b);
             };
             const ViewTree first = build(declare);
             const ViewTree second = build(declare);
             EXPECT_EQ(first.root.id, root_view_id);
             EXPECT_EQ(second.root.id, root_view_id);
             EXPECT_EQ(first.root.children[0].id, second.root.children[0].id);
             EXPECT_EQ(first.root.children[0].children[0].id,
                       second.root.children[0].children[0].id);
         }},
        {"two Texts get different ids, from their indices",
         [] {
             ViewId a = 0, b2 = 0, c = 0;
             build([&](ViewBuilder& b) {
                 a = add_text(b, "a");
                 b2 = add_text(b, "a");
                 c = child_view_id(b, view_kind_salt(ViewKind::text));
             });
             EXPECT_NE(a, b2);
             const std::string third = le64(1) + le64(2) + le64(3);
             EXPECT_EQ(c, siphash13(third)) << "the next child hashes index 2";
         }},
        {"a VStack and a View at one index get different ids",
         [] {
             const uint64_t declaration_salt = 0x5eed;
             ViewId stack = 0, view = 0;
             build([&](ViewBuilder& b) {
                 stack = child_view_id(b, view_kind_salt(ViewKind::vstack));
                 view = open_child_view(b, ViewKind::view, {}, declaration_salt);
             });
             EXPECT_NE(stack, view);
             EXPECT_EQ(view, siphash13(le64(1) + le64(0) + le64(2 ^ declaration_salt)));
         }},
        {"a keyed HStack hashes its key, not its index; a key taken twice falls back",
         [] {
             ViewId first = 0, later = 0, again = 0, positional = 0;
             build([&](ViewBuilder& b) {
                 first = open_keyed_child_view(b, ViewKind::hstack, StackPayload{}, 7);
                 end_view(b);
             });
             build([&](ViewBuilder& b) {
                 add_text(b, "a row above");
                 later = open_keyed_child_view(b, ViewKind::hstack, StackPayload{}, 7);
                 end_view(b);
                 positional = child_view_id(b, view_kind_salt(ViewKind::hstack));
                 again = open_keyed_child_view(b, ViewKind::hstack, StackPayload{}, 7);
                 end_view(b);
             });
             EXPECT_EQ(first, later) << "the same key at index 0 and at index 1";
             EXPECT_EQ(first, siphash13(le64(1) + std::string("keyed\xFF") + le64(7) + le64(12)));
             EXPECT_EQ(again, positional) << "the second row of key 7 takes its place's id";
         }},
        {"two Windows take counters 1 and 2, whatever the first one's binding",
         [] {
             const ViewTree both = build([](ViewBuilder& b) {
                 declare_window(b, true, "one");
                 declare_window(b, true, "two");
             });
             const ViewTree second_only = build([](ViewBuilder& b) {
                 declare_window(b, false, "one");
                 declare_window(b, true, "two");
             });
             ASSERT_EQ(both.windows.size(), 2u);
             ASSERT_EQ(second_only.windows.size(), 1u);
             EXPECT_EQ(both.windows[0].id, window_view_id(1));
             EXPECT_EQ(both.windows[1].id, window_view_id(2));
             EXPECT_EQ(second_only.windows[0].id, window_view_id(2));
             EXPECT_EQ(window_view_id(2), siphash13(std::string("window\xFF") + le64(2)));
             EXPECT_TRUE(both.root.children.empty()) << "windows stay out of the main tree";
         }},
        {"a VStack left open is still appended to its parent",
         [] {
             const ViewTree t = build([](ViewBuilder& b) {
                 open_child_view(b, ViewKind::vstack, StackPayload{8.0}, 0);
                 add_text(b, "a");
                 open_child_view(b, ViewKind::hstack, StackPayload{}, 0);
                 add_text(b, "b");
             });
             ASSERT_EQ(t.root.children.size(), 1u);
             const ViewNode& stack = t.root.children[0];
             EXPECT_EQ(stack.kind, ViewKind::vstack);
             ASSERT_EQ(stack.children.size(), 2u);
             EXPECT_EQ(stack.children[1].kind, ViewKind::hstack);
             EXPECT_EQ(stack.children[1].children.size(), 1u);
         }},
        {"popovers come outer, then inner, after the declared children",
         [] {
             const ViewTree t = build([](ViewBuilder& b) {
                 const ViewId field = add_text(b, "field");
                 const ViewId outer = open_popover_view(b, PopoverPayload{{}, 0, 2});
                 add_text(b, "row");
                 open_popover_view(b, PopoverPayload{});
                 add_text(b, "inner content");
                 end_popover_view(b);
                 end_popover_view(b);
                 add_text(b, "after");
                 EXPECT_EQ(outer, siphash13(le64(field) + "popover\xFF"));
             });
             ASSERT_EQ(t.root.children.size(), 4u);
             EXPECT_EQ(t.root.children[1].kind, ViewKind::text);
             const ViewNode& outer = t.root.children[2];
             const ViewNode& inner = t.root.children[3];
             EXPECT_EQ(outer.kind, ViewKind::popover);
             EXPECT_EQ(inner.kind, ViewKind::popover);
             EXPECT_EQ(std::get<PopoverPayload>(outer.payload).anchor, t.root.children[0].id);
             EXPECT_EQ(std::get<PopoverPayload>(outer.payload).placement, 2);
             EXPECT_EQ(std::get<PopoverPayload>(inner.payload).anchor, outer.children.at(0).id);
         }},
        {"a Window's popovers follow its own children",
         [] {
             const ViewTree t = build([](ViewBuilder& b) {
                 ++b.window_counter;
                 open_window_view(b, WindowPayload{Str("w"), {}, 400, 380});
                 add_text(b, "anchor");
                 open_popover_view(b, PopoverPayload{});
                 end_popover_view(b);
                 add_text(b, "last");
                 end_window_view(b);
             });
             ASSERT_EQ(t.windows.size(), 1u);
             const ViewNode& w = t.windows[0];
             ASSERT_EQ(w.children.size(), 3u);
             EXPECT_EQ(w.children[2].kind, ViewKind::popover);
             EXPECT_TRUE(t.root.children.empty());
         }},
        {"a menu list hangs on the view declared before it",
         [] {
             ViewId owner = 0, bar = 0;
             const ViewTree t = build([&](ViewBuilder& b) {
                 owner = add_text(b, "owner");
                 open_menu_list_view(b, 0);
                 add_leaf_view(b, ViewKind::menu_divider, {});
                 end_menu_list_view(b, 0);
                 open_menu_list_view(b, 0);
                 end_menu_list_view(b, 0);  // replaces the first
                 bar = open_menu_list_view(b, 1);
                 end_menu_list_view(b, 1);
             });
             const ViewNode& n = t.root.children.at(0);
             EXPECT_EQ(t.root.children.size(), 1u) << "menu lists are never children";
             ASSERT_TRUE(n.context_menu && n.menu_bar);
             EXPECT_TRUE(n.context_menu->children.empty());
             EXPECT_EQ(n.context_menu->kind, ViewKind::menu_list);
             EXPECT_EQ(bar, siphash13(le64(owner) + "menu\xFF" + std::string("\x01\0\0\0", 4)));
         }},
        {"a menu list with nothing to hang on is dropped",
         [] {
             const ViewTree t = build([](ViewBuilder& b) {
                 open_child_view(b, ViewKind::vstack, StackPayload{}, 0);
                 EXPECT_EQ(open_menu_list_view(b, 0),
                           siphash13(le64(0) + "menu\xFF" + std::string(4, '\0')));
                 end_menu_list_view(b, 0);
                 end_view(b);
             });
             EXPECT_TRUE(t.root.children.at(0).children.empty());
             EXPECT_FALSE(t.root.children[0].context_menu);
         }},
        {"no builder outside a build",
         [] {
             EXPECT_EQ(active_view_builder(), nullptr);
             bool inside = false;
             build([&](ViewBuilder&) { inside = active_view_builder() != nullptr; });
             EXPECT_TRUE(inside);
             EXPECT_EQ(active_view_builder(), nullptr);
         }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        t.check();
    }
}

TEST(ViewBuilderDeathTest, Misuse)
{
    // The message names the line of the step's caller.
    EXPECT_EXIT(build([](ViewBuilder& b) { end_view(b); }), testing::ExitedWithCode(101),
                "^error: no open view\n --> .*view_builder_test\\.cpp:[0-9]+:[0-9]+\n$");
    EXPECT_EXIT(build([](ViewBuilder& b) { end_popover_view(b); }), testing::ExitedWithCode(101),
                "^error: no open view\n");
    ViewBuilder empty;
    EXPECT_EXIT(end_window_view(empty), testing::ExitedWithCode(101), "^error: unbalanced end\n");
    EXPECT_EXIT(add_text(empty, "a"), testing::ExitedWithCode(101), "^error: no open view\n");
    EXPECT_EXIT(build([](ViewBuilder& b) { add_leaf_view(b, ViewKind::text, {}); }),
                testing::ExitedWithCode(101), "^error: a view's payload does not fit its kind\n");
}

}  // namespace
}  // namespace quorin
