// Small document pieces shared by the document tests.
#pragma once
#include <initializer_list>
#include <utility>

#include "app/doc/document.h"

namespace app {

// The points of a line or outline, their coordinates given as the texts typed.
inline quorin::Array<Point> points(std::initializer_list<std::pair<const char*, const char*>> xy)
{
    quorin::Array<Point> p;
    for (const auto& [x, y] : xy)
        p.push(Point{quorin::Str(x), quorin::Str(y)});
    return p;
}

}  // namespace app
