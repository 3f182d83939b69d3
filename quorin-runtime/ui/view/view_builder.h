// quorin-runtime/ui/view/view_builder.h: the machinery behind the view builtins.
// While build_view_tree runs the application's view closure, the calling thread
// has one ViewBuilder: a stack of the containers still open, with the Root at
// the bottom. A leaf is appended to the innermost open container; a container is
// pushed and, when closed, appended to the container below it; menus, popovers
// and windows are pushed detached and placed by their own closing steps.
//
// A node's ViewId is SipHash-1-3 (keys 0) over the open container's id, the
// number of children it has when the node is made, and a salt of the node's
// kind, each as 8 little-endian bytes. Detached nodes hash what they hang on
// (see the opening steps below). The id is fixed when the node is made, so a
// container's id depends on its index at the moment it is opened.
//
// Misuse by a view closure that doesn't balance its opening and closing
// builtins ends the program with "no open view" or "unbalanced end" at the
// caller's location. The builtins check that a build is running
// (active_view_builder) before they call a step.
#pragma once
#include <cstdint>
#include <optional>
#include <source_location>
#include <span>
#include <vector>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// A window's focused view (its text field being edited, else the control the
// arrow keys move) and the views above it, root first, in the tree the build
// replaces: each one's id, and its tag when that is an int64_t.
struct FocusStep {
    ViewId id = 0;
    std::optional<int64_t> tag;
};
using FocusPath = std::vector<FocusStep>;

struct ViewBuilder {
    // The bottom entry is the tree's Root, the top the innermost open container.
    std::vector<ViewNode> open_stack;
    // The first list holds the main window's closed popovers; each open Window
    // pushes one more for its own.
    std::vector<std::vector<ViewNode>> layer_lists;
    // For each open Popover, the length of the top layer list when it opened.
    std::vector<size_t> popover_positions;
    std::vector<ViewNode> windows;  // closed Window nodes, in the order of closing
    uint64_t window_counter = 0;    // Window calls so far in this build, open or not
    std::vector<FocusPath> focus;   // as the caller of the build gave them
};

// The calling thread's builder while a build runs; null otherwise.
ViewBuilder* active_view_builder();

// The number of builds begun on the calling thread; 0 before the first.
uint64_t view_build_number();

struct ViewTree {
    ViewNode root;                  // the main window's tree, its popovers last
    std::vector<ViewNode> windows;  // the open secondary windows, each with its tree
};

// Runs one build: a new builder holding a Root with id 1, the view closure, then
// whatever the closure left open is closed into its parent, the per-view states
// that no View asked for in this build are released, and the main window's
// popovers are appended to the root's children, outer before inner. `focus`
// tells the closure where the focus is (focused_child_tag).
ViewTree build_view_tree(const Closure<void()>& view, std::vector<FocusPath> focus = {});

// The salt a kind's nodes are hashed with: a fixed byte per kind that
// add_leaf_view or open_child_view makes (an Svg is an icon); 0 for the others.
uint64_t view_kind_salt(ViewKind kind);

// The id of the next child of the innermost open container, with this salt: it
// counts the children made so far and the places left empty.
ViewId child_view_id(ViewBuilder& b, uint64_t salt,
                     std::source_location where = std::source_location::current());

// Appends a new node of the kind, holding the payload, to the innermost open
// container's children, and answers its id. A payload that doesn't fit the kind
// is a programming error and ends the program.
ViewId add_leaf_view(ViewBuilder& b, ViewKind kind, ViewPayload payload,
                     std::source_location where = std::source_location::current());

// Pushes a new container, hashed with the kind's salt XOR the extra salt; end_view
// later appends it to the container below.
ViewId open_child_view(ViewBuilder& b, ViewKind kind, ViewPayload payload, uint64_t extra_salt,
                       std::source_location where = std::source_location::current());

// Pushes a new node with the given id that takes no place among any children.
void open_detached_view(ViewBuilder& b, ViewKind kind, ViewPayload payload, ViewId id,
                        std::source_location where = std::source_location::current());

// Pops the innermost open container and appends it to the children of the one
// below.
void end_view(ViewBuilder& b, std::source_location where = std::source_location::current());

// Leaves `count` places of the innermost open container empty, so that the
// children declared after them have the ids they would have after `count`
// more: a list that declares only the rows it shows keeps every row's id.
void skip_child_places(ViewBuilder& b, uint64_t count,
                       std::source_location where = std::source_location::current());

// The int64_t tag of the innermost open container's child on a focus path of
// the build (the child that holds the focus), as the replaced tree had it;
// nothing when no path passes through the container, or that child has no such
// tag.
std::optional<int64_t> focused_child_tag(const ViewBuilder& b);

// The last child of the innermost open container (the view declared last at the
// current level), which modifiers act on; null when there is none.
ViewNode* last_child_view(ViewBuilder& b);

// Opens the menu list of the last child of the innermost open container: its
// menu bar when the flag is not 0, else its context menu. The id hashes that
// child's id (0 without one), "menu" and the flag as 4 little-endian bytes.
ViewId open_menu_list_view(ViewBuilder& b, int32_t menu_bar_flag,
                           std::source_location where = std::source_location::current());

// Pops the menu list and stores it on the last child of the container now on top,
// replacing an earlier one; without such a child it is dropped.
void end_menu_list_view(ViewBuilder& b, int32_t menu_bar_flag,
                        std::source_location where = std::source_location::current());

// Opens a popover anchored to the last child of the innermost open container (the
// caller has checked there is one) and records where its layer goes. The id
// hashes the anchor's id and "popover".
ViewId open_popover_view(ViewBuilder& b, PopoverPayload payload,
                         std::source_location where = std::source_location::current());

// Pops the popover into the top layer list at the position recorded when it
// opened (at the end when the list is shorter now), so that a popover declared
// inside another one's content lands after it.
void end_popover_view(ViewBuilder& b, std::source_location where = std::source_location::current());

// The id of the window declared by the counter-th Window call of a build:
// "window", then the counter.
ViewId window_view_id(uint64_t counter);

// Opens a Window with the id of the current window_counter (the caller has
// counted its call) and a layer list of its own.
ViewId open_window_view(ViewBuilder& b, WindowPayload payload,
                        std::source_location where = std::source_location::current());

// Pops the window, appends its popovers after its declared children, and adds it
// to the builder's windows.
void end_window_view(ViewBuilder& b, std::source_location where = std::source_location::current());

// A node's children as painting, hit testing, input and the dumps walk them: all
// of them, in declaration order.
std::span<ViewNode> visible_children(ViewNode& node);
std::span<const ViewNode> visible_children(const ViewNode& node);

}  // namespace quorin
