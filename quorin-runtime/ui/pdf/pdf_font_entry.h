// quorin-runtime/ui/pdf/pdf_font_entry.h: a font of the document's text, as the
// writer's font registry keeps it from the font's first glyph until the font is
// embedded after the last page.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/glyph_run.h"

namespace quorin {

// A glyph drawn in the document: its width and the text it stands for, both
// set by its first drawing (the text by the first one that has any). Glyph 0,
// which stands for every character the font lacks, never takes a text: each of
// its drawings is marked with its own (/ActualText).
struct PdfGlyph {
    float width = 0.f;  // thousandths of an em
    std::string text;   // UTF-8; empty when no drawing gave one
};

// Glyphs keep their ids from the font file: the subset keeps every glyph at its
// own index, so the id written in the content is the font's id.
struct FontEntry {
    std::string name;  // the resource name: "F" and the number of fonts registered before
    Box<FontSource> font;
    std::map<uint16_t, PdfGlyph> glyphs;  // by id, increasing
};

}  // namespace quorin
