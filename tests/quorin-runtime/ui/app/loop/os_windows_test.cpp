// The system windows on the fake backend: opened in id order, retitled but
// never resized, closed with their binding, the pending title kept for the
// main window, the surface's colour, loss and replacement, the input-method
// area, a secondary window refused and tried again, and the pointer record
// that travels with its window.
#include "quorin-runtime/ui/app/loop/os_windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "quorin-runtime/ui/app/host_requests.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"
#include "tests/quorin-runtime/ui/app/loop/loop_test_support.h"

namespace quorin {
namespace {

using loop_test::Desk;
using loop_test::main_system;

TEST(OsWindows, DeclaredWindowsOpenInAscendingIdOrder)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        const std::vector<std::string> made = loop_test::calls_starting(d, "create_window");
        ASSERT_EQ(made.size(), 3u);
        EXPECT_EQ(made[0], "create_window \"Main\" 400x300 theme=system -> 1");
        ASSERT_EQ(d.loop.os_windows.size(), 2u);
        const OsWindow& first = d.loop.os_windows[0];
        const OsWindow& second = d.loop.os_windows[1];
        EXPECT_EQ(first.system, 2u);
        EXPECT_EQ(second.system, 3u);
        EXPECT_LT(first.window_id, second.window_id);
        EXPECT_EQ(d.loop.window.window_id, 0u);
        // Each new window was asked to draw itself.
        EXPECT_EQ(d.fake.windows.at(2).redraw_requests, 1u);
        EXPECT_EQ(d.fake.windows.at(3).redraw_requests, 1u);
    });
}

TEST(OsWindows, RetitledInPlaceAndNeverResized)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        const PlatformWindowId a = d.system_of("A");
        const PlatformWindowId b = d.system_of("B");
        const PhysicalSize b_size = d.fake.windows.at(b).inner_size;
        const size_t before = d.call_count();
        d.title_a = Str("A, renamed");
        d.width_b = 640.0;
        d.host.dirty = true;
        d.wake();
        EXPECT_EQ(loop_test::calls_starting(d, "set_title"),
                  std::vector<std::string>{"set_title " + std::to_string(a) + " \"A, renamed\""});
        for (const std::string& c : d.calls_since(before)) {
            EXPECT_FALSE(c.starts_with("create_window")) << c;
            EXPECT_FALSE(c.starts_with("destroy_window")) << c;
        }
        EXPECT_EQ(d.system_of("A, renamed"), a);
        EXPECT_EQ(d.fake.windows.at(b).inner_size, b_size);
        // The same title again changes nothing.
        d.host.dirty = true;
        d.wake();
        EXPECT_EQ(loop_test::calls_starting(d, "set_title").size(), 1u);
    });
}

// B closes while it is current, so the main window becomes current again; A
// closes while it is not.
TEST(OsWindows, ABindingGoneFalseClosesTheWindowAtTheNextSync)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        const PlatformWindowId a = d.system_of("A");
        const PlatformWindowId b = d.system_of("B");
        d.move_to(b, "Pad B");
        ASSERT_EQ(d.loop.window.system, b);
        d.open_b = false;
        d.host.dirty = true;
        d.wake();
        EXPECT_FALSE(d.fake.windows.at(b).open);
        EXPECT_EQ(d.loop.window.system, main_system);
        EXPECT_EQ(d.host.current_window, 0u);
        ASSERT_EQ(d.loop.os_windows.size(), 1u);
        EXPECT_EQ(d.loop.os_windows[0].system, a);

        d.open_a = false;
        d.host.dirty = true;
        d.wake();
        EXPECT_FALSE(d.fake.windows.at(a).open);
        EXPECT_TRUE(d.loop.os_windows.empty());
        EXPECT_TRUE(d.fake.windows.at(main_system).open);
        // Events for a closed window are dropped.
        d.log.clear();
        d.send(a, KeyInput{NamedKey::none, "q", "q", "q", true, false});
        EXPECT_EQ(d.log, "");
    });
}

