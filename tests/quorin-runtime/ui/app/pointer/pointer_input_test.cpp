// Pointer input in two declared windows laid out on the fake shaper: every case
// runs once in each window, made current with switch_window, and the other
// window must come out untouched. The press clock and the window's output hook
// (cursor, redraw) are the test's.
#include "quorin-runtime/ui/app/pointer/pointer_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/keys/menu_layout.h"
#include "quorin-runtime/ui/app/pointer_event.h"
#include "quorin-runtime/ui/app/runtime_clock.h"
#include "quorin-runtime/ui/app/view_queries.h"
#include "quorin-runtime/ui/app/window_states.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/view/view_builder.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"

namespace quorin {
namespace {

// The clock starts at 1000 * ms, which is 10^9 ns. Cases add multiples of ms to Desk::now to move
// the press clock.
constexpr int64_t ms = 1'000'000;  // nanoseconds of the press clock

// Maps an event kind number to its word in the event log. Any kind from 7 up is written as "?".
const char* kind_word(uint32_t kind)
{
    static const char* const words[] = {"down", "up", "hover", "drag", "wheel", "pinch", "leave"};
    return kind < 7 ? words[kind] : "?";
}

// Windows "A" and "B", 400 × 300, declared alike: a VStack at the top left of
// the pads "Pad A" and "Pad B" (onPointer, 100 × 50 side by side, crosshair
// cursor; Pad B has a tooltip), the Buttons "One" (with a context menu) and
// "Two" (100 × 30 side by side), the TextField "Name" (200 × 30), the Toggle
// "Flag" beside a Text "Tap" with onTap, a Picker of "Left" (tag 1) and "Right"
// (tag 2), and a Slider (0 to 1, 200 wide). The rest of the window is empty,
// apart from a Markdown view added by hand with one link (no markdown builtin
// lays one out).
class Desk {
  public:
    // Installs every hook before the first frame, which calls declare and lays out both windows.
    Desk()
    {
        host.view_function = make_closure<void()>([this] { declare(); });
        // The press clock reads now, so a case controls the interval between clicks by adding to
        // it.
        host.press_clock = make_closure<int64_t()>([this] { return now; });
        host.pointer_output.set_cursor =
            make_closure<void(uint8_t)>([this](uint8_t c) { cursors += std::to_string(c) + ";"; });
        host.pointer_output.redraw = make_closure<void()>([this] { ++redraws; });
        // Records every destination handed to the host and reports the link as opened.
        host.link_opener = make_closure<bool(const Str&)>([this](const Str& url) {
            opened += url.std_string() + ";";
            return true;
        });
        frame();
    }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    HostState host;
    int64_t now = 1000 * ms;
    std::string events;   // "A down 0 1;": pad, kind, button, clicks
    std::string downs;    // the click count of each Down, "1;2;"
    std::string clicked;  // the Buttons' actions, "One;"
    std::string links;    // the link closure's destinations
    std::string opened;   // what went to the host's link opener
    std::string cursors;  // what went through the hook, "2;0;"
    int redraws = 0;
    PointerEvent last;  // the last event a pad received
    // Bound to the TextField.
    Str name;
    // Bound to the Toggle.
    bool flag = false;
    // Bound to the Picker; 1 is the tag of "Left".
    int64_t choice = 1;
    // Bound to the Slider, which runs from 0 to 1.
    double level = 0.0;
    int taps = 0;
    // Records the context menu's item runs.
    std::string menu_ran;
    // Read by add_markdown on every frame, so a change takes effect at the next frame.
    bool with_link_closure = true;

    // Finds the declared window with this title. When none has it, records a failure and returns
    // 0.
    uint64_t window_id(const char* title) const
    {
        for (const DeclaredWindow& w : list_windows(host))
            if (w.title == title)
                return w.window_id;
        ADD_FAILURE() << "no window " << title;
        return 0;
    }

