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

Size fit_work_area(Size size, Size work_area)
{
    const auto side = [](double asked, double area) {
        return area > 0.0 && asked > area ? area : asked;
    };
    return Size{side(size.width, work_area.width), side(size.height, work_area.height)};
}

}  // namespace quorin
