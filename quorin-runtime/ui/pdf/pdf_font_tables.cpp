// quorin-runtime/ui/pdf/pdf_font_tables.cpp: reading the font tables, every
// offset checked against the length first.
#include "quorin-runtime/ui/pdf/pdf_font_tables.h"

namespace quorin {

namespace {

// Callers check that the bytes lie within the data.
uint16_t u16_at(std::string_view data, uint64_t at)
{
    // The bytes are big-endian, the first one high. Each byte goes through uint8_t first so that a
    // char above 0x7F can't sign-extend into the high bits. For example, 0x01 0xF4 gives 500.
    return uint16_t(uint8_t(data[at]) << 8 | uint8_t(data[at + 1]));
}

// The same two bytes are read as two's complement: 0xFF 0x38 gives -200.
int16_t i16_at(std::string_view data, uint64_t at)
{
    return int16_t(u16_at(data, at));
}

uint32_t u32_at(std::string_view data, uint64_t at)
{
    return uint32_t(u16_at(data, at)) << 16 | u16_at(data, at + 2);
}

// UTF-16BE as code points, an odd last byte ignored; none for an unpaired
// surrogate.
std::optional<std::u32string> decode_utf16be(std::string_view bytes)
{
    std::u32string out;
    const size_t units = bytes.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        const char32_t unit = u16_at(bytes, 2 * i);
        // A low surrogate that reaches this test has no high one before it, because a low
        // surrogate that follows a high one is consumed by the ++i below.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return std::nullopt;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate in the last unit has nothing to pair with.
            if (i + 1 >= units)
                return std::nullopt;
            const char32_t low = u16_at(bytes, 2 * (i + 1));
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            out += char32_t(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            ++i;
        } else {
            out += unit;
        }
    }
    return out;
}

bool is_name_character(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

std::optional<std::vector<FontTableRecord>> table_directory(std::string_view data,
                                                            uint32_t face_index)
{
    const uint64_t size = data.size();
    if (size < 4)
        return std::nullopt;
    uint64_t offset = 0;
    // A collection header holds its offsets table from byte 12, four bytes per face. The index is
    // checked only against the file's length, not against the face count at byte 8.
    if (data.substr(0, 4) == "ttcf") {
        if (size < 16 + 4 * uint64_t(face_index))
            return std::nullopt;
        offset = u32_at(data, 12 + 4 * uint64_t(face_index));
    }
    // The offset comes from the file and can be up to 0xFFFFFFFF. The sum is taken in 64 bits, so
    // it can't wrap.
    if (size < offset + 6)
        return std::nullopt;
    // The sfnt header is 12 bytes, with numTables at +4. Each 16-byte record that follows holds
    // the tag, a checksum (skipped), the offset at +8 and the length at +12.
    const uint16_t count = u16_at(data, offset + 4);
    std::vector<FontTableRecord> out;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t record = offset + 12 + 16 * i;
        // A count larger than the file yields only the records that fit. A count of 0 gives an
        // empty list, which is not the same as none.
        if (i >= (size - offset) / 16 || record + 16 > size)
            break;
        out.push_back(FontTableRecord{u32_at(data, record + 8), std::string(data.substr(record, 4)),
                                      u32_at(data, record + 12)});
    }
    return out;
}

std::optional<std::string_view> find_table(const std::vector<FontTableRecord>& directory,
                                           std::string_view data, std::string_view tag)
{
    // Only the first record with the tag is used; later duplicates are never looked at.
    for (const FontTableRecord& r : directory) {
        if (r.tag != tag)
            continue;
        // Offsets and lengths are read as 32 bits, but the records are 64-bit
        // and may come from elsewhere: the sum is checked for overflow too.
        if (r.offset > UINT64_MAX - r.length || r.offset + r.length > data.size())
            return std::nullopt;
        // The view points into `data` and is valid only while the font's bytes are.
        return data.substr(r.offset, r.length);
    }
    return std::nullopt;
}

std::optional<std::string> postscript_name(std::string_view table)
{
    if (table.size() < 6)
        return std::nullopt;
    // The header holds the count at 2 and the storage offset at 4. The 12-byte records from 6 hold
    // platform, encoding, language, nameID (+6), length (+8) and offset (+10).
    const uint16_t count = u16_at(table, 2);
    const uint64_t storage = u16_at(table, 4);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t record = 6 + 12 * i;
        if (record + 12 > table.size())
            break;
        if (u16_at(table, record + 6) != 6)
            continue;
        const uint16_t platform = u16_at(table, record);
        const uint64_t length = u16_at(table, record + 8);
        const uint64_t start = storage + u16_at(table, record + 10);
        // Storage plus offset is at most 2 × 65535, so the sum can't overflow. A single record
        // that runs past the table ends the search with none; later records are not tried.
        if (start + length > table.size())
            return std::nullopt;
        const std::string_view bytes = table.substr(start, length);
        std::u32string characters;
        // Platforms 0 and 3 hold UTF-16BE. Every other platform is taken one byte per code point.
        if (platform == 0 || platform == 3) {
            std::optional<std::u32string> decoded = decode_utf16be(bytes);
            if (!decoded)
                return std::nullopt;
            characters = std::move(*decoded);
        } else {
            for (const char b : bytes)
                characters += char32_t(uint8_t(b));
        }
        std::string name;
        // For example, "My Font Bold" filters to "MyFontBold".
        for (const char32_t c : characters)
            if (is_name_character(c))
                name += char(c);
        // A record that filters to nothing falls through to the next nameID 6 record.
        if (!name.empty())
            return name;
    }
    return std::nullopt;
}

FontMetrics font_metrics(std::string_view data, uint32_t face_index)
{
    const std::optional<std::vector<FontTableRecord>> directory = table_directory(data, face_index);
    if (!directory)
        return {};
    const std::optional<std::string_view> head = find_table(*directory, data, "head");
    const std::optional<std::string_view> hhea = find_table(*directory, data, "hhea");
    // 'head' needs 44 bytes to reach the end of its bounding box at 42. 'hhea' needs 8 bytes to
    // reach the descender at 6.
    if (!head || head->size() < 44 || !hhea || hhea->size() < 8)
        return {};
    FontMetrics m;
    m.units_per_em = u16_at(*head, 18);
    m.x_min = i16_at(*head, 36);
    m.y_min = i16_at(*head, 38);
    m.x_max = i16_at(*head, 40);
    m.y_max = i16_at(*head, 42);
    m.ascender = i16_at(*hhea, 4);
    m.descender = i16_at(*hhea, 6);
    const std::optional<std::string_view> os2 = find_table(*directory, data, "OS/2");
    // sCapHeight sits at 88, so the table needs 90 bytes. The fallback uses integer arithmetic
    // that truncates: an ascender of 1638 gives 11466 / 10 = 1146.
    m.cap_height = os2 && os2->size() >= 90 ? i16_at(*os2, 88) : m.ascender * 7 / 10;
    if (const std::optional<std::string_view> name = find_table(*directory, data, "name"))
        m.postscript_name = postscript_name(*name);
    return m;
}

}  // namespace quorin
