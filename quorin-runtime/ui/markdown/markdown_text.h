// quorin-runtime/ui/markdown/markdown_text.h: a markdown text block (or table
// cell) as laid-out text, its inline styles turned into styled ranges. The
// stacking of blocks is markdown_draw's; this is only the text of one.
#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/markdown/markdown.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/rgba32.h"
#include "quorin-runtime/ui/text_layout.h"

namespace quorin {

// Every line of markdown text is this many times its text's size high.
constexpr double markdown_line_spacing = 1.45;

// Lays the text out in the proportional family, upright, in `colour`, with one
// styled range per run: code runs at 0.92 x size in the monospace family and the
// inline-code colour (theme entry 38, inside a link too); other runs keep size
// and family and take the link colour (entry 7) only when they have a link;
// weight 700 for strong runs, else `weight`; italic when emphasised. Lines are
// markdown_line_spacing x size apart, leading-aligned, wrapped at `max_width`
// when one is given. Theme colours come from the calling thread's theme.
Box<TextLayout> markdown_text_layout(TextFormatCache& context, std::string_view text, double size,
                                     float weight, Rgba32 colour, std::span<const MarkdownRun> runs,
                                     std::optional<double> max_width);

}  // namespace quorin
