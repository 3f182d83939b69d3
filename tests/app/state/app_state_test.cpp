// The application state on its first pass (what a fresh start does with it), the
// picture's reset when a document is loaded, the display name that the title
// and the messages use, and the failures held in the status line.
#include <gtest/gtest.h>

#include "app/doc/display_name.h"
#include "app/examples/template_document.h"
#include "app/state/app_state.h"
#include "app/state/model_changes.h"
#include "quorin-runtime/lib/box.h"

namespace app {
namespace {

using quorin::Str;

Document default_section()
{
    return template_document("10"_s, "2"_s, "15"_s, "15"_s, "5"_s, false, false);
}

// A fresh start is the untouched New Slope section, with nothing to save, commit,
// undo or redo and no results: the New Slope window's fields as they first show
// make the same section again, a commit records no step, Undo and Redo find
// nothing, and the picture asks to be fitted to the model on its first frame.
TEST(ShellState, FirstPassIsTheUntouchedNewSlopeSection)
{
    AppState s = first_pass_state();
    const TemplateParams& t = s.template_;
    EXPECT_TRUE(s.doc == template_document(t.height, t.slope, t.crest, t.beyond, t.depth,
                                           t.otherSoilBelow, t.facesLeft));
    EXPECT_TRUE(s.doc == default_section());
    EXPECT_TRUE(s.doc == s.savedDoc) << "nothing to save";
    EXPECT_TRUE(s.path.empty());
    EXPECT_EQ(s.status, "Ready");

    commit_model_change(s);
    EXPECT_TRUE(s.undo.empty()) << "nothing to commit";
    undo_model_change(s);
    EXPECT_EQ(s.status, "Nothing to undo");
    redo_model_change(s);
    EXPECT_EQ(s.status, "Nothing to redo");
    EXPECT_TRUE(s.doc == default_section());

    EXPECT_FALSE(s.results.done || s.running);
    EXPECT_FALSE(s.analysedDoc == s.doc) << "no results of this document";
    EXPECT_TRUE(s.picture.fitRequested);
}

TEST(ShellState, FirstPassDocumentsAreIndependent)
{
    const Document section = default_section();
    ASSERT_FALSE(section.regions.empty());
    ASSERT_FALSE(section.soils.empty());
    struct Case {
        const char* what;
        void (*edit)(AppState&);
    } cases[] = {
        {"a title typed into doc", [](AppState& s) { s.doc.title = "Dam"_s; }},
        {"a corner of savedDoc moved",
         [](AppState& s) { s.savedDoc.regions.mut(0).points.mut(0).x = "-3"_s; }},
        {"a soil of committedDoc changed",
         [](AppState& s) { s.committedDoc.soils.mut(0).c = "7"_s; }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        AppState s = first_pass_state();
        t.edit(s);
        const int changed =
            int(s.doc != section) + int(s.savedDoc != section) + int(s.committedDoc != section);
        EXPECT_EQ(changed, 1);
    }
}

TEST(ShellState, BlankDocumentTextsAndSwitches)
{
    // Every list empty, every other text blank, dry ground.
    Document blank;
    blank.gammaW = "9.81"_s;
    blank.kh = "0"_s;
    blank.kv = "0"_s;
    blank.tolerance = "0.0001"_s;
    blank.limit = "1000"_s;
    blank.accuracy = "0.01"_s;
    blank.slices = "40"_s;
    blank.runFem = true;
    blank.runLem = true;
    EXPECT_TRUE(first_pass_state().analysedDoc == blank);
}

TEST(ShellState, KeptInABoxedSlot)
{
    // The main view keeps the record in a slot of the runtime's state store, which
    // handles it through its descriptor; every holder of the slot sees one record.
    const quorin::TypeDescriptor* d = quorin::descriptor_of<AppState>();
    EXPECT_EQ(d->size, int64_t(sizeof(AppState)));
    EXPECT_NE(d->clone, nullptr);
    EXPECT_NE(d->drop, nullptr);
    quorin::Box<AppState> slot(first_pass_state());
    const quorin::Box<AppState> again = slot;
    again->status = "Undone"_s;
    again->undo.push(again->doc);
    EXPECT_EQ(slot->status, "Undone");
    EXPECT_EQ(slot->undo.size(), 1);
}

Region region_with_id(int64_t id)
{
    Region r;
    r.id = id;
    r.soil = 7;
    r.points = {{"0"_s, "0"_s}, {"10"_s, "0"_s}, {"5"_s, "5"_s}};
    return r;
}

TEST(ShellState, PictureResetWhenADocumentIsLoaded)
{
    // A picture that was used: zoomed, panned, mid-drawing, mid-drag, with a field
    // and every display switch changed.
    PictureState used;
    used.width = 1000;
    used.height = 700;
    used.fitRequested = false;
    used.scale = 35;
    used.centreX = 3;
    used.centreY = 4;
    used.snapStep = "0.2"_s;
    used.snapOn = false;
    used.modelTab = 3;
    used.drawing = 1;
    used.picked = {1, 2, 3, 4};
    used.hoverX = 5;
    used.hoverY = 6;
    used.hovering = true;
    used.pointerX = 7;
    used.pointerY = 8;
    used.pointerInside = true;
    used.snapKind = SnapKind::corner;
    used.snapX = 9;
    used.snapY = 10;
    used.region = 2;
    used.corner = 1;
    used.soil = 3;
    used.bar = 5;
    used.wall = 6;
    used.drag = 1;
    used.selected = {0, 1};
    used.dragDistance = 12;
    used.field = 7;
    used.atFailure = false;
    used.mesh = true;
    used.deformed = false;
    used.arrows = true;
    used.slipCircle = false;
    used.slices = true;
    used.wallMoments = false;
    used.yielding = true;
    used.moveScale = 4;

    Document full;
    full.regions = {region_with_id(4), region_with_id(9)};
    Soil soil;
    soil.id = 7;
    full.soils = {soil};
    Bar bar;
    bar.id = 3;
    full.bars = {bar};
    Wall wall;
    wall.id = 2;
    full.walls = {wall};
    Document walls_only = full;
    walls_only.bars = {};
    Document no_soils = full;
    no_soils.soils = {};
    Document no_regions = full;
    no_regions.regions = {};

    struct Case {
        const char* what;
        const Document& document;
        int64_t region, soil, bar, wall;
    } cases[] = {
        {"regions, soils, bars and walls: the first bar, no wall", full, 4, 7, 3, 0},
        {"walls and no bars: the first wall", walls_only, 4, 7, 0, 2},
        {"no soils: soil 1", no_soils, 4, 1, 3, 0},
        {"no regions: none selected", no_regions, 0, 7, 3, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        PictureState p = used;
        reset_picture_for_load(p, t.document);
        // Kept: the canvas and the snap settings. Everything else is as on the
        // first pass, with the row's selection.
        PictureState expected;
        expected.width = 1000;
        expected.height = 700;
        expected.snapStep = "0.2"_s;
        expected.snapOn = false;
        expected.region = t.region;
        expected.soil = t.soil;
        expected.bar = t.bar;
        expected.wall = t.wall;
        EXPECT_TRUE(p == expected);
        EXPECT_EQ(p.corner, -1);
        EXPECT_EQ(p.scale, 20);
        EXPECT_TRUE(p.fitRequested);
        EXPECT_EQ(p.region, t.region);
        EXPECT_EQ(p.soil, t.soil);
        EXPECT_EQ(p.bar, t.bar);
        EXPECT_EQ(p.wall, t.wall);
    }
}

TEST(ShellState, DisplayNameOfThePath)
{
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"", "Untitled"},
        {"/home/a/dam.clivo", "dam.clivo"},
        {"C:\\work\\dam.clivo", "dam.clivo"},
        {"x.clivo.clivo", "x.clivo.clivo"},
    };
    for (const Case& t : cases)
        EXPECT_EQ(display_name(Str(t.path)), t.name) << "path " << t.path;
}

// A failure stays in the status line until the user's own next message: work
// in the background shows no progress over it and names its outcome after it,
// in either order of two exports; undo (a command of the user's) replaces it,
// after which progress shows again.
TEST(ShellState, FailuresStayOnViewUntilTheUserActs)
{
    struct Step {
        const char* what;
        void (*act)(AppState&);
        const char* status;
        bool held;
    };
    const Step steps[] = {
        {"a progress line shows while nothing is held",
         [](AppState& s) { show_progress(s, "Exporting a.pdf: figure 1 of 4"_s); },
         "Exporting a.pdf: figure 1 of 4", false},
        {"a failed outcome shows and is held",
         [](AppState& s) { show_outcome(s, "Couldn't export a.pdf: the disk is full."_s, true); },
         "Couldn't export a.pdf: the disk is full.", true},
        {"another export's progress doesn't hide it",
         [](AppState& s) { show_progress(s, "Exporting b.html: writing the file"_s); },
         "Couldn't export a.pdf: the disk is full.", true},
        {"its outcome is named after it",
         [](AppState& s) { show_outcome(s, "Exported b.html"_s, false); },
         "Couldn't export a.pdf: the disk is full. Exported b.html", true},
        {"a third outcome, a failure without a reason, joins them as a sentence",
         [](AppState& s) { show_outcome(s, "Couldn't export c.png"_s, true); },
         "Couldn't export a.pdf: the disk is full. Exported b.html. Couldn't export c.png", true},
        {"the user's own command replaces it", [](AppState& s) { undo_model_change(s); },
         "Nothing to undo", false},
        {"after which progress shows again",
         [](AppState& s) { show_progress(s, "Exporting d.pdf: figure 2 of 4"_s); },
         "Exporting d.pdf: figure 2 of 4", false},
        {"a success before a failure is replaced by it",
         [](AppState& s) {
             show_outcome(s, "Exported d.pdf"_s, false);
             show_failure(s, "Couldn't save dam.clivo: it isn't a file."_s);
         },
         "Couldn't save dam.clivo: it isn't a file.", true},
        {"a held save failure outlasts a run's outcome, named after it",
         [](AppState& s) { show_outcome(s, "Factor of safety: Bishop 1.52 (0.4 s)"_s, false); },
         "Couldn't save dam.clivo: it isn't a file. Factor of safety: Bishop 1.52 (0.4 s)", true},
    };
    AppState s = first_pass_state();
    EXPECT_FALSE(failure_on_view(s));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(s);
        EXPECT_EQ(s.status, step.status);
        EXPECT_EQ(failure_on_view(s), step.held);
    }
}

}  // namespace
}  // namespace app
