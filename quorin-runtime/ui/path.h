// quorin-runtime/ui/path.h: the path of a fill, a stroke or a clip: subpaths of
// straight segments and quadratic and cubic Bézier segments. A path is plain
// data owned by the command or builder that holds it.
#pragma once
#include <cstdint>
#include <vector>

#include "quorin-runtime/ui/affine.h"
#include "quorin-runtime/ui/point.h"

namespace quorin {

enum class PathVerb : uint8_t {
    move_to,     // starts a subpath at p
    line_to,     // straight segment to p
    quad_to,     // quadratic Bézier segment with the control point c1, to p
    curve_to,    // cubic Bézier segment with the control points c1 and c2, to p
    close_path,  // closes the current subpath; no points
};

// The points that a verb does not use stay at (0, 0), so that equal elements
// compare equal.
struct PathElement {
    PathVerb verb = PathVerb::move_to;
    Point p;
    Point c1;
    Point c2;
    bool operator==(const PathElement&) const = default;
};

struct Path {
    std::vector<PathElement> elements;
    bool operator==(const Path&) const = default;
};

inline void move_to(Path& path, Point p)
{
    path.elements.push_back(PathElement{PathVerb::move_to, p, {}, {}});
}

inline void line_to(Path& path, Point p)
{
    path.elements.push_back(PathElement{PathVerb::line_to, p, {}, {}});
}

inline void quad_to(Path& path, Point c, Point p)
{
    path.elements.push_back(PathElement{PathVerb::quad_to, p, c, {}});
}

inline void curve_to(Path& path, Point c1, Point c2, Point p)
{
    path.elements.push_back(PathElement{PathVerb::curve_to, p, c1, c2});
}

inline void close_path(Path& path)
{
    path.elements.push_back(PathElement{PathVerb::close_path, {}, {}, {}});
}

// Maps the points of every element by t. Only the points an element uses are
// mapped: the others stay at (0, 0), so that equal elements still compare equal.
void map_path(Path& path, const Affine& t);

}  // namespace quorin
