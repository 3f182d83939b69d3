// quorin-runtime/ui/display_list.cpp: appending commands, the halo's copies and
// the fitting of pictures.
#include "quorin-runtime/ui/display_list.h"

#include <algorithm>
#include <utility>

namespace quorin {

void push(DisplayList& list, DrawCommand command)
{
    list.commands.push_back(std::move(command));
}

const Path& layer_clip(const PushLayer& layer)
{
    static const Path none;
    return layer.clip ? *layer.clip : none;
}

std::array<Point, 8> halo_offsets(double halo_width)
{
    const double h = halo_width / 2.0;
    const double k = 0.7 * h;
    return {Point{-h, 0.0}, Point{h, 0.0}, Point{0.0, -h}, Point{0.0, h},
            Point{-k, -k},  Point{k, -k},  Point{-k, k},   Point{k, k}};
}

Affine picture_fit(const Picture& picture, double x, double y, double w, double h)
{
    // Written so that a NaN size also counts as 1.
    const double pw = picture.width > 1.0 ? picture.width : 1.0;
    const double ph = picture.height > 1.0 ? picture.height : 1.0;
    const double k = std::min(w / pw, h / ph);
    return Affine{k, 0.0, 0.0, k, x + (w - pw * k) / 2.0, y + (h - ph * k) / 2.0};
}

}  // namespace quorin
