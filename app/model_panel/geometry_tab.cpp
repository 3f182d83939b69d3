// app/model_panel/geometry_tab.cpp: the Geometry tab's views and its actions.
#include "app/model_panel/geometry_tab.h"

#include <utility>

#include "app/model_panel/tab_layout.h"
#include "app/widgets/widgets.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/builtins/facade.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Array;
using quorin::Box;
using quorin::entry_colour;
using quorin::StackKind;
using quorin::Str;
using quorin::ThemeEntry;

// The key open_tab_view takes for this tab, from its own string, distinct from the Analysis tab's.
constexpr TabView geometry_view{view_salt_of("geometry tab")};

// The position of the first soil with that id, or -1 when none has it.
int64_t soil_position(const Document& doc, int64_t id)
{
    // A linear scan where the first match wins. With soil ids [3, 5, 3], id 3 gives position 0,
    // and the later duplicate is never returned.
    for (int64_t k = 0; k < doc.soils.size(); ++k) {
        if (doc.soils.at(k).id == id)
            return k;
    }
    // A region whose soil id names no soil passes -1 to the drop-down as its chosen position.
    return -1;
}

// The position of the first region with that id, or -1.
int64_t region_position(const Document& doc, int64_t id)
{
    // The same first-match scan. The tab uses it to turn the picture's selected id into the
    // position of the region whose corners it lists.
    for (int64_t i = 0; i < doc.regions.size(); ++i) {
        if (doc.regions.at(i).id == id)
            return i;
    }
    return -1;
}

void drawing_row(const Box<TabProps>& props, const PictureState& picture)
{
    quorin::open_stack(StackKind::hstack, 8, Alignment::centre);
    // One test picks the icon, the label and the highlighted state together, so the button always
    // shows the opposite action to the current one.
    const bool drawing = picture.drawing == Drawing::region;
    tool_button(drawing ? ToolDrawing::stop_drawing : ToolDrawing::draw_region,
                drawing ? "Stop drawing"_s : "Draw a region: click its corners in the picture"_s,
                drawing,
                quorin::make_closure<void()>([props] { toggle_drawing(props->picturePlace()); }));
    tool_button(ToolDrawing::add_ground_box, "Add a box of ground under what's there"_s, false,
                quorin::make_closure<void()>([props] {
                    add_ground_box(props->documentPlace(), props->picturePlace(), props->onCommit);
                }));
    quorin::Spacer();
    quorin::Text("Snap"_s);
    quorin::font(12.0, std::nullopt);
    quorin::foreground(entry_colour(ThemeEntry::secondary));
    // The snap step is a field of the picture state, not of the document, so editing it changes no
    // document content.
    cell_field(field_place(props->picturePlace, &PictureState::snapStep), 50, true, true);
    quorin::Text("m"_s);
    quorin::font(12.0, std::nullopt);
    quorin::foreground(entry_colour(ThemeEntry::secondary));
    quorin::end();
}

void regions_table(const Box<TabProps>& props, const Document& doc, const PictureState& picture)
{
    table_header("Regions"_s,
                 {{"No."_s, 30}, {"Name"_s, 124}, {"Soil"_s, 124}, {"Elements (m)"_s, 76}});
    // The names are pushed in list order. A name's position here is therefore the soil's position
    // in doc.soils, which is what soil_position returns and what the drop-down hands back.
    Array<Str> soil_names = Array<Str>::with_capacity(doc.soils.size());
    for (const Soil& soil : doc.soils)
        soil_names.push(soil.name);
    table_rows(props, 0, doc.regions.size(), 150, [&](int64_t i) {
        // A copy: the item places below may give the document a list of its own.
        const Region region = doc.regions.at(i);
        // The comparison is by id, so every row whose id equals the picture's region is shaded.
        const bool selected = region.id == picture.region;
        open_item_row(region.id);
        item_number(region.id, selected, entry_colour(ThemeEntry::blue),
                    quorin::make_closure<void()>([props, i] {
                        select_region(props->documentPlace(), props->picturePlace(), i);
                    }));
        cell_field(item_place(props->documentPlace, &Document::regions, i, &Region::name), 124,
                   false, false);
        dropdown(soil_names, soil_position(doc, region.soil), 124,
                 quorin::make_closure<void(int64_t)>([props, i](int64_t k) {
                     choose_region_soil(props->documentPlace, props->onCommit, i, k);
                 }));
        cell_field(item_place(props->documentPlace, &Document::regions, i, &Region::size), 76, true,
                   true);
        remove_button("Remove this region"_s, quorin::make_closure<void()>([props, i] {
                          remove_region(props->documentPlace(), props->picturePlace(),
                                        props->onCommit, i);
                      }));
        close_table_row(1);
        // Applied after the row is closed, so the shading covers the whole row. Unselected rows
        // get the clear entry.
        quorin::background(selected ? selected_row_colour : entry_colour(ThemeEntry::clear), 5);
    });
}