    // Rebuilds and lays out both windows as the frame does; the current window
    // stays current.
    void frame()
    {
        // Cleared first, so settle starts another frame only when something after this one dirties
        // the host.
        host.dirty = false;
        const uint64_t current = host.current_window;
        // Runs declare through build_view_tree and applies the result to the host's windows.
        apply_view_tree(host, build_view_tree(host.view_function));
        for (const DeclaredWindow& d : list_windows(host)) {
            // Each window is laid out while it is current, because host.window is the one that
            // gets measured and placed.
            switch_window(host, d.window_id);
            WindowState& w = *host.window;
            LayoutContext lc{.text = cache_, .scroll_offsets = &w.caches.scroll_offsets};
            // Both windows are measured against the same 400 × 300 area and placed at the origin.
            measure_view(lc, *w.root, 400.0, 300.0, TextStyle{});
            place_view(lc, *w.root, {0.0, 0.0, 400.0, 300.0});
            // Added after placing, so place_view never moves the Markdown view's hand-set bounds.
            add_markdown(*w.root);
        }
        // Restores the window that was current before the frame, which the cases rely on.
        switch_window(host, current);
        // Lays out the menus only once both trees are in place.
        layout_menus(host);
    }

    // Looks the label up in the current window only. A missing label fails and gives (0, 0).
    Point centre(const char* label) const
    {
        const std::optional<Point> c = label_centre(*host.window->root, label);
        EXPECT_TRUE(c) << label;
        return c.value_or(Point{});
    }

    // The window events, each followed by the frame when it left the host dirty.
    void move(Point p)
    {
        // Cases pass window points directly. The scale case below shows that a scale factor of 2
        // halves the numbers given here.
        handle_pointer_moved(host, p.x, p.y);
        settle();
    }
    void move_to(const char* label) { move(centre(label)); }
    // Button 0 is the left button, as the event logs show.
    void press(int32_t button = 0)
    {
        handle_pointer_button(host, button, true);
        settle();
    }
    void release(int32_t button = 0)
    {
        handle_pointer_button(host, button, false);
        settle();
    }
    // Both halves of the click use the same clock value. Successive clicks therefore count as a
    // multiple click unless a case advances now between them.
    void click(int32_t button = 0)
    {
        press(button);
        release(button);
    }
    void settle()
    {
        if (host.dirty)
            frame();
    }

  private:
    // A pad is a 100 × 50 Text with cursor 2 and onPointer. Each event is logged as "tag kind
    // button clicks;", and a Down also records its click count in downs.
    void pad(const char* label, const char* tag)
    {
        Text(Str(label));
        frame_of(100.0, 50.0);
        cursor(2);
        onPointer([this, tag](const PointerEvent& e) {
            events += std::string(tag) + " " + kind_word(e.kind) + " " + std::to_string(e.button) +
                      " " + std::to_string(e.clicks) + ";";
            last = e;
            if (e.kind == uint32_t(PointerKind::down))
                downs += std::to_string(e.clicks) + ";";
        });
    }

    void content()
    {
        open_stack(0, 0.0, 0);
        open_stack(1, 0.0, 0);
        pad("Pad A", "A");
        pad("Pad B", "B");
        // Attaches to Pad B, the view declared just before it.
        tooltip(Str("pad b"));
        end();
        open_stack(1, 0.0, 0);
        Button(Str("One"), [this] { clicked += "One;"; });
        frame_of(100.0, 30.0);
        // Declared right after "One", so the menu is that Button's context menu.
        MenuList(0);
        MenuItem(Str("Reset"), Str(""), false, [this] { menu_ran += "Reset;"; });
        end_menu_list(0);
        Button(Str("Two"), [this] { clicked += "Two;"; });
        frame_of(100.0, 30.0);
        end();
        TextField(Str("Name"), [this]() -> Str& { return name; });
        frame_of(200.0, 30.0);
        open_stack(1, 0.0, 0);
        Toggle(Str("Flag"), [this]() -> bool& { return flag; });
        frame_of(100.0, 30.0);
        Text(Str("Tap"));
        frame_of(100.0, 30.0);
        onTap([this] { ++taps; });
        end();
        // The options' tags 1 and 2 are what a click writes into choice.
        Picker([this]() -> int64_t& { return choice; });
        Text(Str("Left"));
        tag(int64_t(1));
        Text(Str("Right"));
        tag(int64_t(2));
        end();
        frame_of(200.0, 30.0);
        Slider([this]() -> double& { return level; }, 0.0, 1.0, 0.0);
        frame_of(200.0, 20.0);
        // The first end in content, which closes the outer stack. The frame after it sizes that
        // stack to the whole window.
        end();
        frame_of(400.0, 300.0);
    }

