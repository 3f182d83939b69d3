// quorin-runtime/ui/builtins/view_builtins.cpp: containers, leaves and detached
// nodes, each a thin step over the calling thread's view builder.
#include "quorin-runtime/ui/builtins/view_builtins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "quorin-runtime/lib/fatal.h"
#include "quorin-runtime/ui/icons/icon_set.h"
#include "quorin-runtime/ui/svg/render_svg.h"
#include "quorin-runtime/ui/view/drawing_services.h"
#include "quorin-runtime/ui/view/view_builder.h"
#include "quorin-runtime/ui/view/view_state.h"

namespace quorin {
namespace {

// The cross-axis alignment each stack direction takes from one Alignment value: stack_view hands
// the vstack member to a VStack or a Scroll and the hstack member to an HStack.
struct CrossAlignments {
    CrossAlignment vstack, hstack;
};

// Per Alignment: a VStack keeps the horizontal part, an HStack the vertical
// part, with leading counting as top and trailing as bottom.
constexpr CrossAlignments cross_alignments[] = {
    /* leading         */ {CrossAlignment::start, CrossAlignment::start},
    /* centre          */ {CrossAlignment::centre, CrossAlignment::centre},
    /* trailing        */ {CrossAlignment::end, CrossAlignment::end},
    /* top             */ {CrossAlignment::centre, CrossAlignment::start},
    /* bottom          */ {CrossAlignment::centre, CrossAlignment::end},
    /* top-leading     */ {CrossAlignment::start, CrossAlignment::start},
    /* top-trailing    */ {CrossAlignment::end, CrossAlignment::start},
    /* bottom-leading  */ {CrossAlignment::start, CrossAlignment::end},
    /* bottom-trailing */ {CrossAlignment::end, CrossAlignment::end},
};
// stack_view indexes this table with the alignment clamped to 0..8, so it must hold exactly nine
// rows, in the order of Alignment's values.
static_assert(std::size(cross_alignments) == 9);

// Adapts svg_natural_size to the size service's Size type; text whose natural size cannot be read
// answers nothing.
std::optional<Size> svg_document_size(std::string_view text)
{
    const std::optional<SvgSize> size = svg_natural_size(text);
    if (!size)
        return std::nullopt;
    return Size{size->width, size->height};
}

// Layout and painting reach the SVG drawing through these slots; the views
// that need it make sure it is there before any tree holds such a view.
void register_svg_services()
{
    // The function-local static runs the installing lambda only on the first call, so every later
    // call from Icon, Svg or MenuItem only tests the guard.
    [[maybe_unused]] static const bool registered = [] {
        install_svg_picture_service(render_svg);
        install_svg_size_service(svg_document_size);
        return true;
    }();
}

void register_icon_lookup()
{
    // As with the SVG services, find_icon is installed only on the first call.
    [[maybe_unused]] static const bool registered = install_icon_lookup_service(find_icon);
}

// The icon texts as strings of the calling thread, made on first use, so that
// every Icon view of a thread shares one copy of its drawing.
const Str& icon_text(int32_t index)
{
    // One slot per icon per thread, and an empty Str marks a slot not yet filled. The index must
    // already be in 0..icon_count-1, which Icon checks before calling. For example, two Icon(3)
    // calls on one thread fill texts[3] once and hand both views the same Str.
    thread_local std::array<Str, icon_count> texts;
    Str& text = texts[size_t(index)];
    if (text.empty())
        text = Str(icon_set()[size_t(index)].svg);
    return text;
}

// A size that is not a number gives 1; anything else is raised to at least 1.
double window_side(double v)
{
    return v >= 1.0 ? v : 1.0;
}

// An empty binding, or one that answers a null pointer, reads as false. Otherwise the flag is read
// at the moment of the call, so Popover and Window act on its current value.
bool read_flag(const FlagBinding& binding)
{
    if (!binding)
        return false;
    const bool* flag = binding();
    return flag != nullptr && *flag;
}

// The kind and payload of open_stack's container.
std::pair<ViewKind, ViewPayload> stack_view(int32_t kind, double spacing, int32_t alignment)
{
    // Out-of-range alignments are pulled to the nearest end: 12 becomes 8 (bottom-trailing) and -1
    // becomes 0 (leading). The ZStack keeps this clamped value too.
    const int32_t a = std::clamp(alignment, 0, 8);
    const CrossAlignments& cross = cross_alignments[a];
    // Codes 0, 1 and 2 are matched exactly; every other value, negative ones included, makes a
    // Scroll. For example, kind 3 with alignment 4 (bottom) gives a Scroll with
    // CrossAlignment::centre.
    switch (kind) {
    case 0:
        return {ViewKind::vstack, StackPayload{spacing, cross.vstack}};
    case 1:
        return {ViewKind::hstack, StackPayload{spacing, cross.hstack}};
    case 2:
        return {ViewKind::zstack, ZStackPayload{Alignment(a)}};
    default:
        return {ViewKind::scroll, StackPayload{spacing, cross.vstack}};
    }
}

}  // namespace

// ---- Containers ----

void open_stack(int32_t kind, double spacing, int32_t alignment)
{
    // Without an active builder nothing is opened. The last argument, which View fills with its
    // salt, is 0 here.
    if (ViewBuilder* b = active_view_builder()) {
        auto [view_kind, payload] = stack_view(kind, spacing, alignment);
        open_child_view(*b, view_kind, std::move(payload), 0);
    }
}

// Same kind and payload as open_stack, but the node is placed through open_keyed_child_view with
// the caller's key rather than by its place.
void open_keyed_stack(int32_t kind, double spacing, int32_t alignment, uint64_t key)
{
    if (ViewBuilder* b = active_view_builder()) {
        auto [view_kind, payload] = stack_view(kind, spacing, alignment);
        open_keyed_child_view(*b, view_kind, std::move(payload), key);
    }
}

// Opens a container: the options are declared after this call and closed with end.
void Picker(SelectionBinding selection)
{
    if (ViewBuilder* b = active_view_builder())
        open_child_view(*b, ViewKind::picker, PickerPayload{std::move(selection)}, 0);
}

void Menu(const Str& title)
{
    if (ViewBuilder* b = active_view_builder())
        open_child_view(*b, ViewKind::menu, MenuPayload{title}, 0);
}

void* View(uint64_t salt, const TypeDescriptor* state_type, uint64_t key, bool& is_new,
           std::source_location where)
{
    // The id stays 0 outside a build, and view_state is still called with it.
    ViewId id = 0;
    if (ViewBuilder* b = active_view_builder())
        id = open_child_view(*b, ViewKind::view, {}, salt);
    return view_state(id, state_type, key, is_new, where);
}

void end(std::source_location where)
{
    // The caller's location goes to end_view so that an unbalanced end is reported at the caller's
    // line; outside a build nothing is checked.
    if (ViewBuilder* b = active_view_builder())
        end_view(*b, where);
}

// ---- Leaves ----

void Text(const Str& text)
{
    // A leaf opens nothing: add_leaf_view appends it to the innermost open container, so no end
    // follows.
    if (ViewBuilder* b = active_view_builder())
        add_leaf_view(*b, ViewKind::text, TextPayload{text});
}

void Button(const Str& label, Closure<void()> action)
{
    if (ViewBuilder* b = active_view_builder())
        add_leaf_view(*b, ViewKind::button, ButtonPayload{label, std::move(action)});
}

void TextField(const Str& label, TextBinding text)
{
    if (ViewBuilder* b = active_view_builder())
        add_leaf_view(*b, ViewKind::text_field, TextFieldPayload{label, std::move(text)});
}

void Toggle(const Str& label, FlagBinding flag)
{
    if (ViewBuilder* b = active_view_builder())
        add_leaf_view(*b, ViewKind::toggle, TogglePayload{label, std::move(flag)});
}

void Slider(NumberBinding value, double minimum, double maximum, double step,
            Closure<void()> changed)
{
    ViewBuilder* b = active_view_builder();
    if (b == nullptr)
        return;
    // The minimum is mended first, so that a maximum that is not finite can become a finite
    // minimum + 1. For example, (NaN, 5) gives 0..5, (10, inf) gives 10..11, and (10, 2) is
    // swapped to 2..10.
    if (!std::isfinite(minimum))
        minimum = 0.0;
    if (!std::isfinite(maximum))
        maximum = minimum + 1.0;
    if (maximum < minimum)
        std::swap(minimum, maximum);
    // A NaN step fails the comparison and, like a negative one, becomes 0.
    if (!(std::isfinite(step) && step > 0.0))
        step = 0.0;
    add_leaf_view(*b, ViewKind::slider,
                  SliderPayload{std::move(value), minimum, maximum, step, std::move(changed)});
}

void skip_views(int64_t count)
{
    ViewBuilder* b = active_view_builder();
    // The count is converted to uint64_t only after it is found to be above 0, so a negative count
    // cannot wrap to a huge number.
    if (b != nullptr && count > 0)
        skip_child_places(*b, uint64_t(count));
}

std::optional<int64_t> focused_child_tag()
{
    const ViewBuilder* b = active_view_builder();
    // The unqualified call resolves to the overload that takes the builder, not to this function.
    return b != nullptr ? focused_child_tag(*b) : std::nullopt;
}

void Spacer()
{
    if (ViewBuilder* b = active_view_builder())
        add_leaf_view(*b, ViewKind::spacer, {});
}

void Divider()
{
    if (ViewBuilder* b = active_view_builder())
        add_leaf_view(*b, ViewKind::divider, {});
}

void Icon(int32_t index)
{
    // Both services are installed before the range check and the builder check, so even a rejected
    // index or a call outside a build installs them.
    register_svg_services();
    register_icon_lookup();
    ViewBuilder* b = active_view_builder();
    if (b == nullptr || index < 0 || index >= icon_count)
        return;
    add_leaf_view(*b, ViewKind::icon,
                  IconPayload{icon_text(index), icon_set()[size_t(index)].name});
}

int32_t icon_index(std::string_view name, std::source_location where)
{
    // A linear, case-sensitive search: the first icon whose name matches exactly wins.
    const auto icons = icon_set();
    for (size_t i = 0; i < icons.size(); ++i) {
        if (icons[i].name == name)
            return int32_t(i);
    }
    // fatal_error ends the program, so nothing is returned after the loop.
    fatal_error(&where, "no built-in icon is named " + std::string(name));
}

void Icon(std::string_view name, std::source_location where)
{
    Icon(icon_index(name, where));
}

void Svg(const Str& text)
{
    // Svg reuses the icon kind with no name and installs only the SVG services, not the icon
    // lookup.
    register_svg_services();
    if (ViewBuilder* b = active_view_builder())
        add_leaf_view(*b, ViewKind::icon, IconPayload{text, std::nullopt});
}

void Canvas(Closure<void(double, double)> draw, bool cache, uint64_t cache_key)
{
    // The cache flag and key are stored with the closure; the reuse decision is left to whoever
    // paints the node.
    if (ViewBuilder* b = active_view_builder())
        add_leaf_view(*b, ViewKind::canvas, CanvasPayload{std::move(draw), cache, cache_key});
}

void MenuItem(const Str& label, const Str& shortcut, bool checked, Closure<void()> action)
{
    // Like Icon, this installs both services before anything is declared, even outside a build.
    register_svg_services();
    register_icon_lookup();
    if (ViewBuilder* b = active_view_builder())
        add_leaf_view(*b, ViewKind::menu_item,
                      MenuItemPayload{label, shortcut, std::move(action), checked});
}

void MenuDivider()
{
    if (ViewBuilder* b = active_view_builder())
        add_leaf_view(*b, ViewKind::menu_divider, {});
}

// ---- Detached nodes ----

void MenuList(int32_t menu_bar_flag)
{
    if (ViewBuilder* b = active_view_builder())
        open_menu_list_view(*b, menu_bar_flag);
}

void end_menu_list(int32_t menu_bar_flag, std::source_location where)
{
    if (ViewBuilder* b = active_view_builder())
        end_menu_list_view(*b, menu_bar_flag, where);
}

bool Popover(FlagBinding presented, int32_t placement)
{
    // The flag is read before the builder. Even while it is true, a popover needs a last child
    // view to anchor to; without one, nothing opens.
    if (!read_flag(presented))
        return false;
    ViewBuilder* b = active_view_builder();
    if (b == nullptr || last_child_view(*b) == nullptr)
        return false;
    // The placement is clamped before it is narrowed to uint8_t, so 7 becomes side 3 rather than
    // wrapping.
    const auto side = uint8_t(std::clamp(placement, 0, 3));
    open_popover_view(*b, PopoverPayload{std::move(presented), 0, side});
    return true;
}

void end_popover(std::source_location where)
{
    if (ViewBuilder* b = active_view_builder())
        end_popover_view(*b, where);
}

bool Window(const Str& title, FlagBinding open, double width, double height)
{
    ViewBuilder* b = active_view_builder();
    if (b == nullptr)
        return false;
    // The counter rises before the flag is read, so a closed window still takes its number. With
    // three Window calls and the second closed, the third still sees its counter at 3. Outside a
    // build nothing is counted.
    ++b->window_counter;
    if (!read_flag(open))
        return false;
    open_window_view(
        *b, WindowPayload{title, std::move(open), window_side(width), window_side(height)});
    return true;
}

void end_window(std::source_location where)
{
    if (ViewBuilder* b = active_view_builder())
        end_window_view(*b, where);
}

}  // namespace quorin
