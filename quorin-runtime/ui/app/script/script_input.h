// quorin-runtime/ui/app/script/script_input.h: the script's input commands,
// which stand in for a user's pointer, keyboard and window actions. Each calls
// the routing operation that the event loop calls for the real action, with
// scripted values: pointer events go through send_pointer_event with the run's
// sticky modifiers, keys through route_key, typed text through insert_text,
// clicks on controls through click_at, the wheel through scroll_by_wheel, the
// menus through the drawn menus' own operations. There is no second routing.
//
// The script keeps its own pointer position (`last_point`) and its own held
// press instead of the window's pointer state, so that explicit click counts
// reach the views: a double click is two clicks with counts 1 and 2, whatever
// the clocks say.
//
// Each function has the command table's shape (script_run.h) and answers its
// failure line, or nothing.
#pragma once
#include <string>
#include <string_view>

#include "quorin-runtime/ui/app/script/script_run.h"

namespace quorin {

// "script: ", the text before, and the text in backquotes: the shape of most
// failure lines.
std::string script_message(std::string_view before, std::string_view text);

// ---- The pointer (script_pointer.cpp) ----
ScriptFailure move_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure hover_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure mods_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure click_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure rightclick_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure doubleclick_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure press_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure release_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure drag_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure dragto_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure wheel_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure scroll_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure pinch_command(ScriptRun& run, const ScriptCommand& command);

// ---- The keyboard (script_keyboard.cpp); `key` is key_event_command, since
// key_command is the key routing's ----
ScriptFailure key_event_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure type_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure compose_command(ScriptRun& run, const ScriptCommand& command);

// ---- Windows, menus, files and the theme (script_windows.cpp) ----
ScriptFailure close_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure quit_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure window_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure menu_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure menubar_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure open_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure drop_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure appearance_command(ScriptRun& run, const ScriptCommand& command);
ScriptFailure animations_command(ScriptRun& run, const ScriptCommand& command);

}  // namespace quorin
