// quorin-runtime/ui/pdf/pdf_text.cpp: text objects of glyphs, and the fonts
// embedded as subsets through HarfBuzz's subsetter.
#include "quorin-runtime/ui/pdf/pdf_text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "quorin-runtime/ui/pdf/pdf_font_tables.h"
#include "quorin-runtime/ui/pdf/pdf_range.h"

#include <hb-subset.h>
#include <hb.h>

namespace quorin {

namespace {

// A glyph to write, with its font's resource name and its id in the PDF.
struct TextItem {
    const std::string* name = nullptr;
    uint16_t id = 0;
    const GlyphRun* glyph = nullptr;
};

enum class TextMode { fill, stroke };

// Finds or registers the glyph's font and records the glyph in it.
TextItem register_glyph(PdfWriter& writer, const GlyphRun& g)
{
    auto found = writer.fonts.find(g.font->key);
    if (found == writer.fonts.end()) {
        FontEntry entry{"F" + std::to_string(writer.fonts.size()), g.font, {}};
        found = writer.fonts.emplace(g.font->key, std::move(entry)).first;
        writer.font_order.push_back(g.font->key);
    }
    FontEntry& entry = found->second;
    const uint16_t id = g.glyph_id;
    // A NaN or non-positive size gives width 0; the first drawing sets the
    // width for the whole document.
    const float width = g.size > 0.f ? g.advance / g.size * 1000.f : 0.f;
    PdfGlyph& glyph = entry.glyphs.try_emplace(id, PdfGlyph{width, {}}).first->second;
    // Glyph 0 stands for every character the font lacks, so no one text is
    // its own: each drawing of it carries its text itself (write_text_glyphs).
    if (glyph.text.empty() && !g.text.empty() && id != 0)
        glyph.text = g.text;
    return TextItem{&entry.name, id, &g};
}

// One text object. Each glyph's size lives in its matrix, so "Tf" takes size
// 1 and is repeated only when the font, the size or the colour changes.
void write_text_glyphs(std::string& buffer, const std::vector<TextItem>& items, TextMode mode,
                       std::optional<Rgba32> colour_override, double halo_width)
{
    const auto colour_of = [&](const TextItem& p) {
        return colour_override ? *colour_override : p.glyph->colour;
    };
    // A colour of alpha 0 draws nothing, as a fill or stroke of it writes
    // nothing; other alphas are drawn opaque, at the page's opacity.
    const bool draws_any = std::any_of(items.begin(), items.end(),
                                       [&](const TextItem& p) { return colour_of(p) >> 24; });
    if (!draws_any)
        return;
    write_operator(buffer, {}, "BT");
    if (mode == TextMode::fill) {
        write_operator(buffer, {"0"}, "Tr");
    } else {
        write_operator(buffer, {"1"}, "Tr");
        write_operator(buffer, {content_real(halo_width)}, "w");
        write_operator(buffer, {"1"}, "j");
    }
    const TextItem* previous = nullptr;
    for (const TextItem& p : items) {
        const Rgba32 colour = colour_of(p);
        if ((colour >> 24) == 0)
            continue;
        // `!(a == b)` so that a NaN size always differs.
        if (!previous || *previous->name != *p.name || !(previous->glyph->size == p.glyph->size) ||
            colour_of(*previous) != colour) {
            write_colour(buffer, colour, mode == TextMode::fill ? "rg" : "RG");
            write_operator(buffer, {pdf_name(*p.name), "1"}, "Tf");
        }
        const float s = p.glyph->size;
        write_operator(buffer,
                       {content_real(s), "0", "0", content_real(-s), content_real(p.glyph->x),
                        content_real(p.glyph->y)},
                       "Tm");
        const char id[2] = {char(p.id >> 8), char(p.id & 0xFF)};
        // A character the font lacks is drawn as glyph 0 and copies out as
        // itself through the text that marks its drawing.
        const bool is_lacking = p.id == 0 && !p.glyph->text.empty();
        if (is_lacking)
            write_operator(buffer,
                           {"/Span", "<< /ActualText " + pdf_text_string(p.glyph->text) + " >>"},
                           "BDC");
        write_operator(buffer, {pdf_hex_string(std::string_view(id, 2))}, "Tj");
        if (is_lacking)
            write_operator(buffer, {}, "EMC");
        previous = &p;
    }
    write_operator(buffer, {}, "ET");
}

// The face cut down to glyph 0 and the glyphs drawn, each at its own index;
// none when HarfBuzz can't read or subset it. The layout tables go: the text
// is already shaped, and their substitutions would pull in glyphs never drawn.
std::optional<std::string> subset_font(const FontSource& font,
                                       const std::map<uint16_t, PdfGlyph>& glyphs)
{
    const std::string_view bytes = font.file_bytes.view();
    if (bytes.size() > UINT_MAX)
        return std::nullopt;
    hb_blob_t* blob = hb_blob_create_or_fail(bytes.data(), unsigned(bytes.size()),
                                             HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    if (!blob)
        return std::nullopt;
    hb_face_t* face = hb_face_create(blob, font.face_index);
    hb_blob_destroy(blob);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    // A file HarfBuzz can't read gives the empty face, of no glyphs.
    if (!input || hb_face_get_glyph_count(face) == 0) {
        if (input)
            hb_subset_input_destroy(input);
        hb_face_destroy(face);
        return std::nullopt;
    }
    hb_set_t* ids = hb_subset_input_glyph_set(input);
    hb_set_add(ids, 0);
    for (const auto& [id, glyph] : glyphs)
        hb_set_add(ids, id);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "kern", "morx", "mort", "JSTF", "BASE"})
        hb_set_add(dropped, hb_tag_from_string(tag, 4));
    hb_face_t* subset = hb_subset_or_fail(face, input);
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    if (!subset)
        return std::nullopt;
    hb_blob_t* out = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(out, &length);
    std::optional<std::string> result;
    if (data && length > 0)
        result = std::string(data, length);
    hb_blob_destroy(out);
    hb_face_destroy(subset);
    return result;
}

// Six capitals from the resource name, so that every font of the file has its
// own: F0 gives SWNNNN.
std::string subset_tag(const std::string& name)
{
    std::string tag;
    for (size_t i = 0; i < 6; ++i)
        tag += i < name.size() ? char('A' + uint8_t(name[i]) % 26) : 'N';
    return tag;
}

// Writes the five objects of one font from `first` on.
void write_font(PdfWriter& writer, const FontEntry& entry, const std::string& subset, int64_t first)
{
    const FontSource& source = *entry.font;
    const FontMetrics m = font_metrics(source.file_bytes.view(), source.face_index);
    const std::optional<std::vector<FontTableRecord>> own = table_directory(subset, 0);
    const bool is_cff = own && find_table(*own, subset, "CFF ").has_value();
    const std::string base_font =
        pdf_name(subset_tag(entry.name) + "+" + m.postscript_name.value_or("Font"));
    const double scale = 1000.0 / std::max<int>(m.units_per_em, 1);
    const auto scaled = [scale](int32_t v) { return pdf_real(v * scale); };

    write_object(writer.file, first,
                 "<< /Type /Font /Subtype /Type0 /BaseFont " + base_font +
                     " /Encoding /Identity-H /DescendantFonts [" + pdf_ref(first + 1) +
                     "] /ToUnicode " + pdf_ref(first + 4) + " >>");

    std::string widths;
    for (const auto& [id, glyph] : entry.glyphs)
        widths += (widths.empty() ? "" : " ") + pdf_int(id) + " [" + pdf_real(glyph.width) + "]";
    write_object(writer.file, first + 1,
                 std::string("<< /Type /Font /Subtype ") +
                     (is_cff ? "/CIDFontType0" : "/CIDFontType2") + " /BaseFont " + base_font +
                     " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 "
                     ">> /FontDescriptor " +
                     pdf_ref(first + 2) + " /DW 0" + (is_cff ? "" : " /CIDToGIDMap /Identity") +
                     " /W [" + widths + "] >>");

    write_object(writer.file, first + 2,
                 "<< /Type /FontDescriptor /FontName " + base_font + " /Flags 4 /FontBBox [" +
                     scaled(m.x_min) + " " + scaled(m.y_min) + " " + scaled(m.x_max) + " " +
                     scaled(m.y_max) + "] /ItalicAngle 0 /Ascent " + scaled(m.ascender) +
                     " /Descent " + scaled(m.descender) + " /CapHeight " + scaled(m.cap_height) +
                     " /StemV 80 " + (is_cff ? "/FontFile3 " : "/FontFile2 ") + pdf_ref(first + 3) +
                     " >>");

    write_stream(writer.file, first + 3,
                 is_cff ? "/Filter /FlateDecode /Subtype /OpenType" : "/Filter /FlateDecode",
                 compress_stream(subset));

    std::vector<CMapEntry> to_unicode;
    for (const auto& [id, glyph] : entry.glyphs)
        if (!glyph.text.empty())
            to_unicode.push_back(CMapEntry{id, glyph.text});
    write_stream(writer.file, first + 4, "/Type /CMap /Filter /FlateDecode",
                 compress_stream(unicode_cmap("Custom", to_unicode)));
}

}  // namespace

