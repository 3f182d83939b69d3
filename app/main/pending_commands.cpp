// app/main/pending_commands.cpp: asking for, dispatching and answering the
// commands that would replace the document.
#include "app/main/pending_commands.h"

#include <optional>
#include <utility>

#include "app/examples/example_catalogue.h"
#include "app/examples/example_documents.h"
#include "app/examples/template_document.h"
#include "app/main/documents.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/ui/app/host_requests.h"
#include "quorin-runtime/ui/platform/file_dialog.h"

namespace app {
namespace {

using quorin::Str;

// Scans the catalogue in order and returns the title of the first entry whose id matches; an id
// the catalogue doesn't list gets "Example".
Str example_status(const Str& id)
{
    const quorin::Array<ExampleEntry> catalogue = example_catalogue();
    for (const ExampleEntry& entry : catalogue) {
        if (entry.id == id)
            return entry.title;
    }
    return "Example"_s;
}

// An empty path loads the document with no file behind it, and the status then reads "New slope"
// for both New and Create.
void load_new(AppState& state, const Document& document)
{
    load_document(state, document, Str());
    state.status = "New slope"_s;
}

}  // namespace

bool is_edited(const AppState& state)
{
    return !(state.doc == state.savedDoc);
}

void ask_for_command(AppState& state, const PendingCommand& command)
{
    // The command is stored before the edited check. On an edited document it stays in `pending`
    // for the confirm bar. Otherwise run_pending_action takes it straight back out. A command
    // already waiting is overwritten.
    state.pending = command;
    if (!is_edited(state))
        run_pending_action(state);
}

void run_pending_action(AppState& state)
{
    // std::exchange empties `pending` before the command runs, so each command is carried out once
    // and nothing is left waiting, even when the open dialog is cancelled.
    const PendingCommand command = std::exchange(state.pending, PendingCommand{});
    switch (command.kind) {
    case PendingKind::none:
        return;
    case PendingKind::close:
        quorin::quit_app();
        return;
    case PendingKind::new_document:
        load_new(state, default_template_document());
        return;
    case PendingKind::from_template: {
        // The parameters come from the state's `template_` as they stand when the command runs,
        // not as they were when it was asked for.
        const TemplateParams& t = state.template_;
        load_new(state, template_document(t.height, t.slope, t.crest, t.beyond, t.depth,
                                          t.otherSoilBelow, t.facesLeft));
        return;
    }
    case PendingKind::example:
        load_document(state, build_example(command.argument), Str());
        state.status = example_status(command.argument);
        return;
    case PendingKind::open: {
        const std::optional<Str> chosen =
            quorin::file_dialog(false, "Open a slope"_s, Str(), quorin::Array<Str>{"clivo"_s});
        // A cancelled dialog gives no path, and `pending` is already empty, so nothing changes.
        if (chosen)
            open_document(state, *chosen);
        return;
    }
    case PendingKind::file:
        open_document(state, command.argument);
        return;
    }
}

void on_open_file(AppState& state, const Str& path)
{
    ask_for_command(state, PendingCommand{PendingKind::file, path});
}

void on_close_request(AppState& state)
{
    if (!is_edited(state)) {
        quorin::close_window();
        return;
    }
    // The close is only stored here; it runs when the confirm bar's Don't Save or a successful
    // Save calls run_pending_action.
    state.pending = PendingCommand{PendingKind::close, Str()};
}

void confirm_dont_save(AppState& state)
{
    run_pending_action(state);
}

void confirm_cancel(AppState& state)
{
    state.pending = PendingCommand{};
}

void confirm_save(AppState& state)
{
    // When save_document returns false, `pending` is left untouched, so the same command still
    // waits.
    if (save_document(state))
        run_pending_action(state);
}

}  // namespace app
