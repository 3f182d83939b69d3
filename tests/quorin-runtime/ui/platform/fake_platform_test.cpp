// The platform seam over its fake backend: one event of each kind through the
// loop with its debug line, the loop's order of delivery, the recorded calls and
// queued answers, and wakers from other threads.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "quorin-runtime/ui/platform/fake_platform.h"

namespace quorin {
namespace {

// One LoopEvent's kind, window and event as the handler was given them, held so the test can check
// them after platform_run has returned.
struct Delivered {
    LoopEventKind kind;
    PlatformWindowId window;
    WindowEvent event;
};

// Runs the loop, keeping everything the handler is given.
std::vector<Delivered> run_and_keep(Platform& p)
{
    std::vector<Delivered> got;
    // The run's failure is expected to be empty, so a run that ends with one fails the calling
    // test, yet what was delivered is still returned.
    EXPECT_FALSE(platform_run(p, [&](const LoopEvent& e) {
        got.push_back({e.kind, e.window, e.event});
    }));
    return got;
}

// Every case is injected into window 1 before the loop runs. The check is that each arrives
// unchanged, in order, with its one-line debug form, and that every alternative of WindowEvent has
// a case.
TEST(FakePlatform, EveryEventKindRoundTripsWithItsDebugLine)
{
    struct Case {
        WindowEvent event;
        const char* line;
    };
    const Case cases[] = {
        {WindowResized{2720, 1720}, "WindowResized { window: 1, width: 2720, height: 1720 }"},
        {ScaleChanged{1.5}, "ScaleChanged { window: 1, scale: 1.5 }"},
        {CloseRequested{}, "CloseRequested { window: 1 }"},
        {FileDropped{"/tmp/a \"b\"\\c.clivo"},
         R"(FileDropped { window: 1, path: "/tmp/a \"b\"\\c.clivo" })"},
        {KeyInput{NamedKey::none, "a", "A", "A", true, false},
         R"(KeyInput { window: 1, named: none, unmodified: "a", modified: "A", text: "A", pressed: true, repeat: false })"},
        {KeyInput{NamedKey::enter, "", "", "\r", false, true},
         R"(KeyInput { window: 1, named: enter, unmodified: "", modified: "", text: "\r", pressed: false, repeat: true })"},
        {ModifiersChanged{true, false, true, false},
         "ModifiersChanged { window: 1, shift: true, alt: false, ctrl: true, logo: false }"},
        {ImeInput{ImeKind::preedit, "k\xc3\xa4", ByteRange{1, 3}},
         "ImeInput { window: 1, kind: preedit, text: \"k\xc3\xa4\", cursor: 1..3 }"},
        {ImeInput{ImeKind::commit, "\x1b\x7f", std::nullopt},
         R"(ImeInput { window: 1, kind: commit, text: "\u{1b}\u{7f}" })"},
        {ImeInput{ImeKind::enabled, "", std::nullopt}, "ImeInput { window: 1, kind: enabled }"},
        {PointerMoved{10.5, -3.0}, "PointerMoved { window: 1, x: 10.5, y: -3 }"},
        {PointerLeft{}, "PointerLeft { window: 1 }"},
        {WheelInput{WheelUnit::pixels, 0.0, 30.0},
         "WheelInput { window: 1, unit: pixels, dx: 0, dy: 30 }"},
        {ButtonInput{MouseButton::right, true},
         "ButtonInput { window: 1, button: right, pressed: true }"},
        {PinchInput{0.1}, "PinchInput { window: 1, delta: 0.1 }"},
        {ThemeChanged{WindowTheme::dark}, "ThemeChanged { window: 1, theme: dark }"},
        {RedrawRequested{}, "RedrawRequested { window: 1 }"},
    };
    FakePlatform fake;
    Platform p = fake_platform(fake);
    // An empty failure means the loop was created.
    ASSERT_FALSE(platform_create_loop(p));
    // The expected lines all say "window: 1", so this must be the first window, which takes id 1.
    const PlatformWindowId w = platform_create_window(p, {"Clivo", 1360, 860, {}}).window;
    ASSERT_EQ(w, 1u);
    // Injected events wait in the fake's queue until the run delivers them.
    for (const Case& t : cases)
        fake_inject(fake, w, t.event);
    const std::vector<Delivered> got = run_and_keep(p);

