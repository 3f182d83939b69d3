// quorin-runtime/ui/pdf/pdf_objects.h: the PDF object writer. It knows the
// file's syntax (header, numbered objects, streams, the cross-reference table
// and the trailer) and how each kind of value is spelled; what the objects
// mean is the document writer's.
//
// Objects carry explicit numbers and may be written in any order; the table
// records each one's real byte offset. Every number from 1 to the highest is
// expected to be written exactly once, so object 0 is the table's only free
// entry. Values are built as text by the functions below and put together by
// the caller: "<< /Type /Page /Parent " + pdf_ref(3) + " >>".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

struct PdfFile {
    std::string bytes;
    std::vector<int64_t> offsets;  // by object number; -1 while not written
};

// A file holding the header: "%PDF-1.7", a comment of four bytes 0x80 that
// marks it as binary, and an empty line.
PdfFile start_pdf_file();

// Writes "N 0 obj", the object's text and "endobj", and records its offset.
void write_object(PdfFile& file, int64_t number, std::string_view object);

// Writes a stream object: the dictionary's entries (without "<<", ">>" and
// /Length, which this adds as the byte count of `data`), "stream", a line
// feed, the data as given, a line feed and "endstream".
void write_stream(PdfFile& file, int64_t number, std::string_view entries, std::string_view data);

// Appends the cross-reference table of objects 0 to the highest written, the
// trailer with /Size, /Root and /Info, "startxref" with the table's offset and
// "%%EOF", and gives the file's bytes. A number below the highest that was
// never written gets a free entry, so the table stays well formed.
std::string finish_pdf_file(PdfFile file, int64_t root, int64_t info);

// A real number rounded to a 32-bit float and written as the shortest plain
// decimal that reads back as that float: 841.89, 0.5019608, 2. PDF has no
// exponent, NaN or infinity: a value that is not finite as a float is written
// 0, and so is a negative zero.
std::string pdf_real(double value);
std::string pdf_int(int64_t value);
// "/" and the name, with bytes outside the printable ASCII letters and digits
// of a name written "#hh".
std::string pdf_name(std::string_view name);
// "N 0 R".
std::string pdf_ref(int64_t number);
// "(...)" with "(", ")", "\" and the carriage return escaped, so that every
// byte reads back as it was.
std::string pdf_literal_string(std::string_view bytes);
// "<...>" with two upper-case hex digits a byte.
std::string pdf_hex_string(std::string_view bytes);
// A text for a reader to show (the title): a literal string when every byte is
// printable ASCII (0x20 to 0x7E), else a hex string of UTF-16BE code units
// behind the byte-order mark FEFF. Ill-formed UTF-8 becomes U+FFFD.
std::string pdf_text_string(std::string_view utf8);
// The text's UTF-16BE code units as four upper-case hex digits each, a
// character above U+FFFF as its surrogate pair; ill-formed UTF-8 becomes U+FFFD.
std::string utf16be_hex(std::string_view utf8);

// A bfchar entry of a ToUnicode CMap: a two-byte code and its UTF-8 text.
struct CMapEntry {
    uint16_t code = 0;
    std::string text;
};
// The program of a Unicode CMap named `name` with the system info Adobe,
// Identity, 0 and the code space <0000> to <FFFF>: the entries in the order
// given, in bfchar blocks of at most 100, then the standard ending.
std::string unicode_cmap(std::string_view name, const std::vector<CMapEntry>& entries);

// The data in zlib format (RFC 1950) at level 6; the empty text when the
// compressor fails. Every stream of the file goes through it and carries
// /Filter /FlateDecode.
std::string compress_stream(std::string_view data);

}  // namespace quorin
