// Commits, undo and redo of the document: the steps that typing, the model
// panel's actions and drags in the picture make, the limit of the stack, what
// undo leaves alone, and a long random sequence against the invariants.
//
// The fixture is a loaded document "Bank" with one soil and one triangle
// (0, 0), (20, 0), (10, 10); the drags grab its top corner (10, 10).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/model_panel/item_actions.h"
#include "app/state/model_changes.h"

namespace app {
namespace {

using quorin::Str;

// Index of the top corner (10, 10) in the triangle's points, after (0, 0) at 0 and (20, 0) at 1.
constexpr int64_t top_corner = 2;

// Starts from a blank document, so every text and switch not set here is as in a blank one; the
// region's soil 1 is the id of the one soil, Clay.
Document bank()
{
    Document doc = blank_document();
    doc.title = "Bank"_s;
    Soil clay;
    clay.id = 1;
    clay.name = "Clay"_s;
    doc.soils = {clay};
    Region region;
    region.id = 1;
    region.soil = 1;
    region.points = {{"0"_s, "0"_s}, {"20"_s, "0"_s}, {"10"_s, "10"_s}};
    doc.regions = {region};
    return doc;
}

// The state right after loading the fixture.
AppState loaded()
{
    // With the saved and committed copies equal to the document there is nothing to save or
    // commit, so a tick with nothing typed records no step: the "a tick with nothing changed" case
    // expects an empty undo stack.
    AppState s = first_pass_state();
    s.doc = bank();
    s.savedDoc = s.doc;
    s.committedDoc = s.doc;
    return s;
}

// The checks read the corner through the live document, so they see whatever an undo or redo put
// back.
const Point& corner(const AppState& s)
{
    return s.doc.regions.at(0).points.at(top_corner);
}

// What the shell's callers do, as far as undo sees them.
enum class Op { type, tick, add_soil, press, move, release, undo, redo };

// One call a shell caller would make; apply reads the text only for type and move.
struct Step {
    Op op;
    const char* text = "";  // the title typed, or the corner's new y
};

// Press commits and then marks the drag, and release only clears the picture's drag fields without
// committing. A drag's whole movement therefore becomes one step at the first tick after the
// release, as the "one Undo puts the corner back where it was at the press" case traces.
void apply(AppState& s, const Step& step)
{
    switch (step.op) {
    case Op::type:
        s.doc.title = Str(step.text);
        break;
    case Op::tick:
        auto_commit_tick(s);
        break;
    case Op::add_soil: {
        // The model panel's own action, with the on-commit closure the shell hands it.
        AppState* state = &s;
        // The closure holds a pointer to this state, so the panel's on-commit commits the same
        // record the test goes on checking. In the "two steps" case it commits the typed title
        // before the soil is added, and the tick then commits the soil.
        add_soil(s.doc, s.picture,
                 quorin::make_closure<void()>([state] { commit_model_change(*state); }));
        break;
    }
    case Op::press:
        // A press on the corner commits before it grabs it.
        commit_model_change(s);
        // A non-zero drag is what makes ticks commit nothing (see ATickAnswersWhetherItCommitted);
        // the selection names region 0 and its top corner.
        s.picture.drag = 1;
        s.picture.selected = {0, top_corner};
        s.picture.snapKind = SnapKind::corner;
        break;
    case Op::move:
        s.doc.regions.mut(0).points.mut(top_corner).y = Str(step.text);
        break;
    case Op::release:
        // These are the three fields EdgeCases checks whenever it expects no drag, which undo and
        // redo during a drag must clear as well.
        s.picture.drag = 0;
        s.picture.selected = {};
        s.picture.snapKind = SnapKind::none;
        break;
    case Op::undo:
        undo_model_change(s);
        break;
    case Op::redo:
        redo_model_change(s);
        break;
    }
}

// Unlike the other cases this starts from the first pass, not the loaded fixture, and neither call
// may change the document.
TEST(ShellUndo, NothingToUndoOrRedoOnTheFirstPass)
{
    AppState s = first_pass_state();
    const Document start = s.doc;
    undo_model_change(s);
    EXPECT_EQ(s.status, "Nothing to undo");
    redo_model_change(s);
    EXPECT_EQ(s.status, "Nothing to redo");
    EXPECT_TRUE(s.doc == start);
    EXPECT_TRUE(s.undo.empty() && s.redo.empty());
}

// Each case starts from a fresh loaded() state. For example "typed, a tick, Undo": the tick pushes
// "Bank" (undo 1), and Undo moves it to the redo stack (undo 0, redo 1) and restores the title.
TEST(ShellUndo, EdgeCases)
{
    // What the user sees afterwards, and the stacks.
    struct Expect {
        const char* status;
        const char* title;
        int64_t soils;
        const char* corner_y;
        int64_t undo, redo;
        int64_t drag;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Expect expect;
    } cases[] = {
        {"after loading, Undo", {{Op::undo}}, {"Nothing to undo", "Bank", 1, "10", 0, 0, 0}},
        {"after loading, Redo", {{Op::redo}}, {"Nothing to redo", "Bank", 1, "10", 0, 0, 0}},
        {"typed, a tick, Undo: the old title",
         {{Op::type, "Dam"}, {Op::tick}, {Op::undo}},
         {"Undone", "Bank", 1, "10", 0, 1, 0}},
        {"... and Redo: the typed title",
         {{Op::type, "Dam"}, {Op::tick}, {Op::undo}, {Op::redo}},
         {"Redone", "Dam", 1, "10", 1, 0, 0}},
        {"typed and not yet committed: Undo commits it, then undoes it",
         {{Op::type, "Dam"}, {Op::undo}},
         {"Undone", "Bank", 1, "10", 0, 1, 0}},
        {"... and Redo restores it",
         {{Op::type, "Dam"}, {Op::undo}, {Op::redo}},
         {"Redone", "Dam", 1, "10", 1, 0, 0}},
        {"Undo, an edit, then Redo: the edit emptied the redo stack",
         {{Op::type, "Dam"}, {Op::tick}, {Op::undo}, {Op::type, "Levee"}, {Op::redo}},
         {"Nothing to redo", "Levee", 1, "10", 1, 0, 0}},
        {"ticks during a drag commit nothing (the press committed the typing)",
         {{Op::type, "Dam"},
          {Op::press},
          {Op::move, "10.5"},
          {Op::tick},
          {Op::move, "11"},
          {Op::tick}},
         {"Ready", "Dam", 1, "11", 1, 0, 1}},
        {"after the release, one Undo puts the corner back where it was at the press",
         {{Op::type, "Dam"},
          {Op::press},
          {Op::move, "10.5"},
          {Op::tick},
          {Op::move, "11"},
          {Op::tick},
          {Op::release},
          {Op::tick},
          {Op::undo}},
         {"Undone", "Dam", 1, "10", 1, 1, 0}},
        {"typing, then the on-commit and an added soil: two steps",
         {{Op::type, "Dam"}, {Op::add_soil}, {Op::tick}},
         {"Ready", "Dam", 2, "10", 2, 0, 0}},
        {"... the first Undo removes the soil",
         {{Op::type, "Dam"}, {Op::add_soil}, {Op::tick}, {Op::undo}},
         {"Undone", "Dam", 1, "10", 1, 1, 0}},
        {"... the second the typing",
         {{Op::type, "Dam"}, {Op::add_soil}, {Op::tick}, {Op::undo}, {Op::undo}},
         {"Undone", "Bank", 1, "10", 0, 2, 0}},
        {"a tick with nothing changed", {{Op::tick}}, {"Ready", "Bank", 1, "10", 0, 0, 0}},
        {"a tick with nothing changed after an Undo keeps the redo step",
         {{Op::type, "Dam"}, {Op::tick}, {Op::undo}, {Op::tick}},
         {"Undone", "Bank", 1, "10", 0, 1, 0}},
        {"Undo during a drag ends it and puts the corner back",
         {{Op::press}, {Op::move, "11"}, {Op::undo}},
         {"Undone", "Bank", 1, "10", 0, 1, 0}},
        {"... and Redo brings the moved corner back",
         {{Op::press}, {Op::move, "11"}, {Op::undo}, {Op::redo}},
         {"Redone", "Bank", 1, "11", 1, 0, 0}},
        {"Redo during a drag ends it too; committing the drag empties the redo stack",
         {{Op::type, "Dam"}, {Op::tick}, {Op::undo}, {Op::press}, {Op::move, "11"}, {Op::redo}},
         {"Nothing to redo", "Bank", 1, "11", 1, 0, 0}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        AppState s = loaded();
        for (const Step& step : t.steps)
            apply(s, step);
        const Expect& e = t.expect;
        EXPECT_EQ(s.status, e.status);
        EXPECT_EQ(s.doc.title, e.title);
        EXPECT_EQ(s.doc.soils.size(), e.soils);
        // No step moves x, so it stays "10" in every case.
        EXPECT_EQ(corner(s).x, "10");
        EXPECT_EQ(corner(s).y, e.corner_y);
        EXPECT_EQ(s.undo.size(), e.undo);
        EXPECT_EQ(s.redo.size(), e.redo);
        EXPECT_EQ(s.picture.drag, e.drag);
        // Without a drag no selection or corner snap may be left over, whether a release or an
        // undo or redo ended the drag.
        if (e.drag == 0) {
            EXPECT_TRUE(s.picture.selected.empty());
            EXPECT_EQ(s.picture.snapKind, SnapKind::none);
        }
    }
}

// The timer's tick answers whether it committed: the one time its window must
// be drawn again.
TEST(ShellUndo, ATickAnswersWhetherItCommitted)
{
    AppState s = first_pass_state();
    // The first pass has nothing changed, so nothing is committed; a second tick after a commit
    // also finds nothing new.
    EXPECT_FALSE(auto_commit_tick(s));
    s.doc.title = "Bank"_s;
    EXPECT_TRUE(auto_commit_tick(s));
    EXPECT_FALSE(auto_commit_tick(s));
    s.doc.title = "Levee"_s;
    s.picture.drag = 1;  // a drag holds the commit back
    EXPECT_FALSE(auto_commit_tick(s));
    s.picture.drag = 0;
    EXPECT_TRUE(auto_commit_tick(s));
}

// The 101 ticks push Bank, t1, …, t100, 101 copies in all; at the limit of 100 the oldest, Bank,
// is dropped, leaving t1 to t100 with t101 in the document.
TEST(ShellUndo, KeepsTheLastHundredSteps)
{
    AppState s = loaded();
    for (int i = 1; i <= 101; ++i) {
        s.doc.title = Str("t" + std::to_string(i));
        auto_commit_tick(s);
    }
    ASSERT_EQ(s.undo.size(), max_undo_steps);
    // The fixture itself, before the first commit, was dropped.
    EXPECT_EQ(s.undo.at(0).title, "t1");
    // Each of the 100 undos steps back one title, from t101 to t1, and moves one copy to the redo
    // stack.
    for (int i = 0; i < 100; ++i) {
        undo_model_change(s);
        ASSERT_EQ(s.status, "Undone");
    }
    EXPECT_EQ(s.doc.title, "t1");
    EXPECT_EQ(s.redo.size(), 100);
    undo_model_change(s);
    EXPECT_EQ(s.status, "Nothing to undo");
    EXPECT_EQ(s.doc.title, "t1");
}

// The commit leaves one undo step. The sequence undo, redo, redo, undo, undo runs undo 1→0, back
// to 1, finds nothing to redo, then 1→0 and nothing to undo, hence the final status.
TEST(ShellUndo, LeavesTheRestOfTheStateAlone)
{
    AppState s = loaded();
    s.path = "/home/a/bank.clivo"_s;
    s.savedDoc.title = "Saved"_s;
    s.analysedDoc = bank();
    s.analysedDoc.title = "Analysed"_s;
    s.results.done = true;
    s.results.problem = "Stopped."_s;
    s.results.warnings = {"Check the water levels."_s};
    s.results.seconds = 2.5;
    // A picture in the middle of drawing a region, with a corner selected and the
    // last drag's corners still listed.
    s.picture.region = 1;
    s.picture.corner = 2;
    s.picture.drawing = 1;
    s.picture.picked = {1, 2, 3, 4};
    s.picture.snapKind = SnapKind::grid;
    s.picture.selected = {0, 2};
    s.picture.scale = 33;
    s.doc.title = "Dam"_s;
    auto_commit_tick(s);

    const AppState before = s;
    // Compared by raw() below, so undo and redo must keep the very same warnings storage, not just
    // equal contents.
    const quorin::Array<Str> warnings = s.results.warnings;
    for (Op op : {Op::undo, Op::redo, Op::redo, Op::undo, Op::undo}) {
        apply(s, {op});
        EXPECT_TRUE(s.picture == before.picture);
        EXPECT_TRUE(s.results.done);
        EXPECT_EQ(s.results.problem, "Stopped.");
        EXPECT_EQ(s.results.warnings.raw(), warnings.raw());
        EXPECT_EQ(s.results.seconds, 2.5);
        EXPECT_TRUE(s.analysedDoc == before.analysedDoc);
        EXPECT_TRUE(s.savedDoc == before.savedDoc);
        EXPECT_EQ(s.path, "/home/a/bank.clivo");
    }
    EXPECT_EQ(s.status, "Nothing to undo");
}

TEST(ShellUndo, StoredCopiesAreValues)
{
    AppState s = loaded();
    s.doc.title = "Dam"_s;
    auto_commit_tick(s);
    // The stored copies share the regions the title change did not touch.
    EXPECT_EQ(s.committedDoc.regions.raw(), s.doc.regions.raw());
    EXPECT_EQ(s.undo.back().regions.raw(), s.doc.regions.raw());

    s.doc.regions.mut(0).points.mut(top_corner).y = "12"_s;
    EXPECT_EQ(s.committedDoc.regions.at(0).points.at(top_corner).y, "10");
    EXPECT_EQ(s.undo.back().regions.at(0).points.at(top_corner).y, "10");
    EXPECT_EQ(s.undo.back().title, "Bank");
    undo_model_change(s);
    // The move to 12 was never committed; undo commits it first, so the redo step holds it.
    EXPECT_EQ(s.redo.back().regions.at(0).points.at(top_corner).y, "12");
}

TEST(ShellUndo, RandomSequenceKeepsTheInvariants)
{
    // A fixed seed makes every run take the same 2000 steps; pick gives a value from 0 to n − 1.
    std::mt19937 rng(20240611);
    auto pick = [&rng](uint32_t n) { return int64_t(rng() % n); };
    AppState s = loaded();
    int64_t edits = 0;
    int64_t fullest = 0;
    int64_t ks_tried = 0;
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE(step);
        // Out of 20 rolls: 3 retitle, 3 move a corner's x, 1 adds and 1 removes a soil, 4 tick, 3
        // undo, 2 redo, 1 presses and 2 release.
        const int64_t roll = pick(20);
        bool committed = false;  // a commit, undo or redo ran outside a drag
        if (roll < 3) {
            s.doc.title = Str("title " + std::to_string(++edits));
        } else if (roll < 6) {
            auto& points = s.doc.regions.mut(0).points;
            points.mut(pick(uint32_t(points.size()))).x = Str(std::to_string(pick(30)));
        } else if (roll < 7) {
            Soil soil;
            // Taken before edits is incremented, and edits only grows, so the soils added here
            // each get a different id.
            soil.id = 100 + edits;
            soil.name = Str("Soil " + std::to_string(++edits));
            s.doc.soils.push(soil);
        } else if (roll < 8) {
            // At least one soil is always kept.
            if (s.doc.soils.size() > 1)
                s.doc.soils.remove(pick(uint32_t(s.doc.soils.size())));
        } else if (roll < 12) {
            auto_commit_tick(s);
            // During a drag a tick commits nothing, so the document may still differ from the
            // committed copy.
            committed = s.picture.drag == 0;
        } else if (roll < 15) {
            undo_model_change(s);
            // Undo and redo commit first and end any drag, so the committed copy must match the
            // document afterwards.
            committed = true;
        } else if (roll < 17) {
            redo_model_change(s);
            committed = true;
        } else if (roll < 18) {
            apply(s, {Op::press});
        } else {
            apply(s, {Op::release});
        }
        // A step moved between the stacks is never duplicated, so together they stay within the
        // limit.
        ASSERT_LE(s.undo.size() + s.redo.size(), max_undo_steps);
        if (committed) {
            ASSERT_TRUE(s.committedDoc == s.doc);
        }
        fullest = std::max(fullest, s.undo.size());

        // Now and then: k undos and k redos on a copy give back the document.
        if (step % 50 == 49 && !s.undo.empty()) {
            // k is one, a random count from 1 to the stack's size, and the whole stack.
            for (int64_t k : {int64_t(1), 1 + pick(uint32_t(s.undo.size())), s.undo.size()}) {
                SCOPED_TRACE(k);
                // Works on a copy so the random sequence goes on from s unchanged; uncommitted
                // edits in before are committed by the first undo and come back with the last
                // redo.
                AppState t = s;
                const Document before = t.doc;
                for (int64_t i = 0; i < k; ++i) {
                    undo_model_change(t);
                    ASSERT_EQ(t.status, "Undone");
                }
                for (int64_t i = 0; i < k; ++i) {
                    redo_model_change(t);
                    ASSERT_EQ(t.status, "Redone");
                }
                ASSERT_TRUE(t.doc == before);
                ++ks_tried;
            }
        }
    }
    // The sequence reached the limit and tried undoing and redoing.
    EXPECT_EQ(fullest, max_undo_steps);
    // Each of the 40 checkpoints with a non-empty stack tries three values of k, so more than 30
    // shows that most checkpoints ran.
    EXPECT_GT(ks_tried, 30);
}

}  // namespace
}  // namespace app
