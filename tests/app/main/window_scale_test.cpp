// The main window at the desktop's text sizes, through the event loop on the
// fake backend with the pinned fonts. The desktop's font resolution is part of
// the window's scale (1.25 at 120 dpi, 1.5 at 144), so at every scale the
// window is laid out in logical pixels as at 96 dpi, on each side tab, with no
// label broken inside a word; presses at the physical pixels under the views
// reach the same views as at scale 1; its picture at 144 dpi matches the
// reference picture beside this file, looked at by a person when it was made,
// and is the same when the scale changed to 1.5 while the window was open; and
// a picture file exported after the window was drawn at 1.5 is the one
// exported without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/examples/example_documents.h"
#include "app/main/app_view.h"
#include "app/main/picture_export.h"
#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/loop/event_loop.h"
#include "quorin-runtime/ui/app/script/script_dumps.h"
#include "quorin-runtime/ui/app/timers.h"
#include "quorin-runtime/ui/app/view_queries.h"
#include "quorin-runtime/ui/canvas/image_export.h"
#include "quorin-runtime/ui/image/image_write.h"
#include "quorin-runtime/ui/image_record.h"
#include "quorin-runtime/ui/platform/fake_platform.h"
#include "quorin-runtime/ui/render/text.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"
#include "tests/quorin-runtime/ui/image/reference_pictures.h"

