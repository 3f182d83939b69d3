// Results from outside a run, checked against a document and against their own
// mesh: a run's own results, once they have crossed as JSON text, are its
// document's and fit; another document's, an edited one's or results of other
// analyses are not; and each list that doesn't fit its mesh is named.
#include "app/analysis/results_fit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/analysis/results_json.h"
#include "app/analysis/run_analysis.h"
#include "app/examples/example_documents.h"
#include "app/examples/template_document.h"
#include "quorin-runtime/lib/json.h"

namespace app {
namespace {

using quorin::Array;
using quorin::Str;

// The results as a file holds them: written as text and read back.
Results through_text(const Results& results)
{
    const Str text = quorin::json_stringify(write_results_json(results), true);
    const quorin::JsonRoot tree = quorin::json_parse(text);
    const std::optional<Results> back = read_results_json(tree.get());
    EXPECT_TRUE(back);
    return back.value_or(Results{});
}

// The comparison of methods with its slip circle alone, which runs in moments.
Document circle_only()
{
    Document doc = build_example("p-circle"_s);
    doc.runFem = false;
    return doc;
}

TEST(ResultsFit, ARunsResultsAreItsDocumentsAndNoOthers)
{
    const Document doc = circle_only();
    const Results results = through_text(run_analysis(doc, {}));
    ASSERT_TRUE(results.problem.empty()) << results.problem.std_string();
    EXPECT_TRUE(results_of_document(results, doc));
    EXPECT_EQ(results_misfit(results), "");

    Document edited = doc;
    edited.soils.mut(0).c = "21"_s;
    Document other_analyses = doc;
    other_analyses.runFem = true;
    Document other_slope = build_example("homogeneous"_s);
    other_slope.runFem = false;
    const Document blank = blank_document();
    struct Case {
        const char* what;
        const Document& doc;
    };
    const Case cases[] = {
        {"a soil's strength changed", edited},
        {"the same slope asking for finite elements too", other_analyses},
        {"another slope", other_slope},
        {"a document with problems to fix", blank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(results_of_document(results, c.doc));
    }
    Results unfinished = results;
    unfinished.done = false;
    EXPECT_FALSE(results_of_document(unfinished, doc));
}

// What a run of the document can give besides both factors: slip circles that
// gave none (a given circle beside the ground) beside the finite elements'
// factor, or with none asked of them (as in a run that solved a seepage), and
// a run that ended in the finite elements; but never an analysis the document
// doesn't ask for, nor finite elements that gave no factor in a run that ended
// without a problem.
TEST(ResultsFit, TakesWhatARunOfTheDocumentCanGive)
{
    const Results run = through_text(run_analysis(circle_only(), {}));
    ASSERT_TRUE(run.hasLem);
    struct Case {
        const char* what;
        bool runFem, runLem;
        bool hasFem, hasLem;
        const char* problem;
        bool taken;
    };
    const Case cases[] = {
        {"both factors", true, true, true, true, "", true},
        {"no circle's factor, the finite elements'", true, true, true, false, "", true},
        {"no circle's factor, the finite elements unasked", false, true, false, false, "", true},
        {"the circle's factor, then stopped", true, true, false, true, "Stopped.", true},
        {"stopped in the circle search", true, true, false, false, "Stopped.", true},
        {"finite elements unasked", false, true, true, true, "", false},
        {"slip circles unasked", true, false, true, true, "", false},
        {"no finite elements' factor, no problem", true, true, false, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc = circle_only();
        doc.runFem = c.runFem;
        doc.runLem = c.runLem;
        Results results = run;
        results.hasFem = c.hasFem;
        results.hasLem = c.hasLem;
        results.problem = Str(std::string_view(c.problem));
        EXPECT_EQ(results_of_document(results, doc), c.taken);
    }
}

// The search's trials and the circle's slices, which a report draws one a row,
// are no longer than a run of the document makes: 83 trials at most, and the
// document's number of slices; nor are the circle's bar forces, one a bar of
// the document, or the warnings: this document of one region and no bars,
// walls or line loads gives at most nine (two about the sides of the ground,
// two from the pore pressures, four from the slip circles, one from the search).
TEST(ResultsFit, NamesAListLongerThanARunMakes)
{
    const Document doc = circle_only();
    const Results run = through_text(run_analysis(doc, {}));
    // A run cuts its circle into exactly the document's number of slices.
    const int64_t slices = std::stoll(doc.slices.std_string());
    ASSERT_EQ(run.lem.slices.size(), slices);
    ASSERT_EQ(results_overlong(run, doc), "");
    struct Case {
        const char* what;
        void (*change)(Results&);
        std::string overlong;
    };
    const Case cases[] = {
        {"the most trials a search runs",
         [](Results& r) { r.stability.tried = Array<double>::filled(83, 1.0); }, ""},
        {"a trial more", [](Results& r) { r.stability.tried = Array<double>::filled(84, 1.0); },
         "stability.tried has 84 entries, and a search runs at most 83 trials"},
        {"a movement more", [](Results& r) { r.stability.moves = Array<double>::filled(84, 0.0); },
         "stability.moves has 84 entries, and a search runs at most 83 trials"},
        {"a million outcomes",
         [](Results& r) { r.stability.settled = Array<bool>::filled(1000000, true); },
         "stability.settled has 1000000 entries, and a search runs at most 83 trials"},
        {"no slices", [](Results& r) { r.lem.slices = Array<geo::Slice>{}; }, ""},
        {"a slice more", [](Results& r) { r.lem.slices.push(geo::Slice{}); },
         "lem.slices has " + std::to_string(slices + 1) + " entries, and the document asks for " +
             std::to_string(slices) + " slices"},
        {"a bar force where the document has no bar",
         [](Results& r) { r.lem.barForce = Array<double>{0.0}; },
         "lem.barForce has 1 entry, and the document has 0 bars"},
        {"ten million bar forces",
         [](Results& r) { r.lem.barForce = Array<double>::filled(10000000, 0.0); },
         "lem.barForce has 10000000 entries, and the document has 0 bars"},
        {"the most warnings a run gives",
         [](Results& r) { r.warnings = Array<Str>::filled(9, "Note."_s); }, ""},
        {"a warning more", [](Results& r) { r.warnings = Array<Str>::filled(10, "Note."_s); },
         "warnings has 10 entries, and a run of the document gives at most 9 warnings"},
        {"a hundred thousand warnings",
         [](Results& r) { r.warnings = Array<Str>::filled(100000, "Note."_s); },
         "warnings has 100000 entries, and a run of the document gives at most 9 warnings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Results r = run;
        c.change(r);
        EXPECT_EQ(results_overlong(r, doc), c.overlong);
    }
}

// Each warning of a run is the program's words, at most 256 bytes of them, with
// a region's name three times at most (two regions that overlap): a run whose
// two regions overlap, each named by 1000 letters, gives that warning, and it
// is taken; one byte over the bound is not, nor a warning of a megabyte. The
// document's bars, walls and line loads each allow one warning more.
TEST(ResultsFit, NamesAWarningLongerThanARunWrites)
{
    Document doc = circle_only();
    doc.runLem = false;  // the mesh's warning is the one looked for
    doc.regions.mut(0).name = Str(std::string(1000, 'S'));
    Region lens;
    lens.id = 2;
    lens.name = Str(std::string(1000, 'L'));
    lens.soil = doc.regions.at(0).soil;
    for (const auto& [x, y] : {std::pair{"4", "4"}, {"14", "4"}, {"14", "7"}, {"4", "7"}})
        lens.points.push(Point{Str(std::string_view(x)), Str(std::string_view(y))});
    doc.regions.push(lens);
    const Results run = through_text(run_analysis(doc, {}));
    ASSERT_TRUE(run.problem.empty()) << run.problem.std_string();
    ASSERT_EQ(run.warnings.size(), 1);
    ASSERT_TRUE(run.warnings.at(0).view().starts_with("Regions \"S"));
    EXPECT_EQ(run.warnings.at(0).size(), 64 + 3 * 1000);
    EXPECT_EQ(results_overlong(run, doc), "");
    EXPECT_EQ(results_overlong_warning(run, doc), "");

    struct Case {
        const char* what;
        int64_t bytes;  // of the second of two warnings
        std::string overlong;
    };
    const Case cases[] = {
        {"as long as a run can write", 256 + 3 * 1000, ""},
        {"a byte longer", 256 + 3 * 1000 + 1,
         "warnings[1] has 3257 bytes, and a run of the document writes at most 3256 bytes in one"},
        {"a megabyte", 1 << 20,
         "warnings[1] has 1048576 bytes, and a run of the document writes at most 3256 bytes in "
         "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Results r = run;
        r.warnings.push(Str(std::string(size_t(c.bytes), 'w')));
        EXPECT_EQ(results_overlong_warning(r, doc), c.overlong);
    }

    // Two regions allow one warning about their overlap besides the nine of
    // the sides, the water, the circles and the search; each bar, wall and line
    // load one more.
    Results r = run;
    r.warnings = Array<Str>::filled(11, "Note."_s);
    EXPECT_EQ(results_overlong(r, doc),
              "warnings has 11 entries, and a run of the document gives at most 10 warnings");
    doc.bars.push(Bar{});
    doc.walls.push(Wall{});
    doc.lineLoads.push(LineLoad{});
    r.warnings = Array<Str>::filled(13, "Note."_s);
    EXPECT_EQ(results_overlong(r, doc), "");
    r.warnings.push("Note."_s);
    EXPECT_EQ(results_overlong(r, doc),
              "warnings has 14 entries, and a run of the document gives at most 13 warnings");
}

// Nine nodes and two elements, with finite-element results of one bar and one
// wall of two force points, every list of the size its mesh and model give.
Results fitting()
{
    Results r;
    r.done = true;
    r.hasFem = true;
    r.mesh.x = Array<double>{0, 10, 10, 0, 5, 10, 5, 5, 0};
    r.mesh.y = Array<double>{0, 0, 5, 5, 0, 2.5, 2.5, 5, 2.5};
    r.mesh.tri = Array<int64_t>{0, 1, 2, 4, 5, 6, 0, 2, 3, 6, 7, 8};
    r.mesh.soil = Array<int64_t>{0, 1};
    r.mesh.edges = Array<int64_t>{0, 4, 1, 1, 5, 2, 2, 7, 3, 3, 8, 0};
    r.mesh.barNodes = Array<Array<int64_t>>{Array<int64_t>{3, 8, 0}};
    r.mesh.wallNodes = Array<Array<int64_t>>{Array<int64_t>{1, 5, 2}};
    r.built.soils = Array<geo::ModelSoil>{geo::ModelSoil{}, geo::ModelSoil{}};
    r.built.bars = Array<geo::ModelBar>{geo::ModelBar{}};
    r.built.walls = Array<geo::ModelWall>{geo::ModelWall{}};
    r.pore.node = Array<double>::filled(9, 0.0);
    for (geo::FieldSet* f : {&r.working, &r.failure}) {
        for (Array<double>* list :
             {&f->move, &f->strain, &f->sx, &f->sy, &f->txy, &f->mean, &f->dev})
            *list = Array<double>::filled(9, 1.0);
    }
    for (geo::TrialRun* t : {&r.stability.working, &r.stability.failure}) {
        t->u = Array<double>::filled(18, 0.0);
        t->yielding = Array<bool>::filled(6, false);
        t->wallForce = Array<double>::filled(6, 0.0);
    }
    r.barWorking = r.barFailure = Array<double>{1};
    r.wallMoment = r.wallMomentFailure = r.wallShear = r.wallShearFailure = Array<double>{1};
    r.wallOf = Array<int64_t>{0, 0};
    return r;
}

TEST(ResultsFit, NamesTheFirstListThatDoesntFitItsMesh)
{
    ASSERT_EQ(results_misfit(fitting()), "");
    struct Case {
        const char* what;
        void (*spoil)(Results&);
        const char* misfit;
    };
    const Case cases[] = {
        {"a coordinate short", [](Results& r) { r.mesh.y.remove(8); },
         "mesh.y has 8 entries for 9 nodes"},
        {"an element cut short", [](Results& r) { r.mesh.tri.remove(11); },
         "mesh.tri has 11 entries, not six an element"},
        {"an element without its soil", [](Results& r) { r.mesh.soil.remove(1); },
         "mesh.soil has 1 entry for 2 elements"},
        {"an element on a node that isn't there", [](Results& r) { r.mesh.tri.set(7, 12); },
         "mesh.tri names node 12 of 9"},
        {"a soil the model lacks", [](Results& r) { r.mesh.soil.set(1, 2); },
         "mesh.soil names soil 2 of 2"},
        {"a boundary side on a negative node", [](Results& r) { r.mesh.edges.set(0, -1); },
         "mesh.edges names node -1 of 9"},
        {"a wall on a node that isn't there", [](Results& r) { r.mesh.wallNodes.mut(0).set(2, 9); },
         "mesh.wallNodes names node 9 of 9"},
        {"pore pressures of another mesh", [](Results& r) { r.pore.node.push(0.0); },
         "pore.node has 10 entries for 9 nodes"},
        {"heads of fewer nodes than the mesh's",
         [](Results& r) { r.pore.head = Array<double>::filled(8, 1.0); },
         "pore.head has 8 entries for 9 nodes"},
        {"a field at failure short", [](Results& r) { r.failure.dev.remove(0); },
         "failure.dev has 8 entries for 9 nodes"},
        {"displacements of another mesh", [](Results& r) { r.stability.working.u.push(0.0); },
         "stability.working.u has 19 entries for 9 nodes"},
        {"yielding flags short", [](Results& r) { r.stability.failure.yielding.remove(5); },
         "stability.failure.yielding has 5 entries for 2 elements"},
        {"a bar force too many", [](Results& r) { r.barFailure.push(2.0); },
         "barFailure has 2 entries for 1 bar"},
        {"a wall force point of no wall", [](Results& r) { r.wallOf.set(1, 1); },
         "wallOf names wall 1 of 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Results r = fitting();
        c.spoil(r);
        EXPECT_EQ(results_misfit(r), c.misfit);
    }

    // Heads of more nodes than the mesh's: a seepage past a tight wall. Without
    // finite-element results their lists are not asked for.
    Results r = fitting();
    r.pore.head = Array<double>::filled(11, 1.0);
    EXPECT_EQ(results_misfit(r), "");
    r.hasFem = false;
    r.working = geo::FieldSet{};
    r.stability.working.u = Array<double>{};
    EXPECT_EQ(results_misfit(r), "");
}

}  // namespace
}  // namespace app