TEST(OsWindows, TheMainWindowTakesThePendingTitleAtItsOwnRedraw)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        const PlatformWindowId a = d.system_of("A");
        d.move_to(a, "Pad A");
        set_window_title(Str("First"));
        set_window_title(Str("Slope 2"));
        d.send(a, RedrawRequested{});
        EXPECT_EQ(d.fake.windows.at(main_system).title, "Main");
        EXPECT_EQ(d.fake.windows.at(a).title, "A");
        d.send(main_system, RedrawRequested{});
        EXPECT_EQ(d.fake.windows.at(main_system).title, "Slope 2");
        EXPECT_EQ(d.host.title, "Slope 2");
        EXPECT_EQ(loop_test::calls_starting(d, "set_title").size(), 1u);
    });
}

// The pixel near the empty bottom right corner of a presented picture, as
// cairo's native ARGB32 word (alpha, red, green, blue from the high byte).
uint32_t corner_pixel(const FakeWindow& w)
{
    const size_t x = w.picture_size.width - 2, y = w.picture_size.height - 2;
    uint32_t word = 0;
    std::memcpy(&word, &w.picture[(y * w.picture_size.width + x) * 4], 4);
    return word;
}

// The application's smallest size goes to the main window alone.
TEST(OsWindows, TheMainWindowOpensWithItsSmallestSize)
{
    testing_support::on_fresh_thread([] {
        set_min_window_size(720.0, 520.0);
        Desk d;
        d.start();
        const std::vector<std::string> made = loop_test::calls_starting(d, "create_window");
        ASSERT_EQ(made.size(), 3u);
        EXPECT_EQ(made[0], "create_window \"Main\" 400x300 theme=system min=720x520 -> 1");
        EXPECT_EQ(made[1].find("min="), std::string::npos) << made[1];
        EXPECT_EQ(made[2].find("min="), std::string::npos) << made[2];
    });
}

TEST(OsWindows, SurfacesAreClearedToTheThemesBackground)
{
    struct Case {
        int32_t appearance;
        WindowTheme system;
        const char* asked;  // the theme the windows were opened with
        uint32_t argb;
    };
    // Dark is red 28, green 28, blue 30. With appearance 0 the main window's
    // theme decides.
    const Case cases[] = {
        {1, WindowTheme::dark, "light", 0xFFFFFFFF},
        {2, WindowTheme::light, "dark", 0xFF1C1C1E},
        {0, WindowTheme::dark, "system", 0xFF1C1C1E},
        {0, WindowTheme::light, "system", 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appearance);
        testing_support::on_fresh_thread([&] {
            Desk d(c.appearance);
            d.fake.new_window_scale = 2.0;
            d.fake.system_theme = c.system;
            d.start();
            for (const std::string& made : loop_test::calls_starting(d, "create_window"))
                EXPECT_NE(made.find(std::string("theme=") + c.asked), std::string::npos) << made;
            for (const PlatformWindowId w : {main_system, d.system_of("B")}) {
                d.send(w, RedrawRequested{});
                const FakeWindow& fw = d.fake.windows.at(w);
                ASSERT_EQ(fw.presents, 1u);
                EXPECT_EQ(fw.picture_size, (PhysicalSize{800, 600}));
                EXPECT_EQ(corner_pixel(fw), c.argb);
            }
            EXPECT_DOUBLE_EQ(d.host.window_size.width, 400.0);
        });
    }
}

TEST(OsWindows, ALostSurfaceIsReplacedAtTheNextRedrawSilently)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        for (const PlatformWindowId w : {main_system, d.system_of("A")}) {
            const FakeWindow& fw = d.fake.windows.at(w);
            d.send(w, RedrawRequested{});
            ASSERT_EQ(fw.presents, 1u);
            const uint64_t asked = fw.redraw_requests;
            d.fake.present_answers.push_back("device lost");
            testing::internal::CaptureStderr();
            d.send(w, RedrawRequested{});
            EXPECT_EQ(fw.presents, 1u);
            EXPECT_FALSE(d.loop.window.target);
            EXPECT_EQ(fw.redraw_requests, asked + 1);
            d.send(w, RedrawRequested{});
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(fw.presents, 2u);
            EXPECT_TRUE(d.loop.window.target);
        }
    });
}

