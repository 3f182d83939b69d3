// app/doc/document.h: the slope document the user edits, saves and runs, and its
// items. Every input is kept as the text typed and becomes a number only when
// something reads it (parse_number), so a text that is not a number survives in
// the document and its file until the validation reports it. Switches are
// booleans, choices small enumerations, and every item of a list but a Point
// carries an integer id.
//
// Documents are values: copying one copies references, and a list is duplicated
// when it is next changed, so a copy never sees edits made through another. The
// blank document with its default texts comes from the template builder; a
// default-made Document has every text empty, every switch off, no items.
#pragma once
#include <cstdint>
#include <source_location>
#include <span>

#include "geo/model/water_mode.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// How pore pressures arise: the analysis model takes the document's choice as it is.
using WaterMode = geo::WaterMode;

// The words by which the document file and the results tree write a water mode,
// indexed by its value: "none", "table", "seepage", "ru".
std::span<const quorin::Str> water_mode_words();

enum class BarKind : int64_t {
    nail = 0,     // bonded over its whole length
    anchor = 1,   // has an unbonded free length
    geogrid = 2,  // a layer, per metre run; no spacing
};

// Which way a bar runs from its head; the file writes `automatic` as "auto".
enum class BarSide : int64_t {
    automatic = 0,  // towards the ground
    left = 1,
    right = 2,
};

// A bar kind's display name ("Soil nail", "Anchor", "Geogrid"), shared by the
// messages, the panels and the report. Fatal for a value that is no kind.
quorin::Str bar_kind_label(BarKind kind,
                           std::source_location where = std::source_location::current());
// The name of a side as the support tab offers it ("Into the ground", "To the
// left", "To the right"). Fatal for a value that is no side.
quorin::Str bar_side_label(BarSide side,
                           std::source_location where = std::source_location::current());

struct Soil {
    int64_t id = 0;
    quorin::Str name;
    quorin::Str gamma;     // unit weight, kN/m³
    quorin::Str gammaSat;  // saturated unit weight, kN/m³
    quorin::Str c;         // cohesion c′, kPa
    quorin::Str phi;       // friction angle φ′, degrees
    quorin::Str psi;       // dilation angle ψ, degrees
    quorin::Str e;         // Young's modulus E′, kPa
    quorin::Str nu;        // Poisson's ratio ν′
    quorin::Str kx, ky;    // permeabilities, m/s
    quorin::Str ru;        // pore-pressure ratio
    bool drains = false;   // drains freely in a rapid drawdown
    quorin::Str bbar;      // B̄ in a rapid drawdown

    friend bool operator==(const Soil&, const Soil&) = default;
};

// A corner or a point of a line, m. A point has no id.
struct Point {
    quorin::Str x, y;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Region {
    int64_t id = 0;
    quorin::Str name;
    int64_t soil = 0;             // the id of its soil (the first soil with that id counts)
    quorin::Array<Point> points;  // corners in order; the outline closes back to the first
    quorin::Str size;             // its own element size, m; empty means none

    friend bool operator==(const Region&, const Region&) = default;
};

// Water standing against the ground.
struct WaterLevel {
    int64_t id = 0;
    quorin::Str head;    // the level, an elevation, m
    quorin::Str x1, x2;  // the x range over which it stands, m
    quorin::Str after;   // its level after a rapid drawdown; empty means unchanged

    friend bool operator==(const WaterLevel&, const WaterLevel&) = default;
};

// A pressure on the ground surface, downward, varying linearly from x1 to x2.
struct Surcharge {
    int64_t id = 0;
    quorin::Str x1, x2;  // m
    quorin::Str q1;      // at x1, kPa
    quorin::Str q2;      // at x2, kPa; empty means the same as q1

    friend bool operator==(const Surcharge&, const Surcharge&) = default;
};

struct LineLoad {
    int64_t id = 0;
    quorin::Str x;      // m
    quorin::Str down;   // downward force, kN/m
    quorin::Str right;  // force to the right, kN/m

