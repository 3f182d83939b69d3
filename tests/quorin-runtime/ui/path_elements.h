// What the tests of recorded paths share: short makers of path elements, so a
// case reads as the path it expects, and how an element is shown when a
// comparison fails.
#pragma once
#include <ostream>
#include <vector>

#include "quorin-runtime/ui/path.h"

namespace quorin {

// The path's elements as a list, to compare whole or by position.
inline std::vector<PathElement> elements(const Path& path)
{
    std::vector<PathElement> list;
    for (const PathElement e : path_elements(path))
        list.push_back(e);
    return list;
}

// Found by argument-dependent lookup when a comparison fails.
inline void PrintTo(const PathElement& e, std::ostream* os)
{
    static const char* const names[] = {"M", "L", "Q", "C", "Z"};
    *os << names[int(e.verb)];
    if (e.verb != PathVerb::close_path)
        *os << " (" << e.p.x << ", " << e.p.y << ")";
}

namespace testing_support {

inline PathElement M(double x, double y)
{
    return PathElement{PathVerb::move_to, {x, y}, {}, {}};
}
inline PathElement L(double x, double y)
{
    return PathElement{PathVerb::line_to, {x, y}, {}, {}};
}
inline PathElement Z()
{
    return PathElement{PathVerb::close_path, {}, {}, {}};
}

}  // namespace testing_support
}  // namespace quorin
