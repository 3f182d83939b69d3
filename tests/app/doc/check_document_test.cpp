// Validation: one table per step. Every row edits a small valid document (one
// soil, a 20 m x 10 m block of ground, element size 1) and gives the exact
// messages in their order, and where it matters what entered the model.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/doc/check_document.h"
#include "tests/app/doc/doc_fixtures.h"

namespace app {
namespace {

using quorin::Array;
using quorin::Str;

// The one soil of the valid document. Its id 1 is what block() names as its soil, and every text
// lies inside the range the Soils rows probe. SoilFieldsEnterTheModel shows these texts read into
// a ModelSoil in the order name, unit weights, c, φ, ψ, E, ν, kx, ky, ru, drains, B-bar.
Soil clay()
{
    Soil s;
    s.id = 1;
    s.name = Str("Clay");
    s.gamma = Str("18");
    s.gammaSat = Str("20");
    s.c = Str("10");
    s.phi = Str("30");
    s.psi = Str("0");
    s.e = Str("100000");
    s.nu = Str("0.3");
    s.kx = Str("1e-6");
    s.ky = Str("1e-6");
    s.ru = Str("0");
    s.bbar = Str("1");
    return s;
}

// A 20 m x 10 m rectangle from the origin, its corners in order round the outline. Its 200 m² of
// area and 10 m of height are what the automatic element size (0.68) and the automatic slip depth
// (0.2) in later rows come from.
Region block()
{
    Region r;
    r.id = 1;
    r.name = Str("Ground");
    r.soil = 1;
    r.points = points({{"0", "0"}, {"20", "0"}, {"20", "10"}, {"0", "10"}});
    return r;
}

// A horizontal soil nail from (2, 5) into the block, 4 m long.
Bar nail()
{
    // With spacing 2 the model holds the nail per metre run: capacity 200 / 2 = 100, bond 40 / 2 =
    // 20 and EA 100000 / 2 = 50000. From the head (2, 5), at angle 0 on the right side, it ends at
    // x = 2 + 4 = 6, as the first Bars row expects.
    Bar b;
    b.id = 1;
    b.x = Str("2");
    b.y = Str("5");
    b.angle = Str("0");
    b.length = Str("4");
    b.side = BarSide::right;
    b.capacity = Str("200");
    b.spacing = Str("2");
    b.bond = Str("40");
    b.ea = Str("100000");
    b.free = Str("1");
    b.plate = true;
    return b;
}

// A vertical sheet pile from the surface at x = 10 down to y = 2.
Wall pile()
{
    // The toe's x is left as built, and the first Walls row expects the model's toe x to equal x
    // (10): a vertical wall. With no moment text the model's moment is 0.
    Wall w;
    w.id = 1;
    w.x = Str("10");
    w.top = Str("10");
    w.toe = Str("2");
    w.ea = Str("3150000");
    w.ei = Str("72000");
    w.rough = Str("0.67");
    w.tight = true;
    return w;
}

Document valid_document()
{
    // Every row starts from this document and must get no message from it. The water mode is left
    // as built, and the Water rows treat that as mode none. The minimum slip depth and the depth
    // of the fine elements are also left as built, so those two are worked out automatically. Both
    // analyses are on, since a given circle is read only when the slip-circle analysis runs.
    Document d;
    d.title = Str("Block");
    d.soils.push(clay());
    d.regions.push(block());
    d.gammaW = Str("9.81");
    d.kh = Str("0");
    d.kv = Str("0");
    d.size = Str("1");
    d.runFem = true;
    d.runLem = true;
    d.tolerance = Str("0.0001");
    d.limit = Str("1000");
    d.accuracy = Str("0.01");
    d.slices = Str("40");
    return d;
}

// The errors become std::string so that a failed EXPECT_EQ prints each message, and so that the
// order of the messages counts as well as their text.
std::vector<std::string> messages(const geo::AnalysisModel& m)
{
    std::vector<std::string> out;
    for (const Str& e : m.errors)
        out.push_back(e.std_string());
    return out;
}

// The points are stored flat, as x and y pairs, so a whole outline or water table compares at once
// as one vector, e.g. {10, 0, 10, 5} for the corners (10, 0) and (10, 5).
std::vector<double> values(const Array<double>& a)
{
    return std::vector<double>(a.begin(), a.end());
}

// One row of a table. The edit is applied to a fresh valid document; the messages must match
// exactly and in their order. The edit and the check are plain function pointers, so the lambdas
// in the rows must capture nothing.
struct Case {
    const char* what;
    void (*edit)(Document&);
    std::vector<std::string> messages;
    void (*check)(const geo::AnalysisModel&) = nullptr;  // what entered the model
};

// Each case builds its own valid document, so no edit carries over to the next row.
void run(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = valid_document();
        c.edit(doc);
        const geo::AnalysisModel m = check_document(doc);
        EXPECT_EQ(messages(m), c.messages);
        // A row checks the model only when what entered it matters; most rows test their messages
        // alone.
        if (c.check)
            c.check(m);
    }
}

// check_number appends its message, prefixed with the given name ("It"), and returns the parsed
// value even when that value is out of range, as "-1e300" shows. When the text isn't a number it
// returns 0. Spaces around the text are dropped, and both bounds are inclusive. "1,5" and "inf"
// aren't numbers.
TEST(CheckNumber, NotANumberOutOfRangeAndInclusiveBounds)
{
    struct Row {
        const char* text;
        double lo, hi;
        double value;
        const char* message;  // nullptr: none
    };
    const Row rows[] = {
        {"5", 0, 10, 5, nullptr},
        {" 0 ", 0, 10, 0, nullptr},
        {"10", 0, 10, 10, nullptr},
        {"10.5", 0, 10, 10.5, "It is out of range."},
        {"-1e300", -1e30, 1e30, -1e300, "It is out of range."},
        {"", 0, 10, 0, "It isn't a number."},
        {"1,5", 0, 10, 0, "It isn't a number."},
        {"inf", -1e30, 1e30, 0, "It isn't a number."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        Array<Str> errors;
        // An entry placed first shows that check_number appends its message after the errors
        // already there and doesn't replace them, so the new message is at index 1.
        errors.push(Str("earlier"));
        EXPECT_EQ(check_number(errors, Str(r.text), Str("It"), r.lo, r.hi), r.value);
        // One entry means no message was added; two means exactly one was.
        ASSERT_EQ(errors.size(), r.message ? 2 : 1);
        if (r.message) {
            EXPECT_EQ(errors.at(1), Str(r.message));
        }
    }
}

// The nail and the sheet pile are added here because valid_document has neither. The test fixes
// the whole model such a document yields, including the counts of surface and depth steps worked
// out from it.
TEST(CheckDocument, ValidDocumentHasNoMessage)
{
    Document doc = valid_document();
    doc.bars.push(nail());
    doc.walls.push(pile());
    const geo::AnalysisModel m = check_document(doc);
    EXPECT_EQ(messages(m), std::vector<std::string>{});
    EXPECT_EQ(m.built.soils.size(), 1);
    EXPECT_EQ(m.built.regions.size(), 1);
    EXPECT_EQ(m.built.bars.size(), 1);
    EXPECT_EQ(m.built.walls.size(), 1);
    EXPECT_EQ(m.limit, 1000);
    EXPECT_EQ(m.slices, 40);
    EXPECT_TRUE(m.earlyStop);
    EXPECT_EQ(m.surfaceSteps, 36);
    EXPECT_EQ(m.depthSteps, 12);

    // A copy of the built model reads the same as the one in m: one region, size 1 from the text
    // "1", and γw 9.81.
    const geo::BuiltModel built = m.built;
    EXPECT_EQ(built.regions.size(), 1);
    EXPECT_EQ(built.size, 1.0);
    EXPECT_EQ(built.gammaW, 9.81);
}

TEST(CheckDocument, Soils)
{
    run({
        {"no soil: the region then has none either",
         [](Document& d) { d.soils = {}; },
         {"There are no soils.", "Region \"Ground\" has no soil."},
         [](const geo::AnalysisModel& m) { EXPECT_TRUE(m.built.regions.empty()); }},
        {"every value not a number: each says so, and nothing of strength",
         [](Document& d) {
             // Every text is set to "x", so each soil field gives its own message in the field
             // order. The no-strength message is not among them, because neither c nor φ was read
             // as a number.
             Soil& s = d.soils.mut(0);
             for (Str* t : {&s.gamma, &s.gammaSat, &s.c, &s.phi, &s.psi, &s.e, &s.nu, &s.kx, &s.ky,
                            &s.ru, &s.bbar})
                 *t = Str("x");
         },
         {"Soil \"Clay\": unit weight isn't a number.",
          "Soil \"Clay\": saturated unit weight isn't a number.",
          "Soil \"Clay\": cohesion isn't a number.",
          "Soil \"Clay\": friction angle isn't a number.",
          "Soil \"Clay\": dilation angle isn't a number.",
          "Soil \"Clay\": Young's modulus isn't a number.",
          "Soil \"Clay\": Poisson's ratio isn't a number.",
          "Soil \"Clay\": permeability kx isn't a number.",
          "Soil \"Clay\": permeability ky isn't a number.", "Soil \"Clay\": ru isn't a number.",
          "Soil \"Clay\": B-bar isn't a number."},
         [](const geo::AnalysisModel& m) {
             ASSERT_EQ(m.built.soils.size(), 1);
             EXPECT_EQ(m.built.soils.at(0).gamma, 0.0);
             EXPECT_EQ(m.built.regions.size(), 1)
                 << "a soil with problems still counts for regions";
         }},
        {"every value just below its range",
         [](Document& d) {
             // Each value sits just past its lower bound; the next row but one sets the bounds
             // themselves. The no-strength message comes last, after every field's own message,
             // even though c = -1 and φ = -0.5 here.
             Soil& s = d.soils.mut(0);
             s.gamma = Str("0.09");
             s.gammaSat = Str("0");
             s.c = Str("-1");
             s.phi = Str("-0.5");
             s.psi = Str("-1");
             s.e = Str("0.9");
             s.nu = Str("-0.01");
             s.kx = Str("9e-21");
             s.ky = Str("0");
             s.ru = Str("-0.1");
             s.bbar = Str("-0.1");
         },
         {"Soil \"Clay\": unit weight is out of range.",
          "Soil \"Clay\": saturated unit weight is out of range.",
          "Soil \"Clay\": cohesion is out of range.",
          "Soil \"Clay\": friction angle is out of range.",
          "Soil \"Clay\": dilation angle is out of range.",
          "Soil \"Clay\": Young's modulus is out of range.",
          "Soil \"Clay\": Poisson's ratio is out of range.",
          "Soil \"Clay\": permeability kx is out of range.",
          "Soil \"Clay\": permeability ky is out of range.", "Soil \"Clay\": ru is out of range.",
          "Soil \"Clay\": B-bar is out of range.",
          "Soil \"Clay\": has no strength (c and φ are both zero)."},
         [](const geo::AnalysisModel& m) {
             EXPECT_EQ(m.built.soils.at(0).c, -1.0) << "an out-of-range value enters as typed";
         }},
        {"values just above their ranges",
         [](Document& d) {
             // Only the fields with an upper bound are pushed past it. ν = 0.5 fails, while the
             // next row shows 0.49 passing.
             Soil& s = d.soils.mut(0);
             s.gamma = Str("100.5");
             s.gammaSat = Str("101");
             s.phi = Str("75.1");
             s.psi = Str("76");
             s.nu = Str("0.5");
             s.ru = Str("1.01");
             s.bbar = Str("2");
         },
         {"Soil \"Clay\": unit weight is out of range.",
          "Soil \"Clay\": saturated unit weight is out of range.",
          "Soil \"Clay\": friction angle is out of range.",
          "Soil \"Clay\": dilation angle is out of range.",
          "Soil \"Clay\": Poisson's ratio is out of range.", "Soil \"Clay\": ru is out of range.",
          "Soil \"Clay\": B-bar is out of range."}},
        {"every bound is inclusive, with spaces around the texts",
         [](Document& d) {
             // Each value is at the edge of its range, e.g. γ 0.1 passes where 0.09 fails, and φ
             // 75 passes where 75.1 fails. With c = 0 and φ = 75 the soil still has strength.
             Soil& s = d.soils.mut(0);
             s.gamma = Str(" 0.1");
             s.gammaSat = Str("100 ");
             s.c = Str("0");
             s.phi = Str("75");
             s.psi = Str("75");
             s.e = Str("1");
             s.nu = Str("0.49");
             s.kx = Str("1e-20");
             s.ky = Str("1e30");
             s.ru = Str("1");
             s.bbar = Str("0");
         },
         {}},
        {"c = 0 with φ = 5 has strength",
         [](Document& d) {
             // A soil with no cohesion still has strength if it has friction.
             d.soils.mut(0).c = Str("0");
             d.soils.mut(0).phi = Str("5");
         },
         {}},
        {"c and φ both 0",
         [](Document& d) {
             d.soils.mut(0).c = Str("0");
             d.soils.mut(0).phi = Str("0");
         },
         {"Soil \"Clay\": has no strength (c and φ are both zero)."}},
        // The letter O for a nought: the cohesion's own message, not also that the
        // soil has no strength, which its 0 doesn't show.
        {"a cohesion typed 3O with φ = 0",
         [](Document& d) {
             d.soils.mut(0).c = Str("3O");
             d.soils.mut(0).phi = Str("0");
         },
         {"Soil \"Clay\": cohesion isn't a number."}},
        {"c = 0 with a friction angle that isn't a number",
         [](Document& d) {
             // φ is not read, so the soil's strength can't be judged and only the friction angle's
             // message appears.
             d.soils.mut(0).c = Str("0");
             d.soils.mut(0).phi = Str("thirty");
         },
         {"Soil \"Clay\": friction angle isn't a number."}},
        {"soils are named by name, each in its own turn",
         [](Document& d) {
             // The sand is pushed after the clay and the clay is edited afterwards, yet the clay's
             // message still comes first: soils are checked in list order. The name's quotes
             // appear in the message unchanged.
             Soil sand = clay();
             sand.id = 2;
             sand.name = Str("Sand \"loose\"");
             sand.gamma = Str("heavy");
             d.soils.push(sand);
             d.soils.mut(0).nu = Str("0.6");
         },
         {"Soil \"Clay\": Poisson's ratio is out of range.",
          "Soil \"Sand \"loose\"\": unit weight isn't a number."},
         [](const geo::AnalysisModel& m) {
             ASSERT_EQ(m.built.soils.size(), 2) << "every soil enters the model";
             EXPECT_EQ(m.built.soils.at(1).name, Str("Sand \"loose\""));
         }},
    });
}

TEST(CheckDocument, SoilFieldsEnterTheModel)
{
    Document doc = valid_document();
    doc.soils.mut(0).drains = true;
    doc.soils.mut(0).bbar = Str("0.8");
    const geo::ModelSoil s = check_document(doc).built.soils.at(0);
    // The expected values follow the ModelSoil field order: drains (true) comes before B-bar
    // (0.8), and each number is the clay's text read as typed.
    const geo::ModelSoil want{Str("Clay"), 18,   20,   10, 30,   0,  100000,
                              0.3,         1e-6, 1e-6, 0,  true, 0.8};
    EXPECT_EQ(s, want);
}

TEST(CheckDocument, Regions)
{
    run({
        {"no region",
         [](Document& d) { d.regions = {}; },
         {"There are no regions: draw the ground first."}},
        {"a coordinate that is not a number",
         [](Document& d) { d.regions.mut(0).points.mut(2).y = Str("ten"); },
         {"Region \"Ground\" has a coordinate that isn't a number."},
         [](const geo::AnalysisModel& m) { EXPECT_TRUE(m.built.regions.empty()); }},
        {"two corners",
         [](Document& d) {
             // Two corners can't form an outline, so the region is dropped.
             d.regions.mut(0).points = points({{"0", "0"}, {"20", "0"}});
         },
         {"Region \"Ground\" needs at least three points."}},
        {"four corners that are two repeated",
         [](Document& d) {
             // The two x values differ by 1e-10, and the two corners are counted as one. Together
             // with the repeated (0, 0), that leaves only two distinct corners.
             d.regions.mut(0).points =
                 points({{"0", "0"}, {"0", "0"}, {"5", "5"}, {"5.0000000001", "5"}});
         },
         {"Region \"Ground\" needs at least three points."}},
        {"three corners on a line",
         [](Document& d) {
             // The three corners are distinct, so the point count passes, but they lie on one line
             // and enclose no area.
             d.regions.mut(0).points = points({{"0", "0"}, {"5", "5"}, {"10", "10"}});
         },
         {"Region \"Ground\" has no area."}},
        {"an area below 1e-9",
         [](Document& d) {
             // The triangle's area is 1 x 1e-9 / 2 = 5e-10, which is below 1e-9 and so counts as
             // no area.
             d.regions.mut(0).points = points({{"0", "0"}, {"1", "0"}, {"0", "1e-9"}});
         },
         {"Region \"Ground\" has no area."}},
        // Corners at the edge of the doubles kept the mesh from ever finishing.
        {"a corner at y = -1e200",
         [](Document& d) { d.regions.mut(0).points.mut(1).y = Str("-1e200"); },
         {"Region \"Ground\" has a corner more than 1000 km from the origin: check its "
          "coordinates."},
         [](const geo::AnalysisModel& m) { EXPECT_TRUE(m.built.regions.empty()); }},
        {"every coordinate scaled by 1e80",
         [](Document& d) {
             // Scaled outlines keep their shape and area, so only the distance check can catch
             // them.
             d.regions.mut(0).points =
                 points({{"0", "0"}, {"20e80", "0"}, {"20e80", "10e80"}, {"0", "10e80"}});
         },
         {"Region \"Ground\" has a corner more than 1000 km from the origin: check its "
          "coordinates."}},
        {"corners 1000 km out pass",
         [](Document& d) {
             // Each coordinate is held to 1e6 m on its own. The corner (1e6, 1e6) lies about 1414
             // km from the origin and still passes.
             d.regions.mut(0).points =
                 points({{"-1e6", "-1e6"}, {"1e6", "-1e6"}, {"1e6", "1e6"}, {"-1e6", "1e6"}});
         },
         {}},
        // The homogeneous slope with its crest corner dragged below the toe. (A
        // bow-tie whose two halves match has no area, and is told so first.)
        {"a bow-tie",
         [](Document& d) {
             d.regions.mut(0).points = points({{"0", "0"}, {"32", "0"}, {"34", "-4"}, {"0", "10"}});
         },
         {"Region \"Ground\" has sides that cross: move its corners so that its outline doesn't "
          "cross itself."},
         [](const geo::AnalysisModel& m) { EXPECT_TRUE(m.built.regions.empty()); }},
        {"a side that doubles back",
         [](Document& d) {
             // The outline runs up the side x = 20 to (20, 10) and then back down it to (20, 4).
             // Sides that overlap along the same line count as crossing.
             d.regions.mut(0).points =
                 points({{"0", "0"}, {"20", "0"}, {"20", "10"}, {"20", "4"}, {"0", "10"}});
         },
         {"Region \"Ground\" has sides that cross: move its corners so that its outline doesn't "
          "cross itself."}},
        {"a soil id that no soil has",
         [](Document& d) { d.regions.mut(0).soil = 9; },
         {"Region \"Ground\" has no soil."},
         [](const geo::AnalysisModel& m) { EXPECT_TRUE(m.built.regions.empty()); }},
        {"only the first failed test is reported",
         [](Document& d) {
             // The region fails both its point count and its soil id, but only the point count is
             // reported.
             d.regions.mut(0).soil = 9;
             d.regions.mut(0).points = points({{"0", "0"}, {"20", "0"}});
         },
         {"Region \"Ground\" needs at least three points."}},
        {"an element size that is not a number keeps the region",
         [](Document& d) { d.regions.mut(0).size = Str("fine"); },
         {"Region \"Ground\": its element size isn't a number."},
         [](const geo::AnalysisModel& m) {
             // An unreadable element size is reported, but the region stays in the model with size
             // 0.
             ASSERT_EQ(m.built.regions.size(), 1);
             EXPECT_EQ(m.built.regions.at(0).size, 0.0);
         }},
        {"an element size out of range enters as typed",
         [](Document& d) { d.regions.mut(0).size = Str("0"); },
         {"Region \"Ground\": its element size is out of range."},
         [](const geo::AnalysisModel& m) { EXPECT_EQ(m.built.regions.at(0).size, 0.0); }},
        {"an element size of spaces is none",
         [](Document& d) { d.regions.mut(0).size = Str("  "); },
         {},
         [](const geo::AnalysisModel& m) { EXPECT_EQ(m.built.regions.at(0).size, 0.0); }},
        {"an element size of its own",
         [](Document& d) { d.regions.mut(0).size = Str("0.5"); },
         {},
         [](const geo::AnalysisModel& m) { EXPECT_EQ(m.built.regions.at(0).size, 0.5); }},
        {"each region in turn; a failed one leaves no trace in the model",
         [](Document& d) {
             // Fill names soil 5, which no soil has, so it is dropped. Bad is inserted at index 0,
             // so its message comes first.
             Region top = block();
             top.id = 2;
             top.name = Str("Fill");
             top.soil = 5;
             top.points = points({{"0", "10"}, {"20", "10"}, {"20", "30"}});
             d.regions.push(top);
             Region bad = block();
             bad.name = Str("Bad");
             bad.points = points({});
             d.regions.insert(0, bad);
             // Clearing both texts makes the element size and the depth of the fine elements
             // automatic. Their values, 0.68 and 2.0, equal those of the lone block in
             // ElementSizeAndGrading, so the dropped regions added nothing to them.
             d.size = Str("");
             d.gradeDepth = Str("");
         },
         {"Region \"Bad\" needs at least three points.", "Region \"Fill\" has no soil."},
         [](const geo::AnalysisModel& m) {
             ASSERT_EQ(m.built.regions.size(), 1);
             // Only the 20 m x 10 m block counts for the sizes and depths.
             EXPECT_DOUBLE_EQ(m.built.size, 0.68);
             EXPECT_DOUBLE_EQ(m.built.gradeDepth, 2.0);
             EXPECT_DOUBLE_EQ(m.minDepth, 0.2);
         }},
    });
}

TEST(CheckDocument, RegionOutlineAndSoilIndex)
{
    Document doc = valid_document();
    Soil twin = clay();
    twin.id = 7;
    // Two soils share id 7 and no message follows. The model's region holds the position of the
    // first of them in the list (1), not the id.
    doc.soils = {clay(), twin, twin};
    doc.regions.mut(0).soil = 7;
    // The corner (10, 0) appears twice and the outline is closed back on (0, 0). Both repeats are
    // dropped, leaving the four corners of a 10 m x 5 m block.
    doc.regions.mut(0).points =
        points({{"0", "0"}, {"10", "0"}, {"10", "0"}, {"10", "5"}, {"0", "5"}, {"0", "0"}});
    const geo::AnalysisModel m = check_document(doc);
    EXPECT_EQ(messages(m), std::vector<std::string>{});
    ASSERT_EQ(m.built.regions.size(), 1);
    // The repeated corner and the first corner (equal to the last) are dropped.
    EXPECT_EQ(values(m.built.regions.at(0).pts), (std::vector<double>{10, 0, 10, 5, 0, 5, 0, 0}));
    EXPECT_EQ(m.built.regions.at(0).soil, 1) << "the first of the soils with id 7";
}

TEST(CheckDocument, Water)
{
    run({
        {"unit weight of water not a number, in mode none",
         [](Document& d) { d.gammaW = Str("x"); },
         {"The unit weight of water isn't a number."}},
        {"unit weight of water out of range",
         [](Document& d) { d.gammaW = Str("20.5"); },
         {"The unit weight of water is out of range."}},
        {"mode none ignores the table and a drawdown",
         [](Document& d) {
             // In mode none the drawdown flag and the table are dropped without any message.
             d.drawdown = true;
             d.table = points({{"5", "1"}});
         },
         {},
         [](const geo::AnalysisModel& m) {
             EXPECT_EQ(m.built.water, geo::WaterMode::none);
             EXPECT_FALSE(m.built.drawdown);
             EXPECT_TRUE(m.built.table.empty());
         }},
        {"mode ru takes nothing else",
         [](Document& d) {
             // Mode ru reads no table and no water levels, and drops the drawdown flag as well.
             d.water = WaterMode::ru;
             d.drawdown = true;
         },
         {},
         [](const geo::AnalysisModel& m) {
             EXPECT_EQ(m.built.water, geo::WaterMode::ru);
             EXPECT_FALSE(m.built.drawdown);
         }},
        {"a water table with points of equal x",
         [](Document& d) {
             d.water = WaterMode::table;
             // Two points may share an x, which gives the table a vertical step at x = 10.
             d.table = points({{"0", "5"}, {"10", "5"}, {"10", "4"}, {"20", "3"}});
         },
         {},
         [](const geo::AnalysisModel& m) {
             EXPECT_EQ(m.built.water, geo::WaterMode::table);
             EXPECT_EQ(values(m.built.table), (std::vector<double>{0, 5, 10, 5, 10, 4, 20, 3}));
             EXPECT_FALSE(m.built.drawdown);
         }},
        {"a water table whose points go back, reported once",
         [](Document& d) {
             d.water = WaterMode::table;
             // The x values go back twice (10 to 5, then 5 to 2), yet only one message is given.
             d.table = points({{"0", "5"}, {"10", "5"}, {"5", "5"}, {"2", "5"}});
         },
         {"The water table's points must go from left to right."}},
        {"a water table with a point 1e9 m out",
         [](Document& d) {
             d.water = WaterMode::table;
             // Only the distant point is flagged, since the table's order, 0 to 20 to 1e9, still
             // runs left to right.
             d.table = points({{"0", "5"}, {"20", "5"}, {"1e9", "5"}});
         },
         {"The water table has a point more than 1000 km from the origin: check its points."}},
        {"a water table of one point",
         [](Document& d) {
             d.water = WaterMode::table;
             d.table = points({{"0", "5"}});
         },
         {"The water table needs two or more points, all numbers."}},
        {"a water table point whose y is not a number",
         [](Document& d) {
             d.water = WaterMode::table;
             // The points also go back (20 to 5), but only the message about numbers appears. A
             // table with an unreadable point isn't checked for order.
             d.table = points({{"0", "5"}, {"10", "?"}, {"20", "5"}, {"5", "5"}});
         },
         {"The water table needs two or more points, all numbers."}},
        {"a drawdown of the table to a level that is not a number",
         [](Document& d) {
             d.water = WaterMode::table;
             // The drawdown level is left as built, and its message says it isn't a number. The
             // drawdown flag still enters the model.
             d.drawdown = true;
             d.table = points({{"0", "5"}, {"20", "5"}});
         },
         {"The level the water falls to isn't a number."},
         [](const geo::AnalysisModel& m) { EXPECT_TRUE(m.built.drawdown); }},
        {"a drawdown of the table to a level",
         [](Document& d) {
             d.water = WaterMode::table;
             d.drawdown = true;
             d.drawdownLevel = Str("-3");
             d.table = points({{"0", "5"}, {"20", "5"}});
         },
         {},
         [](const geo::AnalysisModel& m) { EXPECT_EQ(m.built.drawdownLevel, -3.0); }},
        {"a drawdown of the table to a level past 1000 km",
         [](Document& d) {
             d.water = WaterMode::table;
             d.drawdown = true;
             // The level's own range is wide, as Water level 2's 1e29 below shows, so -1e7 gets
             // the distance message instead of a range one.
             d.drawdownLevel = Str("-1e7");
             d.table = points({{"0", "5"}, {"20", "5"}});
         },
         {"The level the water falls to is more than 1000 km from the origin: check the "
          "drawdown."}},
        {"water levels past 1000 km before or after the drawdown, each said once",
         [](Document& d) {
             d.water = WaterMode::seepage;
             d.drawdown = true;
             d.heads.push(WaterLevel{1, Str("1e7"), Str("0"), Str("10"), Str("")});
             d.heads.push(WaterLevel{2, Str("1e29"), Str("0"), Str("10"), Str("5")});
             d.heads.push(WaterLevel{3, Str("8"), Str("0"), Str("10"), Str("-2e6")});
             // 1000 km itself passes, and x ranges have no such bound.
             d.heads.push(WaterLevel{4, Str("1e6"), Str("-5e6"), Str("5e6"), Str("-1e6")});
             // Past the range: that message alone.
             d.heads.push(WaterLevel{5, Str("1e31"), Str("0"), Str("10"), Str("")});
         },
         {"Water level 1 is more than 1000 km from the origin: check its level.",
          "Water level 2 is more than 1000 km from the origin: check its level.",
          "Water level 3 is more than 1000 km from the origin after the drawdown: check its "
          "level after the drawdown.",
          "Water level 5: its level is out of range."}},
        {"seepage without water levels",
         [](Document& d) { d.water = WaterMode::seepage; },
         {"Seepage needs at least one water level."}},
        {"seepage without drawdown ignores every after text",
         [](Document& d) {
             d.water = WaterMode::seepage;
             // WaterLevel holds id, level, from x, to x and after. Without a drawdown the after
             // text is never parsed, and the model's after equals the level: {8, -5, 3, 8}.
             d.heads.push(WaterLevel{4, Str("8"), Str("-5"), Str("3"), Str("not read")});
         },
         {},
         [](const geo::AnalysisModel& m) {
             ASSERT_EQ(m.built.heads.size(), 1);
             EXPECT_EQ(m.built.heads.at(0), (geo::ModelWaterLevel{8, -5, 3, 8}));
             EXPECT_FALSE(m.built.drawdown);
         }},
        {"a water level whose texts are not numbers, each named by its id",
         [](Document& d) {
             d.water = WaterMode::seepage;
             d.drawdown = true;
             // A negative id is allowed and used in the messages. The messages come in the order
             // level, after, from x, to x, and the level still enters the model.
             d.heads.push(WaterLevel{-2, Str(""), Str("a"), Str("b"), Str("c")});
         },
         {"Water level -2: its level isn't a number.",
          "Water level -2: its level after the drawdown isn't a number.",
          "Water level -2: from x isn't a number.", "Water level -2: to x isn't a number."},
         [](const geo::AnalysisModel& m) { EXPECT_EQ(m.built.heads.size(), 1); }},
        {"a drawdown with an empty after keeps the level, one above it is reported",
         [](Document& d) {
             d.water = WaterMode::seepage;
             d.drawdown = true;
             // An after of spaces is treated as empty and keeps the level (8). The after of 8.5 is
             // above its level, so it is reported, but it still enters as typed.
             d.heads.push(WaterLevel{1, Str("8"), Str("-5"), Str("0"), Str(" ")});
             d.heads.push(WaterLevel{2, Str("8"), Str("20"), Str("25"), Str("8.5")});
             d.heads.push(WaterLevel{3, Str("8"), Str("20"), Str("25"), Str("2")});
         },
         {"Water level 2 is higher after the drawdown than before it."},
         [](const geo::AnalysisModel& m) {
             EXPECT_TRUE(m.built.drawdown);
             ASSERT_EQ(m.built.heads.size(), 3);
             EXPECT_EQ(m.built.heads.at(0).after, 8.0);
             EXPECT_EQ(m.built.heads.at(1).after, 8.5);
             EXPECT_EQ(m.built.heads.at(2).after, 2.0);
         }},
    });
}

TEST(CheckDocument, Loads)
{
    run({
        {"a surcharge with one pressure, and a line load",
         [](Document& d) {
             // The end pressure of spaces is treated as none, so it takes the start pressure: {2,
             // 6, 10, 10}. A line load's sideways force may be negative.
             d.surcharges.push(Surcharge{1, Str("2"), Str("6"), Str("10"), Str(" ")});
             d.lineLoads.push(LineLoad{1, Str("4"), Str("50"), Str("-5")});
         },
         {},
         [](const geo::AnalysisModel& m) {
             ASSERT_EQ(m.built.surcharges.size(), 1);
             EXPECT_EQ(m.built.surcharges.at(0), (geo::ModelSurcharge{2, 6, 10, 10}));
             ASSERT_EQ(m.built.lineLoads.size(), 1);
             EXPECT_EQ(m.built.lineLoads.at(0), (geo::ModelLineLoad{4, 50, -5}));
         }},
        {"a surcharge from 5 to 5: pressures read first, then left out",
         [](Document& d) {
             // Both pressures are read and reported before the ends are judged. The surcharge from
             // 5 to 5 is then left out, while the next one, from 5 to 7, enters.
             d.surcharges.push(Surcharge{3, Str("5"), Str("5"), Str("x"), Str("y")});
             d.surcharges.push(Surcharge{4, Str("5"), Str("7"), Str("1"), Str("2")});
         },
         {"Surcharge 3: its pressure isn't a number.",
          "Surcharge 3: its end pressure isn't a number.",
          "Surcharge 3 must end to the right of where it starts."},
         [](const geo::AnalysisModel& m) {
             ASSERT_EQ(m.built.surcharges.size(), 1);
             EXPECT_EQ(m.built.surcharges.at(0), (geo::ModelSurcharge{5, 7, 1, 2}));
         }},
        {"a surcharge whose ends are not numbers reads as 0 to 0",
         [](Document& d) {
             // Ends that can't be read become 0 and 0, so the surcharge also fails the check that
             // it ends to the right of where it starts.
             d.surcharges.push(Surcharge{8, Str("a"), Str("b"), Str("1"), Str("")});
         },
         {"Surcharge 8: from x isn't a number.", "Surcharge 8: to x isn't a number.",
          "Surcharge 8 must end to the right of where it starts."}},
        {"a line load of texts that are not numbers still enters",
         [](Document& d) {
             // A line load has no placement check: with every text unreadable it still enters as
             // {0, 0, 0}.
             d.lineLoads.push(LineLoad{2, Str("?"), Str("?"), Str("?")});
         },
         {"Line load 2: x isn't a number.", "Line load 2: its force isn't a number.",
          "Line load 2: its sideways force isn't a number."},
         [](const geo::AnalysisModel& m) {
             EXPECT_EQ(m.built.lineLoads.at(0), (geo::ModelLineLoad{0, 0, 0}));
         }},
        {"seismic coefficients at their bounds",
         [](Document& d) {
             // -1 and 1 are accepted, so both ends of the range are inclusive.
             d.kh = Str("-1");
             d.kv = Str("1");
         },
         {},
         [](const geo::AnalysisModel& m) {
             EXPECT_EQ(m.built.kh, -1.0);
             EXPECT_EQ(m.built.kv, 1.0);
         }},
        {"seismic coefficients out of range and not a number",
         [](Document& d) {
             d.kh = Str("1.5");
             d.kv = Str("");
         },
         {"The seismic coefficient kh is out of range.",
          "The seismic coefficient kv isn't a number."}},
    });
}

TEST(CheckDocument, ElementSizeAndGrading)
{
    run({
        {"automatic size and depth of the fine elements",
         [](Document& d) {
             d.size = Str(" ");
             // Turning grading on with no depth text shows the automatic depth of the fine
             // elements, 2.0 for this block.
             d.grade = true;
         },
         {},
         [](const geo::AnalysisModel& m) {
             EXPECT_DOUBLE_EQ(m.built.size, 0.68);  // 200 m² of ground
             EXPECT_TRUE(m.built.grade);
             EXPECT_DOUBLE_EQ(m.built.gradeDepth, 2.0);
         }},
        {"sizes given",
         [](Document& d) {
             // Typed sizes enter as typed.
             d.size = Str("1.25");
             d.gradeDepth = Str("3");
         },
         {},
         [](const geo::AnalysisModel& m) {
             EXPECT_EQ(m.built.size, 1.25);
             EXPECT_EQ(m.built.gradeDepth, 3.0);
         }},
        {"sizes out of range and not a number",
         [](Document& d) {
             // A size of 0 is out of range, and the depth of the fine elements has its own
             // message.
             d.size = Str("0");
             d.gradeDepth = Str("deep");
         },
         {"The element size is out of range.", "The depth of the fine elements isn't a number."}},
    });
}

TEST(CheckDocument, Bars)
{
    run({
        {"a nail in the ground: per metre run, no free length",
         [](Document& d) { d.bars.push(nail()); },
         {},
         [](const geo::AnalysisModel& m) {
             ASSERT_EQ(m.built.bars.size(), 1);
             EXPECT_EQ(m.built.bars.at(0), (geo::ModelBar{2, 5, 6, 5, 100, 20, 50000, 0, true}));
         }},
        {"a geogrid: any spacing text, divided by 1",
         [](Document& d) {
             // A geogrid's spacing text is never parsed, so "wide" gives no message. The strengths
             // are divided by 1 and enter unchanged: 200, 40 and 100000.
             Bar b = nail();
             b.kind = BarKind::geogrid;
             b.spacing = Str("wide");
             b.plate = false;
             d.bars.push(b);
         },
         {},
         [](const geo::AnalysisModel& m) {
             EXPECT_EQ(m.built.bars.at(0), (geo::ModelBar{2, 5, 6, 5, 200, 40, 100000, 0, false}));
         }},
        {"a bar whose head or end lies past 1000 km",
         [](Document& d) {
             // Each bar gets the distance message, named by its kind and id, and neither enters
             // the model.
             Bar far_head = nail();
             far_head.x = Str("-1e200");
             Bar long_bar = nail();
             long_bar.id = 2;
             long_bar.length = Str("1e80");
             d.bars = {far_head, long_bar};
         },
         {"Soil nail 1: it reaches more than 1000 km from the origin.",
          "Soil nail 2: it reaches more than 1000 km from the origin."},
         [](const geo::AnalysisModel& m) { EXPECT_TRUE(m.built.bars.empty()); }},
        {"strength texts that are not numbers, read in order; the bar still placed",
         [](Document& d) {
             // An anchor reads its free length, so all five strength texts are reported in this
             // order. An unreadable strength doesn't stop the bar being placed.
             Bar b = nail();
             b.id = 7;
             b.kind = BarKind::anchor;
             b.spacing = b.capacity = b.bond = b.ea = b.free = Str("x");
             d.bars.push(b);
         },
         {"Anchor 7: spacing isn't a number.", "Anchor 7: capacity isn't a number.",
          "Anchor 7: pull-out resistance isn't a number.", "Anchor 7: stiffness EA isn't a number.",
          "Anchor 7: free length isn't a number."},
         [](const geo::AnalysisModel& m) { EXPECT_EQ(m.built.bars.size(), 1); }},
        {"values out of range",
         [](Document& d) {
             // Each value lies below its lower bound. The free length isn't checked, since a nail
             // doesn't read it.
             Bar b = nail();
             b.spacing = Str("0.005");
             b.capacity = Str("-1");
             b.bond = Str("-1");
             b.ea = Str("0.5");
             d.bars.push(b);
         },
         {"Soil nail 1: spacing is out of range.", "Soil nail 1: capacity is out of range.",
          "Soil nail 1: pull-out resistance is out of range.",
          "Soil nail 1: stiffness EA is out of range."}},
        {"a position that is not a number",
         [](Document& d) {
             // Without a readable angle the bar can't be placed, so it is dropped with one
             // combined message.
             Bar b = nail();
             b.angle = Str("steep");
             d.bars.push(b);
         },
         {"Soil nail 1: its position, angle or length isn't a number."},
         [](const geo::AnalysisModel& m) { EXPECT_TRUE(m.built.bars.empty()); }},
        {"a length of 0",
         [](Document& d) {
             // The message names the bar by its kind, here "Geogrid".
             Bar b = nail();
             b.kind = BarKind::geogrid;
             b.length = Str("0");
             d.bars.push(b);
         },
         {"Geogrid 1: its length must be above zero."}},
        {"a negative length",
         [](Document& d) {
             Bar b = nail();
             b.length = Str("-2");
             d.bars.push(b);
         },
         {"Soil nail 1: its length must be above zero."}},
        {"an end outside the ground",
         [](Document& d) {
             // From x = 2, a length of 30 would end at x = 32, past the block's right side at 20.
             Bar b = nail();
             b.length = Str("30");
             d.bars.push(b);
         },
         {"Soil nail 1: its end is outside the ground."}},
        {"a head above the ground starts where the bar enters it",
         [](Document& d) {
             // Angle 90 points the bar straight down. Its end lies 6 m below the head as typed (12
             // - 6 = 6), not 6 m below the surface, so only 4 m of it lie in the ground.
             Bar b = nail();
             b.x = Str("5");
             b.y = Str("12");
             b.angle = Str("90");
             b.length = Str("6");
             b.side = BarSide::automatic;
             d.bars.push(b);
         },
         {},
         [](const geo::AnalysisModel& m) {
             ASSERT_EQ(m.built.bars.size(), 1);
             // Moved onto the surface (y = 10), since the search stops within
             // far less than 0.05 x size of it.
             EXPECT_NEAR(m.built.bars.at(0).x1, 5.0, 1e-12);
             EXPECT_EQ(m.built.bars.at(0).y1, 10.0);
             EXPECT_NEAR(m.built.bars.at(0).x2, 5.0, 1e-12);
             EXPECT_NEAR(m.built.bars.at(0).y2, 6.0, 1e-12);
         }},
        {"a head left of the ground starts on its side",
         [](Document& d) {
             // The head is moved onto the left side at x = 0, but the end stays where the full 6 m
             // from the typed head reaches: -2.5 + 6 = 3.5.
             Bar b = nail();
             b.x = Str("-2.5");
             b.length = Str("6");
             d.bars.push(b);
         },
         {},
         [](const geo::AnalysisModel& m) {
             EXPECT_EQ(m.built.bars.at(0), (geo::ModelBar{0, 5, 3.5, 5, 100, 20, 50000, 0, true}));
         }},
        {"a head 0.05 x size from the ground is not moved onto it",
         [](Document& d) {
             // With size 2, 0.05 x size is 0.1 m. A head 0.1 m inside the right side is left where
             // it is, and the bar, running left, ends at 19.9 - 4 = 15.9.
             d.size = Str("2");
             Bar b = nail();
             b.x = Str("19.9");  // 0.1 m from the right side, which it runs away from
             b.side = BarSide::left;
             b.length = Str("4");
             d.bars.push(b);
         },
         {},
         [](const geo::AnalysisModel& m) {
             EXPECT_DOUBLE_EQ(m.built.bars.at(0).x1, 19.9);
             EXPECT_DOUBLE_EQ(m.built.bars.at(0).x2, 15.9);
         }},
        {"too short, and exactly 0.2 x size long (both 1 m with size 5)",
         [](Document& d) {
             // With size 5 the shortest bar allowed is 0.2 x 5 = 1 m. The 0.999 m nail is
             // rejected, while the 1 m one enters and ends at 2 + 1 = 3.
             d.size = Str("5");
             Bar b = nail();
             b.length = Str("0.999");
             d.bars.push(b);
             b.id = 2;
             b.length = Str("1");
             d.bars.push(b);
         },
         {"Soil nail 1: it's too short."},
         [](const geo::AnalysisModel& m) {
             ASSERT_EQ(m.built.bars.size(), 1);
             EXPECT_EQ(m.built.bars.at(0).x2, 3.0);
         }},
        {"an anchor's free length equal to its length, and just below it",
         [](Document& d) {
             // A free length equal to the 4 m length leaves nothing bonded and is rejected. The
             // bar with 3.9 m enters.
             Bar b = nail();
             b.kind = BarKind::anchor;
             b.free = Str("4");
             d.bars.push(b);
             b.id = 2;
             b.free = Str("3.9");
             d.bars.push(b);
         },
         {"Anchor 1: its free length leaves nothing bonded."},
         [](const geo::AnalysisModel& m) {
             ASSERT_EQ(m.built.bars.size(), 1);
             EXPECT_EQ(m.built.bars.at(0).free, 3.9);
         }},
        {"a nail's free length is not read",
         [](Document& d) {
             // A nail's free length isn't parsed, so it enters as 0 even when typed longer than
             // the bar.
             Bar b = nail();
             b.free = Str("40");
             d.bars.push(b);
         },
         {},
         [](const geo::AnalysisModel& m) { EXPECT_EQ(m.built.bars.at(0).free, 0.0); }},
        {"bars test against the regions that passed only",
         [](Document& d) {
             // Fill would cover x = 20 to 40, but it fails on its soil id. The nail from x = 18
             // ends at 22, so it is judged outside the ground.
             Region fill = block();
             fill.name = Str("Fill");
             fill.soil = 9;
             fill.points = points({{"20", "0"}, {"40", "0"}, {"40", "10"}, {"20", "10"}});
             d.regions.push(fill);
             Bar b = nail();
             b.x = Str("18");
             d.bars.push(b);
         },
         {"Region \"Fill\" has no soil.", "Soil nail 1: its end is outside the ground."}},
    });
}

TEST(CheckDocument, Walls)
{
    run({
        {"a vertical wall from the surface",
         [](Document& d) { d.walls.push(pile()); },
         {},
         [](const geo::AnalysisModel& m) {
             ASSERT_EQ(m.built.walls.size(), 1);
             // The fields are x, top, toe x, toe, EA, EI, moment, roughness and tight.
             EXPECT_EQ(m.built.walls.at(0),
                       (geo::ModelWall{10, 10, 10, 2, 3150000, 72000, 0, 0.67, true}));
         }},
        {"a wall whose toe lies past 1000 km",
         [](Document& d) {
             // The distance check looks at the toe too, and the wall is dropped.
             Wall w = pile();
             w.toe = Str("-2e6");
             d.walls.push(w);
         },
         {"Sheet pile 1: it reaches more than 1000 km from the origin."},
         [](const geo::AnalysisModel& m) { EXPECT_TRUE(m.built.walls.empty()); }},
        {"a top slightly above the ground moves onto it",
         [](Document& d) {
             // A top 0.04 above the surface is moved down onto it (10), while the next row shows
             // that 0.06 above is too far. The toe x " 12 " is read with its spaces dropped, so
             // the wall slants.
             Wall w = pile();
             w.top = Str("10.04");
             w.toeX = Str(" 12 ");
             w.moment = Str("150");
             w.tight = false;
             d.walls.push(w);
         },
         {},
         [](const geo::AnalysisModel& m) {
             EXPECT_EQ(m.built.walls.at(0),
                       (geo::ModelWall{10, 10, 12, 2, 3150000, 72000, 150, 0.67, false}));
         }},
        {"a top farther up is outside",
         [](Document& d) {
             Wall w = pile();
             w.id = 3;
             w.top = Str("10.06");
             d.walls.push(w);
         },
         {"Sheet pile 3: its top is outside the ground."},
         [](const geo::AnalysisModel& m) { EXPECT_TRUE(m.built.walls.empty()); }},
        {"a position that is not a number",
         [](Document& d) {
             // An unreadable toe x counts as a position that isn't a number.
             Wall w = pile();
             w.toeX = Str("left");
             d.walls.push(w);
         },
         {"Sheet pile 1: its position isn't a number."}},
        {"stiffness, moment and roughness texts, read before placing",
         [](Document& d) {
             // Every strength text is reported first, and the placement message comes last. An EI
             // of 0 is out of range, and a toe at -20 lies below the block's base at 0.
             Wall w = pile();
             w.ea = Str("x");
             w.ei = Str("0");
             w.moment = Str("-1");
             w.rough = Str("1.5");
             w.toe = Str("-20");
             d.walls.push(w);
         },
         {"Sheet pile 1: stiffness EA isn't a number.",
          "Sheet pile 1: stiffness EI is out of range.",
          "Sheet pile 1: moment capacity is out of range.",
          "Sheet pile 1: roughness is out of range.", "Sheet pile 1: it leaves the ground."}},
        {"shorter than 0.5 x size",
         [](Document& d) {
             // The wall is 10 - 9.6 = 0.4 m long, which is below 0.5 x size = 0.5 m.
             Wall w = pile();
             w.toe = Str("9.6");
             d.walls.push(w);
         },
         {"Sheet pile 1: it's too short."}},
        {"a toe above, and one level with, the top",
         [](Document& d) {
             // The first toe is above the top. The second, at toe x 15, is level with its top (4
             // and 4), and that is rejected too: the toe must lie strictly below.
             Wall w = pile();
             w.top = Str("4");
             w.toe = Str("8");
             d.walls.push(w);
             w.id = 2;
             w.toeX = Str("15");
             w.toe = Str("4");
             d.walls.push(w);
         },
         {"Sheet pile 1: its toe must be below its top.",
          "Sheet pile 2: its toe must be below its top."}},
        {"a wall along the ground's side stays in it",
         [](Document& d) {
             // A wall running down the block's left side, x = 0, to its base counts as inside the
             // ground.
             Wall w = pile();
             w.x = Str("0");
             w.toe = Str("0");
             d.walls.push(w);
         },
         {},
         [](const geo::AnalysisModel& m) { EXPECT_EQ(m.built.walls.size(), 1); }},
        {"a slanted wall that comes out of the ground",
         [](Document& d) {
             // From (18, 10) to (24, 4) the wall crosses the right side at x = 20.
             Wall w = pile();
             w.x = Str("18");
             w.toeX = Str("24");
             w.toe = Str("4");
             d.walls.push(w);
         },
         {"Sheet pile 1: it leaves the ground."}},
    });
}

TEST(CheckDocument, TrialSettingsAndSlipDepth)
{
    run({
        {"settings as typed; integers truncated toward zero",
         [](Document& d) {
             // Counts are cut toward zero (99.5 becomes 99, 10.9 becomes 10). A smallest slip
             // depth of 0 is accepted.
             d.limit = Str("99.5");
             d.slices = Str("10.9");
             d.tolerance = Str("1e-8");
             d.accuracy = Str("0.5");
             d.minDepth = Str("0");
         },
         {},
         [](const geo::AnalysisModel& m) {
             EXPECT_EQ(m.limit, 99);
             EXPECT_EQ(m.slices, 10);
             EXPECT_EQ(m.tolerance, 1e-8);
             EXPECT_EQ(m.accuracy, 0.5);
             EXPECT_EQ(m.minDepth, 0.0);
         }},
        {"every setting out of range or not a number",
         [](Document& d) {
             // Each out-of-range value still enters the model, and a count is truncated after its
             // range is checked: 49.9 is reported and enters as 49. An unreadable slice count
             // enters as 0.
             d.tolerance = Str("0.02");
             d.limit = Str("49.9");
             d.accuracy = Str("0.0004");
             d.slices = Str("many");
             d.minDepth = Str("-1");
         },
         {"The convergence tolerance is out of range.", "The iteration limit is out of range.",
          "The accuracy of the factor of safety is out of range.",
          "The number of slices isn't a number.", "The smallest slip depth is out of range."},
         [](const geo::AnalysisModel& m) {
             EXPECT_EQ(m.limit, 49);
             EXPECT_EQ(m.slices, 0);
             EXPECT_EQ(m.minDepth, -1.0);
         }},
        {"counts far beyond 64 bits keep their message and saturate",
         [](Document& d) {
             // Counts past the range of int64_t are clamped to its ends instead of overflowing,
             // and their range messages are kept.
             d.limit = Str("1e300");
             d.slices = Str("-1e300");
         },
         {"The iteration limit is out of range.", "The number of slices is out of range."},
         [](const geo::AnalysisModel& m) {
             EXPECT_EQ(m.limit, std::numeric_limits<int64_t>::max());
             EXPECT_EQ(m.slices, std::numeric_limits<int64_t>::min());
         }},
        {"counts at the ends of 64 bits",
         [](Document& d) {
             d.limit = Str("9223372036854775807");  // reads as 2^63
             // -2^63 is exactly the smallest int64_t. Its message comes from the slice count's
             // range, not from overflow.
             d.slices = Str("-9223372036854775808");
         },
         {"The iteration limit is out of range.", "The number of slices is out of range."},
         [](const geo::AnalysisModel& m) {
             EXPECT_EQ(m.limit, std::numeric_limits<int64_t>::max());
             EXPECT_EQ(m.slices, std::numeric_limits<int64_t>::min());
         }},
        {"automatic slip depth from the ground's height",
         [](Document& d) { d.minDepth = Str(""); },
         {},
         [](const geo::AnalysisModel& m) { EXPECT_DOUBLE_EQ(m.minDepth, 0.2); }},
    });
}

TEST(CheckDocument, GivenCircle)
{
    run({
        {"a given circle without the slip-circle analysis is not read",
         [](Document& d) {
             // With the slip-circle analysis off, the circle's texts are never read, so their
             // empty values give no messages.
             d.circleGiven = true;
             d.runLem = false;
         },
         {},
         [](const geo::AnalysisModel& m) {
             EXPECT_FALSE(m.circleGiven);
             EXPECT_FALSE(m.arcGiven);
         }},
        {"a given circle whose texts are not numbers",
         [](Document& d) { d.circleGiven = true; },
         {"The slip circle's centre x isn't a number.",
          "The slip circle's centre y isn't a number.", "The slip circle's radius isn't a number."},
         [](const geo::AnalysisModel& m) {
             EXPECT_TRUE(m.circleGiven);
             EXPECT_FALSE(m.arcGiven);
         }},
        {"a given circle centred past 1000 km",
         [](Document& d) {
             // The radius is within its range; only the centre's distance is reported.
             d.circleGiven = true;
             d.circleX = Str("10");
             d.circleY = Str("1e20");
             d.circleR = Str("1e20");
         },
         {"The slip circle's centre is more than 1000 km from the origin: check its x and y."}},
        {"a given circle with an arc that touches it at both ends",
         [](Document& d) {
             // The circle spans x = 10 - 15 = -5 to 10 + 15 = 25. An arc over exactly that span is
             // accepted, and arcGiven is set.
             d.circleGiven = true;
             d.circleX = Str("10");
             d.circleY = Str("20");
             d.circleR = Str("15");
             d.circleFrom = Str("-5");
             d.circleTo = Str("25");
         },
         {},
         [](const geo::AnalysisModel& m) {
             EXPECT_TRUE(m.arcGiven);
             EXPECT_EQ(m.circleR, 15.0);
             EXPECT_EQ(m.circleFrom, -5.0);
             EXPECT_EQ(m.circleTo, 25.0);
         }},
        {"an arc that starts outside the circle",
         [](Document& d) {
             // -5.1 lies 0.1 left of the circle's leftmost x.
             d.circleGiven = true;
             d.circleX = Str("10");
             d.circleY = Str("20");
             d.circleR = Str("15");
             d.circleFrom = Str("-5.1");
             d.circleTo = Str("25");
         },
         {"The slip circle's arc must run from left to right, inside the circle."}},
        {"only the arc's start given: its end is 0",
         [](Document& d) {
             // A radius of 0 is out of range. The arc's end, never typed, isn't a number and
             // enters as 0, so the arc would run from 5 back to 0 and fails the left-to-right
             // check.
             d.circleGiven = true;
             d.circleX = Str("10");
             d.circleY = Str("20");
             d.circleR = Str("0");
             d.circleFrom = Str("5");
         },
         {"The slip circle's radius is out of range.",
          "The slip circle's arc: to x isn't a number.",
          "The slip circle's arc must run from left to right, inside the circle."},
         [](const geo::AnalysisModel& m) { EXPECT_EQ(m.circleTo, 0.0); }},
    });
}

}  // namespace
}  // namespace app
