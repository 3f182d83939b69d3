// A column of ground 10 m wide and 60 m tall, the water 57 m high against its
// left side and 6 m against its right, in elements of 1 m: its seepage takes
// all of its 120 rounds, a few seconds unstopped, so a stop can be asked while
// it goes. tests/tools/clivo_tool/tall_seepage.clivo holds the same column.
#pragma once
#include "app/doc/document.h"
#include "app/examples/example_documents.h"
#include "quorin-runtime/lib/str.h"

namespace app::testing_support {

inline Document tall_seepage()
{
    Document doc = build_example("homogeneous"_s);  // its one soil, kx = ky = 1e-6 m/s
    doc.title = "Tall seepage"_s;
    Region column = doc.regions.at(0);
    column.name = "Column"_s;
    column.points = {Point{"0"_s, "0"_s}, Point{"10"_s, "0"_s}, Point{"10"_s, "60"_s},
                     Point{"0"_s, "60"_s}};
    column.size = quorin::Str();
    doc.regions = {column};
    doc.water = WaterMode::seepage;
    doc.heads = {WaterLevel{1, "57"_s, "-5"_s, "0"_s, quorin::Str()},
                 WaterLevel{2, "6"_s, "10"_s, "15"_s, quorin::Str()}};
    doc.size = "1"_s;
    return doc;
}

}  // namespace app::testing_support
