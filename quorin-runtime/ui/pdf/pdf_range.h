// quorin-runtime/ui/pdf/pdf_range.h: keeping the numbers of a content stream
// within what PDF readers take. Readers are only required to take coordinates
// up to ±32767 (and a number past 64-bit integers, which a float far from the
// origin writes as, makes a file that checkers reject), while a drawing may
// hold geometry far outside its page: a figure of a model at x = 1e9, a clip
// that reaches far beyond the drawing.
//
// So paths in page space are first cut to the box of the numbers a content
// stream can hold, where it changes nothing that can be seen: for a fill or a
// clip, the part of the area inside the box; for a stroke, the parts of the
// line inside it. Curves that lie wholly inside the box stay curves; the rest
// are cut where they cross it. Then every real written into a content stream
// is clamped into ±32767 as the last guard, so that no file is ever out of
// range, even where the clamping would change what is drawn (a matrix that
// scales by more than the range).
#pragma once
#include <string>

#include "quorin-runtime/ui/path.h"

namespace quorin {

// The largest magnitude of a real in a content stream.
constexpr double max_content_real = 32767.0;

// The real clamped into ±max_content_real, spelled by pdf_real (NaN gives 0).
std::string content_real(double value);

// Whether every point of the path lies within ±max_content_real.
bool is_in_content_range(const Path& path);

// The path's area within the box |x|, |y| ≤ max_content_real, every subpath
// taken as closed (as a fill or a clip takes it), for the non-zero and the
// even-odd rule alike. The path itself when it lies in the box already.
Path cut_area_to_content_range(const Path& path);

// The path's lines within the same box, for a stroke: the parts outside are
// left out, and a subpath that leaves the box and comes back goes on as a new
// subpath. The path itself when it lies in the box already.
Path cut_lines_to_content_range(const Path& path);

}  // namespace quorin