namespace app {
namespace {

using quorin::Point;
using quorin::Size;
using quorin::ViewNode;

// The main window's scale at 96, 120 and 144 dpi on a screen GTK doesn't
// double.
constexpr double desktop_scales[] = {1.0, 1.25, 1.5};

// The tabs a person goes through, by the labels clicked: the side panel's
// Model and Results, and the model panel's six.
const char* const tab_labels[] = {"Soils",    "Water",    "Loads",   "Support",
                                  "Analysis", "Geometry", "Results", "Model"};

AppState dam_first_pass()
{
    AppState s = first_pass_state();
    s.doc = build_example("dam"_s);
    s.savedDoc = s.doc;
    s.committedDoc = s.doc;
    return s;
}

// The main window opened by the event loop on the fake backend at the scale,
// drawn once, its logical size `size`.
class Desktop {
  public:
    Desktop(double scale, Size size)
    {
        fake.new_window_scale = scale;
        host.title = "Clivo"_s;
        host.window_size = size;
        host.view_function = quorin::make_closure<void()>([] { main_window(dam_first_pass); });
        quorin::connect_pointer_output(loop);
        dispatch(loop, quorin::LoopEvent{quorin::LoopEventKind::resumed, 0, {}});
        draw();
    }
    ~Desktop()
    {
        quorin::release_timers();
        host.pointer_output = quorin::PointerOutput{};
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    void send(quorin::WindowEvent event)
    {
        dispatch(loop, quorin::LoopEvent{quorin::LoopEventKind::window_event, 1, std::move(event)});
    }
    void draw() { send(quorin::RedrawRequested{}); }

    double scale() const { return fake.windows.at(1).scale; }
    const ViewNode& root() const { return *host.window->root; }

    // The pointer at the whole physical pixel that holds the logical point, as
    // the window system reports it; answers where the host puts it.
    Point move_to(Point logical)
    {
        send(quorin::PointerMoved{std::floor(logical.x * scale()) + 0.5,
                                  std::floor(logical.y * scale()) + 0.5});
        return host.pointer.pointer_pos;
    }

    // A left click at the centre of the view labelled so, then a redraw.
    void click(std::string_view label)
    {
        const std::optional<Point> c = quorin::label_centre(root(), label);
        ASSERT_TRUE(c) << label;
        move_to(*c);
        send(quorin::ButtonInput{quorin::MouseButton::left, true});
        send(quorin::ButtonInput{quorin::MouseButton::left, false});
        draw();
    }

    std::vector<std::string> layout() const
    {
        std::vector<std::string> lines;
        quorin::dump_layout(root(), 0, {0, 0, host.window_size.width, host.window_size.height},
                            lines);
        return lines;
    }

    quorin::FakePlatform fake;
    quorin::HostState host;
    quorin::EventLoop loop{host, quorin::fake_platform(fake)};
};

// Every view with text whose layout breaks a line inside a word: its text with
// "|" where the lines break.
void collect_broken_words(const ViewNode& node, std::vector<std::string>& broken)
{
    if (node.layout) {
        const std::string_view text = quorin::layout_text(*node.layout);
        const std::vector<quorin::TextLine>& lines = node.layout->lines;
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            const uint64_t end = lines[i].end;
            if (end == 0 || end >= text.size())
                continue;
            const bool at_space = std::isspace(static_cast<unsigned char>(text[end - 1])) ||
                                  std::isspace(static_cast<unsigned char>(text[end]));
            if (!at_space)
                broken.push_back(std::string(text.substr(0, end)) + "|" +
                                 std::string(text.substr(end)));
        }
    }
    for (const ViewNode& child : node.children)
        collect_broken_words(child, broken);
}

// The centres of the views of the tree at least 2 px wide and high, in tree
// order. (A narrower view's centre may lie within a pixel of its edge, where
// the whole pixel under it reaches past it at one scale and not at another.)
void collect_centres(const ViewNode& node, std::vector<Point>& centres)
{
    const quorin::Rect& b = node.bounds;
    if (b.width >= 2 && b.height >= 2)
        centres.push_back({b.x + b.width / 2, b.y + b.height / 2});
    for (const ViewNode& child : node.children)
        collect_centres(child, centres);
}

// For each view's centre, what a press at the physical pixel under it hits.
std::vector<std::string> hits_at(Desktop& d, const std::vector<Point>& centres)
{
    std::vector<std::string> hits;
    for (const Point c : centres) {
        const Point at = d.move_to(c);
        const quorin::HitResult h = quorin::hit_test(*d.host.window, at.x, at.y);
        hits.push_back(std::to_string(int(h.kind)) + " " + std::to_string(h.view) + " " +
                       std::to_string(h.index));
    }
    return hits;
}

struct Outcome {
    std::vector<std::vector<std::string>> layouts;  // the first, then after each tab
    std::vector<std::string> hits;                  // on the first layout
    std::vector<std::string> broken;                // labels broken inside a word
};

// The window at its first size and the scale, clicked through the tabs. The
// points pressed are the centres of the views at scale 1.
Outcome go_through_the_tabs(double scale, const std::vector<Point>& centres)
{
    Outcome out;
    quorin::testing_support::on_fresh_thread([&] {
        Desktop d(scale, {1360, 860});
        EXPECT_EQ(d.host.window_size, (Size{1360, 860}));
        const quorin::PhysicalSize drawn = d.fake.windows.at(1).picture_size;
        EXPECT_EQ(drawn.width, uint32_t(std::lround(1360 * scale)));
        EXPECT_EQ(drawn.height, uint32_t(std::lround(860 * scale)));
        out.layouts.push_back(d.layout());
        collect_broken_words(d.root(), out.broken);
        out.hits = hits_at(d, centres);
        for (const char* label : tab_labels) {
            d.click(label);
            out.layouts.push_back(d.layout());
            collect_broken_words(d.root(), out.broken);
        }
    });
    return out;
}

TEST(MainWindowScale, TheLayoutIsLogicalAndTheControlsStayPut)
{
    std::vector<Point> centres;
    quorin::testing_support::on_fresh_thread([&] {
        Desktop d(1.0, {1360, 860});
        collect_centres(d.root(), centres);
    });
    ASSERT_GT(centres.size(), 50u);
    const Outcome at_96 = go_through_the_tabs(1.0, centres);
    ASSERT_EQ(at_96.layouts.size(), std::size(tab_labels) + 1);
    EXPECT_TRUE(at_96.broken.empty()) << at_96.broken.front();
    // The tabs clicked changed what the window shows, and many of the points
    // pressed reach a control.
    EXPECT_NE(at_96.layouts[0], at_96.layouts[1]);
    const auto reacting =
        std::count_if(at_96.hits.begin(), at_96.hits.end(),
                      [](const std::string& h) { return !h.starts_with("255 "); });
    EXPECT_GT(reacting, 20);
    for (const double scale : {1.25, 1.5}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const Outcome o = go_through_the_tabs(scale, centres);
        ASSERT_EQ(o.layouts.size(), at_96.layouts.size());
        for (size_t i = 0; i < o.layouts.size(); ++i)
            EXPECT_EQ(o.layouts[i], at_96.layouts[i])
                << (i == 0 ? std::string("first") : std::string(tab_labels[i - 1]));
        EXPECT_TRUE(o.broken.empty()) << o.broken.front();
        ASSERT_EQ(o.hits.size(), at_96.hits.size());
        size_t differ = 0;
        for (size_t i = 0; i < o.hits.size(); ++i)
            differ += o.hits[i] != at_96.hits[i];
        EXPECT_EQ(differ, 0u);
    }
}

// The window at its smallest size at 144 dpi: 1200 × 1020 pixels.
TEST(MainWindowScale, ThePictureAt144Dpi)
{
    quorin::testing_support::on_fresh_thread([] {
        Desktop d(1.5, {min_window_width, min_window_height});
        const quorin::FakeWindow& w = d.fake.windows.at(1);
        ASSERT_EQ(w.picture_size.width, 1200u);
        ASSERT_EQ(w.picture_size.height, 1020u);
        quorin::ImagePixels shown{w.picture_size.width, w.picture_size.height, w.picture};
        quorin::to_straight_rgba(shown.rgba);
        const std::string path = ::testing::TempDir() + "/window_144dpi.png";
        ASSERT_TRUE(
            quorin::write_image_file(quorin::Str(path), shown.width, shown.height, shown.rgba));
        quorin::reference_pictures::expect_matches_reference(
            shown, std::string(CLIVO_TEST_DATA) + "/window_144dpi.png", path);
    });
}

// The desktop's font resolution going from 96 to 144 dpi while the window is
// open: the window system keeps its logical size (its physical one grows to
// 1200 × 1020), and it shows what a window opened at 144 dpi shows, pixel for
// pixel: the picture's kept pixels are made again at the new scale.
TEST(MainWindowScale, AChangeOfScaleRedrawsAsIfOpenedAtIt)
{
    std::vector<uint8_t> opened_at_144;
    quorin::testing_support::on_fresh_thread([&] {
        Desktop d(1.5, {min_window_width, min_window_height});
        opened_at_144 = d.fake.windows.at(1).picture;
    });
    quorin::testing_support::on_fresh_thread([&] {
        Desktop d(1.0, {min_window_width, min_window_height});
        quorin::FakeWindow& w = d.fake.windows.at(1);
        ASSERT_EQ(w.picture_size.width, 800u);
        w.scale = 1.5;
        w.inner_size = {1200, 1020};
        d.send(quorin::ScaleChanged{1.5});
        d.send(quorin::WindowResized{1200, 1020});
        d.draw();
        EXPECT_EQ(d.host.window_size, (Size{min_window_width, min_window_height}));
        ASSERT_EQ(w.picture_size.width, 1200u);
        EXPECT_TRUE(w.picture == opened_at_144);
    });
}

// A picture file is drawn at its own scale, whatever scale the window drew the
// same picture at before.
TEST(MainWindowScale, APictureFileKeepsItsOwnScale)
{
    const auto exported = [] {
        const ExportPictureEnv env = export_picture_env(dam_first_pass());
        return quorin::export_png(
            export_width, export_height, export_pixel_scale,
            quorin::make_closure<void(double, double)>(
                [&env](double width, double height) { paint_export_picture(env, width, height); }));
    };
    std::optional<quorin::Str> alone, after_window;
    quorin::testing_support::on_fresh_thread([&] { alone = exported(); });
    quorin::testing_support::on_fresh_thread([&] {
        Desktop d(1.5, {1360, 860});
        after_window = exported();
    });
    ASSERT_TRUE(alone && after_window);
    EXPECT_TRUE(*alone == *after_window);
}

}  // namespace
}  // namespace app
