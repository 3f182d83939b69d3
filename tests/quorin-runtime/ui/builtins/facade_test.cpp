// The typed wrappers for C++ application code: callables become closures, places
// become bindings, a View's state is a typed record, and what the wrappers make
// is released with the tree.
#include <gtest/gtest.h>

#include <limits>

#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/view/view_state.h"
#include "tests/quorin-runtime/ui/builtins/builtins_test_support.h"

namespace quorin {
namespace {

using testing_support::build;

struct Notice {
    Str text;
    bool warning = false;
};

// A notice box, declared as an application writes one: each child's modifiers
// right after it, the stack's after its end.
void notice(const Str& text, bool warning)
{
    auto [props, is_new] = View<Notice>(0x6e6f74);
    props->text = text;
    props->warning = warning;
    open_stack(1, 8, 3);
    Icon(warning ? 23 : 24);
    foreground(ThemeColour{warning ? 4 : 7, std::nullopt});
    Text(props->text);
    font(13.0, std::nullopt);
    frame({.max_width = std::numeric_limits<double>::infinity(), .alignment = 0});
    end();
    padding(10, 10, 10, 10);
    background(ThemeColour{14, std::nullopt}, 8);
    end();
}

TEST(Facade, ANoticeBoxEndToEnd)
{
    auto declare = [] { notice(Str("Check the levels."), true); };
    const ViewTree first = build(declare);
    const ViewTree second = build(declare);
    ASSERT_EQ(first.root.children.size(), 1u);
    const ViewNode& view = first.root.children[0];
    EXPECT_EQ(view.kind, ViewKind::view);
    ASSERT_EQ(view.children.size(), 1u);
    const ViewNode& row = view.children[0];
    EXPECT_EQ(row.kind, ViewKind::hstack);
    EXPECT_EQ(std::get<StackPayload>(row.payload).cross_alignment, CrossAlignment::start);
    EXPECT_EQ(row.padding.leading, 10.0);
    ASSERT_TRUE(row.background);
    EXPECT_EQ(row.background->radius, 8.0);
    ASSERT_EQ(row.children.size(), 2u);
    EXPECT_EQ(std::get<IconPayload>(row.children[0].payload).icon_name, "warning");
    EXPECT_EQ(row.children[0].foreground, resolve_colour(ThemeColour{4, std::nullopt}));
    EXPECT_EQ(std::get<TextPayload>(row.children[1].payload).text, "Check the levels.");
    EXPECT_EQ(row.children[1].font_size, 13.0);
    EXPECT_EQ(row.children[1].alignment, Alignment::leading);
    EXPECT_EQ(second.root.children[0].children[0].children[1].id, row.children[1].id);
    clear_view_states();
}

struct Form {
    Str name;
    bool enabled = false;
    double level = 0.5;
    int32_t choice = 2;
    bool open = true;
};

// Every place the wrappers take answers the address of the field it names.
TEST(Facade, PlacesBecomeBindingsToTheirFields)
{
    Form form;
    const Closure<Str&()> name_place =
        make_closure<Str&()>([&form]() -> Str& { return form.name; });
    int changes = 0;
    const ViewTree t = build([&] {
        TextField(Str("Name"), name_place);
        Toggle(Str("On"), [&form]() -> bool& { return form.enabled; });
        Slider([&form]() -> double& { return form.level; }, 0, 1, 0.25, [&changes] { ++changes; });
        Slider([&form]() -> double& { return form.level; }, 0, 1, 0);
        Picker([&form]() -> int32_t& { return form.choice; });
        for (int32_t i = 0; i < 3; ++i) {
            Text(Str("option"));
            tag(i);
        }
        end();
        if (Popover([&form]() -> bool& { return form.open; }, 1))
            end_popover();
        if (Window(
                Str("Guide"), [&form]() -> bool& { return form.open; }, 400, 380))
            end_window();
    });
    const std::vector<ViewNode>& c = t.root.children;
    ASSERT_EQ(c.size(), 6u);  // five views and the popover
    EXPECT_EQ(std::get<TextFieldPayload>(c[0].payload).text(), &form.name);
    EXPECT_EQ(std::get<TogglePayload>(c[1].payload).flag(), &form.enabled);
    const auto& slider = std::get<SliderPayload>(c[2].payload);
    EXPECT_EQ(slider.value(), &form.level);
    slider.changed();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(std::get<SliderPayload>(c[3].payload).changed);
    EXPECT_EQ(std::get<PickerPayload>(c[4].payload).selection(), &form.choice);
    const ViewNode& option = c[4].children.at(2);
    ASSERT_TRUE(option.tag);
    EXPECT_TRUE(option.tag->type()->eq(option.tag->data(), &form.choice));
    EXPECT_EQ(std::get<PopoverPayload>(c[5].payload).presented(), &form.open);
    ASSERT_EQ(t.windows.size(), 1u);
    EXPECT_EQ(std::get<WindowPayload>(t.windows[0].payload).open(), &form.open);
}

// The state key comes from the props type: a View declared in the same place
// with another props type starts afresh rather than reading the other record.
TEST(Facade, AnotherPropsTypeInTheSamePlaceStartsAfresh)
{
    struct Tally {
        int64_t count = 0;
    };
    struct Label {
        Str text = Str("fresh");
    };
    static_assert(view_state_key<Tally>() != view_state_key<Label>());
    static_assert(view_state_key<Tally>() == view_state_key<Tally>());
    bool as_label = false;
    bool was_new = false;
    Str seen;
    auto declare = [&] {
        if (as_label) {
            auto [label, is_new] = View<Label>(view_salt("counter"));
            was_new = is_new;
            seen = label->text;
        } else {
            auto [tally, is_new] = View<Tally>(view_salt("counter"));
            was_new = is_new;
            tally->count = 41;
        }
        end();
    };
    ViewTree t = build(declare);
    t = build(declare);
    EXPECT_FALSE(was_new);
    as_label = true;
    t = build(declare);
    EXPECT_TRUE(was_new);
    EXPECT_EQ(seen, "fresh");
}

// A View's record is made once, default-constructed, and kept while the view is
// declared; closures that capture it live as long as the tree that holds them.
TEST(Facade, TypedStateAndCallablesAreKeptAndReleased)
{
    struct Counter {
        int64_t taps = 0;
        Str label = Str("fresh");
    };
    Counter* kept = nullptr;
    const Str captured("captured by value");
    Str key_seen;
    double width_seen = 0;
    auto declare = [&] {
        auto [counter, is_new] = View<Counter>(1);
        if (kept == nullptr)
            EXPECT_TRUE(is_new);
        else
            EXPECT_FALSE(is_new);
        EXPECT_EQ(counter->label, "fresh");
        kept = counter;
        Button(counter->label, [counter] { ++counter->taps; });
        onKey([&key_seen, captured](const Str& key) { key_seen = key; });
        onSizeChange([&width_seen](double w, double) { width_seen = w; });
        MenuList(0);
        MenuItem(Str("Tap"), Str("cmd+t"), false, [counter] { ++counter->taps; });
        end_menu_list(0);
        Canvas([captured](double, double) {});
        end();
    };
    {
        ViewTree t = build(declare);
        Counter* first = kept;
        t = build(declare);
        EXPECT_EQ(kept, first);
        const ViewNode& button = t.root.children.at(0).children.at(0);
        std::get<ButtonPayload>(button.payload).action();
        std::get<MenuItemPayload>(button.context_menu->children.at(0).payload).action();
        EXPECT_EQ(kept->taps, 2);
        button.on_key(Str("escape"));
        EXPECT_EQ(key_seen, "escape");
        button.on_size_change(320, 200);
        EXPECT_EQ(width_seen, 320.0);
        EXPECT_EQ(captured.raw()->h.count, 3);
    }
    EXPECT_EQ(captured.raw()->h.count, 1);
    clear_view_states();
}

}  // namespace
}  // namespace quorin
