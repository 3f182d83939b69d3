// The results' JSON tree: a record goes across and back unchanged, NaN and the
// infinities included, and the reader takes or refuses trees by the kinds of
// their values.
#include "app/analysis/results_json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using quorin::Array;
using quorin::Str;

// Infinities must come back from JSON with their sign, as the record's fields and list entries
// below check.
constexpr double inf = std::numeric_limits<double>::infinity();
// same_number compares bit patterns, so this NaN must come back with the same bits after the round
// trip, not merely as some NaN.
const double not_a_number = std::nan("");

// ---- Trees compared node for node ----

bool same_number(const quorin::JsonValue* a, const quorin::JsonValue* b)
{
    // Two numbers match only if their integer readings agree and their float readings agree bit
    // for bit. So a NaN equals itself, 0.0 differs from -0.0, and a value readable as an integer
    // on one side only counts as a difference.
    const std::optional<double> x = quorin::json_as_float(a), y = quorin::json_as_float(b);
    return quorin::json_as_int(a) == quorin::json_as_int(b) && x.has_value() == y.has_value() &&
           (!x || std::bit_cast<uint64_t>(*x) == std::bit_cast<uint64_t>(*y));
}

// The path of the first node where two trees differ: in kind, in their keys and
// their order, in length, or in a value (numbers bit for bit, so a NaN equals
// itself and 0 differs from -0), the root being "tree". Empty when they are
// alike.
std::string first_difference(const quorin::JsonValue* a, const quorin::JsonValue* b,
                             const std::string& path = "tree")
{
    // Kinds are compared first, so each case below only ever sees two nodes of the same kind.
    const int64_t type = quorin::json_type(a);
    if (type != quorin::json_type(b))
        return path + " (kind)";
    switch (type) {
    case quorin::json_type_bool:
        return quorin::json_as_bool(a) == quorin::json_as_bool(b) ? "" : path;
    case quorin::json_type_number:
        return same_number(a, b) ? "" : path;
    case quorin::json_type_string:
        return quorin::json_as_string(a) == quorin::json_as_string(b) ? "" : path;
    case quorin::json_type_array:
    case quorin::json_type_object:
        // Lengths are checked before the loop indexes both nodes with the same i. An object with
        // an extra key is reported as "(length)", not as a key mismatch.
        if (quorin::json_len(a) != quorin::json_len(b))
            return path + " (length)";
        for (int64_t i = 0; i < quorin::json_len(a); ++i) {
            std::string at = path + "[" + std::to_string(i) + "]";
            if (type == quorin::json_type_object) {
                // Keys are compared by position, so the same keys in another order count as a
                // difference.
                const std::optional<Str> key = quorin::json_key_at(a, i);
                if (key != quorin::json_key_at(b, i))
                    return at + " (key)";
                // Object children are named by key rather than index: the record's seconds field
                // is reported as "tree.seconds", a pore pressure as "tree.pore.node[2]".
                at = path + "." + key->std_string();
            }
            const std::string d =
                first_difference(quorin::json_at(a, i), quorin::json_at(b, i), at);
            if (!d.empty())
                return d;
        }
        return "";
    // Once the kinds match, null (and any other kind) has nothing more to compare.
    default:
        return "";
    }
}

// The path of a value (not a list or an object) of `full` equal to the one at the
// same place in `defaults`: a field that a round trip cannot tell from a missing
// key. Lists are empty in `defaults`, so only the fields of records count.
std::string first_default(const quorin::JsonValue* full, const quorin::JsonValue* defaults,
                          const std::string& path = "tree")
{
    // A node that defaults has no counterpart for ends the search on this branch with nothing
    // found.
    if (defaults == nullptr)
        return "";
    const int64_t type = quorin::json_type(full);
    // Objects are walked key by key, and each key is looked up by name in defaults, so order
    // doesn't matter here.
    if (type == quorin::json_type_object) {
        for (int64_t i = 0; i < quorin::json_len(full); ++i) {
            // The key exists because i is below json_len(full).
            const Str key = *quorin::json_key_at(full, i);
            const std::string d =
                first_default(quorin::json_at(full, i), quorin::json_get(defaults, key),
                              path + "." + key.std_string());
            if (!d.empty())
                return d;
        }
        return "";
    }
    // The lists in defaults are empty, so there is nothing to compare element by element.
    if (type == quorin::json_type_array)
        return "";
    // A leaf equal to its default, bit for bit, reports its path. For example, a working srf of
    // 1.0 would give "tree.stability.working.srf".
    return first_difference(full, defaults).empty() ? path : "";
}

