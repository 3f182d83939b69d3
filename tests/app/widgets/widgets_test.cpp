// The shared widgets built without a window: each tree is declared through the
// view builtins, laid out on the fake shaper where sizes matter, and read node by
// node; and the places that bind inputs to the document.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/examples/example_documents.h"
#include "app/widgets/field_place.h"
#include "app/widgets/shortcuts.h"
#include "app/widgets/tool_drawing.h"
#include "app/widgets/widgets.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/svg/svg_parse.h"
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
using quorin::testing_support::build;
using view_reading::nodes_of;
using view_reading::text_of;
using view_reading::theme;

constexpr double inf = std::numeric_limits<double>::infinity();

// Lays out a tree's root in an 800 × 600 window, and each popover at its own size,
// as the frame would, with the fake shaper's 8 px characters and 20 px lines.
void lay_out(ViewTree& tree)
{
    quorin::TextFormatCache cache;
    quorin::LayoutContext lc{.text = cache};
    quorin::measure_view(lc, tree.root, 800, 600, quorin::TextStyle{});
    quorin::place_view(lc, tree.root, {0, 0, 800, 600});
    for (ViewNode& child : tree.root.children) {
        if (child.kind != ViewKind::popover)
            continue;
        const quorin::Size s = quorin::measure_view(lc, child, 280, 600, quorin::TextStyle{});
        quorin::place_view(lc, child, {0, 0, s.width, s.height});
    }
}

class Widgets : public testing::Test {
  protected:
    void TearDown() override { quorin::clear_view_states(); }
    quorin::FakeShaperScope fake{{.advance = 8.0, .line_height = 20.0}};
};

// ---- The number check ----

TEST_F(Widgets, NumberCheckMarksOnlyTextsThatAreNoNumber)
{
    struct Case {
        const char* text;
        bool optional;
        bool passes;
    };
    const Case cases[] = {
        {"1e-6", false, true}, {"-0.5", false, true}, {" 12 ", false, true}, {"1,5", false, false},
        {"abc", false, false}, {"inf", false, false}, {"nan", false, false}, {"", false, false},
        {"", true, true},      {" \t ", true, true},  {"abc", true, false},  {" 12 ", true, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string("\"") + t.text + "\" optional " + std::to_string(t.optional));
        Str text(t.text);
        const FieldPlace<Str> place =
            quorin::make_closure<Str&()>([&text]() -> Str& { return text; });
        ViewTree tree = build([&] {
            number_field("Cohesion"_s, "kPa"_s, place, t.optional);
            cell_field(place, 72, true, t.optional);
            cell_field(place, 124, false, false);  // a name: never red
        });
        const auto fields = nodes_of(tree.root, ViewKind::text_field);
        ASSERT_EQ(fields.size(), 3u);
        const quorin::Rgba32 expected =
            theme(t.passes ? quorin::ThemeEntry::clear : quorin::ThemeEntry::red);
        for (const ViewNode* f : {fields[0], fields[1]}) {
            ASSERT_TRUE(f->border);
            EXPECT_EQ(f->border->colour, expected);
            EXPECT_EQ(f->border->width, 1.0);
            EXPECT_EQ(f->border->radius, 5.0);
        }
        ASSERT_TRUE(fields[2]->border);
        EXPECT_EQ(fields[2]->border->colour, theme(quorin::ThemeEntry::clear));
        EXPECT_EQ(text, t.text);  // never rewritten
        quorin::clear_view_states();
    }
}

// The number field's row: label wide, the field 92, the unit 44 even when empty,
// all at size 13; the field edits the bound text.
TEST_F(Widgets, NumberFieldRowAndBinding)
{
    Str text("2");
    ViewTree tree = build([&] {
        number_field("Height"_s, ""_s,
                     quorin::make_closure<Str&()>([&text]() -> Str& { return text; }), false);
    });
    lay_out(tree);
    const auto rows = nodes_of(tree.root, ViewKind::hstack);
    ASSERT_EQ(rows.size(), 1u);
    const ViewNode& row = *rows[0];
    EXPECT_EQ(std::get<quorin::StackPayload>(row.payload).spacing, 6.0);
    EXPECT_EQ(row.font_size, 13.0);
    ASSERT_EQ(row.children.size(), 3u);
    EXPECT_EQ(row.children[1].bounds.width, 92.0);
    EXPECT_EQ(row.children[2].bounds.width, 44.0);
    EXPECT_EQ(row.children[0].bounds.width, 800.0 - 92 - 44 - 2 * 6);
    const auto& field = std::get<quorin::TextFieldPayload>(row.children[1].payload);
    EXPECT_EQ(field.label, "");
    *field.text() = Str("3.5");
    EXPECT_EQ(text, "3.5");
}

