// app/model_panel/model_panel.cpp: the panel's frame, its tab bar and the
// choice of the tab view.
#include "app/model_panel/model_panel.h"

#include <iterator>
#include <utility>

#include "app/model_panel/analysis_tab.h"
#include "app/model_panel/geometry_tab.h"
#include "app/model_panel/loads_tab.h"
#include "app/model_panel/soils_tab.h"
#include "app/model_panel/support_tab.h"
#include "app/model_panel/tab_layout.h"
#include "app/model_panel/water_tab.h"
#include "app/widgets/view_salts.h"
#include "app/widgets/widgets.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/builtins/facade.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Box;
using quorin::StackKind;
using quorin::Str;

constexpr uint64_t panel_salt = view_salt_of("model panel");

// A tab that ends the drawing: a region half drawn is given up.
void leave_geometry_for(PictureState& picture, uint32_t tab)
{
    picture.modelTab = tab;
    picture.drawing = Drawing::none;
    picture.picked = {};
}

// The tabs in bar order, each with its action; the position is its ModelTab code.
struct Tab {
    const char* label;
    void (*select)(PictureState&);
};
constexpr Tab tabs[] = {
    {"Geometry", select_geometry_tab}, {"Soils", select_soils_tab},
    {"Water", select_water_tab},       {"Loads", select_loads_tab},
    {"Support", select_support_tab},   {"Analysis", select_analysis_tab},
};
static_assert(std::size(tabs) == ModelTab::analysis + 1);

// The view of a tab number outside the six: an empty View without state.
void empty_tab_view()
{
    bool is_new = false;
    quorin::View(view_salt_of("empty tab"), nullptr, 0, is_new);
    quorin::end();
}

void tab_view(const Box<ModelPanelProps>& props, uint32_t tab)
{
    // The tabs get places of their own that forward to the panel's, so that
    // they always reach what the shell handed in on this rebuild.
    DocumentPlace document = quorin::make_closure<Document&()>(
        [props]() -> Document& { return props->documentPlace(); });
    PicturePlace picture = quorin::make_closure<PictureState&()>(
        [props]() -> PictureState& { return props->picturePlace(); });
    CommitClosure commit = props->onCommit;
    switch (tab) {
    case ModelTab::geometry:
        geometry_tab(std::move(document), std::move(picture), std::move(commit));
        break;
    case ModelTab::soils:
        soils_tab(std::move(document), std::move(picture), std::move(commit));
        break;
    case ModelTab::water:
        water_tab(std::move(document), std::move(picture), std::move(commit));
        break;
    case ModelTab::loads:
        loads_tab(std::move(document), std::move(picture), std::move(commit));
        break;
    case ModelTab::support:
        support_tab(std::move(document), std::move(picture), std::move(commit));
        break;
    case ModelTab::analysis:
        analysis_tab(std::move(document), std::move(picture), std::move(commit), props->meshHint);
        break;
    default:
        // A tab number outside the six shows nothing rather than a wrong tab.
        empty_tab_view();
        break;
    }
}

}  // namespace

void model_panel(DocumentPlace documentPlace, PicturePlace picturePlace, const Str& meshHint,
                 CommitClosure onCommit)
{
    auto [record, is_new] = quorin::View<ModelPanelProps>(panel_salt);
    const Box<ModelPanelProps> props = Box<ModelPanelProps>::sharing(record);
    props->documentPlace = std::move(documentPlace);
    props->picturePlace = std::move(picturePlace);
    props->meshHint = meshHint;
    props->onCommit = std::move(onCommit);
    const uint32_t current = props->picturePlace().modelTab;

    quorin::open_stack(StackKind::vstack, 8, Alignment::centre);
    quorin::open_stack(StackKind::hstack, 4, Alignment::centre);
    for (uint32_t k = 0; k < std::size(tabs); ++k) {
        tab_button(Str(tabs[k].label), k == current, quorin::make_closure<void()>([props, k] {
                       tabs[k].select(props->picturePlace());
                   }));
    }
    quorin::end();
    tab_view(props, current);
    quorin::end();
    quorin::padding(12, 12, 12, 12);
    quorin::end();
}

void select_geometry_tab(PictureState& picture)
{
    picture.modelTab = ModelTab::geometry;
}

void select_soils_tab(PictureState& picture)
{
    leave_geometry_for(picture, ModelTab::soils);
}

void select_water_tab(PictureState& picture)
{
    leave_geometry_for(picture, ModelTab::water);
}

void select_loads_tab(PictureState& picture)
{
    leave_geometry_for(picture, ModelTab::loads);
}

void select_support_tab(PictureState& picture)
{
    leave_geometry_for(picture, ModelTab::support);
}

void select_analysis_tab(PictureState& picture)
{
    leave_geometry_for(picture, ModelTab::analysis);
}

}  // namespace app
