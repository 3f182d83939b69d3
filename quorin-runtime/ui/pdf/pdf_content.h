// quorin-runtime/ui/pdf/pdf_content.h: a page's display list as PDF content
// operators, one operator a line with its operands before it.
//
// Layers: the page's own layer is the bottom of the stack. A layer of full
// opacity and no blend mode (or Normal) is only a clip, "q", the clip path,
// "W n" (or "W* n" by the even-odd rule), closed by "Q" in the same buffer. A
// layer of lower opacity or another blend mode is a group: its commands go to
// a buffer of their own, which becomes a form XObject when the layer is popped
// and is then painted, clipped, with the opacity and the mode's /BM, in the
// layer below. One stack serves the page and every list nested in it.
//
// Gradients are painted by paint_gradient (pdf_gradient.h) inside the fill's
// path, or inside a gradient stroke's outline (ui/stroke_outline.h).
//
// Numbers: every command works with T = enclosing ∘ its own transform. Fills
// and clips are written in page space (their points mapped by T); strokes,
// texts and images are written under T as "cm", so widths, dashes and glyphs
// scale with it. PDF has no NaN or infinity, so a command whose T is not finite
// is skipped, and so is a stroke, text or image whose T can't be inverted, as
// the screen's player skips them. Alpha never goes into a colour operator:
// every fill, stroke, image and painted group sets a graphics state, also at
// opacity 1.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "quorin-runtime/ui/affine.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/path.h"
#include "quorin-runtime/ui/pdf/pdf_blend_mode.h"
#include "quorin-runtime/ui/pdf/pdf_writer.h"

namespace quorin {

// How closely a gradient stroke's outline follows its curves, round joins and
// caps, in page units (points): taken into the stroke's own units through its
// transform, so that a stroke drawn small gets no more corners than its size
// on the page needs, and one drawn large no fewer.
constexpr double gradient_stroke_tolerance = 0.05;

struct ContentLayer {
    std::string buffer;
    Path clip;  // in page space; empty clips everything away
    // False for a layer whose clip's transform is not finite: as on screen, the
    // layer opens without a clip rather than being dropped, so that its
    // PopLayer still closes it.
    bool has_clip = true;
    float opacity = 1.0f;
    bool even_odd = false;
    BlendMode blend = BlendMode::none;
    int64_t clip_levels = 0;  // "q … W n" opened in this buffer and not yet closed
};

// Writes the list's commands in order into the top layer, under `transform`.
void write_content(PdfWriter& writer, std::vector<ContentLayer>& layers, const DisplayList& list,
                   const Affine& transform);

// Closes the innermost open layer: a clip level of the top layer with "Q", or
// the top group, which is written as a form XObject and painted in the layer
// below. Nothing when only the page's own layer is open.
void pop_layer(PdfWriter& writer, std::vector<ContentLayer>& layers);

// Writes "/Gn gs" into the top layer, the graphics state of the two
// opacities and the mode, made and written on its first use.
void set_opacity(PdfWriter& writer, std::vector<ContentLayer>& layers, float fill, float stroke,
                 BlendMode blend);

// The path as m, l, c and h, points as 32-bit floats; a quadratic segment
// becomes the cubic that traces it. After a close the current point is the
// start of the closed subpath.
void write_path(std::string& buffer, const Path& path);

// The path, "W" or "W*" and "n". An empty path is written as the rectangle
// "0 0 0 0 re": "W n" with no path at all would clip nothing in a reader,
// while it must clip everything away.
void clip_path(std::string& buffer, const Path& path, bool even_odd);

// A finished buffer as stream data: one final line feed dropped (the last
// operator needs none), then compressed.
std::string compressed_content(std::string_view buffer);

// The colour's red, green and blue over 255 with `op` ("rg" or "RG"); its alpha
// is the graphics state's business.
void write_colour(std::string& buffer, Rgba32 colour, std::string_view op);

// The matrix with "cm", its entries as 32-bit floats.
void write_matrix(std::string& buffer, const Affine& t);

// Whether a stroke, text, image or shading can be written under the transform:
// finite, with a finite inverse, as the screen's player requires.
bool is_invertible_transform(const Affine& t);

// Appends one operator line: the operands separated by blanks, the operator,
// and a line feed.
void write_operator(std::string& buffer, std::initializer_list<std::string_view> operands,
                    std::string_view op);

}  // namespace quorin
