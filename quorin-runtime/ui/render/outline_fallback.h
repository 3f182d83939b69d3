// quorin-runtime/ui/render/outline_fallback.h: glyphs that a PDF can draw for a
// run that the screen draws from a colour font. A desktop's fonts usually send
// emoji to a colour font (bitmaps, as in Noto Color Emoji, or colour layers over
// empty base glyphs); embedded in a PDF, such a face draws nothing. For the PDF
// export, such a run is set again in a face with outlines that has its
// characters, found through fontconfig as Pango finds its fallbacks, each
// cluster placed where the screen places it.
#pragma once
#include <string_view>
#include <vector>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/glyph_run.h"
#include "quorin-runtime/ui/render/layout_runs.h"
#include "quorin-runtime/ui/text_layout.h"

namespace quorin {

// Whether the character only joins or selects, drawing nothing of its own:
// ZWNJ and ZWJ, variation selectors and the tag characters of flag sequences.
// No face needs to have it.
bool is_joiner_or_selector(char32_t c);

// Whether every glyph of the run that shows anything has an outline in the
// face (a blank glyph, such as a space's, counts as drawn).
bool run_has_outlines(const PlacedGlyphRun& run, const FontSource& font);

// Appends the run's glyphs set in the first face with outlines (not `font`
// itself) that has every character of the run, at em size `size`: each
// cluster starts where the run's own glyphs for it start. False, and nothing
// appended, when no such face is found or its file can't be read; new faces
// join the font set.
bool record_run_in_outline_face(const PlacedGlyphRun& run, std::string_view text,
                                const TextLayout& layout, const FontSource& font, float size,
                                FontSet& fonts, std::vector<GlyphRun>& out);

}  // namespace quorin