// ---- Places ----

TEST_F(Widgets, ItemPlacesWriteIntoTheCurrentDocumentOnly)
{
    Document doc = build_example("homogeneous"_s);
    ASSERT_GE(doc.soils.size(), 1);
    ASSERT_GE(doc.regions.size(), 1);
    ASSERT_GE(doc.regions.at(0).points.size(), 2);
    const DocumentPlace document =
        quorin::make_closure<Document&()>([&doc]() -> Document& { return doc; });

    // An undo step shares every list with the document until one is written.
    const Document snapshot = doc;
    const Str cohesion = snapshot.soils.at(0).c;
    FieldPlace<Str> c = item_place(document, &Document::soils, 0, &Soil::c);
    c() = "99"_s;
    EXPECT_EQ(doc.soils.at(0).c, "99");
    EXPECT_EQ(snapshot.soils.at(0).c, cohesion);
    EXPECT_NE(doc.soils.raw(), snapshot.soils.raw());
    EXPECT_EQ(doc.regions.raw(), snapshot.regions.raw());  // untouched lists stay shared

    // A corner makes both the regions and that region's points the document's own.
    const Document before_corner = doc;
    const Str x = before_corner.regions.at(0).points.at(1).x;
    FieldPlace<Str> corner = corner_place(document, 0, 1, &Point::x);
    corner() = "-7"_s;
    EXPECT_EQ(doc.regions.at(0).points.at(1).x, "-7");
    EXPECT_EQ(before_corner.regions.at(0).points.at(1).x, x);
    EXPECT_NE(doc.regions.raw(), before_corner.regions.raw());
    EXPECT_NE(doc.regions.at(0).points.raw(), before_corner.regions.at(0).points.raw());

    // Once the document's own, later calls write in place.
    const auto* points = doc.regions.at(0).points.raw();
    corner() = "-8"_s;
    EXPECT_EQ(doc.regions.at(0).points.raw(), points);

    // A field place reaches a member of the record its inner place answers.
    PictureState picture;
    const PicturePlace picture_place =
        quorin::make_closure<PictureState&()>([&picture]() -> PictureState& { return picture; });
    field_place(picture_place, &PictureState::snapStep)() = "2"_s;
    EXPECT_EQ(picture.snapStep, "2");
}

// A place whose index lies beyond its list (its row was removed) reads an empty
// text and drops what is written, and never ends the program.
TEST_F(Widgets, StalePlacesReadEmptyAndDropTheirWrites)
{
    Document doc = build_example("homogeneous"_s);
    const DocumentPlace document =
        quorin::make_closure<Document&()>([&doc]() -> Document& { return doc; });
    const Document before = doc;
    const int64_t soils = doc.soils.size();
    const int64_t corners = doc.regions.at(0).points.size();
    const FieldPlace<Str> places[] = {
        item_place(document, &Document::soils, soils, &Soil::name),
        item_place(document, &Document::soils, -1, &Soil::name),
        item_place(document, &Document::table, 1000, &Point::y),
        corner_place(document, 0, corners, &Point::x),
        corner_place(document, doc.regions.size(), 0, &Point::x),
    };
    for (const FieldPlace<Str>& place : places) {
        EXPECT_EQ(place(), "");
        place() = "written"_s;
        EXPECT_EQ(place(), "");
    }
    const FieldPlace<int64_t> soil_of = item_place(document, &Document::regions, 99, &Region::soil);
    soil_of() = 5;
    EXPECT_EQ(soil_of(), 0);
    EXPECT_EQ(doc, before);

    // A text field bound through a stale place, as a focus leaving a removed row
    // commits it.
    ViewTree tree = build([&] { cell_field(places[0], 124, false, false); });
    const auto fields = nodes_of(tree.root, ViewKind::text_field);
    ASSERT_EQ(fields.size(), 1u);
    *std::get<quorin::TextFieldPayload>(fields[0]->payload).text() = "typed"_s;
    EXPECT_EQ(doc, before);
}

// ---- Tool drawings ----