// ---- A record with every field set, none at its value when missing ----

geo::TrialRun trial(double srf, double odd)
{
    // Every field of a trial is set away from the value the reader gives when the key is missing.
    // The odd entry lets the working and failure trials differ: one carries inf, the other NaN.
    geo::TrialRun t;
    t.srf = srf;
    t.converged = true;
    t.iterations = 412;
    t.u = {0.001, -0.002, odd};
    // Negative infinity inside a list.
    t.creep = {1e-5, -inf};
    t.stress = {-100.0, -50.0, 10.0, -30.0};
    t.yielding = {true, false, true};
    // A NaN inside a list, besides NaNs in single fields.
    t.barForce = {12.5, not_a_number};
    // A tiny magnitude checks that the text form keeps full precision.
    t.turn = {0.0, 1e-300};
    t.wallForce = {1.0, -2.0, 3.5};
    t.maxMove = 0.0123;
    return t;
}

// Every field is set and none is at its value when missing. That is what lets first_default prove
// that a key skipped by the reader would change the rewritten tree.
app::Results full_results()
{
    app::Results r;
    r.done = true;
    // A problem and errors sit beside done = true: the reader checks kinds, not whether the fields
    // agree with each other.
    r.problem = "The ground couldn't be divided into elements."_s;
    r.errors = {"There are no soils."_s};
    // Non-ASCII text must come back byte for byte.
    r.warnings = {"Slip circles: the circle doesn't cut the ground."_s, "ünïcode ✓"_s};
    r.seconds = not_a_number;

    geo::ModelSoil soil;
    soil.name = "Clay"_s;
    soil.gamma = 17;
    soil.gammaSat = 19;
    soil.c = 5;
    soil.phi = 25;
    soil.psi = 2;
    soil.e = 2e4;
    soil.nu = 0.35;
    soil.kx = 3e-8;
    soil.ky = 4e-9;
    soil.ru = 0.2;
    soil.drains = true;
    soil.bbar = 0.9;
    r.built.soils = {soil};
    r.built.regions = {geo::RegionPolygon{{0.0, 0.0, 10.0, 0.0, 10.0, 5.0}, 2, 0.75}};
    // Any mode but none, which is the value when the key is missing.
    r.built.water = geo::WaterMode::ru;
    r.built.table = {-1.0, 4.0, inf, 3.0};
    r.built.heads = {geo::ModelWaterLevel{8.0, -1.0, 2.0, 5.0}};
    // Not 9.81, the value when the key is missing.
    r.built.gammaW = 10.0;
    r.built.drawdown = true;
    r.built.drawdownLevel = 2.5;
    r.built.surcharges = {geo::ModelSurcharge{1.0, 2.0, 10.0, not_a_number}};
    r.built.lineLoads = {geo::ModelLineLoad{3.0, 50.0, -5.0}};
    r.built.kh = 0.1;
    r.built.kv = -0.05;
    r.built.bars = {geo::ModelBar{1.0, 2.0, 7.0, 0.5, 133.0, 26.7, 66667.0, 4.0, false}};
    r.built.walls = {geo::ModelWall{5.0, 8.0, 5.0, -4.0, 3.15e6, 7.2e4, 250.0, 0.5, false}};
    // Not 1.0, the value when the key is missing.
    r.built.size = 0.5;
    r.built.grade = true;
    r.built.gradeDepth = 3.0;

    // A negative zero, which the bitwise comparison tells apart from 0.0 if its sign is lost.
    r.mesh.x = {0.0, 1.0, 0.5, -0.0};
    r.mesh.y = {0.0, 0.0, 1.0, not_a_number};
    // tri names nodes 4 and 5 of a four-node mesh. The reader takes lists as they are, and only
    // results_misfit would name this.
    r.mesh.tri = {0, 1, 2, 3, 4, 5};
    r.mesh.soil = {0};
    r.mesh.edges = {0, 3, 1};
    // An empty inner node list must stay a list of its own, not vanish.
    r.mesh.barNodes = {{0, 3, 1}, {}};
    // Negative integers in an integer list.
    r.mesh.barLink = {-1, -1};
    r.mesh.wallNodes = {{1, 4, 2, 2, 5, 0}};
    r.mesh.problem = "none"_s;

    r.pore.node = {0.0, 9.81, -inf};
    r.pore.gp = {1.0, 2.0, 3.0};
    r.pore.head = {10.0, 9.5};
    r.pore.table = {0.0, 5.0, 10.0, 4.0};
    r.pore.flow = 2.5e-7;
    r.pore.iterations = 7;
    r.pore.warning = "The seepage didn't settle."_s;
    r.pore.problem = "x"_s;
    r.pore.outside = {0.0, 4.9};
    r.pore.sat = {true, false};
    r.pore.headAfter = {6.0};
    // The cut mesh copies the main one but gets its own problem, so a reader that filled one mesh
    // from the other's keys would show.
    r.pore.cut = r.mesh;
    r.pore.cut.problem = "cut"_s;
    // Nested float lists, the second one empty.
    r.pore.pond = {{40.0, 5.0, 49.95, 5.0}, {}};

    r.hasFem = true;
    r.hasLem = true;
    r.stability.done = true;
    r.stability.problem = "p"_s;
    r.stability.fos = 1.405;
    r.stability.held = 1.4;
    r.stability.failed = 1.41;
    r.stability.below = true;
    r.stability.above = true;
    r.stability.tried = {1.0, 1.25, 1.5625};
    r.stability.moves = {0.01, 0.02, inf};
    r.stability.settled = {true, true, false};
    r.stability.iterations = 4000;
    r.stability.working = trial(1.0625, inf);  // not at 1, the value when missing
    // The failure trial carries NaN where the working trial carries inf.
    r.stability.failure = trial(1.41, not_a_number);

    r.lem.done = true;
    r.lem.problem = "q"_s;
    r.lem.circle = geo::LemCircle{10.0, 20.0, 15.0, 1.0, 18.0};
    r.lem.slices = {
        geo::Slice{1.5, 0.4, 5.0, 1.0, 30.0, 5.0, 10.0, 0.36, 2.0, 31.0, -4.0, not_a_number}};
    r.lem.bishop = 2.081;
    r.lem.ordinary = 1.927;
    r.lem.spencer = 2.075;
    r.lem.lambda = 0.12;
    r.lem.spencerOk = true;
    // Not 1.0, the value when the key is missing.
    r.lem.direction = -1.0;
    r.lem.tried = 4321;
    r.lem.valid = 4000;
    r.lem.barForce = {55.0};
    r.lem.cutsWall = true;

    // Each of the seven lists holds its own value, so two lists swapped by the writer or the
    // reader would show.
    r.working = geo::FieldSet{{1.0}, {2.0}, {3.0}, {4.0}, {5.0}, {6.0}, {not_a_number}};
    r.failure = geo::FieldSet{{-inf}, {0.0}, {0.0}, {0.0}, {0.0}, {0.0}, {7.0}};
    r.barWorking = {12.0};
    r.barFailure = {inf};
    r.wallMoment = {30.0};
    r.wallMomentFailure = {45.0};
    r.wallShear = {8.0};
    // Negative zero again, this time among the wall results.
    r.wallShearFailure = {-0.0};
    r.wallOf = {0, 0, 1};
    // An integer well above small counts, which must stay an integer.
    r.equations = 9001;
    return r;
}

