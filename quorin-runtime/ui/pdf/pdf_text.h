// quorin-runtime/ui/pdf/pdf_text.h: the text of a page and the fonts it uses.
// Text reaches the page as glyphs, each placed by a matrix of its own, so
// kerning and spacing come from the layout alone; their fonts are embedded
// after the last page as subsets of composite fonts (Identity-H), with widths
// and a map back to Unicode so the text can be searched and copied.
//
// Glyph ids: the id written in the content is the glyph's own index in its
// font file, and the subset keeps every glyph at its index. A reader takes the
// id of a CFF font's text as the index in the subset, with no map to translate
// it, and the subsetter can't renumber glyphs to a caller's order, so the ids
// are never renumbered; TrueType fonts say so with /CIDToGIDMap /Identity.
#pragma once
#include <vector>

#include "quorin-runtime/ui/affine.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/pdf/pdf_content.h"
#include "quorin-runtime/ui/pdf/pdf_writer.h"

namespace quorin {

// Writes a text command under the transform t (finite and invertible) into the
// top layer: "q", t as "cm", the halo's stroked glyphs when it has a halo of
// width above 0, the filled glyphs, "Q"; nothing at all when the layout draws
// no glyph. Each glyph's font joins the writer's registry on first use. A pass
// drawn in a fully transparent colour writes no glyph; text of any other alpha
// is opaque.
void write_text(PdfWriter& writer, std::vector<ContentLayer>& layers, const DrawText& text,
                const Affine& t);

// Embeds the registered fonts in the order of first use and appends each one's
// resource to `font_resources`; a font that can't be subset adds nothing.
void embed_fonts(PdfWriter& writer, std::vector<PdfResource>& font_resources);

}  // namespace quorin
