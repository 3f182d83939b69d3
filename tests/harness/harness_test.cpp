// The panel harness without a window: its command line, the state it starts
// from, its window declared and read node by node, and the canvas' navigation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/viewport/view_transform.h"
#include "quorin-runtime/ui/app/script/script_dumps.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/view/view_state.h"
#include "tests/harness/app/harness_options.h"
#include "tests/harness/app/harness_view.h"
#include "tests/quorin-runtime/ui/builtins/builtins_test_support.h"

namespace harness {
namespace {

using quorin::Str;
using quorin::ViewKind;
using quorin::ViewNode;
using quorin::testing_support::build;

ParsedOptions parse(std::vector<std::string_view> args)
{
    return parse_harness_options(args);
}

// EXPECT, not ASSERT, so a parse or load error is reported and the test goes on with whatever
// state came back.
HarnessState prepared(std::vector<std::string_view> args)
{
    const ParsedOptions parsed = parse(args);
    EXPECT_EQ(parsed.error, "");
    PreparedState p = prepare_harness_state(parsed.options);
    EXPECT_EQ(p.error, "");
    return p.state;
}

// Pre-order, depth first, so the window's state line and view line come out as texts[0] and
// texts[1] ahead of every page text.
void collect_texts(const ViewNode& node, std::vector<std::string>& out)
{
    if (node.kind == ViewKind::text)
        out.push_back(std::get<quorin::TextPayload>(node.payload).text.std_string());
    for (const ViewNode& child : node.children)
        collect_texts(child, out);
}

std::vector<std::string> texts_of(const ViewNode& root)
{
    std::vector<std::string> out;
    collect_texts(root, out);
    return out;
}

// Returns the first match in pre-order, or nullptr when no button carries the label.
const ViewNode* find_button(const ViewNode& node, std::string_view label)
{
    if (node.kind == ViewKind::button &&
        std::get<quorin::ButtonPayload>(node.payload).label == label)
        return &node;
    for (const ViewNode& child : node.children)
        if (const ViewNode* found = find_button(child, label))
            return found;
    return nullptr;
}

TEST(Harness, BadCommandLinesNameWhatIsWrong)
{
    struct Case {
        std::vector<std::string_view> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--bogus"}, "clivo-harness: unknown option `--bogus`"},
        {{"--example"}, "clivo-harness: --example needs a value"},
        {{"--page", "picture"},
         "clivo-harness: --page takes widgets, model or results, not `picture`"},
        {{"--tab", "6"}, "clivo-harness: --tab takes a tab from 0 to 5, not `6`"},
        {{"--tab", "-1"}, "clivo-harness: --tab takes a tab from 0 to 5, not `-1`"},
        {{"--field", "2x"}, "clivo-harness: --field takes a field from 0 to 9, not `2x`"},
        {{"--example", "homogeneous", "a.clivo"},
         "clivo-harness: one document only, not also `a.clivo`"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.error);
        const ParsedOptions parsed = parse(t.args);
        EXPECT_EQ(parsed.error, t.error);
        // The error goes to a temporary file that is rewound and read back, so the test sees
        // exactly the one line start_status wrote, newline included.
        std::FILE* err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(start_status(parsed.error, err), 2);
        std::rewind(err);
        char line[200] = {};
        ASSERT_NE(std::fgets(line, sizeof line, err), nullptr);
        EXPECT_EQ(std::string(line), std::string(t.error) + "\n");
        std::fclose(err);
    }
    EXPECT_EQ(start_status(""_s, stderr), 0);

    // Parsing accepts any path; a missing file is only caught when prepare_harness_state tries to
    // load it.
    const char* missing = "/nonexistent/slope.clivo";
    const ParsedOptions path = parse({missing});
    ASSERT_EQ(path.error, "");
    EXPECT_EQ(prepare_harness_state(path.options).error,
              "clivo-harness: /nonexistent/slope.clivo doesn't exist.");
    EXPECT_EQ(prepare_harness_state(parse({"--example", "nope"}).options).error,
              "clivo-harness: no example `nope`");
}

TEST(Harness, StartsAsTheShellWouldLoad)
{
    HarnessState s = prepared({"--example", "homogeneous"});
    EXPECT_EQ(state_line(s), "state: side=0 tab=0 drawing=0 picked=0 region=1 corner=-1 soil=1 "
                             "bar=0 wall=0 field=2 run=idle results=none");
    EXPECT_EQ(s.meshHint, "(mesh hint from the shell)");
    // Loading asks for a fit, so the first view line reports fit=on.
    EXPECT_TRUE(s.shell.picture.fitRequested);

    s = prepared({"--example", "homogeneous", "--page", "results", "--tab", "3", "--field", "1",
                  "--no-fem", "--no-lem", "--mesh-hint", "-about 300-"});
    // --page results selects side tab 1 for the picture; --no-fem and --no-lem clear the switches
    // after loading.
    EXPECT_EQ(s.shell.sideTab, 1u);
    EXPECT_EQ(s.shell.picture.modelTab, 3u);
    EXPECT_EQ(s.shell.picture.field, 1u);
    EXPECT_FALSE(s.shell.doc.runFem);
    EXPECT_FALSE(s.shell.doc.runLem);
    EXPECT_EQ(s.meshHint, "-about 300-");

    // No example and no file loads the template, which has regions; the widgets page leaves the
    // side tab at 0.
    s = prepared({"--page", "widgets"});  // the template document
    EXPECT_EQ(s.page, HarnessPage::widgets);
    EXPECT_EQ(s.shell.sideTab, 0u);
    EXPECT_FALSE(s.shell.doc.regions.empty());
}

// The window's bar, its state lines and the widgets page, declared without a
// window; a bar button changes the state that the next build shows.
TEST(Harness, WindowWithTheWidgetsPage)
{
    HarnessState initial = prepared({"--example", "homogeneous", "--page", "widgets"});
    // done plus an analysed copy equal to the document is what makes state_line report
    // results=current.
    initial.shell.results.done = true;  // as if a run of this very document had finished
    initial.shell.analysedDoc = initial.shell.doc;
    // The lambda captures `initial` by reference, but harness_view copies it only on the first
    // build, so the second build shows the record's edited state.
    auto declare = [&initial] { harness_view(initial); };
    quorin::ViewTree first = build(declare);
    for (const char* label :
         {"Model side", "Results side", "Widgets", "Fit picture", "Edit the document"})
        EXPECT_NE(find_button(first.root, label), nullptr) << label;
    const std::vector<std::string> texts = texts_of(first.root);
    for (const char* expected : {"STRENGTH (Mohr-Coulomb)", "Option 3", "\u2013", "No.", "Name",
                                 "A hint under the inputs.", "Check the model."}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    }
    ASSERT_GE(texts.size(), 2u);
    EXPECT_TRUE(texts[0].ends_with("results=current"));
    EXPECT_TRUE(texts[1].starts_with("view: 800x600 scale=")) << texts[1];
    EXPECT_NE(texts[1].find(" fit=on "), std::string::npos) << texts[1];

    // The action edits the View record's document, not `initial`, and the second build reads that
    // record.
    std::get<quorin::ButtonPayload>(find_button(first.root, "Edit the document")->payload).action();
    quorin::ViewTree second = build(declare);
    EXPECT_TRUE(texts_of(second.root)[0].ends_with("results=stale"));
    // Dropping the kept records makes the next test's first build start from its own prepared
    // state.
    quorin::clear_view_states();
}

// Lays the tree out in the harness's window as the frame would (each popover at
// its own size) and answers the script's outline with frames.
std::string dump_of(quorin::ViewTree& tree)
{
    quorin::TextFormatCache cache;
    quorin::LayoutContext lc{.text = cache};
    // Lays out at a fixed 1360 × 834 window; popovers are then measured alone at most 280 wide, so
    // their sizes don't depend on the main tree.
    quorin::measure_view(lc, tree.root, 1360, 834, quorin::TextStyle{});
    quorin::place_view(lc, tree.root, {0, 0, 1360, 834});
    for (ViewNode& child : tree.root.children) {
        if (child.kind != ViewKind::popover)
            continue;
        const quorin::Size size = quorin::measure_view(lc, child, 280, 834, quorin::TextStyle{});
        quorin::place_view(lc, child, {0, 0, size.width, size.height});
    }
    quorin::WindowState window;
    std::string text;
    quorin::dump_tree(tree.root, 0, text, true, window);
    return text;
}

// The view whose child is the Text showing `text`.
const ViewNode* find_parent_of_text(const ViewNode& node, std::string_view text)
{
    for (const ViewNode& child : node.children) {
        if (child.kind == ViewKind::text &&
            std::get<quorin::TextPayload>(child.payload).text == text)
            return &node;
        if (const ViewNode* found = find_parent_of_text(child, text))
            return found;
    }
    return nullptr;
}

// The widgets page as the script's dump shows it: the faces of both
// drop-downs, and after a tap on the first its list of 20 rows, 150 × 320.
TEST(Harness, WidgetsPageInTheDump)
{
    // Fixed glyph advance and line height make every frame in the dump reproducible.
    quorin::FakeShaperScope fake{{.advance = 8.0, .line_height = 20.0}};
    const HarnessState initial = prepared({"--example", "homogeneous", "--page", "widgets"});
    auto declare = [&initial] { harness_view(initial); };
    quorin::ViewTree closed = build(declare);
    const std::string before = dump_of(closed);
    for (const char* line :
         {"Text \"STRENGTH (Mohr-Coulomb)\" [", "Text \"Option 3\" [", "Text \"\u2013\" [",
          "TextField \"\" = \"12\" [", "TextField \"\" = \"abc\" [",
          "Text \"state: side=0 tab=0 drawing=0 picked=0 region=1 "
          "corner=-1 soil=1 bar=0 wall=0 field=2 run=idle results=none\" ["})
        EXPECT_NE(before.find(line), std::string::npos) << line << "\n" << before;
    // No popover exists until the face is tapped.
    EXPECT_EQ(before.find("Popover"), std::string::npos);

    // The tap that opens the list is on the face, the row around its Text.
    const ViewNode* face = find_parent_of_text(closed.root, "Option 3");
    ASSERT_NE(face, nullptr);
    // The tap changes the drop-down's kept state, so only the rebuild below shows the open list.
    face->on_tap();
    quorin::ViewTree open = build(declare);
    const std::string after = dump_of(open);
    const size_t scroll = after.find("Scroll [");
    ASSERT_NE(scroll, std::string::npos) << after;
    // Skips the frame's position after "Scroll [" and compares the next ten characters with the
    // list's size, 150x320.
    EXPECT_EQ(after.substr(after.find(' ', scroll + 8), 10), " 150x320]\n");
    for (int i = 1; i <= 20; ++i) {
        const std::string option = "Text \"Option " + std::to_string(i) + "\" [";
        EXPECT_NE(after.find(option), std::string::npos) << option;
    }
    quorin::clear_view_states();
}

// A wheel turns the fitted view into the stored one, scaled by exp(-0.004 dy),
// and every event but a leave stores the world point under the pointer.
TEST(Harness, CanvasNavigatesOnly)
{
    HarnessState s = prepared({"--example", "homogeneous"});
    app::PictureState& p = s.shell.picture;
    // Set by hand in place of onSizeChange, which needs a window.
    p.width = 900;
    p.height = 700;
    const std::string fitted = view_line(s).std_string();
    EXPECT_TRUE(fitted.starts_with("view: 900x700 scale=")) << fitted;
    EXPECT_NE(fitted.find(" fit=on "), std::string::npos) << fitted;
    const double fitted_scale =
        std::stod(fitted.substr(std::string("view: 900x700 scale=").size()));

    quorin::PointerEvent wheel;
    wheel.kind = uint32_t(quorin::PointerKind::wheel);
    wheel.x = 450;
    wheel.y = 350;
    // dy = 100 scales the fitted view by exp(-0.004 × 100) = exp(-0.4), about 0.670.
    wheel.dy = 100;
    harness_pointer(s, wheel);
    EXPECT_FALSE(p.fitRequested);
    EXPECT_NEAR(p.scale, fitted_scale * std::exp(-0.4), 1e-3);
    EXPECT_TRUE(p.pointerInside);
    const std::string zoomed = view_line(s).std_string();
    EXPECT_NE(zoomed.find(" fit=off "), std::string::npos) << zoomed;

    quorin::PointerEvent outside;
    outside.kind = uint32_t(quorin::PointerKind::hover);
    outside.x = 950;
    outside.y = 10;
    // A nonzero snap is planted here so that the leave below visibly resets it.
    p.snapKind = 2;
    const double scale = p.scale;
    harness_pointer(s, outside);
    EXPECT_FALSE(p.pointerInside);
    EXPECT_EQ(p.scale, scale);  // a move without a drag only points
    // With fit off, the stored transform at 900 × 700 is the one in effect; x = 950 lies beyond
    // the width, hence outside.
    const app::WorldPoint world = app::to_world({900, 700, scale, p.centreX, p.centreY}, 950, 10);
    EXPECT_EQ(p.pointerX, world.x);
    EXPECT_EQ(p.pointerY, world.y);

    quorin::PointerEvent leave;
    leave.kind = uint32_t(quorin::PointerKind::leave);
    // Set true first so the leave is seen to clear it.
    p.pointerInside = true;
    harness_pointer(s, leave);
    EXPECT_FALSE(p.pointerInside);
    EXPECT_EQ(p.snapKind, 0);
}

}  // namespace
}  // namespace harness