// Written, read and written again, the tree is the same node for node; every
// field of the record differs from its value when missing, so a key that the
// reader skipped would show.
TEST(ResultsJson, RoundTripKeepsEveryFieldWithNaNAndInfinities)
{
    // The test writes, reads and writes again, then compares the two trees.
    const quorin::JsonRoot tree = app::write_results_json(full_results());
    const std::optional<app::Results> read = app::read_results_json(tree.get());
    ASSERT_TRUE(read.has_value());
    // A field the reader skipped would come back at its default and differ here.
    EXPECT_EQ(first_difference(tree.get(), app::write_results_json(*read).get()), "");
    // Spot checks on the record itself: a NaN field and a negative infinity in a list survive the
    // reading.
    EXPECT_TRUE(std::isnan(read->seconds));
    EXPECT_EQ(read->pore.node.at(2), -inf);

    // An empty object reads as the record of defaults. Writing that record gives the tree of
    // values a missing key would produce.
    const quorin::JsonRoot empty = quorin::json_new_object();
    const std::optional<app::Results> defaults = app::read_results_json(empty.get());
    ASSERT_TRUE(defaults.has_value());
    // No leaf of the full tree equals its default, so the round-trip check above cannot miss a
    // skipped key.
    EXPECT_EQ(first_default(tree.get(), app::write_results_json(*defaults).get()), "");

    // The comparison itself sees a NaN that turned into a number.
    app::Results changed = *read;
    // A NaN replaced by 0 must be caught, and at the field's own path.
    changed.seconds = 0;
    EXPECT_EQ(first_difference(tree.get(), app::write_results_json(changed).get()), "tree.seconds");
}

