// quorin-runtime/ui/app/script/script_dumps.h: the texts by which a script
// inspects what the views show: the layout dump (one JSON object per view with
// its visible rectangle), the tree outline (one indented line per view with its
// kind, label, value and state) and menu entries as text. They walk a tree that
// a frame has laid out, on the UI thread, and change nothing in it; the only
// side effects are reading the controls' bindings and a Canvas view's recording,
// made as painting would make it.
//
// Numbers: the layout's carry one decimal ("0.0"), an outline's frame none
// ("12"), both rounded ties to even; a value that is not finite is written as 0.
// A Slider's value is the shortest decimal that reads back ("1", "0.25").
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "quorin-runtime/ui/app/window_state.h"
#include "quorin-runtime/ui/menu/menu_model.h"
#include "quorin-runtime/ui/rect.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// Appends one line per view of the subtree, the node before its children:
// {"depth":D,"kind":"K","x":X,"y":Y,"width":W,"height":H,"source":-1}, no
// spaces. The rectangle is the node's bounds cut to `clip`; a view outside it
// is still listed, moved to its edge with a width or height of 0. A Scroll's
// children are cut to the Scroll's visible rectangle, others to the node's clip.
void dump_layout(const ViewNode& node, size_t depth, Rect clip, std::vector<std::string>& lines);

// Appends one line per view of the subtree, the node before its children: 2
// spaces per depth, the view's label (its kind, and what it shows), " focused"
// on the window's focused field or pressed control, then either its frame
// " [x,y wxh]" (`frames`, the dump) or its context menu " contextMenu [...]"
// (the tree), and a line break. The window gives the focus, the field's
// composition and nothing else.
void dump_tree(const ViewNode& node, size_t depth, std::string& text, bool frames,
               const WindowState& window);

// The entries on one line, joined by ", ": an item's or a divider's line, or a
// submenu's line followed by its own entries inline in brackets.
std::string menu_entries_inline(std::span<const MenuEntry> entries);

// Appends a line per entry, 2 spaces per depth, a submenu's entries one level
// deeper below it.
void write_menu_entries(std::span<const MenuEntry> entries, size_t depth, std::string& text);

}  // namespace quorin
