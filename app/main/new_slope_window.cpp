// app/main/new_slope_window.cpp: the New Slope window's content.
#include "app/main/new_slope_window.h"

#include <limits>
#include <optional>
#include <utility>

#include "app/main/pending_commands.h"
#include "app/widgets/field_place.h"
#include "app/widgets/view_constants.h"
#include "app/widgets/widgets.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/theme.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Box;
using quorin::entry_colour;
using quorin::StackKind;
using quorin::Str;
using quorin::ThemeEntry;

constexpr uint64_t content_salt = 0x6e6577736c6f7065;  // "newslope"
constexpr uint64_t content_key = 1;

// The content's view state: both closures are written on every rebuild, so
// they always reach the state this rebuild was handed.
struct NewSlopeProps {
    FieldPlace<TemplateParams> params;
    quorin::Closure<void()> create;
};

struct ParamField {
    const char* label;
    const char* unit;
    Str TemplateParams::*member;
};
// In the window's order, which is not template_document's.
constexpr ParamField param_fields[] = {
    {"Height of the slope", "m", &TemplateParams::height},
    {"Slope: horizontal for 1 vertical", "", &TemplateParams::slope},
    {"Width of the crest", "m", &TemplateParams::crest},
    {"Depth of ground below the toe", "m", &TemplateParams::depth},
    {"Width beyond the toe", "m", &TemplateParams::beyond},
};

void param_toggle(const Box<NewSlopeProps>& props, const char* label, bool TemplateParams::*member)
{
    quorin::Toggle(Str(label), field_place(props->params, member));
    quorin::font(13.0, std::nullopt);
    quorin::frame({.max_width = unbounded, .alignment = int32_t(Alignment::leading)});
}

void content(const Box<AppState>& s)
{
    auto [record, is_new] = quorin::View<NewSlopeProps>(content_salt, content_key);
    const Box<NewSlopeProps> props = Box<NewSlopeProps>::sharing(record);
    props->params =
        quorin::make_closure<TemplateParams&()>([s]() -> TemplateParams& { return s->template_; });
    props->create = quorin::make_closure<void()>([s] { template_create(*s); });

    quorin::open_stack(StackKind::vstack, 8, Alignment::centre);
    for (const ParamField& f : param_fields)
        number_field(Str(f.label), Str(f.unit), field_place(props->params, f.member), false);
    param_toggle(props, "A different soil below the toe", &TemplateParams::otherSoilBelow);
    param_toggle(props, "The slope faces left", &TemplateParams::facesLeft);
    quorin::Text(Str("With no depth below the toe, the slope stands on a firm base at toe level."));
    quorin::font(11.0, std::nullopt);
    quorin::foreground(entry_colour(ThemeEntry::secondary));
    quorin::frame({.max_width = unbounded, .alignment = int32_t(Alignment::leading)});
    quorin::open_stack(StackKind::hstack, 8, Alignment::centre);
    quorin::Spacer();
    quorin::Button(Str("Create"), quorin::make_closure<void()>([props] { props->create(); }));
    quorin::end();
    quorin::end();
    quorin::padding(16, 16, 16, 16);
    quorin::end();
}

}  // namespace

void new_slope_window(const Box<AppState>& state)
{
    if (!quorin::Window(
            Str("New Slope"), [state]() -> bool& { return state->newSlopeOpen; }, 400, 380))
        return;
    content(state);
    quorin::end_window();
}

void template_create(AppState& state)
{
    state.newSlopeOpen = false;
    ask_for_command(state, PendingCommand{PendingKind::from_template, Str()});
}

}  // namespace app
