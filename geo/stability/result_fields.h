// geo/stability/result_fields.h: what the picture shows of a strength-reduction
// trial: nodal fields of displacement, shear strain and stress, and the largest
// force of each bar and wall. The picture draws contours from nodal values, so the
// values a trial has at its sampling points are carried to the nodes here.
//
// Sampling-point values go to the nodes by extrapolation and averaging: the three
// values of an element define a linear function (point k lies at area coordinate
// 2/3 of corner k), taken at the corners and, along each side, at its middle; a
// node then gets the mean over the elements that share it. Choosing colours and
// drawing them is left to the picture.
#pragma once
#include <cstdint>
#include <source_location>

#include "geo/element/sampling_points.h"
#include "geo/mesh/mesh.h"
#include "geo/stability/fe_setup.h"
#include "geo/stability/trial_run.h"
#include "quorin-runtime/lib/array.h"

namespace geo {

// One value per node of the mesh in each list, in node order, or all empty.
// Stresses count compression positive.
struct FieldSet {
    quorin::Array<double> move;    // displacement magnitude, mm
    quorin::Array<double> strain;  // maximum shear strain γmax, %, never below 0
    quorin::Array<double> sx;      // σ′x, kPa
    quorin::Array<double> sy;      // σ′y, kPa
    quorin::Array<double> txy;     // τxy as the trial gives it, kPa
    quorin::Array<double> mean;    // mean effective stress p′, kPa
    quorin::Array<double> dev;     // deviator stress q, kPa, never below 0
    friend bool operator==(const FieldSet&, const FieldSet&) = default;
};

// The nodal fields of `run` over `mesh` and its sampling points. A run with fewer
// than two displacements per node (one that has none) gives an empty FieldSet.
// `move` is each node's own displacement; the others are smoothed from the
// sampling points (a node of no element gets 0 in them). Fatal when the mesh's
// elements, the points' derivatives or the run's stresses do not cover one
// another.
FieldSet result_fields(const Mesh& mesh, const SamplingPoints& points, const TrialRun& run,
                       std::source_location where = std::source_location::current());

// Values at the sampling points (3 per element, point k of element e at 3e + k)
// carried to the nodes: one value per node of the mesh, the mean of what the
// elements that share the node extrapolate to it, 0 for a node of no element.
// Fatal when `values` holds fewer than 3 per element or an element names a node
// outside the mesh.
quorin::Array<double> smooth_to_nodes(const Mesh& mesh, const quorin::Array<double>& values,
                                      std::source_location where = std::source_location::current());

// The largest tensile force of each of `count` bars from the run's bar points:
// a bar starts at 0, so one in compression throughout, one without points, and
// force values that are not numbers leave it at 0. Points of bars numbered
// `count` or above are skipped. Fatal when the set-up numbers fewer bar points
// than the run has forces.
quorin::Array<double> member_max(const FeSetup& setup, const TrialRun& run, int64_t count,
                                 std::source_location where = std::source_location::current());

// The largest magnitude of one force component (0 axial, 1 shear, 2 moment) of
// each of `count` walls over its wall force points, starting from 0. Points of
// walls numbered `count` or above, and points without their three force values,
// are skipped.
quorin::Array<double> member_abs_max(const FeSetup& setup, const TrialRun& run, int64_t count,
                                     int64_t component,
                                     std::source_location where = std::source_location::current());

}  // namespace geo
