// quorin-runtime/ui/app/script/script_commands.cpp: the command table of the
// script mode, and the commands too small for a module of their own.
//
// A command is a row of `script_commands` (its word and its function) and a
// function that takes the run and the command and answers nothing or its
// failure line. The input commands (the pointer, the keys, windows, menus,
// files, theme and animations) are in script_input.h.
#include <cstdio>
#include <string_view>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/script/script_input.h"
#include "quorin-runtime/ui/app/script/script_outputs.h"
#include "quorin-runtime/ui/app/script/script_run.h"
#include "quorin-runtime/ui/platform/file_dialog.h"

namespace quorin {
namespace {

void print(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// `size W H`: the window's size, when exactly two numbers are given.
ScriptFailure size_command(ScriptRun& run, const ScriptCommand& command)
{
    const std::vector<double> numbers = script_numbers(command.args());
    if (numbers.size() == 2)
        run.host.window_size = Size{numbers[0], numbers[1]};
    return std::nullopt;
}

// `reload`: accepted; there is nothing to reload.
ScriptFailure reload_command(ScriptRun&, const ScriptCommand&)
{
    return std::nullopt;
}

// `answer PATH` or `answer cancel`: the next file dialog's answer.
ScriptFailure answer_command(ScriptRun&, const ScriptCommand& command)
{
    const std::string_view args = command.args();
    if (args == "cancel")
        dialog_answers().answers.push_back(std::nullopt);
    else
        dialog_answers().answers.push_back(Str(unquoted(args)));
    return std::nullopt;
}

ScriptFailure wait_command(ScriptRun& run, const ScriptCommand& command)
{
    script_wait(run.host, command.args());
    return std::nullopt;
}

ScriptFailure layout_command(ScriptRun& run, const ScriptCommand& command)
{
    return script_layout(run.host, command.args());
}

ScriptFailure snapshot_command(ScriptRun& run, const ScriptCommand& command)
{
    return script_snapshot(run.host, command.args());
}

ScriptFailure dump_command(ScriptRun& run, const ScriptCommand&)
{
    print(script_outline(run.host, true));
    return std::nullopt;
}

ScriptFailure tree_command(ScriptRun& run, const ScriptCommand&)
{
    print(script_outline(run.host, false));
    return std::nullopt;
}

ScriptFailure menus_command(ScriptRun& run, const ScriptCommand&)
{
    print(script_menus(run.host));
    return std::nullopt;
}

constexpr ScriptCommandEntry script_commands[] = {
    {"size", size_command},
    {"move", move_command},
    {"hover", hover_command},
    {"mods", mods_command},
    {"click", click_command},
    {"rightclick", rightclick_command},
    {"doubleclick", doubleclick_command},
    {"press", press_command},
    {"release", release_command},
    {"drag", drag_command},
    {"dragto", dragto_command},
    {"key", key_event_command},
    {"type", type_command},
    {"compose", compose_command},
    {"wheel", wheel_command},
    {"scroll", scroll_command},
    {"pinch", pinch_command},
    {"close", close_command},
    {"quit", quit_command},
    {"window", window_command},
    {"menu", menu_command},
    {"menubar", menubar_command},
    {"menus", menus_command},
    {"answer", answer_command},
    {"open", open_command},
    {"drop", drop_command},
    {"appearance", appearance_command},
    {"animations", animations_command},
    {"reload", reload_command},
    {"wait", wait_command},
    {"layout", layout_command},
    {"snapshot", snapshot_command},
    {"dump", dump_command},
    {"tree", tree_command},
};

}  // namespace

ScriptCommandFunction find_script_command(std::string_view word)
{
    for (const ScriptCommandEntry& entry : script_commands) {
        if (entry.word == word)
            return entry.run;
    }
    return nullptr;
}

}  // namespace quorin