    // Resumed, the events in order, then about to wait with nothing left.
    ASSERT_EQ(got.size(), std::size(cases) + 2);
    EXPECT_EQ(got.front().kind, LoopEventKind::resumed);
    EXPECT_EQ(got.back().kind, LoopEventKind::about_to_wait);
    // One flag per alternative, indexed by the variant's index. A new event kind added without a
    // case leaves its flag false and fails the check after the loop.
    bool every_kind[std::variant_size_v<WindowEvent>] = {};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& t = cases[i];
        // The first delivered event is resumed, so case i is at i + 1.
        const Delivered& d = got[i + 1];
        SCOPED_TRACE(t.line);
        ASSERT_EQ(d.kind, LoopEventKind::window_event);
        EXPECT_EQ(d.window, w);
        EXPECT_EQ(d.event, t.event);
        const std::string line = debug_line(d.window, d.event);
        EXPECT_EQ(line, t.line);
        // The Enter case carries "\r" as text, and it must appear escaped, not as a raw line
        // break.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        every_kind[d.event.index()] = true;
    }
    for (size_t k = 0; k < std::size(every_kind); ++k)
        EXPECT_TRUE(every_kind[k]) << "no case for event kind " << k;
}

TEST(FakePlatform, WindowsAnswerQueriesAndRecordActions)
{
    FakePlatform fake;
    // These fake settings apply to the windows created after them. The main window asks for no
    // theme and gets the system's dark, while the guide asks for light and keeps it.
    fake.new_window_scale = 1.5;
    fake.system_theme = WindowTheme::dark;
    Platform p = fake_platform(fake);
    const PlatformWindowId main = platform_create_window(p, {"Clivo", 1360, 860, {}}).window;
    const PlatformWindowId guide =
        platform_create_window(p, {"Guide", 100.3, 0.2, WindowTheme::light}).window;
    EXPECT_EQ(platform_window_scale(p, main), 1.5);
    // The inner size is the requested size times the scale: 1360 × 1.5 = 2040 and 860 × 1.5 =
    // 1290. For the guide, 150.45 gives 150 and 0.3 gives 1, not 0.
    EXPECT_EQ(platform_window_inner_size(p, main), (PhysicalSize{2040, 1290}));
    EXPECT_EQ(platform_window_inner_size(p, guide), (PhysicalSize{150, 1}));
    EXPECT_EQ(platform_window_theme(p, main), WindowTheme::dark);
    EXPECT_EQ(platform_window_theme(p, guide), WindowTheme::light);

    platform_set_title(p, main, "Clivo - a.clivo");
    platform_set_cursor(p, main, CursorKind::text_beam);
    platform_set_ime_allowed(p, main, true);
    platform_set_ime_cursor_area(p, main, Rect{10, 20, 1.5, 16});
    platform_maximize(p, main);
    EXPECT_TRUE(platform_window_is_maximized(p, main));
    platform_restore(p, main);
    EXPECT_FALSE(platform_window_is_maximized(p, main));
    platform_minimize(p, guide);
    // Two four-byte pixels, 8 bytes in all, which is the size of the picture the fake keeps below.
    const uint32_t pixels[2] = {0xFF1E1C1Cu, 0xFFFFFFFFu};
    EXPECT_FALSE(
        platform_present(p, main, PixelBuffer{reinterpret_cast<const uint8_t*>(pixels), 2, 1, 8}));
    platform_destroy_window(p, guide);
    // Once the window is destroyed, queries on its id give the defaults, scale 1.0 and size 0 × 0.
    EXPECT_EQ(platform_window_scale(p, guide), 1.0) << "a window that is gone";
    EXPECT_EQ(platform_window_inner_size(p, guide), (PhysicalSize{0, 0}));

    // A destroyed window stays in fake.windows with open false, so at() still finds it.
    const FakeWindow& m = fake.windows.at(main);
    EXPECT_EQ(m.title, "Clivo - a.clivo");
    EXPECT_EQ(m.cursor, CursorKind::text_beam);
    EXPECT_TRUE(m.ime_allowed);
    EXPECT_EQ(m.ime_cursor_area, (Rect{10, 20, 1.5, 16}));
    EXPECT_EQ(m.presents, 1u);
    EXPECT_EQ(m.picture_size, (PhysicalSize{2, 1}));
    EXPECT_EQ(m.picture.size(), 8u);
    EXPECT_TRUE(fake.windows.at(guide).minimized);
    EXPECT_FALSE(fake.windows.at(guide).open);

    // The action log in call order: a window created with no theme shows theme=system, and each
    // creation shows the id it got.
    const std::vector<std::string> actions = {
        R"(create_window "Clivo" 1360x860 theme=system -> 1)",
        R"(create_window "Guide" 100.3x0.2 theme=light -> 2)",
        R"(set_title 1 "Clivo - a.clivo")",
        "set_cursor 1 text_beam",
        "set_ime_allowed 1 true",
        "set_ime_cursor_area 1 10 20 1.5 16",
        "maximize 1",
        "restore 1",
        "minimize 2",
        "present 1 2x1",
        "destroy_window 2",
    };
    std::vector<std::string> recorded;
    // Queries are logged too. They are filtered out so that only actions are compared, and
    // is_maximized is checked on its own just below.
    for (const std::string& line : fake.calls) {
        if (line.starts_with("scale") || line.starts_with("inner_size") ||
            line.starts_with("theme") || line.starts_with("is_maximized"))
            continue;
        recorded.push_back(line);
    }
    EXPECT_EQ(recorded, actions);
    EXPECT_EQ(fake_calls_starting(fake, "is_maximized"),
              (std::vector<std::string>{"is_maximized 1", "is_maximized 1"}));
}

