// The Markdown view end to end: declared through its builtin, laid out by the
// real markdown layout on the fake shaper (14 px text, every character 7 wide),
// hit-tested, clicked and dumped as the host does. The host's link opener is
// the test's, so no browser starts.
#include "quorin-runtime/ui/markdown/markdown_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/app/pointer/pointer_input.h"
#include "quorin-runtime/ui/app/script/script_dumps.h"
#include "quorin-runtime/ui/app/view_queries.h"
#include "quorin-runtime/ui/app/window_states.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/image/image_decode.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/view/image_decoder.h"
#include "quorin-runtime/ui/view/markdown_layout.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {
namespace {

int64_t holders(const Closure<void(const Str&)>& c)
{
    return reinterpret_cast<const HeapObject*>(c.environment())->count;
}

Box<MarkdownLayout> no_layout(TextFormatCache&, std::string_view, std::string_view, double,
                              const TextStyle&)
{
    return Box<MarkdownLayout>(MarkdownLayout{});
}

// One window of 600 × 800 holding what `declare` declares, rebuilt and laid out
// as the frame does after each click.
class Page {
  public:
    explicit Page(std::function<void()> declare) : declare_(std::move(declare))
    {
        host.view_function = make_closure<void()>([this] { declare_(); });
        host.link_opener = make_closure<bool(const Str&)>([this](const Str& url) {
            opened.push_back(url.std_string());
            return true;
        });
        frame();
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    void frame()
    {
        host.dirty = false;
        apply_view_tree(host, build_view_tree(host.view_function));
        WindowState& w = *host.window;
        LayoutContext lc{.text = cache_, .scroll_offsets = &w.caches.scroll_offsets};
        measure_view(lc, *w.root, 600.0, 800.0, TextStyle{});
        place_view(lc, *w.root, {0.0, 0.0, 600.0, 800.0});
    }

    void click(Point p)
    {
        click_at(host, p.x, p.y);
        EXPECT_TRUE(host.dirty);
        frame();
    }

    Point centre(const char* label) const
    {
        const std::optional<Point> c = label_centre(*host.window->root, label);
        EXPECT_TRUE(c) << label;
        return c.value_or(Point{});
    }

    const ViewNode& view(size_t i) const { return host.window->root->children.at(i); }

    HostState host;
    std::vector<std::string> opened;  // what reached the host's link opener

  private:
    FakeShaperScope fake_{};
    TextFormatCache cache_;
    std::function<void()> declare_;
};

// Runs first in the file: the hooks are set once for the process.
TEST(MarkdownView, OutsideABuildItDeclaresNothingButInstallsTheHooks)
{
    FakeShaperScope fake;
    std::string got;
    const Closure<void(const Str&)> link =
        make_closure<void(const Str&)>([&got](const Str& d) { got += d.std_string(); });
    ASSERT_EQ(active_view_builder(), nullptr);
    Markdown(Str("# Title\n\n[a](x)"), Str("/pictures"), link);
    EXPECT_EQ(holders(link), 1);  // the caller's own reference, nothing kept
    EXPECT_EQ(got, "");

    EXPECT_EQ(image_decoder_hook(), &decode_image);
    EXPECT_FALSE(install_markdown_layout_hook(no_layout));
    TextFormatCache cache;
    const Box<MarkdownLayout> laid =
        lay_out_markdown(cache, "# Title\n\n[a](x)", "", 300.0, TextStyle{});
    EXPECT_EQ(laid->dump_text, "Title");
    ASSERT_EQ(laid->link_areas.size(), 1u);
    EXPECT_EQ(laid->link_areas[0].destination, "x");
    EXPECT_GT(laid->height, 0.0);

    // A second call, in a build, declares one leaf that holds what it was given.
    ViewTree tree = build_view_tree(make_closure<void()>([&link] {
        Text(Str("before"));
        Markdown(Str("# T"), Str("/pictures"), link);
    }));
    ASSERT_EQ(tree.root.children.size(), 2u);
    const ViewNode& node = tree.root.children[1];
    EXPECT_EQ(node.kind, ViewKind::markdown);
    const auto& payload = std::get<MarkdownViewPayload>(node.payload);
    EXPECT_EQ(payload.text, "# T");
    EXPECT_EQ(payload.base_folder, "/pictures");
    EXPECT_EQ(payload.link.environment(), link.environment());
    EXPECT_EQ(holders(link), 2);
    tree = ViewTree{};
    EXPECT_EQ(holders(link), 1);
}

TEST(MarkdownView, UnboundedWidthLaysOutAt480)
{
    FakeShaperScope fake;
    std::string words;
    for (int i = 0; i < 100; ++i)
        words += "word ";
    ViewTree tree = build_view_tree(make_closure<void()>(
        [&words] { Markdown(Str(words), Str(""), Closure<void(const Str&)>{}); }));
    TextFormatCache cache;
    LayoutContext lc{.text = cache};
    measure_view(lc, tree.root, std::numeric_limits<double>::infinity(), 800.0, TextStyle{});
    const ViewNode& view = tree.root.children.at(0);
    EXPECT_EQ(view.measured_size.width, 480.0);
    ASSERT_TRUE(view.markdown_layout);
    ASSERT_EQ(view.markdown_layout->ops.size(), 1u);
    const auto& paragraph = std::get<MarkdownTextOp>(view.markdown_layout->ops[0]);
    const FakeLayoutSource* source = fake_layout_source(*paragraph.layout);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->wrap);
    EXPECT_EQ(source->max_width, 480.0);
    // 13 words of 35 px fill a line of 480; 100 words need 8 lines.
    EXPECT_EQ(paragraph.layout->lines.size(), 8u);
    EXPECT_EQ(paragraph.layout->width, 13 * 35.0 - 7.0);
    EXPECT_EQ(view.measured_size.height, view.markdown_layout->height);
}

TEST(MarkdownView, AnEmptyTextIsNoHighAndHasNoLinks)
{
    Page page([] { Markdown(Str(""), Str(""), Closure<void(const Str&)>{}); });
    const ViewNode& view = page.view(0);
    EXPECT_EQ(view.measured_size.height, 0.0);
    ASSERT_TRUE(view.markdown_layout);
    EXPECT_TRUE(view.markdown_layout->link_areas.empty());
    std::string dump;
    dump_tree(view, 0, dump, false, *page.host.window);
    EXPECT_EQ(dump, "Markdown \"\" links []\n");
}

TEST(MarkdownView, TouchingLinksShareAnEdgeThatBelongsToTheRightOne)
{
    std::string got;
    Page page([&got] {
        Markdown(Str("[a](x)[b](y)"), Str(""), [&got](const Str& d) { got += d.std_string(); });
    });
    const ViewNode& view = page.view(0);
    ASSERT_TRUE(view.markdown_layout);
    const auto& areas = view.markdown_layout->link_areas;
    ASSERT_EQ(areas.size(), 2u);
    const Rect a = areas[0].rects.at(0), b = areas[1].rects.at(0);
    ASSERT_EQ(a.x + a.width, b.x);
    const Rect content = view.content_rect;
    const double y = content.y + a.y + a.height / 2.0;
    struct Case {
        const char* what;
        double x;
        uint64_t area;
    };
    const Case cases[] = {
        {"the middle of a", content.x + a.x + a.width / 2.0, 0},
        {"the shared edge", content.x + b.x, 1},
        {"the middle of b", content.x + b.x + b.width / 2.0, 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const HitResult hit = hit_test(*page.host.window, t.x, y);
        EXPECT_EQ(hit.kind, HitKind::link);
        EXPECT_EQ(hit.view, view.id);
        EXPECT_EQ(hit.index, t.area);
    }
    page.click({content.x + b.x, y});
    EXPECT_EQ(got, "y");
}

// Two views: the first with a link closure, the second without. Each link's
// visible text names it, so that it is clicked by its text.
TEST(MarkdownView, ClicksRouteToTheClosureOrOpenWebLinksOnly)
{
    std::vector<std::string> got;
    Page page([&got] {
        open_stack(0, 0.0, 0);
        Markdown(Str("[c1](topic:water)\n\n[c2](https://a.org)\n\n[c3](HTTPS://a.org)\n\n"
                     "[c4](notes.txt)"),
                 Str(""), [&got](const Str& d) { got.push_back(d.std_string()); });
        Markdown(Str("[o1](https://a.org/x)\n\n[o2](http://a.org)\n\n[o3](HTTPS://a.org)\n\n"
                     "[o4](topic:water)\n\n[o5](notes.txt)\n\n[o6](mailto:a@b)"),
                 Str(""), Closure<void(const Str&)>{});
        end();
    });
    struct Case {
        const char* link;
        const char* to_closure;  // empty: the closure isn't called
        const char* opened;      // empty: nothing is opened
    };
    const Case cases[] = {
        {"c1", "topic:water", ""},
        {"c2", "https://a.org", ""},
        {"c3", "HTTPS://a.org", ""},
        {"c4", "notes.txt", ""},
        {"o1", "", "https://a.org/x"},
        {"o2", "", "http://a.org"},
        {"o3", "", ""},
        {"o4", "", ""},
        {"o5", "", ""},
        {"o6", "", ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.link);
        got.clear();
        page.opened.clear();
        page.click(page.centre(t.link));
        EXPECT_EQ(got, *t.to_closure ? std::vector<std::string>{t.to_closure}
                                     : std::vector<std::string>{});
        EXPECT_EQ(page.opened,
                  *t.opened ? std::vector<std::string>{t.opened} : std::vector<std::string>{});
    }

    // An area the layout doesn't have gives no destination, with or without a
    // closure; the window is still rebuilt.
    got.clear();
    page.opened.clear();
    const ViewNode& stack = page.view(0);
    for (size_t v = 0; v < 2; ++v) {
        page.host.dirty = false;
        const ViewNode& view = stack.children.at(v);
        click_markdown_link(page.host, view, view.markdown_layout->link_areas.size());
        EXPECT_TRUE(page.host.dirty);
    }
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(page.opened.empty());
}

// A closure that rebuilds the tree while it runs drops the node that held it;
// what it captured and the destination must live until it returns (the
// sanitizer build sees a use after free otherwise).
TEST(MarkdownView, TheClosureAndDestinationOutliveARebuildDuringTheCall)
{
    std::vector<std::string> got;
    Page* current = nullptr;
    Page page([&got, &current] {
        const std::string kept = "kept";
        Markdown(Str("[l](topic:x)"), Str(""), [&got, &current, kept](const Str& d) {
            current->frame();
            got.push_back(kept + " " + d.std_string());
        });
    });
    current = &page;
    page.click(page.centre("l"));
    EXPECT_EQ(got, std::vector<std::string>{"kept topic:x"});
}

}  // namespace
}  // namespace quorin
