// app/model_panel/analysis_tab.cpp: the Analysis tab's views.
#include "app/model_panel/analysis_tab.h"

#include <utility>

#include "app/model_panel/tab_layout.h"
#include "app/widgets/widgets.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/builtins/facade.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Box;
using quorin::StackKind;
using quorin::Str;

// The key open_tab_view takes for this tab, made from this tab's own string.
constexpr TabView analysis_view{view_salt_of("analysis tab")};

// The Toggle is bound to a boolean member of the document through its field place, so flipping it
// writes into the document. The font and layout calls after it set its look.
void toggle(const Box<TabProps>& props, const Str& label, bool Document::*flag)
{
    quorin::Toggle(label, field_place(props->documentPlace, flag));
    quorin::font(13.0, std::nullopt);
    wide_and_leading();
}

// A number_field on one of the document's own fields.
void field(const Box<TabProps>& props, const char* label, const char* unit, Str Document::*text,
           bool optional)
{
    // `optional` is true for the fields whose labels say what an empty entry means, and also for
    // "Arc to x". The required fields (accuracy, limit, tolerance, the centre and radius, slices)
    // pass false.
    number_field(Str(label), Str(unit), field_place(props->documentPlace, text), optional);
}

void title_row(const Box<TabProps>& props)
{
    // The horizontal stack opened here is closed by the end call below. Every open_stack needs its
    // own end, or later views would land inside this row.
    quorin::open_stack(StackKind::hstack, 6, Alignment::centre);
    quorin::Text("Title"_s);
    quorin::font(13.0, std::nullopt);
    wide_and_leading();
    quorin::TextField("For the report"_s, field_place(props->documentPlace, &Document::title));
    quorin::frame({.width = 260});
    quorin::font(13.0, std::nullopt);
    quorin::end();
}

void finite_elements(const Box<TabProps>& props, const Document& doc, const Str& meshHint)
{
    section_heading("Finite elements (strength reduction)"_s);
    toggle(props, "Find the factor of safety by finite elements"_s, &Document::runFem);
    field(props, "Element size (empty: about 1000 elements)", "m", &Document::size, true);
    hint(meshHint);
    toggle(props, "Coarser elements at depth"_s, &Document::grade);
    // The document is read as it stands when the tab is declared. The grade-depth field and its
    // hint therefore appear on the first declaration after the toggle above turns grading on.
    if (doc.grade) {
        field(props, "Fine down to (empty: 20% of the height)", "m", &Document::gradeDepth, true);
        hint("Within this depth of the ground's surface the elements keep their size; below it "
             "they are twice as large, and below twice the depth four times. A region can also "
             "have its own element size, in the Geometry tab."_s);
    }
    field(props, "Factor of safety found to within", "", &Document::accuracy, false);
    field(props, "Iterations before a run counts as failed", "", &Document::limit, false);
    field(props, "Convergence tolerance", "", &Document::tolerance, false);
}

void slip_circles(const Box<TabProps>& props, const Document& doc)
{
    section_heading("Limit equilibrium (slip circles)"_s);
    toggle(props, "Search for the critical slip circle"_s, &Document::runLem);
    toggle(props, "Analyse one given circle instead"_s, &Document::circleGiven);
    // The five circle fields exist only while a given circle is chosen. Switching it off hides
    // them but leaves their texts in the document.
    if (doc.circleGiven) {
        field(props, "Centre: x", "m", &Document::circleX, false);
        field(props, "Centre: y", "m", &Document::circleY, false);
        field(props, "Radius", "m", &Document::circleR, false);
        field(props, "Arc from x (empty: where it meets the ground)", "m", &Document::circleFrom,
              true);
        field(props, "Arc to x", "m", &Document::circleTo, true);
        hint("For comparing with a worked example that gives its circle. No search is made; the "
             "finite elements still find their own failure."_s);
    }
    field(props, "Slices", "", &Document::slices, false);
    field(props, "Smallest slip depth (empty: 2% of the height)", "m", &Document::minDepth, true);
}

}  // namespace

void analysis_tab(DocumentPlace documentPlace, PicturePlace picturePlace, CommitClosure onCommit,
                  const Str& meshHint)
{
    // The boxed props hold the two places and the commit closure, and every helper and button
    // closure below shares them.
    const Box<TabProps> props = open_tab_view(analysis_view, std::move(documentPlace),
                                              std::move(picturePlace), std::move(onCommit));
    // A reference read once through the place. Each section takes it to decide which optional
    // fields to declare.
    const Document& doc = props->documentPlace();

    // A scroll stack around a vertical stack. The two end calls near the end close them innermost
    // first, before close_tab_view pairs with open_tab_view.
    quorin::open_stack(StackKind::scroll, 8, Alignment::centre);
    quorin::open_stack(StackKind::vstack, 5, Alignment::centre);
    title_row(props);
    finite_elements(props, doc, meshHint);
    slip_circles(props, doc);
    // The closing hint sits inside the vertical stack, below both sections.
    hint("The finite element run divides c\u2032 and tan \u03c6\u2032 of every soil by a factor, "
         "and raises it until the ground can't carry itself: no slip surface is assumed. The "
         "slip circles give Bishop's, Spencer's and the ordinary method's factors to compare."_s);
    quorin::end();
    quorin::end();
    close_tab_view();
}

}  // namespace app
