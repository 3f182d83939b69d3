// Fuzz target of the document file and the validation, the road every opened
// .clivo file takes. Any bytes either fail to parse, are refused by the reader,
// or give a document; a document read this way is written and read back equal,
// through the tree and through the indented text; and its validation ends with
// a model whose lists keep the promises the analyses rely on (every soil taken
// over, every region's soil an index into the soils).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "app/doc/check_document.h"
#include "app/doc/document_file.h"
#include "quorin-runtime/lib/json.h"

namespace {

using namespace quorin;

[[noreturn]] void fail(const char* what, const Str& text)
{
    std::fprintf(stderr, "%s\n--- text (%lld bytes) ---\n%.*s\n---\n", what,
                 static_cast<long long>(text.size()), static_cast<int>(text.size()), text.data());
    std::abort();
}

void check_model(const app::Document& doc, const geo::AnalysisModel& m, const Str& input)
{
    if (m.built.soils.size() != doc.soils.size())
        fail("a soil is missing from the model", input);
    if (m.built.lineLoads.size() != doc.lineLoads.size())
        fail("a line load is missing from the model", input);
    if (m.built.regions.size() > doc.regions.size() ||
        m.built.surcharges.size() > doc.surcharges.size() ||
        m.built.bars.size() > doc.bars.size() || m.built.walls.size() > doc.walls.size())
        fail("the model has more items than the document", input);
    for (const geo::RegionPolygon& r : m.built.regions) {
        if (r.soil < 0 || r.soil >= m.built.soils.size())
            fail("a region's soil is no index into the soils", input);
        if (r.pts.size() < 6 || r.pts.size() % 2 != 0)
            fail("a region in the model has fewer than three corners", input);
    }
    if (doc.soils.empty() && m.errors.empty())
        fail("a document without soils validates", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Str input(std::string_view(reinterpret_cast<const char*>(data), size));
    const JsonRoot tree = json_parse(input);
    if (!tree)
        return 0;
    const std::optional<app::Document> doc = app::read_document_json(tree.get());
    // The refusal always names what is wrong, and a document has nothing wrong.
    if (app::document_json_fault(tree.get()).empty() != doc.has_value())
        fail("the reader and its refusal's text disagree", input);
    if (!doc)
        return 0;

    JsonRoot written = app::write_document_json(*doc);
    const std::optional<app::Document> back = app::read_document_json(written.get());
    if (!back || !(*back == *doc))
        fail("the written tree does not read back equal", input);
    const Str text = json_stringify(std::move(written), true);
    const JsonRoot reparsed = json_parse(text);
    const std::optional<app::Document> opened = app::read_document_json(reparsed.get());
    if (!opened || !(*opened == *doc))
        fail("the saved text does not open equal", text);

    check_model(*doc, app::check_document(*doc), input);
    return 0;
}
