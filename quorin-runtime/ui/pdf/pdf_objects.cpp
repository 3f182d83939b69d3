// quorin-runtime/ui/pdf/pdf_objects.cpp: the file's syntax and the spelling of
// values.
#include "quorin-runtime/ui/pdf/pdf_objects.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "quorin-runtime/lib/utf8.h"

#include <zlib.h>

namespace quorin {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

void append_hex_byte(std::string& out, unsigned byte)
{
    // Only the low byte of `byte` is written, as two upper-case digits.
    out += hex_digits[(byte >> 4) & 0xF];
    out += hex_digits[byte & 0xF];
}

void append_utf16be_unit(std::string& out, char32_t unit)
{
    // Only the low 16 bits of `unit` reach the output.
    append_hex_byte(out, unsigned(unit >> 8));
    append_hex_byte(out, unsigned(unit));
}

}  // namespace

PdfFile start_pdf_file()
{
    PdfFile file;
    // Bytes above 0x7F in the comment line tell readers the file is binary.
    file.bytes = "%PDF-1.7\n%\x80\x80\x80\x80\n\n";
    // The offsets are indexed by object number. Entry 0 stays -1, so finish_pdf_file writes it as
    // the free head.
    file.offsets.push_back(-1);  // object 0 is never written
    return file;
}

void write_object(PdfFile& file, int64_t number, std::string_view object)
{
    // Numbers below 1 are ignored, and so is their object.
    if (number < 1)
        return;
    // The vector grows with -1, so a skipped number gets a free entry in the table.
    if (int64_t(file.offsets.size()) <= number)
        file.offsets.resize(size_t(number) + 1, -1);
    // The recorded offset is the start of the "N 0 obj" line, which is where the table must point.
    file.offsets[size_t(number)] = int64_t(file.bytes.size());
    file.bytes += pdf_int(number);
    file.bytes += " 0 obj\n";
    file.bytes += object;
    file.bytes += "\nendobj\n";
}

void write_stream(PdfFile& file, int64_t number, std::string_view entries, std::string_view data)
{
    std::string object = "<< ";
    object += entries;
    object += " /Length ";
    // /Length counts only `data`: the line feeds around it are outside the count.
    object += pdf_int(int64_t(data.size()));
    object += " >>\nstream\n";
    object += data;
    object += "\nendstream";
    write_object(file, number, object);
}

std::string finish_pdf_file(PdfFile file, int64_t root, int64_t info)
{
    // The count includes object 0. With objects 1 to 5 written, /Size is 6 and the section header
    // reads "0 6".
    const int64_t size = int64_t(file.offsets.size());
    const int64_t xref = int64_t(file.bytes.size());
    std::string& out = file.bytes;
    out += "xref\n0 ";
    out += pdf_int(size);
    out += '\n';
    // Every entry is exactly 20 bytes: ten digits, a blank, five digits, a
    // blank, the type letter, and the two-byte end " \n".
    char entry[32];
    for (int64_t n = 0; n < size; ++n) {
        const int64_t offset = file.offsets[size_t(n)];
        if (offset < 0)
            std::snprintf(entry, sizeof entry, "0000000000 65535 f \n");
        else
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n",
                          static_cast<long long>(offset));
        // For example, an offset of 15 gives "0000000015 00000 n \n".
        out += entry;
    }
    out += "trailer\n<< /Size ";
    out += pdf_int(size);
    out += " /Root ";
    out += pdf_ref(root);
    out += " /Info ";
    out += pdf_ref(info);
    out += " >>\nstartxref\n";
    out += pdf_int(xref);
    out += "\n%%EOF\n";
    return std::move(file.bytes);
}

std::string pdf_real(double value)
{
    // A double beyond the float range becomes infinite here and is written "0". The test f == 0 is
    // also true for -0.
    const float f = float(value);
    if (!std::isfinite(f) || f == 0.0f)
        return "0";
    // The largest float in fixed notation has 39 digits, the smallest
    // subnormal 45 decimals after "0.".
    char text[64];
    // Fixed format with no precision gives the shortest digits that read back as the same float.
    const auto [end, error] = std::to_chars(text, text + sizeof text, f, std::chars_format::fixed);
    if (error != std::errc())
        return "0";
    return std::string(text, end);
}

