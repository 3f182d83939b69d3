// app/examples/template_document.h: whole documents from the few dimensions of a
// simple slope, and the blank document whose settings every new document starts
// from. The shell makes its start-up and new documents here; the example library
// starts from both.
#pragma once
#include <cstdint>

#include "app/doc/document.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// The document every new one starts from: no title, no soils, no regions, dry
// ground, no loads or reinforcement, both analyses on and their default settings
// ("9.81" for water, "0.0001", "1000", "0.01", "40" slices).
Document blank_document();

// A soil with the template's texts, a new soil's (default_soil) but "20" for the
// unit weight as for the saturated one, and the given id, name, cohesion and
// friction angle. The examples start their soils from it too.
Soil template_soil(int64_t id, const quorin::Str& name, const quorin::Str& c,
                   const quorin::Str& phi);

// A slope H high whose face runs n metres across per metre down, with a level
// crest C wide behind its top, level ground T wide beyond its toe and D of ground
// below the toe, in one soil "Fill" or, with `foundationSoil`, with a second soil
// "Foundation" below the toe level. With `facesLeft` every x becomes W − x (W the
// width of the section) so the face looks left; the corners keep their order.
//
// The texts are read with parse_number. One that is no number takes the value a
// fresh New Slope window shows (10, 2, 15, 15, 5); one below its bound takes the
// bound (0.1 for height and crest, 0 for the others). A depth that the corners
// write as 0 (below 0.00005, since they carry 4 decimals) means no ground below
// the toe and then no ground beyond it either, whatever `beyondToe` says.
//
// Region 1, "Slope", always ends with the toe, the top of the face and the back of
// the crest: (n·H + C, D), (C, H + D), (0, H + D). The corners are written to 4
// decimals, so a face whose run rounds away is vertical, and a width beyond the
// toe that rounds away puts the toe at the section's side. A corner that, as
// written, repeats the one before it is left out: with no width beyond the toe
// under a depth, the side (W, D) is the toe's corner, listed once. Every
// combination gives a document; nothing is shared with the inputs.
Document template_document(const quorin::Str& height, const quorin::Str& slope,
                           const quorin::Str& crest, const quorin::Str& beyondToe,
                           const quorin::Str& depth, bool foundationSoil, bool facesLeft);

}  // namespace app
