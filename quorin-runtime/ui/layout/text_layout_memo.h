// quorin-runtime/ui/layout/text_layout_memo.h: the text layouts of one frame
// kept for the next. Every layout pass lays every text out again, and shaping
// is nearly all of its cost; a frame that lays out the same texts as the one
// before takes their layouts from here instead. A layout depends only on what
// the key holds (and the thread's shaper and fonts, which do not change while a
// memo is in use), and layouts are never changed once made, so a kept one is
// the one that would be made. Layouts are in logical pixels, so one serves the
// window at any scale.
//
// Entries live for two generations: a lookup finds this generation's entries
// and moves the previous one's forward; age_text_layouts starts a new
// generation and drops what the last two did not use.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/rgba32.h"
#include "quorin-runtime/ui/text_layout.h"

namespace quorin {

// One view text's layout request, numbers compared bit for bit.
struct TextLayoutKey {
    std::string text;
    uint64_t size_bits = 0;
    uint32_t weight_bits = 0;
    Rgba32 colour = 0;
    bool wrap = false;
    uint64_t width_bits = 0;  // 0 without wrapping
    bool operator==(const TextLayoutKey&) const = default;
};

struct TextLayoutKeyHash {
    size_t operator()(const TextLayoutKey& k) const;
};

struct TextLayoutMemo {
    std::unordered_map<TextLayoutKey, Box<TextLayout>, TextLayoutKeyHash> current, previous;
};

// The kept layout of the key, moved into the current generation; an empty box
// when there is none.
Box<TextLayout> find_text_layout(TextLayoutMemo& memo, const TextLayoutKey& key);

// Starts a new generation: the current entries become the previous ones, and
// the previous ones go.
void age_text_layouts(TextLayoutMemo& memo);

}  // namespace quorin
