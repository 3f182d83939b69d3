// Fuzz target of the JSON reader and writer. Any bytes either give the null
// handle or a tree; a parsed tree can be read through every getter; and writing
// reaches a fixed point: when t1 = write(parse(x)), parse(t1) succeeds and
// write(parse(t1)) is t1 byte for byte, in either layout. (The first round trip
// may differ from x: repeated keys are written merged.) The compact and pretty
// texts of one tree must also describe the same tree.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "quorin-runtime/lib/json.h"

namespace {

using namespace quorin;

[[noreturn]] void fail(const char* what, const Str& text)
{
    std::fprintf(stderr, "%s\n--- text (%lld bytes) ---\n%.*s\n---\n", what,
                 static_cast<long long>(text.size()), static_cast<int>(text.size()), text.data());
    std::abort();
}

// Reads every node through the getters; a parsed tree is at most 127 deep.
void walk(const JsonValue* node)
{
    const int64_t n = json_len(node);
    const bool is_object = json_type(node) == json_type_object;
    for (int64_t i = 0; i < n; ++i) {
        const JsonValue* child = json_at(node, i);
        if (child == nullptr)
            std::abort();
        if (is_object) {
            const std::optional<Str> key = json_key_at(node, i);
            if (!key || json_get(node, *key) == nullptr)
                std::abort();
        }
        walk(child);
    }
    if (json_at(node, n) != nullptr || json_at(node, -1) != nullptr)
        std::abort();
    json_as_bool(node);
    json_as_int(node);
    json_as_float(node);
    json_as_string(node);
}

// The text of the tree of `input` in one layout, checked to be a fixed point.
std::optional<Str> fixed_point(const Str& input, bool pretty)
{
    JsonRoot first = json_parse(input);
    if (!first)
        return std::nullopt;
    walk(first.get());
    const Str t1 = json_stringify(std::move(first), pretty);
    JsonRoot again = json_parse(t1);
    if (!again)
        fail("the written text does not parse", t1);
    const Str t2 = json_stringify(std::move(again), pretty);
    if (!(t2 == t1))
        fail("writing the text read back changes it", t1);
    return t1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Str input(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::optional<Str> compact = fixed_point(input, false);
    const std::optional<Str> pretty = fixed_point(input, true);
    if (compact.has_value() != pretty.has_value())
        std::abort();  // parsing the same bytes twice must agree
    if (pretty) {
        JsonRoot from_pretty = json_parse(*pretty);
        if (!(json_stringify(std::move(from_pretty), false) == *compact))
            fail("the pretty text holds another tree than the compact one", *pretty);
    }
    return 0;
}
