// quorin-runtime/ui/view/view_builder.cpp: the per-thread view builder, node
// identity and the build.
#include "quorin-runtime/ui/view/view_builder.h"

#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

#include "quorin-runtime/lib/fatal.h"
#include "quorin-runtime/ui/siphash.h"
#include "quorin-runtime/ui/view/view_state.h"

namespace quorin {
namespace {

thread_local std::optional<ViewBuilder> builder_slot;
thread_local uint64_t build_number = 0;

// One salt per kind, in ViewKind's order; 0 for the kinds that neither
// add_leaf_view nor open_child_view makes.
constexpr uint8_t view_kind_salts[] = {
    /* root         */ 0,
    /* view         */ 2,
    /* text         */ 3,
    /* button       */ 4,
    /* text_field   */ 5,
    /* toggle       */ 6,
    /* divider      */ 9,
    /* icon         */ 17,
    /* picker       */ 10,
    /* vstack       */ 11,
    /* hstack       */ 12,
    /* zstack       */ 13,
    /* scroll       */ 14,
    /* spacer       */ 15,
    /* markdown     */ 18,
    /* canvas       */ 19,
    /* slider       */ 20,
    /* menu_item    */ 26,
    /* menu_divider */ 27,
    /* menu         */ 28,
    /* menu_list    */ 0,
    /* popover      */ 0,
    /* window       */ 0,
};
static_assert(std::size(view_kind_salts) == size_t(ViewKind::count));

ViewNode make_view_node(ViewKind kind, ViewPayload payload, ViewId id,
                        const std::source_location& where)
{
    if (!payload_fits(kind, payload))
        raise_error("a view's payload does not fit its kind", where);
    ViewNode node;
    node.kind = kind;
    node.payload = std::move(payload);
    node.id = id;
    return node;
}

ViewBuilder new_view_builder()
{
    ViewBuilder b;
    b.open_stack.push_back(
        make_view_node(ViewKind::root, {}, root_view_id, std::source_location::current()));
    b.layer_lists.emplace_back();
    return b;
}

ViewNode& innermost_open(ViewBuilder& b, const std::source_location& where)
{
    if (b.open_stack.empty())
        raise_error("no open view", where);
    return b.open_stack.back();
}

// Pops the top of the open stack for a closing step; a step that pops the root
// leaves no container to receive what it closes.
ViewNode pop_open(ViewBuilder& b, const std::source_location& where)
{
    if (b.open_stack.empty())
        raise_error("unbalanced end", where);
    ViewNode node = std::move(b.open_stack.back());
    b.open_stack.pop_back();
    if (b.open_stack.empty())
        raise_error("no open view", where);
    return node;
}

}  // namespace

ViewBuilder* active_view_builder()
{
    return builder_slot ? &*builder_slot : nullptr;
}

uint64_t view_build_number()
{
    return build_number;
}

ViewTree build_view_tree(const Closure<void()>& view, std::vector<FocusPath> focus)
{
    ++build_number;
    builder_slot = new_view_builder();
    builder_slot->focus = std::move(focus);
    if (view)
        view();
    // A build started inside the view closure has taken the builder already.
    ViewBuilder b = builder_slot ? std::move(*builder_slot) : new_view_builder();
    builder_slot.reset();

    while (b.open_stack.size() > 1) {
        ViewNode node = std::move(b.open_stack.back());
        b.open_stack.pop_back();
        b.open_stack.back().children.push_back(std::move(node));
    }
    std::vector<ViewNode> popovers = std::move(b.layer_lists.front());
    b.layer_lists.clear();
    sweep_view_states(build_number);

    ViewTree tree{std::move(b.open_stack.front()), std::move(b.windows)};
    for (ViewNode& p : popovers)
        tree.root.children.push_back(std::move(p));
    return tree;
}

uint64_t view_kind_salt(ViewKind kind)
{
    const auto i = size_t(kind);
    return i < std::size(view_kind_salts) ? view_kind_salts[i] : 0;
}

ViewId child_view_id(ViewBuilder& b, uint64_t salt, std::source_location where)
{
    const ViewNode& parent = innermost_open(b, where);
    SipHasher h;
    siphash_write_u64(h, parent.id);
    siphash_write_u64(h, parent.children.size() + parent.skipped_places);
    siphash_write_u64(h, salt);
    return siphash_finish(h);
}

ViewId add_leaf_view(ViewBuilder& b, ViewKind kind, ViewPayload payload, std::source_location where)
{
    const ViewId id = child_view_id(b, view_kind_salt(kind), where);
    b.open_stack.back().children.push_back(make_view_node(kind, std::move(payload), id, where));
    return id;
}

ViewId open_child_view(ViewBuilder& b, ViewKind kind, ViewPayload payload, uint64_t extra_salt,
                       std::source_location where)
{
    const ViewId id = child_view_id(b, view_kind_salt(kind) ^ extra_salt, where);
    b.open_stack.push_back(make_view_node(kind, std::move(payload), id, where));
    return id;
}

void open_detached_view(ViewBuilder& b, ViewKind kind, ViewPayload payload, ViewId id,
                        std::source_location where)
{
    b.open_stack.push_back(make_view_node(kind, std::move(payload), id, where));
}

void end_view(ViewBuilder& b, std::source_location where)
{
    ViewNode node = pop_open(b, where);
    b.open_stack.back().children.push_back(std::move(node));
}

void skip_child_places(ViewBuilder& b, uint64_t count, std::source_location where)
{
    innermost_open(b, where).skipped_places += count;
}

std::optional<int64_t> focused_child_tag(const ViewBuilder& b)
{
    if (b.open_stack.empty())
        return std::nullopt;
    const ViewId open = b.open_stack.back().id;
    for (const FocusPath& path : b.focus) {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            if (path[i].id == open)
                return path[i + 1].tag;
        }
    }
    return std::nullopt;
}

