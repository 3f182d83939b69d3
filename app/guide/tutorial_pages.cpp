// app/guide/tutorial_pages.cpp: the start page and the two tutorials. The
// figures they quote are what the program's own analyses give for the models
// they describe; a test runs those models and holds the figures to them.
#include "app/guide/written_pages.h"

namespace app {
namespace {

// Each entry is one line of the page as guide_page receives it, and an empty entry is a blank
// line. The compiler joins adjacent string literals into one entry, so a paragraph split over
// several source lines stays a single line of text. A missing comma between two entries would
// merge them in the same way. Links name another page by its key after "topic:", and images name a
// file.
constexpr std::string_view start_page[] = {
    "# Clivo",
    "",
    "Clivo finds the factor of safety of a slope in two independent ways:",
    "",
    "- **Finite elements with strength reduction.** The ground is meshed and loaded with its own "
    "weight, and its strength is divided by a growing factor until it can no longer hold itself "
    "up. No slip surface is assumed.",
    "- **Slip circles.** Thousands of circles are tried with Bishop's simplified method, and the "
    "critical one is also analysed with Spencer's method and the ordinary method of slices.",
    "",
    "When the two agree, the answer can be trusted. When they don't, the pictures usually show "
    "why: see [Reading the results](topic:results).",
    "",
    "![The Model view: the tabs and tables on the left, the ground on the right](model.jpg)",
    "",
    "## A first analysis",
    "",
    "1. **File › New Slope…** makes a simple slope from its height, its steepness and the ground "
    "around it; or choose one of the **Examples**.",
    "2. In the **Soils** tab, give the soil its unit weight, c′ and φ′.",
    "3. Press **Run**, the triangle at the top right ({run}). The program goes to **Results** and "
    "shows both factors of safety, with the shear strain of the failing ground and the critical "
    "circle drawn over it.",
    "4. **File › Export Report as PDF…** writes the model, the pictures and the numbers to a "
    "document.",
    "",
    "## Units",
    "",
    "Lengths are in metres, forces in kilonewtons, stresses and pressures in kilopascals, unit "
    "weights in kN/m³, angles in degrees and permeabilities in m/s. The section is 1 m thick "
    "(plane strain), so forces are per metre run of the slope.",
    "",
    "## Moving around the picture",
    "",
    "Scrolling zooms in and out about the mouse, and dragging an empty place moves the picture. "
    "**Fit** (the frame beside Run, or {fit}) shows everything again. The buttons are icons: rest "
    "the mouse on one to see what it does.",
    "",
    "Next: the tutorial [A first slope](topic:first), or [Drawing the ground](topic:geometry).",
};

// The tutorial's steps rest on each other's numbers. The 10 m cut at 2 horizontal to 1 vertical,
// with 5 m below the toe, is the model step 1 builds with widths of 15. Step 2's 20 kN/m³, 10 kPa
// and 20° are the soil that model is analysed with. A change to any of these has to be carried
// through the introduction, both steps and the two factors quoted under Run.
constexpr std::string_view first_page[] = {
    "# Tutorial: a first slope",
    "",
    "This tutorial analyses a cut 10 m high, its face at 2 horizontal to 1 vertical, in a clayey "
    "sand, with 5 m of the same ground below its toe. It takes about five minutes.",
    "",
    "## 1. Make the ground",
    "",
    "Choose **File › New Slope…**. Leave the height at 10, the slope at 2, the width of the crest "
    "and the width beyond the toe at 15 and the depth below the toe at 5, and press **Create**. "
    "The picture shows the ground, and the **Geometry** tab lists its one region and its corners.",
    "",
    "## 2. Give the soil its properties",
    "",
    "In the **Soils** tab the soil is called Fill; rename it if you like. Set its unit weight to "
    "20 kN/m³, c′ to 10 kPa and φ′ to 20°. A new slope's soil starts with these values, so they "
    "are already in place.",
    "",
    "![The Soils tab](soils.jpg)",
    "",
    "## 3. Run",
    "",
    "Press **Run** ({run}). In a second or two the **Results** show.",
    "",
    "![The results: both factors of safety, the shear strain of the failing ground and the "
    "critical circle](results.jpg)",
    "",
    "- **Finite elements 1.36** and **slip circle 1.37**: the two methods share nothing but the "
    "model, and they agree.",
    "- The dark band is where the ground shears in the run that failed, and the orange arc is the "
    "critical circle. The two lie on top of each other.",
    "- The chart shows the displacements rising as the strength is reduced, and the factor at "
    "which the runs stop coming to rest.",
    "",
    "## 4. Look around",
    "",
    "- Switch **Show** to Displacement or to one of the stresses, and switch between **As it "
    "stands** and **At failure**.",
    "- Turn on **Arrows** to see which way the ground moves, and **Slices** to see how the circle "
    "is cut up.",
    "",
    "## 5. Change something",
    "",
    "Go back to **Model**. In the **Water** tab choose **Water table**, add two points and drag "
    "them in the picture so that the line falls toward the toe. Run again, and the factor drops. "
    "Or add a surcharge on the crest in the **Loads** tab.",
    "",
    "## 6. Keep it",
    "",
    "**File › Save** writes a `.clivo` file. **File › Export Report as PDF…** writes the model, "
    "the pictures and the numbers to a document to hand over.",
    "",
    "Next: [A canal, full and emptied](topic:canal).",
};

constexpr std::string_view canal_page[] = {
    "# Tutorial: a canal, full and emptied",
    "",
    "This tutorial follows a canal between two earth banks: first full, with water seeping through "
    "the banks, then just after the water has been let out. The finished model is **Examples › "
    "Canal Emptied Quickly**.",
    "",
    "## 1. Draw the section",
    "",
    "Start with **File › New**. In the **Geometry** tab select its region and remove it with the "
    "bin beside it. Then press the **Draw Region** button and click these corners in the picture, "
    "watching the coordinates in the readout at its top left:",
    "",
    "(0, 0) → (73, 0) → (52, 7) → (48, 7) → (40.5, 2) → (32.5, 2) → (25, 7) → (21, 7), then press "
    "Enter.",
    "",
    "The grid snap of 0.5 m puts each click in the right place, and a corner that went astray can "
    "be fixed afterwards by typing its coordinates in the table.",
    "",
    "![Drawing: the orange mark shows what the next corner snaps to](draw.jpg)",
    "",
    "## 2. The soil",
    "",
    "In **Soils**, give the soil a unit weight of 19, a saturated unit weight of 20, c′ of 8 and "
    "φ′ of 28, and a permeability of 1e-7 m/s both ways (kx and ky).",
    "",
    "## 3. The water",
    "",
    "In **Water** choose **Seepage** and add one water level: level 6, from x = 25 to x = 48 (the "
    "inner edges of the two crests). The water presses on the bed and the sides of the canal and "
    "finds its own way through the banks.",
    "",
    "Don't use **Water table** here: its line carries on level beyond its ends, and would put the "
    "outer slopes under water too.",
    "",
    "## 4. Run it full",
    "",
    "Press **Run** and set **Show** to Pore pressure. The top of the water falls through each bank "
    "to its outer toe. The factor of safety is about 1.8, on an outer slope, because the water "
    "holds the inner slopes up.",
    "",
    "## 5. Empty it",
    "",
    "Back in **Model › Water**, turn on **Rapid drawdown of the water levels** and give the level "
    "an **After** of 1. That is below the bed, which lies at 2, so the canal is empty.",
    "",
    "![The water level and, dotted in red, where it falls to](drawdown-model.jpg)",
    "",
    "Run again:",
    "",
    "![Just after the drawdown: the pore pressures stay, the water's support is "
    "gone](drawdown.jpg)",
    "",
    "The factor falls to about 1.2, and the critical slope is now an inner one. The dashed line is "
    "where the water was. The clayey fill hasn't had time to drain, so the pore pressures in the "
    "bank are nearly those of the full canal, while nothing presses on its face any more.",
    "",
    "## 6. What if the bank drains?",
    "",
    "In **Soils** turn on **Drains freely in a rapid drawdown** and run again. A soil that drains "
    "as fast as the water falls has no such trouble; real soils are somewhere in between. See "
    "[Water](topic:water) for what B̄ means.",
};

}  // namespace

// The arrays have static storage and their entries view string literals, so the returned span
// stays valid for the whole program. Its length is taken from the array's extent, so adding or
// removing a line needs no count changed here.
PageLines start_page_lines()
{
    return start_page;
}

PageLines first_page_lines()
{
    return first_page;
}

// The arrays sit in an unnamed namespace, so these three functions are the only way to them from
// outside this file.
PageLines canal_page_lines()
{
    return canal_page;
}

}  // namespace app
