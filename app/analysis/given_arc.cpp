// app/analysis/given_arc.cpp
#include "app/analysis/given_arc.h"

#include <optional>

#include "geo/lem/bishop.h"
#include "geo/lem/circle_cuts_wall.h"
#include "geo/lem/slices.h"
#include "geo/lem/spencer.h"
#include "geo/linalg/zeros.h"

namespace app {

using quorin::Array;

geo::LemResult analyse_given_arc(const geo::BuiltModel& model, const geo::Mesh& mesh,
                                 const geo::PoreResult& pore, double xc, double yc, double r,
                                 double xa, double xb, int64_t slices)
{
    geo::LemResult result;
    result.circle = geo::LemCircle{xc, yc, r, xa, xb};
    result.direction = 1;
    result.cutsWall = geo::circle_cuts_wall(model, xc, yc, r, xa, xb);
    result.barForce = geo::zeros(model.bars.size());

    // The arc is the user's own: no least depth below the surface is asked of it.
    const geo::SliceGrids grids = geo::build_slice_grids(mesh, pore);
    std::optional<Array<geo::Slice>> cut =
        geo::make_slices(model, mesh, pore, grids, xc, yc, r, xa, xb, slices, 0, result.barForce);
    if (!cut) {
        result.problem = "The arc has no factor of safety."_s;
        return result;
    }
    Array<geo::Slice>& s = *cut;
    const double d = geo::sliding_direction(s, xc);
    result.direction = d;
    const std::optional<double> bishop = geo::bishop_factor(s, xc, yc, r, xa, xb, d);
    if (!bishop) {
        result.problem = "The arc has no factor of safety."_s;
        return result;
    }
    result.bishop = *bishop;
    result.ordinary = geo::ordinary_factor(s, xc, yc, r, xa, xb, d);
    if (const auto spencer = geo::spencer_factor(s, xc, yc, r, xa, xb, d, *bishop)) {
        result.spencer = spencer->factor;
        result.lambda = spencer->lambda;
        result.spencerOk = true;
    }
    result.slices = s;
    result.tried = 1;
    result.valid = 1;
    result.done = true;
    return result;
}

} // namespace app
