// The template slope: its three cases, mirroring, and how unreadable or
// out-of-range dimensions are taken.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/doc/check_document.h"
#include "app/doc/document_file.h"
#include "app/examples/template_document.h"
#include "quorin-runtime/lib/json.h"

namespace app {
namespace {

using quorin::Str;

// "(x, y) (x, y) ..." of a region's corners, as texts.
std::string corners(const Region& r)
{
    std::string s;
    for (const Point& p : r.points) {
        if (!s.empty())
            s += ' ';
        s += '(' + p.x.std_string() + ", " + p.y.std_string() + ')';
    }
    return s;
}

TEST(TemplateDocument, CornersOfEachCase)
{
    struct Case {
        const char* what;
        const char* height;
        const char* slope;
        const char* crest;
        const char* beyond;
        const char* depth;
        bool foundation;
        bool left;
        const char* slope_corners;       // region 1, "Slope"
        const char* foundation_corners;  // region 2, "Foundation"; nullptr when none
    } cases[] = {
        {"start-up values", "10", "2", "15", "15", "5", false, false,
         "(0, 0) (50, 0) (50, 5) (35, 5) (15, 15) (0, 15)", nullptr},
        {"start-up values facing left", "10", "2", "15", "15", "5", false, true,
         "(50, 0) (0, 0) (0, 5) (15, 5) (35, 15) (50, 15)", nullptr},
        {"foundation soil", "10", "2", "15", "15", "5", true, false,
         "(0, 5) (35, 5) (15, 15) (0, 15)", "(0, 0) (50, 0) (50, 5) (35, 5) (0, 5)"},
        {"foundation soil facing left", "10", "2", "15", "15", "5", true, true,
         "(50, 5) (15, 5) (35, 15) (50, 15)", "(50, 0) (0, 0) (0, 5) (15, 5) (50, 5)"},
        {"depth 0 ignores the width beyond the toe and the foundation soil", "10", "2", "15", "15",
         "0", true, false, "(0, 0) (35, 0) (15, 10) (0, 10)", nullptr},
        {"depth -2 is no depth", "10", "2", "15", "15", "-2", false, false,
         "(0, 0) (35, 0) (15, 10) (0, 10)", nullptr},
        {"depth 0.0 is no depth", "10", "2", "15", "15", "0.0", true, false,
         "(0, 0) (35, 0) (15, 10) (0, 10)", nullptr},
        {"depth -0 is no depth, facing left", "10", "2", "15", "15", "-0", false, true,
         "(35, 0) (0, 0) (20, 10) (35, 10)", nullptr},
        {"depth not a number is 5, so the width beyond is read", "10", "2", "15", "7", "abc", false,
         false, "(0, 0) (42, 0) (42, 5) (35, 5) (15, 15) (0, 15)", nullptr},
        {"vertical face", "10", "0", "15", "15", "5", false, false,
         "(0, 0) (30, 0) (30, 5) (15, 5) (15, 15) (0, 15)", nullptr},
        {"height 0 and crest 0 take their bounds", "0", "2", "0", "0", "0", false, false,
         "(0, 0) (0.3, 0) (0.1, 0.1) (0, 0.1)", nullptr},
        {"negative height takes its bound", "-5", "2", "15", "0", "0", false, false,
         "(0, 0) (15.2, 0) (15, 0.1) (0, 0.1)", nullptr},
        {"negative slope and width beyond take 0, the toe's corner listed once", "10", "-1", "15",
         "-3", "5", false, false, "(0, 0) (15, 0) (15, 5) (15, 15) (0, 15)", nullptr},
        {"no width beyond the toe: the side reaches the toe", "10", "2", "15", "0", "5", false,
         false, "(0, 0) (35, 0) (35, 5) (15, 15) (0, 15)", nullptr},
        {"a width beyond the corners write as 0, facing left, with the soil below", "10", "2", "15",
         "4e-5", "5", true, true, "(35, 5) (0, 5) (20, 15) (35, 15)",
         "(35, 0) (0, 0) (0, 5) (35, 5)"},
        {"texts that are no number take the start-up values", "", " ", "x", "inf", "nan", false,
         false, "(0, 0) (50, 0) (50, 5) (35, 5) (15, 15) (0, 15)", nullptr},
        {"white space around numbers", " 10 ", "2\t", " 15", "15 ", " 5", false, false,
         "(0, 0) (50, 0) (50, 5) (35, 5) (15, 15) (0, 15)", nullptr},
        {"coordinates carry at most 4 decimals", "3", "1.33333", "15", "0", "0", false, false,
         "(0, 0) (19, 0) (15, 3) (0, 3)", nullptr},
        {"a depth the corners write as 0 is no depth, whatever the width and the soil below", "10",
         "2", "15", "15", "1e-9", true, false, "(0, 0) (35, 0) (15, 10) (0, 10)", nullptr},
        {"depth 0.00004 is no depth, facing left", "10", "2", "15", "15", "0.00004", false, true,
         "(35, 0) (0, 0) (20, 10) (35, 10)", nullptr},
        {"depth 0.00005 is written 0.0001 and kept", "10", "2", "15", "15", "0.00005", false, false,
         "(0, 0) (50, 0) (50, 0.0001) (35, 0.0001) (15, 10) (0, 10)", nullptr},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Document doc = template_document(Str(t.height), Str(t.slope), Str(t.crest),
                                               Str(t.beyond), Str(t.depth), t.foundation, t.left);
        const int64_t n = t.foundation_corners ? 2 : 1;
        ASSERT_EQ(doc.regions.size(), n);
        ASSERT_EQ(doc.soils.size(), n);
        EXPECT_EQ(doc.regions.at(0).name, "Slope");
        EXPECT_EQ(doc.regions.at(0).soil, 1);
        EXPECT_EQ(corners(doc.regions.at(0)), t.slope_corners);
        EXPECT_EQ(doc.soils.at(0).name, "Fill");
        if (n == 2) {
            EXPECT_EQ(doc.regions.at(1).id, 2);
            EXPECT_EQ(doc.regions.at(1).name, "Foundation");
            EXPECT_EQ(doc.regions.at(1).soil, 2);
            EXPECT_EQ(corners(doc.regions.at(1)), t.foundation_corners);
            EXPECT_EQ(doc.soils.at(1).id, 2);
            EXPECT_EQ(doc.soils.at(1).name, "Foundation");
        }
        for (const Region& r : doc.regions)
            EXPECT_EQ(r.size, "");
        // Whatever the dimensions, the document is ready to run.
        for (const Str& message : check_document(doc).errors)
            ADD_FAILURE() << message.std_string();
        // Apart from its soils and regions it is the blank document.
        Document rest = doc;
        rest.soils = {};
        rest.regions = {};
        EXPECT_EQ(rest, blank_document());
    }
}

TEST(TemplateDocument, SoilsOfTheTwoLayers)
{
    const Document doc = template_document("10"_s, "2"_s, "15"_s, "15"_s, "5"_s, true, false);
    ASSERT_EQ(doc.soils.size(), 2);
    const Soil fill{1,          "Fill"_s, "20"_s,   "20"_s,   "10"_s, "20"_s, "0"_s,
                    "100000"_s, "0.3"_s,  "1e-6"_s, "1e-6"_s, "0"_s,  false,  "1"_s};
    const Soil foundation{2,          "Foundation"_s, "20"_s,   "20"_s,   "20"_s, "25"_s, "0"_s,
                          "100000"_s, "0.3"_s,        "1e-6"_s, "1e-6"_s, "0"_s,  false,  "1"_s};
    EXPECT_EQ(doc.soils.at(0), fill);
    EXPECT_EQ(doc.soils.at(1), foundation);
}

// The blank document's settings are the ones a file may leave out: a file of
// an empty object opens as the blank document, and one that gives only a title
// and a soil keeps every setting of the blank document. (That they pass the
// checks as they stand is the template's test above.)
TEST(TemplateDocument, BlankDocumentIsWhatAFileLeavesOut)
{
    const quorin::JsonRoot empty = quorin::json_parse("{}"_s);
    const std::optional<Document> from_empty = read_document_json(empty.get());
    ASSERT_TRUE(from_empty);
    EXPECT_EQ(*from_empty, blank_document());

    const quorin::JsonRoot sparse = quorin::json_parse(
        R"({"title": "Cut", "soils": [{"id": 1, "name": "Clay", "c": "5", "phi": "25"}]})"_s);
    const std::optional<Document> from_sparse = read_document_json(sparse.get());
    ASSERT_TRUE(from_sparse);
    Document settings = *from_sparse;
    settings.title = Str();
    settings.soils = {};
    EXPECT_EQ(settings, blank_document());
}

}  // namespace
}  // namespace app
