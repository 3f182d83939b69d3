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
    // Bishop's factor of the lowest circle the search found that passes beyond
    // the left (right) end of the ground drawn, on the ground with more carried on
    // level beyond that end; 0 where none has a factor or the end has nothing to
    // carry on (a toe on the base). Not set for a given circle or arc. The run
    // turns them into a warning; the results carry only that warning.
    double beyondLeft = 0;
    double beyondRight = 0;
    friend bool operator==(const LemResult&, const LemResult&) = default;
};

}  // namespace geo
