// A reader of the PDF files the writer makes, for the tests: it checks the
// file's own structure (which qpdf lets some faults pass), gives each object's
// text and stream, inflates streams, splits text into PDF tokens, and runs the
// outside checkers (qpdf, pdfinfo, pdftoppm) on a file; a rendering is
// compared with a reference picture by reference_pictures.h.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "quorin-runtime/ui/image/image_decode.h"
#include "tests/quorin-runtime/ui/image/image_fixtures.h"
#include "tests/quorin-runtime/ui/image/reference_pictures.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zlib.h>

namespace quorin::pdf_reader {

using image_fixtures::file_bytes;
using image_fixtures::put_file;

struct PdfObject {
    std::string text;                   // the object, or a stream's dictionary
    std::optional<std::string> stream;  // a stream's data as stored (compressed)
};

struct ReadPdf {
    std::map<int64_t, PdfObject> objects;
    std::map<int64_t, int64_t> offsets;  // object number → offset of "N 0 obj"
    int64_t size = 0;                    // the trailer's /Size
};

inline bool all_digits(const std::string& s)
{
    if (s.empty())
        return false;
    for (const char ch : s)
        if (ch < '0' || ch > '9')
            return false;
    return true;
}

// The integer after `key` in `text`, or -1.
inline int64_t integer_after(const std::string& text, const std::string& key)
{
    const size_t at = text.find(key);
    if (at == std::string::npos)
        return -1;
    size_t i = at + key.size();
    while (i < text.size() && text[i] == ' ')
        ++i;
    size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return end > i ? std::stoll(text.substr(i, end - i)) : -1;
}

// Reads the cross-reference table and every object it points at, checking
// (with gtest assertions) the header, the table's form and size, each entry's
// 20 bytes and offset, startxref, and each stream's /Length.
inline ReadPdf read_pdf(const std::string& bytes)
{
    ReadPdf out;
    EXPECT_EQ(bytes.substr(0, 15), std::string("%PDF-1.7\n%\x80\x80\x80\x80\n"));
    const size_t startxref = bytes.rfind("startxref\n");
    if (startxref == std::string::npos) {
        ADD_FAILURE() << "no startxref";
        return out;
    }
    const size_t xref_end = bytes.find('\n', startxref + 10);
    const std::string xref_text = bytes.substr(startxref + 10, xref_end - startxref - 10);
    EXPECT_TRUE(all_digits(xref_text)) << xref_text;
    EXPECT_EQ(bytes.substr(xref_end, 7), "\n%%EOF\n");
    const size_t xref = all_digits(xref_text) ? size_t(std::stoll(xref_text)) : 0;
    if (bytes.compare(xref, 5, "xref\n") != 0) {
        ADD_FAILURE() << "startxref does not point at xref";
        return out;
    }
    const size_t line_end = bytes.find('\n', xref + 5);
    const std::string subsection = bytes.substr(xref + 5, line_end - xref - 5);
    if (subsection.rfind("0 ", 0) != 0 || !all_digits(subsection.substr(2))) {
        ADD_FAILURE() << "xref subsection " << subsection;
        return out;
    }
    const int64_t size = std::stoll(subsection.substr(2));
    size_t entry = line_end + 1;
    for (int64_t n = 0; n < size; ++n, entry += 20) {
        const std::string e = bytes.substr(entry, 20);
        if (n == 0) {
            EXPECT_EQ(e, "0000000000 65535 f \n");
            continue;
        }
        // No free entry but object 0: every number is written once.
        if (e.size() != 20 || !all_digits(e.substr(0, 10)) || e.substr(10) != " 00000 n \n") {
            ADD_FAILURE() << "xref entry " << n << ": " << e;
            continue;
        }
        const int64_t offset = std::stoll(e.substr(0, 10));
        const std::string head = std::to_string(n) + " 0 obj\n";
        if (bytes.compare(size_t(offset), head.size(), head) != 0) {
            ADD_FAILURE() << "entry " << n << " points at " << bytes.substr(size_t(offset), 12);
            continue;
        }
        out.offsets[n] = offset;
        const size_t body = size_t(offset) + head.size();
        const size_t stream_key = bytes.find(">>\nstream\n", body);
        const size_t endobj = bytes.find("\nendobj\n", body);
        PdfObject object;
        if (stream_key != std::string::npos && stream_key < endobj) {
            object.text = bytes.substr(body, stream_key + 2 - body);
            const size_t data = stream_key + 10;
            const size_t end = bytes.find("\nendstream\nendobj\n", data);
            const int64_t length = integer_after(object.text, "/Length");
            EXPECT_EQ(length, int64_t(end - data)) << "object " << n;
            object.stream = bytes.substr(data, end - data);
        } else {
            object.text = bytes.substr(body, endobj - body);
        }
        out.objects[n] = object;
    }
    EXPECT_EQ(bytes.compare(entry, 8, "trailer\n"), 0);
    out.size = integer_after(bytes.substr(entry), "/Size");
    EXPECT_EQ(out.size, size);
    return out;
}

inline std::string inflate(const std::string& data)
{
    std::string out(std::max<size_t>(data.size() * 4, 1024), '\0');
    while (true) {
        uLongf size = uLongf(out.size());
        const int status =
            uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()));
        if (status == Z_BUF_ERROR && out.size() < (size_t(1) << 30)) {
            out.resize(out.size() * 4);
            continue;
        }
        EXPECT_EQ(status, Z_OK);
        out.resize(status == Z_OK ? size : 0);
        return out;
    }
}