TEST_F(Widgets, ToolDrawingsAreWholeSvgDrawings)
{
    EXPECT_EQ(tool_drawing_svg(ToolDrawing::run),
              "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24' "
              "fill='none' stroke='currentColor' stroke-width='2' stroke-linecap='round' "
              "stroke-linejoin='round'><path d='M7 4l13 8-13 8z' fill='currentColor'/></svg>");
    const std::string plus_end = "<path d='M19 2v6M16 5h6'/></svg>";
    for (int32_t code = 0; code < int32_t(ToolDrawing::count); ++code) {
        SCOPED_TRACE(code);
        const Str svg = tool_drawing_svg(ToolDrawing(code));
        EXPECT_EQ(svg.view().ends_with(plus_end), code >= 5);
        const auto parsed = quorin::parse_svg(svg.view());
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->width, 24.0);
        EXPECT_EQ(parsed->height, 24.0);
    }
}

// ---- Looks ----

// The chosen tab and a primary tool button share one look, the others another:
// the chosen tab stands out in the primary button's colours and a heavier
// weight, at the same size as the others; each runs its action on a tap, and a
// tool button shows its drawing and its tooltip, never a label.
TEST_F(Widgets, ChosenTabAndPrimaryToolShareOneLook)
{
    int taps = 0;
    ViewTree tree = build([&] {
        tab_button("First"_s, true, quorin::make_closure<void()>([&taps] { ++taps; }));
        tab_button("Second"_s, false, {});
        tool_button(ToolDrawing::run, "Run it"_s, false, {});
        tool_button(ToolDrawing::add_ground_box, "Add a box"_s, true,
                    quorin::make_closure<void()>([&taps] { taps += 10; }));
    });
    const auto tabs = nodes_of(tree.root, ViewKind::text);
    const auto icons = nodes_of(tree.root, ViewKind::icon);
    const auto tools = nodes_of(tree.root, ViewKind::hstack);
    ASSERT_EQ(tabs.size(), 2u);
    ASSERT_EQ(icons.size(), 2u);
    ASSERT_EQ(tools.size(), 2u);
    const ViewNode &chosen = *tabs[0], &other = *tabs[1];
    const ViewNode &plain = *tools[0], &primary = *tools[1];
    ASSERT_TRUE(chosen.background && other.background && plain.background && primary.background);

    EXPECT_EQ(chosen.background->colour, primary.background->colour);
    EXPECT_EQ(chosen.foreground, icons[1]->foreground);
    EXPECT_EQ(other.background->colour, plain.background->colour);
    EXPECT_EQ(other.foreground, theme(quorin::ThemeEntry::text)) << "the text colour";
    EXPECT_NE(chosen.background->colour, other.background->colour);
    EXPECT_GT(chosen.font_weight, other.font_weight);
    EXPECT_EQ(chosen.font_size, other.font_size);
    EXPECT_EQ(chosen.background->radius, other.background->radius);

    EXPECT_EQ(std::get<quorin::IconPayload>(icons[1]->payload).svg,
              tool_drawing_svg(ToolDrawing::add_ground_box));
    EXPECT_EQ(plain.tooltip, "Run it");
    for (const ViewNode* tool : tools)
        EXPECT_EQ(tool->children.size(), 1u) << "the drawing alone";

    chosen.on_tap();
    primary.on_tap();
    plain.on_tap();  // an empty action does nothing
    EXPECT_EQ(taps, 11);
}

TEST_F(Widgets, SectionHeadingIsUpperCasedByUnicodeRules)
{
    ViewTree tree = build([] { section_heading(Str("straße")); });
    const auto texts = nodes_of(tree.root, ViewKind::text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(text_of(*texts[0]), "STRASSE");
    EXPECT_EQ(texts[0]->font_weight, 600.f);
    EXPECT_EQ(texts[0]->padding.top, 6.0);
}

// What stands in brackets keeps its case, so units stay units; only the words
// outside them are set in capitals.
TEST_F(Widgets, SectionHeadingKeepsTheCaseOfItsBrackets)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"Surcharges on the ground (kPa, downward)", "SURCHARGES ON THE GROUND (kPa, downward)"},
        {"Tension in the reinforcement (kN per metre run)",
         "TENSION IN THE REINFORCEMENT (kN per metre run)"},
        {"Line loads (kN/m) and more (m)", "LINE LOADS (kN/m) AND MORE (m)"},
        {"Nested (a (kN) b) after", "NESTED (a (kN) b) AFTER"},
        {"Unclosed (kPa", "UNCLOSED (kPa"},
        {"Stray ) bracket", "STRAY ) BRACKET"},
        {"(kPa) first", "(kPa) FIRST"},
        {"", ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(heading_text(Str(t.text)).std_string(), t.shown);
    }
    ViewTree tree = build([] { section_heading("Earthquake (pseudo-static)"_s); });
    const auto texts = nodes_of(tree.root, ViewKind::text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(text_of(*texts[0]), "EARTHQUAKE (pseudo-static)");
}

