// quorin-runtime/ui/path.cpp: paths mapped by a transform.
#include "quorin-runtime/ui/path.h"

namespace quorin {

void map_path(Path& path, const Affine& t)
{
    for (PathElement& e : path.elements) {
        switch (e.verb) {
        case PathVerb::curve_to:
            e.c2 = affine_apply(t, e.c2);
            [[fallthrough]];
        case PathVerb::quad_to:
            e.c1 = affine_apply(t, e.c1);
            [[fallthrough]];
        case PathVerb::move_to:
        case PathVerb::line_to:
            e.p = affine_apply(t, e.p);
            break;
        case PathVerb::close_path:
            break;
        }
    }
}

}  // namespace quorin
