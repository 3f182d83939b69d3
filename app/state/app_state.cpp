// app/state/app_state.cpp: the first pass's documents, and whether the results
// are current.
#include "app/state/app_state.h"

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

}  // namespace app