// A shortcut as the menus show it, and the texts that name commands' shortcuts.
TEST_F(Widgets, ShortcutLabelsAreTheMenus)
{
    EXPECT_EQ(shortcut_label(run_shortcut), "Ctrl+R"_s);
    EXPECT_EQ(shortcut_label(fit_shortcut), "Ctrl+0"_s);
    EXPECT_EQ(shortcut_label(undo_shortcut), "Ctrl+Z"_s);
    EXPECT_EQ(shortcut_label("cmd+shift+e"), "Ctrl+Shift+E"_s);
    EXPECT_EQ(shortcut_label("ctrl+s"), Str());  // names no key the host knows
    EXPECT_EQ(with_shortcut_labels("Run ({run}), Fit ({fit}), Undo ({undo}); {other} {"),
              "Run (Ctrl+R), Fit (Ctrl+0), Undo (Ctrl+Z); {other} {"_s);
}

// ---- The drop-down ----

// Declares a drop-down of `n` labels "Option 1" ..., after `before` Texts.
struct DropdownCase {
    int64_t n = 2;
    int64_t selected = 0;
    double width = 100;
    int before = 0;
};

ViewTree build_dropdown(const DropdownCase& c, std::vector<int64_t>* chosen = nullptr)
{
    return build([&c, chosen] {
        for (int i = 0; i < c.before; ++i)
            quorin::Text("above"_s);
        Array<Str> labels;
        for (int64_t i = 1; i <= c.n; ++i)
            labels.push(Str("Option " + std::to_string(i)));
        dropdown(labels, c.selected, c.width,
                 quorin::make_closure<void(int64_t)>([chosen](int64_t i) {
                     if (chosen != nullptr)
                         chosen->push_back(i);
                 }));
    });
}

const ViewNode& face_of(const ViewTree& tree)
{
    return *nodes_of(tree.root, ViewKind::hstack).at(0);
}

const ViewNode* popover_of(const ViewTree& tree)
{
    const auto popovers = nodes_of(tree.root, ViewKind::popover);
    return popovers.empty() ? nullptr : popovers[0];
}

TEST_F(Widgets, DropdownFaceShowsTheSelectedLabelOrADash)
{
    struct Case {
        int64_t selected;
        const char* face;
    };
    for (const Case& t : {Case{1, "Option 2"}, Case{-1, "\u2013"}, Case{2, "\u2013"}}) {
        SCOPED_TRACE(t.selected);
        ViewTree closed = build_dropdown({.n = 2, .selected = t.selected});
        const ViewNode& face = face_of(closed);
        EXPECT_EQ(text_of(face.children.at(0)), t.face);
        EXPECT_EQ(face.width, 100.0);
        EXPECT_EQ(face.font_size, 12.0);
        EXPECT_EQ(face.background->colour, theme(quorin::ThemeEntry::surface1));
        EXPECT_EQ(popover_of(closed), nullptr);
        face.on_tap();
        ViewTree open = build_dropdown({.n = 2, .selected = t.selected});
        const ViewNode* popover = popover_of(open);
        ASSERT_NE(popover, nullptr);
        const auto rows = nodes_of(*popover, ViewKind::text);
        ASSERT_EQ(rows.size(), 2u);
        for (int64_t i = 0; i < 2; ++i)
            EXPECT_EQ(rows[i]->font_weight, i == t.selected ? 600.f : 400.f);
        quorin::clear_view_states();
    }
}

