// tests/app/report/figure_fixtures.h: what the tests of the report's figures and
// HTML page draw: a stored document and a small finished run of their own. The
// results view draws the run's mesh whatever the document holds, so the two need
// not match.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "app/doc/document_file.h"
#include "quorin-runtime/lib/json.h"

namespace app::testing_support {

// The document of the stored file `name` beside the tests.
inline Document stored_document(const std::string& name)
{
    std::ifstream in(std::string(CLIVO_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const quorin::JsonRoot tree = quorin::json_parse(quorin::Str(text.str()));
    EXPECT_TRUE(tree) << name;
    const std::optional<Document> doc = tree ? read_document_json(tree.get()) : std::nullopt;
    EXPECT_TRUE(doc) << name;
    return doc ? *doc : Document{};
}

// A finished run whose mesh is two 6-node triangles over a 10 × 5 rectangle.
inline Results rectangle_run()
{
    using quorin::Array;
    Results r;
    r.done = true;
    r.hasFem = true;
    r.mesh.x = Array<double>{0, 10, 10, 0, 5, 10, 5, 5, 0};
    r.mesh.y = Array<double>{0, 0, 5, 5, 0, 2.5, 2.5, 5, 2.5};
    r.mesh.tri = Array<int64_t>{0, 1, 2, 4, 5, 6, 0, 2, 3, 6, 7, 8};
    r.mesh.soil = Array<int64_t>{0, 1};
    r.mesh.edges = Array<int64_t>{0, 4, 1, 1, 5, 2, 2, 7, 3, 3, 8, 0};
    r.built.soils = Array<geo::ModelSoil>{geo::ModelSoil{}, geo::ModelSoil{}};
    r.built.regions =
        Array<geo::RegionPolygon>{geo::RegionPolygon{Array<double>{0, 0, 10, 0, 10, 5, 0, 5}}};
    return r;
}

}  // namespace app::testing_support
