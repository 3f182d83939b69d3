// quorin-runtime/ui/pdf/pdf_export.h: export_pdf, the builtin through which
// the application writes a drawing as a PDF file of pages of one size (the
// report's A4 pages). The drawing is recorded with the canvas builtins, always
// in the light theme, page by page; the file is written whole or not at all.
#pragma once
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/display_list.h"

namespace quorin {

// The largest page side, in points, that export_pdf takes.
constexpr double max_pdf_page_side = 14400.0;

// Records `draw` on a paged canvas of page_width × page_height points and
// writes it to `path` as a PDF document titled `title`. True when the whole
// file was written.
//
// The closure is called once, as draw(page_width, page_height), with the
// calling thread's theme set to light (the previous theme is back before the
// file is written); each canvas_end_page it calls closes a page, and what it
// draws after the last one is always one more page, empty or not. A side
// outside 1..max_pdf_page_side (NaN included) gives false without calling the
// closure or touching a file. The file is replaced as write_bytes replaces it,
// so a failed write leaves an earlier file at the path as it was. The closure
// is released before this returns, on every path.
bool export_pdf(const Str& path, const Str& title, double page_width, double page_height,
                CanvasDraw draw);
// The same, saying why the file was not written: the write's own reason
// (replace_file), or WriteFailure::failed for a page side out of range.
WriteFailure export_pdf_file(const Str& path, const Str& title, double page_width,
                             double page_height, CanvasDraw draw);

// A page that draws the shared recording: one DrawList of it under the
// identity transform.
DisplayList picture_page(const Box<DisplayList>& recording);

}  // namespace quorin