TEST(OsWindows, AResizeGivesTheSurfaceTheNewSize)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        const PlatformWindowId b = d.system_of("B");
        d.send(b, RedrawRequested{});
        ASSERT_TRUE(d.loop.window.target);
        const uint64_t asked = d.fake.windows.at(b).redraw_requests;
        d.send(b, WindowResized{500, 350});
        EXPECT_EQ(d.loop.window.target->width, 500);
        EXPECT_EQ(d.loop.window.target->height, 350);
        EXPECT_EQ(d.fake.windows.at(b).redraw_requests, asked + 1);
    });
}

// Minimize and Zoom from the standard menus act on the current window; Zoom
// maximises, then restores. Other roles do nothing here.
TEST(OsWindows, WindowCommandsActOnTheCurrentWindow)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        const PlatformWindowId a = d.system_of("A");
        d.move_to(a, "Pad A");
        const size_t before = d.call_count();
        d.host.window_commands = {11, 12, 5, 12};
        d.wake();
        const std::string id = std::to_string(a);
        std::vector<std::string> acted;
        for (const std::string& c : d.calls_since(before))
            if (c.starts_with("minimize") || c.starts_with("maximize") || c.starts_with("restore"))
                acted.push_back(c);
        EXPECT_EQ(acted,
                  (std::vector<std::string>{"minimize " + id, "maximize " + id, "restore " + id}));
        EXPECT_TRUE(d.host.window_commands.empty());
    });
}

// The pointer routing's hook reaches the current window: its cursor (a kind
// above 12 is the default arrow), its redraw and its scale.
TEST(OsWindows, PointerOutputGoesToTheCurrentWindow)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.fake.new_window_scale = 1.25;
        d.start();
        for (const PlatformWindowId w : {main_system, d.system_of("B")}) {
            d.move_to(w, "Pad " + d.tag_of(w));
            const std::string id = std::to_string(w);
            const PointerOutput& out = d.host.pointer_output;
            const size_t before = d.call_count();
            out.set_cursor(12);
            out.set_cursor(13);
            out.redraw();
            EXPECT_EQ(out.scale_factor(), 1.25);
            EXPECT_EQ(d.calls_since(before),
                      (std::vector<std::string>{"set_cursor " + id + " zoom_out",
                                                "set_cursor " + id + " default_arrow",
                                                "request_redraw " + id, "scale " + id}));
        }
    });
}

