// app/doc/document.cpp: the display names of the item choices.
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

}  // namespace app