std::string pdf_int(int64_t value)
{
    char text[24];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    (void)error;  // 24 bytes hold every 64-bit integer
    return std::string(text, end);
}

std::string pdf_name(std::string_view name)
{
    std::string out = "/";
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        // The delimiters and '#' itself are escaped too: "A B" gives "/A#20B".
        const bool is_regular = byte > 0x20 && byte < 0x7F &&
                                std::string_view("()<>[]{}/%#").find(ch) == std::string_view::npos;
        if (is_regular) {
            out += ch;
        } else {
            out += '#';
            append_hex_byte(out, byte);
        }
    }
    return out;
}

std::string pdf_ref(int64_t number)
{
    return pdf_int(number) + " 0 R";
}

std::string pdf_literal_string(std::string_view bytes)
{
    std::string out = "(";
    for (const char ch : bytes) {
        // A backslash is placed before the byte, so "a(b" gives "(a\(b)".
        if (ch == '(' || ch == ')' || ch == '\\')
            out += '\\';
        if (ch == '\r') {
            out += "\\r";  // a bare carriage return would read back as a line feed
            continue;
        }
        out += ch;
    }
    out += ')';
    return out;
}

std::string pdf_hex_string(std::string_view bytes)
{
    std::string out = "<";
    for (const char ch : bytes)
        append_hex_byte(out, static_cast<unsigned char>(ch));
    out += '>';
    return out;
}

std::string pdf_text_string(std::string_view utf8)
{
    bool is_printable = true;
    for (const char ch : utf8)
        is_printable = is_printable && ch >= 0x20 && ch <= 0x7E;
    if (is_printable)
        return pdf_literal_string(utf8);
    // FEFF is the byte-order mark that marks the string as UTF-16BE.
    return "<FEFF" + utf16be_hex(utf8) + ">";
}

std::string utf16be_hex(std::string_view utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        size_t bad = 0;
        const size_t length = utf8_sequence(utf8, i, bad);
        char32_t c = 0xFFFD;
        if (length > 0) {
            c = utf8_decode(utf8, i, length);
            i += length;
        } else {
            // A length of 0 marks an ill-formed sequence. Its reported bad bytes are skipped
            // together as a single U+FFFD, or one byte when none is reported.
            i += bad > 0 ? bad : 1;
        }
        // For example, U+1F600 becomes 0x0F600, which is written as D83D DE00.
        if (c > 0xFFFF) {
            c -= 0x10000;
            append_utf16be_unit(out, 0xD800 + (c >> 10));
            append_utf16be_unit(out, 0xDC00 + (c & 0x3FF));
        } else {
            append_utf16be_unit(out, c);
        }
    }
    return out;
}

std::string unicode_cmap(std::string_view name, const std::vector<CMapEntry>& entries)
{
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 "
                      ">> def\n/CMapName " +
                      pdf_name(name) +
                      " def\n/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\n"
                      "endcodespacerange\n";
    // Readers limit a block to 100 entries.
    constexpr size_t block = 100;
    // For example, 250 entries give blocks of 100, 100 and 50.
    for (size_t first = 0; first < entries.size(); first += block) {
        const size_t end = std::min(entries.size(), first + block);
        out += std::to_string(end - first) + " beginbfchar\n";
        for (size_t i = first; i < end; ++i) {
            out += '<';
            // The code is 16 bits, so it is always four hex digits.
            append_utf16be_unit(out, entries[i].code);
            out += "> <" + utf16be_hex(entries[i].text) + ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

std::string compress_stream(std::string_view data)
{
    // compressBound is zlib's worst case for the input size. compress2 then replaces `size` with
    // the real length, and the string is trimmed to that length at the end.
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    const int status =
        compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), 6);
    // On failure the result is empty, so the stream that carries it has /Length 0.
    if (status != Z_OK)
        return {};
    out.resize(size);
    return out;
}

}  // namespace quorin
