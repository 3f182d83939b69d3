// quorin-runtime/ui/pdf/pdf_writer.h: a drawing of one or more pages as a PDF
// file in memory. Each page is a display list in the drawing's own space
// (points from the top-left corner, y downwards); the content writer
// (pdf_content.h) turns its commands into operators, and every page shares one
// resources dictionary, so a graphics state, an image or a font used on many
// pages is written once.
//
// Object numbers: 1 the resources, 2 the catalogue, 3 the page tree, 4 the
// document information; from 5 on, each number is taken when the writer first
// needs it. The file holds, for each page, the objects its content needed,
// then its content stream, then the page; then 3, 2, 4, the fonts and, last,
// object 1.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/glyph_run.h"
#include "quorin-runtime/ui/image/image_decode.h"
#include "quorin-runtime/ui/image_record.h"
#include "quorin-runtime/ui/pdf/pdf_blend_mode.h"
#include "quorin-runtime/ui/pdf/pdf_font_entry.h"
#include "quorin-runtime/ui/pdf/pdf_objects.h"
#include "quorin-runtime/ui/stroke_outline.h"
#include "quorin-runtime/ui/text_layout.h"

namespace quorin {

// What the writer asks of the platform: the glyphs a text layout draws, with
// their font files gathered in `fonts`, and an image's straight pixels. An
// operation left empty counts as failing (no glyphs, no pixels).
struct PdfServices {
    std::vector<GlyphRun> (*record_glyphs)(FontSet& fonts, const TextLayout& layout) = nullptr;
    std::optional<ImagePixels> (*image_pixels)(const ImageRecord& image) = nullptr;
    FontSet fonts;  // one per document, so each font file is read once
};

// The toolkit's own operations (record_glyph_runs, image_pixels) with an empty
// font set.
PdfServices platform_pdf_services();

struct PdfDocument {
    std::string title;                                 // UTF-8; may be empty
    double page_width = 595.28, page_height = 841.89;  // points, every page alike
    std::vector<DisplayList> pages;
    PdfServices services;
};

// The shared resources dictionary, which every page and form refers to.
constexpr int64_t pdf_resources_number = 1;

// A named resource of the shared dictionary and the object it refers to.
struct PdfResource {
    std::string name;
    int64_t object = 0;
};

// A graphics state's registry key: the two opacities as their exact 32-bit
// patterns, so equal floats share a state and no NaN is lost, and the mode.
struct GraphicsStateKey {
    uint32_t fill = 0, stroke = 0;
    BlendMode blend = BlendMode::none;
    auto operator<=>(const GraphicsStateKey&) const = default;
};

struct RegisteredImage {
    Box<ImageRecord> image;  // held, so that no other image takes its identity
    PdfResource resource;
};

// The state of one write_pdf call. Resource names are a letter and a count
// from 0: F fonts, G graphics states, I images, S shadings, and X the length
// of the XObject list, which counts images as well as forms.
struct PdfWriter {
    PdfFile file;
    int64_t next_number = 5;
    std::map<std::string, FontEntry, std::less<>> fonts;
    std::vector<std::string> font_order;  // keys in the order of first use
    std::map<GraphicsStateKey, PdfResource> graphics_states;
    std::vector<PdfResource> graphics_state_order;  // as created
    std::unordered_map<const BoxObject*, RegisteredImage> images;
    std::vector<PdfResource> xobjects;  // forms and images, as created
    std::vector<PdfResource> shadings;
    PdfServices* services = nullptr;
    // Points that gradient strokes' outlines may still add to the document.
    int64_t outline_points_left = max_stroke_points;
};

// The next free object number; numbers are never reused.
int64_t take_number(PdfWriter& writer);

// The whole file. Never fails: an image whose pixels can't be had is left out
// of its page, a stream that can't be compressed is written empty. The font
// set of the document's services may grow while text is written; nothing else
// of the document changes.
std::string write_pdf(PdfDocument& document);

struct ContentLayer;  // pdf_content.h
using PdfPageContent = std::function<void(PdfWriter&, std::vector<ContentLayer>& layers)>;

// For tests of what no display list can hold yet: write_pdf with each page's
// content written by `content` (after the flip, into the page's layer stack)
// in place of its display list.
std::string write_pdf_with_content(PdfDocument& document, const PdfPageContent& content);

}  // namespace quorin