// A click in the field turns the input method on; the area goes to the system
// at the redraw, once while it stays the same and again when the caret moves.
TEST(OsWindows, TheInputMethodFollowsTheFocusedFieldsCaret)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        for (const PlatformWindowId w : {main_system, d.system_of("B")}) {
            SCOPED_TRACE(d.tag_of(w));
            const std::string id = std::to_string(w);
            d.move_to(w, "Name");
            d.button(w, MouseButton::left, true);
            d.button(w, MouseButton::left, false);
            EXPECT_EQ(d.fake.windows.at(w).ime_allowed, true);
            const size_t areas = loop_test::calls_starting(d, "set_ime_cursor_area").size();
            d.send(w, RedrawRequested{});
            d.send(w, RedrawRequested{});
            std::vector<std::string> passed = loop_test::calls_starting(d, "set_ime_cursor_area");
            ASSERT_EQ(passed.size(), areas + 1);
            const std::optional<Rect> at = d.fake.windows.at(w).ime_cursor_area;
            ASSERT_TRUE(at);
            EXPECT_EQ(at->width, 1.5);
            EXPECT_EQ(at->height, 20.0);

            d.send(w, ImeInput{ImeKind::commit, "ab", std::nullopt});
            d.send(w, RedrawRequested{});
            passed = loop_test::calls_starting(d, "set_ime_cursor_area");
            ASSERT_EQ(passed.size(), areas + 2);
            EXPECT_EQ(d.fake.windows.at(w).ime_cursor_area->x, at->x + 16.0);

            // A composition takes the start of the cursor range; losing the
            // focus turns the method off and discards it.
            d.send(w, ImeInput{ImeKind::preedit, "xy", ByteRange{1, 2}});
            ASSERT_TRUE(d.host.window->preedit);
            EXPECT_EQ(d.host.window->preedit->text, "xy");
            EXPECT_EQ(d.host.window->preedit->cursor, std::optional<uint64_t>(1));
            d.move_to_point(w, {390.0, 290.0});
            d.button(w, MouseButton::left, true);
            d.button(w, MouseButton::left, false);
            EXPECT_EQ(d.fake.windows.at(w).ime_allowed, false);
            EXPECT_FALSE(d.host.window->preedit);
            d.name = Str();
        }
    });
}

// The first secondary window is refused, or opened without a surface (and
// closed again): one line on standard error, and the next sync opens it.
TEST(OsWindows, AFailedSecondaryWindowIsTriedAgainAtTheNextSync)
{
    struct Case {
        const char* what;
        PlatformFailure refused;
        PlatformFailure no_surface;
        const char* printed;
    };
    const Case cases[] = {
        {"refused", "too many windows", std::nullopt,
         "error: can't open a window: too many windows\n"},
        {"no surface", std::nullopt, "no drawable",
         "error: can't draw to the window: no drawable\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::on_fresh_thread([&] {
            Desk d;
            d.fake.window_answers = {std::nullopt, c.refused};
            d.fake.surface_answers = {std::nullopt, c.no_surface};
            testing::internal::CaptureStderr();
            d.start();
            EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
            ASSERT_EQ(d.loop.os_windows.size(), 1u);
            if (c.no_surface) {
                EXPECT_EQ(loop_test::calls_starting(d, "destroy_window"),
                          std::vector<std::string>{"destroy_window 2"});
            }
            d.wake();
            ASSERT_EQ(d.loop.os_windows.size(), 2u);
            EXPECT_NE(d.system_of("A"), 0u);
            EXPECT_NE(d.system_of("B"), 0u);
        });
    }
}

// A press on the main window's pad captures the pointer; moving in A makes A
// current with A's own idle record, and coming back brings the capture with
// the main window, so its pad sees the drag and the release.
TEST(OsWindows, ACaptureStaysWithTheWindowItBeganIn)
{
    testing_support::on_fresh_thread([] {
        Desk d;
        d.start();
        const PlatformWindowId a = d.system_of("A");
        d.move_to(main_system, "Pad M");
        d.button(main_system, MouseButton::left, true);
        ASSERT_TRUE(d.host.pointer.capture);
        const Point held = d.host.pointer.pointer_pos;

        d.move_to(a, "Pad A");
        EXPECT_EQ(d.loop.window.system, a);
        EXPECT_FALSE(d.host.pointer.capture);
        ASSERT_EQ(d.loop.os_windows.size(), 2u);
        EXPECT_EQ(d.loop.os_windows.back().system, main_system);
        EXPECT_TRUE(d.loop.os_windows.back().pointer.capture);

        d.log.clear();
        d.move_to_point(main_system, {held.x + 5.0, held.y});
        EXPECT_EQ(d.loop.window.system, main_system);
        ASSERT_TRUE(d.host.pointer.capture);
        d.button(main_system, MouseButton::left, false);
        EXPECT_EQ(d.log, "M drag 0;M up 0;");
        EXPECT_FALSE(d.host.pointer.capture);
    });
}

}  // namespace
}  // namespace quorin
