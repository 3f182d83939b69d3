// quorin-runtime/ui/pdf/pdf_gradient.cpp: stops, functions, the shading and
// its painting.
#include "quorin-runtime/ui/pdf/pdf_gradient.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "quorin-runtime/ui/pdf/pdf_objects.h"

namespace quorin {

namespace {

// A key whose unsigned order is the total order of floats: negative values
// reversed below the positive ones, so -0 comes just before +0.
uint32_t total_order_key(float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// Written so that NaN becomes 0; -0 is not below 0 and stays.
float clamped_offset(float offset)
{
    if (!(offset >= 0.0f))
        return 0.0f;
    return offset > 1.0f ? 1.0f : offset;
}

// "[r g b]", each the byte over 255 as a 32-bit float.
std::string rgb_array(Rgba32 colour)
{
    const auto component = [colour](int shift) {
        return pdf_real(float((colour >> shift) & 0xFF) / 255.0f);
    };
    return "[" + component(0) + " " + component(8) + " " + component(16) + "]";
}

std::string interpolation_function(const GradientStop& from, const GradientStop& to)
{
    return "<< /FunctionType 2 /Domain [0 1] /C0 " + rgb_array(from.colour) + " /C1 " +
           rgb_array(to.colour) + " /N 1 >>";
}

// The stops as the shading's function reads them: clamped, sorted, and
// running from 0 to 1.
std::vector<GradientStop> completed_stops(const std::vector<GradientStop>& given)
{
    std::vector<GradientStop> stops = given;
    for (GradientStop& s : stops)
        s.offset = clamped_offset(s.offset);
    std::stable_sort(stops.begin(), stops.end(), [](const GradientStop& a, const GradientStop& b) {
        return total_order_key(a.offset) < total_order_key(b.offset);
    });
    if (stops.front().offset > 0.0f)
        stops.insert(stops.begin(), GradientStop{0.0f, stops.front().colour});
    if (stops.back().offset < 1.0f)
        stops.push_back(GradientStop{1.0f, stops.back().colour});
    return stops;
}

// Writes the function of the stops (at least two) and gives its number.
int64_t write_function(PdfWriter& writer, const std::vector<GradientStop>& stops)
{
    const int64_t number = take_number(writer);
    if (stops.size() == 2) {
        write_object(writer.file, number, interpolation_function(stops[0], stops[1]));
        return number;
    }
    std::string functions, bounds, encode;
    for (size_t i = 1; i < stops.size(); ++i) {
        const int64_t part = take_number(writer);
        write_object(writer.file, part, interpolation_function(stops[i - 1], stops[i]));
        functions += (i > 1 ? " " : "") + pdf_ref(part);
        encode += i > 1 ? " 0 1" : "0 1";
        if (i + 1 < stops.size())
            bounds += (i > 1 ? " " : "") + pdf_real(stops[i].offset);
    }
    write_object(writer.file, number,
                 "<< /FunctionType 3 /Domain [0 1] /Functions [" + functions + "] /Bounds [" +
                     bounds + "] /Encode [" + encode + "] >>");
    return number;
}

std::string shading_geometry(const Gradient& g)
{
    if (g.kind == GradientKind::radial) {
        const std::string cx = pdf_real(g.centre.x), cy = pdf_real(g.centre.y);
        return "/ShadingType 3 /Coords [" + cx + " " + cy + " 0 " + cx + " " + cy + " " +
               pdf_real(g.radius) + "]";
    }
    return "/ShadingType 2 /Coords [" + pdf_real(g.start.x) + " " + pdf_real(g.start.y) + " " +
           pdf_real(g.end.x) + " " + pdf_real(g.end.y) + "]";
}

}  // namespace

void paint_gradient(PdfWriter& writer, std::vector<ContentLayer>& layers, const Path& path,
                    bool even_odd, const Gradient& gradient, const Affine& matrix)
{
    if (gradient.stops.empty() || !is_invertible_transform(matrix))
        return;
    const std::vector<GradientStop> stops = completed_stops(gradient.stops);
    const int64_t function = write_function(writer, stops);
    const int64_t shading = take_number(writer);
    write_object(writer.file, shading,
                 "<< " + shading_geometry(gradient) + " /ColorSpace /DeviceRGB /Function " +
                     pdf_ref(function) + " /Extend [true true] >>");
    const PdfResource resource{"S" + std::to_string(writer.shadings.size()), shading};
    writer.shadings.push_back(resource);

    std::string& buffer = layers.back().buffer;
    write_operator(buffer, {}, "q");
    clip_path(buffer, path, even_odd);
    write_matrix(buffer, matrix);
    write_operator(buffer, {pdf_name(resource.name)}, "sh");
    write_operator(buffer, {}, "Q");
}

}  // namespace quorin
