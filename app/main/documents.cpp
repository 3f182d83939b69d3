// app/main/documents.cpp: load, open, write, save and save as.
#include "app/main/documents.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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
#include "quorin-runtime/ui/app/run/run_app.h"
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

// True once for each file named on the command line, at the first open that
// tries it. UI thread only.
bool take_command_line_file(const Str& path)
{
    static std::vector<std::string> tried;
    if (path.empty() || path.view().starts_with('-'))
        return false;
    const std::vector<std::string>& arguments = quorin::program_arguments();
    if (std::find(arguments.begin(), arguments.end(), path.view()) == arguments.end() ||
        std::find(tried.begin(), tried.end(), path.view()) != tried.end())
        return false;
    tried.emplace_back(path.view());
    return true;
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
    // before reading it.
    const OpenedDocument opened = open_document(path);
    const bool named_at_start = take_command_line_file(path);
    if (!opened.problem.empty() || !opened.doc) {
        show_failure(state, quorin::str_concat({"Couldn't open "_s, quorin::file_name(path),
                                                ": it "_s, opened.reason, "."_s}));
        // Said where the program was started as well: whoever named the file
        // there may be looking at the terminal, not at the status line.
        if (named_at_start)
            std::fprintf(stderr, "%.*s\n", int(state.status.size()), state.status.data());
        return;
    }
    load_document(state, *opened.doc, path);
    state.status = quorin::str_concat({"Opened "_s, quorin::file_name(path)});
}

namespace {

// "HEAD: why." for a failure the user can mend; HEAD alone for any other.
Str failure_text(const Str& head, quorin::WriteFailure failure)
{
    switch (failure) {
    case quorin::WriteFailure::none:
    case quorin::WriteFailure::failed:
        break;
    case quorin::WriteFailure::no_new_file:
        return quorin::str_concat({head, ": the folder doesn't allow new files."_s});
    case quorin::WriteFailure::disk_full:
        return quorin::str_concat({head, ": the disk is full."_s});
    case quorin::WriteFailure::too_large:
        return quorin::str_concat({head, ": the file would be larger than the system allows."_s});
    case quorin::WriteFailure::read_only:
        return quorin::str_concat({head, ": the file is read-only."_s});
    case quorin::WriteFailure::no_folder:
        return quorin::str_concat({head, ": its folder doesn't exist."_s});
    case quorin::WriteFailure::not_a_file:
        return quorin::str_concat({head, ": a folder has that name."_s});
    case quorin::WriteFailure::not_regular:
        return quorin::str_concat({head, ": it isn't a file."_s});
    case quorin::WriteFailure::device_stalled:
        return quorin::str_concat({head, ": the device isn't taking the data."_s});
    }
    return head;
}

}  // namespace

Str save_failure_text(const Str& name, quorin::WriteFailure failure)
{
    return failure_text(quorin::str_concat({"Couldn't save "_s, name}), failure);
}

Str export_failure_text(const Str& name, quorin::WriteFailure failure)
{
    return failure_text(quorin::str_concat({"Couldn't export "_s, name}), failure);
}

bool write_document(AppState& state, const Str& path)
{
    const Str text = quorin::json_stringify(write_document_json(state.doc), true);
    const Str name = quorin::file_name(path);
    const quorin::WriteFailure failure = quorin::replace_file(path, text.view());
    if (failure != quorin::WriteFailure::none) {
        show_failure(state, save_failure_text(name, failure));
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
