// quorin-runtime/ui/pdf/pdf_writer.cpp: pages, the page tree, the catalogue,
// the document information and the shared resources.
#include "quorin-runtime/ui/pdf/pdf_writer.h"

#include "quorin-runtime/ui/pdf/pdf_content.h"
#include "quorin-runtime/ui/pdf/pdf_text.h"
#include "quorin-runtime/ui/render/glyph_recorder.h"

namespace quorin {

namespace {

constexpr int64_t catalogue_number = 2;
constexpr int64_t page_tree_number = 3;
constexpr int64_t information_number = 4;

using PageWriter =
    std::function<void(PdfWriter&, std::vector<ContentLayer>&, const DisplayList& page)>;

// Writes one page's content and then the page; gives the page's number.
int64_t write_page(PdfWriter& writer, const PageWriter& page_writer, const DisplayList& page,
                   double width, double height)
{
    const int64_t number = take_number(writer);
    const int64_t content = take_number(writer);
    // The flip makes the page's user space the drawing's: origin at the
    // top-left corner, y downwards, units of points.
    std::vector<ContentLayer> layers(1);
    write_operator(layers[0].buffer, {"1", "0", "0", "-1", "0", pdf_real(height)}, "cm");
    page_writer(writer, layers, page);
    // Groups left open are finished and painted before the page closes; clip
    // levels left open in the page's own layer stay as the list left them.
    while (layers.size() > 1)
        pop_layer(writer, layers);
    write_stream(writer.file, content, "/Filter /FlateDecode",
                 compressed_content(layers[0].buffer));
    write_object(writer.file, number,
                 "<< /Type /Page /MediaBox [0 0 " + pdf_real(width) + " " + pdf_real(height) +
                     "] /Parent " + pdf_ref(page_tree_number) + " /Contents " + pdf_ref(content) +
                     " /Resources " + pdf_ref(pdf_resources_number) + " >>");
    return number;
}

// "<< /N1 n 0 R /N2 m 0 R >>", or "<< >>" for none.
std::string resource_dictionary(const std::vector<PdfResource>& resources)
{
    std::string out = "<<";
    for (const PdfResource& r : resources)
        out += " " + pdf_name(r.name) + " " + pdf_ref(r.object);
    out += " >>";
    return out;
}

std::string write_document(PdfDocument& document, const PageWriter& page_writer);

}  // namespace

PdfServices platform_pdf_services()
{
    return PdfServices{record_glyph_runs, image_pixels, {}};
}

int64_t take_number(PdfWriter& writer)
{
    return writer.next_number++;
}

std::string write_pdf(PdfDocument& document)
{
    return write_document(
        document, [](PdfWriter& writer, std::vector<ContentLayer>& layers,
                     const DisplayList& page) { write_content(writer, layers, page, Affine{}); });
}

std::string write_pdf_with_content(PdfDocument& document, const PdfPageContent& content)
{
    return write_document(document, [&content](PdfWriter& writer, std::vector<ContentLayer>& layers,
                                               const DisplayList&) { content(writer, layers); });
}

namespace {

std::string write_document(PdfDocument& document, const PageWriter& page_writer)
{
    PdfWriter writer;
    writer.file = start_pdf_file();
    writer.services = &document.services;

    std::string kids;
    for (const DisplayList& page : document.pages) {
        const int64_t number =
            write_page(writer, page_writer, page, document.page_width, document.page_height);
        if (!kids.empty())
            kids += ' ';
        kids += pdf_ref(number);
    }
    write_object(writer.file, page_tree_number,
                 "<< /Type /Pages /Kids [" + kids + "] /Count " +
                     pdf_int(int64_t(document.pages.size())) + " >>");
    write_object(writer.file, catalogue_number,
                 "<< /Type /Catalog /Pages " + pdf_ref(page_tree_number) + " >>");
    std::string information = "<<";
    if (!document.title.empty())
        information += " /Title " + pdf_text_string(document.title);
    information += " /Creator " + pdf_text_string("Quorin") + " >>";
    write_object(writer.file, information_number, information);

    std::vector<PdfResource> fonts;
    embed_fonts(writer, fonts);

    write_object(writer.file, pdf_resources_number,
                 "<< /Font " + resource_dictionary(fonts) + " /XObject " +
                     resource_dictionary(writer.xobjects) + " /ExtGState " +
                     resource_dictionary(writer.graphics_state_order) + " /Shading " +
                     resource_dictionary(writer.shadings) + " >>");
    return finish_pdf_file(std::move(writer.file), catalogue_number, information_number);
}

}  // namespace

}  // namespace quorin
