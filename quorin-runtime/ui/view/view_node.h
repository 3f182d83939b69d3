// quorin-runtime/ui/view/view_node.h: the records of the view tree. The
// application's view function declares the tree anew on every rebuild (through
// the view builder, view_builder.h); layout fills in the computed fields, and
// painting, hit testing, input, the frame and the script dumps read them. What
// must outlive a rebuild (focus, hover, scroll offsets, per-view state) is kept
// outside the tree under the node's ViewId.
//
// A node owns everything it holds: its children and menus by value, its texts
// and closures by reference (a closure keeps its environment alive until the
// node lets it go), its tag's copy, and its layouts by shared reference. Nodes
// move but are never copied.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/rect.h"
#include "quorin-runtime/ui/rgba32.h"
#include "quorin-runtime/ui/text_layout.h"
#include "quorin-runtime/ui/view/alignment.h"
#include "quorin-runtime/ui/view/markdown_layout.h"
#include "quorin-runtime/ui/view/tagged_value.h"
#include "quorin-runtime/ui/view/text_style.h"

namespace quorin {

struct PointerEvent;  // what pointer input hands a view's pointer handler

// A node's identity across rebuilds: a hash of its place in the tree, so the same
// declaration at the same place gets the same id in every build. The root's is 1.
using ViewId = uint64_t;
constexpr ViewId root_view_id = 1;

// A handler slot: empty, or a closure whose environment the slot keeps alive
// until the closure is replaced or the node dies.
template <class Sig> using HandlerSlot = Closure<Sig>;

// A binding answers the address of one value in the application's state; the
// toolkit reads the value there and writes input back there.
using TextBinding = Closure<Str*()>;
using FlagBinding = Closure<bool*()>;
using NumberBinding = Closure<double*()>;
// A Picker's selection, of the application's type: compared with the options'
// tags through the tags' descriptor.
using SelectionBinding = Closure<void*()>;

// ---- Payloads, one record per kind that has one ----

struct TextPayload {
    Str text;
};

struct ButtonPayload {
    Str label;
    Closure<void()> action;
};

struct TextFieldPayload {
    Str label;  // shown while the text is empty
    TextBinding text;
};

struct TogglePayload {
    Str label;
    FlagBinding flag;
};

// An Icon from the built-in table has its name; one declared from SVG text has
// none and is called "Svg".
struct IconPayload {
    Str svg;
    std::optional<std::string_view> icon_name;  // static text of the icon table
};

struct PickerPayload {
    SelectionBinding selection;
};

// Where a stack puts its children across its axis.
enum class CrossAlignment : uint8_t { start = 0, centre = 1, end = 2 };

// VStack, HStack and Scroll (which layout does not read it for).
struct StackPayload {
    double spacing = 0.0;
    CrossAlignment cross_alignment = CrossAlignment::centre;
};

struct ZStackPayload {
    Alignment alignment = Alignment::centre;
};

struct MarkdownViewPayload {
    Closure<void(const Str&)> link;  // receives a clicked link's destination; may be empty
    Str base_folder;                 // against which picture names are resolved
    Str text;                        // the markdown
};

struct CanvasPayload {
    Closure<void(double, double)> draw;  // receives the view's width and height
    bool cache = false;
    uint64_t cache_key = 0;
};

struct SliderPayload {
    NumberBinding value;
    double minimum = 0.0, maximum = 1.0;
    double step = 0.0;        // 0: no stepping
    Closure<void()> changed;  // may be empty
};

struct MenuItemPayload {
    Str label;
    Str shortcut;  // as written ("cmd+s"); parsed where the menus are built
    Closure<void()> action;
    bool checked = false;
};

struct MenuPayload {
    Str title;
};

struct PopoverPayload {
    FlagBinding presented;
    ViewId anchor = 0;      // the node the popover is attached to
    uint8_t placement = 0;  // 0..3: the side of the anchor
};

struct WindowPayload {
    Str title;
    FlagBinding open;
    double width = 1.0, height = 1.0;  // each at least 1
};

using ViewPayload = std::variant<std::monostate, TextPayload, ButtonPayload, TextFieldPayload,
                                 TogglePayload, IconPayload, PickerPayload, StackPayload,
                                 ZStackPayload, MarkdownViewPayload, CanvasPayload, SliderPayload,
                                 MenuItemPayload, MenuPayload, PopoverPayload, WindowPayload>;

// The kinds, in the order of the words view_kind_word gives. An Svg is an icon.
enum class ViewKind : uint8_t {
    root,
    view,
    text,
    button,
    text_field,
    toggle,
    divider,
    icon,
    picker,
    vstack,
    hstack,
    zstack,
    scroll,
    spacer,
    markdown,
    canvas,
    slider,
    menu_item,
    menu_divider,
    menu,
    menu_list,
    popover,
    window,
    count,
};

// The word of a kind ("Root", "VStack", ...); "Icon" for every icon.
std::string_view view_kind_word(ViewKind kind);

// Whether the payload is the one the kind carries (nothing for the kinds
// without one; a StackPayload for a VStack, an HStack or a Scroll).
bool payload_fits(ViewKind kind, const ViewPayload& payload);

// ---- The node ----

// A rounded rectangle filled over the node's bounds.
struct ViewFill {
    Rgba32 colour = 0;
    double radius = 0.0;
};

// A rounded rectangle stroked along the node's bounds.
struct ViewBorder {
    double width = 0.0;
    Rgba32 colour = 0;
    double radius = 0.0;
};

// Leading is the left side, trailing the right.
struct ViewPadding {
    double top = 0.0, leading = 0.0, bottom = 0.0, trailing = 0.0;
};

// The fields up to `children` are declared: by the builder, the modifiers and
// the menu-list step. Those after are computed by layout, except the id, which is
// set when the node is made. A new node has every optional field absent, every
// slot empty, no padding, no children, the top text style and all geometry 0.
struct ViewNode {
    std::optional<double> width;       // fixed outer width
    std::optional<double> height;      // fixed outer height
    std::optional<double> min_width;   // never below 0
    std::optional<double> min_height;  // never below 0
    std::optional<double> max_width;   // never below 0; may be +infinity
    std::optional<double> max_height;  // never below 0; may be +infinity
    std::optional<double> font_size;   // overrides the inherited size
    std::optional<ViewFill> background;
    std::optional<ViewBorder> border;
    HandlerSlot<void()> on_tap;
    HandlerSlot<void()> on_appear;
    std::optional<ViewFill> hover_background;  // only while hovered
    HandlerSlot<void(const PointerEvent&)> on_pointer;
    HandlerSlot<void(const Str&)> on_key;              // a key name or typed text
    HandlerSlot<void(double, double)> on_size_change;  // width, height
    HandlerSlot<void(double, double)> on_scroll;       // a Scroll's offset, visible height
    HandlerSlot<void(const Str&)> on_open_file;        // a file's path
    HandlerSlot<void()> on_close_request;
    std::optional<TaggedValue> tag;
    std::optional<Str> tooltip;        // never empty (set_tooltip)
    std::optional<float> font_weight;  // overrides the inherited weight
    ViewPadding padding;
    std::unique_ptr<ViewNode> context_menu;  // a MenuList
    std::unique_ptr<ViewNode> menu_bar;      // a MenuList
    std::optional<Alignment> alignment;
    std::optional<uint8_t> cursor;     // a cursor kind
    std::optional<Rgba32> foreground;  // overrides the inherited colour
    ViewKind kind = ViewKind::view;
    ViewPayload payload;  // the kind's
    std::vector<ViewNode> children;
    // Places among the children left empty while the tree was built
    // (skip_child_places): a child's id counts them with the children before it.
    uint64_t skipped_places = 0;
    // Computed by layout:
    std::vector<Rect> segments;    // a Picker's option rectangles
    TextStyle style;               // the effective style
    Rect bounds;                   // the outer rectangle
    Size measured_size;            // the outer size measured
    Size content_size;             // the content without padding
    Rect content_rect;             // inside the padding
    Box<TextLayout> layout;        // a Text's text, a Button's or Toggle's label, a field's text
    Box<TextLayout> label_layout;  // a TextField's label
    double scroll_content_height = 0.0;  // a Scroll's children with their gaps
    Box<MarkdownLayout> markdown_layout;
    bool text_empty = false;  // a TextField shows its label
    ViewId id = 0;
};

static_assert(std::is_nothrow_move_constructible_v<ViewNode>,
              "children are moved, never copied, when their list grows");

// The word a node is shown by: its kind's word, except "Svg" for an icon
// without an icon name.
std::string_view view_kind_name(const ViewNode& node);

// Replaces the tooltip; an empty text leaves the node without one.
void set_tooltip(ViewNode& node, const Str& text);

}  // namespace quorin
