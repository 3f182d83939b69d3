// app/main/app_view.h: the application's view function, which the host calls on
// every rebuild to declare the main window: the confirm bar while a command
// waits for the unsaved-changes question, the toolbar, the side column (the
// model or the results panel) beside the picture, and the status bar; on the
// main content, the start-up handler, the menu bar and the handlers of the
// files the system asks the program to open and of the close button.
//
// The view keeps AppState in a View's state record for the whole run and changes
// nothing of it while declaring, except filling it on the first pass. Every
// closure it hands out holds the record.
#pragma once
#include <cstdint>

#include "app/state/app_state.h"

namespace app {

// The main window's smallest client area: the side column and a picture of
// 329 px beside it; every tab of the model panel shows its fixed rows whole,
// and the Geometry tab about five corners.
constexpr double min_window_width = 800, min_window_height = 680;

// The View that holds AppState: its declaration salt and state key, fixed for
// the program's life so that the record survives every rebuild.
constexpr uint64_t app_state_salt = 0x636c69766f617070;  // "clivoapp"
constexpr uint64_t app_state_key = 1;

// The view function handed to run_app: main_window over first_pass_state.
void app_view();

// The main window whose state record, when new, is filled from `first_pass`;
// a program that needs the window in another state (a benchmark) hands its own.
void main_window(AppState (*first_pass)());

// The picture canvas's size handler: the canvas size the picture and the
// pointer work with.
void on_picture_resize(AppState& state, double width, double height);

}  // namespace app
