// app/doc/document_file.h: the document as a JSON tree, the form in which it is
// saved as a .clivo file and handed to the analysis worker. Turning the tree into
// text and back is the JSON module's business; this one only maps fields to
// members.
//
// The file holds one object whose members are the document's fields in order.
// Every text is a JSON string holding exactly the text typed (a soil's gamma is
// "18", never 18), ids and a region's soil are integers, switches booleans,
// choices their words ("seepage", "anchor", "auto"), lists arrays of objects.
// The reader is lenient about what is missing and strict about what is there:
// an absent member takes its default, a present one of the wrong JSON type (null
// included) refuses the whole file, and members it does not know are ignored.
#pragma once
#include <optional>

#include "app/doc/document.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/json.h"

namespace app {

// A new object with all the document's members and every item with all of its
// own, in the file's order. Reading it back gives an equal document.
quorin::JsonRoot write_document_json(const Document& doc);

// Why read_document_json refuses the tree, in the program's words, naming the
// member by its path from the top: "its member soils[1].gamma has the wrong
// type", "its member regions[0].id is missing", "its member water isn't one of
// its words" (list places counted from 0), or "it holds no JSON object". Empty when the tree reads
// as a document.
quorin::Str document_json_fault(const quorin::JsonValue* value);

// A new array with one object {x, y} of strings per point, in order.
quorin::JsonRoot write_points_json(const quorin::Array<Point>& points);

// The document the tree describes, or nothing when the file is refused: the value
// is not an object, or some member present has the wrong type, or an item lacks
// its integer `id`. Nothing is told about which member failed. When a key occurs
// twice its first value counts. The tree is only read.
std::optional<Document> read_document_json(const quorin::JsonValue* value);

// The points of an array of objects whose `x` and `y` are strings ("0" when
// absent); nothing when the value is no array or an element is no object.
std::optional<quorin::Array<Point>> read_points_json(const quorin::JsonValue* value);

}  // namespace app
