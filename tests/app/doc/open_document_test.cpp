// Opening a file as a document: what is not a regular file, or is far too large
// for one, is refused before it is read; a missing file, text that is no JSON or
// nests too deeply, and a wrong member are named as such.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/doc/open_document.h"
#include "tests/quorin-runtime/stdlib/test_support.h"

namespace app {
namespace {

using quorin::Str;
using quorin::testing_support::TempFolder;

Str str(const std::string& s)
{
    return Str(std::string_view(s));
}

TEST(OpenDocument, RefusesWhatIsNoDocumentFileBeforeReadingIt)
{
    TempFolder folder;
    const std::string fifo = folder / "pipe.clivo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Sparse: its size is past the limit, though no byte of it is on the disk.
    const std::string large = folder / "large.clivo";
    std::fclose(std::fopen(large.c_str(), "w"));
    ASSERT_EQ(::truncate(large.c_str(), max_document_bytes + 1), 0);
    const std::string binary = folder / "binary.clivo";
    std::ofstream(binary) << "{\"title\": \"\xff\"}";
    const std::string text = folder / "text.clivo";
    std::ofstream(text) << "title: Slope";
    const std::string wrong = folder / "wrong.clivo";
    std::ofstream(wrong) << R"({"soils": [{"id": 1, "gamma": 18}]})";
    const std::string missing = folder / "missing.clivo";

    const std::string cut = folder / "cut.clivo";
    std::ofstream(cut) << "{\n  \"title\": \"Dam\",\n  \"soils\": [\n    {\"id\": 1, \"na";
    // Line ends of every kind count alike: the same cut as above, ended by CRs.
    const std::string cut_cr = folder / "cut_cr.clivo";
    std::ofstream(cut_cr) << "{\r  \"title\": \"Dam\",\r  \"soils\": [\r    {\"id\": 1, \"na";
    // Valid JSON whose 128th level opens at line 2 column 137.
    const std::string deep = folder / "deep.clivo";
    std::ofstream(deep) << "{\"title\": \"Deep\",\r\n \"soils\": " << std::string(130, '[')
                        << std::string(130, ']') << "}";
    // Places count from after a byte-order mark: the same place as without it.
    const std::string marked = folder / "marked.clivo";
    std::ofstream(marked) << "\xEF\xBB\xBFtitle: Slope";
    const std::string unreadable = folder / "unreadable.clivo";
    std::ofstream(unreadable) << "{}";
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);

    // The tool's sentence, and the same failure as the program gives it after "it ".
    struct Case {
        const char* what;
        std::string path;
        std::string problem;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"a pipe, which would block", fifo, fifo + " isn't a file: open a .clivo document.",
         "isn't a file"},
        {"a device that never ends", "/dev/zero", "/dev/zero isn't a file: open a .clivo document.",
         "isn't a file"},
        {"a folder", folder.path(), folder.path() + " isn't a file: open a .clivo document.",
         "isn't a file"},
        {"a file over the limit", large,
         large + " is larger than 64 MiB, too large for a document.",
         "is larger than 64 MiB, too large for a document"},
        {"a missing file", missing, missing + " doesn't exist.", "doesn't exist"},
        {"a file in a folder that is a file", text + "/x.clivo", text + "/x.clivo doesn't exist.",
         "doesn't exist"},
        {"bytes that are no UTF-8", binary, binary + " isn't UTF-8 text.", "isn't UTF-8 text"},
        {"text that is no JSON", text, text + " isn't JSON at line 1 column 2.",
         "isn't JSON at line 1 column 2"},
        {"a document cut short", cut, cut + " isn't JSON at line 4 column 18.",
         "isn't JSON at line 4 column 18"},
        {"a document cut short, its lines ended by CRs", cut_cr,
         cut_cr + " isn't JSON at line 4 column 18.", "isn't JSON at line 4 column 18"},
        {"JSON nested deeper than a document goes", deep,
         deep + " is JSON nested too deeply at line 2 column 137 (over 127 levels).",
         "is JSON nested too deeply at line 2 column 137 (over 127 levels)"},
        {"text that is no JSON after a byte-order mark", marked,
         marked + " isn't JSON at line 1 column 2.", "isn't JSON at line 1 column 2"},
        {"a member of the wrong type", wrong,
         wrong + " is no document: its member soils[0].gamma has the wrong type.",
         "isn't a Clivo document (its member soils[0].gamma has the wrong type)"},
    };
    // No permission bit stops root from reading.
    if (::geteuid() != 0) {
        cases.push_back({"a file without the right to read it", unreadable,
                         unreadable + " can't be read: check its access rights.",
                         "can't be read; check its access rights"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OpenedDocument opened = open_document(str(c.path));
        EXPECT_FALSE(opened.doc);
        EXPECT_EQ(opened.problem.view(), c.problem);
        EXPECT_EQ(opened.reason.view(), c.reason);
    }
}

TEST(OpenDocument, ReadsADocumentUpToTheLimit)
{
    TempFolder folder;
    const std::string path = folder / "slope.clivo";
    // A document padded with spaces to exactly the limit still opens.
    std::string text = R"({"title": "Slope", "soils": [{"id": 1}]})";
    text.resize(size_t(max_document_bytes), ' ');
    std::ofstream(path) << text;
    const OpenedDocument opened = open_document(str(path));
    ASSERT_TRUE(opened.doc) << opened.problem.view();
    EXPECT_TRUE(opened.problem.empty());
    EXPECT_EQ(opened.doc->title.view(), "Slope");
    EXPECT_EQ(opened.doc->soils.size(), 1);
}

// Editors on other systems begin UTF-8 files with a byte-order mark.
TEST(OpenDocument, ReadsPastAByteOrderMark)
{
    TempFolder folder;
    const std::string path = folder / "marked.clivo";
    std::ofstream(path) << "\xEF\xBB\xBF{\"title\": \"Slope\", \"soils\": [{\"id\": 1}]}";
    const OpenedDocument opened = open_document(str(path));
    ASSERT_TRUE(opened.doc) << opened.problem.view();
    EXPECT_EQ(opened.doc->title.view(), "Slope");
    EXPECT_EQ(opened.doc->soils.size(), 1);
}

}  // namespace
}  // namespace app