TEST(ResultsJson, AnEmptyRecordRoundTrips)
{
    // The default record has empty lists and default values, and these too must survive a round
    // trip.
    const quorin::JsonRoot tree = app::write_results_json(app::Results{});
    const std::optional<app::Results> read = app::read_results_json(tree.get());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(first_difference(tree.get(), app::write_results_json(*read).get()), "");
}

// The test fails here if a case's own text isn't JSON, so the reader isn't blamed for it.
quorin::JsonRoot parse(const char* text)
{
    quorin::JsonRoot tree = quorin::json_parse(Str(text));
    // The root is returned even when it is null. The reader refuses a null root, as the last
    // refusal test checks.
    EXPECT_TRUE(tree) << "the case's own text is no JSON: " << text;
    return tree;
}

// Trees that read, and what they read as.
TEST(ResultsJson, AcceptsTreesByTheKindsOfTheirValues)
{
    // Each case checks its own fields with a captureless lambda, which converts to this function
    // pointer.
    struct Case {
        const char* what;
        const char* tree;
        void (*check)(const app::Results&);
    };
    const Case cases[] = {
        {"only done: every other field at its value when missing", R"({"done": true})",
         [](const app::Results& r) {
             EXPECT_TRUE(r.done);
             EXPECT_TRUE(r.problem.empty());
             EXPECT_TRUE(r.errors.empty() && r.warnings.empty());
             // The defaults below are exactly the values that full_results avoids: gammaW 9.81,
             // size 1.0, direction 1.0 and srf 1.0.
             EXPECT_EQ(r.seconds, 0.0);
             EXPECT_EQ(r.built.gammaW, 9.81);
             EXPECT_EQ(r.built.size, 1.0);
             EXPECT_EQ(r.built.water, geo::WaterMode::none);
             EXPECT_TRUE(r.built.soils.empty() && r.mesh.x.empty() && r.pore.node.empty());
             EXPECT_TRUE(r.pore.cut.x.empty());
             EXPECT_EQ(r.lem.direction, 1.0);
             EXPECT_EQ(r.stability.working.srf, 1.0);
             EXPECT_EQ(r.stability.failure.srf, 1.0);
             EXPECT_TRUE(r.working.move.empty() && r.failure.dev.empty());
             EXPECT_TRUE(r.wallOf.empty());
             EXPECT_EQ(r.equations, 0);
         }},
        {"the water mode as its word", R"({"built": {"water": "seepage"}})",
         [](const app::Results& r) { EXPECT_EQ(r.built.water, geo::WaterMode::seepage); }},
        {"the water mode as an object of one entry", R"({"built": {"water": {"seepage": []}}})",
         [](const app::Results& r) { EXPECT_EQ(r.built.water, geo::WaterMode::seepage); }},
        {"an integer written as a float without fraction", R"({"equations": 12.0})",
         [](const app::Results& r) { EXPECT_EQ(r.equations, 12); }},
        {"an f64 written as an integer", R"({"seconds": 3})",
         [](const app::Results& r) { EXPECT_EQ(r.seconds, 3.0); }},
        {"an f64 written as null", R"({"seconds": null, "pore": {"node": [1, null]}})",
         [](const app::Results& r) {
             // null reads as NaN, both for a single f64 and inside a float list.
             EXPECT_TRUE(std::isnan(r.seconds));
             ASSERT_EQ(r.pore.node.size(), 2);
             EXPECT_TRUE(std::isnan(r.pore.node.at(1)));
         }},
        {"a bar without its plate",
         R"({"built": {"bars": [{"x1": 0, "y1": 1, "x2": 2, "y2": 3,
                                  "capacity": 100, "bond": 20}]}})",
         [](const app::Results& r) {
             ASSERT_EQ(r.built.bars.size(), 1);
             const geo::ModelBar& b = r.built.bars.at(0);
             // A bar needs its coordinates, capacity and bond. plate, ea and free fall back to
             // true, 100000 and 0.
             EXPECT_TRUE(b.plate);
             EXPECT_EQ(b.ea, 100000.0);
             EXPECT_EQ(b.free, 0.0);
             EXPECT_EQ(b.capacity, 100.0);
         }},
        {"a wall with only its coordinates",
         R"({"built": {"walls": [{"x1": 5, "y1": 8, "x2": 5, "y2": -4}]}})",
         [](const app::Results& r) {
             ASSERT_EQ(r.built.walls.size(), 1);
             const geo::ModelWall& w = r.built.walls.at(0);
             // A wall needs only its four coordinates. Its stiffnesses, moment, roughness and
             // tightness take defaults.
             EXPECT_EQ(w.y2, -4.0);
             EXPECT_EQ(w.ea, 3000000.0);
             EXPECT_EQ(w.ei, 50000.0);
             EXPECT_EQ(w.moment, 0.0);
             EXPECT_EQ(w.rough, 0.67);
             EXPECT_TRUE(w.tight);
         }},
        {"an empty soil", R"({"built": {"soils": [{}]}})",
         [](const app::Results& r) {
             ASSERT_EQ(r.built.soils.size(), 1);
             const geo::ModelSoil& s = r.built.soils.at(0);
             EXPECT_TRUE(s.name.empty());
             // Every key of a soil is optional. Even name may be missing and reads as empty.
             EXPECT_EQ(s.gamma, 18.0);
             EXPECT_EQ(s.gammaSat, 20.0);
             EXPECT_EQ(s.c, 10.0);
             EXPECT_EQ(s.phi, 30.0);
             EXPECT_EQ(s.psi, 0.0);
             EXPECT_EQ(s.e, 100000.0);
             EXPECT_EQ(s.nu, 0.3);
             EXPECT_EQ(s.kx, 1e-6);
             EXPECT_EQ(s.ky, 1e-6);
             EXPECT_EQ(s.ru, 0.0);
             EXPECT_FALSE(s.drains);
             EXPECT_EQ(s.bbar, 1.0);
         }},
        {"water levels, surcharges and line loads with their required keys",
         R"({"built": {"heads": [{"head": 8, "x1": -1, "x2": 2}],
                       "surcharges": [{"x1": 0, "x2": 1, "q1": 10, "q2": 10}],
                       "lineLoads": [{"x": 3, "down": 50}]}})",
         [](const app::Results& r) {
             ASSERT_EQ(r.built.heads.size(), 1);
             // A water level's after falls back to 0, while its head, x1 and x2 are required.
             EXPECT_EQ(r.built.heads.at(0).after, 0.0);
             ASSERT_EQ(r.built.surcharges.size(), 1);
             EXPECT_EQ(r.built.surcharges.at(0).q2, 10.0);
             ASSERT_EQ(r.built.lineLoads.size(), 1);
             EXPECT_EQ(r.built.lineLoads.at(0).right, 0.0);
         }},
        {"a circle with a missing key, and a slice of no keys",
         R"({"lem": {"circle": {"xc": 4, "r": 9}, "slices": [{}]}})",
         [](const app::Results& r) {
             EXPECT_EQ(r.lem.circle.xc, 4.0);
             // Unlike bars, a circle may miss keys: yc falls back to 0.
             EXPECT_EQ(r.lem.circle.yc, 0.0);
             EXPECT_EQ(r.lem.circle.r, 9.0);
             ASSERT_EQ(r.lem.slices.size(), 1);
             EXPECT_EQ(r.lem.slices.at(0).normal, 0.0);
             EXPECT_EQ(r.lem.direction, 1.0);
         }},
        {"unknown keys anywhere, keys in any order",
         R"({"equations": 5, "extra": {"a": [1, "b"]},
             "stability": {"working": {"srf": 1.5, "colour": "red"}, "done": true},
             "done": true})",
         [](const app::Results& r) {
             // Unknown keys are ignored at any depth, and the order of keys doesn't matter.
             EXPECT_TRUE(r.done);
             EXPECT_EQ(r.equations, 5);
             EXPECT_TRUE(r.stability.done);
             EXPECT_EQ(r.stability.working.srf, 1.5);
         }},
        {"of two entries with one key the first counts", R"({"equations": 1, "equations": 2.5})",
         [](const app::Results& r) { EXPECT_EQ(r.equations, 1); }},
        {"lists of every kind",
         R"({"errors": ["a"], "wallOf": [0, 1.0], "pore": {"sat": [true],
             "pond": [[1, 2.5]], "cut": {"barNodes": [[1, 2, 3], []]}}})",
         [](const app::Results& r) {
             EXPECT_EQ(r.errors.at(0), "a"_s);
             // 1.0, a float without a fraction, reads as the integer 1 in an integer list.
             EXPECT_EQ(r.wallOf.at(1), 1);
             EXPECT_TRUE(r.pore.sat.at(0));
             EXPECT_EQ(r.pore.pond.at(0).at(1), 2.5);
             EXPECT_EQ(r.pore.cut.barNodes.at(0).at(2), 3);
             EXPECT_TRUE(r.pore.cut.barNodes.at(1).empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const quorin::JsonRoot tree = parse(c.tree);
        const std::optional<app::Results> read = app::read_results_json(tree.get());
        // An ASSERT ends the whole test at the first case the reader refuses.
        ASSERT_TRUE(read.has_value());
        c.check(*read);
    }
}

