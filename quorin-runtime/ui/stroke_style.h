// quorin-runtime/ui/stroke_style.h: how a path is stroked. Lengths are in the
// path's own units, so a stroke drawn under a scaling transform scales with it.
#pragma once
#include <cstdint>
#include <vector>

namespace quorin {

enum class StrokeJoin : uint8_t { bevel = 0, miter = 1, round = 2 };
enum class StrokeCap : uint8_t { butt = 0, square = 1, round = 2 };

struct StrokeStyle {
    double width = 1.0;
    StrokeJoin join = StrokeJoin::miter;
    StrokeCap start_cap = StrokeCap::butt;
    StrokeCap end_cap = StrokeCap::butt;
    double miter_limit = 4.0;
    std::vector<double> dashes;  // dash and gap lengths, alternating; empty means solid
    double dash_offset = 0.0;
};

// Whether the dashes make a pattern that a player or a file can take: not
// empty, all finite, none negative, not all 0, with a finite total and offset.
// A stroke with any other pattern is drawn solid.
bool has_usable_dashes(const StrokeStyle& style);

}  // namespace quorin
