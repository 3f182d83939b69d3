// app/main/start_up.cpp: the start-up handler.
#include "app/main/start_up.h"

#include "app/ping/install.h"
#include "app/state/model_changes.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/app/timers.h"

namespace app {

void on_start(const quorin::Box<AppState>& state)
{
    if (!state->started) {
        state->started = true;
        state->committedDoc = state->doc;
        // The id is not kept: nothing ever stops the timer.
        quorin::start_timer(auto_commit_interval, quorin::make_closure<bool()>([state] {
                                return auto_commit_tick(*state);
                            }));
    }
    send_stats_request_if_due(stats_inputs());
}

}  // namespace app
