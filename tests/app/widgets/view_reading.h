// What the tests of the panels' trees share to read a tree declared through the
// builtins: a theme entry's colour as the nodes hold it, the nodes of a kind,
// the text of a Text node, and a Text or a number field found by its words.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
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

inline quorin::Rgba32 theme(quorin::ThemeEntry entry)
{
    return theme(int64_t(entry));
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

// The first Text showing `text`, or null.
inline const quorin::ViewNode* find_text(const quorin::ViewNode& root, std::string_view text)
{
    for (const quorin::ViewNode* node : nodes_of(root, quorin::ViewKind::text)) {
        if (text_of(*node).view() == text)
            return node;
    }
    return nullptr;
}

// The TextField that follows the Text `label` in its row (a number_field's), or
// null.
inline const quorin::ViewNode* field_after(const quorin::ViewNode& root, std::string_view label)
{
    for (const quorin::ViewNode* row : nodes_of(root, quorin::ViewKind::hstack)) {
        if (row->children.size() >= 2 && row->children[0].kind == quorin::ViewKind::text &&
            text_of(row->children[0]).view() == label &&
            row->children[1].kind == quorin::ViewKind::text_field)
            return &row->children[1];
    }
    return nullptr;
}

}  // namespace app::view_reading
