// quorin-runtime/ui/pdf/pdf_text.cpp: text and fonts, not written yet.
#include "quorin-runtime/ui/pdf/pdf_text.h"

namespace quorin {

// TODO: write the glyphs and embed their fonts as subsets. Until then a page's
// text is missing, but the rest of the page is whole and the file valid.
void write_text(PdfWriter&, std::vector<ContentLayer>&, const DrawText&, const Affine&) {}

void embed_fonts(PdfWriter&, std::vector<PdfResource>&) {}

}  // namespace quorin
