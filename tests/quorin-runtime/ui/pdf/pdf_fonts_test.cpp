// Text and fonts in write_pdf. PdfFonts records synthetic glyphs of the real
// Inter and JetBrains Mono files through a fake recorder; PdfFontsReal lays
// text out on the pinned fonts of tests/fonts.conf, PdfFontsDejaVu on those of
// tests/fonts-dejavu.conf and PdfFontsEmoji on those of tests/fonts-emoji.conf,
// and reads the files back with poppler. Every file
// goes through qpdf and the tests' structure reader.
#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "quorin-runtime/ui/image/image_decode.h"
#include "quorin-runtime/ui/pdf/pdf_font_tables.h"
#include "quorin-runtime/ui/pdf/pdf_writer.h"
#include "quorin-runtime/ui/render/glyph_recorder.h"
#include "quorin-runtime/ui/render/text.h"
#include "tests/quorin-runtime/ui/pdf/pdf_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hb.h>
#include <pango/pango.h>

namespace quorin {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace pdf_reader;

constexpr Rgba32 black = rgba32(0, 0, 0, 255);
constexpr Rgba32 red = rgba32(255, 0, 0, 255);
constexpr Rgba32 clear = rgba32(0, 0, 0, 0);
const char* const inter_path = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";
const char* const mono_path = "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf";

// ---- The fake recorder: each call answers the next list of glyphs ----

std::vector<std::vector<GlyphRun>> fake_answers;
size_t fake_calls = 0;

std::vector<GlyphRun> fake_record(FontSet&, const TextLayout&)
{
    return fake_calls < fake_answers.size() ? fake_answers[fake_calls++] : std::vector<GlyphRun>{};
}

Box<FontSource> source_of(const char* path, std::string key = "")
{
    FontSet fonts;
    Box<FontSource> real = font_source(fonts, path, 0);
    EXPECT_TRUE(real) << path;
    if (key.empty() || !real)
        return real;
    return Box<FontSource>(FontSource{std::move(key), real->file_bytes, 0});
}

GlyphRun glyph(const Box<FontSource>& font, uint16_t id, std::string text = "", float size = 10.f,
               float advance = 5.f, Rgba32 colour = black, float x = 0.f)
{
    return GlyphRun{std::move(text), font, size, x, 20.f, advance, colour, id};
}

DrawText text_command(std::optional<Halo> halo = {}, std::optional<Rgba32> colour = {})
{
    return DrawText{halo, Box<TextLayout>(empty_line_layout(0, 10.0, black)), Affine{}, colour};
}

// Writes one page of `texts`, the fake answering `answers` in turn.
ReadPdf written_with(std::vector<std::vector<GlyphRun>> answers, std::vector<DrawText> texts,
                     std::string* path = nullptr)
{
    fake_answers = std::move(answers);
    fake_calls = 0;
    PdfDocument doc;
    DisplayList page;
    for (DrawText& t : texts)
        push(page, std::move(t));
    doc.pages.push_back(std::move(page));
    doc.services = platform_pdf_services();
    doc.services.record_glyphs = fake_record;
    return check_pdf(write_pdf(doc), path);
}

ReadPdf written_with(std::vector<GlyphRun> glyphs, std::string* path = nullptr)
{
    return written_with({std::move(glyphs)}, {text_command()}, path);
}

// The page's content (object 6: the page is 5, its content the next number).
std::string page_content(const ReadPdf& pdf)
{
    return content_tokens(pdf, 6);
}

// Type 0 fonts by resource name, from the shared resources (object 1).
std::map<std::string, int64_t> font_resources(const ReadPdf& pdf)
{
    std::map<std::string, int64_t> out;
    const std::string resources = object_tokens(pdf, 1);
    const std::string fonts = resources.substr(0, resources.find("/XObject"));
    static const std::regex entry(R"(/(F\d+) (\d+) 0 R)");
    for (auto it = std::sregex_iterator(fonts.begin(), fonts.end(), entry);
         it != std::sregex_iterator(); ++it)
        out[(*it)[1]] = std::stoll((*it)[2]);
    return out;
}

// ---- Content ----

TEST(PdfFonts, GlyphsAreWrittenOneByOneUnderTheCommandsTransform)
{
    const Box<FontSource> inter = source_of(inter_path);
    DrawText t = text_command();
    t.transform = Affine{2, 0, 0, 2, 10, 30};
    const ReadPdf pdf = written_with({{glyph(inter, 36, "H", 10.f, 7.f, red, 1.5f),
                                       glyph(inter, 300, "i", 10.f, 3.f, red, 8.5f)}},
                                     {t});
    EXPECT_EQ(page_content(pdf), "1 0 0 -1 0 841.89 cm q 2 0 0 2 10 30 cm BT 0 Tr 1 0 0 rg /F0 1 "
                                 "Tf 10 0 0 -10 1.5 20 Tm <0024> Tj 10 0 0 -10 8.5 20 Tm <012C> "
                                 "Tj ET Q");
}

TEST(PdfFonts, TfAndColourAreRepeatedOnlyOnAChange)
{
    const Box<FontSource> inter = source_of(inter_path);
    const Box<FontSource> mono = source_of(mono_path);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<GlyphRun> glyphs;
        int tf, rg;
    };
    const Case cases[] = {
        {"one font, size and colour", {glyph(inter, 36), glyph(inter, 37)}, 1, 1},
        {"a colour alone", {glyph(inter, 36), glyph(inter, 37, "", 10.f, 5.f, red)}, 2, 2},
        {"a size", {glyph(inter, 36), glyph(inter, 37, "", 12.f)}, 2, 2},
        {"a font", {glyph(inter, 36), glyph(mono, 37)}, 2, 2},
        {"NaN sizes", {glyph(inter, 36, "", nan), glyph(inter, 37, "", nan)}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string content = page_content(written_with(c.glyphs));
        const auto count = [&](const std::string& op) {
            size_t n = 0;
            for (size_t at = content.find(op); at != std::string::npos;
                 at = content.find(op, at + 1))
                ++n;
            return int(n);
        };
        EXPECT_EQ(count(" Tf "), c.tf) << content;
        EXPECT_EQ(count(" rg "), c.rg) << content;
        EXPECT_EQ(count(" Tj "), 2) << content;
    }
}

TEST(PdfFonts, HaloIsStrokedBeforeTheFill)
{
    const Box<FontSource> inter = source_of(inter_path);
    const std::string halo = page_content(written_with(
        {{glyph(inter, 36)}}, {text_command(Halo{rgba32(255, 255, 255, 255), 3.0}, red)}));
    EXPECT_THAT(halo, HasSubstr("q 1 0 0 1 0 0 cm BT 1 Tr 3 w 1 j 1 1 1 RG /F0 1 Tf 10 0 0 -10 0 "
                                "20 Tm <0024> Tj ET BT 0 Tr 1 0 0 rg /F0 1 Tf 10 0 0 -10 0 20 "
                                "Tm <0024> Tj ET Q"));

    // A halo in the clear colour, or of width 0, would outline the text in
    // black: only the fill is written.
    for (const Halo h : {Halo{clear, 3.0}, Halo{black, 0.0}}) {
        const std::string content =
            page_content(written_with({{glyph(inter, 36)}}, {text_command(h)}));
        EXPECT_THAT(content, Not(HasSubstr("1 Tr")));
        EXPECT_THAT(content, HasSubstr("BT 0 Tr 0 0 0 rg /F0 1 Tf"));
    }
    // Glyphs of the clear colour are left out of their pass.
    const std::string content =
        page_content(written_with({glyph(inter, 36, "", 10.f, 5.f, clear), glyph(inter, 37)}));
    EXPECT_THAT(content, Not(HasSubstr("<0024>")));
    EXPECT_THAT(content, HasSubstr("<0025> Tj"));
}

TEST(PdfFonts, LayoutOfNoGlyphsWritesNothing)
{
    const ReadPdf pdf = written_with({{}}, {text_command()});
    EXPECT_EQ(page_content(pdf), "1 0 0 -1 0 841.89 cm");
    EXPECT_TRUE(font_resources(pdf).empty());
}

// ---- Fonts ----

TEST(PdfFonts, ResourceNamesAndSubsetTags)
{
    const Box<FontSource> inter = source_of(inter_path);
    std::vector<GlyphRun> glyphs;
    for (int i = 0; i < 11; ++i)
        glyphs.push_back(glyph(source_of(inter_path, "inter#" + std::to_string(i)), 36));
    const ReadPdf pdf = written_with(glyphs);
    const std::map<std::string, int64_t> fonts = font_resources(pdf);
    ASSERT_EQ(fonts.size(), 11u);
    const std::pair<const char*, const char*> expected[] = {
        {"F0", "/SWNNNN+Inter-Regular"},
        {"F1", "/SXNNNN+Inter-Regular"},
        {"F4", "/SANNNN+Inter-Regular"},
        {"F10", "/SXWNNN+Inter-Regular"},
    };
    for (const auto& [name, base_font] : expected) {
        SCOPED_TRACE(name);
        const int64_t q = fonts.at(name);
        EXPECT_EQ(object_tokens(pdf, q),
                  "<< /Type /Font /Subtype /Type0 /BaseFont " + std::string(base_font) +
                      " /Encoding /Identity-H /DescendantFonts [ " + std::to_string(q + 1) +
                      " 0 R ] /ToUnicode " + std::to_string(q + 4) + " 0 R >>");
    }
    // First use orders the fonts: F0's five objects come first.
    EXPECT_LT(fonts.at("F0"), fonts.at("F1"));
    EXPECT_EQ(fonts.at("F1"), fonts.at("F0") + 5);
}

TEST(PdfFonts, CffAndTrueTypeDictionaries)
{
    const Box<FontSource> inter = source_of(inter_path);
    const Box<FontSource> mono = source_of(mono_path);
    const ReadPdf pdf = written_with({glyph(inter, 36, "H"), glyph(mono, 40, "x")});
    const std::map<std::string, int64_t> fonts = font_resources(pdf);
    ASSERT_EQ(fonts.size(), 2u);
    const int64_t q = fonts.at("F0"), m = fonts.at("F1");
    EXPECT_EQ(object_tokens(pdf, q + 1),
              "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /SWNNNN+Inter-Regular "
              "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
              "/FontDescriptor " +
                  std::to_string(q + 2) + " 0 R /DW 0 /W [ 36 [ 500 ] ] >>");
    EXPECT_EQ(object_tokens(pdf, m + 1),
              "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /SXNNNN+JetBrainsMono-Regular "
              "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
              "/FontDescriptor " +
                  std::to_string(m + 2) + " 0 R /DW 0 /CIDToGIDMap /Identity /W [ 40 [ 500 ] ] >>");
    const std::string descriptor = object_tokens(pdf, q + 2);
    EXPECT_THAT(descriptor, HasSubstr("/Type /FontDescriptor /FontName /SWNNNN+Inter-Regular "
                                      "/Flags 4 /FontBBox ["));
    EXPECT_THAT(descriptor, HasSubstr("/ItalicAngle 0 /Ascent"));
    EXPECT_THAT(descriptor, HasSubstr("/StemV 80 /FontFile3 " + std::to_string(q + 3) + " 0 R"));
    EXPECT_THAT(object_tokens(pdf, m + 2), HasSubstr("/FontFile2 " + std::to_string(m + 3)));
    EXPECT_THAT(object_tokens(pdf, q + 3), HasSubstr("/Subtype /OpenType"));
    EXPECT_THAT(object_tokens(pdf, m + 3), Not(HasSubstr("/Subtype")));
    EXPECT_THAT(object_tokens(pdf, q + 4), HasSubstr("/Type /CMap"));
}

// The glyph ids of a CID font's /W: "id [w]" pairs.
std::map<int, std::string> widths_of(const ReadPdf& pdf, int64_t q)
{
    std::map<int, std::string> out;
    const std::string cid_font = object_tokens(pdf, q + 1);
    static const std::regex pair(R"((\d+) \[ ([-0-9.]+) \])");
    const std::string w = cid_font.substr(cid_font.find("/W ["));
    for (auto it = std::sregex_iterator(w.begin(), w.end(), pair); it != std::sregex_iterator();
         ++it)
        out[std::stoi((*it)[1])] = (*it)[2];
    return out;
}

// The bfchar entries of a ToUnicode stream, "<code> <text>" each.
std::vector<std::string> to_unicode_of(const ReadPdf& pdf, int64_t q)
{
    const std::string cmap = content_tokens(pdf, q + 4);
    std::vector<std::string> out;
    static const std::regex entry(R"((<[0-9A-F]{4}>) (<[0-9A-F]*>))");
    const std::string body = cmap.substr(cmap.find("endcodespacerange"));
    for (auto it = std::sregex_iterator(body.begin(), body.end(), entry);
         it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str() + " " + (*it)[2].str());
    return out;
}

TEST(PdfFonts, FirstDrawingSetsTheWidthAndTheFirstTextTheMap)
{
    const Box<FontSource> inter = source_of(inter_path);
    const ReadPdf pdf = written_with({
        glyph(inter, 36, "", 10.f, 5.f),   // 500, its text comes later
        glyph(inter, 36, "H", 20.f, 7.f),  // neither changes the width
        glyph(inter, 36, "X", 20.f, 7.f),  // nor, once set, the text
        glyph(inter, 37, "", 0.f, 5.f),    // size 0: width 0, and never a text
        glyph(inter, 38, "😀", 8.f, 4.f),
    });
    const int64_t q = font_resources(pdf).at("F0");
    EXPECT_EQ(widths_of(pdf, q), (std::map<int, std::string>{{36, "500"}, {37, "0"}, {38, "500"}}));
    EXPECT_EQ(to_unicode_of(pdf, q),
              (std::vector<std::string>{"<0024> <0048>", "<0026> <D83DDE00>"}));
}

TEST(PdfFonts, EachLackingCharacterCarriesItsOwnText)
{
    // Glyph 0 stands for every character a font lacks: it has no text in the
    // ToUnicode map, and each drawing of it with a text is marked with that
    // text; one without a text is not marked.
    const Box<FontSource> inter = source_of(inter_path);
    const ReadPdf pdf = written_with(
        {glyph(inter, 0, "漢"), glyph(inter, 0, "字"), glyph(inter, 0, ""), glyph(inter, 36, "H")});
    const std::string content = page_content(pdf);
    EXPECT_THAT(content, HasSubstr("/Span << /ActualText <FEFF6F22> >> BDC <0000> Tj EMC"));
    EXPECT_THAT(content, HasSubstr("/Span << /ActualText <FEFF5B57> >> BDC <0000> Tj EMC"));
    EXPECT_THAT(content, HasSubstr("Tm <0000> Tj 10 0 0 -10"));
    const int64_t q = font_resources(pdf).at("F0");
    EXPECT_EQ(to_unicode_of(pdf, q), (std::vector<std::string>{"<0024> <0048>"}));
}

TEST(PdfFonts, ToUnicodeBlocksHoldAHundredEntries)
{
    const Box<FontSource> inter = source_of(inter_path);
    std::vector<GlyphRun> glyphs;
    for (uint16_t id = 1; id <= 150; ++id)
        glyphs.push_back(glyph(inter, id, "a"));
    const ReadPdf pdf = written_with(glyphs);
    const int64_t q = font_resources(pdf).at("F0");
    const std::string cmap = content_tokens(pdf, q + 4);
    EXPECT_THAT(cmap, HasSubstr("/CMapName /Custom def"));
    EXPECT_THAT(cmap, HasSubstr("/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                                "/Supplement 0 >>"));
    EXPECT_THAT(cmap, HasSubstr("1 begincodespacerange <0000> <FFFF> endcodespacerange 100 "
                                "beginbfchar <0001> <0061>"));
    EXPECT_THAT(cmap, HasSubstr("<0064> <0061> endbfchar 50 beginbfchar <0065> <0061>"));
    EXPECT_THAT(cmap, HasSubstr("<0096> <0061> endbfchar endcmap"));
    EXPECT_EQ(to_unicode_of(pdf, q).size(), 150u);
}

// The subset's glyph count and whether glyph `id` has an outline, read by HarfBuzz.
std::pair<unsigned, bool> subset_glyph(const ReadPdf& pdf, int64_t q, uint16_t id)
{
    const std::string bytes = inflate(*pdf.objects.at(q + 3).stream);
    hb_blob_t* blob = hb_blob_create(bytes.data(), unsigned(bytes.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    hb_glyph_extents_t extents{};
    const bool has_outline =
        hb_font_get_glyph_extents(font, id, &extents) && extents.width != 0 && extents.height != 0;
    const unsigned count = hb_face_get_glyph_count(face);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return {count, has_outline};
}

TEST(PdfFonts, SubsetKeepsGlyphIdsAndNotdef)
{
    const Box<FontSource> inter = source_of(inter_path);
    const Box<FontSource> mono = source_of(mono_path);
    for (const Box<FontSource>& font : {inter, mono}) {
        SCOPED_TRACE(font->key);
        const ReadPdf undrawn = written_with({glyph(font, 36, "H")});
        const int64_t q = font_resources(undrawn).at("F0");
        EXPECT_EQ(widths_of(undrawn, q).count(0), 0u);
        const auto [count, notdef] = subset_glyph(undrawn, q, 0);
        EXPECT_GE(count, 37u);  // every glyph keeps its index
        EXPECT_TRUE(notdef);
        EXPECT_TRUE(subset_glyph(undrawn, q, 36).second);
        EXPECT_FALSE(subset_glyph(undrawn, q, 35).second);  // not drawn, so left empty
        const ReadPdf drawn = written_with({glyph(font, 0), glyph(font, 36, "H")});
        EXPECT_EQ(widths_of(drawn, font_resources(drawn).at("F0")).count(0), 1u);
    }
}

TEST(PdfFonts, FontThatCantBeSubsetIsLeftOut)
{
    const Box<FontSource> inter = source_of(inter_path);
    const Box<FontSource> broken(FontSource{"broken#0", Str("not a font file at all"), 0});
    const ReadPdf pdf = written_with({glyph(broken, 36, "H"), glyph(inter, 36, "H")});
    const std::map<std::string, int64_t> fonts = font_resources(pdf);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts.count("F1"), 1u);
    // Its text stays in the page; the file has no number left unwritten.
    EXPECT_THAT(page_content(pdf), HasSubstr("/F0 1 Tf"));
    EXPECT_EQ(pdf.size, fonts.at("F1") + 5);
}

TEST(PdfFonts, FontWithoutAPostScriptNameIsCalledFont)
{
    // JetBrains Mono with its 'name' record renamed "namf", which keeps the
    // records sorted: the subsetter needs no names, the dictionaries fall back
    // to "Font".
    const Box<FontSource> mono = source_of(mono_path);
    std::string bytes(mono->file_bytes.view());
    const std::optional<std::vector<FontTableRecord>> directory = table_directory(bytes, 0);
    ASSERT_TRUE(directory);
    const size_t record = bytes.find("name", 12);
    ASSERT_LT(record, 12 + 16 * directory->size());
    bytes[record + 3] = 'f';
    const Box<FontSource> nameless(FontSource{"nameless#0", Str(bytes), 0});
    const ReadPdf pdf = written_with({glyph(nameless, 40, "x")});
    const int64_t q = font_resources(pdf).at("F0");
    EXPECT_THAT(object_tokens(pdf, q), HasSubstr("/BaseFont /SWNNNN+Font "));
    EXPECT_THAT(object_tokens(pdf, q + 2), HasSubstr("/FontName /SWNNNN+Font "));
}

// ---- Font tables, on files built here ----

struct TableSpec {
    std::string tag, bytes;
};

void put_u16(std::string& s, size_t at, uint16_t v)
{
    if (s.size() < at + 2)
        s.resize(at + 2, '\0');
    s[at] = char(v >> 8);
    s[at + 1] = char(v & 0xFF);
}

void put_u32(std::string& s, size_t at, uint32_t v)
{
    put_u16(s, at, uint16_t(v >> 16));
    put_u16(s, at + 2, uint16_t(v));
}

// A font file of the tables, its directory at `base` of a file that starts
// with `prefix` (the tables follow the directory).
std::string font_file(const std::vector<TableSpec>& tables, std::string prefix = "")
{
    const size_t base = prefix.size();
    std::string out = prefix;
    put_u32(out, base, 0x00010000);
    put_u16(out, base + 4, uint16_t(tables.size()));
    size_t data = base + 12 + 16 * tables.size();
    out.resize(data, '\0');
    for (size_t i = 0; i < tables.size(); ++i) {
        const size_t record = base + 12 + 16 * i;
        out.replace(record, 4, tables[i].tag);
        put_u32(out, record + 8, uint32_t(out.size()));
        put_u32(out, record + 12, uint32_t(tables[i].bytes.size()));
        out += tables[i].bytes;
    }
    return out;
}

std::string head_table(uint16_t units_per_em)
{
    std::string head(54, '\0');
    put_u16(head, 18, units_per_em);
    put_u16(head, 36, uint16_t(-100));
    put_u16(head, 38, uint16_t(-200));
    put_u16(head, 40, 900);
    put_u16(head, 42, 1800);
    return head;
}

std::string hhea_table(int16_t ascender, int16_t descender)
{
    std::string hhea(36, '\0');
    put_u16(hhea, 4, uint16_t(ascender));
    put_u16(hhea, 6, uint16_t(descender));
    return hhea;
}

std::string os2_table(size_t length, int16_t cap_height)
{
    std::string os2(length, '\0');
    if (length >= 90)
        put_u16(os2, 88, uint16_t(cap_height));
    return os2;
}

// A 'name' table of one record per (platform, string bytes), each nameID 6.
std::string name_table(const std::vector<std::pair<uint16_t, std::string>>& records)
{
    std::string out;
    put_u16(out, 2, uint16_t(records.size()));
    const size_t storage = 6 + 12 * records.size();
    put_u16(out, 4, uint16_t(storage));
    out.resize(storage, '\0');
    std::string strings;
    for (size_t i = 0; i < records.size(); ++i) {
        const size_t r = 6 + 12 * i;
        put_u16(out, r, records[i].first);
        put_u16(out, r + 6, 6);
        put_u16(out, r + 8, uint16_t(records[i].second.size()));
        put_u16(out, r + 10, uint16_t(strings.size()));
        strings += records[i].second;
    }
    return out + strings;
}

std::string utf16be(const std::u16string& text)
{
    std::string out;
    for (const char16_t u : text) {
        out += char(u >> 8);
        out += char(u & 0xFF);
    }
    return out;
}

TEST(PdfFonts, MetricsFromTheFontsOwnTables)
{
    const std::string head = head_table(2048), hhea = hhea_table(1854, -434);
    const FontMetrics short_os2 =
        font_metrics(font_file({{"head", head}, {"hhea", hhea}, {"OS/2", os2_table(86, 1490)}}), 0);
    EXPECT_EQ(short_os2.units_per_em, 2048);
    EXPECT_EQ(short_os2.x_min, -100);
    EXPECT_EQ(short_os2.y_max, 1800);
    EXPECT_EQ(short_os2.ascender, 1854);
    EXPECT_EQ(short_os2.descender, -434);
    EXPECT_EQ(short_os2.cap_height, 1297);
    EXPECT_FALSE(short_os2.postscript_name);
    EXPECT_EQ(
        font_metrics(font_file({{"head", head}, {"hhea", hhea}, {"OS/2", os2_table(96, 1490)}}), 0)
            .cap_height,
        1490);

    for (const std::string& file :
         {font_file({{"hhea", hhea}}), font_file({{"head", head.substr(0, 43)}, {"hhea", hhea}}),
          font_file({{"head", head}, {"hhea", hhea}}).substr(0, 40), std::string("OTT")}) {
        const FontMetrics none = font_metrics(file, 0);
        EXPECT_EQ(none.units_per_em, 0);
        EXPECT_EQ(none.ascender, 0);
        EXPECT_EQ(none.cap_height, 0);
        EXPECT_FALSE(none.postscript_name);
    }
}

TEST(PdfFonts, CollectionFaceIsReadFromItsOwnDirectory)
{
    // "ttcf", its version, two faces and their directories' offsets at 12 and 16;
    // each face's tables follow its directory, at offsets from the file's start.
    std::string header = "ttcf";
    put_u32(header, 4, 0x00010000);
    put_u32(header, 8, 2);
    header.resize(20, '\0');
    std::string file =
        font_file({{"head", head_table(1000)}, {"hhea", hhea_table(800, 0)}}, header);
    const size_t second = file.size();
    file = font_file({{"head", head_table(2000)}, {"hhea", hhea_table(1500, 0)}}, file);
    put_u32(file, 12, 20);
    put_u32(file, 16, uint32_t(second));

    EXPECT_EQ(font_metrics(file, 0).units_per_em, 1000);
    EXPECT_EQ(font_metrics(file, 1).units_per_em, 2000);
    EXPECT_EQ(font_metrics(file, 1).ascender, 1500);
    put_u32(file, 16, uint32_t(file.size()));  // a directory past the end
    EXPECT_FALSE(table_directory(file, 1));
}

TEST(PdfFonts, PostScriptNames)
{
    const std::string mac = "Inter Regular";
    const std::string windows = utf16be(u"Inter Regular");
    struct Case {
        const char* what;
        std::string table;
        std::optional<std::string> name;
    };
    std::string past_end = name_table({{1, mac}});
    put_u16(past_end, 6 + 8, 200);  // the string's length runs past the table
    const Case cases[] = {
        {"Macintosh bytes", name_table({{1, mac}}), "InterRegular"},
        {"Windows UTF-16BE", name_table({{3, windows}}), "InterRegular"},
        {"Unicode with an odd last byte", name_table({{0, windows + "x"}}), "InterRegular"},
        {"an unpaired surrogate", name_table({{3, utf16be(u"Inter\xD800")}, {1, mac}}),
         std::nullopt},
        {"a string past the table", past_end, std::nullopt},
        {"a record with nothing kept, then one", name_table({{1, "   "}, {1, "Bold-1"}}), "Bold-1"},
        {"no records", name_table({}), std::nullopt},
        {"too short", "\0\0\0\1\0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(postscript_name(c.table), c.name);
    }
    // No 'head': zero metrics and the base font "Font".
    const std::string no_head =
        font_file({{"hhea", hhea_table(800, -200)}, {"name", name_table({{1, mac}})}});
    EXPECT_FALSE(font_metrics(no_head, 0).postscript_name);
}

// ---- Real text on the pinned fonts ----

TextFormatCache& test_cache()
{
    static TextFormatCache cache;
    return cache;
}

DrawText laid_out(std::string_view text, float weight, int family, double y)
{
    TextStyleSpec style;
    style.size = 16.0;
    style.weight = weight;
    style.family = family;
    return DrawText{{},
                    text_layout(test_cache(), text, style, {.colour = black}),
                    affine_translation(10, y),
                    {}};
}

// Writes the page of `texts` with the platform's recorder; gives the file's path.
std::string real_page(std::vector<DrawText> texts, double width, double height)
{
    PdfDocument doc;
    doc.page_width = width, doc.page_height = height;
    DisplayList page;
    for (DrawText& t : texts)
        push(page, std::move(t));
    doc.pages.push_back(std::move(page));
    doc.services = platform_pdf_services();
    std::string path;
    check_pdf(write_pdf(doc), &path);
    return path;
}

// What the command prints for the file (with `after` behind the file's name).
std::string tool_output(const std::string& command, const std::string& path,
                        const std::string& after = "")
{
    const std::string out = path + ".out.txt";
    EXPECT_EQ(run(command + " '" + path + "' " + after + " > '" + out + "'"), 0);
    return file_bytes(out);
}

// pdffonts' line of a font: its name, then the type, encoding and the three
// flags in the columns pdffonts gives them.
void expect_font_line(const std::string& listing, const std::string& name, const std::string& type)
{
    const std::regex line("(^|\\n)" + name + " +" +
                          std::regex_replace(type, std::regex(R"([()])"), R"(\$&)") +
                          " +Identity-H +yes +yes +yes ");
    EXPECT_TRUE(std::regex_search(listing, line)) << name << " " << type << " in\n" << listing;
}

std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\f' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

TEST(PdfFontsReal, InterAndJetBrainsMonoEmbedAsSubsets)
{
    const std::string path =
        real_page({laid_out("Hifé m³ kN·m²", 400.f, 0, 10), laid_out("Bold", 700.f, 0, 40),
                   laid_out("mono 0.5", 400.f, 1, 70)},
                  200, 100);
    const std::string fonts = tool_output(CLIVO_PDFFONTS, path);
    expect_font_line(fonts, "SWNNNN\\+Inter-Regular", "CID Type 0C (OT)");
    expect_font_line(fonts, "SXNNNN\\+Inter-Bold", "CID Type 0C (OT)");
    expect_font_line(fonts, "SYNNNN\\+JetBrainsMono-Regular", "CID TrueType");
    EXPECT_EQ(trimmed(tool_output(CLIVO_PDFTOTEXT, path, "-")), "Hifé m³ kN·m²\nBold\nmono 0.5");

    // The page as poppler draws it, against the picture a person looked at.
    expect_matches_reference(rendered_at(path, 144),
                             std::string(CLIVO_TEST_DATA) + "/fonts_page.png", path + ".page.png");
}

TEST(PdfFontsReal, CharactersNoFontHasCopyOutAsThemselves)
{
    // None of the pinned fonts has these: each is drawn as a missing glyph,
    // and each still copies out as itself.
    const std::string path = real_page({laid_out("a漢字か漢b", 400.f, 0, 10)}, 200, 40);
    EXPECT_EQ(trimmed(tool_output(CLIVO_PDFTOTEXT, path, "-")), "a漢字か漢b");
}

TEST(PdfFontsDejaVu, LigatureMapsBackToItsLetters)
{
    const std::string path = real_page({laid_out("fine fish", 400.f, 0, 10)}, 120, 40);
    expect_font_line(tool_output(CLIVO_PDFFONTS, path), "SWNNNN\\+DejaVuSans", "CID TrueType");
    EXPECT_EQ(trimmed(tool_output(CLIVO_PDFTOTEXT, path, "-")), "fine fish");
}

TEST(PdfFontsEmoji, EmojiFallBackToAFontThatHasThem)
{
    // Inter has none of these: Pango falls back to Noto Color Emoji, whose
    // colour bitmaps the screen draws; embedded in a PDF they would draw
    // nothing, so the PDF sets them in a face with outlines that has them
    // (Unifont's upper planes), each where the screen puts it, and embeds that.
    // A sequence joined by ZWJ copies out whole.
    const std::string title = "🪨🌧️👩‍🔬🏳️‍🌈 Clay";
    const std::string path = real_page({laid_out(title, 400.f, 0, 10)}, 300, 40);
    const std::string fonts = tool_output(CLIVO_PDFFONTS, path);
    expect_font_line(fonts, "SWNNNN\\+UnifontUpper", "CID Type 0C (OT)");
    expect_font_line(fonts, "SXNNNN\\+Inter-Regular", "CID Type 0C (OT)");
    EXPECT_EQ(fonts.find("NotoColorEmoji"), std::string::npos) << fonts;
    // The screen draws the same text from the colour font.
    std::vector<std::string> families;
    const Box<TextLayout> layout = laid_out(title, 400.f, 0, 10).layout;
    for (const PlacedGlyphRun& run : layout_glyph_runs(*layout)) {
        PangoFontDescription* d = pango_font_describe(run.run->item->analysis.font);
        families.emplace_back(pango_font_description_get_family(d));
        pango_font_description_free(d);
    }
    EXPECT_NE(std::find(families.begin(), families.end(), "Noto Color Emoji"), families.end());
    // pdftotext breaks a word after a glyph that carries no text of its own
    // (the microscope, drawn in this face apart from the woman whose cluster
    // carries the whole sequence's text): the characters come back, spaced.
    const auto unspaced = [](std::string text) {
        std::erase(text, ' ');
        return text;
    };
    EXPECT_EQ(unspaced(trimmed(tool_output(CLIVO_PDFTOTEXT, path, "-"))), unspaced(title));
}

}  // namespace
}  // namespace quorin
