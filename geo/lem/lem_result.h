// geo/lem/lem_result.h: the outcome of one slip-circle analysis, whether of the
// critical-circle search, a given circle or a given arc. Its field names are also
// the keys under which the results carry it.
#pragma once
#include <cstdint>

#include "geo/lem/lem_circle.h"
#include "geo/lem/slices.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace geo {

struct LemResult {
    bool done = false;    // a circle was analysed and its factors are set
    quorin::Str problem;  // why there is no result; empty otherwise
    LemCircle circle;
    quorin::Array<Slice> slices;  // left to right, with the normals of Bishop's method
    double bishop = 0;            // Bishop's simplified method
    double ordinary = 0;          // the ordinary method of slices
    double spencer = 0;           // Spencer's method
    double lambda = 0;            // Spencer's ratio of vertical to horizontal interslice force
    bool spencerOk = false;       // Spencer's method settled: spencer and lambda are valid
    double direction = 1;         // +1: the clockwise moment drives, the ground moves toward −x
    int64_t tried = 0;            // trial circles evaluated
    int64_t valid = 0;            // trial circles that gave a Bishop factor
    quorin::Array<double> barForce;  // per bar of the model, the largest force mobilised, kN/m
    bool cutsWall = false;           // a given circle or arc crosses a sheet-pile wall
    // The search was told to stop. The run reads it and writes the stop's problem;
    // the results carry only that problem, not this flag.
    bool stopped = false;
    // The critical circle's entry (exit) lies as far left (right) as the search may
    // go: at the ground's end, or where it keeps short of a level end, and there is
    // ground below it there. The ground drawn, not the soil, may then hold the
    // circle. The run turns them into a warning; the results carry only that
    // warning.
    bool atLeftEnd = false;
    bool atRightEnd = false;
    // The ground drawn ends at the top of a slope or face at its left (right) end,
    // or overhangs there: no circle can pass behind that end, so the search's
    // factor may be too high. Set by the search; the run turns them into a warning.
    bool topAtLeftEnd = false;
    bool topAtRightEnd = false;
    friend bool operator==(const LemResult&, const LemResult&) = default;
};

}  // namespace geo
