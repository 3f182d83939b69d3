// Sending a pointer event: the event's coordinates, the focus changes of a Down,
// the dirty flag, and the cases that do nothing.
#include "quorin-runtime/ui/app/pointer_event.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/quorin-runtime/ui/app/hand_tree.h"

namespace quorin {
namespace {

using namespace hand_tree;

// Three views under the root: pointer_view takes pointer events, key_view is an onKey view inside
// it, and plain_view has neither.
constexpr ViewId pointer_view = 10, key_view = 11, plain_view = 12;

// Holds the host and every event pointer_view receives. The closure captures this, so a copy of a
// Fixture would keep pushing into the first one's events.
struct Fixture {
    HostState host;
    std::vector<PointerEvent> events;

    Fixture()
    {
        // The root is an onKey view, so a Down that meets no deeper onKey view makes it the key
        // target.
        ViewNode root = node(ViewKind::root, root_view_id, {0, 0, 400, 300});
        on_key(root);
        ViewNode& v = add(root, node(ViewKind::view, pointer_view, {100, 50, 200, 100}));
        // The content origin is the frame's corner plus the leading and top padding: (100 + 7, 50
        // + 5) = (107, 55).
        set_padding(v, {.top = 5, .leading = 7, .bottom = 3, .trailing = 2});
        v.on_pointer = make_closure<void(const PointerEvent&)>(
            [this](const PointerEvent& e) { events.push_back(e); });
        // key_view spans x 150–200 and y 60–110, inside pointer_view's 100–300 by 50–150.
        on_key(add(v, node(ViewKind::view, key_view, {150, 60, 50, 50})));
        add(root, node(ViewKind::view, plain_view, {0, 200, 50, 50}));
        host.window->root = std::move(root);
        // Focus and target start on 99, none of the three ids above, so any change shows as
        // another value.
        host.window->text_focus = TextFocus{.view = 99, .caret = 3};
        host.window->key_target = 99;
        // Cleared so each case can see whether a send sets it.
        host.dirty = false;
    }
};

TEST(SendPointerEvent, DownGoesToTheContentOriginAndMovesTheFocus)
{
    Fixture f;
    // The arguments after the kind are x and y in window coordinates, dx, dy, button, clicks and
    // modifiers.
    send_pointer_event(f.host, pointer_view, PointerKind::down, 160, 70, 0, 0, 1, 2,
                       Modifiers{.shift = 1, .ctrl = 1, .control = 1});
    ASSERT_EQ(f.events.size(), 1u);
    const PointerEvent& e = f.events[0];
    // A Down arrives as kind 0; the wheel case below arrives as 4.
    EXPECT_EQ(e.kind, 0u);
    EXPECT_EQ(e.button, 1);
    EXPECT_EQ(e.clicks, 2u);
    // 160 − 100 − 7 = 53, taken from the content origin and not from the frame.
    EXPECT_EQ(e.x, 160.0 - 100 - 7);
    EXPECT_EQ(e.y, 70.0 - 50 - 5);
    EXPECT_EQ(e.window_x, 160.0);
    EXPECT_EQ(e.window_y, 70.0);
    EXPECT_EQ(e.shift, 1);
    EXPECT_EQ(e.alt, 0);
    EXPECT_EQ(e.ctrl, 1);
    // A Down clears the text focus.
    EXPECT_FALSE(f.host.window->text_focus);
    EXPECT_EQ(f.host.window->key_target, key_view);  // the deepest onKey view there
    EXPECT_TRUE(f.host.dirty);

    // A Down outside every onKey view but the root's makes the root the target.
    send_pointer_event(f.host, pointer_view, PointerKind::down, 290, 140, 0, 0, 0, 1, {});
    EXPECT_EQ(f.host.window->key_target, root_view_id);
}

TEST(SendPointerEvent, OtherKindsLeaveTheFocus)
{
    Fixture f;
    send_pointer_event(f.host, pointer_view, PointerKind::wheel, 120, 60, 1.5, -40, 0, 0, {});
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events[0].kind, 4u);
    EXPECT_EQ(f.events[0].dx, 1.5);
    EXPECT_EQ(f.events[0].dy, -40.0);
    // Only a Down moves the focus, but every delivered event still sets dirty.
    EXPECT_TRUE(f.host.window->text_focus);
    EXPECT_EQ(f.host.window->key_target, 99u);
    EXPECT_TRUE(f.host.dirty);
}

TEST(SendPointerEvent, DoesNothingWithoutAReceiver)
{
    // plain_view has no on_pointer and 4242 names no view, so neither send changes focus, target
    // or dirty.
    for (const ViewId id : {plain_view, ViewId(4242)}) {
        Fixture f;
        send_pointer_event(f.host, id, PointerKind::down, 10, 210, 0, 0, 0, 1, {});
        EXPECT_TRUE(f.events.empty());
        EXPECT_TRUE(f.host.window->text_focus);
        EXPECT_EQ(f.host.window->key_target, 99u);
        EXPECT_FALSE(f.host.dirty);
    }
    // A host with no tree built: the send must leave dirty false.
    HostState empty;
    empty.dirty = false;
    send_pointer_event(empty, root_view_id, PointerKind::down, 1, 1, 0, 0, 0, 1, {});
    EXPECT_FALSE(empty.dirty);
}

TEST(Modifiers, OneByteEachInTheWord)
{
    // One byte per modifier: shift is the lowest byte, then alt, ctrl, and control in the highest,
    // so shift, ctrl and control make 0x01010001.
    const Modifiers m{.shift = 1, .alt = 0, .ctrl = 1, .control = 1};
    EXPECT_EQ(modifiers_word(m), 0x01010001u);
    const Modifiers back = modifiers_from_word(0x00000100u);
    EXPECT_EQ(back.alt, 1);
    EXPECT_EQ(back.shift + back.ctrl + back.control, 0);
}

}  // namespace
}  // namespace quorin
