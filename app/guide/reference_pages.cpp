// app/guide/reference_pages.cpp: the reference pages of the guide, one per part
// of the model, then how to read the results, the methods with their limits and
// the comparisons with published answers. What a page says the program does is
// what the code does; the figures of the published comparisons are those the
// verification of the examples computes.
#include "app/guide/written_pages.h"

namespace app {
namespace {

constexpr std::string_view geometry_page[] = {
    "# Drawing the ground",
    "",
    "The ground is made of **regions**: polygons, each of one soil. A layered slope is one region "
    "per layer; a dam on its foundation is two.",
    "",
    "## Making regions",
    "",
    "- Press the **Draw Region** button (the outline with dots at its corners), then click the "
    "corners in the picture one after another. Double-click the last one (or press Enter) to "
    "close the region; Escape gives it up. A new region gets the soil selected in the Soils tab.",
    "- The **Add Box** button (a rectangle with a plus) puts a rectangle under the ground there "
    "is: a quick way to add a foundation layer.",
    "- Or type: select a region and edit its corners in the table, where the plus button adds a "
    "corner halfway to the next one.",
    "",
    "## Changing regions with the mouse",
    "",
    "- **Drag a corner** to move it. Corners that regions share move together.",
    "- **Double-click a side** to add a corner there, on every region with a side through that "
    "place.",
    "- **Right-click a corner**, or select it and press Delete, to remove it.",
    "- While drawing or dragging, the mouse **snaps to points**: a corner of any region or a point "
    "of the water table (an orange square), the middle of a side (a triangle), or the nearest "
    "place on a side (a cross; with a grid, where the side crosses a grid line). The readout at "
    "the top left shows the exact snapped coordinates. A corner put on another region's side "
    "becomes a corner of that region too. A toggle in the Geometry tab turns this off.",
    "- Away from all of those, the mouse snaps to a grid whose step is set in **Snap** (empty for "
    "none).",
    "- **Edit › Undo Model Change** ({undo}) takes back changes to the model.",
    "",
    "## Elements of another size",
    "",
    "Each region can have its own element size, in the **Elements (m)** column of the regions' "
    "table: smaller for a thin layer or for the ground that matters, larger far from the slope. "
    "See [The mesh](topic:mesh).",
    "",
    "## Rules",
    "",
    "- Regions must not overlap, and where two touch they should share that side's corners (a "
    "corner of one lying on a side of the other is fine too).",
    "- Sides that face down are the **base**, where the ground is held. The vertical ends of "
    "the ground at the far left and right can only move up and down, and everything else is the "
    "free surface. Those ends stand for a cut through ground that goes on beyond them, so a "
    "slope's face needs ground beyond its toe: a vertical face at the far left or right would be "
    "held like an end.",
    "- Put the left and right ends well away from the slope (about its height or more beyond the "
    "crest and the toe), so that they don't get in the way of the failure.",
};

constexpr std::string_view soils_page[] = {
    "# Soils",
    "",
    "Each soil is a Mohr-Coulomb material.",
    "",
    "| Property | Used for |",
    "|---|---|",
    "| Unit weight γ | The weight of the soil above the water table |",
    "| Saturated unit weight γsat | The weight below the water table |",
    "| Cohesion c′ and friction angle φ′ | The strength: c′ and tan φ′ are both divided by the "
    "factor of safety |",
    "| Dilation angle ψ | How much the soil expands as it shears (finite elements only); 0 is the "
    "usual, safe choice |",
    "| Young's modulus E′ and Poisson's ratio ν′ | The displacements before failure; they hardly "
    "change the factor of safety |",
    "| Permeability kx, ky | Seepage |",
    "| ru | The pore pressure as a share of the overburden, when the water is given by ru |",
    "",
    "## Drained and undrained",
    "",
    "For a **drained** (long-term) analysis, give the effective c′ and φ′, and the water in the "
    "Water tab. For an **undrained** (short-term) analysis of a clay, give its undrained strength "
    "as c′ and set φ′ to 0. With φ′ = 0 the pore pressures don't change the strength, so the "
    "water only matters through its weight on the ground.",
};

constexpr std::string_view water_page[] = {
    "# Water",
    "",
    "The Water tab offers four ways to give the pore pressures.",
    "",
    "## None",
    "",
    "Dry ground, or a total stress analysis.",
    "",
    "## Water table",
    "",
    "A line of points from left to right. Below it the pore pressure is hydrostatic (the depth "
    "under the line times the unit weight of water), and the soils take their saturated weight. "
    "Where the line is **above the ground**, the water stands on the ground and presses on it: "
    "that is how a reservoir or a river against the slope is given. Beyond its first and last "
    "points the line carries on level to the ends of the ground (dashed in the picture), so it "
    "must be brought down through a bank where the ground beyond is dry; for a canal between two "
    "banks, Seepage is the better choice. In the Water tab the line's points can be dragged in "
    "the picture.",
    "",
    "## Seepage",
    "",
    "The steady flow of water through the ground is solved on the same mesh. You give **water "
    "levels**, each an elevation and a stretch of x over which the water stands against the "
    "ground; a stretch that reaches the vertical end of the ground at the far left or right holds "
    "the level in the ground beyond the model. There the head is fixed. On the rest of the surface "
    "water can "
    "leave where it arrives, and the base is watertight. Above the flowing water the ground "
    "carries almost no flow, so the top of the water (the phreatic surface) comes out of the "
    "solution.",
    "",
    "The Results show the pore pressure, the total head, the top of the water and the flow, in "
    "m³/s per metre run.",
    "",
    "![A dam's two water levels in the Water tab](water.jpg)",
    "",
    "![Its seepage: the pore pressure, and the top of the water coming out low on the downstream "
    "face](seepage.jpg)",
    "",
    "## Rapid drawdown",
    "",
    "When the water against a slope falls faster than the ground can drain (a reservoir drawn "
    "down, a canal emptied, a river after a flood), the slope loses the water's support but keeps "
    "much of its pore pressure. It is often the worst moment in the life of a bank. Turn on "
    "**Rapid drawdown** in the Water tab, for a water table or for seepage, and give:",
    "",
    "- **Water table:** the level the standing water falls to.",
    "- **Seepage:** the level **After** of each water level that falls (a level below the ground "
    "means the water is gone).",
    "",
    "The pore pressures are found for the water before the drawdown. Then, in an instant:",
    "",
    "- the water left standing presses on the ground, and nothing else does;",
    "- a soil that **keeps its water** (the default) loses pore pressure only where water was "
    "taken "
    "off the ground above it, by B̄ times the weight of that water. With B̄ = 1, the usual and "
    "safest reasonable choice for a saturated soil, the pressure under the slope's face falls by "
    "exactly the weight of the water that left above it, while elsewhere it stays;",
    "- a soil that **drains freely** (set in the Soils tab: clean sands, gravels, rockfill) takes "
    "the pressures of the drained state at once: those of the lowered water table, or of the "
    "seepage under the lowered levels.",
    "",
    "Both analyses then use those pressures: the results are for the moment just after the "
    "drawdown. The dashed line in the picture is where the water was; turning the drawdown off "
    "gives the factors before it.",
    "",
    "This is the B̄ method, and with B̄ = 1 it is the assumption behind the published drawdown "
    "design charts. The slow draining of the bank afterwards isn't followed, since the factor at "
    "the instant of drawdown is the lowest.",
    "",
    "## ru",
    "",
    "The pore pressure is ru times the weight of the ground above the point, with ru given for "
    "each soil: a rough description, kept for comparing with design charts.",
};

constexpr std::string_view loads_page[] = {
    "# Loads and earthquakes",
    "",
    "## Surcharges",
    "",
    "A pressure on the ground between two x, acting downward, in kPa. A second pressure gives one "
    "that varies from one end to the other. Use them for traffic, stockpiles or a footing's "
    "bearing pressure.",
    "",
    "## Line loads",
    "",
    "A force per metre run at one x, with a downward and a sideways part. In the finite element "
    "model it acts on one node, so the ground yields locally under a large one: for heavy loads a "
    "narrow surcharge is better.",
    "",
    "## Earthquake",
    "",
    "The pseudo-static method: the ground is pushed sideways by kh times its weight, and its "
    "weight is multiplied by 1 + kv. A positive kh pushes to the **right**; give kh the sign that "
    "pushes the slope outward (positive when the slope faces right). The force acts on the weight "
    "of the soil, not on standing water.",
};

constexpr std::string_view support_page[] = {
    "# Reinforcement",
    "",
    "Soil nails, ground anchors and geogrids are bars that hold the ground back with their "
    "tension.",
    "",
    "| | Soil nail | Anchor | Geogrid |",
    "|---|---|---|---|",
    "| Bonded | Over its whole length | Beyond its free length | Over its whole length |",
    "| Strength given | For one nail, with its spacing | For one anchor, with its spacing | Per "
    "metre run |",
    "",
    "![Four rows of soil nails in the Support tab](support.jpg)",
    "",
    "Each bar is given by the position of its head, its angle below the horizontal and its length. "
    "A head placed in front of the face is brought back onto it.",
    "",
    "## The tension a bar can have",
    "",
    "At any point along it, a bar's tension is limited by:",
    "",
    "- its **tensile capacity**;",
    "- the **pull-out resistance** of the length beyond that point;",
    "- and, when no plate or facing holds the head, the pull-out resistance of the length in front "
    "of the point.",
    "",
    "For nails and anchors, all of these are divided by the spacing to give forces per metre run. "
    "In the **slip circle** analysis a bar acts with that limit where the circle cuts it. In the "
    "**finite element** analysis the bars are elements bonded to the ground that stretch with it, "
    "carry no compression and yield at the same limit. The strength reduction divides the soils' "
    "strength only, not the bars'.",
    "",
    "![The nailed cut's results: each nail's tension, and the facing's bending moment](nails.jpg)",
    "",
    "Without a facing, the ground between the heads can ravel in the analysis where a real facing "
    "would hold it, so a wall is laid on the face for the facing (the Nailed Cut example has one). "
    "The prestress of anchors isn't modelled.",
    "",
    "## Sheet pile walls",
    "",
    "A sheet pile wall holds the ground back by bending. Give its top and its toe (the toe's x "
    "only "
    "when the wall leans) and, per metre run, its bending stiffness EI, its axial stiffness EA "
    "and, when the wall itself may fail, its moment capacity. The same element serves for a "
    "concrete facing, a diaphragm wall or a row of piles smeared per metre run.",
    "",
    "![A sheet pile wall holding a cut, with its bending moment drawn beside it](sheetpile.jpg)",
    "",
    "- In the **finite element** analysis the wall is a beam bonded to the ground on both sides. "
    "Its **roughness** is the share of the ground's strength that sliding along the wall can use: "
    "1 for a perfectly rough wall, about two thirds for steel, less for a coated one. The strength "
    "reduction doesn't reduce the moment capacity.",
    "- In the **slip circle** analysis no circle cuts a wall or comes out through it, so a slip "
    "passes under the toe or stays to one side. Circles say nothing about a wall that leans or "
    "bends, so for a wall the finite element factor is the one to read.",
    "- In the **seepage** a wall stops the water, unless that is turned off: the water goes round "
    "its toe and the head differs across the wall, so each side gets its own water level.",
    "- An **anchor** whose head is on the wall holds it back.",
    "",
    "The results list each wall's largest bending moment and shear force, and the picture draws "
    "the moment beside the wall. As it stands, wall and ground are put in place together rather "
    "than built in stages, so a wall driven before the digging may carry more than is shown. The "
    "forces at failure are those the wall would need to resist for the ground to fail around it.",
};

constexpr std::string_view mesh_page[] = {
    "# The mesh",
    "",
    "The finite element analysis divides the ground into six-noded triangles. Smaller elements "
    "give a sharper picture and a slightly lower, more accurate factor of safety, and take longer: "
    "halving the size makes about four times the elements.",
    "",
    "All of this is set in the **Analysis** tab, except the regions' own sizes, which are in the "
    "Geometry tab.",
    "",
    "![The Analysis tab, with coarser elements at depth turned on](analysis.jpg)",
    "",
    "## The element size",
    "",
    "Left empty, the size is chosen to give about a thousand elements, which run in a second or "
    "two and are usually within a few hundredths of the answer. The line under the field says "
    "what you'll get.",
    "",
    "## Coarser elements at depth",
    "",
    "The ground fails near its surface. With **Coarser elements at depth** on, the elements keep "
    "their size within a chosen depth of the surface (20% of the ground's height when none is "
    "given), are twice as large below that, and four times as large below twice that depth. Used "
    "with a smaller element size, it gives the fine mesh where it matters for a fraction of the "
    "elements.",
    "",
    "![Fine elements near the surface, coarse ones below](mesh.jpg)",
    "",
    "Check in the Results that the sliding band (**Show › Shear strain**) stays inside the fine "
    "elements. If it runs deeper, as on a soft foundation, give **Fine down to** a larger "
    "depth.",
    "",
    "## A region's own size",
    "",
    "A region can have its own element size (Geometry tab, **Elements (m)**). Next to a region of "
    "smaller elements the size grows step by step, so that no element is badly shaped. Along a "
    "side shared by two regions the smaller size is used.",
    "",
    "## How fine is fine enough?",
    "",
    "Run, halve the size, run again, and stop when the factor moves by less than matters. In a "
    "soil with little cohesion on a steep slope the factor keeps falling as the elements shrink, "
    "because the ground really does ravel at its face: see [Reading the results](topic:results).",
    "",
    "## Limits",
    "",
    "The program stops at about 90 000 elements. Ten thousand run in about half a minute on four "
    "cores.",
};

constexpr std::string_view results_page[] = {
    "# Reading the results",
    "",
    "## The factors of safety",
    "",
    "- **Finite elements:** the strength reduction factor at which the ground stops coming to "
    "rest. It lies between the highest factor that held and the lowest that failed, both listed "
    "under Details.",
    "- **Bishop's simplified method** for the critical circle, with **Spencer's method** and the "
    "**ordinary method** for the same circle. Spencer's method satisfies both force and moment "
    "equilibrium; the ordinary method is known to be low when pore pressures are high.",
    "",
    "A factor below 1 is shown in red, because the slope doesn't stand as modelled.",
    "",
    "## The picture",
    "",
    "**Show** maps a quantity over the ground. **As it stands** is the ground with its full "
    "strength; **At failure** is the run that first failed.",
    "",
    "- **Shear strain** at failure is the most telling picture: the dark band is where the ground "
    "slides. Compare it with the critical circle drawn over it.",
    "- **Displacement** as it stands gives the movements under gravity turned on at once, not a "
    "prediction of settlement. At failure the movements have no scale and only show the "
    "mechanism.",
    "- **Stresses** are effective, and positive in compression.",
    "- **Yielding** marks the points whose stress is on the strength envelope.",
    "- **Arrows** show which way each node moves, and **Deformed** moves the mesh by the "
    "displacements, enlarged.",
    "",
    "## The chart",
    "",
    "Each run's largest displacement against its strength reduction factor. The displacements "
    "stay small, then rise sharply just before the factor at which the runs stop settling: that "
    "knee is the failure.",
    "",
    "![An embankment on soft clay: the ground slides along the stiff layer, which no circle can "
    "follow](embankment.jpg)",
    "",
    "## When the two methods disagree",
    "",
    "- **The failure isn't a circle.** A thin weak layer makes the ground slide along it, which "
    "finite elements find and circles can't: trust the lower factor.",
    "- **The mesh is coarse.** The finite element factor falls a little as the elements get "
    "smaller: halve the element size and see.",
    "- **The circle is very shallow.** In a soil with little cohesion the critical circle hugs the "
    "surface: raise the **Smallest slip depth** in the Analysis tab.",
    "- **There is reinforcement on a steep face with no facing.** The finite elements let the face "
    "give way between the heads, while a circle must cut the bars or pass behind them: lay a wall "
    "on the face for the facing, as in the Nailed Cut example.",
    "- **There is a sheet pile wall.** It fails by leaning or bending, which no circle describes: "
    "read the finite element factor.",
    "- **The ground drawn is too narrow.** The critical circle stays within the ground drawn, "
    "which may stop where real ground goes on. So the search also tries circles that pass beyond "
    "each end, over the same ground carried on level from that end. Where they fall more than 1 "
    "% below the critical circle's factor, the run names that end and both factors (\"Slip "
    "circles: with more ground beyond the left end of the ground drawn, the factor falls "
    "from…\"), and both ends where they fall about as low. Draw more ground beyond that end "
    "(for a slope made by **File › New Slope…**, a wider crest, or more width beyond the toe) "
    "and run again.",
};

constexpr std::string_view methods_page[] = {
    "# Methods and limits",
    "",
    "## Mesh",
    "",
    "Six-noded triangles with three sampling points each, from a Delaunay triangulation that "
    "follows the regions' outlines, the bars and the walls. The elements can be coarser at depth, "
    "and each region can have its own size: see [The mesh](topic:mesh).",
    "",
    "## Strength reduction",
    "",
    "The analysis follows the finite-element strength-reduction method published in 1999. The "
    "soils are linear elastic and perfectly plastic, with the Mohr-Coulomb yield surface and a "
    "non-associated flow rule. Gravity is applied in one step. Stresses beyond yield are "
    "redistributed by the viscoplastic method, with the elastic stiffness matrix factored once. A "
    "run fails when the displacements haven't settled to within the tolerance after the given "
    "number of iterations, or when they keep growing at a steady rate. The strength reduction "
    "factor is stepped up until a run fails, then narrowed by halving.",
    "",
    "The cohesion c′ and tan φ′ are divided by the same factor; tan ψ is divided too, and never "
    "exceeds the reduced tan φ′.",
    "",
    "Ground pulled apart beyond the tip of its yield surface opens up (it dilates there), so soil "
    "can't hang on a wall or on stiffer ground.",
    "",
    "## Walls",
    "",
    "Three-noded beams with bending, shear and axial stiffness, along the sides of the elements, "
    "with two sampling points each, elastic up to the moment capacity. The ground is bonded to "
    "them, and the elements that touch a wall can also yield by sliding parallel to it, at the "
    "wall's roughness times their soil's strength. In the seepage, a watertight wall's nodes are "
    "doubled so that the head can differ across it.",
    "",
    "## Seepage",
    "",
    "Darcy flow on the same mesh. Above the water the permeability is reduced a thousandfold over "
    "a short height, and the solution is repeated until the top of the water stays put. Suction "
    "above the water is ignored in the stability analysis.",
    "",
    "## Rapid drawdown",
    "",
    "The B̄ method: for soils that don't drain, the pore pressures from before the drawdown, less "
    "B̄ times the weight of water removed above each point; for soils that do, the drained state. "
    "See [Water](topic:water).",
    "",
    "## Slip circles",
    "",
    "Circles are taken through pairs of points on the ground surface at several depths, then the "
    "best are refined. Bishop's simplified method is used for the search. Water on the ground, "
    "surcharges, line loads, earthquake forces and bar forces act on the slices they belong to.",
    "",
    "## What isn't modelled",
    "",
    "- Slip surfaces that aren't circles, in the limit equilibrium part (the finite elements have "
    "no such limit).",
    "- Tension cracks, staged construction, consolidation, strain softening, and the initial "
    "stresses of the ground's history.",
    "- Anchor prestress, struts and props, a wall's own weight, and walls in the slip circle "
    "analysis other than as something a circle can't cut.",
    "- Three-dimensional effects: the section is in plane strain.",
    "- Water flow that changes with time (the bank draining after a drawdown, or rain soaking in); "
    "a rapid drawdown is analysed at its instant only.",
    "",
    "The results are an aid to an engineer's judgement, not a replacement for it.",
    "",
    "## Checks",
    "",
    "See [Published comparisons](topic:published) for worked examples from books and papers, each "
    "with its answer. The solvers are also compared with a homogeneous slope from the published "
    "finite-element study (design charts give 1.38), an undrained slope from a classical chart "
    "(1.47), the classical solution for flow through a rectangular dam, a submerged slope against "
    "the same slope with buoyant weight, and a full rapid drawdown against the ru = 0.5 it amounts "
    "to.",
};

constexpr std::string_view published_page[] = {
    "# Published comparisons",
    "",
    "The **Published** menu opens worked examples from books and papers, entered as their authors "
    "give them, so that Clivo's factors can be compared with answers that can be looked up.",
    "",
    "Where an example gives its slip circle, the **Analysis** tab's option *Analyse one given "
    "circle instead* is on, with the circle's centre and radius: no search is made, and the three "
    "methods can be compared with the book's digit for digit.",
    "",
    "| Example | Published | Clivo |",
    "|---|---|---|",
    "| A 1977 comparison of methods, given circle: ordinary / Bishop / Spencer | 1.928 / 2.080 / "
    "2.073 | 1.927 / 2.081 / 2.075 |",
    "| The same with ru = 0.25 | 1.607 / 1.766 / 1.761 | 1.607 / 1.769 / 1.764 |",
    "| The same with a piezometric line | 1.693 / 1.834 / 1.830 | 1.693 / 1.836 / 1.831 |",
    "| A 2008 slope-stability textbook, Fig. 2.4, given arc: Bishop / ordinary | 1.023 / 0.991 | "
    "1.018 / 0.988 |",
    "| A 1989 national review of slope programs, problem 1(a): referees' answer | 1.00 | Bishop "
    "0.985, finite elements 0.98 |",
    "| A finite-element programming textbook, Program 6.4: finite elements; chart | 1.6; 1.593 | "
    "finite elements 1.58; Bishop 1.592 |",
    "| A 1999 finite-element slope program's guide, example 7, kh = 0.25: finite elements | 1.41 | "
    "1.42 |",
    "| The same guide, example 5, slope under water: finite elements | 1.83 | 1.83 |",
    "| The same guide, example 6, drawn down to mid-height: finite elements | 1.03 | 1.04 |",
    "| A 2005 slope-stability textbook, Fig. 14.3, undrained slope: critical circle | 1.124 | "
    "Bishop 1.123; finite elements 1.07 |",
    "| The same textbook, Fig. 7.12, sand on clay: Bishop / Spencer | 1.22 / 1.19 | 1.19 / 1.17; "
    "finite elements 1.18 |",
    "| James Bay dyke, the same textbook's Fig. 7.16: circle; non-circular surface | 1.45; 1.17 | "
    "Bishop 1.41; finite elements 1.21 |",
    "| A 1989 journal paper on embankments on soft ground, three undrained layers: Bishop | 1.44 | "
    "1.43; finite elements 1.45 |",
    "| A 1985 paper on non-circular slip surfaces, example 1: Bishop (a modern search) | 1.409 | "
    "1.412; finite elements 1.40 |",
    "| A 2003 limit-analysis paper on seismically loaded slopes, kh = 0.432: Spencer | 1.000 | "
    "1.001; finite elements 1.00 |",
    "",
    "## What the differences are",
    "",
    "- **Given circles** agree to within a few thousandths, since the methods themselves are the "
    "published ones. The 2008 textbook's arc, cut into the book's ten slices, agrees within "
    "0.005.",
    "- **Searches** sometimes end a little below the published factor (the sand on clay, the James "
    "Bay dyke and the three undrained layers): there Clivo's search found a slightly worse circle "
    "than the one in the book, and a lower factor from a search is the better answer.",
    "- **Finite elements against circles:** where the failure is a circle they agree within a few "
    "hundredths. For the steep undrained slope of Fig. 14.3 the finite elements read about 5% "
    "below the critical circle, and at the James Bay dyke they find the failure along the weakest "
    "clay that the book gets only with a non-circular surface.",
    "- **The dilation angle:** the limit analysis of the 2003 paper takes ψ = φ′, so that example "
    "has ψ = 30°. With ψ = 0 the finite elements give 0.92, since a soil that doesn't dilate "
    "carries less in an earthquake than limit analysis assumes.",
    "",
    "## Sources",
    "",
    "- A 1977 journal paper comparing the methods of slices: its slope 12.2 m (40 ft) high and one "
    "given circle, dry, with ru = 0.25 and with a piezometric line.",
    "- A 2008 textbook on slope stability: section 2.2.5 and Fig. 2.4, a given arc of 12 m radius "
    "cut into ten slices.",
    "- A 1989 national review of slope-stability programs: problem 1(a), with the referees' "
    "answer.",
    "- A textbook on finite-element programming, 5th edition: Program 6.4, a slope on a foundation "
    "by strength reduction.",
    "- A 1999 guide to another finite-element slope program: examples 5 (a slope under water), 6 "
    "(drawn down to mid-height) and 7 (kh = 0.25).",
    "- A 2005 textbook on slope stability: Figs. 14.3 (an undrained slope), 7.12 (a sand "
    "embankment on clay) and 7.16 (the James Bay dyke).",
    "- A 1989 journal paper on embankments on soft ground: the embankment on three undrained "
    "layers.",
    "- A 1985 paper on non-circular slip surfaces: example 1.",
    "- A 2003 journal paper on the limit analysis of seismically loaded slopes: the slope that a "
    "seismic coefficient of 0.432 brings to failure.",
    "",
    "The examples of five of these sources were entered from another program's published "
    "verification manual, which reproduces them with their coordinates; the others come from the "
    "works themselves or from their authors' data files. Check a value against its source before "
    "quoting it.",
};

}  // namespace

PageLines geometry_page_lines()
{
    return geometry_page;
}

PageLines soils_page_lines()
{
    return soils_page;
}

PageLines water_page_lines()
{
    return water_page;
}

PageLines loads_page_lines()
{
    return loads_page;
}

PageLines support_page_lines()
{
    return support_page;
}

PageLines mesh_page_lines()
{
    return mesh_page;
}

PageLines results_page_lines()
{
    return results_page;
}

PageLines methods_page_lines()
{
    return methods_page;
}

PageLines published_page_lines()
{
    return published_page;
}

}  // namespace app
