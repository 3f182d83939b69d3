// quorin-runtime/ui/pdf/pdf_gradient.h: a gradient painted inside a path as a
// PDF shading: axial for a linear gradient, radial for a radial one, its
// colour from an exponential-interpolation function of two stops or a
// stitching function of one such function per neighbouring pair.
//
// Each paint writes its own function and shading objects, nothing is shared
// between paints. The stops' alpha is not used and the paint sets no graphics
// state: a gradient takes the opacity in force (1 on a page, the group's inside
// a group).
#pragma once
#include <vector>

#include "quorin-runtime/ui/affine.h"
#include "quorin-runtime/ui/gradient.h"
#include "quorin-runtime/ui/path.h"
#include "quorin-runtime/ui/pdf/pdf_content.h"
#include "quorin-runtime/ui/pdf/pdf_writer.h"

namespace quorin {

// Paints the gradient inside `path` (in page space, clipped by the even-odd
// rule or the non-zero one) into the top layer: "q", the clip, `matrix` (from
// the gradient's space to the page's) as "cm", the shading with "sh", "Q".
//
// The stops are taken with their offsets clamped into 0..1 (NaN gives 0),
// sorted stably in the total order of floats (-0 before +0), and completed by
// a stop of the first colour at 0 and one of the last colour at 1 where they
// are missing. Object numbers: the function F first, then, for more than two
// stops, one per neighbouring pair, then the shading; in the file the pairs'
// functions come before F and F before the shading.
//
// Nothing is written and no number taken when there is no stop, or when the
// matrix is not finite or can't be inverted (PDF has no NaN, and a reader
// paints nothing sensible under a singular matrix), as the content writer
// skips strokes and images under such a transform.
void paint_gradient(PdfWriter& writer, std::vector<ContentLayer>& layers, const Path& path,
                    bool even_odd, const Gradient& gradient, const Affine& matrix);

}  // namespace quorin
