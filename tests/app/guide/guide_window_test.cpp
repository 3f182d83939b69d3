// The guide window as trees declared from a test AppState and read node by
// node (GuideWindow), and as the host runs it frame by frame, writing its
// pictures when it appears (GuideAppear).
#include "app/guide/guide_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/guide/guide_pages.h"
#include "app/guide/guide_pictures.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/view/view_state.h"
#include "tests/app/guide/guide_folders.h"
#include "tests/app/widgets/view_reading.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"
#include "tests/quorin-runtime/ui/builtins/builtins_test_support.h"

namespace app {
namespace {

using quorin::Box;
using quorin::Str;
using quorin::ViewKind;
using quorin::ViewNode;
using quorin::ViewTree;
using view_reading::nodes_of;
using view_reading::text_of;
using view_reading::theme;

// Theme entries that theme() turns into colours for the comparisons; regular and semibold are a
// row's weights when unselected and when selected.
constexpr int64_t clear = 12, surface1 = 13, surface2 = 14, surface3 = 15;
constexpr float regular = 400.0f, semibold = 600.0f;
// Row titles in list order; the index is what expect_rows takes as selected, e.g. 3 for "Drawing
// the ground" (topic geometry), 4 Soils, 8 The mesh, 12 The examples.
const char* const titles[] = {"Getting started",
                              "Tutorial: a first slope",
                              "Tutorial: a canal, full and emptied",
                              "Drawing the ground",
                              "Soils",
                              "Water",
                              "Loads and earthquakes",
                              "Reinforcement",
                              "The mesh",
                              "Reading the results",
                              "Methods and limits",
                              "Published comparisons",
                              "The examples"};

// The guide's content, read from a build: the window, its 13 rows and its
// Markdown view.
struct Guide {
    // Pointers into the ViewTree that was read; they dangle once that tree is destroyed, so a
    // Guide must be read again after each build.
    const ViewNode* window = nullptr;
    std::vector<const ViewNode*> rows;
    const ViewNode* list = nullptr;
    const ViewNode* markdown = nullptr;
};

// Finds the window titled "Clivo Guide" (the last one if several); with none, every other field
// stays empty or null.
Guide read_guide(const ViewTree& tree)
{
    Guide g;
    for (const ViewNode& w : tree.windows) {
        if (std::get<quorin::WindowPayload>(w.payload).title == "Clivo Guide")
            g.window = &w;
    }
    if (g.window == nullptr)
        return g;
    // Every text node in the window counts as a row, so expect_rows's count of 13 also shows the
    // window holds no other text.
    g.rows = nodes_of(*g.window, ViewKind::text);
    const auto stacks = nodes_of(*g.window, ViewKind::vstack);
    // The first vstack in the order nodes_of returns is taken as the topic list.
    if (!stacks.empty())
        g.list = stacks[0];
    const auto views = nodes_of(*g.window, ViewKind::markdown);
    // Set only when the window holds exactly one Markdown view; with two or none it stays null.
    if (views.size() == 1)
        g.markdown = views[0];
    return g;
}

const quorin::MarkdownViewPayload& page_of(const Guide& g)
{
    // Requires g.markdown non-null; callers assert that first or rely on expect_rows having
    // passed.
    return std::get<quorin::MarkdownViewPayload>(g.markdown->payload);
}

// Whether only row `selected` (-1: none) is drawn as chosen, every row at its
// title, size 13, hover surface and radius 6.
void expect_rows(const Guide& g, int selected)
{
    ASSERT_EQ(g.rows.size(), std::size(titles));
    for (int k = 0; k < int(g.rows.size()); ++k) {
        SCOPED_TRACE(titles[k]);
        const ViewNode& row = *g.rows[k];
        EXPECT_EQ(text_of(row).std_string(), titles[k]);
        EXPECT_EQ(row.font_size, 13.0);
        EXPECT_EQ(row.font_weight, k == selected ? semibold : regular);
        // Asserted, not expected, since the next lines dereference both backgrounds.
        ASSERT_TRUE(row.background && row.hover_background);
        EXPECT_EQ(row.background->colour, theme(k == selected ? surface3 : clear));
        EXPECT_EQ(row.background->radius, 6.0);
        EXPECT_EQ(row.hover_background->colour, theme(surface1));
        EXPECT_EQ(row.hover_background->radius, 6.0);
        EXPECT_TRUE(row.on_tap);
    }
}

class GuideWindow : public testing::Test {
  protected:
    // Clears the view states build() leaves behind, so no state carries into the next test.
    void TearDown() override { quorin::clear_view_states(); }

