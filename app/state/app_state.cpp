// app/state/app_state.cpp: the first pass's documents, whether the results
// are current, and the failures held in the status line.
#include "app/state/app_state.h"

#include "quorin-runtime/lib/str_ops.h"

namespace app {

Document default_template_document()
{
    const TemplateParams p;
    return template_document(p.height, p.slope, p.crest, p.beyond, p.depth, p.otherSoilBelow,
                             p.facesLeft);
}

AppState first_pass_state()
{
    return AppState{};
}

bool results_current(const AppState& state)
{
    return state.results.done && state.analysedDoc == state.doc;
}

void show_failure(AppState& state, const quorin::Str& text)
{
    state.status = text;
    state.heldStatus = text;
}

bool failure_on_view(const AppState& state)
{
    return !state.heldStatus.empty() && state.status == state.heldStatus;
}

void show_progress(AppState& state, const quorin::Str& text)
{
    if (!failure_on_view(state))
        state.status = text;
}

void show_outcome(AppState& state, const quorin::Str& text, bool failed)
{
    if (!failure_on_view(state)) {
        if (failed)
            show_failure(state, text);
        else
            state.status = text;
        return;
    }
    // Each message a sentence: a failure without a reason ("Couldn't export
    // a.pdf") gets its full stop here.
    const quorin::Str& held = state.heldStatus;
    const bool stopped = held.view().ends_with('.');
    show_failure(state, quorin::str_concat({held, stopped ? " "_s : ". "_s, text}));
}

}  // namespace app
