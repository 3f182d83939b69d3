// app/main/app_main.h: the application entry: the program's identity handed to
// the runtime, then the user interface, which never returns.
#pragma once

namespace app {

// Stores the seven identity texts, then runs the application with the main
// window "Clivo" of 1360 × 860, following the system's light or dark setting,
// and the view function app_view. Ends the process with the run's status; it
// has a result only so that the guarded main can take it.
[[noreturn]] int app_main();

}  // namespace app
