// app/analysis/prepare.h: a document taken through the stages that come before
// either analysis: validation into the numeric model, the mesh with its sampling
// points, the pore pressures, and the finite-element set-up. The run takes every
// document this way, and so does whatever else looks at one stage (the tools, the
// benchmarks, the tests): each stage reports its progress and gives its warnings
// exactly as in a run.
//
// The slip circles and the strength-reduction search are not stages here: the
// run drives them (run_analysis.h), between the pore pressures and the set-up
// and after it.
#pragma once
#include "app/doc/document.h"
#include "geo/element/sampling_points.h"
#include "geo/mesh/generate_mesh.h"
#include "geo/model/analysis_model.h"
#include "geo/model/progress.h"
#include "geo/seepage/pore_pressures.h"
#include "geo/stability/fe_setup.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// The stages in the order they run; each needs the one before it.
enum class Stage {
    none,   // nothing prepared yet
    model,  // validated, without a message
    mesh,   // meshed, with the sampling points
    pore,   // the pore pressures solved
    setup,  // the finite-element set-up made
};

// A document prepared as far as `reached`. The record of a stage that ran holds
// what it made, also when it failed; those of the stages after stay empty.
struct Prepared {
    Document doc;
    Stage reached = Stage::none;
    quorin::Str problem;  // why the stage after `reached` failed; empty otherwise
    // The mesh stage's warnings about bars, walls and line loads, a side that
    // leans, sides held as vertical though drawn off it, and regions that
    // overlap, then the pore pressures' warning and the drawdown's, in the order
    // a run lists them.
    quorin::Array<quorin::Str> warnings;
    geo::AnalysisModel model;    // validation's, with its messages
    geo::GeneratedMesh made;     // the mesh stage's
    geo::SamplingPoints points;  // the mesh stage's, made from its mesh
    geo::PoreOutcome water;      // the pore stage's
    geo::FeSetup setup;          // the set-up stage's
};

// Takes `p` on from the stage it reached, one stage at a time, up to `upto`.
// Stops at the first stage that fails, with its problem: validation's "The model
// has N problem(s) to fix first." (its messages in model.errors), the mesh's,
// the pore pressures' or the set-up's own problem. Answers whether `upto` was
// reached; a `p` that failed before stays as it is and answers false.
//
// Each stage reports to `progress` as the run does (run_progress.h), and ignores
// its answer: "Meshing"; "Seepage" in seepage mode, else "Pore pressures";
// "Assembling N elements". Validation reports nothing. The seepage also asks
// before each of its rounds, and the set-up before and while it makes its
// matrix, before it factorises it and between chunks of the factorisation (each
// question again "Assembling N elements" at its fixed point); a stop there
// fails the stage with stopped_problem. A null `progress` hears nothing.
bool advance(Prepared& p, Stage upto, const geo::ProgressFn& progress);

// `doc` prepared up to `upto` (or as far as it goes), as advance takes it.
Prepared prepare_document(Document doc, Stage upto, const geo::ProgressFn& progress);

}  // namespace app
