// quorin-runtime/ui/app/script/script_windows.cpp: the script's window, menu,
// file and theme commands.
#include <string>
#include <string_view>
#include <vector>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/keys/drawn_menus.h"
#include "quorin-runtime/ui/app/script/script_input.h"
#include "quorin-runtime/ui/app/window_states.h"
#include "quorin-runtime/ui/theme.h"

namespace quorin {

ScriptFailure close_command(ScriptRun& run, const ScriptCommand& command)
{
    if (command.args() != "window")
        return script_message("no closable tab", command.args());
    request_close(run.host);
    return std::nullopt;
}

// The application decides what the main window's close request does; when it
// ends the run, the interpreter stops before the next command.
ScriptFailure quit_command(ScriptRun& run, const ScriptCommand&)
{
    HostState& host = run.host;
    const uint64_t was_current = host.current_window;
    switch_window(host, 0);
    request_close(host);
    if (!switch_window(host, was_current))
        switch_window(host, 0);
    return std::nullopt;
}

ScriptFailure window_command(ScriptRun& run, const ScriptCommand& command)
{
    HostState& host = run.host;
    const std::string_view title = unquoted(command.args());
    if (title == "main") {
        switch_window(host, 0);
        return std::nullopt;
    }
    for (const DeclaredWindow& w : list_windows(host)) {
        if (w.title.view() != title)
            continue;
        if (switch_window(host, w.window_id))
            return std::nullopt;
        break;
    }
    return script_message("no open window", title);
}

ScriptFailure menu_command(ScriptRun& run, const ScriptCommand& command)
{
    const std::vector<std::string_view> titles = quoted_args(command.args());
    if (const std::optional<std::string> error = run_menu_path(run.host, titles))
        return "script: " + *error;
    return std::nullopt;
}

ScriptFailure menubar_command(ScriptRun& run, const ScriptCommand& command)
{
    run.host.native_menu_bar = command.args() == "native";
    close_menu(run.host);
    run.host.dirty = true;
    return std::nullopt;
}

ScriptFailure open_command(ScriptRun& run, const ScriptCommand& command)
{
    run.host.pending_open_files.push_back(Str(unquoted(command.args())));
    if (!deliver_open_files(run.host))
        return script_message("no view with `.onOpenFile` for", command.text);
    return std::nullopt;
}

ScriptFailure drop_command(ScriptRun& run, const ScriptCommand& command)
{
    // No view of this system takes dropped files, so the drop always fails.
    deliver_file_drop(run.host, Str(unquoted(command.args())));
    return script_message("no view with `.onDrop` for", command.text);
}

ScriptFailure appearance_command(ScriptRun& run, const ScriptCommand& command)
{
    const bool dark = command.args() == "dark";
    if (is_dark() != dark) {
        set_dark(dark);
        run.host.dirty = true;
    }
    return std::nullopt;
}

ScriptFailure animations_command(ScriptRun& run, const ScriptCommand& command)
{
    run.host.window->animations.enabled = command.args() == "on";
    return std::nullopt;
}

}  // namespace quorin
