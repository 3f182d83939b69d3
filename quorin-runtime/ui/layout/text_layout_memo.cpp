// quorin-runtime/ui/layout/text_layout_memo.cpp: the frame-to-frame memo of
// view text layouts.
#include "quorin-runtime/ui/layout/text_layout_memo.h"

#include <functional>
#include <utility>

namespace quorin {

size_t TextLayoutKeyHash::operator()(const TextLayoutKey& k) const
{
    size_t h = std::hash<std::string_view>{}(k.text);
    for (const uint64_t v :
         {k.size_bits, uint64_t(k.weight_bits), uint64_t(k.colour), uint64_t(k.wrap), k.width_bits})
        h = (h ^ std::hash<uint64_t>{}(v)) * 0x100000001b3ull;
    return h;
}

Box<TextLayout> find_text_layout(TextLayoutMemo& memo, const TextLayoutKey& key)
{
    if (const auto it = memo.current.find(key); it != memo.current.end())
        return it->second;
    const auto it = memo.previous.find(key);
    if (it == memo.previous.end())
        return {};
    Box<TextLayout> layout = it->second;
    memo.current.emplace(std::move(memo.previous.extract(it).key()), layout);
    return layout;
}

void age_text_layouts(TextLayoutMemo& memo)
{
    memo.previous = std::move(memo.current);
    memo.current.clear();
}

}  // namespace quorin
