// The host's requests as the builtins leave them, and a new host's record.
#include <gtest/gtest.h>

#include <vector>

#include "quorin-runtime/ui/app/host_requests.h"
#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/ui_thread_state.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"

namespace quorin {
namespace {

using testing_support::on_fresh_thread;

// A fresh thread has no window id, no close or quit requests, no pending title, and the light
// theme.
TEST(HostRequests, AThreadStartsWithNoRequests)
{
    on_fresh_thread([] {
        const UiThreadState& ui = ui_thread_state();
        EXPECT_EQ(ui.current_window_id, 0u);
        EXPECT_TRUE(ui.close_requests.empty());
        EXPECT_FALSE(ui.quit_request);
        EXPECT_FALSE(ui.pending_title);
        EXPECT_FALSE(ui.dark);
    });
}

TEST(HostRequests, TheLastTitleBeforeARedrawWinsWhateverWindowIsCurrent)
{
    on_fresh_thread([] {
        Str first("Clivo - a.clivo");
        set_window_title(first);
        ui_thread_state().current_window_id = 0x5eed;  // a secondary window's callback
        // The pending title is one slot per thread, not per window, so this call replaces the
        // first title.
        set_window_title(Str("Clivo - b.clivo"));
        ASSERT_TRUE(ui_thread_state().pending_title);
        EXPECT_EQ(ui_thread_state().pending_title->view(), "Clivo - b.clivo");
        // Replacing the pending title leaves the caller's earlier Str unchanged.
        EXPECT_EQ(first.view(), "Clivo - a.clivo");
        EXPECT_TRUE(ui_thread_state().close_requests.empty());
    });
}

TEST(HostRequests, CloseAndQuitAreRecordedForTheHost)
{
    on_fresh_thread([] {
        UiThreadState& ui = ui_thread_state();
        // Each call records the current window id, and duplicates are kept in call order: 0, then
        // 0x5eed twice.
        close_window();
        ui.current_window_id = 0x5eed;
        close_window();
        close_window();
        EXPECT_EQ(ui.close_requests, (std::vector<uint64_t>{0, 0x5eed, 0x5eed}));
        // Closing windows, even the main one, does not set the quit request.
        EXPECT_FALSE(ui.quit_request);
        quit_app();
        EXPECT_TRUE(ui.quit_request);
    });
}

TEST(HostRequests, AnotherThreadsRequestsStayOnThatThread)
{
    on_fresh_thread([] {
        // The inner thread's requests land in its own state, not in the outer thread's.
        on_fresh_thread([] {
            quit_app();
            close_window();
            set_window_title(Str("elsewhere"));
        });
        const UiThreadState& ui = ui_thread_state();
        EXPECT_FALSE(ui.quit_request);
        EXPECT_TRUE(ui.close_requests.empty());
        EXPECT_FALSE(ui.pending_title);
    });
}

TEST(HostState, ANewHostHasOnlyTheMainWindowAndItIsCurrent)
{
    HostState host;
    ASSERT_NE(host.window, nullptr);
    ASSERT_EQ(host.windows.size(), 1u);
    // host.window points at the window that windows holds first.
    EXPECT_EQ(host.windows.at(0).get(), host.window);
    EXPECT_EQ(host.current_window, 0u);
    EXPECT_TRUE(host.other_windows.empty());
    EXPECT_TRUE(host.dirty);
    EXPECT_FALSE(host.exit_requested);

    const WindowState& w = *host.window;
    EXPECT_FALSE(w.root);
    EXPECT_FALSE(w.text_focus);
    EXPECT_FALSE(w.preedit);
    EXPECT_FALSE(w.shown_tooltip);
    EXPECT_EQ(w.tooltip_phase, TooltipPhase::none);
    EXPECT_FALSE(w.menus.open);
    EXPECT_FALSE(w.pressed_control);
    EXPECT_TRUE(w.caches.scroll_offsets.empty());
    EXPECT_TRUE(w.caches.edit_history.empty());
    EXPECT_FALSE(w.animations.enabled);
    EXPECT_TRUE(w.animations.views.empty());

    // The record moves with its windows in place.
    const WindowState* main = host.window;
    // The windows are held through pointers, so the main window keeps its address, and host.window
    // stays valid, after the record moves.
    HostState moved = std::move(host);
    EXPECT_EQ(moved.window, main);
    EXPECT_EQ(moved.windows.at(0).get(), main);
}

}  // namespace
}  // namespace quorin
