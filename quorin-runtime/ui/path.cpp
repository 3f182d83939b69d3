// quorin-runtime/ui/path.cpp: paths mapped by a transform.
#include "quorin-runtime/ui/path.h"

namespace quorin {

void map_path(Path& path, const Affine& t)
{
    for (Point& p : path.points)
        p = affine_apply(t, p);
}

}  // namespace quorin
