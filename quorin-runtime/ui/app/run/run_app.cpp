// quorin-runtime/ui/app/run/run_app.cpp: choosing the mode and the teardown.
// The one file of the run that reaches the window system's backend, which the
// program links (ui/platform/gtk).
#include "quorin-runtime/ui/app/run/run_app.h"

#include <optional>
#include <utility>

#include "quorin-runtime/stdlib/environment.h"
#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/app/loop/run_event_loop.h"
#include "quorin-runtime/ui/app/script/script_run.h"
#include "quorin-runtime/ui/app/tasks/end_run.h"
#include "quorin-runtime/ui/app/timers.h"
#include "quorin-runtime/ui/canvas/image_export.h"
#include "quorin-runtime/ui/platform/system_platform.h"
#include "quorin-runtime/ui/theme.h"
#include "quorin-runtime/ui/ui_thread_state.h"
#include "quorin-runtime/ui/view/view_state.h"

namespace quorin {

void run_app(const Str& title, double width, double height, int32_t appearance,
             Closure<void()> view_function)
{
    HostState host;
    host.title = Str(title.view());
    set_dark(appearance == 2);
    host.view_function = std::move(view_function);
    host.window_size = Size{width, height};
    host.appearance = appearance;
    host.dirty = true;

    int32_t status = 0;
    if (const std::optional<Str> script = get_env(Str("QUORIN_SCRIPT"))) {
        host.clipboard = ClipboardMode::private_store;
        ui_thread_state().script_mode = true;
        status = run_script(host, script->view());
    } else {
        // The loop prints the one line of a failure itself: a loop that can't
        // be made, a main window that can't be opened, a loop that failed.
        host.clipboard = ClipboardMode::system;
        host.pending_open_files = files_to_open(program_arguments());
        status = run_event_loop(host, system_platform()) ? 0 : 1;
    }

    release_timers();
    shutdown_ui();
    end_run(status);
}

void shutdown_ui()
{
    clear_draw_caches();
    clear_view_states();
}

}  // namespace quorin