// Trees that are refused as a whole.
TEST(ResultsJson, RefusesTreesWithAValueOfTheWrongKind)
{
    // A single value of the wrong kind, at any depth, makes the reader refuse the whole tree
    // rather than skip the field.
    struct Case {
        const char* what;
        const char* tree;
    };
    const Case cases[] = {
        {"a root that is an array", "[]"},
        {"a root that is null", "null"},
        {"a root that is a number", "1"},
        {"done null", R"({"done": null})"},
        {"done a number", R"({"done": 1})"},
        {"problem null", R"({"problem": null})"},
        {"a float with a fraction for an integer", R"({"equations": 12.5})"},
        {"an integer too large", R"({"equations": 1e19})"},
        {"a string for an f64", R"({"seconds": "3"})"},
        {"a bool for an f64", R"({"seconds": true})"},
        {"a water mode of another word", R"({"built": {"water": "lake"}})"},
        {"a water mode as a number", R"({"built": {"water": 2}})"},
        {"a water mode as an object of two entries",
         R"({"built": {"water": {"seepage": 1, "table": 1}}})"},
        {"an object that is an array", R"({"built": []})"},
        {"a trial run that is a number", R"({"stability": {"working": 3}})"},
        {"a circle that is a list", R"({"lem": {"circle": [1, 2, 3]}})"},
        {"a list that is an object", R"({"warnings": {"a": "b"}})"},
        {"a text list with a number", R"({"errors": ["a", 1]})"},
        {"an integer list with a fraction", R"({"mesh": {"tri": [1.5]}})"},
        {"a flag list with a number", R"({"pore": {"sat": [1]}})"},
        {"a float list with a string", R"({"barWorking": [1, "2"]})"},
        {"a slice that is not an object", R"({"lem": {"slices": [1]}})"},
        {"a pond that is not a list", R"({"pore": {"pond": [1]}})"},
        {"a pond with a string", R"({"pore": {"pond": [[1, "a"]]}})"},
        {"node lists that are not lists", R"({"mesh": {"barNodes": [1]}})"},
        {"a bar without its capacity",
         R"({"built": {"bars": [{"x1": 0, "y1": 1, "x2": 2, "y2": 3, "bond": 20}]}})"},
        {"a wall without its toe's y", R"({"built": {"walls": [{"x1": 5, "y1": 8, "x2": 5}]}})"},
        {"a water level without its head", R"({"built": {"heads": [{"x1": 0, "x2": 1}]}})"},
        {"a surcharge without q2", R"({"built": {"surcharges": [{"x1": 0, "x2": 1, "q1": 10}]}})"},
        {"a line load without its load", R"({"built": {"lineLoads": [{"x": 3}]}})"},
        {"a line load whose load is a string",
         R"({"built": {"lineLoads": [{"x": null, "down": "50"}]}})"},
        {"a wrong kind deep inside the cut mesh", R"({"pore": {"cut": {"problem": 0}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const quorin::JsonRoot tree = parse(c.tree);
        // Each case must be refused outright, not read with the bad field set to its default.
        EXPECT_FALSE(app::read_results_json(tree.get()).has_value());
    }
    // A null root, as a failed parse gives, is refused too.
    EXPECT_FALSE(app::read_results_json(nullptr).has_value());
}

}  // namespace
