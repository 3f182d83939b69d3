// quorin-runtime/ui/render/pango_text.cpp: text_layout through Pango.
#include "quorin-runtime/ui/render/pango_text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/ui/render/graphics_factories.h"
#include "quorin-runtime/ui/render/text_lines.h"

#include <pango/pangocairo.h>

namespace quorin {

namespace {

double from_pango(int v)
{
    return double(v) / PANGO_SCALE;
}

// Sizes reach here checked (is_valid_text_size), so the product fits an int.
int to_pango(double px)
{
    return int(std::lround(px * PANGO_SCALE));
}

// A CSS weight for Pango, whose scale runs from 100 to 1000. The fraction is
// cut off as an integer conversion would; NaN reads as the normal weight.
PangoWeight pango_weight(float weight)
{
    if (std::isnan(weight))
        return PANGO_WEIGHT_NORMAL;
    return PangoWeight(int(std::clamp(weight, 100.f, 1000.f)));
}

const std::string& family_name(const FontFamilies& families, int family)
{
    return family == 1 ? families.monospace : families.proportional;
}

PangoFontDescription* text_format(TextFormatCache& cache, const TextStyleSpec& style,
                                  const FontFamilies& families)
{
    FontDescriptionPtr& slot = cache.formats[text_format_key(style)];
    if (!slot) {
        PangoFontDescription* d = pango_font_description_new();
        pango_font_description_set_family(d, family_name(families, style.family).c_str());
        pango_font_description_set_weight(d, pango_weight(style.weight));
        pango_font_description_set_style(d, style.style == 1 ? PANGO_STYLE_ITALIC
                                                             : PANGO_STYLE_NORMAL);
        pango_font_description_set_absolute_size(d, to_pango(style.size));
        slot.reset(d);
    }
    return slot.get();
}

void free_pango_text(void* object)
{
    auto* text = static_cast<PangoText*>(object);
    g_object_unref(text->layout);
    delete text;
}

// Pango takes well-formed UTF-8 only and stops at a NUL. Each byte of an
// ill-formed sequence and each NUL becomes "?", so that every byte index, and
// with it every stop, stays where it is in the caller's text.
std::string_view text_for_pango(std::string_view text, std::string& scratch)
{
    if (text.find('\0') == std::string_view::npos && is_valid_utf8(text))
        return text;
    scratch.assign(text);
    for (size_t i = 0; i < scratch.size();) {
        size_t bad = 0;
        const size_t n = utf8_sequence(text, i, bad);
        if (n == 0 || text[i] == '\0') {
            scratch[i] = '?';
            ++i;
        } else {
            i += n;
        }
    }
    return scratch;
}

void add_attribute(PangoAttrList* list, PangoAttribute* a, uint64_t start, uint64_t end)
{
    a->start_index = guint(start);
    a->end_index = guint(end);
    // Like the setters of a layout, a later run replaces what an earlier one set
    // on the same bytes.
    pango_attr_list_change(list, a);
}

PangoAttrList* layout_attributes(std::string_view text, const TextStyleSpec& style,
                                 std::span<const TextRun> runs, std::optional<double> line_height,
                                 const FontFamilies& families)
{
    PangoAttrList* list = pango_attr_list_new();
    // A word broken for lack of room would get a hyphen that is in no stop.
    PangoAttribute* no_hyphens = pango_attr_insert_hyphens_new(FALSE);
    no_hyphens->start_index = 0;
    no_hyphens->end_index = PANGO_ATTR_INDEX_TO_TEXT_END;
    pango_attr_list_insert(list, no_hyphens);
    if (line_height) {
        // Pango puts the extra height half above and half below the line: the
        // baseline becomes b1 + (h - h1) / 2.
        PangoAttribute* a = pango_attr_line_height_new_absolute(to_pango(*line_height));
        a->start_index = 0;
        a->end_index = PANGO_ATTR_INDEX_TO_TEXT_END;
        pango_attr_list_insert(list, a);
    }
    for (const TextRun& run : runs) {
        const auto r = run_range(text, run);
        if (!r)
            continue;
        if (run.style != 2) {
            if ((run.family == 1) != (style.family == 1))
                add_attribute(list,
                              pango_attr_family_new(family_name(families, run.family).c_str()),
                              r->start, r->end);
            add_attribute(list, pango_attr_weight_new(pango_weight(run.weight)), r->start, r->end);
            if (is_valid_text_size(run.size))
                add_attribute(list, pango_attr_size_new_absolute(to_pango(run.size)), r->start,
                              r->end);
            if (run.style == 1)
                add_attribute(list, pango_attr_style_new(PANGO_STYLE_ITALIC), r->start, r->end);
        }
        if (run.colour) {
            // The renderer colours the runs itself; this attribute only makes
            // Pango split its runs at the range's edges. Inserted, not merged, so
            // that two touching ranges still split.
            PangoAttribute* a = pango_attr_foreground_new(0, 0, 0);
            a->start_index = guint(r->start);
            a->end_index = guint(r->end);
            pango_attr_list_insert(list, a);
        }
    }
    return list;
}

// Pango breaks a word that fits no line by shaping what is left of its item
// again for every line it cuts off, a cost that grows with the square of the
// word's length: a name of 20 000 letters took seconds to wrap. A run of at
// least long_run characters without a break opportunity therefore reaches Pango
// in items of about run_piece characters: an attribute that changes nothing
// (font fallback on, as it is by default) covers each piece, and Pango starts a
// new item wherever an attribute starts or ends, so a cut shapes at most one
// piece again and the run is laid out in one pass. Pieces end at grapheme
// boundaries, so no cluster is split; all that is lost is the kerning across a
// piece's edge, inside a run that is broken between characters anyway. Shorter
// runs, and all text that isn't wrapped, reach Pango as they are.
constexpr int64_t long_run = 256;
constexpr int64_t run_piece = 32;

bool is_ascii_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A stretch of text between ASCII blanks, character by character: where it
// starts in the layout's text, each character's offset in it (and then its
// length), and Pango's break and cursor attributes, one a character and one
// for its end.
struct Stretch {
    size_t start = 0;
    std::vector<size_t> at;
    std::vector<PangoLogAttr> log;
};

// Covers characters [first, last) of the stretch with pieces of run_piece
// characters or a little more (up to the next grapheme boundary), the last
// piece taking what remains.
void mark_run_pieces(PangoAttrList* list, const Stretch& s, int64_t first, int64_t last)
{
    int64_t piece = first;
    for (int64_t k = first + 1; k <= last; ++k) {
        if (k < last && (k - piece < run_piece || !s.log[size_t(k)].is_cursor_position))
            continue;
        PangoAttribute* a = pango_attr_fallback_new(TRUE);
        a->start_index = guint(s.start + s.at[size_t(piece)]);
        a->end_index = guint(s.start + s.at[size_t(k)]);
        pango_attr_list_insert(list, a);
        piece = k;
    }
}

// Marks the pieces of every long unbroken run of the well-formed `text`. Only
// stretches between ASCII blanks of long_run characters or more are looked at
// closely, so ordinary text costs one scan of its bytes.
void split_long_runs(PangoAttrList* list, std::string_view text, PangoLanguage* language)
{
    Stretch s;
    size_t i = 0;
    while (i < text.size()) {
        if (is_ascii_blank(text[i])) {
            ++i;
            continue;
        }
        s.start = i;
        s.at.clear();
        while (i < text.size() && !is_ascii_blank(text[i])) {
            s.at.push_back(i - s.start);
            i += char_length(text, i);
        }
        const auto chars = int64_t(s.at.size());
        if (chars < long_run)
            continue;
        s.at.push_back(i - s.start);
        s.log.assign(s.at.size(), PangoLogAttr{});
        pango_get_log_attrs(text.data() + s.start, int(i - s.start), -1, language, s.log.data(),
                            int(s.log.size()));
        // The runs between break opportunities; a blank or the text's edge is one.
        int64_t run = 0;
        for (int64_t k = 1; k <= chars; ++k) {
            if (k < chars && !s.log[size_t(k)].is_line_break)
                continue;
            if (k - run >= long_run)
                mark_run_pieces(list, s, run, k);
            run = k;
        }
    }
}

int pango_wrap_width(double max_width)
{
    const double w = max_width + 0.5;
    if (std::isnan(w) || w >= double(INT_MAX / PANGO_SCALE))
        return -1;
    return w <= 0.0 ? 0 : int(std::lround(w * PANGO_SCALE));
}

// The code point at s[i] of a well-formed text.
char32_t code_point_at(std::string_view s, size_t i)
{
    const auto b = uint8_t(s[i]);
    if (b < 0x80)
        return b;
    const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    char32_t c = b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k)
        c = (c << 6) | (uint8_t(s[i + k]) & 0x3F);
    return c;
}

// The characters that end a line in Pango. Line feed, carriage return and
// U+2029 end a paragraph and stay outside every line; U+2028 ends a line inside
// its paragraph as a cluster of its own.
bool is_line_break(char32_t c)
{
    return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029;
}

struct PangoLineInfo {
    PangoLayoutLine* line = nullptr;
    PangoRectangle logical{};
    int baseline = 0;
};

// The advance of a cluster shaped on its own with its run's font: what Pango
// would have given the space at which it wrapped the line.
int shaped_advance(std::string_view text, uint32_t start, uint32_t end,
                   const PangoAnalysis* analysis)
{
    PangoGlyphString* glyphs = pango_glyph_string_new();
    pango_shape_with_flags(text.data() + start, int(end - start), text.data(), int(text.size()),
                           analysis, glyphs, PANGO_SHAPE_NONE);
    const int w = pango_glyph_string_get_width(glyphs);
    pango_glyph_string_free(glyphs);
    return w;
}

// One cluster of a Pango line: its bytes, where its left edge stands and its
// advance (Pango units), and the run it belongs to.
struct LineCluster {
    uint32_t start = 0, end = 0;
    int left = 0;
    int advance = 0;
    const PangoGlyphItem* run = nullptr;
};

bool is_rtl(const LineCluster& c)
{
    return c.run->item->analysis.level % 2 == 1;
}

struct LineScratch {
    std::vector<int> pos;             // x of each glyph of a run, from the run's left end
    std::vector<uint32_t> positions;  // the caret positions inside one cluster
    std::vector<LineCluster> clusters;
};

// The clusters of a line, run by run from the left, each run's clusters in the
// order of the text; their x from `pen`, the line's left end. Gives the x where
// the line's last run ends.
int line_clusters(std::string_view text, const PangoLayoutLine* line, int pen, LineScratch& scratch)
{
    scratch.clusters.clear();
    for (GSList* r = line->runs; r; r = r->next) {
        auto* run = static_cast<PangoGlyphItem*>(r->data);
        const PangoGlyphString* glyphs = run->glyphs;
        const int n = glyphs->num_glyphs;
        std::vector<int>& pos = scratch.pos;
        pos.assign(size_t(n) + 1, 0);
        for (int g = 0; g < n; ++g)
            pos[size_t(g) + 1] = pos[size_t(g)] + glyphs->glyphs[g].geometry.width;
        const bool rtl = run->item->analysis.level % 2 == 1;

        PangoGlyphItemIter it;
        for (gboolean ok = pango_glyph_item_iter_init_start(&it, run, text.data()); ok;
             ok = pango_glyph_item_iter_next_cluster(&it)) {
            // Glyphs are stored left to right; a right-to-left cluster runs
            // from start_glyph down to end_glyph + 1.
            const int left = rtl ? pos[size_t(it.end_glyph + 1)] : pos[size_t(it.start_glyph)];
            const int right = rtl ? pos[size_t(it.start_glyph + 1)] : pos[size_t(it.end_glyph)];
            scratch.clusters.push_back(
                {uint32_t(it.start_index), uint32_t(it.end_index), pen + left, right - left, run});
        }
        pen += pos[size_t(n)];
    }
    return pen;
}

// The caret positions inside the cluster: before each of its graphemes.
void cluster_positions(std::string_view text, const std::vector<int32_t>& char_at,
                       const PangoLogAttr* log, const LineCluster& c,
                       std::vector<uint32_t>& positions)
{
    positions.clear();
    for (uint32_t b = c.start; b < c.end; b += uint32_t(char_length(text, b)))
        if (log[char_at[b]].is_cursor_position)
            positions.push_back(b);
}

// One line: its stops, its width and its width without trailing white space,
// all in layout coordinates before any alignment.
void read_line(std::string_view text, const std::vector<int32_t>& char_at, const PangoLogAttr* log,
               const PangoLineInfo& info, uint64_t end, bool wraps, TextLine& out, double& trimmed,
               LineScratch& scratch)
{
    const PangoLayoutLine* line = info.line;
    const uint64_t text_end = uint64_t(line->start_index) + uint64_t(line->length);
    const double x0 = from_pango(info.logical.x);
    out.start = uint64_t(line->start_index);
    out.end = end;
    out.width = x0;
    trimmed = x0;

    const int pen = line_clusters(text, line, info.logical.x, scratch);
    for (const LineCluster& c : scratch.clusters) {
        int advance = c.advance;
        const bool is_break = is_line_break(code_point_at(text, c.start));
        const bool is_white = log[char_at[c.start]].is_white;
        if (advance == 0 && is_white && !is_break && wraps && c.end == text_end)
            advance = shaped_advance(text, c.start, c.end, &c.run->item->analysis);
        const double x_left = from_pango(c.left);
        const double x_right = from_pango(c.left + advance);

        if (is_break) {
            out.stops.push_back({c.start, x_left});
            continue;
        }
        // A caret can stand before each grapheme; a cluster of several (a
        // ligature) shares its advance evenly between them.
        cluster_positions(text, char_at, log, c, scratch.positions);
        const size_t m = scratch.positions.size();
        for (size_t j = 0; j < m; ++j) {
            const double part = (x_right - x_left) * double(j) / double(m);
            out.stops.push_back({scratch.positions[j], is_rtl(c) ? x_right - part : x_left + part});
        }
        out.width = std::max(out.width, x_right);
        if (!is_white)
            trimmed = std::max(trimmed, x_right);
    }
    // A paragraph's line break is in no Pango line: its stop stands where the
    // line's text ends.
    if (text_end < end)
        out.stops.push_back({text_end, from_pango(pen)});
    if (out.stops.empty())
        out.stops.push_back({out.start, x0});
}

// Byte index -> character index of the layout's text, for Pango's
// per-character attributes; one entry more for the text's end.
std::vector<int32_t> char_indices(std::string_view laid)
{
    std::vector<int32_t> char_at(laid.size() + 1);
    int32_t chars = 0;
    for (size_t i = 0; i < laid.size(); ++i) {
        if ((uint8_t(laid[i]) & 0xC0) != 0x80)
            ++chars;
        char_at[i] = chars - 1;
    }
    char_at[laid.size()] = chars;
    return char_at;
}

}  // namespace

