// quorin-runtime/ui/pdf/pdf_text.h: the text of a page and the fonts it uses.
// Text reaches the page as glyphs placed one by one, in fonts embedded after
// the last page.
//
// Text is not written yet: until it is, a text command writes nothing and no
// font is registered or embedded, so the resources' /Font stays empty.
#pragma once
#include <vector>

#include "quorin-runtime/ui/affine.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/pdf/pdf_content.h"
#include "quorin-runtime/ui/pdf/pdf_writer.h"

namespace quorin {

// Writes a text command under the transform t (finite and invertible) into the
// top layer: "q", t as "cm", the glyphs, "Q"; nothing at all when the layout
// draws no glyph.
void write_text(PdfWriter& writer, std::vector<ContentLayer>& layers, const DrawText& text,
                const Affine& t);

// Embeds the registered fonts in the order of first use and appends each one's
// resource to `font_resources`; a font that can't be embedded adds nothing.
void embed_fonts(PdfWriter& writer, std::vector<PdfResource>& font_resources);

}  // namespace quorin