TEST_F(Widgets, DropdownListSizes)
{
    struct Case {
        int64_t n;
        double width;
        double list_width, list_height;
    };
    for (const Case& t : {Case{20, 100, 150, 320}, Case{2, 100, 150, 54}, Case{2, 220, 220, 54}}) {
        SCOPED_TRACE(t.n);
        face_of(build_dropdown({.n = t.n, .width = t.width})).on_tap();
        ViewTree tree = build_dropdown({.n = t.n, .width = t.width});
        lay_out(tree);
        const ViewNode* popover = popover_of(tree);
        ASSERT_NE(popover, nullptr);
        const auto scrolls = nodes_of(*popover, ViewKind::scroll);
        ASSERT_EQ(scrolls.size(), 1u);
        EXPECT_EQ(scrolls[0]->bounds.width, t.list_width);
        EXPECT_EQ(scrolls[0]->bounds.height, t.list_height);
        EXPECT_EQ(nodes_of(*scrolls[0], ViewKind::text).size(), size_t(t.n));
        EXPECT_EQ(face_of(tree).bounds.width, t.width);
        quorin::clear_view_states();
    }
}

// `open` is kept across rebuilds while the drop-down stays in its place, is
// cleared by choosing a row before onChange runs, and starts false when the
// drop-down moves to another place in the tree.
TEST_F(Widgets, DropdownOpenFlagLifecycle)
{
    std::vector<int64_t> chosen;
    face_of(build_dropdown({.n = 3}, &chosen)).on_tap();
    ViewTree open = build_dropdown({.n = 3}, &chosen);
    ASSERT_NE(popover_of(open), nullptr);
    ViewTree still_open = build_dropdown({.n = 3}, &chosen);
    ASSERT_NE(popover_of(still_open), nullptr);

    // Choosing a row: the list is closed, then onChange gets the row's index.
    nodes_of(*popover_of(still_open), ViewKind::text).at(2)->on_tap();
    EXPECT_EQ(chosen, std::vector<int64_t>{2});
    EXPECT_EQ(popover_of(build_dropdown({.n = 3}, &chosen)), nullptr);

    // Dismissing clears the flag through the popover's binding, without onChange.
    face_of(build_dropdown({.n = 3}, &chosen)).on_tap();
    ViewTree reopened = build_dropdown({.n = 3}, &chosen);
    *std::get<quorin::PopoverPayload>(popover_of(reopened)->payload).presented() = false;
    EXPECT_EQ(popover_of(build_dropdown({.n = 3}, &chosen)), nullptr);
    EXPECT_EQ(chosen.size(), 1u);

    // Open, then the same drop-down one place further down: a new record, closed.
    face_of(build_dropdown({.n = 3}, &chosen)).on_tap();
    ASSERT_NE(popover_of(build_dropdown({.n = 3}, &chosen)), nullptr);
    EXPECT_EQ(popover_of(build_dropdown({.n = 3, .before = 1}, &chosen)), nullptr);
}

// A notice's row, and the icon button: the records they keep are refreshed from
// the arguments on every rebuild.
TEST_F(Widgets, NoticeAndIconButton)
{
    Str message("Check the model.");
    bool warning = true;
    int removed = 0;
    auto declare = [&] {
        notice(message, warning);
        icon_button("trash", "Remove it"_s,
                    quorin::make_closure<void()>([&removed] { ++removed; }));
    };
    ViewTree first = build(declare);
    const auto icons = nodes_of(first.root, ViewKind::icon);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(std::get<quorin::IconPayload>(icons[0]->payload).icon_name, "warning");
    EXPECT_EQ(icons[0]->foreground, theme(quorin::ThemeEntry::orange));
    EXPECT_EQ(std::get<quorin::IconPayload>(icons[1]->payload).icon_name, "trash");
    EXPECT_EQ(icons[1]->foreground, theme(quorin::ThemeEntry::secondary));
    EXPECT_EQ(icons[1]->tooltip, "Remove it");
    ASSERT_TRUE(icons[1]->hover_background);
    EXPECT_EQ(icons[1]->hover_background->radius, 4.0);
    icons[1]->on_tap();
    EXPECT_EQ(removed, 1);

    message = Str("Nothing to run yet.");
    warning = false;
    ViewTree second = build(declare);
    const ViewNode& row = *nodes_of(second.root, ViewKind::hstack).at(0);
    EXPECT_EQ(std::get<quorin::IconPayload>(row.children.at(0).payload).icon_name, "info");
    EXPECT_EQ(row.children.at(0).foreground, theme(quorin::ThemeEntry::blue));
    EXPECT_EQ(text_of(row.children.at(1)), "Nothing to run yet.");
    EXPECT_EQ(row.background->colour, theme(quorin::ThemeEntry::surface2));
    EXPECT_EQ(row.padding.top, 10.0);
}

}  // namespace
}  // namespace app
