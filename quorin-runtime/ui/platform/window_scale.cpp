// quorin-runtime/ui/platform/window_scale.cpp: the window's scale and the
// sizes in the window system's units.
#include "quorin-runtime/ui/platform/window_scale.h"

#include <algorithm>
#include <cmath>

namespace quorin {

double desktop_text_scale(double dpi)
{
    constexpr double least = 0.5, most = 4.0;
    // Written so that NaN also gives 1.
    if (!(dpi > 0.0) || !std::isfinite(dpi))
        return 1.0;
    return std::clamp(dpi / 96.0, least, most);
}

double window_scale(int system_scale, double text_scale)
{
    return double(std::max(system_scale, 1)) * text_scale;
}

int system_units(double logical, double text_scale)
{
    const double v = logical * text_scale;
    if (!std::isfinite(v))
        return 1;
    return int(std::clamp(std::round(v), 1.0, 100000.0));
}

std::optional<UnitRect> covering_units(const Rect& area, double text_scale)
{
    const double left = area.x * text_scale, top = area.y * text_scale;
    const double right = (area.x + area.width) * text_scale;
    const double bottom = (area.y + area.height) * text_scale;
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) ||
        !std::isfinite(bottom))
        return std::nullopt;
    const auto whole = [](double v) { return int(std::clamp(v, -1e6, 1e6)); };
    UnitRect r;
    r.x = whole(std::floor(left));
    r.y = whole(std::floor(top));
    r.width = std::max(1, whole(std::ceil(right)) - r.x);
    r.height = std::max(1, whole(std::ceil(bottom)) - r.y);
    return r;
}

Size fit_work_area(Size size, Size work_area)
{
    const auto side = [](double asked, double area) {
        return area > 0.0 && asked > area ? area : asked;
    };
    return Size{side(size.width, work_area.width), side(size.height, work_area.height)};
}

}  // namespace quorin