    // Both windows declare the same content and stay open through open_a_ and open_b_. The "main"
    // Text lies outside either window.
    void declare()
    {
        Text(Str("main"));
        if (Window(
                Str("A"), [this]() -> bool& { return open_a_; }, 400, 300)) {
            content();
            end_window();
        }
        if (Window(
                Str("B"), [this]() -> bool& { return open_b_; }, 400, 300)) {
            content();
            end_window();
        }
    }

    // A Markdown view at (300, 200, 100, 60) whose link covers its top 20 px.
    void add_markdown(ViewNode& root)
    {
        ViewNode md;
        md.kind = ViewKind::markdown;
        md.id = 0x6d64;
        md.bounds = md.content_rect = Rect{300.0, 200.0, 100.0, 60.0};
        MarkdownViewPayload payload;
        // With the flag off, payload.link stays empty, and a link click falls through to
        // host.link_opener.
        if (with_link_closure)
            payload.link = make_closure<void(const Str&)>(
                [this](const Str& url) { links += url.std_string() + ";"; });
        md.payload = std::move(payload);
        MarkdownLayout layout;
        layout.link_areas.push_back(
            LinkArea{{Rect{0.0, 0.0, 100.0, 20.0}}, Str("site"), Str("https://example.org/a")});
        md.markdown_layout = Box<MarkdownLayout>(std::move(layout));
        root.children.push_back(std::move(md));
    }

    // Desk::frame hides the free function of the same name, hence the qualified call.
    static void frame_of(double width, double height)
    {
        quorin::frame({.width = width, .height = height});
    }

