// geo/seepage/pore_result.h: the pore pressures of one run and what the water
// solution found on the way. Its field names are also the keys under which the
// results carry it.
#pragma once
#include <cstdint>

#include "geo/mesh/mesh.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace geo {

struct PoreResult {
    quorin::Array<double> node;       // kPa per node of the run's mesh
    quorin::Array<double> gp;         // kPa per sampling point, index 3e + k
    quorin::Array<double> head;       // seepage: total head per node of the solved mesh
    quorin::Array<double> table;      // flat x, y: the water table or the free surface
    double flow = 0;                  // seepage: water entering through the levels, m³/s per m
    int64_t iterations = 0;           // seepage: free-surface rounds used
    quorin::Str warning;              // empty, or a warning for the run
    quorin::Str problem;              // empty, or the message that stops the run
    quorin::Array<double> outside;    // free water pressure on the outer boundary, per node
    quorin::Array<bool> sat;          // per sampling point: saturated before any drawdown
    quorin::Array<double> headAfter;  // drawdown with seepage: heads after it
    Mesh cut;                         // seepage: the mesh with nodes doubled along tight walls
    quorin::Array<quorin::Array<double>> pond;  // after a drawdown: standing water polylines
    // The seepage was told to stop. The run reads it and writes the stop's
    // problem; the results carry only that problem, not this flag.
    bool stopped = false;
};

}  // namespace geo
