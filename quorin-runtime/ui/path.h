// quorin-runtime/ui/path.h: the path of a fill, a stroke or a clip: subpaths of
// straight segments and quadratic and cubic Bézier segments. A path is plain
// data owned by the command or builder that holds it.
//
// A path keeps its verbs and its points in two lists, so that a point costs 16
// bytes and a verb one: a band of a large result picture holds some hundred
// thousand points. Writers append through the functions below; readers walk
// the verbs, taking each verb's points in turn (verb_points), or read the
// elements one by one as PathElement values (path_elements).
#pragma once
#include <cstddef>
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

// The points a verb holds in the path's list, in order: the end point of a move
// or a line; the control point, then the end point, of a quadratic segment; the
// two control points, then the end point, of a cubic one; none for a close.
constexpr int verb_points(PathVerb verb)
{
    switch (verb) {
    case PathVerb::move_to:
    case PathVerb::line_to:
        return 1;
    case PathVerb::quad_to:
        return 2;
    case PathVerb::curve_to:
        return 3;
    case PathVerb::close_path:
        break;
    }
    return 0;
}

struct Path {
    std::vector<PathVerb> verbs;
    std::vector<Point> points;  // each verb's points after the earlier verbs' (verb_points)
    bool operator==(const Path&) const = default;
};

// One element of a path as a reader sees it. The points that a verb does not
// use stay at (0, 0), so that equal elements compare equal.
struct PathElement {
    PathVerb verb = PathVerb::move_to;
    Point p;
    Point c1;
    Point c2;
    bool operator==(const PathElement&) const = default;
};

inline void move_to(Path& path, Point p)
{
    path.verbs.push_back(PathVerb::move_to);
    path.points.push_back(p);
}

inline void line_to(Path& path, Point p)
{
    path.verbs.push_back(PathVerb::line_to);
    path.points.push_back(p);
}

inline void quad_to(Path& path, Point c, Point p)
{
    path.verbs.push_back(PathVerb::quad_to);
    path.points.push_back(c);
    path.points.push_back(p);
}

inline void curve_to(Path& path, Point c1, Point c2, Point p)
{
    path.verbs.push_back(PathVerb::curve_to);
    path.points.push_back(c1);
    path.points.push_back(c2);
    path.points.push_back(p);
}

inline void close_path(Path& path)
{
    path.verbs.push_back(PathVerb::close_path);
}

// Empties the path, keeping the room its lists have grown.
inline void clear_path(Path& path)
{
    path.verbs.clear();
    path.points.clear();
}

// Maps every point of the path by t.
void map_path(Path& path, const Affine& t);

// The elements of a path, read one by one:
//   for (const PathElement e : path_elements(path)) ...
class PathElementIterator {
  public:
    PathElementIterator(const Path& path, size_t verb, size_t point)
        : path_(&path), verb_(verb), point_(point)
    {
    }
    PathElement operator*() const
    {
        PathElement e;
        e.verb = path_->verbs[verb_];
        const Point* q = path_->points.data() + point_;
        switch (e.verb) {
        case PathVerb::move_to:
        case PathVerb::line_to:
            e.p = q[0];
            break;
        case PathVerb::quad_to:
            e.c1 = q[0];
            e.p = q[1];
            break;
        case PathVerb::curve_to:
            e.c1 = q[0];
            e.c2 = q[1];
            e.p = q[2];
            break;
        case PathVerb::close_path:
            break;
        }
        return e;
    }
    PathElementIterator& operator++()
    {
        point_ += size_t(verb_points(path_->verbs[verb_]));
        ++verb_;
        return *this;
    }
    bool operator==(const PathElementIterator& o) const { return verb_ == o.verb_; }

  private:
    const Path* path_;
    size_t verb_, point_;
};

struct PathElements {
    const Path& path;
    PathElementIterator begin() const { return {path, 0, 0}; }
    PathElementIterator end() const { return {path, path.verbs.size(), path.points.size()}; }
};

inline PathElements path_elements(const Path& path)
{
    return PathElements{path};
}

}  // namespace quorin
