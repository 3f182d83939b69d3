// The report's blocks: two hand-made documents with hand-made results written
// out whole and compared with the copies beside this file (read against what the
// report must say), and a table of small changes to them, each checked by the
// lines it must or must not produce. The program runs with TZ=UTC.
#include "app/report/report_blocks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/analysis/results_json.h"
#include "app/doc/display_name.h"
#include "app/doc/document_file.h"
#include "app/report/block_line.h"
#include "quorin-runtime/lib/json.h"

namespace app {
namespace {

using quorin::Array;
using quorin::Str;

// 2026-03-14 09:05:30 UTC: the seconds are cut off, never rounded.
constexpr double fixed_now = 1773479130.0;
// Used by the last edge case to blank the failing trial's strength reduction factor; the report is
// expected to show a dash in its place.
const double nan = std::numeric_limits<double>::quiet_NaN();

// Stored documents, results trees and golden copies all live in the folder named by
// CLIVO_TEST_DATA, so every fixture and golden name is taken relative to it.
std::string data_path(const std::string& name)
{
    return std::string(CLIVO_TEST_DATA) + "/" + name;
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, so a missing
// fixture fails the parse check in load_fixture, and a missing golden copy fails the comparison.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pair report_blocks is built from; each test loads a fresh one so that no case's edits reach
// another.
struct Fixture {
    Document doc;
    Results results;
};

// The document `<name>.clivo` and the results tree `<name>_results.json`.
Fixture load_fixture(const std::string& name)
{
    // If either half fails to parse or read, that half is left default-built and the failure is
    // reported through the expectations below, so the remaining cases still run.
    Fixture f;
    const quorin::JsonRoot doc_tree =
        quorin::json_parse(Str(read_file(data_path(name + ".clivo"))));
    const quorin::JsonRoot results_tree =
        quorin::json_parse(Str(read_file(data_path(name + "_results.json"))));
    // EXPECT rather than ASSERT: one bad fixture marks the test failed without stopping the other
    // cases in the loop.
    EXPECT_TRUE(doc_tree && results_tree) << name;
    const std::optional<Document> doc = read_document_json(doc_tree.get());
    const std::optional<Results> results = read_results_json(results_tree.get());
    EXPECT_TRUE(doc && results) << name;
    if (doc)
        f.doc = *doc;
    if (results)
        f.results = *results;
    return f;
}

// Every comparison in this file is made on the one-line text form that report_block_line gives
// each block, not on the blocks themselves.
std::vector<std::string> block_lines(const Array<ReportBlock>& blocks)
{
    std::vector<std::string> lines;
    for (const ReportBlock& b : blocks)
        lines.push_back(report_block_line(b).std_string());
    return lines;
}

// Each report is compared line by line with its stored copy; on a difference the
// whole report is written beside the test binary for a person to read.
TEST(ReportBlocks, GoldenReports)
{
    // fixture is the stem of the stored files, name is the display name handed to the report, and
    // golden is the stored copy of the expected lines.
    struct Case {
        const char* fixture;
        const char* name;
        const char* golden;
    } const cases[] = {
        {"seepage_fe", "dam3.clivo", "seepage_fe.blocks"},
        {"table_support", "Untitled", "table_support.blocks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const Fixture f = load_fixture(c.fixture);
        // Each line is followed by a newline, including the last, so a golden copy must end with
        // one to compare equal.
        std::string text;
        for (const std::string& line :
             block_lines(report_blocks(f.doc, f.results, Str(c.name), fixed_now)))
            text += line + "\n";
        const std::string expected = read_file(data_path(c.golden));
        EXPECT_EQ(text, expected);
        // The .actual file has the golden file's name plus a suffix, so a person can compare the
        // two directly.
        if (text != expected)
            std::ofstream(std::string(c.golden) + ".actual", std::ios::binary) << text;
    }
}

// Whether `wanted` occur among `lines` in this order (not necessarily adjacent).
::testing::AssertionResult lines_in_order(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& wanted)
{
    // at only moves forward, so each wanted line must be found after the one matched before it.
    // For example, with lines {a, b, c} and wanted {c, a}: c matches at 2, at becomes 3, a is
    // never found, and the result is a failure. An empty wanted list succeeds, which lets cases
    // that only list absent lines pass this check.
    size_t at = 0;
    for (const std::string& w : wanted) {
        while (at < lines.size() && lines[at] != w)
            ++at;
        if (at == lines.size())
            return ::testing::AssertionFailure() << "missing, or out of order: " << w;
        // Stepping past the match keeps one report line from satisfying two equal wanted entries.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult no_line_starts(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& prefixes)
{
    // rfind(p, 0) == 0 is a prefix test. An empty list of prefixes always succeeds, so cases with
    // nothing absent check nothing here.
    for (const std::string& p : prefixes) {
        for (const std::string& line : lines) {
            if (line.rfind(p, 0) == 0)
                return ::testing::AssertionFailure() << "unexpected: " << line;
        }
    }
    return ::testing::AssertionSuccess();
}

// The heading part of the factor-of-safety table line. The row constants below begin with " // ",
// which is the separator between rows in the line form, so heading plus rows spells a whole table
// line.
const std::string factor_heads = "table: Method | Factor of safety | ";
// The finite-element row shows the factor of safety together with the last trial that held and the
// first that failed.
const std::string fem_row =
    " // Finite elements, strength reduction | 1.42 | held at 1.406, failed at 1.438";
// The three slip-circle rows in their fixed order; the Spencer case below rebuilds them with a
// dash in the middle row.
const std::string lem_rows = " // Bishop's simplified method | 1.388 | critical circle"
                             " // Spencer's method | 1.381 | same circle"
                             " // Ordinary method of slices | 1.251 | same circle";
// Heading of the strength reduction trials table; the cases that follow append the rows they
// expect.
const std::string trial_heads =
    "table: Strength reduction factor | Came to rest | Largest displacement (mm)";
// Appended to both drawdown paragraphs, so the closing sentence is checked for seepage drawdown
// and for a water table alike.
const std::string after_drawdown = " The factors of safety are for the moment just after.";

TEST(ReportBlocks, EdgeCases)
{
    using Change = std::function<void(Document&, Results&, Str&)>;
    // Each case names a fixture, an edit to the loaded document, results and display name, the
    // lines that must appear in order, and the line prefixes that must not appear at all.
    struct Case {
        const char* what;
        const char* fixture;
        Change change;
        std::vector<std::string> present;  // in this order
        std::vector<std::string> absent;   // no line begins so
    };
    const Case cases[] = {
        {"a title of spaces, no file",
         "seepage_fe",
         [](Document& d, Results&, Str& name) {
             // A title made only of spaces counts as none. With an empty path, display_name gives
             // the name that appears in the expected title.
             d.title = "   "_s;
             name = display_name(Str());
         },
         {"title: Slope stability: Untitled"},
         {}},
        {"a title with text keeps its spaces",
         "seepage_fe",
         [](Document& d, Results&, Str&) { d.title = "  Cut 2 "_s; },
         {"title:   Cut 2 "},
         {}},
        {"the display name keeps its extension",
         "seepage_fe",
         [](Document&, Results&, Str& name) { name = "dam.clivo"_s; },
         {"paragraph: Slope stability analysis \u00b7 dam.clivo \u00b7 2026-03-14 09:05"},
         {}},
        {"finite elements only",
         "seepage_fe",
         [](Document&, Results& r, Str&) { r.hasLem = false; },
         {factor_heads + fem_row},
         {"heading: Critical slip circle"}},
        {"slip circles only",
         "seepage_fe",
         [](Document&, Results& r, Str&) { r.hasFem = false; },
         {factor_heads + lem_rows},
         {"heading: Finite elements"}},
        {"neither analysis",
         "seepage_fe",
         [](Document&, Results& r, Str&) { r.hasFem = r.hasLem = false; },
         {factor_heads},
         {}},
        {"Spencer did not converge",
         "seepage_fe",
         [](Document&, Results& r, Str&) {
             // Spencer's value is set to a real number while spencerOk is false, so the expected
             // dash shows that the report goes by the flag and not by the value.
             r.hasFem = false;
             r.lem.spencerOk = false;
             r.lem.spencer = 1.2;
         },
         {factor_heads + " // Bishop's simplified method | 1.388 | critical circle"
                         " // Spencer's method | \u2013 | same circle"
                         " // Ordinary method of slices | 1.251 | same circle"},
         {}},
        {"two warnings",
         "seepage_fe",
         [](Document&, Results& r, Str&) {
             // Each warning becomes its own Note paragraph, placed after the factor table and
             // before the Model heading, in the order stored.
             r.warnings = {"First."_s, "Second."_s};
         },
         {"table: Method | Factor of safety | " + fem_row + lem_rows, "paragraph: Note: First.",
          "paragraph: Note: Second.", "heading: Model"},
         {}},
        {"a water table",
         "table_support",
         [](Document&, Results&, Str&) {},
         {"paragraph: Water: a water table through (0, 8), (40, 5); pore pressures are "
          "hydrostatic below it. Unit weight of water 9.81 kN/m\u00b3."},
         {"table: Soil | kx (m/s)"}},
        {"seepage with a drawdown lists the levels",
         "seepage_fe",
         [](Document&, Results&, Str&) {},
         {"paragraph: Rapid drawdown: water level 2 from 12 to 4 m; water level 3 from 10 to "
          "10 m." +
          after_drawdown},
         {}},
        {"a water table with a drawdown",
         "table_support",
         [](Document&, Results& r, Str&) { r.built.drawdown = true; },
         {"paragraph: Rapid drawdown: the standing water falls at once to the level 3 m." +
              after_drawdown,
          "table: Soil | In the drawdown | B-bar // Sand | drains freely | \u2013"},
         {}},
        {"a drawdown the validation did not apply",
         "seepage_fe",
         [](Document& d, Results& r, Str&) {
             // The document asks for a drawdown that the built model did not apply; no drawdown
             // lines are expected, so the report follows r.built rather than the document.
             d.drawdown = true;
             r.built.drawdown = false;
         },
         {},
         {"paragraph: Rapid drawdown", "table: Soil | In the drawdown"}},
        {"a surcharge with a blank end pressure",
         "table_support",
         [](Document&, Results&, Str&) {},
         {"table: Surcharge | From x (m) | To x (m) | Pressure (kPa) | At the end (kPa) // 1 | "
          "25 | 30 | 20 | 20"},
         {}},
        {"a geogrid has no spacing",
         "table_support",
         [](Document&, Results&, Str&) {},
         {"table: No. | Kind | Head (m) | Angle (\u00b0) | Length (m) | Capacity | Pull-out | "
          "Spacing (m) // 1 | Soil nail | 12, 7.5 | 15 | 8 | 150 | 40 | 1.5 // 2 | Geogrid | 22, "
          "10 | 0 | 6 | 30 | 25 | \u2013"},
         {}},
        {"a wall with a blank toe x and moment capacity",
         "table_support",
         [](Document&, Results&, Str&) {},
         {"table: Sheet pile | Top (m) | Toe (m) | EI (kN\u00b7m\u00b2/m) | EA (kN/m) | Moment "
          "capacity (kN\u00b7m/m) | Roughness | Stops seepage // 1 | 20, 10 | 20, 2 | 40000 | "
          "2000000 | no limit | 0.67 | no"},
         {}},
        {"no earthquake at kh 0 and kv 0.0",
         "table_support",
         [](Document& d, Results&, Str&) {
             // kh and kv are stored as text. Since "0.0" also suppresses the earthquake paragraph,
             // zero is recognised by its numeric value and not by its spelling.
             d.kh = "0"_s;
             d.kv = "0.0"_s;
         },
         {},
         {"paragraph: Earthquake"}},
        {"an earthquake of kv alone",
         "table_support",
         [](Document& d, Results&, Str&) {
             // A nonzero kv alone is enough for the earthquake paragraph, which still states kh =
             // 0.
             d.kh = "0"_s;
             d.kv = "-0.05"_s;
         },
         {"paragraph: Earthquake (pseudo-static): kh = 0 (positive to the right), kv = -0.05 "
          "(positive downward)."},
         {}},
        {"trials by ascending factor",
         "table_support",
         [](Document&, Results&, Str&) {},
         {trial_heads + " // 1.0000 | yes | 4.000 // 1.2500 | yes | 6.100 // 1.4844 | yes | "
                        "9.900 // 1.5625 | no | 300.00"},
         {}},
        {"equal factors keep the order run",
         "table_support",
         [](Document&, Results& r, Str&) {
             // Equal factors keep the order in which they were run. Moves are in metres and shown
             // in millimetres: 0.0123 gives 12.300 and 2.5 gives 2500.0.
             r.stability.tried = {1.5, 1.5};
             r.stability.settled = {true, false};
             r.stability.moves = {0.0123, 2.5};
         },
         {trial_heads + " // 1.5000 | yes | 12.300 // 1.5000 | no | 2500.0"},
         {}},
        {"the unsettled one first when it ran first",
         "table_support",
         [](Document&, Results& r, Str&) {
             // The same pair in the opposite run order; the expected rows swap with it, so the
             // order comes from the run and not from settled or moves.
             r.stability.tried = {1.5, 1.5};
             r.stability.settled = {false, true};
             r.stability.moves = {2.5, 0.0123};
         },
         {trial_heads + " // 1.5000 | no | 2500.0 // 1.5000 | yes | 12.300"},
         {}},
        {"moves shorter than tried",
         "table_support",
         [](Document&, Results& r, Str&) {
             // With three factors and two moves, the third row shows a dash for its displacement
             // instead of reading past the end of the list.
             r.stability.tried = {1, 1.25, 1.5};
             r.stability.moves = {0.001, 0.002};
             r.stability.settled = {true, true, false};
         },
         {trial_heads + " // 1.0000 | yes | 1.000 // 1.2500 | yes | 2.000 // 1.5000 | no | "
                        "\u2013"},
         {}},
        {"settled shorter than tried",
         "table_support",
         [](Document&, Results& r, Str&) {
             // Here settled is the short list, so the third row's Came to rest column shows a dash
             // while its move of 3.000 mm still appears.
             r.stability.tried = {1, 1.25, 1.5};
             r.stability.moves = {0.001, 0.002, 0.003};
             r.stability.settled = {true, true};
         },
         {trial_heads + " // 1.0000 | yes | 1.000 // 1.2500 | yes | 2.000 // 1.5000 | "
                        "\u2013 | 3.000"},
         {}},
        {"wall lists shorter than the moments",
         "table_support",
         [](Document&, Results& r, Str&) { r.wallShearFailure = {}; },
         {"table: Sheet pile | Moment as it stands (kN\u00b7m/m) | Moment at failure | Shear as "
          "it stands (kN/m) | Shear at failure // 1 | 85.250 | 140.50 | 40.125 | \u2013"},
         {}},
        {"no wall moments",
         "table_support",
         [](Document&, Results& r, Str&) { r.wallMoment = {}; },
         {},
         {"table: Sheet pile | Moment as it stands", "paragraph: The largest in each wall."}},
        {"no walls",
         "table_support",
         [](Document& d, Results&, Str&) { d.walls = {}; },
         {},
         {"table: Sheet pile", "paragraph: The largest in each wall.",
          "paragraph: A sheet pile wall"}},
        {"dry ground with finite elements",
         "seepage_fe",
         [](Document& d, Results&, Str&) { d.water = WaterMode::none; },
         {"paragraph: Water: none; the ground is dry."},
         {"heading: Pore pressure"}},
        {"a water table without finite elements",
         "table_support",
         [](Document&, Results& r, Str&) { r.hasFem = false; },
         {"heading: Pore pressure",
          "figure pore_pressure: Pore pressure (kPa), with the top of the water."},
         {"heading: Finite elements"}},
        {"a water table and a mesh without nodes",
         "table_support",
         [](Document&, Results& r, Str&) { r.mesh.x = {}; },
         {},
         {"heading: Pore pressure"}},
        {"a given circle without Spencer",
         "table_support",
         [](Document&, Results& r, Str&) { r.lem.spencerOk = false; },
         {"paragraph: Centre (20.500, 18.000) m, radius 14.250 m, from x = 8.31 to 33.07 m. "},
         {}},
        {"a critical circle",
         "seepage_fe",
         [](Document&, Results&, Str&) {},
         {"heading: Critical slip circle",
          "figure slip_circle: The circle with the lowest factor of safety by Bishop's "
          "simplified method, and its slices.",
          "paragraph: Centre (20.512, 18.004) m, radius 14.250 m, from x = 8.31 to 33.07 m. "
          "1200 circles were tried, 833 of them could slide. Spencer's side forces lean at "
          "12.4\u00b0."},
         {}},
        {"no Spencer sentence when it did not converge",
         "seepage_fe",
         [](Document&, Results& r, Str&) { r.lem.spencerOk = false; },
         {"paragraph: Centre (20.512, 18.004) m, radius 14.250 m, from x = 8.31 to 33.07 m. "
          "1200 circles were tried, 833 of them could slide."},
         {}},
        {"slices numbered in stored order",
         "seepage_fe",
         [](Document&, Results& r, Str&) {
             // Slices are built with x out of order and every other field left at its default. The
             // expected rows are numbered 1 to 3 in stored order, not sorted by x, and show zeros
             // elsewhere.
             Array<geo::Slice> slices;
             for (double x : {3.0, 1.0, 2.0})
                 slices.push(geo::Slice{.x = x});
             r.lem.slices = slices;
         },
         {"table: Slice | x (m) | Height (m) | Weight (kN/m) | u (kPa) | c\u2032 (kPa) | tan "
          "\u03c6\u2032 | N\u2032 (kN/m) // 1 | 3.00 | 0.00 | 0.0 | 0.0 | 0.0 | 0.000 | 0.0 // "
          "2 | 1.00 | 0.00 | 0.0 | 0.0 | 0.0 | 0.000 | 0.0 // 3 | 2.00 | 0.00 | 0.0 | 0.0 | "
          "0.0 | 0.000 | 0.0"},
         {}},
        {"no factor of the failing trial",
         "seepage_fe",
         [](Document&, Results& r, Str&) { r.stability.failure.srf = nan; },
         {"figure shear_strain: Shear strain in the run that first failed (strength reduction "
          "factor \u2013), on the deformed mesh: where the ground slides."},
         {}},
    };
    // Each case reloads its fixture, so the edits of one case never reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f = load_fixture(c.fixture);
        // Every case starts from this display name, and only cases that assign name change it.
        Str name = "dam3.clivo"_s;
        c.change(f.doc, f.results, name);
        const std::vector<std::string> lines =
            block_lines(report_blocks(f.doc, f.results, name, fixed_now));
        EXPECT_TRUE(lines_in_order(lines, c.present));
        EXPECT_TRUE(no_line_starts(lines, c.absent));
    }
}

// The shapes the layouts rely on: a table's rows are as wide as its headings and
// it has no text; every other block has no rows, and only a figure names one.
TEST(ReportBlocks, BlockShapes)
{
    // Both fixtures are checked, so blocks that only one of them produces are covered.
    for (const char* fixture : {"seepage_fe", "table_support"}) {
        SCOPED_TRACE(fixture);
        const Fixture f = load_fixture(fixture);
        // The display name has no bearing on the shapes being checked, so any name serves.
        for (const ReportBlock& b : report_blocks(f.doc, f.results, "x"_s, fixed_now)) {
            SCOPED_TRACE(report_block_line(b).std_string());
            if (b.kind == ReportBlockKind::table) {
                EXPECT_TRUE(b.text.empty());
                // ASSERT ends the whole test at the first table without rows, since the width
                // check below reads rows.at(0).
                ASSERT_FALSE(b.rows.empty());
                for (const Array<Str>& row : b.rows)
                    EXPECT_EQ(row.size(), b.rows.at(0).size());
            } else {
                EXPECT_TRUE(b.rows.empty());
            }
            if (b.kind != ReportBlockKind::figure) {
                // Every non-figure block must carry ReportFigure::model, so a layout can read the
                // figure field of figure blocks only.
                EXPECT_EQ(b.figure, ReportFigure::model);
            }
        }
    }
}

}  // namespace
}  // namespace app
