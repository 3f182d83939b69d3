// quorin-runtime/ui/render/outline_fallback.cpp: outline checks through
// HarfBuzz's drawing callbacks, the face found with fontconfig's sorted
// fallback list, and the run shaped again with HarfBuzz.
#include "quorin-runtime/ui/render/outline_fallback.h"

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/ui/render/glyph_recorder.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <pango/pango.h>

namespace quorin {

namespace {

struct FaceFree {
    void operator()(hb_face_t* f) const { hb_face_destroy(f); }
};
struct FontFree {
    void operator()(hb_font_t* f) const { hb_font_destroy(f); }
};
using FacePtr = std::unique_ptr<hb_face_t, FaceFree>;
using HbFontPtr = std::unique_ptr<hb_font_t, FontFree>;

// The face of the file's bytes, at its own units per em; null when HarfBuzz
// can't read it. The bytes must outlive the font.
HbFontPtr font_of(const FontSource& source)
{
    const std::string_view bytes = source.file_bytes.view();
    if (bytes.size() > UINT_MAX)
        return nullptr;
    hb_blob_t* blob = hb_blob_create_or_fail(bytes.data(), unsigned(bytes.size()),
                                             HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    if (!blob)
        return nullptr;
    FacePtr face(hb_face_create(blob, source.face_index));
    hb_blob_destroy(blob);
    if (hb_face_get_glyph_count(face.get()) == 0)
        return nullptr;
    return HbFontPtr(hb_font_create(face.get()));
}

void count_segment(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float, float, void*)
{
    ++*static_cast<int*>(data);
}

bool has_outline(hb_font_t* font, hb_codepoint_t glyph)
{
    static hb_draw_funcs_t* funcs = [] {
        hb_draw_funcs_t* f = hb_draw_funcs_create();
        hb_draw_funcs_set_line_to_func(f, count_segment, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(
            f,
            [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float, float, float, float, void*) {
                ++*static_cast<int*>(data);
            },
            nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(
            f,
            [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float, float, float, float, float,
               float, void*) { ++*static_cast<int*>(data); },
            nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    int segments = 0;
    hb_font_get_glyph_shape(font, glyph, funcs, &segments);
    return segments > 0;
}

// The characters of the text that draw something: joiners and selectors,
// which no face needs to have, are left out.
std::vector<char32_t> drawn_characters(std::string_view text)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        size_t bad = 0;
        const size_t length = utf8_sequence(text, i, bad);
        if (length == 0) {
            i += bad > 0 ? bad : 1;
            continue;
        }
        const char32_t c = utf8_decode(text, i, length);
        i += length;
        if (!is_joiner_or_selector(c))
            out.push_back(c);
    }
    return out;
}

// The file and face index of each face fontconfig would fall back to for the
// characters, best first, with outlines and without colour.
std::vector<std::pair<std::string, int>> outline_faces_for(const std::vector<char32_t>& chars)
{
    std::vector<std::pair<std::string, int>> out;
    FcCharSet* wanted = FcCharSetCreate();
    for (const char32_t c : chars)
        FcCharSetAddChar(wanted, FcChar32(c));
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcPatternAddBool(pattern, FC_COLOR, FcFalse);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* f = set->fonts[i];
            FcBool outline = FcFalse, colour = FcFalse;
            FcCharSet* has = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetBool(f, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline)
                continue;
            if (FcPatternGetBool(f, FC_COLOR, 0, &colour) == FcResultMatch && colour)
                continue;
            if (FcPatternGetCharSet(f, FC_CHARSET, 0, &has) != FcResultMatch ||
                FcCharSetSubtractCount(wanted, has) != 0)
                continue;
            if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch || !file)
                continue;
            if (FcPatternGetInteger(f, FC_INDEX, 0, &index) != FcResultMatch)
                index = 0;
            out.emplace_back(reinterpret_cast<const char*>(file), index & 0xFFFF);
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    FcCharSetDestroy(wanted);
    return out;
}

// The em size at which the screen draws the run. A bitmap face reports the
// size of its strike (Noto Color Emoji's is 109 px) and is scaled down to the
// text's size, so the size is read back from a glyph's advance on screen
// against its advance in the face.
std::optional<float> screen_em_size(const PlacedGlyphRun& run, const FontSource& font)
{
    const HbFontPtr hb = font_of(font);
    if (!hb)
        return std::nullopt;
    const unsigned upem = hb_face_get_upem(hb_font_get_face(hb.get()));
    const PangoGlyphString* glyphs = run.run->glyphs;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const PangoGlyphInfo& g = glyphs->glyphs[i];
        if (g.glyph == PANGO_GLYPH_EMPTY || (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0)
            continue;
        const hb_position_t units = hb_font_get_glyph_h_advance(hb.get(), g.glyph);
        if (units > 0 && g.geometry.width > 0)
            return float(double(g.geometry.width) / PANGO_SCALE * upem / units);
    }
    return std::nullopt;
}

}  // namespace

bool is_joiner_or_selector(char32_t c)
{
    return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0xE0020 && c <= 0xE007F);
}

bool run_has_outlines(const PlacedGlyphRun& run, const FontSource& font)
{
    const HbFontPtr hb = font_of(font);
    if (!hb)
        return true;  // nothing better can be known of it
    const PangoGlyphString* glyphs = run.run->glyphs;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const PangoGlyphInfo& g = glyphs->glyphs[i];
        if (g.glyph == PANGO_GLYPH_EMPTY || (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 ||
            g.geometry.width == 0)
            continue;
        // A blank glyph (a space) has no outline and no extent either; a
        // colour glyph has an extent (its bitmap or its layers) but no
        // outline of its own.
        hb_glyph_extents_t extents{};
        const bool has_extent = hb_font_get_glyph_extents(hb.get(), g.glyph, &extents) &&
                                extents.width != 0 && extents.height != 0;
        if (has_extent && !has_outline(hb.get(), g.glyph))
            return false;
    }
    return true;
}

bool record_run_in_outline_face(const PlacedGlyphRun& run, std::string_view text,
                                const TextLayout& layout, const FontSource& font, float size,
                                FontSet& fonts, std::vector<GlyphRun>& out)
{
    const PangoItem* item = run.run->item;
    if (item->offset < 0 || item->length <= 0 || size_t(item->offset + item->length) > text.size())
        return false;
    const std::string_view run_text = text.substr(size_t(item->offset), size_t(item->length));
    const std::vector<char32_t> chars = drawn_characters(run_text);
    if (chars.empty())
        return false;
    size = screen_em_size(run, font).value_or(size);

    // Where the screen starts each cluster: the pen at its first glyph.
    std::map<int, double> cluster_x;  // byte index in the text -> x in the layout
    {
        const PangoGlyphString* glyphs = run.run->glyphs;
        int64_t pen = 0;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            const int at = glyphs->log_clusters[i] + item->offset;
            cluster_x.try_emplace(at, run.x + double(pen) / PANGO_SCALE);
            pen += glyphs->glyphs[i].geometry.width;
        }
    }

