// The tree queries over hand-laid trees: their orders (pre-order, topmost
// first) and entry rules, and the script's lookups by kind word and label.
#include "quorin-runtime/ui/app/view_queries.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/quorin-runtime/ui/app/hand_tree.h"

namespace quorin {
namespace {

using namespace hand_tree;

TEST(FocusTargetAt, AnswersTheInnermostKeyViewUnderThePoint)
{
    ViewNode root = node(ViewKind::root, root_view_id, {0, 0, 400, 300});
    ViewNode& a = add(root, node(ViewKind::view, 10, {0, 0, 200, 200}));
    on_key(a);
    ViewNode& b = add(a, node(ViewKind::view, 11, {50, 50, 100, 100}));
    on_key(b);
    add(b, node(ViewKind::view, 12, {60, 60, 20, 20}));          // no handler: its parent answers
    on_key(add(b, node(ViewKind::view, 13, {300, 0, 50, 50})));  // outside its parent

    EXPECT_EQ(focus_target_at(root, 65, 65), 11u);
    EXPECT_EQ(focus_target_at(root, 10, 10), 10u);
    EXPECT_EQ(focus_target_at(root, 300, 250), std::nullopt);
    // Entered only through views that hold the point.
    EXPECT_EQ(focus_target_at(root, 310, 10), std::nullopt);
    on_key(root);
    EXPECT_EQ(focus_target_at(root, 300, 250), root_view_id);
}

TEST(PointQueries, DeepestTopmostMatchWithTheirEntryRules)
{
    ViewNode root = node(ViewKind::root, root_view_id, {0, 0, 400, 300});
    ViewNode& s = add(root, node(ViewKind::scroll, 20, {0, 0, 200, 300}));
    ViewNode& p = add(s, node(ViewKind::view, 21, {10, 10, 100, 50}));
    on_pointer(p);
    set_tooltip(p, Str("p"));
    p.cursor = 3;
    p.hover_background = ViewFill{};
    ViewNode& q = add(s, node(ViewKind::view, 22, {10, 100, 100, 50}));
    on_pointer(q);
    q.context_menu = std::make_unique<ViewNode>(node(ViewKind::menu_list, 23, {}));
    q.hover_background = ViewFill{};
    ViewNode& r = add(root, node(ViewKind::view, 30, {250, 0, 100, 100}));
    set_tooltip(r, Str("r"));
    r.cursor = 5;
    ViewNode& o = add(r, node(ViewKind::view, 31, {250, 200, 50, 50}));  // outside its parent
    set_tooltip(o, Str("o"));
    on_pointer(o);

    struct Case {
        double x, y;
        std::optional<ViewId> wheel;
        bool wheel_pointer;
        std::optional<ViewId> scroll, tooltip, hover;
        std::optional<uint8_t> cursor;
        std::optional<ViewId> context;
        bool context_menu;
    };
    const Case cases[] = {
        {20, 20, 21, true, 20, 21, 21, 3, 21, false},
        {20, 80, 20, false, 20, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
        {20, 110, 22, true, 20, std::nullopt, 22, std::nullopt, 22, true},
        // Outside its parent: only the queries that enter views with children find it.
        {260, 210, std::nullopt, false, std::nullopt, 31, std::nullopt, std::nullopt, 31, false},
        {260, 10, std::nullopt, false, std::nullopt, 30, std::nullopt, 5, std::nullopt, false},
        {300, 280, std::nullopt, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        const auto wheel = wheel_target_at(root, c.x, c.y);
        EXPECT_EQ(wheel ? std::optional(wheel->view) : std::nullopt, c.wheel);
        if (wheel) {
            EXPECT_EQ(wheel->is_pointer, c.wheel_pointer);
        }
        EXPECT_EQ(scroll_view_at(root, c.x, c.y), c.scroll);
        const auto tip = tooltip_target_at(root, c.x, c.y);
        EXPECT_EQ(tip ? std::optional(tip->view) : std::nullopt, c.tooltip);
        if (tip) {
            EXPECT_EQ(tip->text, tip->view == 21 ? "p" : tip->view == 30 ? "r" : "o");
        }
        EXPECT_EQ(hover_background_at(root, c.x, c.y), c.hover);
        EXPECT_EQ(cursor_at(root, c.x, c.y), c.cursor);
        const auto context = context_target_at(root, c.x, c.y);
        EXPECT_EQ(context ? std::optional(context->view) : std::nullopt, c.context);
        if (context) {
            EXPECT_EQ(context->has_menu, c.context_menu);
        }
    }
}

ViewNode labelled(ViewKind kind, ViewId id, Rect bounds, const char* label)
{
    ViewNode n = node(kind, id, bounds);
    switch (kind) {
    case ViewKind::text:
        n.payload = TextPayload{Str(label)};
        break;
    case ViewKind::button:
        n.payload = ButtonPayload{Str(label), {}};
        break;
    case ViewKind::toggle:
        n.payload = TogglePayload{Str(label), {}};
        break;
    case ViewKind::text_field:
        n.payload = TextFieldPayload{Str(label), {}};
        break;
    default:
        break;
    }
    return n;
}

ViewNode script_tree()
{
    ViewNode root = node(ViewKind::root, root_view_id, {0, 0, 400, 300});
    add(root, labelled(ViewKind::text, 50, {0, 0, 100, 20}, "Hello"));
    add(root, labelled(ViewKind::button, 51, {0, 30, 60, 20}, "OK"));
    ViewNode& stack = add(root, node(ViewKind::vstack, 52, {0, 60, 200, 100}));
    add(stack, labelled(ViewKind::toggle, 53, {0, 60, 100, 20}, "Dark"));
    add(stack, labelled(ViewKind::text_field, 54, {0, 90, 100, 20}, "Name"));
    ViewNode& icon = add(stack, node(ViewKind::icon, 55, {0, 120, 16, 16}));
    icon.payload = IconPayload{Str("<svg/>"), "save"};
    ViewNode& md = add(root, node(ViewKind::markdown, 56, {200, 0, 200, 100}));
    set_padding(md, {.top = 10, .leading = 10});
    MarkdownLayout links;
    links.link_areas.push_back({{{5, 5, 20, 10}, {0, 20, 40, 10}}, Str("Guide"), Str("g.md")});
    md.markdown_layout = Box<MarkdownLayout>(std::move(links));
    add(md, labelled(ViewKind::text, 57, {200, 50, 50, 20}, "Guide"));
    add(root, labelled(ViewKind::button, 58, {100, 200, 80, 40}, "OK"));
    return root;
}

TEST(ScriptLookups, LabelCentresInPreOrder)
{
    const ViewNode root = script_tree();
    struct Case {
        const char* label;
        std::optional<Point> centre;
    };
    const Case cases[] = {
        {"Hello", Point{50, 10}},  {"OK", Point{30, 40}},  // the first of two
        {"Dark", Point{50, 70}},   {"Name", Point{50, 100}}, {"save", Point{8, 128}},
        {"Guide", Point{225, 20}},  // the link's first rectangle, before the child
        {"Gui", std::nullopt},     {"ok", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto centre = label_centre(root, c.label);
        ASSERT_EQ(centre.has_value(), c.centre.has_value());
        if (centre) {
            EXPECT_EQ(centre->x, c.centre->x);
            EXPECT_EQ(centre->y, c.centre->y);
        }
    }
}

TEST(ScriptLookups, ViewsOfAKindWord)
{
    const ViewNode root = script_tree();
    auto ids = [&root](std::string_view word) -> std::optional<std::vector<ViewId>> {
        const auto views = views_of_kind(root, word);
        if (!views)
            return std::nullopt;
        std::vector<ViewId> out;
        for (const ViewNode* v : *views)
            out.push_back(v->id);
        return out;
    };
    EXPECT_EQ(ids("text"), (std::vector<ViewId>{50, 57}));
    EXPECT_EQ(ids("button"), (std::vector<ViewId>{51, 58}));
    EXPECT_EQ(ids("field"), std::vector<ViewId>{54});
    EXPECT_EQ(ids("toggle"), std::vector<ViewId>{53});
    EXPECT_EQ(ids("slider"), std::vector<ViewId>{});
    for (const char* word : {"editor", "stepper", "colorpicker"})
        EXPECT_EQ(ids(word), std::vector<ViewId>{}) << word;
    EXPECT_EQ(ids("Button"), std::nullopt);
    EXPECT_EQ(ids("icon"), std::nullopt);
}

TEST(PreOrderQueries, FirstHandlersFocusablesAndPopovers)
{
    ViewNode root = node(ViewKind::root, root_view_id, {0, 0, 400, 300});
    ViewNode& a = add(root, node(ViewKind::vstack, 60, {0, 0, 200, 200}));
    ViewNode& slider = add(a, node(ViewKind::slider, 61, {0, 0, 100, 20}));
    int key_calls = 0, close_calls = 0;
    slider.on_key = make_closure<void(const Str&)>([&key_calls](const Str&) { ++key_calls; });
    add(a, node(ViewKind::text_field, 62, {0, 30, 100, 20})).menu_bar =
        std::make_unique<ViewNode>(node(ViewKind::menu_list, 63, {}));
    ViewNode& pop1 = add(root, node(ViewKind::popover, 64, {10, 10, 50, 50}));
    add(pop1, node(ViewKind::text_field, 65, {10, 10, 50, 20}));
    add(root, node(ViewKind::view, 66, {0, 0, 1, 1})).on_close_request =
        make_closure<void()>([&close_calls] { ++close_calls; });
    add(root, node(ViewKind::popover, 67, {100, 10, 50, 50}));

    std::vector<ViewId> focusable;
    for (const ViewNode* v : focusable_views(root))
        focusable.push_back(v->id);
    EXPECT_EQ(focusable, (std::vector<ViewId>{61, 62, 65}));
    std::vector<ViewId> layers;
    for (const ViewNode* v : popover_layers(root))
        layers.push_back(v->id);
    EXPECT_EQ(layers, (std::vector<ViewId>{64, 67}));

    ASSERT_NE(first_menu_bar(root), nullptr);
    EXPECT_EQ(first_menu_bar(root)->id, 63u);
    first_key_handler(root)(Str("a"));
    first_close_handler(root)();
    EXPECT_EQ(key_calls, 1);
    EXPECT_EQ(close_calls, 1);
    const ViewNode* closer =
        first_view_where(root, [](const ViewNode& n) { return bool(n.on_close_request); });
    ASSERT_NE(closer, nullptr);
    EXPECT_EQ(closer->id, 66u);
    EXPECT_FALSE(first_view_where(root, [](const ViewNode& n) { return bool(n.on_open_file); }));

    const ViewNode empty = node(ViewKind::root, root_view_id, {});
    EXPECT_FALSE(first_key_handler(empty));
    EXPECT_FALSE(first_close_handler(empty));
    EXPECT_EQ(first_menu_bar(empty), nullptr);
}

}  // namespace
}  // namespace quorin
