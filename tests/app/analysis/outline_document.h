// A document over a hand-drawn outline, for the analysis tests.
#pragma once
#include <algorithm>
#include <string_view>
#include <vector>

#include "app/examples/template_document.h"
#include "quorin-runtime/lib/number_text.h"

namespace app::analysis_testing {

// A document of one soil of the template's (c′ and φ′ as given, γ 20) over the
// given corners, x, y pairs; `mirrored` turns every x into W − x. The corners are
// written to 6 decimals, or with `exact` as the shortest decimals that read back
// as the same numbers, for a drawing whose millionths count.
inline Document outline_document(const std::vector<double>& corners, const char* c, const char* phi,
                                 bool mirrored, bool exact = false)
{
    Document doc = template_document(quorin::Str("10"), quorin::Str("2"), quorin::Str("15"),
                                     quorin::Str("15"), quorin::Str("5"), false, false);
    doc.soils.mut(0).c = quorin::Str(std::string_view(c));
    doc.soils.mut(0).phi = quorin::Str(std::string_view(phi));
    double w = 0;
    for (size_t k = 0; k < corners.size(); k += 2)
        w = std::max(w, corners[k]);
    auto text = [exact](double v) {
        return exact ? quorin::str_interpolate({quorin::interp_float(v)})
                     : quorin::format_float(v, 6);
    };
    quorin::Array<Point> points;
    for (size_t k = 0; k + 1 < corners.size(); k += 2)
        points.push(Point{text(mirrored ? w - corners[k] : corners[k]), text(corners[k + 1])});
    doc.regions.mut(0).points = points;
    return doc;
}

}  // namespace app::analysis_testing
