// tests/app/viewport/recording_lines.h: a recorded drawing read as text, one line
// per command, so that the tests of the picture and of the chart say what they
// expect drawn as plainly as it would be described:
//
//   stroke 42,120,214,255 w=2 dashes=[] join=round caps=round pts=(400,300 420,290)
//   fill 208,59,59,255 nonzero pts=(410,298 407.3,292 412.7,292 Z)
//   text "50 kN/m" 208,59,59,255 at=391,174 box=42x14 halo=4 halo_colour=255,255,255,255
//   clip opacity=1 pts=(0,0 800,0 800,600 0,600 Z)
//   pop
//
// Colours are the resolved Rgba32 channels (red, green, blue, alpha), so a test
// on the light theme reads the light theme's colours. Every number is rounded to
// 0.01 and written without trailing zeros ("2", "1.5", "-0.25"; never "-0").
// A path lists its subpaths in brackets, each point as x,y, a quadratic segment
// as "q" with its control point, a cubic one as "c" with both, and a closed
// subpath ends in "Z". A stroke's caps read "round" when both ends agree, else
// "start/end". Text stands at the top-left corner of its box (where its
// transform puts the box's origin); a rotated text adds angle=<degrees> after
// it. A command whose transform is not the identity ends with
// transform=(a,b,c,d,e,f) (text excepted). A nested list (DrawList) or picture
// prints its own line, then its commands' lines indented by two spaces.
//
// Text is read back with layout_text: tests lay it out with the fake shaper, so
// that positions and boxes follow its advances exactly.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/rgba32.h"

namespace app {

// The number rounded to 0.01, as the lines write it.
std::string recording_number(double v);
// "x,y" as the lines write a point.
std::string recording_point(double x, double y);
// "red,green,blue,alpha".
std::string recording_colour(quorin::Rgba32 colour);

// One line per command, in drawing order.
std::vector<std::string> recording_lines(const quorin::DisplayList& list);

// The lines that start with `prefix` ("stroke ", "fill ", "text "), in order.
std::vector<std::string> lines_starting(const std::vector<std::string>& lines,
                                        std::string_view prefix);

}  // namespace app
