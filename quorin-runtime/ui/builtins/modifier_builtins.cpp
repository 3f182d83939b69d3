// quorin-runtime/ui/builtins/modifier_builtins.cpp: the modifiers and handlers
// of the view declared last.
#include "quorin-runtime/ui/builtins/modifier_builtins.h"

#include <algorithm>
#include <utility>

#include "quorin-runtime/lib/fatal.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {
namespace {

// The view declared last at the current level, or null when there is none.
ViewNode* target()
{
    // With no active builder, or an empty current level, every builtin below returns without a
    // change, and its by-value arguments are released on return.
    ViewBuilder* b = active_view_builder();
    return b != nullptr ? last_child_view(*b) : nullptr;
}

// Written so that a NaN also gives 0.
double above_zero_or_zero(double v)
{
    // A negative value such as -3 gives 0, while +infinity passes through unchanged.
    return v > 0.0 ? v : 0.0;
}

}  // namespace

// ---- Modifiers ----

void background(const ThemeColour& colour, double radius)
{
    if (ViewNode* n = target())
        n->background = ViewFill{resolve_colour(colour), radius};
}

void border(const ThemeColour& colour, double width, double radius)
{
    // ViewBorder takes the width first, unlike the argument order of colour, width, radius.
    if (ViewNode* n = target())
        n->border = ViewBorder{width, resolve_colour(colour), radius};
}

void hoverBackground(const ThemeColour& colour, double radius)
{
    if (ViewNode* n = target())
        n->hover_background = ViewFill{resolve_colour(colour), radius};
}

void foreground(const ThemeColour& colour)
{
    if (ViewNode* n = target())
        n->foreground = resolve_colour(colour);
}

void font(std::optional<double> size, std::optional<int32_t> weight, std::source_location where)
{
    // Four entries, so the range check below keeps the index inside the table; index 2, for
    // example, reads 600.
    static constexpr float weights[] = {400.f, 500.f, 600.f, 700.f};
    ViewNode* n = target();
    if (n == nullptr)
        return;
    // A given size is stored without any check, unlike the frame minimums and maximums.
    if (size)
        n->font_size = *size;
    if (weight) {
        if (*weight < 0 || *weight > 3)
            raise_error("font weight index out of range", where);
        n->font_weight = weights[*weight];
    }
}

void frame(const FrameValues& values)
{
    ViewNode* n = target();
    if (n == nullptr)
        return;
    // Width and height are stored as given, with no clamping, so a negative or NaN value reaches
    // layout unchanged.
    if (values.width)
        n->width = *values.width;
    if (values.height)
        n->height = *values.height;
    if (values.min_width)
        n->min_width = above_zero_or_zero(*values.min_width);
    if (values.max_width)
        n->max_width = above_zero_or_zero(*values.max_width);
    if (values.min_height)
        n->min_height = above_zero_or_zero(*values.min_height);
    if (values.max_height)
        n->max_height = above_zero_or_zero(*values.max_height);
    // An alignment of 12 becomes 8 and -1 becomes 0.
    if (values.alignment)
        n->alignment = Alignment(std::clamp(*values.alignment, 0, 8));
}

void padding(double top, double leading, double bottom, double trailing)
{
    ViewNode* n = target();
    if (n == nullptr)
        return;
    // Each side adds to what earlier calls set: padding(4, 0, 0, 0) twice gives a top padding of
    // 8.
    n->padding.top += top;
    n->padding.leading += leading;
    n->padding.bottom += bottom;
    n->padding.trailing += trailing;
}

void cursor(int32_t kind)
{
    // A kind of 300 becomes 255 and -1 becomes 0, so the value always fits in a uint8_t.
    if (ViewNode* n = target())
        n->cursor = uint8_t(std::clamp(kind, 0, 255));
}

void tooltip(const Str& text)
{
    if (ViewNode* n = target())
        set_tooltip(*n, text);
}

void tag(const void* value, const TypeDescriptor* type)
{
    // The copy is made before the earlier tag is dropped, so a value that the
    // earlier tag holds alone survives into the new one.
    if (ViewNode* n = target())
        n->tag = TaggedValue(value, type);
}

// ---- Handlers ----

void onTap(Closure<void()> action)
{
    if (ViewNode* n = target())
        n->on_tap = std::move(action);
}

void onAppear(Closure<void()> action)
{
    if (ViewNode* n = target())
        n->on_appear = std::move(action);
}

void onKey(Closure<void(const Str&)> action)
{
    // Read by first_key_handler and focus_target_at when the window looks for the view that takes
    // keys.
    if (ViewNode* n = target())
        n->on_key = std::move(action);
}

void onPointer(Closure<void(const PointerEvent&)> action)
{
    // Read by the wheel and context-menu target queries; a view's context menu wins over this
    // handler there.
    if (ViewNode* n = target())
        n->on_pointer = std::move(action);
}

void onSizeChange(Closure<void(double, double)> action)
{
    if (ViewNode* n = target())
        n->on_size_change = std::move(action);
}

void onScroll(Closure<void(double, double)> action)
{
    if (ViewNode* n = target())
        n->on_scroll = std::move(action);
}

void onOpenFile(Closure<void(const Str&)> action)
{
    // deliver_open_files finds this slot in the main tree in pre-order, so the root's own handler
    // comes first.
    if (ViewNode* n = target())
        n->on_open_file = std::move(action);
}

void onCloseRequest(Closure<void()> action)
{
    // request_close looks for this slot in the current window's tree before any default close.
    if (ViewNode* n = target())
        n->on_close_request = std::move(action);
}

}  // namespace quorin
