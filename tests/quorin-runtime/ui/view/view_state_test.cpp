// Per-view state across builds, and who holds the closures handed to the builder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/descriptor.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/view/view_builder.h"
#include "quorin-runtime/ui/view/view_state.h"
#include "tests/quorin-runtime/ui/view/view_test_support.h"

namespace quorin {
namespace {

using testing_support::add_text;
using testing_support::build;

int props_dropped = 0;

struct Props {
    int64_t value = 0;
    ~Props() { ++props_dropped; }
};

constexpr uint64_t props_salt = 0x70726f70;

// Declares a View holding Props under `key`; answers whether the state was new
// and its value, then stores `value` in it.
struct Declared {
    bool is_new = false;
    int64_t seen = 0;
};
Declared declare_view(ViewBuilder& b, uint64_t key, int64_t value)
{
    Declared d;
    const ViewId id = open_child_view(b, ViewKind::view, {}, props_salt);
    auto* props = static_cast<Props*>(view_state(id, descriptor_of<Props>(), key, d.is_new));
    if (d.is_new)
        new (props) Props{};
    d.seen = props->value;
    props->value = value;
    end_view(b);
    return d;
}

class ViewStates : public testing::Test {
  protected:
    void SetUp() override { clear_view_states(); }
    void TearDown() override { clear_view_states(); }
};

TEST_F(ViewStates, LiveWhileDeclaredWithTheSameKey)
{
    struct Step {
        const char* what;
        bool declared;
        uint64_t key;
        bool is_new;
        int64_t seen;
        int dropped;  // records dropped so far
    } const steps[] = {
        {"first declaration", true, 1, true, 0, 0},
        {"same key", true, 1, false, 10, 0},
        {"a new key replaces the state", true, 2, true, 0, 1},
        {"the new state stays", true, 2, false, 30, 1},
        {"a build without the View ends it", false, 2, false, 0, 2},
        {"the next declaration starts afresh", true, 2, true, 0, 2},
    };
    props_dropped = 0;
    int64_t value = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        value += 10;
        Declared d;
        build([&](ViewBuilder& b) {
            if (s.declared)
                d = declare_view(b, s.key, value);
        });
        EXPECT_EQ(props_dropped, s.dropped);
        if (!s.declared)
            continue;
        EXPECT_EQ(d.is_new, s.is_new);
        EXPECT_EQ(d.seen, s.seen);
    }
    clear_view_states();
    EXPECT_EQ(props_dropped, 3);
}

TEST_F(ViewStates, OutsideABuildUnderIdZero)
{
    bool is_new = false;
    auto* first = static_cast<int64_t*>(view_state(0, descriptor_of<int64_t>(), 5, is_new));
    EXPECT_TRUE(is_new);
    EXPECT_EQ(*first, 0) << "a new record's payload is zero";
    *first = 7;
    auto* again = static_cast<int64_t*>(view_state(0, descriptor_of<int64_t>(), 5, is_new));
    EXPECT_FALSE(is_new);
    EXPECT_EQ(again, first);
}

// The same id and key asked for as another type would hand the caller a record
// it is not: that ends the program at the caller's line.
TEST_F(ViewStates, AnotherTypeUnderTheSameKeyIsFatal)
{
    const auto ask_twice = [] {
        build([](ViewBuilder& b) {
            const ViewId id = open_child_view(b, ViewKind::view, {}, props_salt);
            bool is_new = false;
            view_state(id, descriptor_of<int64_t>(), 3, is_new);
            view_state(id, descriptor_of<double>(), 3, is_new);
        });
    };
    EXPECT_EXIT(ask_twice(), testing::ExitedWithCode(101),
                "^error: view state of another type under the same key\n"
                " --> .*view_state_test\\.cpp:[0-9]+:[0-9]+\n$");
}

// A state of handles and standard containers that nobody fills: the sweep drops
// its zero bytes. Under the sanitizers this must run clean.
struct Holder {
    Str name;
    Array<double> values;
    Box<std::string> shared;
    Closure<void()> action;
    std::vector<int> list;
    std::string text;
};

TEST_F(ViewStates, SweptBeforeFilledDropsCleanly)
{
    bool is_new = false;
    build([&](ViewBuilder& b) {
        const ViewId id = open_child_view(b, ViewKind::view, {}, 1);
        view_state(id, descriptor_of<Holder>(), 1, is_new);
        end_view(b);
    });
    EXPECT_TRUE(is_new);
    build([](ViewBuilder&) {});  // not declared: swept unfilled

    build([&](ViewBuilder& b) {
        const ViewId id = open_child_view(b, ViewKind::view, {}, 1);
        view_state(id, descriptor_of<Holder>(), 1, is_new);
        view_state(id, descriptor_of<Holder>(), 2, is_new);  // replaced unfilled
        end_view(b);
    });
    EXPECT_TRUE(is_new);
    clear_view_states();  // cleared unfilled
}

int64_t holders(const BoxObject* env)
{
    return env->h.count;
}

TEST_F(ViewStates, ClosuresGoBackToTheirCaller)
{
    int taps = 0;
    bool flag = true;
    Str text("t");
    double number = 0.5;
    // Each closure captures something, so each has an environment of its own.
    const Closure<void()> tap = make_closure<void()>([&taps] { ++taps; });
    const FlagBinding binding = make_closure<bool*()>([&flag] { return &flag; });
    const TextBinding text_binding = make_closure<Str*()>([&text] { return &text; });
    const NumberBinding number_binding = make_closure<double*()>([&number] { return &number; });
    const Closure<void(const Str&)> link =
        make_closure<void(const Str&)>([&taps](const Str&) { ++taps; });
    const Closure<void(double, double)> draw =
        make_closure<void(double, double)>([&taps](double, double) { ++taps; });
    const std::vector<const BoxObject*> envs = {
        tap.environment(),          binding.environment(),
        text_binding.environment(), number_binding.environment(),
        link.environment(),         draw.environment()};

    struct State {
        Closure<void()> kept;
    };
    auto declare = [&](ViewBuilder& b) {
        add_leaf_view(b, ViewKind::button, ButtonPayload{Str("Run"), tap});
        ViewNode& button = *last_child_view(b);
        button.on_tap = tap;
        button.on_tap = tap;  // replacing releases the first
        button.on_size_change = draw;
        button.on_key = link;
        button.tag.emplace(&tap, descriptor_of<Closure<void()>>());
        add_leaf_view(b, ViewKind::text_field, TextFieldPayload{Str("Name"), text_binding});
        add_leaf_view(b, ViewKind::slider, SliderPayload{number_binding, 0, 1, 0, tap});
        add_leaf_view(b, ViewKind::markdown, MarkdownViewPayload{link, Str("/"), Str("# a")});
        add_leaf_view(b, ViewKind::canvas, CanvasPayload{draw, false, 0});
        open_popover_view(b, PopoverPayload{binding, 0, 0});
        add_text(b, "in the popover");
        end_popover_view(b);
        open_menu_list_view(b, 0);
        add_leaf_view(b, ViewKind::menu_item, MenuItemPayload{Str("Open"), Str("cmd+o"), tap});
        end_menu_list_view(b, 0);
        ++b.window_counter;
        open_window_view(b, WindowPayload{Str("Guide"), binding, 400, 380});
        add_leaf_view(b, ViewKind::toggle, TogglePayload{Str("On"), binding});
        end_window_view(b);
        const ViewId id = open_child_view(b, ViewKind::view, {}, 9);
        bool is_new = false;
        auto* state = static_cast<State*>(view_state(id, descriptor_of<State>(), 1, is_new));
        if (is_new)
            new (state) State{tap};
        open_child_view(b, ViewKind::vstack, StackPayload{}, 0);  // left open
        add_leaf_view(b, ViewKind::button, ButtonPayload{Str("Stop"), tap});
    };
    {
        ViewTree tree = build(declare);
        for (const BoxObject* env : envs)
            EXPECT_GT(holders(env), 1);
        tree = build(declare);  // the first tree is dropped, the state kept
        EXPECT_GT(holders(tap.environment()), 1);
    }
    EXPECT_GT(holders(tap.environment()), 1) << "the state still holds it";
    clear_view_states();
    for (const BoxObject* env : envs)
        EXPECT_EQ(holders(env), 1);
    EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace quorin