    ViewTree build()
    {
        // Builds a tree from a single call to guide_window on this test's state.
        return quorin::testing_support::build([this] { guide_window(app); });
    }

    quorin::FakeShaperScope fake{{.advance = 8.0, .line_height = 20.0}};
    Box<AppState> app{first_pass_state()};
};

TEST_F(GuideWindow, OpenAtATopic)
{
    app->guideOpen = true;
    app->guideTopic = "geometry"_s;
    const ViewTree tree = build();
    const Guide g = read_guide(tree);
    ASSERT_NE(g.window, nullptr);
    const auto& window = std::get<quorin::WindowPayload>(g.window->payload);
    EXPECT_EQ(window.width, 980.0);
    EXPECT_EQ(window.height, 720.0);
    expect_rows(g, 3);
    ASSERT_NE(g.list, nullptr);
    EXPECT_EQ(g.list->width, 200.0);
    EXPECT_EQ(g.list->padding.top, 10.0);
    EXPECT_EQ(g.list->padding.leading, 10.0);
    EXPECT_EQ(g.list->padding.bottom, 10.0);
    EXPECT_EQ(g.list->padding.trailing, 10.0);
    ASSERT_TRUE(g.list->background);
    EXPECT_EQ(g.list->background->colour, theme(surface2));
    ASSERT_NE(g.markdown, nullptr);
    EXPECT_EQ(g.markdown->padding.top, 18.0);
    EXPECT_EQ(g.markdown->padding.leading, 18.0);
    EXPECT_EQ(g.markdown->padding.bottom, 18.0);
    EXPECT_EQ(g.markdown->padding.trailing, 18.0);
    // The Markdown view shows the page text for the current topic and has a link handler.
    EXPECT_EQ(page_of(g).text, guide_page("geometry"_s));
    EXPECT_TRUE(page_of(g).link);
    // The base folder is the state's: empty until the window has appeared, and
    // what the appear handler stored from then on.
    EXPECT_EQ(page_of(g).base_folder.std_string(), "");
}

TEST_F(GuideWindow, TopicLinksSwitchThePage)
{
    app->guideOpen = true;
    app->guideTopic = "geometry"_s;
    Guide g;
    {
        const ViewTree tree = build();
        // The handler is called while the tree it came from is still alive; after the block g is
        // read again from a new build.
        g = read_guide(tree);
        ASSERT_NE(g.markdown, nullptr);
        page_of(g).link("topic:mesh"_s);
    }
    EXPECT_EQ(app->guideTopic.std_string(), "mesh");
    const ViewTree tree = build();
    g = read_guide(tree);
    // Following "topic:mesh" selects row 8, "The mesh".
    expect_rows(g, 8);
    EXPECT_EQ(page_of(g).text, guide_page("mesh"_s));

    struct Case {
        const char* link;
        const char* topic;
    };
    const Case cases[] = {
        {"topic:topic:water", "water"},    // every "topic:" goes
        {"https://example.org", "water"},  // not a topic: ignored
        {"water", "water"},
        {"topic:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Cases run in order on one state: repeated "topic:" prefixes are all stripped, a web link
        // leaves water, a bare "water" leaves the topic at water, which it already was, and
        // "topic:" alone empties it.
        page_of(g).link(Str(c.link));
        EXPECT_EQ(app->guideTopic.std_string(), c.topic);
    }
}

TEST_F(GuideWindow, TappingTheSelectedRowChangesNothing)
{
    app->guideOpen = true;
    app->guideTopic = "soils"_s;
    const ViewTree tree = build();
    const Guide g = read_guide(tree);
    ASSERT_EQ(g.rows.size(), std::size(titles));
    // Row 4 is Soils, the topic already shown; tapping it leaves the topic and keeps the window
    // open.
    g.rows[4]->on_tap();
    EXPECT_EQ(app->guideTopic.std_string(), "soils");
    EXPECT_TRUE(app->guideOpen);
    g.rows[0]->on_tap();
    EXPECT_EQ(app->guideTopic.std_string(), "start");
    const ViewTree rebuilt = build();
    expect_rows(read_guide(rebuilt), 0);
}

TEST_F(GuideWindow, TopicsWithoutAWrittenPage)
{
    app->guideOpen = true;
    const Str examples = guide_page("examples"_s);
    for (const char* topic : {"examples", "nonsense"}) {
        SCOPED_TRACE(topic);
        app->guideTopic = Str(topic);
        const ViewTree tree = build();
        const Guide g = read_guide(tree);
        // "examples" selects row 12; "nonsense" matches no row, so none is drawn as chosen, yet
        // both show the examples page.
        expect_rows(g, topic == std::string("examples") ? 12 : -1);
        ASSERT_NE(g.markdown, nullptr);
        EXPECT_EQ(page_of(g).text, examples);
    }
}

// Closed, the guide declares only its Window call, which still counts: a
// window declared after it has the same identity whether the guide is open.
TEST_F(GuideWindow, ClosedDeclaresOnlyItsWindow)
{
    // The Other window stays open through this flag; its position in the build fixes its identity.
    bool other = true;
    const auto build_with_other = [&] {
        return quorin::testing_support::build([&] {
            guide_window(app);
            if (quorin::Window(
                    "Other"_s, [&]() -> bool& { return other; }, 300, 200)) {
                quorin::Text("other"_s);
                quorin::end_window();
            }
        });
    };
    const ViewTree closed = build_with_other();
    ASSERT_EQ(closed.windows.size(), 1u);
    // Closed, the guide adds nothing to the root either.
    EXPECT_TRUE(closed.root.children.empty());
    app->guideOpen = true;
    const ViewTree open = build_with_other();
    ASSERT_EQ(open.windows.size(), 2u);
    EXPECT_EQ(std::get<quorin::WindowPayload>(open.windows[1].payload).title.std_string(), "Other");
    // The id Other has with the guide closed equals its id with the guide open, so the closed
    // guide's Window call is still counted.
    EXPECT_EQ(closed.windows[0].id, open.windows[1].id);
}

// ---- The host's frames ----

// The base folder of the Markdown view in the host's secondary window.
std::string shown_folder(const quorin::HostState& host)
{
    // Skips window id 0 and any window without a built root, then returns the base folder of the
    // first Markdown view found; the text in parentheses marks that none was found.
    for (const auto& [id, window] : host.windows) {
        if (id == 0 || !window->root)
            continue;
        for (const ViewNode* view : nodes_of(*window->root, ViewKind::markdown))
            return std::get<quorin::MarkdownViewPayload>(view->payload).base_folder.std_string();
    }
    return "(no Markdown view)";
}

TEST(GuideAppear, PicturesAreWrittenOncePerOpening)
{
    testing_support::GuideFolders folders;
    // Runs the host on its own thread; view states are cleared on that thread before it ends.
    quorin::testing_support::on_fresh_thread([&] {
        quorin::FakeShaperScope fake{{.advance = 8.0, .line_height = 20.0}};
        Box<AppState> app{first_pass_state()};
        quorin::HostState host;
        host.view_function = quorin::make_closure<void()>([app] {
            quorin::Text("main"_s);
            guide_window(app);
        });
        host.window_size = {400.0, 300.0};
        const std::filesystem::path guide = folders.data_home() / "Clivo" / "guide";
        const std::filesystem::path soils = guide / "soils.jpg";

        quorin::run_frame(host);
        // Closed, the guide writes nothing: the folder doesn't exist after the first frame.
        EXPECT_FALSE(std::filesystem::exists(guide));
        app->guideOpen = true;
        // Each change to the state is followed by marking the host dirty, so the next run_frame
        // rebuilds from it.
        host.dirty = true;
        quorin::run_frame(host);
        EXPECT_EQ(folders.files_in(guide), 14);
        // The handler left the host dirty, so the same frame rebuilt the page
        // with the folder.
        EXPECT_EQ(shown_folder(host), guide.string());

        // While open, a topic change rebuilds but does not appear again.
        std::filesystem::remove(soils);
        app->guideTopic = "mesh"_s;
        host.dirty = true;
        quorin::run_frame(host);
        // A topic change while open doesn't rewrite the deleted picture.
        EXPECT_FALSE(std::filesystem::exists(soils));

        app->guideOpen = false;
        host.dirty = true;
        quorin::run_frame(host);
        app->guideOpen = true;
        host.dirty = true;
        quorin::run_frame(host);
        // Closing and reopening makes the guide appear again, which rewrites the missing soils.jpg
        // and brings the folder back to 14 files.
        EXPECT_TRUE(std::filesystem::exists(soils));
        EXPECT_EQ(folders.files_in(guide), 14);
        quorin::clear_view_states();
    });
}

}  // namespace
}  // namespace app
