// tools/clivo_tool/prepare.h: a document taken as far as a subcommand's own stage,
// the way a run takes it: validation, then the mesh, then the pore pressures.
#pragma once
#include <optional>

#include "geo/element/sampling_points.h"
#include "geo/mesh/generate_mesh.h"
#include "geo/model/analysis_model.h"
#include "geo/seepage/pore_pressures.h"
#include "quorin-runtime/lib/str.h"

enum class Upto { model, mesh, pore };

struct Prepared {
    geo::AnalysisModel model;
    geo::BuiltModel built;
    geo::GeneratedMesh made;     // from Upto::mesh on
    geo::SamplingPoints points;  // from Upto::mesh on
    geo::PoreOutcome pore;       // with Upto::pore
};

// The document of `FILE` or `--example ID` prepared up to `upto`. Nothing when a
// stage stops: the validation messages are printed as "error: " lines, a mesh or
// pore-pressure problem as a "problem: " line, and `status` holds the exit status
// (2 when there is no document, 1 when a stage stopped).
std::optional<Prepared> prepare_document(const char* subcommand, int argc, char** argv, Upto upto,
                                         int& status);

// Prints the label and the text on one line of standard output.
void print_text(const char* label, const quorin::Str& text);
