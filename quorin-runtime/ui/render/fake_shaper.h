// quorin-runtime/ui/render/fake_shaper.h: a shaper for tests, so that measures,
// paints and caret positions come out as exact numbers. Installed on a thread,
// it takes the place of Pango in every text_layout on that thread:
//
//   FakeShaperScope fake{{.advance = 8.0, .line_height = 20.0}};
//   ... lay out, paint, query: "ab" is 16 wide and 20 high ...
//
// It gives every character (a UTF-8 scalar; a byte of an ill-formed sequence
// counts as one) the same advance and a stop at its left edge, and ends lines at
// every line feed and, when wrapping, at spaces only: a line ends after a space
// when the next word would reach past max_width + 0.5; a word that fits no line
// stays whole. A line feed's stop is at the x where its line's text ends, and it
// counts in no width. Line spacing modes 1 and 2, runs, colour ranges, the empty
// and bad-size cases and alignment follow the same rules as with Pango
// (text.h). Its layouts carry no Pango layout, so nothing draws them; their
// back-end object is a copy of what they were made from (FakeLayoutSource), so
// that a test can see the style and ranges that reached the text back end;
// layout_text gives its text back.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/text_layout.h"

namespace quorin {

struct FakeShaper {
    // Every character's advance in pixels; 0 gives 0.5 x the character's size
    // (the text's size, or its run's).
    double advance = 0.0;
    // A line's height with the default spacing; 0 gives 1.2 x the text's size.
    double line_height = 0.0;
};

// From now on text_layout on the calling thread uses `shaper`, until removed.
void install_fake_shaper(const FakeShaper& shaper);
void remove_fake_shaper();

// The calling thread's fake shaper; null when Pango lays text out.
const FakeShaper* installed_fake_shaper();

// Installs a fake shaper for one scope and puts back what was there before.
class FakeShaperScope {
  public:
    explicit FakeShaperScope(const FakeShaper& shaper = {});
    FakeShaperScope(const FakeShaperScope&) = delete;
    FakeShaperScope& operator=(const FakeShaperScope&) = delete;
    ~FakeShaperScope();

  private:
    bool had_previous_;
    FakeShaper previous_;
};

// text_layout with the given fake shaper. The cache only records the keys asked
// for (with no Pango format behind them), so that its use can be seen.
TextLayout fake_text_layout(const FakeShaper& shaper, TextFormatCache& cache, std::string_view text,
                            const TextStyleSpec& style, const TextLayoutOptions& options);

// What a layout of the fake shaper was made from.
struct FakeLayoutSource {
    std::string text;
    TextStyleSpec style;
    std::vector<TextRun> runs;  // as given, before any rounding or clipping
    bool wrap = false;
    double max_width = 0.0;
};

// The source that a layout of the fake shaper keeps; null for any other layout.
const FakeLayoutSource* fake_layout_source(const TextLayout& layout);

}  // namespace quorin