    friend bool operator==(const LineLoad&, const LineLoad&) = default;
};

// A soil nail, a ground anchor or a layer of geogrid.
struct Bar {
    int64_t id = 0;
    BarKind kind = BarKind::nail;
    quorin::Str x, y;    // the head, m
    quorin::Str angle;   // degrees below the horizontal
    quorin::Str length;  // m
    BarSide side = BarSide::automatic;
    quorin::Str capacity;  // tensile capacity of one bar, kN; of a geogrid, kN/m
    quorin::Str spacing;   // spacing along the slope, m; not used for a geogrid
    quorin::Str bond;      // pull-out resistance per metre of bar, kN/m; of a geogrid, kPa
    quorin::Str ea;        // axial stiffness EA
    quorin::Str free;      // free, unbonded length of an anchor, m
    bool plate = false;    // the head is held by a plate or a facing

    friend bool operator==(const Bar&, const Bar&) = default;
};

// A sheet pile wall from its top to its toe.
struct Wall {
    int64_t id = 0;
    quorin::Str x;       // x of the top, m
    quorin::Str top;     // y of the top, m
    quorin::Str toeX;    // x of the toe, m; empty means straight down from x
    quorin::Str toe;     // y of the toe, m
    quorin::Str ea;      // axial stiffness EA, kN per metre run
    quorin::Str ei;      // bending stiffness EI, kN·m² per metre run
    quorin::Str moment;  // moment capacity, kN·m per metre run; empty means no limit
    quorin::Str rough;   // roughness, 0 smooth to 1 rough
    bool tight = false;  // the wall stops the seepage

    friend bool operator==(const Wall&, const Wall&) = default;
};

// The texts of a new item, where nothing else gives them: what the model panel
// adds (with an id, and a soil's name, of its own; a bar's head and a wall's
// ends placed on the model) and what the document file reads for a member that
// an item leaves out. Each has id 0.
// A soil "Soil": γ 18, γsat 20, c′ 10, φ′ 30, ψ 0, E′ 100000, ν′ 0.3, k 1e-6 both
// ways, ru 0, not draining, B̄ 1.
Soil default_soil();
// A soil nail with its head at 0, 0: 8 m at 15° into the ground with a plate,
// capacity 200, spacing 1.5, pull-out resistance 40, EA 100000, free length 4.
Bar default_bar();
// A sheet pile from 0, 0 straight down to 0: EA 3150000, EI 72000, no moment
// limit, roughness 0.67, stopping the seepage.
Wall default_wall();

// Fields in the order of the document file's keys. Two documents are equal when
// every field is: texts byte for byte, lists element by element in order. The
// shell tells an edited document from the saved one by this equality.
struct Document {
    quorin::Str title;
    quorin::Array<Soil> soils;
    quorin::Array<Region> regions;
    WaterMode water = WaterMode::none;
    quorin::Array<Point> table;       // water table, left to right (mode table)
    quorin::Array<WaterLevel> heads;  // water levels against the ground (mode seepage)
    quorin::Str gammaW;               // unit weight of water, kN/m³
    bool drawdown = false;            // a rapid drawdown follows (modes table and seepage)
    quorin::Str drawdownLevel;        // level the standing water falls to (mode table)
    quorin::Array<Surcharge> surcharges;
    quorin::Array<LineLoad> lineLoads;
    quorin::Str kh;  // horizontal seismic coefficient, to the right when > 0
    quorin::Str kv;  // vertical seismic coefficient, adds kv x weight when > 0
    quorin::Array<Bar> bars;
    quorin::Array<Wall> walls;
    quorin::Str size;                  // element size, m; empty means automatic
    bool grade = false;                // elements grow coarser with depth
    quorin::Str gradeDepth;            // depth that stays fine, m; empty means 20 % of the height
    bool runFem = false;               // run the strength-reduction analysis
    bool runLem = false;               // run the slip-circle analysis
    quorin::Str tolerance;             // convergence tolerance of one trial
    quorin::Str limit;                 // iteration limit of one trial
    quorin::Str accuracy;              // accuracy of the factor of safety
    quorin::Str slices;                // slices of a slip circle
    quorin::Str minDepth;              // smallest slip depth, m; empty means 2 % of the height
    bool circleGiven = false;          // analyse one given circle instead of searching
    quorin::Str circleX, circleY;      // given circle: centre, m
    quorin::Str circleR;               // given circle: radius, m
    quorin::Str circleFrom, circleTo;  // given circle: x range of its arc, m; both empty
                                       // means between the points where it meets the ground

    friend bool operator==(const Document&, const Document&) = default;
};

}  // namespace app