    bool open_a_ = true, open_b_ = true;
    FakeShaperScope fake_{{.advance = 8.0, .line_height = 20.0}};
    TextFormatCache cache_;
};

// Right of every declared view and above the Markdown view, which begins at y 200, so nothing is
// hit there.
constexpr Point empty_space{380.0, 150.0};

// What a case may not leave in the window that was not current.
void expect_untouched(const WindowState& w)
{
    EXPECT_FALSE(w.press_target);
    EXPECT_FALSE(w.hovered_pointer_view);
    EXPECT_FALSE(w.hover.reacting);
    EXPECT_FALSE(w.last_pointer_pos);
    EXPECT_FALSE(w.text_focus);
    EXPECT_FALSE(w.key_target);
    EXPECT_EQ(w.tooltip_phase, TooltipPhase::none);
}

// Before any frame has run there is no tree. Every handler must then return without an effect,
// leave the host clean and report other for the buttons.
TEST(PointerInput, NothingHappensBeforeTheFirstTree)
{
    testing_support::on_fresh_thread([] {
        HostState host;
        host.dirty = false;
        handle_pointer_moved(host, 10.0, 10.0);
        EXPECT_EQ(handle_pointer_button(host, 0, true), ButtonTaker::other);
        EXPECT_EQ(handle_pointer_button(host, 0, false), ButtonTaker::other);
        handle_pinch(host, 1.0);
        EXPECT_FALSE(pointer_hover(host, 10.0, 10.0, 1.0, 1.0, {}));
        EXPECT_FALSE(track_tooltip_target(host, 10.0, 10.0));
        click_at(host, 10.0, 10.0);
        handle_pointer_left(host);
        EXPECT_FALSE(host.dirty);
        EXPECT_FALSE(host.pointer.capture);
        EXPECT_FALSE(host.window->text_focus);
    });
}

// Runs the case on a fresh UI thread in window "A" and then in "B"; the other
// window must come out untouched.
void run_in_both_windows(const char* what, void (*run)(Desk&))
{
    // Each window gets a new Desk on a new thread, so nothing carries over from the run in the
    // other window.
    for (const char* title : {"A", "B"}) {
        SCOPED_TRACE(std::string(what) + " in window " + title);
        testing_support::on_fresh_thread([&] {
            Desk d;
            const uint64_t here = d.window_id(title);
            const uint64_t other = d.window_id(title[0] == 'A' ? "B" : "A");
            // Windows are switched only here. A case whose current window changed fails the check
            // after run.
            ASSERT_TRUE(switch_window(d.host, here));
            run(d);
            EXPECT_EQ(d.host.current_window, here);
            expect_untouched(*d.host.windows.at(other));
        });
    }
}

TEST(PointerInput, EdgeCasesInEitherWindow)
{
    struct Case {
        const char* what;
        void (*run)(Desk&);
    };
    const Case cases[] = {
        {"a double click on an onPointer view counts 1, 1, 2, 2",
         [](Desk& d) {
             d.move_to("Pad A");
             d.events.clear();
             d.click();
             d.now += 100 * ms;
             d.click();
             EXPECT_EQ(d.events, "A down 0 1;A up 0 1;A down 0 2;A up 0 2;");
         }},
        {"399 ms later counts 2; 400 ms later counts 1; 4.0 px away counts 1",
         [](Desk& d) {
             const Point a = d.centre("Pad A");
             const struct {
                 int64_t after_ms;
                 double dx, dy;
             } presses[] = {{0, 0.0, 0.0},   {399, 0.0, 0.0}, {400, 0.0, 0.0},
                            {100, 4.0, 0.0}, {100, 4.0, 3.9}, {100, 4.0, 7.9}};
             for (const auto& p : presses) {
                 d.now += p.after_ms * ms;
                 d.move({a.x + p.dx, a.y + p.dy});
                 d.click();
             }
             EXPECT_EQ(d.downs, "1;2;1;1;2;1;");
         }},
        {"a button other than the left continues the count",
         [](Desk& d) {
             d.move_to("Pad A");
             d.events.clear();
             d.click(0);
             d.now += 50 * ms;
             d.click(1);
             EXPECT_EQ(d.events, "A down 0 1;A up 0 1;A down 1 2;A up 1 2;");
         }},
        {"a pressed onPointer view gets Drag outside its bounds, then Up, and no Leave",
         [](Desk& d) {
             d.move_to("Pad A");
             d.events.clear();
             d.press();
             d.move_to("Pad B");
             EXPECT_GT(d.last.x, 100.0);  // past Pad A's right edge, in its coordinates
             EXPECT_EQ(d.last.kind, uint32_t(PointerKind::drag));
             d.move(empty_space);
             EXPECT_EQ(d.last.window_x, empty_space.x);
             d.release();
             EXPECT_EQ(d.events, "A down 0 1;A drag 0 0;A drag 0 0;A up 0 1;");
             d.events.clear();
             d.move_to("Pad B");  // the capture is over: A's hover ends only now
             EXPECT_EQ(d.events, "A leave 0 0;B hover 0 0;");
         }},
        {"right press, left press, left release: only the right release sends Up",
         [](Desk& d) {
             d.move_to("Pad A");
             d.events.clear();
             d.press(1);
             d.press(0);
             d.release(0);
             EXPECT_EQ(d.events, "A down 1 1;");
             d.release(1);
             EXPECT_EQ(d.events, "A down 1 1;A up 1 1;");
         }},
        {"pressing on one Button and releasing on the other clicks neither",
         [](Desk& d) {
             d.move_to("One");
             d.press();
             d.move_to("Two");
             d.release();
             EXPECT_EQ(d.clicked, "");
             d.click();
             EXPECT_EQ(d.clicked, "Two;");
         }},
        {"a press and release in empty space clear the text focus",
         [](Desk& d) {
             d.move_to("Name");
             d.click();
             ASSERT_TRUE(d.host.window->text_focus);
             d.move(empty_space);
             d.click();
             EXPECT_FALSE(d.host.window->text_focus);
             // So does a selection dragged out of the field into empty space.
             d.move_to("Name");
             d.press();
             ASSERT_TRUE(d.host.window->text_focus);
             d.move(empty_space);
             d.release();
             EXPECT_FALSE(d.host.window->text_focus);
             EXPECT_FALSE(d.host.selecting_text);
         }},
        {"moving from one onPointer view to the next: Leave to the first, then Hover",
         [](Desk& d) {
             d.move_to("Pad A");
             d.events.clear();
             d.move_to("Pad B");
             EXPECT_EQ(d.events, "A leave 0 0;B hover 0 0;");
             EXPECT_EQ(d.last.dx, 100.0);
             d.move(empty_space);
             EXPECT_EQ(d.events, "A leave 0 0;B hover 0 0;B leave 0 0;");
         }},
        {"a pinch goes to the onPointer view under the pointer, else nowhere",
         [](Desk& d) {
             d.move(empty_space);
             d.host.dirty = false;
             handle_pinch(d.host, 0.25);
             EXPECT_EQ(d.events, "");
             EXPECT_FALSE(d.host.dirty);
             d.move_to("Pad B");
             d.events.clear();
             handle_pinch(d.host, 0.25);
             EXPECT_EQ(d.events, "B pinch 0 0;");
             EXPECT_EQ(d.last.dy, 0.25);
             d.move(empty_space);
         }},
        {"a link click hands the link's destination to the view's closure, or without one "
         "to the opener",
         [](Desk& d) {
             d.move({350.0, 210.0});
             d.click();
             EXPECT_EQ(d.links, "https://example.org/a;");
             d.move({350.0, 230.0});  // under the link
             d.click();
             EXPECT_EQ(d.links, "https://example.org/a;");
             EXPECT_EQ(d.opened, "");
             d.with_link_closure = false;
             d.frame();
             d.move({350.0, 210.0});
             d.click();
             EXPECT_EQ(d.links, "https://example.org/a;");
             EXPECT_EQ(d.opened, "https://example.org/a;");
         }},
        {"the cursor goes through the hook only when it changes",
         [](Desk& d) {
             d.move_to("Pad A");
             EXPECT_EQ(d.cursors, "2;");
             d.move({d.centre("Pad A").x + 1.0, d.centre("Pad A").y});
             d.move_to("Pad B");
             EXPECT_EQ(d.cursors, "2;");
             d.move(empty_space);
             d.move_to("One");
             EXPECT_EQ(d.cursors, "2;0;");
             d.move(empty_space);
         }},
    };
    for (const Case& c : cases)
        run_in_both_windows(c.what, c.run);
}

TEST(PointerInput, ControlsMenusTooltipsAndRedraws)
{
    struct Case {
        const char* what;
        void (*run)(Desk&);
    };
    const Case cases[] = {
        {"clicks invert a Toggle, run onTap and select a Picker option's tag",
         [](Desk& d) {
             // A single click on each label flips the Toggle from false, runs onTap once and sets
             // choice to Right's tag, 2.
             for (const char* label : {"Flag", "Tap", "Right"}) {
                 d.move_to(label);
                 d.click();
             }
             EXPECT_TRUE(d.flag);
             EXPECT_EQ(d.taps, 1);
             EXPECT_EQ(d.choice, 2);
             d.move_to("Left");
             d.click();
             EXPECT_EQ(d.choice, 1);
         }},
        {"a Slider follows the pointer from the press to the release",
         [](Desk& d) {
             const ViewNode* slider = first_view_where(*d.host.window->root, [](const ViewNode& n) {
                 return n.kind == ViewKind::slider;
             });
             ASSERT_NE(slider, nullptr);
             const ViewId id = slider->id;
             const Rect b = slider->bounds;
             // The track is inset 9 px at each end. On the 200 px Slider, fraction 0.25 lies at
             // b.x + 9 + 0.25 × 182 = b.x + 54.5, and since the range is 0 to 1 that gives level
             // 0.25.
             auto at = [&](double fraction) {
                 return Point{b.x + 9.0 + fraction * (b.width - 18.0), b.y + b.height / 2};
             };
             d.move(at(0.25));
             d.press();
             EXPECT_EQ(d.level, 0.25);
             EXPECT_EQ(d.host.window->pressed_control, id);
             d.move(at(0.75));
             EXPECT_EQ(d.level, 0.75);
             d.release();
             // After the release, moves no longer change the value.
             d.move(at(0.5));
             EXPECT_EQ(d.level, 0.75);
             d.host.window->pressed_control.reset();
         }},
        {"a right press that opens a context menu is taken, and so is its release",
         [](Desk& d) {
             d.move_to("One");
             EXPECT_EQ(handle_pointer_button(d.host, 1, true), ButtonTaker::menus);
             EXPECT_TRUE(d.host.window->menus.open);
             EXPECT_EQ(handle_pointer_button(d.host, 1, false), ButtonTaker::menus);
             const std::optional<ViewId> one = d.host.window->hover.reacting;
             // The move updates last_pointer_pos, while the hover keeps the Button it had before
             // the menu opened.
             d.move(empty_space);  // the open menu takes the move; the hover stays
             EXPECT_EQ(d.host.window->hover.reacting, one);
             EXPECT_EQ(d.host.window->last_pointer_pos, empty_space);
             EXPECT_EQ(handle_pointer_button(d.host, 0, true), ButtonTaker::menus);  // closes
             EXPECT_FALSE(d.host.window->menus.open);
             EXPECT_EQ(handle_pointer_button(d.host, 0, false), ButtonTaker::menus);
             EXPECT_EQ(d.clicked + d.menu_ran, "");
             d.move_to("One");
             d.click();
             EXPECT_EQ(d.clicked, "One;");
         }},
        {"the tooltip candidate waits once per view and is dropped off it",
         [](Desk& d) {
             // The waiting time is taken from the virtual clock, so tooltip_since records the 5.0
             // set here.
             set_virtual_time(5.0);
             d.move_to("Pad B");
             WindowState& w = *d.host.window;
             EXPECT_TRUE(w.tooltip_candidate);
             EXPECT_EQ(w.tooltip_since, 5.0);
             EXPECT_EQ(w.tooltip_phase, TooltipPhase::waiting);
             // Shown, it stays shown while the pointer rests on the same view.
             w.tooltip_phase = TooltipPhase::shown;
             w.shown_tooltip.emplace().text = Str("pad b");
             set_virtual_time(6.0);
             // A move within the same view at 6.0 neither restarts the wait nor hides the tooltip.
             // Leaving the view drops the candidate and the shown tooltip.
             d.move({d.centre("Pad B").x + 1.0, d.centre("Pad B").y});
             EXPECT_TRUE(w.shown_tooltip);
             EXPECT_EQ(w.tooltip_since, 5.0);
             d.move(empty_space);
             EXPECT_FALSE(w.shown_tooltip);
             EXPECT_FALSE(w.tooltip_candidate);
             EXPECT_EQ(w.tooltip_phase, TooltipPhase::none);
         }},
        {"redraws only when something shown may change; positions over the scale",
         [](Desk& d) {
             // A move within empty space changes nothing shown and gets no redraw. Moving onto the
             // Button changes the hover and does get one.
             d.move(empty_space);
             const int before = d.redraws;
             d.move({empty_space.x - 10.0, empty_space.y - 10.0});
             EXPECT_EQ(d.redraws, before);
             d.move_to("One");
             EXPECT_GT(d.redraws, before);
             d.host.pointer_output.scale_factor = make_closure<double()>([] { return 2.0; });
             const Point two = d.centre("Two");
             // With a scale factor of 2, the doubled coordinates land at the Button's centre in
             // points, and the hover follows the hit test there.
             handle_pointer_moved(d.host, 2.0 * two.x, 2.0 * two.y);
             EXPECT_EQ(d.host.pointer.pointer_pos, two);
             EXPECT_EQ(d.host.window->hover.reacting, hit_test(*d.host.window, two.x, two.y).view);
             d.move(Point{2.0 * empty_space.x, 2.0 * empty_space.y});
         }},
        {"leaving the window sends Leave at the last position, unless a view holds the pointer",
         [](Desk& d) {
             // Leave carries the last position, and the window forgets both that position and its
             // hover.
             const Point a = d.centre("Pad A");
             d.move(a);
             d.events.clear();
             handle_pointer_left(d.host);
             EXPECT_EQ(d.events, "A leave 0 0;");
             EXPECT_EQ(d.last.window_x, a.x);
             EXPECT_FALSE(d.host.window->last_pointer_pos);
             EXPECT_FALSE(d.host.window->hover.reacting);
             d.move(a);
             // While the button is held, leaving the window sends nothing, and the release still
             // sends the pad its Up.
             d.press();
             d.events.clear();
             handle_pointer_left(d.host);
             d.release();
             EXPECT_EQ(d.events, "A up 0 1;");
             d.host.window->hovered_pointer_view.reset();
             d.host.window->key_target.reset();
         }},
    };
    for (const Case& c : cases)
        run_in_both_windows(c.what, c.run);
}

}  // namespace
}  // namespace quorin