void write_text(PdfWriter& writer, std::vector<ContentLayer>& layers, const DrawText& text,
                const Affine& t)
{
    if (!writer.services || !writer.services->record_glyphs || !text.layout)
        return;
    const std::vector<GlyphRun> glyphs =
        writer.services->record_glyphs(writer.services->fonts, *text.layout);
    std::vector<TextItem> items;
    items.reserve(glyphs.size());
    for (const GlyphRun& g : glyphs)
        if (g.font)
            items.push_back(register_glyph(writer, g));
    if (items.empty())
        return;
    std::string& buffer = layers.back().buffer;
    write_operator(buffer, {}, "q");
    write_matrix(buffer, t);
    // The canvas never keeps a halo of width 0 or less; one given here draws
    // nothing, rather than the thinnest line "0 w" would make.
    if (text.halo && text.halo->width > 0.0)
        write_text_glyphs(buffer, items, TextMode::stroke, text.halo->colour, text.halo->width);
    write_text_glyphs(buffer, items, TextMode::fill, text.colour_override, 0.0);
    write_operator(buffer, {}, "Q");
}

void embed_fonts(PdfWriter& writer, std::vector<PdfResource>& font_resources)
{
    for (const std::string& key : writer.font_order) {
        auto node = writer.fonts.extract(key);
        if (node.empty())
            continue;
        const FontEntry& entry = node.mapped();
        const std::optional<std::string> subset = subset_font(*entry.font, entry.glyphs);
        if (!subset)
            continue;
        const int64_t first = take_number(writer);
        for (int i = 1; i < 5; ++i)
            take_number(writer);
        write_font(writer, entry, *subset, first);
        font_resources.push_back(PdfResource{entry.name, first});
    }
    writer.font_order.clear();
}

}  // namespace quorin
