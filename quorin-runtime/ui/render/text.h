// quorin-runtime/ui/render/text.h: turning text into a TextLayout, the one way
// into text for measuring, painting, caret queries and dumps. Production lays
// text out with Pango (ui/render/pango_text.h); a test can put a fake shaper on
// its thread instead (ui/render/fake_shaper.h), whose advances and line heights
// are exactly what the test says.
//
// What every layout guarantees, whichever shaper made it:
// - at least one line; each line has at least one caret stop, ascending by byte
//   index; a line break is no cluster of its own, but gets a stop at the x where
//   its line's text ends, and never counts in a width;
// - TextLine::width counts trailing white space (a space at a wrap point too);
//   TextLayout::width leaves each line's trailing white space out;
// - with centre or trailing alignment each line is moved right by
//   (TextLayout::width - the line's width without trailing white space) times
//   0.5 or 1: lines align within the text's own width, so a single line never
//   moves, and the caller places the block.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/rgba32.h"
#include "quorin-runtime/ui/text_layout.h"

typedef struct _PangoFontDescription PangoFontDescription;

namespace quorin {

// What the caller gives for the whole text.
struct TextStyleSpec {
    double size = 14.0;    // pixels
    float weight = 400.f;  // CSS weight: 400, 500, 600 or 700 in this system
    int family = 0;        // 0 the proportional family, 1 the monospace one
    int style = 0;         // 0 normal, 1 italic
};

// A styled byte range of the text. Style 2 changes no font: the run only
// carries a colour.
struct TextRun {
    double size = 14.0;
    float weight = 400.f;
    int family = 0;
    int style = 0;  // 0 normal, 1 italic, 2 no font change
    uint64_t start = 0, end = 0;
    std::optional<Rgba32> colour{};
};

// How the lines are spaced: default (the font's own line height), an absolute
// height, or a multiple of the text's size.
constexpr int line_spacing_default = 0;
constexpr int line_spacing_absolute = 1;
constexpr int line_spacing_proportional = 2;

constexpr int text_align_leading = 0;
constexpr int text_align_centre = 1;
constexpr int text_align_trailing = 2;

// How a text is laid out beyond its base style. The defaults lay out opaque
// black text with no runs, the font's own line spacing, no wrapping and leading
// alignment.
struct TextLayoutOptions {
    Rgba32 colour = 0xFF000000;  // the text's own colour, where no run gives one
    std::span<const TextRun> runs{};
    int line_spacing_mode = line_spacing_default;
    double line_spacing = 0;  // pixels (absolute) or a multiple of the size (proportional)
    bool wrap = false;
    double max_width = 0;  // pixels; lines wrap within it, and only with `wrap`
    int alignment = text_align_leading;
};

// A format is kept per (size, weight, family, style), compared bit for bit.
struct TextFormatKey {
    uint64_t size_bits = 0;
    uint32_t weight_bits = 0;
    int32_t family = 0;
    int32_t style = 0;
    friend bool operator==(const TextFormatKey&, const TextFormatKey&) = default;
};
TextFormatKey text_format_key(const TextStyleSpec& style);

struct TextFormatKeyHash {
    size_t operator()(const TextFormatKey& k) const;
};

struct FontDescriptionFree {
    void operator()(PangoFontDescription* d) const;
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;

// The formats one owner keeps (the host keeps one for all its windows, the
// canvas one of its own). Entries are made on first use and stay until the
// cache is cleared or goes. An entry may be empty: the fake shaper records the
// keys it was asked for without making Pango formats.
struct TextFormatCache {
    std::unordered_map<TextFormatKey, FontDescriptionPtr, TextFormatKeyHash> formats;
};

// Lays out UTF-8 text. Byte ranges of runs are rounded up to character
// boundaries and clipped to the text; an empty range is skipped. Line spacing
// modes other than 1 and 2, and a height that is not above 0, give the default
// spacing. With `wrap`, lines break at word boundaries (inside a word only when
// it doesn't fit) within max_width + 0.5; without it only line breaks end lines.
//
// Never fails. A size that is not a positive, finite number of pixels, a text of
// 2^31 bytes or more, or a Pango that lays out no line gives the empty-line
// layout: one line with a single stop (0, 0), size x 1.2 high, width 0, no
// colour ranges and no back-end layout.
Box<TextLayout> text_layout(TextFormatCache& cache, std::string_view text,
                            const TextStyleSpec& style, const TextLayoutOptions& options = {});

// The empty-line layout described above.
TextLayout empty_line_layout(uint64_t text_length, double size, Rgba32 colour);

// A caret stop placed along the text rather than along its line: x is the sum
// of the advances of the line's clusters that come before it in the text. On a
// line that runs left to right that is the stop's own x from the line's left
// end; in a run that goes right to left the stops' own x fall as the index
// grows, and these rise all the same. So the width of a piece of a line, in
// whatever direction its text runs, is the difference of its ends' x (but for
// the shaping across its ends): what cutting a text into pieces that fit
// measures.
struct TextOrderStop {
    uint64_t index = 0;
    double x = 0.0;
    size_t line = 0;
};

// The stops of every line, line by line, each line's ascending by index and
// from x 0, with the stop of its line break; a line without clusters has one
// stop at its start. The fake shaper sets every line left to right: its
// stops' own x from the line's left end.
void text_order_stops(const TextLayout& layout, std::vector<TextOrderStop>& out);

// The text a layout was made from, for dumps and tests of drawings: the Pango
// layout's own text (in which each ill-formed byte and each NUL reads "?"), or
// the copy that the fake shaper keeps. Empty for an empty-line layout, which
// keeps no text. Valid while the layout lives.
std::string_view layout_text(const TextLayout& layout);

}  // namespace quorin
