// The document file: defaults for what is missing, refusal of a file with a
// member of the wrong type, the reader's lenient forms, and round trips of
// documents through the tree and through the saved text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/doc/check_document.h"
#include "app/doc/document_file.h"
#include "app/examples/example_catalogue.h"
#include "app/examples/example_documents.h"
#include "app/examples/template_document.h"
#include "quorin-runtime/lib/json.h"
#include "tests/app/doc/doc_fixtures.h"

namespace app {
namespace {

using quorin::Array;
using quorin::JsonRoot;
using quorin::Str;

std::optional<Document> read_text(std::string_view text)
{
    const JsonRoot tree = quorin::json_parse(Str(text));
    EXPECT_TRUE(tree) << "the fixture is JSON: " << text;
    return read_document_json(tree.get());
}

std::string compact(JsonRoot tree)
{
    return quorin::json_stringify(std::move(tree), false).std_string();
}

// A cut slope with every kind of item and a value in every field: two soils in
// two layers, a water table with a drawdown, loads on the crest, a nail and an
// anchor through the face, a sheet pile behind the crest and a given circle.
Document cut_slope()
{
    Document d;
    d.title = Str("Cut slope with support");
    Soil clay{1,          Str("Clay"), Str("18"),   Str("20"),   Str("8"), Str("24"), Str("0"),
              Str("2e4"), Str("0.3"),  Str("1e-8"), Str("1e-9"), Str("0"), false,     Str("1")};
    Soil sand{2,           Str("Dense sand"), Str("19"),  Str("21"),   Str("0"),
              Str("36"),   Str("6"),          Str("8e4"), Str("0.25"), Str("1e-4"),
              Str("1e-4"), Str("0.1"),        true,       Str("0.5")};
    d.soils = {clay, sand};
    Region base{1, Str("Base"), 2, points({{"0", "0"}, {"40", "0"}, {"40", "5"}, {"0", "5"}}),
                Str("")};
    Region upper{
        2, Str("Upper"), 1,
        points({{"0", "5"}, {"40", "5"}, {"40", "20"}, {"25", "20"}, {"15", "10"}, {"0", "10"}}),
        Str("0.8")};
    d.regions = {base, upper};
    d.water = WaterMode::table;
    d.table = points({{"0", "8"}, {"20", "9"}, {"40", "12"}});
    d.heads.push(WaterLevel{1, Str("9"), Str("0"), Str("15"), Str("")});  // kept, not read
    d.gammaW = Str("9.81");
    d.drawdown = true;
    d.drawdownLevel = Str("6");
    d.surcharges.push(Surcharge{1, Str("32"), Str("38"), Str("20"), Str("10")});
    d.lineLoads.push(LineLoad{1, Str("34"), Str("50"), Str("5")});
    d.kh = Str("0.1");
    d.kv = Str("-0.05");
    d.bars.push(Bar{1, BarKind::nail, Str("20"), Str("15"), Str("15"), Str("8"), BarSide::automatic,
                    Str("200"), Str("1.5"), Str("40"), Str("100000"), Str("0"), true});
    d.bars.push(Bar{2, BarKind::anchor, Str("23"), Str("18"), Str("20"), Str("12"), BarSide::right,
                    Str("400"), Str("2"), Str("60"), Str("200000"), Str("4"), false});
    d.walls.push(Wall{1, Str("30"), Str("20"), Str(""), Str("12"), Str("3150000"), Str("72000"),
                      Str("300"), Str("0.67"), true});
    d.size = Str("");
    d.grade = true;
    d.gradeDepth = Str("6");
    d.runFem = true;
    d.runLem = true;
    d.tolerance = Str("0.0001");
    d.limit = Str("1000");
    d.accuracy = Str("0.01");
    d.slices = Str("40");
    d.minDepth = Str("0.5");
    d.circleGiven = true;
    d.circleX = Str("18");
    d.circleY = Str("32");
    d.circleR = Str("24");
    d.circleFrom = Str("");
    d.circleTo = Str("");
    return d;
}

TEST(DocumentFile, EmptyObjectReadsAsTheDefaultsAndGivesTwoMessages)
{
    const std::optional<Document> doc = read_text("{}");
    ASSERT_TRUE(doc);
    Document want;
    want.gammaW = Str("9.81");
    want.kh = Str("0");
    want.kv = Str("0");
    want.runFem = true;
    want.runLem = true;
    want.tolerance = Str("0.0001");
    want.limit = Str("1000");
    want.accuracy = Str("0.01");
    want.slices = Str("40");
    EXPECT_EQ(*doc, want);

    const geo::AnalysisModel m = check_document(*doc);
    ASSERT_EQ(m.errors.size(), 2);
    EXPECT_EQ(m.errors.at(0), "There are no soils."_s);
    EXPECT_EQ(m.errors.at(1), "There are no regions: draw the ground first."_s);
    // The bounding box of no regions is [0, 0, 1, 1].
    EXPECT_EQ(m.built.size, 1.0);
    EXPECT_DOUBLE_EQ(m.built.gradeDepth, 0.2);
    EXPECT_DOUBLE_EQ(m.minDepth, 0.02);
}

TEST(DocumentFile, ItemsWithOnlyAnIdTakeEveryDefaultAndAreWrittenInOrder)
{
    const std::optional<Document> doc = read_text(R"json({
        "soils": [{"id": 1}], "regions": [{"id": 2, "points": [{}]}],
        "table": [{"x": "1"}], "heads": [{"id": 3}], "surcharges": [{"id": 4}],
        "lineLoads": [{"id": 5}], "bars": [{"id": 6}], "walls": [{"id": 7}]})json");
    ASSERT_TRUE(doc);
    const char* want =
        R"json({"title":"",)json"
        R"json("soils":[{"id":1,"name":"Soil","gamma":"18","gammaSat":"20","c":"10","phi":"30",)json"
        R"json("psi":"0","e":"100000","nu":"0.3","kx":"1e-6","ky":"1e-6","ru":"0",)json"
        R"json("drains":false,"bbar":"1"}],)json"
        R"json("regions":[{"id":2,"name":"Region","soil":1,"points":[{"x":"0","y":"0"}],)json"
        R"json("size":""}],)json"
        R"json("water":"none","table":[{"x":"1","y":"0"}],)json"
        R"json("heads":[{"id":3,"head":"0","x1":"0","x2":"0","after":""}],)json"
        R"json("gammaW":"9.81","drawdown":false,"drawdownLevel":"",)json"
        R"json("surcharges":[{"id":4,"x1":"0","x2":"0","q1":"10","q2":""}],)json"
        R"json("lineLoads":[{"id":5,"x":"0","down":"50","right":"0"}],)json"
        R"json("kh":"0","kv":"0",)json"
        R"json("bars":[{"id":6,"kind":"nail","x":"0","y":"0","angle":"15","length":"8",)json"
        R"json("side":"auto","capacity":"200","spacing":"1.5","bond":"40","ea":"100000",)json"
        R"json("free":"4","plate":true}],)json"
        R"json("walls":[{"id":7,"x":"0","top":"0","toeX":"","toe":"0","ea":"3150000",)json"
        R"json("ei":"72000","moment":"","rough":"0.67","tight":true}],)json"
        R"json("size":"","grade":false,"gradeDepth":"","runFem":true,"runLem":true,)json"
        R"json("tolerance":"0.0001","limit":"1000","accuracy":"0.01","slices":"40",)json"
        R"json("minDepth":"","circleGiven":false,"circleX":"","circleY":"","circleR":"",)json"
        R"json("circleFrom":"","circleTo":""})json";
    EXPECT_EQ(compact(write_document_json(*doc)), want);
}

// The refusal names the member, by its path from the top, and what is wrong
// with it.
TEST(DocumentFile, AMemberOfTheWrongTypeRefusesTheWholeFile)
{
    struct Case {
        const char* text;
        const char* fault;
    };
    const Case refused[] = {
        {"[]", "it holds no JSON object"},
        {R"("document")", "it holds no JSON object"},
        {"null", "it holds no JSON object"},
        {"5", "it holds no JSON object"},
        {R"({"title": 5})", "its member title has the wrong type"},
        {R"({"title": null})", "its member title has the wrong type"},
        {R"({"drawdown": 1})", "its member drawdown has the wrong type"},
        {R"({"runFem": "true"})", "its member runFem has the wrong type"},
        {R"({"soils": {}})", "its member soils has the wrong type"},
        {R"({"soils": "none"})", "its member soils has the wrong type"},
        {R"({"soils": [5]})", "its member soils[0] has the wrong type"},
        {R"({"soils": [{"name": "Clay"}]})", "its member soils[0].id is missing"},
        {R"({"soils": [{"id": "1"}]})", "its member soils[0].id has the wrong type"},
        {R"({"soils": [{"id": 2.5}]})", "its member soils[0].id has the wrong type"},
        {R"({"soils": [{"id": null}]})", "its member soils[0].id has the wrong type"},
        {R"({"heads": [{"id": 9.3e18}]})", "its member heads[0].id has the wrong type"},
        {R"({"soils": [{"id": 1, "gamma": 18}]})", "its member soils[0].gamma has the wrong type"},
        {R"({"soils": [{"id": 1}, {"id": 2, "drains": null}]})",
         "its member soils[1].drains has the wrong type"},
        {R"({"water": "Seepage"})", "its member water isn't one of its words"},
        {R"({"water": "dry"})", "its member water isn't one of its words"},
        {R"({"water": 2})", "its member water has the wrong type"},
        {R"({"water": {}})", "its member water has the wrong type"},
        {R"({"water": {"seepage": 1, "table": 1}})", "its member water has the wrong type"},
        {R"({"water": ["seepage"]})", "its member water has the wrong type"},
        {R"({"bars": [{"id": 1, "kind": "Nail"}]})",
         "its member bars[0].kind isn't one of its words"},
        {R"({"bars": [{"id": 1, "side": {"up": true}}]})",
         "its member bars[0].side isn't one of its words"},
        {R"({"bars": [{"id": 1, "plate": "yes"}]})", "its member bars[0].plate has the wrong type"},
        {R"({"regions": [{"id": 1, "soil": "1"}]})",
         "its member regions[0].soil has the wrong type"},
        {R"({"regions": [{"id": 1, "soil": 1.5}]})",
         "its member regions[0].soil has the wrong type"},
        {R"({"regions": [{"id": 1, "points": [{"x": "0", "y": "0"}, "1,1"]}]})",
         "its member regions[0].points[1] has the wrong type"},
        {R"({"regions": [{"id": 1, "points": [3]}]})",
         "its member regions[0].points[0] has the wrong type"},
        {R"({"regions": [{"id": 1, "points": [{"x": 0}]}]})",
         "its member regions[0].points[0].x has the wrong type"},
        {R"({"regions": [{"id": 1, "points": {}}]})",
         "its member regions[0].points has the wrong type"},
        {R"({"table": [{"x": "0", "y": "1"}, null]})", "its member table[1] has the wrong type"},
        {R"({"walls": [{"id": 1, "tight": true}, {"id": 2, "ea": ["1"]}]})",
         "its member walls[1].ea has the wrong type"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(read_text(c.text));
        const JsonRoot tree = quorin::json_parse(Str(std::string_view(c.text)));
        EXPECT_EQ(document_json_fault(tree.get()).view(), c.fault);
    }
    const JsonRoot fine = quorin::json_parse(R"({"soils": [{"id": 1}]})"_s);
    EXPECT_TRUE(document_json_fault(fine.get()).empty());
}

TEST(DocumentFile, LenientForms)
{
    struct Case {
        const char* what;
        const char* text;
        void (*check)(const Document&);
    };
    const Case cases[] = {
        {"a choice as an object of one member, its value ignored",
         R"({"water": {"seepage": null}, "bars": [{"id": 1, "kind": {"anchor": [1, 2]}}]})",
         [](const Document& d) {
             EXPECT_EQ(d.water, WaterMode::seepage);
             EXPECT_EQ(d.bars.at(0).kind, BarKind::anchor);
         }},
        {"an id and a soil written as integral floats",
         R"({"regions": [{"id": 3.0, "soil": -2.0}]})",
         [](const Document& d) {
             EXPECT_EQ(d.regions.at(0).id, 3);
             EXPECT_EQ(d.regions.at(0).soil, -2);
         }},
        {"a soil without gamma gets 18", R"({"soils": [{"id": 4, "name": "Silt"}]})",
         [](const Document& d) {
             EXPECT_EQ(d.soils.at(0).name, "Silt"_s);
             EXPECT_EQ(d.soils.at(0).gamma, "18"_s);
         }},
        {"a bar without kind and side: a nail into the ground held by a plate",
         R"({"bars": [{"id": 1}]})",
         [](const Document& d) {
             EXPECT_EQ(d.bars.at(0).kind, BarKind::nail);
             EXPECT_EQ(d.bars.at(0).side, BarSide::automatic);
             EXPECT_TRUE(d.bars.at(0).plate);
         }},
        {"a point without y gets 0",
         R"({"regions": [{"id": 1, "points": [{"x": "2"}]}], "table": [{"y": "7"}]})",
         [](const Document& d) {
             EXPECT_EQ(d.regions.at(0).points.at(0), (Point{"2"_s, "0"_s}));
             EXPECT_EQ(d.table.at(0), (Point{"0"_s, "7"_s}));
         }},
        {"unknown keys are ignored everywhere",
         R"({"version": 3, "soils": [{"id": 1, "colour": "red"}],
             "regions": [{"id": 1, "points": [{"x": "1", "y": "2", "z": 9}]}]})",
         [](const Document& d) {
             EXPECT_EQ(d.soils.size(), 1);
             EXPECT_EQ(d.regions.at(0).points.at(0), (Point{"1"_s, "2"_s}));
         }},
        {"a key written twice counts with its first value; the second is not read",
         R"({"title": "First", "title": 5, "walls": [{"id": 1, "id": 2, "x": "3", "x": null}]})",
         [](const Document& d) {
             EXPECT_EQ(d.title, "First"_s);
             EXPECT_EQ(d.walls.at(0).id, 1);
             EXPECT_EQ(d.walls.at(0).x, "3"_s);
         }},
        {"texts are kept exactly, also when they are no numbers",
         R"({"kh": " 0.1 ", "limit": "lots", "soils": [{"id": 1, "c": "1,5"}]})",
         [](const Document& d) {
             EXPECT_EQ(d.kh, " 0.1 "_s);
             EXPECT_EQ(d.limit, "lots"_s);
             EXPECT_EQ(d.soils.at(0).c, "1,5"_s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Document> doc = read_text(c.text);
        ASSERT_TRUE(doc);
        c.check(*doc);
    }
}

TEST(DocumentFile, WrittenDocumentsReadBackEqual)
{
    struct Case {
        const char* what;
        Document doc;
    };
    Document odd = cut_slope();
    odd.title = Str(" padded title\t");
    odd.soils.mut(0).gamma = Str("heavy");
    odd.soils.mut(1).id = -7;
    odd.regions.mut(0).id = 2;  // the same id as the next region
    odd.regions.mut(1).soil = -7;
    odd.regions.mut(1).points = {};
    odd.bars.mut(0).kind = BarKind::geogrid;
    odd.bars.mut(0).side = BarSide::left;
    odd.water = WaterMode::ru;
    odd.table = {};
    odd.limit = Str("1e300");
    odd.circleTo = Str("\"quoted\" \\ and ünïcode");
    Document extremes;
    extremes.soils.push(Soil{});
    extremes.soils.mut(0).id = INT64_MIN;
    extremes.regions.push(Region{});
    extremes.regions.mut(0).id = INT64_MAX;
    extremes.regions.mut(0).soil = INT64_MIN;
    const Case cases[] = {
        {"a cut slope with every kind of item", cut_slope()},
        {"texts that are no numbers, padded texts, negative and repeated ids", odd},
        {"an empty document with both analyses off", Document{}},
        {"ids at the ends of 64 bits", extremes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // As the worker receives it: the tree itself.
        JsonRoot tree = write_document_json(c.doc);
        const std::optional<Document> back = read_document_json(tree.get());
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c.doc);
        // As a file: the indented text, parsed again.
        const Str text = quorin::json_stringify(std::move(tree), true);
        const JsonRoot parsed = quorin::json_parse(text);
        const std::optional<Document> from_file = read_document_json(parsed.get());
        ASSERT_TRUE(from_file);
        EXPECT_EQ(*from_file, c.doc);
    }
}

TEST(DocumentFile, HandBuiltExampleWritesReadsBackAndValidates)
{
    const Document doc = cut_slope();
    JsonRoot tree = write_document_json(doc);
    const std::optional<Document> back = read_document_json(tree.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, doc);

    const geo::AnalysisModel m = check_document(*back);
    EXPECT_TRUE(m.errors.empty()) << (m.errors.empty() ? "" : m.errors.at(0).std_string());
    EXPECT_EQ(m.built.soils.size(), 2);
    EXPECT_EQ(m.built.regions.size(), 2);
    EXPECT_EQ(m.built.surcharges.size(), 1);
    EXPECT_EQ(m.built.lineLoads.size(), 1);
    EXPECT_EQ(m.built.bars.size(), 2);
    EXPECT_EQ(m.built.walls.size(), 1);
    EXPECT_TRUE(m.built.drawdown);
    EXPECT_TRUE(m.circleGiven);
    EXPECT_DOUBLE_EQ(m.built.size, 1.2);  // 600 m² of ground
}

// Saved and opened again, every built-in example and the new document are what
// they were, and ready to run.
TEST(DocumentFile, EveryExampleSavesOpensEqualAndValidates)
{
    std::vector<std::pair<std::string, Document>> docs = {{"new document", blank_document()}};
    for (const ExampleEntry& entry : example_catalogue())
        docs.emplace_back(entry.id.std_string(), build_example(entry.id));
    ASSERT_EQ(docs.size(), 29u);
    for (const auto& [name, doc] : docs) {
        SCOPED_TRACE(name);
        const Str text = quorin::json_stringify(write_document_json(doc), true);
        const JsonRoot parsed = quorin::json_parse(text);
        const std::optional<Document> opened = read_document_json(parsed.get());
        ASSERT_TRUE(opened);
        EXPECT_EQ(*opened, doc);
        if (name == "new document")
            continue;  // it has no ground yet
        const geo::AnalysisModel m = check_document(*opened);
        for (const Str& message : m.errors)
            ADD_FAILURE() << message.std_string();
    }
}

TEST(DocumentFile, PointLists)
{
    const Array<Point> pts = points({{"0", "1.5"}, {"x", " 2 "}});
    JsonRoot tree = write_points_json(pts);
    EXPECT_EQ(compact(write_points_json(pts)), R"([{"x":"0","y":"1.5"},{"x":"x","y":" 2 "}])");
    const std::optional<Array<Point>> back = read_points_json(tree.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, pts);
    EXPECT_EQ(compact(write_points_json({})), "[]");

    const char* refused[] = {"{}", R"("0,0")", R"([{"x": "0"}, 5])", R"([{"x": 1}])", "null"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        const JsonRoot t = quorin::json_parse(Str(text));
        EXPECT_FALSE(read_points_json(t.get()));
    }
    EXPECT_FALSE(read_points_json(nullptr));
}

}  // namespace
}  // namespace app
