// app/main/new_slope_window.cpp: the New Slope window's content.
#include "app/main/new_slope_window.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "app/doc/check_document.h"
#include "app/doc/numbers.h"
#include "app/doc/points.h"
#include "app/examples/template_document.h"
#include "app/main/pending_commands.h"
#include "app/widgets/field_place.h"
#include "app/widgets/view_constants.h"
#include "app/widgets/view_salts.h"
#include "app/widgets/widgets.h"
#include "geo/element/edge_kind.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/lib/str_ops.h"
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

constexpr uint64_t content_salt = view_salt_of("new slope window");

// The content's view state: both closures are written on every rebuild, so
// they always reach the state this rebuild was handed.
struct NewSlopeProps {
    FieldPlace<TemplateParams> params;
    quorin::Closure<void()> create;
};

struct ParamField {
    const char* label;
    const char* unit;
    const char* named;  // how the line under the fields names it
    Str TemplateParams::*member;
    // template_document reads a number below `least` as `least`: the line says
    // what the field takes instead.
    double least;
    const char* below_least;
};
// In the window's order, which is not template_document's. The bounds are
// template_document's own.
constexpr ParamField param_fields[] = {
    {"Height of the slope", "m", "The height of the slope", &TemplateParams::height, 0.1,
     " must be at least 0.1 m."},
    {"Slope: horizontal for 1 vertical", "", "The slope", &TemplateParams::slope, 0.0,
     " can't be negative."},
    {"Width of the crest", "m", "The width of the crest", &TemplateParams::crest, 0.1,
     " must be at least 0.1 m."},
    {"Depth of ground below the toe", "m", "The depth below the toe", &TemplateParams::depth, 0.0,
     " can't be negative."},
    {"Width beyond the toe", "m", "The width beyond the toe", &TemplateParams::beyond, 0.0,
     " can't be negative."},
};

void param_toggle(const Box<NewSlopeProps>& props, const char* label, bool TemplateParams::*member)
{
    quorin::Toggle(Str(label), field_place(props->params, member));
    quorin::font(13.0, std::nullopt);
    quorin::frame({.max_width = unbounded, .alignment = int32_t(Alignment::leading)});
}

void content(const Box<AppState>& s)
{
    auto [record, is_new] = quorin::View<NewSlopeProps>(content_salt);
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
    // The line's room, two lines of its text, is there while no line shows, so
    // Create stays where a click aimed at it lands.
    quorin::open_stack(StackKind::zstack, 0, Alignment::top_leading);
    quorin::Text("\n"_s);
    quorin::font(12.0, std::nullopt);
    if (const std::optional<Str> problem = template_field_problem(s->template_)) {
        quorin::Text(*problem);
        quorin::font(12.0, std::nullopt);
        quorin::foreground(entry_colour(ThemeEntry::red));
        quorin::frame({.max_width = unbounded, .alignment = int32_t(Alignment::leading)});
    }
    quorin::end();
    quorin::frame({.max_width = unbounded, .alignment = int32_t(Alignment::leading)});
    quorin::open_stack(StackKind::hstack, 8, Alignment::centre);
    quorin::Spacer();
    quorin::Button(Str("Create"), quorin::make_closure<void()>([props] { props->create(); }));
    quorin::end();
    quorin::end();
    quorin::padding(16, 16, 16, 16);
    quorin::onKey([s](const Str& key) { on_new_slope_key(*s, key); });
    quorin::end();
}

// Every field reads and is within its bound: the section is judged as the
// template stores it, corners written to 4 decimals, so that a run of the face,
// a depth or a width beyond the toe that rounds away counts as none. The
// template already builds a depth that rounds to 0 as no depth.
std::optional<Str> outline_problem(const TemplateParams& p)
{
    const Document doc = template_document(p.height, p.slope, p.crest, p.beyond, p.depth,
                                           p.otherSoilBelow, p.facesLeft);
    // The run refuses a corner farther out, or one that isn't a number (a product
    // that overflowed). Far out, too, a large size swallows the small ones beside
    // it, so the tests below would judge a section other than the one typed.
    double x_least = std::numeric_limits<double>::infinity();
    double x_most = -x_least;
    for (const Region& region : doc.regions) {
        const ReadCoords read = region_coords(region);
        bool far = !read.ok;
        const double* c = read.coords.data();
        for (int64_t k = 0; !far && k + 1 < read.coords.size(); k += 2) {
            far = too_far(c[k], c[k + 1]);
            x_least = std::min(x_least, c[k]);
            x_most = std::max(x_most, c[k]);
        }
        if (far)
            return quorin::str_concat({"The ground would be more than "_s, Str(farthest_text),
                                       " wide or high: give smaller sizes."_s});
    }
    // The outline ends with the toe, the top of the face and the back of the
    // crest. A face that the finite elements would hold as the ground's side,
    // its toe at the section's outermost x and its run within the tolerance
    // there, could not fail: held like a cut through ground that goes on beyond
    // it. A face that leans more runs down to the side free, and the side holds
    // the ground below the toe, if any, as a cut.
    const quorin::Array<Point>& corners = doc.regions.at(0).points;
    const Point& toe = corners.at(corners.size() - 3);
    const Point& face_top = corners.at(corners.size() - 2);
    if (geo::held_as_side(parse_number(toe.x).value, parse_number(toe.y).value,
                          parse_number(face_top.x).value, parse_number(face_top.y).value, x_least,
                          x_most))
        return "A vertical face needs ground beyond its toe: give a depth below the toe and a "
               "width beyond it."_s;
    return std::nullopt;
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

std::optional<Str> template_field_problem(const TemplateParams& params)
{
    for (const ParamField& f : param_fields) {
        const ParsedNumber n = parse_number(params.*f.member);
        if (!n.ok)
            return quorin::str_concat({Str(f.named),
                                       " isn't a number: write it in digits, with a point for "
                                       "decimals, as 12.5."_s});
        if (n.value < f.least)
            return quorin::str_concat({Str(f.named), Str(f.below_least)});
    }
    return outline_problem(params);
}

void template_create(AppState& state)
{
    if (template_field_problem(state.template_))
        return;
    state.newSlopeOpen = false;
    ask_for_command(state, PendingCommand{PendingKind::from_template, Str()});
}

void on_new_slope_key(AppState& state, const Str& key)
{
    if (key == "escape")
        state.newSlopeOpen = false;
}

}  // namespace app
