// app/main/documents.cpp: load, open, write, save and save as.
#include "app/main/documents.h"

#include <optional>

#include "app/doc/display_name.h"
#include "app/doc/document_file.h"
#include "app/doc/open_document.h"
#include "app/examples/template_document.h"
#include "app/main/analysis_runs.h"
#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/stdlib/paths.h"
#include "quorin-runtime/ui/app/host_requests.h"
#include "quorin-runtime/ui/platform/file_dialog.h"

namespace app {
namespace {

using quorin::Str;

Str titled(const Str& path)
{
    if (path.empty())
        return "Clivo"_s;
    return quorin::str_concat({"Clivo \u2014 "_s, quorin::file_name(path)});
}

// Every ".clivo" taken out of the name, then one put at its end, so that a file
// saved twice under a doubled extension is proposed under a single one.
Str proposed_name(const Str& name)
{
    return quorin::str_concat({quorin::str_replace(name, ".clivo"_s, ""_s), ".clivo"_s});
}

}  // namespace

void load_document(AppState& state, const Document& document, const Str& path)
{
    stop_analysis(state);
    state.lastTask = 0;
    // Three copies that share only what no edit changes in place: the runtime's
    // values detach before they are changed.
    state.doc = document;
    state.savedDoc = document;
    state.committedDoc = document;
    state.undo = quorin::Array<Document>();
    state.redo = quorin::Array<Document>();
    state.path = path;
    state.results = Results{};
    state.analysedDoc = blank_document();
    ++state.resultsPanelKey;
    reset_picture_for_load(state.picture, document);
    state.sideTab = SideTab::model;
    quorin::set_window_title(titled(path));
}

void open_document(AppState& state, const Str& path)
{
    // The reader refuses what is no regular file, or too large for a document,
    // before reading it; its own wording of the refusal is not shown here.
    const OpenedDocument opened = open_document(path);
    if (!opened.problem.empty() || !opened.doc) {
        state.status = quorin::str_concat(
            {"Couldn't open "_s, quorin::file_name(path), ": it isn't a Clivo file"_s});
        return;
    }
    load_document(state, *opened.doc, path);
    state.status = quorin::str_concat({"Opened "_s, quorin::file_name(path)});
}

bool write_document(AppState& state, const Str& path)
{
    const Str text = quorin::json_stringify(write_document_json(state.doc), true);
    const Str name = quorin::file_name(path);
    if (!quorin::write_text(path, text)) {
        state.status = quorin::str_concat({"Couldn't save "_s, name});
        return false;
    }
    state.savedDoc = state.doc;
    state.path = path;
    quorin::set_window_title(titled(path));
    state.status = quorin::str_concat({"Saved "_s, name});
    return true;
}

bool save_document(AppState& state)
{
    if (state.path.empty())
        return save_document_as(state);
    return write_document(state, state.path);
}

bool save_document_as(AppState& state)
{
    const std::optional<Str> chosen =
        quorin::file_dialog(true, "Save the slope"_s, proposed_name(display_name(state.path)),
                            quorin::Array<Str>{"clivo"_s});
    if (!chosen)
        return false;
    return write_document(state, *chosen);
}

}  // namespace app
