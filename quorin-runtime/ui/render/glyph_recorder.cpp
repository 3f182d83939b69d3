// quorin-runtime/ui/render/glyph_recorder.cpp: glyphs, texts and colours of the
// renderer's runs, and the font files behind them.
#include "quorin-runtime/ui/render/glyph_recorder.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/ui/render/outline_fallback.h"
#include "quorin-runtime/ui/render/pango_text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>
#include <pango/pangofc-font.h>

namespace quorin {

namespace {

// Pango marks a character that no font has with the unknown flag (and draws a
// box for it); the face's own glyph for that is .notdef.
uint16_t glyph_id(PangoGlyph glyph)
{
    if ((glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 || glyph > 0xFFFF)
        return 0;
    return uint16_t(glyph);
}

float em_size(PangoFont* font)
{
    PangoFontDescription* d = pango_font_describe_with_absolute_size(font);
    const double size = double(pango_font_description_get_size(d)) / PANGO_SCALE;
    pango_font_description_free(d);
    return float(size);
}

// Whether the text is made only of characters that join or select without
// drawing.
bool is_invisible_joiner(std::string_view text)
{
    if (text.empty())
        return false;
    for (size_t i = 0; i < text.size();) {
        size_t bad = 0;
        const size_t length = utf8_sequence(text, i, bad);
        if (length == 0)
            return false;
        const char32_t c = utf8_decode(text, i, length);
        i += length;
        if (!is_joiner_or_selector(c))
            return false;
    }
    return true;
}

bool is_decimal(std::string_view s)
{
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The bytes of another face of the file at `path` already in the set. An entry
// only counts when what follows path + "#" in its key is the index alone: the
// key of a file named "a.ttf#2.ttf" also starts with "a.ttf#".
const Str* shared_file_bytes(const FontSet& fonts, std::string_view prefix)
{
    for (auto it = fonts.sources.lower_bound(prefix);
         it != fonts.sources.end() && it->first.starts_with(prefix); ++it)
        if (is_decimal(std::string_view(it->first).substr(prefix.size())))
            return &it->second->file_bytes;
    return nullptr;
}

}  // namespace

Box<FontSource> font_source(FontSet& fonts, std::string_view path, uint32_t face_index)
{
    std::string prefix(path);
    prefix += '#';
    std::string key = prefix + std::to_string(face_index);
    if (const auto found = fonts.sources.find(key); found != fonts.sources.end())
        return found->second;
    Str bytes;
    if (const Str* shared = shared_file_bytes(fonts, prefix)) {
        bytes = *shared;
    } else {
        std::optional<Str> read = read_bytes(Str(path));
        if (!read)
            return {};
        bytes = std::move(*read);
    }
    Box<FontSource> source(FontSource{key, std::move(bytes), face_index});
    fonts.sources.emplace(std::move(key), source);
    return source;
}

void record_run_glyphs(const PlacedGlyphRun& placed, std::string_view text,
                       const TextLayout& layout, const Box<FontSource>& font, float size,
                       std::vector<GlyphRun>& out)
{
    // The cluster iterator only reads the run.
    auto* run = const_cast<PangoGlyphItem*>(placed.run);
    const PangoGlyphString* glyphs = run->glyphs;
    const int n = glyphs->num_glyphs;

    // The byte range of the cluster that each glyph begins in the text's order;
    // (-1, -1) for the other glyphs of a cluster. A right-to-left cluster's
    // first glyph is its rightmost one, start_glyph in either direction.
    std::vector<std::pair<int, int>> cluster_of(size_t(std::max(n, 0)), {-1, -1});
    PangoGlyphItemIter it;
    for (gboolean ok = pango_glyph_item_iter_init_start(&it, run, text.data()); ok;
         ok = pango_glyph_item_iter_next_cluster(&it))
        if (it.start_glyph >= 0 && it.start_glyph < n)
            cluster_of[size_t(it.start_glyph)] = {it.start_index, it.end_index};

    // The pen moves in Pango units, so the positions are exact sums of the
    // advances, as the renderer places them.
    int64_t pen = 0;
    for (int i = 0; i < n; ++i) {
        const PangoGlyphInfo& g = glyphs->glyphs[i];
        if (g.glyph == PANGO_GLYPH_EMPTY) {
            // A joiner or selector that draws nothing (the ZWJ of an emoji
            // sequence no font draws as one, a variation selector) still
            // belongs to the text: it goes with the glyph before it.
            const auto [start, end] = cluster_of[size_t(i)];
            if (start >= 0 && !out.empty() && !out.back().text.empty()) {
                const std::string_view cluster = text.substr(size_t(start), size_t(end - start));
                if (is_invisible_joiner(cluster))
                    out.back().text += cluster;
            }
        } else {
            GlyphRun& r = out.emplace_back();
            const auto [start, end] = cluster_of[size_t(i)];
            if (start >= 0) {
                r.text.assign(text.substr(size_t(start), size_t(end - start)));
                r.colour = text_colour_at(layout, uint64_t(start));
            } else {
                r.colour = layout.colour;
            }
            r.font = font;
            r.size = size;
            r.x = float(placed.x + double(pen + g.geometry.x_offset) / PANGO_SCALE);
            r.y = float(placed.baseline + double(g.geometry.y_offset) / PANGO_SCALE);
            r.advance = float(double(g.geometry.width) / PANGO_SCALE);
            r.glyph_id = glyph_id(g.glyph);
        }
        pen += g.geometry.width;
    }
}

std::vector<GlyphRun> record_glyph_runs(FontSet& fonts, const TextLayout& layout)
{
    std::vector<GlyphRun> out;
    const PangoText* back = pango_text(layout);
    if (!back)
        return out;
    const std::string_view text = pango_layout_get_text(back->layout);
    for (const PlacedGlyphRun& run : layout_glyph_runs(layout)) {
        PangoFont* font = run.run->item->analysis.font;
        if (!font || !PANGO_IS_FC_FONT(font))
            continue;
        FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
        FcChar8* file = nullptr;
        if (!pattern || FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        int index = 0;
        if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
        const Box<FontSource> source =
            font_source(fonts, reinterpret_cast<const char*>(file), uint32_t(index) & 0xFFFF);
        if (!source)
            continue;
        // A run the screen draws from colour glyphs would draw nothing from
        // the embedded face: set it in a face with outlines where one has it.
        if (!run_has_outlines(run, *source) &&
            record_run_in_outline_face(run, text, layout, *source, em_size(font), fonts, out))
            continue;
        record_run_glyphs(run, text, layout, source, em_size(font), out);
    }
    return out;
}

}  // namespace quorin
