// quorin-runtime/ui/app/script/script_keyboard.cpp: the script's keys, typed
// text and input-method composition.
#include <string_view>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/app/keys/key_routing.h"
#include "quorin-runtime/ui/app/script/script_input.h"
#include "quorin-runtime/ui/app/script/script_keys.h"
#include "quorin-runtime/ui/edit/text_edit.h"

namespace quorin {

// Only the modifiers the command names: the sticky ones are the pointer's.
ScriptFailure key_event_command(ScriptRun& run, const ScriptCommand& command)
{
    const ScriptKey key = script_key(command.args());
    route_key(run.host, key.name, key.text, key.modifiers, key.repeat);
    return std::nullopt;
}

ScriptFailure type_command(ScriptRun& run, const ScriptCommand& command)
{
    HostState& host = run.host;
    const std::string_view text = outer_quotes_removed(command.args());
    if (host.window->text_focus) {
        insert_text(host, Str(text));
        return std::nullopt;
    }
    for (const ScriptKey& key : typed_keys(text)) {
        route_key(host, key.name, key.text, key.modifiers, false);
        run_frame(host);
    }
    return std::nullopt;
}

ScriptFailure compose_command(ScriptRun& run, const ScriptCommand& command)
{
    // An empty text, or no focused field, clears the composition.
    set_preedit(run.host, Str(outer_quotes_removed(command.args())), std::nullopt);
    return std::nullopt;
}

}  // namespace quorin
