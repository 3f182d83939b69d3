// Window states kept in line with the declared Window views, close and quit
// requests, the close button and files to open, driven through real rebuilds
// of a small application's view function.
#include "quorin-runtime/ui/app/window_states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorin-runtime/ui/app/host_requests.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/ui_thread_state.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"

namespace quorin {
namespace {

struct App {
    bool a_open = true, b_open = true;
    bool takes_files = false;
    bool main_handles_close = false;
    int close_handled = 0;
    std::vector<std::string> opened;
};

// The host with the application's view function; windows "A" (300x200) and
// "B" (400x100) while their flags are set.
struct Fixture {
    App app;
    HostState host;

    Fixture()
    {
        host.view_function = make_closure<void()>([this] {
            Text(Str("main"));
            if (app.takes_files)
                onOpenFile([this](const Str& p) { app.opened.emplace_back(p.view()); });
            if (app.main_handles_close)
                onCloseRequest([this] { ++app.close_handled; });
            if (Window(
                    Str("A"), [this]() -> bool& { return app.a_open; }, 300, 200)) {
                Text(Str("a"));
                end_window();
            }
            if (Window(
                    Str("B"), [this]() -> bool& { return app.b_open; }, 400, 100)) {
                Text(Str("b"));
                end_window();
            }
        });
    }
    void rebuild() { apply_view_tree(host, build_view_tree(host.view_function)); }
    uint64_t id_of(const char* title) const
    {
        for (const DeclaredWindow& w : list_windows(host))
            if (w.title == title)
                return w.window_id;
        ADD_FAILURE() << "no window " << title;
        return 0;
    }
};

// Each case starts from a first rebuild with both windows open, on a fresh UI
// thread (the host's requests and current_window_id are per thread).
TEST(WindowStates, DeclaredWindowsRequestsAndFiles)
{
    struct Case {
        const char* what;
        void (*run)(Fixture& f);
    };
    const Case cases[] = {
        {"two windows of one rebuild are listed by ascending id, whichever is current",
         [](Fixture& f) {
             const uint64_t a = f.id_of("A"), b = f.id_of("B");
             ASSERT_NE(a, b);
             for (uint64_t current : {a, b, uint64_t(0)}) {
                 ASSERT_TRUE(switch_window(f.host, current));
                 EXPECT_EQ(ui_thread_state().current_window_id, current);
                 const std::vector<DeclaredWindow> listed = list_windows(f.host);
                 ASSERT_EQ(listed.size(), 2u);
                 EXPECT_LT(listed[0].window_id, listed[1].window_id);
                 const DeclaredWindow& wa = listed[0].window_id == a ? listed[0] : listed[1];
                 EXPECT_EQ(wa.title, "A");
                 EXPECT_EQ(wa.width, 300.0);
                 EXPECT_EQ(wa.height, 200.0);
             }
             EXPECT_FALSE(switch_window(f.host, 12345));
             EXPECT_EQ(f.host.current_window, 0u);
         }},
        {"a window whose binding goes false loses its state at the next rebuild",
         [](Fixture& f) {
             const uint64_t a = f.id_of("A"), b = f.id_of("B");
             ASSERT_TRUE(switch_window(f.host, a));
             f.host.window->caches.scroll_offsets[7] = 40.0;
             f.host.window_size = Size{500, 500};  // resized while current
             f.app.a_open = false;
             f.rebuild();
             EXPECT_EQ(f.host.current_window, 0u);  // A was current and is gone
             EXPECT_EQ(f.host.windows.count(a), 0u);
             EXPECT_FALSE(switch_window(f.host, a));
             ASSERT_EQ(list_windows(f.host).size(), 1u);
             EXPECT_EQ(list_windows(f.host)[0].window_id, b);
             // Declared again, it starts afresh with the view's size.
             f.app.a_open = true;
             f.rebuild();
             ASSERT_TRUE(switch_window(f.host, a));
             EXPECT_TRUE(f.host.window->caches.scroll_offsets.empty());
             EXPECT_EQ(f.host.window_size.width, 300.0);
             // A current window that stays declared stays current.
             f.rebuild();
             EXPECT_EQ(f.host.current_window, a);
             EXPECT_EQ(f.host.window->root->kind, ViewKind::window);
         }},
        {"files wait for a handler that appears after the first rebuild",
         [](Fixture& f) {
             f.host.pending_open_files = {Str("a.clivo"), Str("b.clivo")};
             f.host.dirty = false;
             EXPECT_FALSE(deliver_open_files(f.host));
             EXPECT_TRUE(f.app.opened.empty());
             EXPECT_EQ(f.host.pending_open_files.size(), 2u);
             EXPECT_FALSE(f.host.dirty);
             f.app.takes_files = true;
             f.rebuild();
             ASSERT_TRUE(switch_window(f.host, f.id_of("B")));  // the main tree still receives
             EXPECT_TRUE(deliver_open_files(f.host));
             EXPECT_EQ(f.app.opened, (std::vector<std::string>{"a.clivo", "b.clivo"}));
             EXPECT_TRUE(f.host.pending_open_files.empty());
             EXPECT_TRUE(f.host.dirty);
             EXPECT_FALSE(deliver_open_files(f.host));  // nothing left
         }},
        {"close_window for a secondary window that is already gone does nothing",
         [](Fixture& f) {
             ASSERT_TRUE(switch_window(f.host, f.id_of("B")));
             close_window();  // from B's callback
             ASSERT_TRUE(switch_window(f.host, 0));
             f.app.b_open = false;
             f.rebuild();
             f.host.dirty = false;
             apply_window_requests(f.host);
             EXPECT_FALSE(f.host.dirty);
             EXPECT_FALSE(f.host.exit_requested);
             EXPECT_TRUE(f.app.a_open);
             EXPECT_EQ(f.host.current_window, 0u);
             EXPECT_TRUE(ui_thread_state().close_requests.empty());
         }},
        {"close_window for a live secondary window clears its binding",
         [](Fixture& f) {
             const uint64_t a = f.id_of("A");
             ASSERT_TRUE(switch_window(f.host, a));
             close_window();
             ASSERT_TRUE(switch_window(f.host, f.id_of("B")));
             f.host.dirty = false;
             apply_window_requests(f.host);
             EXPECT_FALSE(f.app.a_open);
             EXPECT_TRUE(f.app.b_open);
             EXPECT_TRUE(f.host.dirty);
             EXPECT_FALSE(f.host.exit_requested);
             EXPECT_EQ(f.host.current_window, f.id_of("B"));
         }},
        {"close_window from a main-window callback ends the run",
         [](Fixture& f) {
             close_window();
             apply_window_requests(f.host);
             EXPECT_TRUE(f.host.exit_requested);
             EXPECT_TRUE(f.app.a_open && f.app.b_open);
         }},
        {"quit_app ends the run",
         [](Fixture& f) {
             quit_app();
             apply_window_requests(f.host);
             EXPECT_TRUE(f.host.exit_requested);
             EXPECT_FALSE(ui_thread_state().quit_request);
         }},
        {"close button of a secondary window without a handler closes it",
         [](Fixture& f) {
             ASSERT_TRUE(switch_window(f.host, f.id_of("A")));
             f.host.dirty = false;
             request_close(f.host);
             EXPECT_FALSE(f.app.a_open);
             EXPECT_TRUE(f.host.dirty);
             EXPECT_FALSE(f.host.exit_requested);
         }},
        {"close button of the main window without a handler ends the run",
         [](Fixture& f) {
             request_close(f.host);
             EXPECT_TRUE(f.host.exit_requested);
         }},
        {"a main-window close handler runs instead, and its requests are carried out",
         [](Fixture& f) {
             f.app.main_handles_close = true;
             f.rebuild();
             f.host.dirty = false;
             request_close(f.host);
             EXPECT_EQ(f.app.close_handled, 1);
             EXPECT_TRUE(f.host.dirty);
             EXPECT_FALSE(f.host.exit_requested);
         }},
        {"a dropped file is never taken",
         [](Fixture& f) {
             f.app.takes_files = true;
             f.rebuild();
             EXPECT_FALSE(deliver_file_drop(f.host, Str("x.clivo")));
             EXPECT_TRUE(f.app.opened.empty());
         }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        testing_support::on_fresh_thread([&t] {
            Fixture f;
            f.rebuild();
            t.run(f);
        });
    }
}

// The animations switch of a new window follows the main window's.
TEST(WindowStates, NewWindowTakesTheMainWindowsAnimationSwitch)
{
    testing_support::on_fresh_thread([] {
        Fixture f;
        f.host.window->animations.enabled = true;
        f.rebuild();
        EXPECT_EQ(f.host.build_count, 1u);
        EXPECT_EQ(f.host.other_windows.size(), 2u);
        ASSERT_TRUE(switch_window(f.host, f.id_of("A")));
        EXPECT_TRUE(f.host.window->animations.enabled);
        EXPECT_FALSE(new_window_caches().animations.enabled);
    });
}

}  // namespace
}  // namespace quorin
