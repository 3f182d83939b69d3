// app/main/app_main.cpp: the application entry.
#include "app/main/app_main.h"

#include "app/main/app_view.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/stdlib/app_info.h"
#include "quorin-runtime/ui/app/host_requests.h"
#include "quorin-runtime/ui/app/run/run_app.h"

namespace app {

int app_main()
{
    // Registers the program's texts with the runtime before run_app opens the window. They are
    // passed by position alone, so the compiler would not notice two of them swapped.
    quorin::set_app_info(
        quorin::Str("Clivo"), quorin::Str("org.clivo.Clivo"), quorin::Str("0.2.0"),
        quorin::Str("3"), quorin::Str("Stability of slopes by finite elements and slip circles"),
        quorin::Str("The Clivo developers"), quorin::Str("Copyright © The Clivo developers"));
    // Set ahead of run_app, which opens the window at 1360 by 860.
    quorin::set_min_window_size(min_window_width, min_window_height);
    // Appearance 0 follows the system's light or dark setting.
    quorin::run_app(quorin::Str("Clivo"), 1360, 860, 0, quorin::make_closure<void()>(app_view));
}

}  // namespace app
