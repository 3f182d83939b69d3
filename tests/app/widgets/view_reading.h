// What the tests of the panels' trees share to read a tree declared through the
// builtins: a theme entry's colour as the nodes hold it, the nodes of a kind and
// the text of a Text node.
#pragma once
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/theme.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace app::view_reading {

inline quorin::Rgba32 theme(int64_t index)
{
    return quorin::resolve_colour(quorin::ThemeColour{index, std::nullopt});
}

inline void collect(const quorin::ViewNode& node, quorin::ViewKind kind,
                    std::vector<const quorin::ViewNode*>& out)
{
    if (node.kind == kind)
        out.push_back(&node);
    for (const quorin::ViewNode& child : node.children)
        collect(child, kind, out);
}

// The nodes of a kind, depth first, in declaration order.
inline std::vector<const quorin::ViewNode*> nodes_of(const quorin::ViewNode& root,
                                                     quorin::ViewKind kind)
{
    std::vector<const quorin::ViewNode*> out;
    collect(root, kind, out);
    return out;
}

// The text of a Text node.
inline quorin::Str text_of(const quorin::ViewNode& node)
{
    return std::get<quorin::TextPayload>(node.payload).text;
}

}  // namespace app::view_reading
