// app/guide/written_pages.h: the lines of the pages written into the program,
// one text per line and the empty text for a blank line. guide_page joins them;
// nothing else reads them. A shortcut is named by its command, "{run}", "{fit}"
// or "{undo}", which the join turns into the key the menu shows ("Ctrl+R").
#pragma once
#include <span>
#include <string_view>

namespace app {

using PageLines = std::span<const std::string_view>;

PageLines start_page_lines();  // "start": what the program does and how to begin
PageLines first_page_lines();  // "first": the tutorial on a simple cut
PageLines canal_page_lines();  // "canal": the tutorial on a canal, full and emptied

// The reference pages.
PageLines geometry_page_lines();   // "geometry": drawing and editing the regions
PageLines soils_page_lines();      // "soils": what each soil property is for
PageLines water_page_lines();      // "water": the four ways to give the pore pressures
PageLines loads_page_lines();      // "loads": surcharges, line loads, earthquake
PageLines support_page_lines();    // "support": bars and sheet pile walls
PageLines mesh_page_lines();       // "mesh": element sizes and their limits
PageLines results_page_lines();    // "results": reading the factors, pictures and chart
PageLines methods_page_lines();    // "methods": the methods and what they leave out
PageLines published_page_lines();  // "published": the comparisons with published answers

}  // namespace app
