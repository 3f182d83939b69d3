// quorin-runtime/ui/pdf/pdf_font_entry.h: a font of the document's text, as the
// writer's font registry keeps it from the font's first glyph until the font is
// embedded after the last page.
#pragma once
#include <string>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/glyph_run.h"

namespace quorin {

struct FontEntry {
    std::string name;  // the resource name: "F" and the number of fonts registered before
    Box<FontSource> font;
};

}  // namespace quorin
