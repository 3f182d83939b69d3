// The texts the main window works out from the document: the status bar's model
// summary and the model panel's note on the element size, element counts that
// no integer holds included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/doc/shapes.h"
#include "app/examples/example_documents.h"
#include "app/main/model_notes.h"
#include "app/state/app_state.h"
#include "quorin-runtime/lib/number_text.h"

namespace app {
namespace {

using quorin::Str;

// Points hold their coordinates as text, so each corner number is formatted before it goes into a
// region.
Str text(double x)
{
    return quorin::format_float(x, 0);
}

// A rectangle w × h with its lower left corner at (x, 0), in soil 1.
Region rectangle(int64_t id, double x, double w, double h)
{
    // The corners go lower left, lower right, upper right, upper left, so a rectangle of w × h
    // covers an area of w·h.
    Region r;
    r.id = id;
    r.soil = 1;
    r.points.push(Point{text(x), text(0)});
    r.points.push(Point{text(x + w), text(0)});
    r.points.push(Point{text(x + w), text(h)});
    r.points.push(Point{text(x), text(h)});
    return r;
}

// The template's own regions are cleared first, so the counts and areas come only from the regions
// passed in. For example, two 40 × 15 rectangles give the 1200 m² of the 1 m case.
Document with_regions(std::vector<Region> regions, const char* size)
{
    Document doc = default_template_document();
    doc.regions = {};
    for (Region& r : regions)
        doc.regions.push(r);
    doc.size = Str(size);
    return doc;
}

Document mixed_model()
{
    Document doc = with_regions(
        {rectangle(1, 0, 10, 5), rectangle(2, 10, 10, 5), rectangle(3, 20, 10, 5)}, "");
    // A copy of the template's first soil makes the second soil, so the summary says "2 soils"
    // without any region using it.
    doc.soils.push(doc.soils.at(0));
    doc.water = WaterMode::seepage;
    doc.drawdown = true;
    // Four bars with ids 1 to 4 make the "4 reinforcement" in the expected summary.
    for (int64_t id = 1; id <= 4; ++id) {
        Bar bar;
        bar.id = id;
        doc.bars.push(bar);
    }
    // Walls, loads and water-table points are not counted.
    doc.walls.push(Wall{});
    doc.lineLoads.push(LineLoad{});
    doc.table.push(Point{});
    return doc;
}

TEST(ShellView, ModelSummary)
{
    struct Case {
        const char* what;
        Document doc;
        const char* summary;
    };
    Document ru = default_template_document();
    // Drawdown is set here too, yet the expected summary names only "ru". The rapid-drawdown part
    // shows up only beside a water table or seepage.
    ru.water = WaterMode::ru;
    ru.drawdown = true;
    const Case cases[] = {
        {"the first pass's template", default_template_document(), "1 region · 1 soil"},
        {"dam", build_example("dam"_s), "2 regions · 2 soils · seepage"},
        {"drawdown", build_example("drawdown"_s),
         "1 region · 1 soil · water table · rapid drawdown"},
        {"nails", build_example("nails"_s), "1 region · 1 soil · 4 reinforcement"},
        {"regions, soils, seepage, drawdown and bars", mixed_model(),
         "3 regions · 2 soils · seepage · rapid drawdown · 4 reinforcement"},
        {"ru with drawdown", ru, "1 region · 1 soil · ru"},
        {"nothing at all", Document{}, "0 regions · 0 soils"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(model_summary(c.doc).std_string(), c.summary);
    }
}

TEST(ShellView, ElementSizeNote)
{
    const auto sized = [](const char* size) {
        Document doc = default_template_document();
        doc.size = Str(size);
        return doc;
    };
    Document graded = default_template_document();
    graded.grade = true;
    Document own_size = default_template_document();
    // The own size is written with spaces around it; the blank one below is expected to count as
    // no size at all.
    own_size.regions.mutable_data()[0].size = " 2 "_s;
    Document blank_own_size = default_template_document();
    blank_own_size.regions.mutable_data()[0].size = " "_s;

    struct Case {
        const char* what;
        Document doc;
        const char* note;
    };
    // The note's count is rounded to tens: 500 m² at 1.1 m gives about 950, and 1200 m² at 1 m
    // about 2770. A 433 × 2 rectangle (866 m²) at 4 m lands exactly on 125, which is shown as 130.
    // A size that is zero, negative or not a number gives the error text instead. Grading or a
    // region's own size swaps the count for the "where no other size applies" text.
    const Case cases[] = {
        {"the template: 500 m², automatic 1.1", default_template_document(),
         "Elements 1.1 m across: about 950 of them."},
        {"a blank own size counts as none", blank_own_size,
         "Elements 1.1 m across: about 950 of them."},
        {"1200 m² at 1 m", with_regions({rectangle(1, 0, 40, 15), rectangle(2, 40, 40, 15)}, "1"),
         "Elements 1 m across: about 2770 of them."},
        {"12.5 tens round away from zero", with_regions({rectangle(1, 0, 433, 2)}, " 4 "),
         "Elements 4 m across: about 130 of them."},
        {"a millimetre", sized("0.001"), "Elements 0.001 m across: about 1154734410 of them."},
        {"zero", sized("0"), "The element size must be a number above zero."},
        {"negative", sized("-2"), "The element size must be a number above zero."},
        {"not a number", sized("abc"), "The element size must be a number above zero."},
        {"no regions, blank size", with_regions({}, "  "), "Elements 1 m across: about 0 of them."},
        {"grading on", graded, "Elements 1.1 m across where no other size applies."},
        {"a region with its own size", own_size,
         "Elements 1.1 m across where no other size applies."},
        {"a count beyond 2^63", sized("1e-8"),
         "Elements 0 m across: far too many of them; use larger elements."},
        {"b² underflows: an infinite count", sized("1e-200"),
         "Elements 0 m across: far too many of them; use larger elements."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The polygons are built from the document's regions and passed in beside it. With no
        // regions there is no area, so the count is 0.
        EXPECT_EQ(element_size_note(c.doc, region_polygons(c.doc)).std_string(), c.note);
    }

    // Below 2^63 the count is still written whole: 18 digits.
    const Document fine = sized("1e-7");
    const std::string note = element_size_note(fine, region_polygons(fine)).std_string();
    const std::string head = "Elements 0 m across: about ";
    ASSERT_EQ(note.substr(0, head.size()), head);
    // The count is the text from the end of the head up to the next space.
    const std::string count = note.substr(head.size(), note.find(' ', head.size()) - head.size());
    EXPECT_EQ(count.size(), 18u) << note;
    // At 1e-7 m the count is about 1.15e17: 18 digits with the same leading digits as the
    // millimetre case.
    EXPECT_EQ(count.substr(0, 10), "1154734411") << note;
    EXPECT_EQ(note.substr(head.size() + count.size()), " of them.");
}

}  // namespace
}  // namespace app
