// app/doc/open_document.cpp
#include "app/doc/open_document.h"

#include <string_view>

#include "app/doc/document_file.h"
#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/stdlib/files.h"

namespace app {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

}  // namespace

using quorin::Str;

OpenedDocument open_document(const Str& path)
{
    const quorin::TextFile file = quorin::read_text_file(path, max_document_bytes);
    OpenedDocument out;
    // The tool's sentence and the program's reason share their words; the
    // sentence may add, after a colon, what to check.
    const auto refuse = [&](const Str& sentence, const Str& reason) {
        out.problem = quorin::str_concat({path, " "_s, sentence, "."_s});
        out.reason = reason;
        return out;
    };
    const auto refuse_as = [&](const Str& words) { return refuse(words, words); };
    switch (file.failure) {
    case quorin::TextFileFailure::none:
        break;
    case quorin::TextFileFailure::missing:
        return refuse_as("doesn't exist"_s);
    case quorin::TextFileFailure::not_a_file:
        return refuse("isn't a file: open a .clivo document"_s, "isn't a file"_s);
    case quorin::TextFileFailure::too_large:
        return refuse_as("is larger than 64 MiB, too large for a document"_s);
    case quorin::TextFileFailure::unreadable:
        return refuse("can't be read: check its access rights"_s,
                      "can't be read; check its access rights"_s);
    case quorin::TextFileFailure::not_text:
        return refuse_as("isn't UTF-8 text"_s);
    }
    // Editors on some systems begin a UTF-8 file with a byte-order mark, which is
    // no JSON: the text is read from after it, and places count from there.
    const Str text = file.text->view().starts_with(byte_order_mark)
                         ? Str(file.text->view().substr(byte_order_mark.size()))
                         : *file.text;
    const quorin::JsonRoot tree = quorin::json_parse(text);
    if (!tree) {
        const quorin::JsonTextPlace at =
            quorin::json_error_place(text).value_or(quorin::JsonTextPlace{1, 1});
        const Str what =
            at.too_deep ? "is JSON nested too deeply at line "_s : "isn't JSON at line "_s;
        const Str column = " column "_s;
        const Str why = at.too_deep ? " (over 127 levels)"_s : Str();
        return refuse_as(quorin::str_interpolate(
            {quorin::interp_str(what), quorin::interp_int(at.line), quorin::interp_str(column),
             quorin::interp_int(at.column), quorin::interp_str(why)}));
    }
    out.doc = read_document_json(tree.get());
    if (!out.doc) {
        const Str fault = document_json_fault(tree.get());
        return refuse(quorin::str_concat({"is no document: "_s, fault}),
                      quorin::str_concat({"isn't a Clivo document ("_s, fault, ")"_s}));
    }
    return out;
}

}  // namespace app
