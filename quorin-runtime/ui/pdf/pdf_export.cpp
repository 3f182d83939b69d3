// quorin-runtime/ui/pdf/pdf_export.cpp: recording the pages and writing the
// file.
#include "quorin-runtime/ui/pdf/pdf_export.h"

#include <string>
#include <utility>
#include <vector>

#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/ui/pdf/pdf_writer.h"
#include "quorin-runtime/ui/theme.h"

namespace quorin {

namespace {

// Written so that a NaN side fails.
bool is_page_side(double side)
{
    return side >= 1.0 && side <= max_pdf_page_side;
}

}  // namespace

DisplayList picture_page(const Box<DisplayList>& recording)
{
    DisplayList page;
    push(page, DrawList{recording, Affine{}});
    return page;
}

WriteFailure export_pdf_file(const Str& path, const Str& title, double page_width,
                             double page_height, CanvasDraw draw)
{
    // Copies first: the closure may change the variables the caller passed.
    const Str target = path;
    std::string title_text = title.std_string();
    if (!is_page_side(page_width) || !is_page_side(page_height))
        return WriteFailure::failed;

    // The report looks the same whatever the system's theme: the light one is
    // in force for the recording and for nothing else.
    const bool was_dark = is_dark();
    set_dark(false);
    RecordedCanvas recorded = record_canvas(draw, page_width, page_height, true);
    set_dark(was_dark);

    PdfDocument document;
    document.title = std::move(title_text);
    document.page_width = page_width;
    document.page_height = page_height;
    document.pages = std::move(recorded.pages);
    // What was drawn after the last canvas_end_page is the last page, also when
    // it is empty. Its commands move over when nobody else holds the recording.
    if (recorded.list.raw()->h.count == 1)
        document.pages.push_back(std::move(*recorded.list));
    else
        document.pages.push_back(picture_page(recorded.list));
    document.services = platform_pdf_services();

    const std::string bytes = write_pdf(document);
    return replace_file(target, bytes);
}

bool export_pdf(const Str& path, const Str& title, double page_width, double page_height,
                CanvasDraw draw)
{
    return export_pdf_file(path, title, page_width, page_height, std::move(draw)) ==
           WriteFailure::none;
}

}  // namespace quorin