    for (const auto& [path, index] : outline_faces_for(chars)) {
        const Box<FontSource> face = font_source(fonts, path, uint32_t(index));
        if (!face || face->key == font.key)
            continue;
        const HbFontPtr hb = font_of(*face);
        if (!hb)
            continue;
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, text.data(), int(text.size()), unsigned(item->offset),
                           item->length);
        hb_buffer_set_direction(buffer, item->analysis.level % 2 == 1 ? HB_DIRECTION_RTL
                                                                      : HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer);
        // Joiners and selectors draw nothing: out of the glyphs, while their
        // text stays with their cluster's.
        hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
        hb_shape(hb.get(), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        bool drawn = true;
        for (unsigned i = 0; i < count && drawn; ++i)
            drawn = info[i].codepoint != 0 || pos[i].x_advance == 0;
        if (!drawn) {
            hb_buffer_destroy(buffer);
            continue;
        }
        const double scale = double(size) / hb_face_get_upem(hb_font_get_face(hb.get()));
        const size_t first = out.size();
        int64_t width = 0;
        for (int i = 0; i < run.run->glyphs->num_glyphs; ++i)
            width += run.run->glyphs->glyphs[i].geometry.width;
        const double run_end = run.x + double(width) / PANGO_SCALE;
        // Where the screen puts the cluster that starts at byte `at`, and how
        // much room it gives it: up to the next cluster to its right.
        const auto screen_room = [&](unsigned at, double fallback_x) {
            const auto found = cluster_x.find(int(at));
            const double x = found != cluster_x.end() ? found->second : fallback_x;
            double next = run_end;
            for (const auto& [byte, other] : cluster_x) {
                if (other > x && other < next)
                    next = other;
            }
            return std::pair{x, next - x};
        };
        double pen = run.x;
        for (unsigned i = 0; i < count;) {
            const unsigned cluster = info[i].cluster;
            unsigned j = i;
            double set_width = 0.0;
            while (j < count && info[j].cluster == cluster)
                set_width += pos[j++].x_advance * scale;
            unsigned end = unsigned(item->offset + item->length);
            if (j < count && info[j].cluster > cluster)
                end = info[j].cluster;
            // The cluster starts where the screen starts it, and is made
            // smaller where it would not fit the screen's room (a sequence
            // that the screen draws as one picture and this face as several).
            const auto [x, room] = screen_room(cluster, pen);
            const double k =
                set_width > room && set_width > 0.0 && room > 0.0 ? room / set_width : 1.0;
            pen = x;
            bool has_text = false;
            for (unsigned g = i; g < j; ++g) {
                // A joiner or selector the face lacks is kept by the shaper
                // as glyph 0 of no advance: it draws nothing.
                if (info[g].codepoint == 0 && pos[g].x_advance == 0)
                    continue;
                GlyphRun& r = out.emplace_back();
                if (!has_text) {
                    has_text = true;
                    r.text.assign(text.substr(cluster, end - cluster));
                    r.colour = text_colour_at(layout, cluster);
                } else {
                    r.colour = layout.colour;
                }
                r.font = face;
                r.size = float(size * k);
                r.x = float(pen + pos[g].x_offset * scale * k);
                r.y = float(run.baseline - pos[g].y_offset * scale * k);
                r.advance = float(pos[g].x_advance * scale * k);
                r.glyph_id = uint16_t(info[g].codepoint);
                pen += pos[g].x_advance * scale * k;
            }
            i = j;
        }
        hb_buffer_destroy(buffer);
        // Each glyph's advance reaches the next glyph, and the last the run's
        // end on screen, so that a reader copying the text sees no gap where
        // the screen's glyphs were wider.
        for (size_t i = first; i < out.size(); ++i) {
            const double next = i + 1 < out.size() ? double(out[i + 1].x) : run_end;
            if (next > out[i].x + out[i].advance)
                out[i].advance = float(next - out[i].x);
        }
        return true;
    }
    return false;
}

}  // namespace quorin
