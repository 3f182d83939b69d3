// quorin-runtime/ui/pdf/pdf_font_tables.h: the few tables of a TrueType or
// OpenType file that a PDF font's dictionaries need: the table directory, the
// metrics of 'head', 'hhea' and 'OS/2', and the PostScript name of 'name'.
// Numbers are big-endian. The bytes come from outside (any font file the text
// back end found), so every offset is checked against the length: a damaged
// file gives none or zeros, never a read past its end.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

struct FontTableRecord {
    uint64_t offset = 0;
    std::string tag;  // 4 bytes, such as "head" or "CFF "
    uint64_t length = 0;
};

// The tables of face `face_index`. A collection ("ttcf") gives the face's own
// directory; any other file has its directory at 0 and ignores the index. None
// when the file is too short for the directory's header; records that don't
// fit in the file end the list.
std::optional<std::vector<FontTableRecord>> table_directory(std::string_view data,
                                                            uint32_t face_index);

// The bytes of the first table with that tag, or none when there is no such
// table or it runs past the data.
std::optional<std::string_view> find_table(const std::vector<FontTableRecord>& directory,
                                           std::string_view data, std::string_view tag);

// The PostScript name (nameID 6) of a 'name' table, kept to A–Z, a–z, 0–9 and
// "-": the first record that leaves something. None when there is none, when a
// record's string runs past the table, or when a Unicode or Windows record
// holds ill-formed UTF-16.
std::optional<std::string> postscript_name(std::string_view table);

// A face's metrics in font units, all 0 and no name when the file has no
// readable 'head' (44 bytes or more) and 'hhea' (8 or more).
struct FontMetrics {
    uint16_t units_per_em = 0;
    int16_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    int16_t ascender = 0, descender = 0;
    int32_t cap_height = 0;  // 'OS/2' sCapHeight, else 7/10 of the ascender
    std::optional<std::string> postscript_name;
};

FontMetrics font_metrics(std::string_view data, uint32_t face_index);

}  // namespace quorin