ViewNode* last_child_view(ViewBuilder& b)
{
    if (b.open_stack.empty() || b.open_stack.back().children.empty())
        return nullptr;
    return &b.open_stack.back().children.back();
}

ViewId open_menu_list_view(ViewBuilder& b, int32_t menu_bar_flag, std::source_location where)
{
    const ViewNode& parent = innermost_open(b, where);
    const ViewId owner = parent.children.empty() ? 0 : parent.children.back().id;
    unsigned char flag[4];
    const auto bits = uint32_t(menu_bar_flag);
    for (int i = 0; i < 4; ++i)
        flag[i] = static_cast<unsigned char>(bits >> (8 * i));
    SipHasher h;
    siphash_write_u64(h, owner);
    siphash_write_text(h, "menu");
    siphash_write(h, std::string_view(reinterpret_cast<const char*>(flag), sizeof flag));
    const ViewId id = siphash_finish(h);
    open_detached_view(b, ViewKind::menu_list, {}, id, where);
    return id;
}

void end_menu_list_view(ViewBuilder& b, int32_t menu_bar_flag, std::source_location where)
{
    ViewNode list = pop_open(b, where);
    ViewNode* owner = last_child_view(b);
    if (owner == nullptr)
        return;  // nothing declared to hang it on: the list is dropped
    auto& field = menu_bar_flag != 0 ? owner->menu_bar : owner->context_menu;
    field = std::make_unique<ViewNode>(std::move(list));
}

ViewId open_popover_view(ViewBuilder& b, PopoverPayload payload, std::source_location where)
{
    const ViewNode& parent = innermost_open(b, where);
    payload.anchor = parent.children.empty() ? 0 : parent.children.back().id;
    SipHasher h;
    siphash_write_u64(h, payload.anchor);
    siphash_write_text(h, "popover");
    const ViewId id = siphash_finish(h);
    b.popover_positions.push_back(b.layer_lists.back().size());
    open_detached_view(b, ViewKind::popover, std::move(payload), id, where);
    return id;
}

void end_popover_view(ViewBuilder& b, std::source_location where)
{
    ViewNode popover = pop_open(b, where);
    size_t position = 0;
    if (!b.popover_positions.empty()) {
        position = b.popover_positions.back();
        b.popover_positions.pop_back();
    }
    std::vector<ViewNode>& layer = b.layer_lists.back();
    // An inner popover closed first sits at the same position: the outer one
    // goes in front of it.
    const auto at = position <= layer.size() ? layer.begin() + ptrdiff_t(position) : layer.end();
    layer.insert(at, std::move(popover));
}

ViewId window_view_id(uint64_t counter)
{
    SipHasher h;
    siphash_write_text(h, "window");
    siphash_write_u64(h, counter);
    return siphash_finish(h);
}

ViewId open_window_view(ViewBuilder& b, WindowPayload payload, std::source_location where)
{
    const ViewId id = window_view_id(b.window_counter);
    open_detached_view(b, ViewKind::window, std::move(payload), id, where);
    b.layer_lists.emplace_back();
    return id;
}

void end_window_view(ViewBuilder& b, std::source_location where)
{
    ViewNode window = pop_open(b, where);
    // The first list is the main window's; an end_window without an open Window
    // leaves it where it is.
    if (b.layer_lists.size() > 1) {
        std::vector<ViewNode> popovers = std::move(b.layer_lists.back());
        b.layer_lists.pop_back();
        for (ViewNode& p : popovers)
            window.children.push_back(std::move(p));
    }
    b.windows.push_back(std::move(window));
}

std::span<ViewNode> visible_children(ViewNode& node)
{
    return node.children;
}

std::span<const ViewNode> visible_children(const ViewNode& node)
{
    return node.children;
}

}  // namespace quorin
