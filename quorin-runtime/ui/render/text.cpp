// quorin-runtime/ui/render/text.cpp: the entry to text layout and the format
// cache's key.
#include "quorin-runtime/ui/render/text.h"

#include <bit>

#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/pango_text.h"

#include <pango/pango.h>

namespace quorin {

TextFormatKey text_format_key(const TextStyleSpec& style)
{
    return {std::bit_cast<uint64_t>(style.size), std::bit_cast<uint32_t>(style.weight),
            int32_t(style.family), int32_t(style.style)};
}

size_t TextFormatKeyHash::operator()(const TextFormatKey& k) const
{
    // A few formats per program: any mixing of the bits will do.
    uint64_t h = k.size_bits * 0x9E3779B97F4A7C15ull;
    h ^= (uint64_t(k.weight_bits) << 1) + (uint64_t(uint32_t(k.family)) << 40) +
         (uint64_t(uint32_t(k.style)) << 48);
    h ^= h >> 29;
    return size_t(h * 0xBF58476D1CE4E5B9ull);
}

void FontDescriptionFree::operator()(PangoFontDescription* d) const
{
    pango_font_description_free(d);
}

TextLayout empty_line_layout(uint64_t text_length, double size, Rgba32 colour)
{
    TextLayout layout;
    TextLine line;
    line.stops.push_back({0, 0.0});
    line.start = 0;
    line.end = text_length;
    line.top = 0.0;
    line.bottom = size * 1.2;
    line.width = 0.0;
    layout.lines.push_back(std::move(line));
    layout.colour = colour;
    layout.width = 0.0;
    layout.height = size * 1.2;
    layout.text_length = text_length;
    return layout;
}

Box<TextLayout> text_layout(TextFormatCache& cache, std::string_view text,
                            const TextStyleSpec& style, const TextLayoutOptions& options)
{
    if (const FakeShaper* fake = installed_fake_shaper())
        return Box<TextLayout>(fake_text_layout(*fake, cache, text, style, options));
    return Box<TextLayout>(pango_text_layout(cache, text, style, options));
}

void text_order_stops(const TextLayout& layout, std::vector<TextOrderStop>& out)
{
    if (pango_text(layout) != nullptr) {
        pango_text_order_stops(layout, out);
        return;
    }
    out.clear();
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const std::vector<CaretStop>& stops = layout.lines[l].stops;
        for (const CaretStop& stop : stops)
            out.push_back({stop.index, stop.x - stops.front().x, l});
    }
}

std::string_view layout_text(const TextLayout& layout)
{
    if (const PangoText* pango = pango_text(layout))
        return pango_layout_get_text(pango->layout);
    if (const FakeLayoutSource* fake = fake_layout_source(layout))
        return fake->text;
    return {};
}

}  // namespace quorin
