// app/doc/open_document.cpp
#include "app/doc/open_document.h"

#include "app/doc/document_file.h"
#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/stdlib/files.h"

namespace app {

using quorin::Str;

OpenedDocument open_document(const Str& path)
{
    const quorin::TextFile file = quorin::read_text_file(path, max_document_bytes);
    OpenedDocument out;
    const auto refuse = [&](const Str& rest) {
        out.problem = quorin::str_concat({path, rest});
        return out;
    };
    switch (file.failure) {
    case quorin::TextFileFailure::none:
        break;
    case quorin::TextFileFailure::missing:
        return refuse(" doesn't exist."_s);
    case quorin::TextFileFailure::not_a_file:
        return refuse(" isn't a file: open a .clivo document."_s);
    case quorin::TextFileFailure::too_large:
        return refuse(" is larger than 64 MB, too large for a document."_s);
    case quorin::TextFileFailure::unreadable:
        return refuse(" can't be read: check its access rights."_s);
    case quorin::TextFileFailure::not_text:
        return refuse(" isn't UTF-8 text."_s);
    }
    const quorin::JsonRoot tree = quorin::json_parse(*file.text);
    if (!tree)
        return refuse(" isn't JSON."_s);
    out.doc = read_document_json(tree.get());
    if (!out.doc)
        return refuse(
            quorin::str_concat({" is no document: "_s, document_json_fault(tree.get()), "."_s}));
    return out;
}

}  // namespace app
