// app/doc/document.cpp: the words and display names of the choices and the texts
// of new items.
#include "app/doc/document.h"

#include <iterator>

#include "quorin-runtime/lib/fatal.h"

namespace app {
namespace {

quorin::Str label_from(const quorin::Str* table, int64_t n, int64_t v,
                       const std::source_location& where)
{
    if (v < 0 || v >= n)
        quorin::index_out_of_range(where, v, n);
    return table[v];
}

}  // namespace

std::span<const quorin::Str> water_mode_words()
{
    static const quorin::Str words[] = {"none"_s, "table"_s, "seepage"_s, "ru"_s};
    return words;
}

quorin::Str bar_kind_label(BarKind kind, std::source_location where)
{
    static const quorin::Str labels[] = {"Soil nail"_s, "Anchor"_s, "Geogrid"_s};
    return label_from(labels, int64_t(std::size(labels)), int64_t(kind), where);
}

quorin::Str bar_side_label(BarSide side, std::source_location where)
{
    static const quorin::Str labels[] = {"Into the ground"_s, "To the left"_s, "To the right"_s};
    return label_from(labels, int64_t(std::size(labels)), int64_t(side), where);
}

Soil default_soil()
{
    return Soil{
        .id = 0,
        .name = "Soil"_s,
        .gamma = "18"_s,
        .gammaSat = "20"_s,
        .c = "10"_s,
        .phi = "30"_s,
        .psi = "0"_s,
        .e = "100000"_s,
        .nu = "0.3"_s,
        .kx = "1e-6"_s,
        .ky = "1e-6"_s,
        .ru = "0"_s,
        .drains = false,
        .bbar = "1"_s,
    };
}

Bar default_bar()
{
    return Bar{
        .id = 0,
        .kind = BarKind::nail,
        .x = "0"_s,
        .y = "0"_s,
        .angle = "15"_s,
        .length = "8"_s,
        .side = BarSide::automatic,
        .capacity = "200"_s,
        .spacing = "1.5"_s,
        .bond = "40"_s,
        .ea = "100000"_s,
        .free = "4"_s,
        .plate = true,
    };
}

Wall default_wall()
{
    return Wall{
        .id = 0,
        .x = "0"_s,
        .top = "0"_s,
        .toeX = ""_s,
        .toe = "0"_s,
        .ea = "3150000"_s,
        .ei = "72000"_s,
        .moment = ""_s,
        .rough = "0.67"_s,
        .tight = true,
    };
}

}  // namespace app
