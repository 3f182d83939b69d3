// app/main/model_notes.cpp: the model summary and the element-size note.
#include "app/main/model_notes.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "app/doc/numbers.h"
#include "app/doc/shapes.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/str_ops.h"

namespace app {
namespace {

using quorin::Str;

void append_count(Str& text, int64_t n, std::string_view one, std::string_view many)
{
    char digits[quorin::int_text_capacity];
    text += quorin::int_to_text(n, digits);
    text += " ";
    text += n == 1 ? one : many;
}

bool is_blank(const Str& text)
{
    return quorin::trim_white_space(text.view()).empty();
}

bool any_region_sized(const Document& doc)
{
    for (const Region& region : doc.regions)
        if (!is_blank(region.size))
            return true;
    return false;
}

// 2^63: the first double a signed 64-bit integer can't hold.
constexpr double int64_limit = 9223372036854775808.0;

}  // namespace

Str model_summary(const Document& doc)
{
    Str text;
    append_count(text, doc.regions.size(), "region", "regions");
    text += " · ";
    append_count(text, doc.soils.size(), "soil", "soils");
    switch (doc.water) {
    case WaterMode::none:
        break;
    case WaterMode::table:
        text += " · water table";
        break;
    case WaterMode::seepage:
        text += " · seepage";
        break;
    case WaterMode::ru:
        text += " · ru";
        break;
    }
    if (doc.drawdown && (doc.water == WaterMode::table || doc.water == WaterMode::seepage))
        text += " · rapid drawdown";
    if (!doc.bars.empty()) {
        text += " · ";
        append_count(text, doc.bars.size(), "reinforcement", "reinforcement");
    }
    return text;
}

Str element_size_note(const Document& doc, const quorin::Array<geo::RegionPolygon>& polygons)
{
    double b = 0;
    if (is_blank(doc.size))
        b = auto_element_size(polygons);
    else
        b = parse_number(doc.size).value;  // 0 when it isn't a number
    if (!(b > 0))
        return Str("The element size must be a number above zero.");

    Str text("Elements ");
    text += format_number(b, 3);
    if (doc.grade || any_region_sized(doc)) {
        text += " m across where no other size applies.";
        return text;
    }
    double area = 0;
    for (const geo::RegionPolygon& polygon : polygons)
        area += std::fabs(geo::signed_area(polygon.pts));
    // The count stays a double until it is known to fit: a size far below a
    // millimetre gives a count beyond any integer, or an infinite one once b²
    // underflows to 0, and no area at all gives none whatever b² is.
    const double n = area == 0 ? 0.0 : 10.0 * std::round(area / (0.433 * b * b) / 10.0);
    if (!(n < int64_limit)) {
        text += " m across: far too many of them; use larger elements.";
        return text;
    }
    char digits[quorin::int_text_capacity];
    text += " m across: about ";
    text += quorin::int_to_text(int64_t(n), digits);
    text += " of them.";
    return text;
}

}  // namespace app
