// geo/model/analysis_model.h: the numeric model that validation makes from a
// document and every analysis reads. Values are numbers, already checked; an
// item with a fatal problem has been left out and reported in `errors`.
//
// Its first member is the built model, the geometric and physical part that the
// mesh, the pore pressures, the seepage, the finite-element set-up and the slip
// circles share and that the results carry for display; the analysis settings and
// the messages follow it.
#pragma once
#include <cstdint>

#include "geo/geometry/polygon.h"
#include "geo/model/water_mode.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace geo {

struct ModelSoil {
    quorin::Str name;
    double gamma = 0;     // kN/m³
    double gammaSat = 0;  // kN/m³
    double c = 0;         // kPa
    double phi = 0;       // degrees
    double psi = 0;       // degrees
    double e = 0;         // kPa
    double nu = 0;
    double kx = 0, ky = 0;  // m/s
    double ru = 0;
    bool drains = false;  // drains freely in a rapid drawdown
    double bbar = 0;
    friend bool operator==(const ModelSoil&, const ModelSoil&) = default;
};

struct ModelWaterLevel {
    double head = 0;  // the level, an elevation
    double x1 = 0, x2 = 0;
    double after = 0;  // the level after a drawdown; equal to head without one
    friend bool operator==(const ModelWaterLevel&, const ModelWaterLevel&) = default;
};

struct ModelSurcharge {
    double x1 = 0, x2 = 0;
    double q1 = 0, q2 = 0;  // kPa at x1 and x2
    friend bool operator==(const ModelSurcharge&, const ModelSurcharge&) = default;
};

struct ModelLineLoad {
    double x = 0;
    double down = 0, right = 0;  // kN/m
    friend bool operator==(const ModelLineLoad&, const ModelLineLoad&) = default;
};

// Capacity, bond and stiffness are per metre run (divided by the spacing).
struct ModelBar {
    double x1 = 0, y1 = 0;  // where the bar enters the ground
    double x2 = 0, y2 = 0;  // its far end
    double capacity = 0;    // kN/m
    double bond = 0;        // pull-out resistance, kN/m per m
    double ea = 0;          // kN/m
    double free = 0;        // free length, m; 0 unless an anchor
    bool plate = false;
    friend bool operator==(const ModelBar&, const ModelBar&) = default;
};

struct ModelWall {
    double x1 = 0, y1 = 0;  // top
    double x2 = 0, y2 = 0;  // toe
    double ea = 0, ei = 0;
    double moment = 0;  // moment capacity; 0 means no limit
    double rough = 0;
    bool tight = false;
    friend bool operator==(const ModelWall&, const ModelWall&) = default;
};

struct BuiltModel {
    quorin::Array<ModelSoil> soils;
    quorin::Array<RegionPolygon> regions;
    WaterMode water = WaterMode::none;
    quorin::Array<double> table;  // flat x, y list (table mode)
    quorin::Array<ModelWaterLevel> heads;
    double gammaW = 0;
    bool drawdown = false;
    double drawdownLevel = 0;
    quorin::Array<ModelSurcharge> surcharges;
    quorin::Array<ModelLineLoad> lineLoads;
    double kh = 0;
    double kv = 0;
    quorin::Array<ModelBar> bars;
    quorin::Array<ModelWall> walls;
    double size = 0;
    bool grade = false;
    double gradeDepth = 0;
    friend bool operator==(const BuiltModel&, const BuiltModel&) = default;
};

struct AnalysisModel {
    BuiltModel built;
    // The analysis settings.
    double tolerance = 0;
    int64_t limit = 0;
    double accuracy = 0;
    bool earlyStop = true;
    int64_t slices = 0;
    int64_t surfaceSteps = 36;
    int64_t depthSteps = 12;
    double minDepth = 0;
    bool circleGiven = false;
    bool arcGiven = false;
    double circleX = 0, circleY = 0, circleR = 0;
    double circleFrom = 0, circleTo = 0;
    quorin::Array<quorin::Str> errors;  // in the order found; empty means valid
};

}  // namespace geo
