// quorin-runtime/ui/markdown/markdown_draw.h: markdown laid out for a width, as
// the Markdown view measures, paints and hit-tests it: the blocks of
// parse_markdown stacked top to bottom into drawing steps, link areas, a dump
// text and a height (the MarkdownLayout record of ui/view/markdown_layout.h).
// Text goes through markdown_text_layout and text_layout, pictures through
// load_image, code through highlight_code.
//
// Measuring calls this in every layout pass, so the result is kept in a small
// per-thread cache: an unchanged view costs a hash and a scan of at most eight
// entries. Painting the steps is the painter's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/rgba32.h"
#include "quorin-runtime/ui/view/markdown_layout.h"
#include "quorin-runtime/ui/view/text_style.h"

namespace quorin {

// The layout of `text` for `width` in the style's size S, weight W and colour C,
// with pictures named relative to `base_folder` (a destination beginning "/", or
// any destination when the folder is empty, is used as it stands). Colours come
// from the calling thread's theme. Never fails: an empty or blank text gives no
// ops, no links, an empty dump text and height 0; a picture that can't be loaded
// shows its alternative text (or its destination) instead.
//
// Cached by the text and folder's SipHash, the width and S (bit for bit), C and
// the theme; W is not in the key, so a change of weight alone reuses the layout.
Box<MarkdownLayout> draw_markdown(TextFormatCache& context, std::string_view text,
                                  std::string_view base_folder, double width,
                                  const TextStyle& style);

// ---- The cache, open for tests ----

constexpr size_t markdown_cache_capacity = 8;

struct MarkdownCacheKey {
    uint64_t hash = 0;  // SipHash-1-3 of text, 0xFF, base folder, 0xFF
    uint64_t width_bits = 0, size_bits = 0;
    Rgba32 colour = 0;
    bool dark = false;
    bool operator==(const MarkdownCacheKey&) const = default;
};

struct MarkdownCacheEntry {
    MarkdownCacheKey key;
    Box<MarkdownLayout> layout;
};

// Oldest first. A hit leaves the order alone; a miss drops the oldest entry when
// the cache is full and appends.
struct MarkdownLayoutCache {
    std::vector<MarkdownCacheEntry> entries;
};

// The calling thread's cache, empty until first used.
MarkdownLayoutCache& markdown_layout_cache();

}  // namespace quorin