// Each queued answer is used up by one call, in turn. A nullopt entry means that call succeeds,
// and once the queue is empty every call succeeds.
TEST(FakePlatform, QueuedAnswersRefuseInTurn)
{
    FakePlatform fake;
    fake.loop_failure = "cannot open display :99";
    // The first window succeeds as 1, the second is refused with id 0, and the third gets 2, so a
    // refusal uses up no id.
    fake.window_answers = {std::nullopt, "too many windows"};
    fake.surface_answers = {"no drawing area"};
    fake.present_answers = {"surface lost"};
    Platform p = fake_platform(fake);
    EXPECT_EQ(platform_create_loop(p), "cannot open display :99");
    const WindowCreation first = platform_create_window(p, {"A", 10, 10, {}});
    const WindowCreation second = platform_create_window(p, {"B", 10, 10, {}});
    const WindowCreation third = platform_create_window(p, {"C", 10, 10, {}});
    EXPECT_EQ(first.window, 1u);
    EXPECT_EQ(second.window, 0u);
    EXPECT_EQ(second.reason, "too many windows");
    EXPECT_EQ(third.window, 2u);
    EXPECT_EQ(platform_check_surface(p, 1), "no drawing area");
    // The surface queue held only one answer, so this check succeeds.
    EXPECT_FALSE(platform_check_surface(p, 1));
    const uint32_t pixel = 0;
    const PixelBuffer one{reinterpret_cast<const uint8_t*>(&pixel), 1, 1, 4};
    EXPECT_EQ(platform_present(p, 1, one), "surface lost");
    EXPECT_FALSE(platform_present(p, 1, one));
    // Only the successful present is counted; the refused one is not.
    EXPECT_EQ(fake.windows.at(1).presents, 1u);
    // A refusal is logged with its reason in place of an id.
    EXPECT_EQ(fake_calls_starting(fake, "create_window \"B\""),
              std::vector<std::string>{
                  R"(create_window "B" 10x10 theme=system -> refused "too many windows")"});
}