void corners_table(const Box<TabProps>& props, const Document& doc, const PictureState& picture,
                   int64_t r)
{
    const Region region = doc.regions.at(r);  // a copy, as above
    Str heading("Corners of ");
    heading += region.name;
    // The number column is sized from the corner count, so that the widest number fits.
    const double number_width = number_column_width(region.points.size());
    table_header(heading, {{"No."_s, number_width}, {"x (m)"_s, 90}, {"y (m)"_s, 90}});
    table_rows(props, 1, region.points.size(), std::nullopt, [&](int64_t j) {
        open_table_row();
        // Rows are numbered from 1, but picture.corner holds the position from 0, which is what j
        // is compared with.
        item_number(
            j + 1, j == picture.corner, entry_colour(ThemeEntry::orange),
            quorin::make_closure<void()>([props, j] { select_corner(props->picturePlace(), j); }),
            number_width);
        // The corner place binds the x text of corner j of region r. Both coordinate fields edit
        // the document directly through it.
        cell_field(corner_place(props->documentPlace, r, j, &Point::x), 90, true, false);
        cell_field(corner_place(props->documentPlace, r, j, &Point::y), 90, true, false);
        icon_button("plus", "Add a corner after this one"_s,
                    quorin::make_closure<void()>([props, r, j] {
                        add_corner_after(props->documentPlace(), props->picturePlace(),
                                         props->onCommit, r, j);
                    }));
        remove_button("Remove this corner"_s, quorin::make_closure<void()>([props, r, j] {
                          remove_corner(props->documentPlace(), props->picturePlace(),
                                        props->onCommit, r, j);
                      }));
        close_table_row();
    });
}

}  // namespace

void geometry_tab(DocumentPlace documentPlace, PicturePlace picturePlace, CommitClosure onCommit)
{
    const Box<TabProps> props = open_tab_view(geometry_view, std::move(documentPlace),
                                              std::move(picturePlace), std::move(onCommit));
    // Both states are read once, at declaration. Every closure declared below reads them anew
    // through the places when it fires.
    const Document& doc = props->documentPlace();
    const PictureState& picture = props->picturePlace();

    drawing_row(props, picture);
    quorin::Toggle("Snap to corners, middles of sides and sides"_s,
                   field_place(props->picturePlace, &PictureState::snapOn));
    quorin::font(12.0, std::nullopt);
    wide_and_leading();
    // The drawing instructions show only while drawing is on, between the toggle and the tables.
    if (picture.drawing == Drawing::region)
        notice("Click the corners of the region in the picture, one after another. Double-click "
               "the last one (or press Enter) to close the region; Escape gives it up. An orange "
               "mark shows what the next corner snaps to."_s,
               false);
    regions_table(props, doc, picture);
    // When the picture's region id names no region, a Spacer takes the corners table's place.
    const int64_t selected = region_position(doc, picture.region);
    if (selected >= 0)
        corners_table(props, doc, picture, selected);
    else
        quorin::Spacer();
    hint("In the picture: drag a corner to move it (corners shared by regions move together), "
         "double-click a side to add a corner, right-click a corner to remove it. Regions must "
         "not overlap; sides that touch should share their corners."_s);
    close_tab_view();
}

void toggle_drawing(PictureState& picture)
{
    // The picked corners are cleared in both directions, so a restarted drawing never reuses
    // corners from one that was given up.
    picture.drawing = picture.drawing == Drawing::region ? Drawing::none : Drawing::region;
    picture.picked = {};
}

void select_region(const Document& document, PictureState& picture, int64_t region)
{
    // The picture keeps the id, not the position, so the selection follows the region if the list
    // is reordered.
    if (region < 0 || region >= document.regions.size())
        return;
    picture.region = document.regions.at(region).id;
    // -1 means no corner is selected, so a corner picked in the previous region is not carried
    // over.
    picture.corner = -1;
}

void choose_region_soil(const DocumentPlace& documentPlace, const CommitClosure& onCommit,
                        int64_t region, int64_t soil)
{
    // The commit comes before the bounds check, so the earlier edits become their own undo step
    // even when the positions turn out stale.
    onCommit();
    const Document& doc = documentPlace();
    if (soil < 0 || soil >= doc.soils.size() || region < 0 || region >= doc.regions.size())
        return;
    const int64_t id = doc.soils.at(soil).id;
    // The soil's id is written through the region's name-independent item place. For example,
    // choosing row 2 when that soil's id is 7 sets the region's soil to 7.
    item_place(documentPlace, &Document::regions, region, &Region::soil)() = id;
}

void select_corner(PictureState& picture, int64_t corner)
{
    // Stored as a position into the selected region's corners, with no id and no check here.
    picture.corner = corner;
}

}  // namespace app