// The text split into PDF tokens joined by single blanks, so that texts
// compare up to spacing: "<</Type/Page>>" and "<< /Type /Page >>" alike.
inline std::string tokens(const std::string& text)
{
    std::vector<std::string> out;
    const auto is_space = [](char c) {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
    };
    const auto is_delimiter = [](char c) {
        return c == '[' || c == ']' || c == '<' || c == '>' || c == '(' || c == ')' || c == '/' ||
               c == '{' || c == '}' || c == '%';
    };
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (is_space(c)) {
            ++i;
        } else if (text.compare(i, 2, "<<") == 0 || text.compare(i, 2, ">>") == 0) {
            out.push_back(text.substr(i, 2));
            i += 2;
        } else if (c == '[' || c == ']') {
            out.push_back(std::string(1, c));
            ++i;
        } else if (c == '<') {
            const size_t end = text.find('>', i);
            out.push_back(text.substr(i, end + 1 - i));
            i = end + 1;
        } else if (c == '(') {
            size_t j = i + 1;
            int depth = 1;
            for (; j < text.size() && depth > 0; ++j) {
                if (text[j] == '\\')
                    ++j;
                else if (text[j] == '(')
                    ++depth;
                else if (text[j] == ')')
                    --depth;
            }
            out.push_back(text.substr(i, j - i));
            i = j;
        } else {
            size_t j = i + 1;
            while (j < text.size() && !is_space(text[j]) && !is_delimiter(text[j]))
                ++j;
            out.push_back(text.substr(i, j - i));
            i = j;
        }
    }
    std::string joined;
    for (const std::string& t : out) {
        if (!joined.empty())
            joined += ' ';
        joined += t;
    }
    return joined;
}

// The inflated content of a stream object, as tokens.
inline std::string content_tokens(const ReadPdf& pdf, int64_t number)
{
    const auto found = pdf.objects.find(number);
    if (found == pdf.objects.end() || !found->second.stream) {
        ADD_FAILURE() << "no stream object " << number;
        return {};
    }
    return tokens(inflate(*found->second.stream));
}

inline std::string object_tokens(const ReadPdf& pdf, int64_t number)
{
    const auto found = pdf.objects.find(number);
    if (found == pdf.objects.end()) {
        ADD_FAILURE() << "no object " << number;
        return {};
    }
    return tokens(found->second.text);
}

inline std::string temp_path(const std::string& name)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return (std::filesystem::path(::testing::TempDir()) /
            (std::string(info->test_suite_name()) + "." + info->name() + "." + name))
        .string();
}

// Runs the command through the shell; its exit status, or -1.
inline int run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes the file, runs `qpdf --check` on it (0 is clean: 3 means it had to
// warn, 2 that it failed) and reads its structure back. Gives the path with
// the structure.
inline ReadPdf check_pdf(const std::string& bytes, std::string* path_out = nullptr)
{
    const std::string path = temp_path("pdf");
    put_file(path, bytes);
    const std::string log = path + ".qpdf.txt";
    const int status =
        run(std::string(CLIVO_QPDF) + " --check '" + path + "' > '" + log + "' 2>&1");
    EXPECT_EQ(status, 0) << file_bytes(log);
    if (path_out)
        *path_out = path;
    return read_pdf(bytes);
}

// Renders page 1 of the file at `dpi` into straight RGBA, the PNG kept beside
// the file (path + ".page.png").
inline ImagePixels rendered_at(const std::string& pdf_path, int dpi)
{
    const std::string prefix = pdf_path + ".page";
    EXPECT_EQ(run(std::string(CLIVO_PDFTOPPM) + " -r " + std::to_string(dpi) +
                  " -png -singlefile '" + pdf_path + "' '" + prefix + "'"),
              0);
    const std::optional<ImageRecord> image = decode_image(prefix + ".png");
    if (!image) {
        ADD_FAILURE() << "no rendering at " << prefix << ".png";
        return {};
    }
    return image_pixels(*image).value_or(ImagePixels{});
}

// Page 1 at 72 dpi: one pixel a point.
inline ImagePixels rendered(const std::string& pdf_path)
{
    return rendered_at(pdf_path, 72);
}

using reference_pictures::expect_matches_reference;
using reference_pictures::picture_difference;
using reference_pictures::PictureDifference;
using reference_pictures::pixel_at;
using reference_pictures::Rgb;

}  // namespace quorin::pdf_reader