const PangoText* pango_text(const TextLayout& layout)
{
    if (!layout.backend || layout.backend.get_deleter().free_fn != &free_pango_text)
        return nullptr;
    return static_cast<const PangoText*>(layout.backend.get());
}

TextLayout pango_text_layout(TextFormatCache& cache, std::string_view text,
                             const TextStyleSpec& style, const TextLayoutOptions& options)
{
    if (!is_valid_text_size(style.size) || text.size() >= size_t(INT_MAX))
        return empty_line_layout(text.size(), style.size, options.colour);
    GraphicsFactories& factories = graphics_factories();
    PangoFontDescription* format = text_format(cache, style, factories.families);
    PangoLayout* pl = pango_layout_new(factories.context);
    if (!pl)
        return empty_line_layout(text.size(), style.size, options.colour);

    std::string scratch_text;
    const std::string_view clean = text_for_pango(text, scratch_text);
    const std::optional<double> spaced =
        spaced_line_height(options.line_spacing_mode, options.line_spacing, style.size);
    pango_layout_set_auto_dir(pl, FALSE);
    pango_layout_set_font_description(pl, format);
    pango_layout_set_text(pl, clean.data(), int(clean.size()));
    PangoAttrList* attrs =
        layout_attributes(clean, style, options.runs, spaced, factories.families);
    if (options.wrap)
        split_long_runs(attrs, clean, pango_context_get_language(factories.context));
    pango_layout_set_attributes(pl, attrs);
    pango_attr_list_unref(attrs);
    // A width turns wrapping on in Pango: without wrapping there is none.
    pango_layout_set_width(pl, options.wrap ? pango_wrap_width(options.max_width) : -1);
    pango_layout_set_wrap(pl, PANGO_WRAP_WORD_CHAR);

    std::vector<PangoLineInfo> infos;
    PangoLayoutIter* iter = pango_layout_get_iter(pl);
    do {
        PangoLineInfo info;
        info.line = pango_layout_iter_get_line_readonly(iter);
        if (!info.line)
            break;
        pango_layout_iter_get_line_extents(iter, nullptr, &info.logical);
        info.baseline = pango_layout_iter_get_baseline(iter);
        infos.push_back(info);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    if (infos.empty()) {
        g_object_unref(pl);
        return empty_line_layout(text.size(), style.size, options.colour);
    }

    const std::string_view laid = pango_layout_get_text(pl);
    const std::vector<int32_t> char_at = char_indices(laid);
    int n_log = 0;
    const PangoLogAttr* log = pango_layout_get_log_attrs_readonly(pl, &n_log);

    TextLayout layout;
    layout.lines.resize(infos.size());
    std::vector<double> trimmed(infos.size());
    auto* back = new PangoText{pl, {}};
    back->lines.resize(infos.size());
    LineScratch scratch;
    double top = 0.0;
    for (size_t i = 0; i < infos.size(); ++i) {
        const bool last = i + 1 == infos.size();
        const uint64_t end = last ? text.size() : uint64_t(infos[i + 1].line->start_index);
        const bool wraps = !last && !infos[i + 1].line->is_paragraph_start;
        TextLine& line = layout.lines[i];
        read_line(laid, char_at, log, infos[i], end, wraps, line, trimmed[i], scratch);
        // With spacing set every line is exactly h high; Pango keeps h only to
        // 1/1024 pixel.
        const double h = spaced ? *spaced : from_pango(infos[i].logical.height);
        line.top = top;
        line.bottom = top + h;
        back->lines[i].line = infos[i].line;
        back->lines[i].x = from_pango(infos[i].logical.x);
        back->lines[i].baseline = top + from_pango(infos[i].baseline - infos[i].logical.y);
        top = line.bottom;
    }
    std::vector<double> shifts;
    finish_lines(layout, trimmed, options.alignment, shifts);
    for (size_t i = 0; i < shifts.size(); ++i)
        back->lines[i].x += shifts[i];

    layout.colour_ranges = colour_ranges(text, options.runs);
    layout.backend = BackendLayout(back, BackendLayoutDeleter{&free_pango_text});
    layout.colour = options.colour;
    layout.height = top;
    layout.text_length = text.size();
    return layout;
}

void pango_text_order_stops(const TextLayout& layout, std::vector<TextOrderStop>& out)
{
    out.clear();
    const PangoText* pango = pango_text(layout);
    if (pango == nullptr)
        return;
    const std::string_view text = pango_layout_get_text(pango->layout);
    const std::vector<int32_t> char_at = char_indices(text);
    int n_log = 0;
    const PangoLogAttr* log = pango_layout_get_log_attrs_readonly(pango->layout, &n_log);
    LineScratch scratch;
    for (size_t l = 0; l < pango->lines.size() && l < layout.lines.size(); ++l) {
        const PangoLayoutLine* line = pango->lines[l].line;
        line_clusters(text, line, 0, scratch);
        // The line's clusters in the order of the text, each starting where the
        // advances of those before it end. Within a run that goes left to right
        // that is where it stands on the line; a run that goes right to left
        // stands there in the reverse order.
        std::stable_sort(
            scratch.clusters.begin(), scratch.clusters.end(),
            [](const LineCluster& a, const LineCluster& b) { return a.start < b.start; });
        const size_t first = out.size();
        int pen = 0;
        for (const LineCluster& c : scratch.clusters) {
            const double x_left = from_pango(pen);
            const double x_right = from_pango(pen + c.advance);
            pen += c.advance;
            if (is_line_break(code_point_at(text, c.start))) {
                out.push_back({c.start, x_left, l});
                continue;
            }
            // A ligature's graphemes share its advance evenly, as its stops do.
            cluster_positions(text, char_at, log, c, scratch.positions);
            const size_t m = scratch.positions.size();
            for (size_t j = 0; j < m; ++j)
                out.push_back(
                    {scratch.positions[j], x_left + (x_right - x_left) * double(j) / double(m), l});
        }
        const uint64_t text_end = uint64_t(line->start_index) + uint64_t(line->length);
        if (text_end < layout.lines[l].end)
            out.push_back({text_end, from_pango(pen), l});
        if (out.size() == first)
            out.push_back({layout.lines[l].start, 0.0, l});
    }
}

}  // namespace quorin