TEST(FakePlatform, ClipboardAndDialogs)
{
    FakePlatform fake;
    Platform p = fake_platform(fake);
    // The clipboard starts empty.
    EXPECT_FALSE(platform_clipboard_text(p));
    platform_set_clipboard_text(p, "Hi!");
    EXPECT_EQ(platform_clipboard_text(p), "Hi!");

    // Two answers are queued: a path, then nullopt as a cancel. The third dialog finds nothing
    // queued and is also absent.
    fake.dialog_answers = {"/home/e/out", std::nullopt};
    const FileDialogRequest save{true, "Export the picture", FileFilter{".png", {"png"}}, "a.png",
                                 std::nullopt};
    const FileDialogRequest open{false, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(platform_file_dialog(p, save), "/home/e/out");
    EXPECT_FALSE(platform_file_dialog(p, open)) << "a cancel queued";
    EXPECT_FALSE(platform_file_dialog(p, open)) << "nothing queued";
    // Every dialog is recorded as a request, cancelled ones included.
    ASSERT_EQ(fake.dialogs.size(), 3u);
    EXPECT_TRUE(fake.dialogs[0].save);
    EXPECT_EQ(fake.dialogs[0].title, "Export the picture");
    ASSERT_TRUE(fake.dialogs[0].filter);
    EXPECT_EQ(fake.dialogs[0].filter->extensions, std::vector<std::string>{"png"});
    EXPECT_EQ(fake.dialogs[0].proposed_name, "a.png");
    EXPECT_FALSE(fake.dialogs[1].save);
    EXPECT_EQ(
        fake_calls_starting(fake, "file_dialog"),
        (std::vector<std::string>{"file_dialog save", "file_dialog open", "file_dialog open"}));
}

TEST(FakePlatform, RedrawRequestsBecomeOneRedrawEventAndExitEndsTheRun)
{
    FakePlatform fake;
    Platform p = fake_platform(fake);
    const PlatformWindowId w = platform_create_window(p, {"Clivo", 100, 100, {}}).window;
    std::vector<std::string> seen;
    int redraws = 0;
    const PlatformFailure ended = platform_run(p, [&](const LoopEvent& e) {
        switch (e.kind) {
        case LoopEventKind::resumed:
            seen.push_back("resumed");
            // Two requests before a redraw is delivered give only one RedrawRequested. The request
            // made while handling that redraw gives a second one, so the fake counts 3 requests
            // against 2 events.
            platform_request_redraw(p, w);
            platform_request_redraw(p, w);  // still queued: no second event
            break;
        case LoopEventKind::window_event:
            seen.push_back(debug_line(e.window, e.event));
            if (++redraws == 1)
                platform_request_redraw(p, w);  // asked while drawing: drawn again
            break;
        case LoopEventKind::about_to_wait:
            seen.push_back("about to wait");
            // The exit comes only after the second redraw, so about_to_wait is seen just once,
            // after both redraws.
            if (redraws == 2) {
                platform_set_control_flow(p, ControlFlow{});
                platform_exit(p);
            }
            break;
        case LoopEventKind::wake_up:
            seen.push_back("wake-up");
            break;
        }
    });
    // An exit the handler asks for is not a failure, and it is the last call logged.
    EXPECT_FALSE(ended);
    EXPECT_EQ(seen, (std::vector<std::string>{"resumed", "RedrawRequested { window: 1 }",
                                              "RedrawRequested { window: 1 }", "about to wait"}));
    EXPECT_EQ(fake.windows.at(w).redraw_requests, 3u);
    EXPECT_TRUE(fake.exit_requested);
    EXPECT_EQ(fake.calls.back(), "exit");
}

TEST(FakePlatform, AWakerOnAnotherThreadWakesAWaitingLoop)
{
    FakePlatform fake;
    // The loop waits for wakes instead of ending when its queue is empty. run_failure is the
    // result the run returns, and the test expects it even though the handler asked to exit.
    fake.wait_for_wake_ups = true;
    fake.run_failure = "the loop broke";
    Platform p = fake_platform(fake);
    // The waker is taken before the run and copied into the worker thread.
    const PlatformWaker wake = platform_waker(p);
    std::thread worker;
    int wake_ups = 0;
    const PlatformFailure ended = platform_run(p, [&](const LoopEvent& e) {
        if (e.kind == LoopEventKind::resumed)
            worker = std::thread([wake] {
                EXPECT_TRUE(wake());
                EXPECT_TRUE(wake());
            });
        if (e.kind == LoopEventKind::wake_up && ++wake_ups == 2)
            platform_exit(p);
    });
    // Joined before the checks, so both of the worker's EXPECTs have run.
    worker.join();
    EXPECT_EQ(ended, "the loop broke");
    EXPECT_EQ(wake_ups, 2);
    // After the run has ended, a wake returns false.
    EXPECT_FALSE(wake()) << "the loop has ended";
}

}  // namespace
}  // namespace quorin
