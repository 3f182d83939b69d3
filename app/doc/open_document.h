// app/doc/open_document.h: a .clivo file that a user names, opened as a
// document: the file's kind and size are checked before it is read, then its
// text is read as JSON and the JSON as a document. Each refusal says which
// failure it was, in two forms of the same words: a sentence that names the
// file by its path (clivo-tool's), and the reason alone, for the program's
// "Couldn't open NAME: it …". A UTF-8 byte-order mark at the start of the file
// is passed over.
#pragma once
#include <cstdint>
#include <optional>

#include "app/doc/document.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// The largest file opened as a document. The largest example is a few kB and
// a surveyed outline of 100 000 corners about 6 MB, so no real document comes
// near it; it bounds what a wrongly chosen file (a film, a disk image) costs in
// memory and time before it is refused.
constexpr int64_t max_document_bytes = int64_t(64) << 20;

struct OpenedDocument {
    std::optional<Document> doc;  // the document when problem is empty
    quorin::Str problem;          // a sentence that names the file by its path
    quorin::Str reason;           // the same failure, to follow "it "
};

// The document in the file at `path`, or its problem and reason:
//   "<path> doesn't exist."                                 "doesn't exist"
//   "<path> isn't a file: open a .clivo document."          "isn't a file"
//     (a folder, a device, a pipe)
//   "<path> is larger than 64 MiB, too large for a document." "is larger than 64 MiB, too
//                                                             large for a document"
//   "<path> can't be read: check its access rights."        "can't be read; check its
//                                                            access rights"
//   "<path> isn't UTF-8 text."                              "isn't UTF-8 text"
//   "<path> isn't JSON at line L column C."                 "isn't JSON at line L column C"
//     (where the text stops being JSON: json_error_place; lines end at CR, LF or CRLF)
//   "<path> is JSON nested too deeply at line L column C (over 127 levels)."
//                "is JSON nested too deeply at line L column C (over 127 levels)"
//     (the array or object past the reader's depth, which may open valid JSON)
//   "<path> is no document: <fault>."                       "isn't a Clivo document (<fault>)"
//     (<fault> as document_json_fault words it)
OpenedDocument open_document(const quorin::Str& path);

}  // namespace app
